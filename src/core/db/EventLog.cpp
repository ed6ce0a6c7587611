#include "core/db/EventLog.h"

#include "core/Database.h"
#include "core/db/Dialect.h"

#include <QSqlError>
#include <memory>

namespace core::db {

namespace {
// Text as bound: never NULL (an empty text stays an empty text).
QVariant text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// What the duplicate test compares.
QString eventKey(const QString& date, const QString& time, const QString& signalCode, const QString& cardNo)
{
    return date + QChar(0x1F) + time + QChar(0x1F) + signalCode + QChar(0x1F) + cardNo;
}

// The statements of many name their places :p0, :p1, … in order: Qt keeps a value bound by
// position under a name it formats anew for every value, while a name made once is only looked
// up. The most places a statement has: seven values of each event of an insert.
constexpr int kMostPlaces = 7 * EventLog::kEventsPerStatement;

const QString& place(int k)
{
    static const QStringList names = [] {
        QStringList n;
        for (int i = 0; i < kMostPlaces; ++i)
            n.append(QStringLiteral(":p") + QString::number(i));
        return n;
    }();
    return names.at(k);
}

// The statement with each "?" a named place.
QString namedPlaces(const QString& sql)
{
    QString out;
    int k = 0;
    for (const QChar c : sql) {
        if (c == QLatin1Char('?'))
            out += place(k++);
        else
            out += c;
    }
    return out;
}

// The seven values of an event, from named place `at` on.
void bindEvent(QSqlQuery& q, int at, const SignalEvent& e)
{
    q.bindValue(place(at), text(e.date));
    q.bindValue(place(at + 1), text(e.time));
    q.bindValue(place(at + 2), text(e.termCode));
    q.bindValue(place(at + 3), text(e.signalCode));
    q.bindValue(place(at + 4), text(e.signalText));
    q.bindValue(place(at + 5), text(e.cardNo));
    q.bindValue(place(at + 6), text(e.userName));
}

// The seven values of an event in the places of the single insert.
void bindEventAt(QSqlQuery& q, const SignalEvent& e)
{
    const QVariant values[] = {text(e.date),       text(e.time),   text(e.termCode), text(e.signalCode),
                               text(e.signalText), text(e.cardNo), text(e.userName)};
    for (int i = 0; i < 7; ++i)
        q.bindValue(i, values[i]);
}

QString repeated(const QString& part, int times, const QString& separator)
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts.append(part);
    return parts.join(separator);
}
} // namespace

EventLog::EventLog(const QSqlDatabase& db)
    : find_(db), insert_(db), rename_(db), users_(db), findMany_(db), insertMany_(db)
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
        usersPrepared_ = users_.prepare(namedPlaces(
            QStringLiteral("SELECT 카드번호, 사용자명 FROM 사용자관리 WHERE 카드번호 IN (%1) ORDER BY 카드번호")
                .arg(marks.join(QStringLiteral(", ")))));
        if (!usersPrepared_) {
            if (error)
                *error = users_.lastError().text();
            return false;
        }
    }
    for (qsizetype from = 0; from < cards.size(); from += kCardsPerLookup) {
        // A short part repeats its first card in the places left over.
        for (int i = 0; i < kCardsPerLookup; ++i)
            users_.bindValue(place(i), text(cards.at(from + i < cards.size() ? from + i : from)));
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

bool EventLog::prepareMany(QString* error)
{
    if (manyPrepared_)
        return true;
    if (!prepared_) {
        if (error)
            *error = prepareError_;
        return false;
    }
    // Each event is a term of its own on the table's index. The statements are prepared once
    // for a whole part; a short part repeats its first event in the duplicate test.
    constexpr int n = kEventsPerStatement;
    findMany_.setForwardOnly(true);
    manyPrepared_ =
        findMany_.prepare(namedPlaces(
            QStringLiteral("SELECT ID, 사용자명, 발생일자, 발생시각, 신호코드, 카드번호 FROM 신호누적 WHERE ")
            + repeated(QStringLiteral("(발생일자 = ? AND 발생시각 = ? AND 신호코드 = ? AND 카드번호 = ?)"), n,
                       QStringLiteral(" OR "))))
        && insertMany_.prepare(namedPlaces(
            QStringLiteral("INSERT INTO 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 신호내역, 카드번호, 사용자명) VALUES ")
            + repeated(QStringLiteral("(?, ?, ?, ?, ?, ?, ?)"), n, QStringLiteral(", "))));
    if (!manyPrepared_ && error)
        *error = findMany_.lastError().isValid() ? findMany_.lastError().text() : insertMany_.lastError().text();
    return manyPrepared_;
}

bool EventLog::firstRows(const QList<SignalEvent>& events, QList<LoggedEvent>* firsts, QString* error)
{
    if (!prepareMany(error))
        return false;
    constexpr int n = kEventsPerStatement;
    QHash<QString, LoggedEvent> found;
    for (qsizetype from = 0; from < events.size(); from += n) {
        for (int i = 0; i < n; ++i) {
            const SignalEvent& e = events.at(from + i < events.size() ? from + i : from);
            findMany_.bindValue(place(4 * i), text(e.date));
            findMany_.bindValue(place(4 * i + 1), text(e.time));
            findMany_.bindValue(place(4 * i + 2), text(e.signalCode));
            findMany_.bindValue(place(4 * i + 3), text(e.cardNo));
        }
        if (!findMany_.exec()) {
            if (error)
                *error = findMany_.lastError().text();
            return false;
        }
        while (findMany_.next()) {
            const LoggedEvent row{findMany_.value(0).toLongLong(), findMany_.value(1).toString()};
            LoggedEvent& first = found[eventKey(findMany_.value(2).toString(), findMany_.value(3).toString(),
                                                findMany_.value(4).toString(), findMany_.value(5).toString())];
            if (first.id == 0 || row.id < first.id)
                first = row;
        }
        findMany_.finish();
    }
    firsts->clear();
    firsts->reserve(events.size());
    for (const SignalEvent& e : events)
        firsts->append(found.value(eventKey(e.date, e.time, e.signalCode, e.cardNo)));
    return true;
}

bool EventLog::insertAll(const QList<SignalEvent>& events, QString* error)
{
    if (!prepareMany(error))
        return false;
    constexpr int n = kEventsPerStatement;
    qsizetype from = 0;
    for (; from + n <= events.size(); from += n) {
        for (int i = 0; i < n; ++i)
            bindEvent(insertMany_, 7 * i, events.at(from + i));
        if (!insertMany_.exec()) {
            if (error)
                *error = insertMany_.lastError().text();
            return false;
        }
        insertMany_.finish();
    }
    // The rest one by one.
    for (; from < events.size(); ++from) {
        bindEventAt(insert_, events.at(from));
        if (!insert_.exec()) {
            if (error)
                *error = insert_.lastError().text();
            return false;
        }
        insert_.finish();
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
    bindEventAt(insert_, e);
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

bool signalEventFirstRows(const QList<SignalEvent>& events, QList<LoggedEvent>* firsts, QString* error)
{
    return mainLog().firstRows(events, firsts, error);
}

bool insertSignalEvents(const QList<SignalEvent>& events, QString* error)
{
    return mainLog().insertAll(events, error);
}

void releaseEventLog() { mainEventLog().reset(); }

} // namespace core::db
