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

EventLog::EventLog(const QSqlDatabase& db) : find_(db), insert_(db), rename_(db), users_(db)
{
    const Dialect d = Dialect::of(db);
    prepared_ = find_.prepare(QStringLiteral("SELECT ID, 사용자명 FROM 신호누적 WHERE 발생일자 = ? AND 발생시각 = ? "
                                             "AND 신호코드 = ? AND 카드번호 = ? ORDER BY ID")
                              + d.limit(1))
        && insert_.prepare(QStringLiteral("INSERT INTO 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 신호내역, 카드번호, "
                                          "사용자명) VALUES (?, ?, ?, ?, ?, ?, ?)"))
        && rename_.prepare(QStringLiteral("UPDATE 신호누적 SET 사용자명 = ? WHERE ID = ?"));
    if (!prepared_) {
        for (const QSqlQuery* q : {&find_, &insert_, &rename_})
            if (q->lastError().isValid() && prepareError_.isEmpty())
                prepareError_ = q->lastError().text();
    }
}

bool EventLog::renameUser(qint64 id, const QString& userName, QString* error)
{
    if (!prepared_) {
        if (error)
            *error = prepareError_;
        return false;
    }
    rename_.bindValue(0, text(userName));
    rename_.bindValue(1, id);
    if (!rename_.exec()) {
        if (error)
            *error = rename_.lastError().text();
        return false;
    }
    rename_.finish();
    return true;
}

bool EventLog::userNames(const QStringList& cards, QHash<QString, QString>* names, QString* error)
{
    if (!usersPrepared_) {
        QStringList marks;
        for (int i = 0; i < kCardsPerLookup; ++i)
            marks.append(QStringLiteral("?"));
        users_.setForwardOnly(true);
        usersPrepared_ = users_.prepare(
            QStringLiteral("SELECT 카드번호, 사용자명 FROM 사용자관리 WHERE 카드번호 IN (%1) ORDER BY 카드번호")
                .arg(marks.join(QStringLiteral(", "))));
        if (!usersPrepared_) {
            if (error)
                *error = users_.lastError().text();
            return false;
        }
    }
    for (qsizetype from = 0; from < cards.size(); from += kCardsPerLookup) {
        // A short part repeats its first card in the places left over.
        for (int i = 0; i < kCardsPerLookup; ++i)
            users_.bindValue(i, text(cards.at(from + i < cards.size() ? from + i : from)));
        if (!users_.exec()) {
            if (error)
                *error = users_.lastError().text();
            return false;
        }
        while (users_.next()) {
            const QString card = users_.value(0).toString();
            if (!names->contains(card))
                names->insert(card, users_.value(1).toString());
        }
        users_.finish();
    }
    return true;
}

EventInsert EventLog::insert(const SignalEvent& e, QString* error, LoggedEvent* first)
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
    if (duplicate && first)
        *first = {find_.value(0).toLongLong(), find_.value(1).toString()};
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

EventLog& mainLog()
{
    auto& log = mainEventLog();
    if (!log)
        log = std::make_unique<EventLog>(mainConn());
    return *log;
}
} // namespace

EventInsert insertSignalEvent(const SignalEvent& e, QString* error, LoggedEvent* first)
{
    return mainLog().insert(e, error, first);
}

bool renameSignalEventUser(qint64 id, const QString& userName, QString* error)
{
    return mainLog().renameUser(id, userName, error);
}

bool signalEventUserNames(const QStringList& cards, QHash<QString, QString>* names, QString* error)
{
    return mainLog().userNames(cards, names, error);
}

void releaseEventLog() { mainEventLog().reset(); }

} // namespace core::db
