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
// Moves the write-ahead log into the local file, so that a copy of the file alone (a backup)
// holds every committed row.
bool checkpointLocalDatabase(QString* error = nullptr);

struct ServerLogin {
    QString server;   // host[:port]
    QString database;
    QString user;
    QString password;
};
// Opens a server database under a connection name; the name is taken over only when the new
// connection opened, so a failure leaves an earlier connection of that name working.
bool openServerDatabase(const QString& connectionName, const ServerLogin& login, QString* error = nullptr);

void closeDatabases();

// Changes whenever a connection is opened, replaced or closed; what is remembered about a
// database (prepared statements, tables made sure of) holds only within one generation.
quint64 connectionGeneration();

} // namespace core
