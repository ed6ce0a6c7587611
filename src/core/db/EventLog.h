#pragma once
// The event log's insert path: every punch or signal read from a terminal goes into 신호누적
// unless the same event (date, time, signal code and card; the terminal is not compared) is
// there already. The duplicate test runs on the table's index, so the cost of an insert does not
// grow with the log.
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace core::db {

struct SignalEvent {
    QString date;       // "yyyy-MM-dd"
    QString time;       // "HH:mm:ss"
    QString termCode;
    QString signalCode; // two hexadecimal digits
    QString signalText;
    QString cardNo;     // eight hexadecimal digits
    QString userName;
};

enum class EventInsert { Inserted, Duplicate, Failed };

// What the duplicate test compares of an event (date, time, signal code and card), as one text.
QString eventKey(const SignalEvent& e);

// The row that makes an event a duplicate: the first one (lowest ID) of the same event.
struct LoggedEvent {
    qint64 id = 0;
    QString userName; // as stored, not trimmed
};

// The statements prepared once on one connection.
class EventLog {
public:
    explicit EventLog(const QSqlDatabase& db);
    // On Duplicate, *first (when given) is the first row of the same event.
    EventInsert insert(const SignalEvent& e, QString* error = nullptr, LoggedEvent* first = nullptr);
    // Gives the row of this ID another user name (a punch stored before its card was registered).
    bool renameUser(qint64 id, const QString& userName, QString* error = nullptr);
    // The user names of these cards: for each card the name on its first row of 사용자관리 (as
    // stored); a card no user holds gets no entry. False when the query failed (*error set).
    bool userNames(const QStringList& cards, QHash<QString, QString>* names, QString* error = nullptr);

    // The duplicate test of many events at once: (*firsts)[i] is the first row of the same event
    // as events[i] already in the log, id 0 where there is none. False when a query failed.
    bool firstRows(const QList<SignalEvent>& events, QList<LoggedEvent>* firsts, QString* error = nullptr);
    // Inserts these events as they are (the duplicate test is the caller's). A part that fails
    // writes none of its rows, but earlier parts stay: the caller takes them back (a savepoint).
    bool insertAll(const QList<SignalEvent>& events, QString* error = nullptr);

    // How many cards one lookup statement takes; longer lists go in parts.
    static constexpr int kCardsPerLookup = 20;
    // How many events one duplicate test or insert statement of many takes (a page of the
    // byte family); longer lists go in parts.
    static constexpr int kEventsPerStatement = 20;

private:
    // The single statements were prepared; *error (when given) says why not.
    bool ready(QString* error) const;
    bool prepareMany(QString* error);

    QSqlQuery find_;
    QSqlQuery insert_;
    QSqlQuery rename_;
    QSqlQuery users_;
    QSqlQuery findMany_;
    QSqlQuery insertMany_;
    bool prepared_ = false;
    bool usersPrepared_ = false; // on first use
    bool manyPrepared_ = false;  // on first use
    QString prepareError_;
};

// The same on the main connection, with the statements kept prepared while it stays open.
EventInsert insertSignalEvent(const SignalEvent& e, QString* error = nullptr, LoggedEvent* first = nullptr);
bool renameSignalEventUser(qint64 id, const QString& userName, QString* error = nullptr);
bool signalEventUserNames(const QStringList& cards, QHash<QString, QString>* names, QString* error = nullptr);
bool signalEventFirstRows(const QList<SignalEvent>& events, QList<LoggedEvent>* firsts, QString* error = nullptr);
bool insertSignalEvents(const QList<SignalEvent>& events, QString* error = nullptr);
// Drops those statements (the connections are about to close or change).
void releaseEventLog();

} // namespace core::db
