#pragma once
// The program's database connections, owned here and reached by name; no window opens its own.
//   main: every table (the local SQLite file, or the main database on the server)
//   comm: the monthly log tables (server mode only; unset in local-file mode)
#include <QSqlDatabase>
#include <QString>

namespace core {

inline const QString kMainConnection = QStringLiteral("main");
inline const QString kCommConnection = QStringLiteral("comm");

QSqlDatabase mainConn();
QSqlDatabase commConn();
bool hasCommConn();
bool isServerMode(); // gDBKind is exactly "SQL"

// Opens the local database file as the main connection. The file runs with a write-ahead log
// and synchronous=NORMAL: a committed row is in the operating system's hands when the
// statement returns, so it survives a crash of the program; a power failure may lose the last
// commits but never corrupts the file.
bool openLocalDatabase(const QString& file, QString* error = nullptr);
// What SQLite's quick check finds in a local database file.
enum class FileCheck {
    Sound,
    Damaged,    // the check reports errors, or the file is not a database
    Unreadable, // the file cannot be opened or read
};
// Checks a local database file before anything is written to it: the check writes nothing to
// the file and leaves nothing beside it (no journal or index file that was not there). detail
// receives the first lines the check reported, or the reason the file could not be read.
FileCheck checkLocalDatabase(const QString& file, QString* detail = nullptr);
// Moves the write-ahead log into the local file, so that a copy of the file alone (a backup)
// holds every committed row.
bool checkpointLocalDatabase(QString* error = nullptr);

struct ServerLogin {
    QString server;   // host[:port]
    QString database;
    QString user;
    QString password;
};
// Sets the host and, where the text ends in ":" and a number, the port of a server given as
// host[:port].
void setServerAddress(QSqlDatabase& db, const QString& server);

// Opens a server database under a connection name; the name is taken over only when the new
// connection opened, so a failure leaves an earlier connection of that name working.
bool openServerDatabase(const QString& connectionName, const ServerLogin& login, QString* error = nullptr);

void closeDatabases();

// How long a statement on the local file waits for a lock that another connection or program
// holds before it fails: operator work waits long, the terminal links briefly.
inline constexpr int kLockWaitMs = 5000;
inline constexpr int kLinkLockWaitMs = 200;

// While one lives, statements on the local file wait at most `ms` for such a lock. Everything
// runs on one thread, so a store that waited the full time would stop every link, timer and
// window with it; the link path stores under this, and a store that cannot get the lock in
// time fails and is repeated later (an unacknowledged event is sent again). Nested ones keep
// the outermost wait. The server's statements are not changed.
class ShortLockWait {
public:
    explicit ShortLockWait(int ms = kLinkLockWaitMs);
    ~ShortLockWait();
    ShortLockWait(const ShortLockWait&) = delete;
    ShortLockWait& operator=(const ShortLockWait&) = delete;

private:
    bool applied_ = false;
};

// Changes whenever a connection is opened, replaced or closed; what is remembered about a
// database (prepared statements, tables made sure of) holds only within one generation.
quint64 connectionGeneration();

} // namespace core
