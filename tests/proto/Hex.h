#pragma once
// Byte strings in tests: written as hexadecimal text, compared as QByteArray so that a failing
// QCOMPARE shows both sides.
#include "link/proto/Bytes.h"

#include <QByteArray>
#include <QString>

namespace testhex {

// "41 01 51" (blanks optional) to bytes.
inline QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

inline QByteArray q(proto::ByteView b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); }

inline proto::Bytes bytes(const QByteArray& a) { return proto::Bytes(a.begin(), a.end()); }

inline proto::ByteView view(const QByteArray& a)
{
    return {reinterpret_cast<const proto::Byte*>(a.constData()), std::size_t(a.size())};
}

} // namespace testhex
