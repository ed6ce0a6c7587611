/*
 * Builds the text lines of the terminal combo from 단말기정보 rows and reads a terminal code back from
 * such a line. The code leads each line in a fixed 5-character slot, so termCodeOfEntry only takes
 * and trims that slot.
 */
#include "configuration/TermEntry.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Text.h"
#include "core/db/Sql.h"
#include "registration/RegisterNames.h"

#include <QSqlError>
#include <QSqlQuery>

namespace users {

QString termComboEntry(const QString& code, const QString& place, int linkType, const QString& comPort,
                       const QString& address, const QString& tcpPort)
{
    QString link;
    // linkType 0 gives the serial form and 1 the address and port form; any other value falls to
    // the Server form with the TCP port alone.
    if (linkType == 0)
        link = QStringLiteral("RS-232C [") + comPort.trimmed() + QLatin1Char(']');
    else if (linkType == 1)
        link = QStringLiteral("TCP/IP [") + address.trimmed() + QStringLiteral(" / ") + tcpPort.trimmed() + QLatin1Char(']');
    else
        link = QStringLiteral("Server [") + tcpPort.trimmed() + QLatin1Char(']');
    // Padding before left(5) fixes the slot width: "12" becomes "12   " and "1234567" becomes
    // "12345". The 30 spaces added to the place let a short place still fill its field.
    return (code.trimmed() + QStringLiteral("     ")).left(5) + QLatin1Char(' ')
         + core::MidAnsi(place.trimmed() + QString(30, QLatin1Char(' ')), 1, 30) + QLatin1Char(' ') + link;
}

QString termCodeOfEntry(const QString& entry) { return entry.left(5).trimmed(); }

QStringList termComboEntries(bool* ok)
{
    QSqlQuery q(core::mainConn());
    QString error;
    QStringList entries;
    const bool done = core::db::exec(q,
                                     QStringLiteral("SELECT 단말기코드, 설치장소, 통신구분, 포트번호, 단말기IP, 단말기PORT "
                                                    "FROM 단말기정보 ORDER BY 단말기코드"),
                                     {}, &error);
    if (done) {
        while (q.next())
            entries << termComboEntry(q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
                                      q.value(3).toString(), q.value(4).toString(), q.value(5).toString());
    } else {
        core::WriteErrLog(kRegisterWindowName, QStringLiteral("User_TermComboSet"), core::kUnnumberedError, error);
    }
    // ok is written only when a pointer is given; on failure the list is empty.
    if (ok)
        *ok = done;
    return entries;
}

} // namespace users
