#pragma once
// Numbers under which the link layer's failures go to WriteErrLog. Sockets and the serial port
// report no numbers of the system's own: a port in use keeps the socket error the system knows,
// a database failure its driver's code, anything else kLinkFailure.
#include <QSqlError>

namespace links {

constexpr int kLinkFailure = 1;
constexpr int kPortInUse = 10048;

inline int errorNumber(const QSqlError& e)
{
    bool ok = false;
    const int n = e.nativeErrorCode().toInt(&ok);
    return ok && n != 0 ? n : kLinkFailure;
}

} // namespace links
