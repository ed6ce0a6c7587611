/*
 * Holds the free functions behind the finder's registration. There is a pairwise device-number
 * test, a one-address probe whose ping can be replaced through a function-local static, and the
 * save of one terminal's register rows. FinderTermSave first counts the code's rows outside any
 * transaction. It then writes either an insert or an update, together with the default settings
 * rows, inside one transaction.
 */
#include "terminals/FinderRegistration.h"

#include "core/db/Sql.h"
#include "core/Database.h"
#include "terminals/TermDefaultRows.h"
#include "terminals/TerminalRegister.h"

#include <QSqlError>
#include <QSqlQuery>

namespace terminals {

namespace {

PingFunction& pingFunction()
{
    // Lives for the whole program and stays empty until setPingFunction installs a function.
    static PingFunction f;
    return f;
}

QString replyAddress(quint32 a)
{
    return QStringLiteral("%1.%2.%3.%4").arg(a & 0xFF).arg((a >> 8) & 0xFF).arg((a >> 16) & 0xFF).arg(a >> 24);
}

} // namespace

bool ChkDeviceNoDup(std::span<const std::string> answered)
{
    // Each pair is compared once, and the first shared prefix returns false. Answers shorter than
    // three characters are compared whole.
    for (std::size_t i = 0; i < answered.size(); ++i)
        for (std::size_t j = i + 1; j < answered.size(); ++j)
            if (answered[i].substr(0, 3) == answered[j].substr(0, 3))
                return false;
    return true;
}

void setPingFunction(PingFunction ping) { pingFunction() = std::move(ping); }

bool ChkIPUsed(const QString& network, int n, QStringList* diagnostics)
{
    const QString address = network + QLatin1Char('.') + QString::number(n);
    core::PingReply reply;
    const PingFunction& ping = pingFunction();
    if (ping)
        ping(address, reply);
    else
        core::PingHost(address, reply);
    const QString status = core::GetPingStatusText(int(reply.status));
    if (diagnostics) {
        // qstrnlen stops at the end of the buffer, so data with no terminator is read no further
        // than the buffer.
        const QString data = QString::fromLatin1(reply.data, int(qstrnlen(reply.data, sizeof reply.data)));
        // The candidate is padded to three digits, so 5 shows as "005".
        diagnostics->append(QStringLiteral("%1   %2   %3 ms   %4 bytes   %5   %6")
                                .arg(status, replyAddress(reply.address))
                                .arg(reply.roundTripTime)
                                .arg(reply.dataSize)
                                .arg(data)
                                .arg(n, 3, 10, QLatin1Char('0')));
    }
    // True means the address answered; the finder treats such an address as taken and tries the
    // next one.
    return status.contains(QLatin1String("ip success"));
}

FinderSaveOutcome FinderTermSave(const QString& code, const QString& address, int port, int deviceNo, QString* error)
{
    QString failure;
    // rows stays -1 when the count query fails or returns no row. The failure text falls back to
    // the query's last error when exec left none.
    int rows = -1;
    {
        QSqlQuery q(core::mainConn());
        if (core::db::exec(q, QStringLiteral("SELECT COUNT(*) FROM 단말기정보 WHERE 단말기코드 = ?"), {code}, &failure)
            && q.next())
            rows = q.value(0).toInt();
        else if (failure.isEmpty())
            failure = q.lastError().text();
    }
    if (rows < 0) {
        if (error)
            *error = failure;
        return FinderSaveOutcome::Failed;
    }
    // A code that stands two or more times is left alone, so no single write changes several rows.
    if (rows > 1)
        return FinderSaveOutcome::Skipped;

    failure = inOneTransaction([&](QString* e) {
        // An insert sets the place to the code itself; the update leaves the place as it was.
        const bool written =
            rows == 0 ? core::db::exec(core::mainConn(),
                                       QStringLiteral("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, "
                                                      "단말기IP, 단말기PORT, 단말기용도) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                       {code, code, 3, int(kClientLink), 0, address, port, 1}, e)
                      : core::db::exec(core::mainConn(),
                                       QStringLiteral("UPDATE 단말기정보 SET 단말기종류 = ?, 통신구분 = ?, 포트번호 = ?, "
                                                      "단말기IP = ?, 단말기PORT = ?, 단말기용도 = ? WHERE 단말기코드 = ?"),
                                       {3, int(kClientLink), 0, address, port, 1, code}, e);
        TermCfgDefaults d;
        d.serial = false;
        d.byteFamily = true;
        d.deviceNo = deviceNo;
        d.companyName = QStringLiteral("(주)QELM");
        d.fillLastReserve = false;
        // The settings rows are written only after the register row was written. Either failure
        // makes the lambda return false.
        return written && TermDefaultRows(core::mainConn()).addAll(code, d, e);
    });
    // A non-empty text from inOneTransaction is reported as Failed. Otherwise rows still tells
    // whether the success was an insert or an update.
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return FinderSaveOutcome::Failed;
    }
    return rows == 0 ? FinderSaveOutcome::Inserted : FinderSaveOutcome::Updated;
}

} // namespace terminals
