#pragma once
// One running program per program folder. The first process holds a lock file in the folder and
// listens on a local socket; a second process finds the lock taken, asks the first to bring its
// main window to the front, and ends without touching anything.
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

    // True when this process is the first: the lock is held and raise requests are heard.
    bool acquire();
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
