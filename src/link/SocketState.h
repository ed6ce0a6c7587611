#pragma once
// Socket states by the numbers the system tests them with: 0 closed, 1 open, 2 listening,
// 4 resolving host, 6 connecting, 7 connected, 8 closing, 9 error.
#include <QString>
#include <QStringList>

#include <optional>

class QAbstractSocket;

namespace links {

enum SocketStateNo {
    kSockClosed = 0,
    kSockOpen = 1,
    kSockListening = 2,
    kSockResolving = 4,
    kSockConnecting = 6,
    kSockConnected = 7,
    kSockClosing = 8,
    kSockError = 9,
};

// The names of the states 0 to 9: "닫힘", "열림", "접속대기", "연결지연", "호스트검색중",
// "호스트찾음", "연결중", "연결됨", "닫고있는중", "에러". A window that opens links of its own puts
// them into gSockStateText when it opens.
QStringList sockStateTexts();

// The state of a socket; an unconnected socket whose last attempt failed counts as in error.
int socketStateNo(const QAbstractSocket* socket, bool failed);

// A TCP port of a terminal record (단말기PORT): a whole number from 1 to 65535, else nothing.
std::optional<quint16> tcpPortNumber(const QString& text);

} // namespace links
