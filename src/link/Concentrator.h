#pragma once
// The link to the real-time concentrator (sckCommChk) and the one-second timer of the main
// window (tmr1Sec) that drives the status-bar clock and keeps that link alive.
//
// The concentrator is a program on another PC of the network; its address is the CommIP of the
// 통신구분 row named "TRM-2700x". The main window connects to its port 9340, sends
// "ConnectTest" after 30 seconds without data, reads and drops whatever arrives, and tries to
// connect again at every ten-second mark while the link is down. Head-office installations
// have no concentrator link.
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

namespace links {

inline const QString kConcentratorName = QStringLiteral("TRM-2700x");
inline const QString kConcentratorNotice =
    QStringLiteral("     Chronal Live (TRM-2700x) 프로그램이 실행중입니다.");
inline const QByteArray kKeepAlive = QByteArrayLiteral("ConnectTest");
constexpr quint16 kConcentratorPort = 9340;

// The CommIP of the first 통신구분 row (lowest ID) of that name, or "" when there is none.
QString GetCommIP(const QString& name);

class Concentrator : public QObject {
    Q_OBJECT
public:
    explicit Concentrator(QObject* parent = nullptr);

    // The main window has loaded: Load, then the one-second timer runs.
    void start();
    // The load step: connect to the concentrator unless this is the head office.
    void Load();
    // One tick of tmr1Sec (a plain method: tests call it instead of waiting).
    void tmr1Sec_Timer();

    int state() const;
    int idleCount() const { return idle_; }
    // The port of the concentrator (9340; tests move it).
    void setPort(quint16 port) { port_ = port; }

private:
    void connectToConcentrator();

    QTcpSocket sckCommChk_;
    QTimer tmr1Sec_;
    int idle_ = 0;
    bool failed_ = false;
    quint16 port_ = kConcentratorPort;
};

} // namespace links
