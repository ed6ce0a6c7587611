#pragma once
// The main window's timers of the two sites with real-time signalling, on while an operator is
// logged in (the login switches them on, the dashboard's logout off):
//   tmrSchedule     (site "00544", 1000 ms) the door schedule
//   tmrOracle1Sec   (site "00543", 1000 ms) the groupware pass
// The link set installs their tick work here: the door schedule (DoorSchedule) and the groupware
// pass (GroupwarePush); without work installed the timers tick without effect.
#include <QObject>
#include <QTimer>
#include <functional>

namespace links {

class SiteTimers : public QObject {
    Q_OBJECT
public:
    explicit SiteTimers(QObject* parent = nullptr);

    // Login (on) and the dashboard's logout (off): the timer of the site.
    void setRunning(bool running);

    void setScheduleWork(std::function<void()> work) { scheduleWork_ = std::move(work); }
    void setOracleWork(std::function<void()> work) { oracleWork_ = std::move(work); }

    void tmrSchedule_Timer();
    void tmrOracle1Sec_Timer();

    QTimer tmrSchedule;
    QTimer tmrOracle1Sec;

private:
    std::function<void()> scheduleWork_;
    std::function<void()> oracleWork_;
};

} // namespace links
