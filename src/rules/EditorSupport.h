#pragma once
// What the work-rule editors share below their windows: the outcome of an action, the texts of
// the boxes they all show, the keyed save (insert when the key is new, change when it is there,
// each after its question), the statements run with bound values, and a failed statement's
// report. A statement that fails is written to the error log and shown in a stop box, and the
// action changes nothing: a save or delete that writes several rows does so in one transaction.
#include "core/db/Sql.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace rules {

enum class Outcome {
    Inserted, // a new row
    Updated,  // an existing row changed
    Deleted,
    Done,     // a registration or generation ran (its count is told apart)
    Declined, // the operator answered No
    Invalid,  // the input was refused with its box
    Failed,   // a statement failed; the stop box has been shown and nothing changed
    Nothing,  // nothing to do (no row to delete, a key stored twice)
};

inline const QString kInputTitle = QStringLiteral("입력 정보확인");
inline const QString kInputText = QStringLiteral("자료를 저장 할 수 없습니다. 입력된 정보의 내용을 확인바랍니다.");

// The invalid-input box (stop icon, OK).
void showInvalidInput();

// A count as the boxes write it ("###,###,##0"): 1234 -> "1,234".
QString countText(qint64 n);

// Search prefixes: core::db::likePrefix, with kLikeEscape after the "LIKE ?".
using core::db::kLikeEscape;
using core::db::likePrefix;

// A name padded with blanks and cut to 20 bytes of the Korean code page.
QString name20(const QString& name);

// Statements of one window: failures go to the error log under the window's name.
class Statements {
public:
    explicit Statements(const QString& owner) : owner_(owner) {}
    const QString& owner() const { return owner_; }

    // Runs a statement with its values bound on the main connection; false (logged) when it
    // fails.
    bool run(QSqlQuery& q, const QString& sql, const QVariantList& values, const QString& procedure) const;
    bool run(const QString& sql, const QVariantList& values, const QString& procedure) const;
    // The number of rows a count statement gives; -1 (logged) when it fails.
    int count(const QString& sql, const QVariantList& values, const QString& procedure) const;
    // Runs work inside one transaction on the main connection; work returns false to roll it
    // back. False (logged) when the transaction cannot be had or committed.
    bool inTransaction(const std::function<bool()>& work, const QString& procedure) const;
    // Runs one statement once for each list of values, all in one transaction.
    bool runAll(const QString& sql, const QList<QVariantList>& rows, const QString& procedure) const;

private:
    QString owner_;
};

// The stop boxes of a failed save, delete and list.
void showSaveFailed();
void showDeleteFailed();
void showListFailed();

// The keyed save of the editors: the key is looked up; no row -> insertQuestion, then insert;
// one row -> updateQuestion, then update; more rows than maxChanged -> nothing, unasked. Both
// questions carry title. A failed statement shows the save-failed box.
struct KeyedSave {
    QString countSql;           // "SELECT COUNT(*) FROM t WHERE key = ?"
    QVariantList keyValues;
    QString insertSql;
    QVariantList insertValues;
    QString updateSql;
    QVariantList updateValues;
    QString insertQuestion;
    QString updateQuestion;
    QString title;
    int maxChanged = 1 << 30;   // rows of one key that a change still covers
};
Outcome saveKeyed(const Statements& db, const KeyedSave& save, const QString& procedure);
// The keyed save of a table of a key column and one more: its questions are
// "{subject} 정보를 신규로 등록하시겠습니까?" and "{subject} 정보를 변경 하시겠습니까?".
KeyedSave twoColumnSave(const QString& table, const QString& keyColumn, const QString& valueColumn,
                        const QString& key, const QString& value, const QString& subject, const QString& title);

// Users' names by card (core::GetCardUserName), each card asked once.
class UserNames {
public:
    QString of(const QString& card);

private:
    QHash<QString, QString> names_;
};

// Asks question under title and, on Yes, runs the delete; Deleted, Declined or Failed (box
// shown).
Outcome deleteAfterQuestion(const Statements& db, const QString& question, const QString& title, const QString& sql,
                            const QVariantList& values, const QString& procedure);

// Asks "{n}건의 {subject} 정보를 삭제 하시겠습니까?" titled "삭제자료 : {n}건" and, on Yes, runs the
// delete once for each key's values, all in one transaction.
Outcome deleteRowsAfterQuestion(const Statements& db, const QString& subject, const QString& sql,
                                const QList<QVariantList>& keys, const QString& procedure);

} // namespace rules
