/*
 * Puts terminal events into 신호누적 through statements prepared once per connection, each write
 * preceded by a duplicate test on date, time, signal code and card. A single event goes through
 * insert: find_ looks for the lowest-ID row with the same key, and insert_ runs only when none
 * comes back. Many events go in parts of kEventsPerStatement: firstRows answers the duplicate test
 * for a whole list and insertAll writes what the caller keeps, both on statements prepared on
 * first use. The free functions share one EventLog on the main connection, made when first needed
 * and dropped by releaseEventLog.
 */
#include "core/db/EventLog.h"

#include "core/Database.h"
#include "core/db/Dialect.h"

#include <QSqlError>
#include <memory>

namespace core::db {

namespace {
// Text as bound: never NULL (an empty text stays an empty text).
QVariant text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// U+001F between the fields keeps them apart as long as no field holds it: code "AB" with card "C"
// gives another key than code "A" with card "BC".
QString keyOf(const QString& date, const QString& time, const QString& signalCode, const QString& cardNo)
{
    return date + QChar(0x1F) + time + QChar(0x1F) + signalCode + QChar(0x1F) + cardNo;
}

// The statements name their places :p0, :p1, … in order: Qt keeps a value bound by position
// under a name it formats anew for every value, while a name made once is only looked up (a
// statement of many binds hundreds). The most places a statement has: seven values of each
// event of an insert.
constexpr int kMostPlaces = 7 * EventLog::kEventsPerStatement;

// Names :p0 to :p139 (7 × 20), made on first call; k must stay below kMostPlaces or at() fails.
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
    // Places are numbered in order of appearance, so "a = ? AND b = ?" becomes "a = :p0 AND b =
    // :p1"; every "?" is replaced, wherever it stands.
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

// The four values the duplicate test compares, from place `at` on.
void bindKey(QSqlQuery& q, int at, const SignalEvent& e)
{
    q.bindValue(place(at), text(e.date));
    q.bindValue(place(at + 1), text(e.time));
    q.bindValue(place(at + 2), text(e.signalCode));
    q.bindValue(place(at + 3), text(e.cardNo));
}

// The seven values of an event, from place `at` on.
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

// Runs a prepared statement; on failure *error (when given) is the database's text.
bool run(QSqlQuery& q, QString* error)
{
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

QString repeated(const QString& part, int times, const QString& separator)
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts.append(part);
    return parts.join(separator);
}
} // namespace

// Uses the same four fields that firstRows reads back from each found row, so a row's key equals
// the key of the event it duplicates.
QString eventKey(const SignalEvent& e) { return keyOf(e.date, e.time, e.signalCode, e.cardNo); }

namespace {
const QString kFindHead =
    QStringLiteral("SELECT ID, 사용자명, 발생일자, 발생시각, 신호코드, 카드번호 FROM 신호누적 WHERE ");
const QString kKeyTerm = QStringLiteral("(발생일자 = ? AND 발생시각 = ? AND 신호코드 = ? AND 카드번호 = ?)");
const QString kInsertHead =
    QStringLiteral("INSERT INTO 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 신호내역, 카드번호, 사용자명) VALUES ");
const QString kEventRow = QStringLiteral("(?, ?, ?, ?, ?, ?, ?)");
} // namespace

EventLog::EventLog(const QSqlDatabase& db)
    : find_(db), insert_(db), rename_(db), users_(db), findMany_(db), insertMany_(db)
{
    const Dialect d = Dialect::of(db);
    find_.setForwardOnly(true);
    // ORDER BY ID with a limit of one returns the lowest-ID row, the first stored copy. The &&
    // chain stops at the first prepare that fails, leaving later statements unprepared.
    prepared_ = find_.prepare(namedPlaces(kFindHead + kKeyTerm + QStringLiteral(" ORDER BY ID") + d.limit(1)))
        && insert_.prepare(namedPlaces(kInsertHead + kEventRow))
        && rename_.prepare(namedPlaces(QStringLiteral("UPDATE 신호누적 SET 사용자명 = ? WHERE ID = ?")));
    if (!prepared_) {
        // Keeps the error text of the first statement, in the order find, insert, rename, that
        // reports one.
        for (const QSqlQuery* q : {&find_, &insert_, &rename_})
            if (q->lastError().isValid() && prepareError_.isEmpty())
                prepareError_ = q->lastError().text();
    }
}

bool EventLog::ready(QString* error) const
{
    if (!prepared_ && error)
        *error = prepareError_;
    return prepared_;
}

bool EventLog::renameUser(qint64 id, const QString& userName, QString* error)
{
    if (!ready(error))
        return false;
    rename_.bindValue(place(0), text(userName));
    rename_.bindValue(place(1), id);
    if (!run(rename_, error))
        return false;
    rename_.finish();
    return true;
}

bool EventLog::userNames(const QStringList& cards, QHash<QString, QString>* names, QString* error)
{
    if (!usersPrepared_) {
        users_.setForwardOnly(true);
        usersPrepared_ = users_.prepare(
            namedPlaces(QStringLiteral("SELECT 카드번호, 사용자명 FROM 사용자관리 WHERE 카드번호 IN (%1) ORDER BY 카드번호")
                            .arg(repeated(QStringLiteral("?"), kCardsPerLookup, QStringLiteral(", ")))));
        if (!usersPrepared_) {
            if (error)
                *error = users_.lastError().text();
            return false;
        }
    }
    // An empty list runs no query and answers true. With 45 cards the parts start at 0, 20 and 40;
    // the last binds cards 40 to 44, then card 40 fifteen more times.
    for (qsizetype from = 0; from < cards.size(); from += kCardsPerLookup) {
        // A short part repeats its first card in the places left over.
        for (int i = 0; i < kCardsPerLookup; ++i)
            users_.bindValue(place(i), text(cards.at(from + i < cards.size() ? from + i : from)));
        if (!run(users_, error))
            return false;
        while (users_.next()) {
            const QString card = users_.value(0).toString();
            // The map is not cleared: a card already present, from this call or before it, keeps
            // its name, so the first row read for a card wins.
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
    if (!ready(error))
        return false;
    // Each event is a term of its own on the table's index. The statements are prepared once
    // for a whole part; a short part repeats its first event in the duplicate test.
    constexpr int n = kEventsPerStatement;
    findMany_.setForwardOnly(true);
    // No ORDER BY or limit: every stored copy of every event in the part comes back, and firstRows
    // keeps the lowest ID per key.
    manyPrepared_ = findMany_.prepare(namedPlaces(kFindHead + repeated(kKeyTerm, n, QStringLiteral(" OR "))))
                 && insertMany_.prepare(namedPlaces(kInsertHead + repeated(kEventRow, n, QStringLiteral(", "))));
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
        for (int i = 0; i < n; ++i)
            bindKey(findMany_, 4 * i, events.at(from + i < events.size() ? from + i : from));
        if (!run(findMany_, error))
            return false;
        while (findMany_.next()) {
            const LoggedEvent row{findMany_.value(0).toLongLong(), findMany_.value(1).toString()};
            // operator[] inserts a LoggedEvent with id 0 for a new key, so the first row read for
            // that key always replaces it.
            LoggedEvent& first = found[keyOf(findMany_.value(2).toString(), findMany_.value(3).toString(),
                                             findMany_.value(4).toString(), findMany_.value(5).toString())];
            if (first.id == 0 || row.id < first.id)
                first = row;
        }
        findMany_.finish();
    }
    // One entry per event, in the events' order; a key with no row gets the default, id 0, and two
    // equal events both get the same row.
    firsts->clear();
    firsts->reserve(events.size());
    for (const SignalEvent& e : events)
        firsts->append(found.value(eventKey(e)));
    return true;
}

bool EventLog::insertAll(const QList<SignalEvent>& events, QString* error)
{
    if (!prepareMany(error))
        return false;
    constexpr int n = kEventsPerStatement;
    qsizetype from = 0;
    // Only whole parts go through insertMany_: 45 events give two statements of 20, then five
    // single inserts through insert_.
    for (; from + n <= events.size(); from += n) {
        for (int i = 0; i < n; ++i)
            bindEvent(insertMany_, 7 * i, events.at(from + i));
        if (!run(insertMany_, error))
            return false;
        insertMany_.finish();
    }
    // The rest one by one.
    for (; from < events.size(); ++from) {
        bindEvent(insert_, 0, events.at(from));
        if (!run(insert_, error))
            return false;
        insert_.finish();
    }
    return true;
}

EventInsert EventLog::insert(const SignalEvent& e, QString* error, LoggedEvent* first)
{
    if (!ready(error))
        return EventInsert::Failed;
    bindKey(find_, 0, e);
    if (!run(find_, error))
        return EventInsert::Failed;
    // The row's ID and name are read before finish and before insert_ runs: per Dialect, on
    // PostgreSQL the connection's next statement discards the rest of a forward-only result.
    const bool duplicate = find_.next();
    if (duplicate && first)
        *first = {find_.value(0).toLongLong(), find_.value(1).toString()};
    find_.finish();
    if (duplicate)
        return EventInsert::Duplicate;
    bindEvent(insert_, 0, e);
    if (!run(insert_, error))
        return EventInsert::Failed;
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
    // After releaseEventLog the next call prepares everything again on whatever mainConn() then
    // returns.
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
