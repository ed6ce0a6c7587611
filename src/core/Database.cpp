#include "core/Database.h"

#include "core/State.h"
#include "core/db/EventLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>

namespace core {

namespace {
quint64& generation()
{
    static quint64 g = 1;
    return g;
}

// Before a connection goes away or changes: nothing may keep statements prepared on it.
void connectionsChanging()
{
    db::releaseEventLog();
    ++generation();
}

QString busyTimeout(int ms) { return QStringLiteral("PRAGMA busy_timeout = %1").arg(ms); }

bool setPragmas(const QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    for (const QString& pragma : {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = NORMAL"),
                                  busyTimeout(kLockWaitMs)}) {
        if (!q.exec(pragma)) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

int& shortWaitDepth()
{
    static int depth = 0;
    return depth;
}

// Sets the local file's lock wait; false when there is no local file open.
bool setLockWait(int ms)
{
    const QSqlDatabase db = mainConn();
    if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE"))
        return false;
    QSqlQuery q(db);
    return q.exec(busyTimeout(ms));
}
} // namespace

ShortLockWait::ShortLockWait(int ms)
{
    if (shortWaitDepth()++ == 0)
        applied_ = setLockWait(ms);
}

ShortLockWait::~ShortLockWait()
{
    --shortWaitDepth();
    if (applied_)
        setLockWait(kLockWaitMs);
}

quint64 connectionGeneration() { return generation(); }

QSqlDatabase mainConn() { return QSqlDatabase::database(kMainConnection, false); }

QSqlDatabase commConn() { return QSqlDatabase::database(kCommConnection, false); }

bool hasCommConn() { return QSqlDatabase::contains(kCommConnection) && commConn().isOpen(); }

bool isServerMode() { return G().gDBKind == QLatin1String("SQL"); }

bool openLocalDatabase(const QString& file, QString* error)
{
    connectionsChanging();
    if (QSqlDatabase::contains(kMainConnection))
        QSqlDatabase::removeDatabase(kMainConnection);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kMainConnection);
    db.setDatabaseName(file);
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (!setPragmas(db, error)) {
        db.close();
        return false;
    }
    return true;
}

FileCheck checkLocalDatabase(const QString& file, QString* detail)
{
    const QString journals[2] = {file + QStringLiteral("-wal"), file + QStringLiteral("-shm")};
    const bool had[2] = {QFileInfo::exists(journals[0]), QFileInfo::exists(journals[1])};
    // Without a write-ahead log the file alone is the database and is read as unchangeable:
    // SQLite then takes no lock and makes no log or index file beside it. A log left by a program
    // that ended without closing holds committed rows of the database, so it is read too, through
    // a read-only connection: that never writes the file or the log, but makes the log's index
    // (-shm) when there is none, which goes again below.
    const bool withLog = QFileInfo(journals[0]).size() > 0;
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    url.setQuery(withLog ? QStringLiteral("mode=ro") : QStringLiteral("mode=ro&immutable=1"));

    const QString name = QStringLiteral("file-check");
    FileCheck result = FileCheck::Sound;
    QString found;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        if (!QFileInfo(file).isFile() || !db.open()) {
            result = FileCheck::Unreadable;
            found = db.lastError().text();
        } else {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
                // SQLITE_CORRUPT (11) and SQLITE_NOTADB (26) say what the bytes are; anything
                // else is a failure to read them.
                const QString code = q.lastError().nativeErrorCode();
                result = code == QLatin1String("11") || code == QLatin1String("26") ? FileCheck::Damaged
                                                                                     : FileCheck::Unreadable;
                found = q.lastError().text();
            } else {
                QStringList lines;
                while (q.next())
                    if (lines.size() < 10)
                        lines << q.value(0).toString();
                if (lines != QStringList{QStringLiteral("ok")}) {
                    result = FileCheck::Damaged;
                    found = lines.join(QLatin1Char('\n'));
                }
            }
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    for (int i = 0; i < 2; ++i)
        if (!had[i] && QFileInfo::exists(journals[i]))
            QFile::remove(journals[i]);
    if (detail)
        *detail = found;
    return result;
}

bool checkpointLocalDatabase(QString* error)
{
    QSqlDatabase db = mainConn();
    if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE"))
        return true;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

void setServerAddress(QSqlDatabase& db, const QString& server)
{
    QString host = server.trimmed();
    int port = -1;
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const int p = host.mid(colon + 1).toInt(&ok);
        if (ok) {
            port = p;
            host = host.left(colon);
        }
    }
    db.setHostName(host);
    if (port > 0)
        db.setPort(port);
}

bool openServerDatabase(const QString& connectionName, const ServerLogin& login, QString* error)
{
    const QString trial = connectionName + QStringLiteral("-opening");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), trial);
        setServerAddress(db, login.server);
        db.setDatabaseName(login.database);
        db.setUserName(login.user);
        db.setPassword(login.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(trial);
            return false;
        }
    }
    // Opened: it replaces the connection of that name.
    connectionsChanging();
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    QSqlDatabase::cloneDatabase(trial, connectionName).open();
    QSqlDatabase::removeDatabase(trial);
    return QSqlDatabase::database(connectionName, false).isOpen();
}

void closeDatabases()
{
    connectionsChanging();
    for (const QString& name : {kMainConnection, kCommConnection}) {
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
}

} // namespace core
