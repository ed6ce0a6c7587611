#pragma once
// One running program per program folder. The first process holds a lock file in the folder and
// listens on a local socket; a second process finds the lock taken, asks the first to bring its
// main window to the front, and ends without touching anything. A lock that cannot be made at
// all (a read-only or missing folder) is not taken for another copy: the caller is told so.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

namespace core {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        Held,             // this process is the first: the lock is held and raise requests are heard
        HeldElsewhere,    // another process of this folder holds the lock
        CannotLock,       // no lock file can be made in the folder
    };
    Claim acquire();
    // Asks the running process to bring its main window to the front. False when none answered.
    bool requestRaise(int timeoutMs = 1000);

    static QString serverName(const QString& folder);

signals:
    void raiseRequested();

private:
    QString folder_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace core
