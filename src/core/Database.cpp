#include "core/Database.h"

#include "core/State.h"

#include <QSqlError>
#include <QSqlQuery>

namespace core {

QSqlDatabase mainConn() { return QSqlDatabase::database(kMainConnection, false); }

QSqlDatabase commConn() { return QSqlDatabase::database(kCommConnection, false); }

bool hasCommConn() { return QSqlDatabase::contains(kCommConnection) && commConn().isOpen(); }

bool isServerMode() { return G().gDBKind == QLatin1String("SQL"); }

bool openLocalDatabase(const QString& file, QString* error)
{
    if (QSqlDatabase::contains(kMainConnection))
        QSqlDatabase::removeDatabase(kMainConnection);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kMainConnection);
    db.setDatabaseName(file);
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

bool openServerDatabase(const QString& connectionName, const ServerLogin& login, QString* error)
{
    const QString trial = connectionName + QStringLiteral("-opening");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), trial);
        QString host = login.server.trimmed();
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
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    QSqlDatabase::cloneDatabase(trial, connectionName).open();
    QSqlDatabase::removeDatabase(trial);
    return QSqlDatabase::database(connectionName, false).isOpen();
}

void closeDatabases()
{
    for (const QString& name : {kMainConnection, kCommConnection}) {
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
}

} // namespace core
