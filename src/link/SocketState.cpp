/*
 * Turns Qt socket states into the numeric state codes the system tests, names those codes and
 * checks a terminal's port text. The state names are indexed by the same numbers socketStateNo
 * returns.
 */
#include "link/SocketState.h"

#include <QAbstractSocket>

namespace links {

QStringList sockStateTexts()
{
    // The list index is the state number; entries 3 and 5 have names, but socketStateNo never
    // returns them.
    return {QStringLiteral("닫힘"),         QStringLiteral("열림"),       QStringLiteral("접속대기"),
            QStringLiteral("연결지연"),     QStringLiteral("호스트검색중"), QStringLiteral("호스트찾음"),
            QStringLiteral("연결중"),       QStringLiteral("연결됨"),     QStringLiteral("닫고있는중"),
            QStringLiteral("에러")};
}

int socketStateNo(const QAbstractSocket* socket, bool failed)
{
    if (!socket)
        return kSockClosed;
    switch (socket->state()) {
    // An unconnected socket counts as error only when the caller says its last attempt failed.
    case QAbstractSocket::UnconnectedState: return failed ? kSockError : kSockClosed;
    case QAbstractSocket::HostLookupState: return kSockResolving;
    case QAbstractSocket::ConnectingState: return kSockConnecting;
    case QAbstractSocket::ConnectedState: return kSockConnected;
    case QAbstractSocket::BoundState: return kSockOpen;
    case QAbstractSocket::ListeningState: return kSockListening;
    case QAbstractSocket::ClosingState: return kSockClosing;
    }
    return kSockClosed;
}

std::optional<quint16> tcpPortNumber(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // The text is trimmed first, so " 8080 " gives 8080, while "0", "70000" or "80a" give nothing.
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return static_cast<quint16>(port);
}

} // namespace links
