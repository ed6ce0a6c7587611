#pragma once
// Between Qt's byte arrays (sockets, serial port, windows) and the protocol library's bytes.
#include "link/proto/Bytes.h"
#include "link/proto/PrivateFrames.h"

#include <QByteArray>
#include <QString>

namespace links {

inline proto::ByteView view(const QByteArray& bytes)
{
    return {reinterpret_cast<const proto::Byte*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

inline QByteArray toQt(const proto::Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Every byte as two upper-case hexadecimal digits, without separators (the communication log's
// frame dump).
inline QString hexDump(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

// What the communication log shows of a received frame: its dump, or, for a frame that carries
// fingerprint templates, user records or administrator cards, its command, length and CRC verdict.
inline QString frameLogDetail(const QByteArray& frame)
{
    return QString::fromStdString(proto::frameLogDetail(view(frame)));
}

// Byte i of a frame, 0 where the frame does not reach.
inline quint8 byteAt(const QByteArray& frame, qsizetype i)
{
    return i >= 0 && i < frame.size() ? static_cast<quint8>(frame.at(i)) : 0;
}

} // namespace links
