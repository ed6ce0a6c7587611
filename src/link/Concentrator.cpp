/*
 * Keeps the TCP link to the concentrator and drives the one-second tick. start runs Load and then
 * the timer. Each tick sets the status-bar clock, counts idle seconds toward a keep-alive,
 * reconnects at ten-second marks while the link is down, and shows whether the link is up. failed_
 * holds a socket error other than a remote close for state(). Incoming data resets the idle count.
 */
#include "link/LinkErrors.h"
#include "link/Concentrator.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/State.h"
#include "link/LinkHooks.h"
#include "link/SocketState.h"

#include <QSqlError>
#include <QSqlQuery>

namespace links {

QString GetCommIP(const QString& name)
{
    QSqlQuery q(core::mainConn());
    q.prepare(QStringLiteral("Select CommIP From 통신구분 Where CommName = ? Order By ID"));
    q.addBindValue(name);
    // A failed query is logged and gives "", the same result as no matching row.
    if (!q.exec()) {
        core::WriteErrLog(QStringLiteral("mDBControl"), QStringLiteral("GetCommIP"), errorNumber(q.lastError()), q.lastError().text());
        return {};
    }
    return q.next() ? q.value(0).toString() : QString();
}

Concentrator::Concentrator(QObject* parent) : QObject(parent)
{
    tmr1Sec_.setInterval(1000);
    connect(&tmr1Sec_, &QTimer::timeout, this, &Concentrator::tmr1Sec_Timer);
    connect(&sckCommChk_, &QTcpSocket::readyRead, this, [this] {
        sckCommChk_.readAll();
        idle_ = 0;
    });
    // The concentrator closing its end is no error: the link is simply closed.
    connect(&sckCommChk_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // Only an error other than a remote close marks the link as failed.
        failed_ = e != QAbstractSocket::RemoteHostClosedError;
    });
    connect(&sckCommChk_, &QTcpSocket::connected, this, [this] { failed_ = false; });
}

int Concentrator::state() const { return socketStateNo(&sckCommChk_, failed_); }

void Concentrator::start()
{
    Load();
    tmr1Sec_.start();
}

void Concentrator::Load()
{
    // In head-office mode no connection is made, and the tick stops after the clock.
    if (core::G().gOfficeMode == QLatin1String("Bonsa"))
        return;
    idle_ = 0;
    connectToConcentrator();
}

void Concentrator::connectToConcentrator()
{
    // The address is read on every attempt, so a changed CommIP is used at the next reconnect.
    // With no address the socket is left as it is.
    const QString ip = GetCommIP(kConcentratorName).trimmed();
    if (ip.isEmpty())
        return;
    // abort drops any earlier attempt or link before the new connect.
    sckCommChk_.abort();
    failed_ = false;
    sckCommChk_.connectToHost(ip, port_);
}

void Concentrator::tmr1Sec_Timer()
{
    const QDateTime t = core::now();
    StatusBarHooks* bar = statusBarHooks();
    if (bar)
        bar->setStatusPanelText(5, t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (core::G().gOfficeMode == QLatin1String("Bonsa"))
        return;

    // After 30 ticks without data the keep-alive is written, but only when connected. The count
    // restarts either way.
    if (++idle_ >= 30) {
        if (state() == kSockConnected)
            sckCommChk_.write(kKeepAlive);
        idle_ = 0;
    }
    const int s = state();
    // A reconnect is tried only at seconds divisible by 10, and only from a closed, open or error
    // state. A connect already in progress is left alone.
    if (t.time().second() % 10 == 0 && (s == kSockClosed || s == kSockOpen || s == kSockError))
        connectToConcentrator();
    if (bar)
        bar->setStatusPanelText(1, state() == kSockConnected ? kConcentratorNotice : QStringLiteral(" "));
}

} // namespace links
