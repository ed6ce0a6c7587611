/*
 * Shared plumbing for the rule editors: Statements runs SQL on the main connection and logs each
 * failure under its owner, while the message boxes report save, delete and list errors. saveKeyed
 * counts rows by key, asks, then inserts or updates with the statements twoColumnSave builds; the
 * delete helpers ask first and run one statement or a batch in a transaction. UserNames caches
 * card-holder names per card.
 */
#include "rules/EditorSupport.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/Text.h"
#include "core/db/Sql.h"

#include <QLocale>

namespace rules {

namespace {
const QString kSaveFailedTitle = QStringLiteral("저장오류");
const QString kSaveFailedText = QStringLiteral("자료를 저장하는 중 오류가 발생되었습니다.");
const QString kDeleteFailedTitle = QStringLiteral("삭제오류");
const QString kDeleteFailedText = QStringLiteral("자료를 삭제하는 중 오류가 발생되었습니다.");
const QString kListFailedTitle = QStringLiteral("조회오류");
const QString kListFailedText = QStringLiteral("자료를 조회하는 중 오류가 발생되었습니다.");
} // namespace

void showInvalidInput() { core::showCritical(kInputText, kInputTitle); }

// QLocale::C omits group separators by default; resetting to DefaultNumberOptions turns them on,
// so 1234 becomes "1,234".
QString countText(qint64 n)
{
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(n);
}

// Padded with 20 blanks before the cut, so a short name still comes out at full width 20.
QString name20(const QString& name) { return core::MidAnsi(name + QString(20, QLatin1Char(' ')), 1, 20); }

bool Statements::run(QSqlQuery& q, const QString& sql, const QVariantList& values, const QString& procedure) const
{
    QString error;
    if (core::db::exec(q, sql, values, &error))
        return true;
    core::WriteErrLog(owner_, procedure, core::kUnnumberedError, error);
    return false;
}

bool Statements::run(const QString& sql, const QVariantList& values, const QString& procedure) const
{
    QSqlQuery q(core::mainConn());
    return run(q, sql, values, procedure);
}

// -1 on a failed query, 0 when no row comes back, otherwise the first column of the first row.
int Statements::count(const QString& sql, const QVariantList& values, const QString& procedure) const
{
    QSqlQuery q(core::mainConn());
    if (!run(q, sql, values, procedure))
        return -1;
    return q.next() ? q.value(0).toInt() : 0;
}

bool Statements::inTransaction(const std::function<bool()>& work, const QString& procedure) const
{
    core::db::Transaction t(core::mainConn());
    QString error;
    // Only the start and commit failures are logged here; a failing step inside work logs itself
    // through run.
    if (!t.started()) {
        core::WriteErrLog(owner_, procedure, core::kUnnumberedError, QStringLiteral("no transaction"));
        return false;
    }
    // Returns without committing when any step fails.
    if (!work())
        return false;
    if (t.commit(&error))
        return true;
    core::WriteErrLog(owner_, procedure, core::kUnnumberedError, error);
    return false;
}

bool Statements::runAll(const QString& sql, const QList<QVariantList>& rows, const QString& procedure) const
{
    // An empty batch succeeds without opening a transaction.
    if (rows.isEmpty())
        return true;
    return inTransaction(
        [&] {
            // One query object is reused for every row of the batch.
            QSqlQuery q(core::mainConn());
            for (const QVariantList& values : rows)
                if (!run(q, sql, values, procedure))
                    return false;
            return true;
        },
        procedure);
}

void showSaveFailed() { core::showCritical(kSaveFailedText, kSaveFailedTitle); }
void showDeleteFailed() { core::showCritical(kDeleteFailedText, kDeleteFailedTitle); }
void showListFailed() { core::showCritical(kListFailedText, kListFailedTitle); }

Outcome saveKeyed(const Statements& db, const KeyedSave& save, const QString& procedure)
{
    const int rows = db.count(save.countSql, save.keyValues, procedure);
    if (rows < 0) {
        showSaveFailed();
        return Outcome::Failed;
    }
    // More matching rows than maxChanged gives Nothing, without a question or any change.
    if (rows > save.maxChanged)
        return Outcome::Nothing;
    // No row with the key means an insert; one or more, up to maxChanged, an update.
    const bool insert = rows == 0;
    if (!core::askYesNo(insert ? save.insertQuestion : save.updateQuestion, save.title))
        return Outcome::Declined;
    if (!db.run(insert ? save.insertSql : save.updateSql, insert ? save.insertValues : save.updateValues, procedure)) {
        showSaveFailed();
        return Outcome::Failed;
    }
    return insert ? Outcome::Inserted : Outcome::Updated;
}

KeyedSave twoColumnSave(const QString& table, const QString& keyColumn, const QString& valueColumn,
                        const QString& key, const QString& value, const QString& subject, const QString& title)
{
    KeyedSave s;
    s.countSql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, keyColumn);
    s.keyValues = {key};
    s.insertSql = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, keyColumn, valueColumn);
    s.insertValues = {key, value};
    s.updateSql = QStringLiteral("UPDATE %1 SET %3 = ? WHERE %2 = ?").arg(table, keyColumn, valueColumn);
    // The value comes first to match the placeholder order of "SET value = ? WHERE key = ?".
    s.updateValues = {value, key};
    s.insertQuestion = QStringLiteral("%1 정보를 신규로 등록하시겠습니까?").arg(subject);
    s.updateQuestion = QStringLiteral("%1 정보를 변경 하시겠습니까?").arg(subject);
    s.title = title;
    return s;
}

QString UserNames::of(const QString& card)
{
    auto it = names_.constFind(card);
    // The looked-up name is cached even when it is empty, so each card is asked for at most once.
    if (it == names_.constEnd())
        it = names_.insert(card, core::GetCardUserName(card));
    return it.value();
}

Outcome deleteAfterQuestion(const Statements& db, const QString& question, const QString& title, const QString& sql,
                            const QVariantList& values, const QString& procedure)
{
    if (!core::askYesNo(question, title))
        return Outcome::Declined;
    if (!db.run(sql, values, procedure)) {
        showDeleteFailed();
        return Outcome::Failed;
    }
    return Outcome::Deleted;
}

Outcome deleteRowsAfterQuestion(const Statements& db, const QString& subject, const QString& sql,
                                const QList<QVariantList>& keys, const QString& procedure)
{
    // An empty selection returns before any question is shown.
    if (keys.isEmpty())
        return Outcome::Nothing;
    // The same count text titles the box and fills the question, e.g. 1500 rows give "1,500건".
    const QString n = countText(keys.size());
    if (!core::askYesNo(QStringLiteral("%1건의 %2 정보를 삭제 하시겠습니까?").arg(n, subject),
                        QStringLiteral("삭제자료 : %1건").arg(n)))
        return Outcome::Declined;
    if (!db.runAll(sql, keys, procedure)) {
        showDeleteFailed();
        return Outcome::Failed;
    }
    return Outcome::Deleted;
}

} // namespace rules
