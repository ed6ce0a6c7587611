/*
 * Helpers for the simulator's logging: a Logger callback type, a formatter that puts who, the
 * direction and a spaced hex dump of a frame on one line, and conversions between QByteArray and
 * proto byte views.
 */
#pragma once
// One line per frame, for people watching a simulated terminal: "<who> RX 41 01 51 78 53".
#include "link/proto/Bytes.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace termsim {

using Logger = std::function<void(const QString& line)>;

inline QString frameLine(const QString& who, const char* direction, const QByteArray& bytes)
{
    const proto::ByteView view(reinterpret_cast<const proto::Byte*>(bytes.constData()), std::size_t(bytes.size()));
    return who + ' ' + QLatin1String(direction) + ' ' + QString::fromStdString(proto::hexDump(view, " "));
}

inline QByteArray toQByteArray(proto::ByteView b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// The view borrows the array's data. It is valid only while that array lives unchanged.
inline proto::ByteView viewOf(const QByteArray& a)
{
    return {reinterpret_cast<const proto::Byte*>(a.constData()), std::size_t(a.size())};
}

} // namespace termsim
