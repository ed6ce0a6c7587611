#include "core/db/EventLog.h"

#include "core/Database.h"
#include "core/db/Dialect.h"

#include <QSqlError>
#include <memory>

namespace core::db {

namespace {
// Text as bound: never NULL (an empty text stays an empty text).
QVariant text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }
} // namespace

EventLog::EventLog(const QSqlDatabase& db) : find_(db), insert_(db)
{
    const Dialect d = Dialect::of(db);
    prepared_ = find_.prepare(QStringLiteral("SELECT ID FROM 신호누적 WHERE 발생일자 = ? AND 발생시각 = ? AND 신호코드 = ? "
                                             "AND 카드번호 = ? ORDER BY ID")
                              + d.limit(1))
        && insert_.prepare(QStringLiteral("INSERT INTO 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 신호내역, 카드번호, "
                                          "사용자명) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    if (!prepared_)
        prepareError_ = find_.lastError().isValid() ? find_.lastError().text() : insert_.lastError().text();
}

EventInsert EventLog::insert(const SignalEvent& e, QString* error)
{
    if (!prepared_) {
        if (error)
            *error = prepareError_;
        return EventInsert::Failed;
    }
    find_.bindValue(0, text(e.date));
    find_.bindValue(1, text(e.time));
    find_.bindValue(2, text(e.signalCode));
    find_.bindValue(3, text(e.cardNo));
    if (!find_.exec()) {
        if (error)
            *error = find_.lastError().text();
        return EventInsert::Failed;
    }
    const bool duplicate = find_.next();
    find_.finish();
    if (duplicate)
        return EventInsert::Duplicate;
    const QVariantList values{text(e.date), text(e.time), text(e.termCode), text(e.signalCode),
                              text(e.signalText), text(e.cardNo), text(e.userName)};
    for (int i = 0; i < values.size(); ++i)
        insert_.bindValue(i, values.at(i));
    if (!insert_.exec()) {
        if (error)
            *error = insert_.lastError().text();
        return EventInsert::Failed;
    }
    insert_.finish();
    return EventInsert::Inserted;
}

namespace {
std::unique_ptr<EventLog>& mainEventLog()
{
    static std::unique_ptr<EventLog> log;
    return log;
}
} // namespace

EventInsert insertSignalEvent(const SignalEvent& e, QString* error)
{
    auto& log = mainEventLog();
    if (!log)
        log = std::make_unique<EventLog>(mainConn());
    return log->insert(e, error);
}

void releaseEventLog() { mainEventLog().reset(); }

} // namespace core::db
