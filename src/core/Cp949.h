#pragma once
// The Korean code page (CP949, "ANSI" on the operator's PC) that files, frames and fixed-width
// database fields are measured in. A Korean character takes two bytes, an ASCII one one byte.
#include <QByteArray>
#include <QString>

namespace core {

// Text to CP949 bytes; a character that CP949 lacks becomes "?".
QByteArray toAnsi(const QString& text);
// CP949 bytes to text; a byte sequence that is not CP949 becomes "?".
QString fromAnsi(const QByteArray& bytes);
// Length of the text in CP949 bytes.
int ansiLength(const QString& text);
// True when byte i of a CP949 byte string is the first half of a two-byte character.
bool isAnsiLeadByte(const QByteArray& bytes, int i);
// The first at most maxBytes bytes, never ending inside a two-byte character.
QByteArray ansiCut(const QByteArray& bytes, int maxBytes);

} // namespace core
