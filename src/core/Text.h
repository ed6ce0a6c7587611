#pragma once
// Text and number routines that every part of the program uses: fields of "||"-joined value
// lists, byte-counted substrings in CP949, and conversions between decimal, hexadecimal and
// bit texts (a bit text lists bit 0 first).
#include <QString>

namespace core {

// Bytes start .. start + length - 1 (start counted from 1) of the CP949 view of text. A cut
// through a two-byte character drops that half and puts a blank in its place, so the result
// always has the byte width asked for (or less where the text ends).
QString MidAnsi(const QString& text, int start, int length);

// Field n (from 1; n <= 1 gives field 1) of a text joined by sep ("||" when empty). The
// separator is found regardless of letter case. Beyond the last field the result is empty.
QString GetField(const QString& text, int n, const QString& sep = QString());

// Field n of a text split by ":"; beyond the last field, the last field.
QString GetColonField(const QString& text, int n);

// Octet n of a dotted address as two upper-case hexadecimal digits ("C0" for 192).
QString IPOctetToHex(const QString& address, int n);

// Decimal text (leading number only; non-numeric reads as 0) to upper-case hexadecimal.
QString DecToHex(const QString& text);

// Hexadecimal text (either case; other characters count as 0) to decimal text.
QString HexToDec(const QString& text);

// 0..15 to a four-character bit text, bit 0 first: 1 -> "1000", 10 -> "0101".
QString NibbleToBin(int value);

// Bit text (bit 0 first) to its value.
int BinToInt(const QString& bits);

// A whole number with its digits grouped by thousands ("###,##0"): 1234 -> "1,234", 0 -> "0",
// -1234 -> "-1,234".
QString FormatThousands(qint64 value);

} // namespace core
