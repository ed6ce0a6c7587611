#pragma once
// The statements by which the registration replies keep 사용자등록 in step with a terminal:
// the fingerprints sent (지문송신) and the registration state (등록상태) of a card on a terminal.
// Each statement binds its values and runs alone; a failure is logged (WriteErrLog under the
// window's name and the given procedure) and the caller goes on.
#include <QString>
#include <QVariantList>

class QSqlQuery;

namespace users::regdb {

// Prepares and runs a statement with its values on the main connection; false, and logged under
// the procedure, when it fails. The query keeps its rows.
bool run(QSqlQuery& query, const QString& sql, const QVariantList& values, const QString& procedure);
void run(const QString& sql, const QVariantList& values, const QString& procedure);

// 지문송신 + 1 for the card on the terminal.
void addFingerSent(const QString& termCode, const QString& card, const QString& procedure);
// 지문송신 = n for the card on the terminal.
void setFingerSent(const QString& termCode, const QString& card, int n, const QString& procedure);
// 지문송신 = 0 for every card of the terminal.
void clearFingersSent(const QString& termCode, const QString& procedure);
// 등록상태 = state for the card on the terminal.
void setRegState(const QString& termCode, const QString& card, int state, const QString& procedure);

} // namespace users::regdb
