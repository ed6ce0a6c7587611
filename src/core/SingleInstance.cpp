/*
 * Keeps one process per program folder with a lock file there and a local server named after that
 * folder. acquire takes the lock without waiting and only then listens; requestRaise, from a
 * process that lost, connects to that server, and each connection accepted only emits
 * raiseRequested.
 */
#include "core/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace core {

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), folder_(QDir(folder).absolutePath()),
      lock_(QDir(folder).filePath(QStringLiteral("Chronal3.lock")))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString& folder)
{
    // Hashing the absolute path gives the same name however the folder was spelled, and 16 hex
    // digits keep it short.
    const QByteArray h = QCryptographicHash::hash(QDir(folder).absolutePath().toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("Chronal3-") + QString::fromLatin1(h.toHex().left(16));
}

SingleInstance::Claim SingleInstance::acquire()
{
    if (!QDir().mkpath(folder_))
        return Claim::CannotLock;
    // Only LockFailedError means another process holds the lock; any other lock error is reported
    // as CannotLock.
    if (!lock_.tryLock(0))
        return lock_.error() == QLockFile::LockFailedError ? Claim::HeldElsewhere : Claim::CannotLock;
    const QString name = serverName(folder_);
    QLocalServer::removeServer(name);
    server_ = std::make_unique<QLocalServer>();
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            s->disconnectFromServer();
            emit raiseRequested();
        }
    });
    server_->listen(name);
    return Claim::Held;
}

bool SingleInstance::requestRaise(int timeoutMs)
{
    QLocalSocket s;
    s.connectToServer(serverName(folder_));
    if (!s.waitForConnected(timeoutMs))
        return false;
    s.write("raise\n");
    s.waitForBytesWritten(timeoutMs);
    s.disconnectFromServer();
    return true;
}

} // namespace core
