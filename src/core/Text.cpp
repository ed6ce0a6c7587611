/*
 * Text helpers over QString: byte-counted cuts of the CP949 view, picking fields out of
 * separator-joined lists, and conversions between decimal, hexadecimal and bit texts. Each
 * function stands alone and keeps no state.
 */
#include "core/Text.h"

#include "core/Cp949.h"

namespace core {

QString MidAnsi(const QString& text, int start, int length)
{
    if (start < 1)
        start = 1;
    if (length <= 0)
        return QString();
    const QByteArray bytes = toAnsi(text);
    const int from = start - 1;
    if (from >= bytes.size())
        return QString();
    // Clamped to the byte count, so a length that reaches past the end simply stops at the last
    // byte.
    const int to = qMin<qsizetype>(bytes.size(), static_cast<qsizetype>(from) + length); // exclusive

    // Walk the characters to find where the cut falls.
    QByteArray out = bytes.mid(from, to - from);
    // The walk starts at byte 0 rather than at from, because only a scan from the start can tell
    // lead bytes from second halves. Example: a two-byte character followed by "a", with start 2
    // and length 2, gives from 1 and to 3; the character at 0 ends on byte 1, which is from, so
    // out[0] becomes a blank and the result is " a".
    int pos = 0;
    while (pos < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[pos]);
        // A byte in 0x81..0xFE that has a following byte is read as the lead of a two-byte
        // character; such a byte at the very end counts as one byte.
        const int width = (b >= 0x81 && b <= 0xFE && pos + 1 < bytes.size()) ? 2 : 1;
        if (width == 2) {
            if (pos < from && pos + 1 == from)
                out[0] = ' '; // the cut starts on the second half
            if (pos + 1 == to && pos >= from)
                out[out.size() - 1] = ' '; // the cut ends after the first half
        }
        pos += width;
        if (pos >= to)
            break;
    }
    return fromAnsi(out);
}

QString GetField(const QString& text, int n, const QString& sep)
{
    const QString separator = sep.isEmpty() ? QStringLiteral("||") : sep;
    QString part = text;
    // Example: "a||b||c" with n 2 drops "a||", leaves "b||c" and returns "b"; with n 4 the third
    // search fails and the result is empty.
    for (int i = 1; i < n; ++i) {
        const int at = part.indexOf(separator, 0, Qt::CaseInsensitive);
        if (at < 0)
            return QString();
        part = part.mid(at + separator.size());
    }
    const int at = part.indexOf(separator, 0, Qt::CaseInsensitive);
    return at < 0 ? part : part.left(at);
}

namespace {
// Field n of text split by a one-character separator; beyond the last field, the last one.
QString lastFieldSplit(const QString& text, int n, QChar sep)
{
    QString part = text;
    for (int i = 1; i < n; ++i) {
        const int at = part.indexOf(sep);
        // Unlike GetField, running out of separators keeps the last field instead of giving an
        // empty text.
        if (at < 0)
            break;
        part = part.mid(at + 1);
    }
    const int at = part.indexOf(sep);
    return at < 0 ? part : part.left(at);
}
} // namespace

QString GetColonField(const QString& text, int n) { return lastFieldSplit(text, n, QLatin1Char(':')); }

QString IPOctetToHex(const QString& address, int n)
{
    const int value = lastFieldSplit(address, n, QLatin1Char('.')).trimmed().toInt();
    // Padding first and then keeping the right two digits: 5 gives "005" and then "05", and 300
    // gives "12C" and then "2C". A non-number reads as 0, which gives "00".
    const QString hex = QStringLiteral("00") + QString::number(value & 0xFFFF, 16).toUpper();
    return hex.right(2);
}

QString DecToHex(const QString& text)
{
    // Leading number only, as the system's number reading does.
    const QString t = text.trimmed();
    quint64 value = 0;
    for (QChar ch : t) {
        // isDigit also accepts non-ASCII digits, so the second test keeps only '0'..'9'. A leading
        // sign stops the scan, so "-5" gives "0".
        if (!ch.isDigit() || ch.unicode() > '9')
            break;
        value = value * 10 + static_cast<quint64>(ch.unicode() - '0');
    }
    return QString::number(value, 16).toUpper();
}

QString HexToDec(const QString& text)
{
    double sum = 0;
    for (QChar ch : text) {
        int digit = 0;
        const ushort c = ch.unicode();
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        // A character that is not a hex digit still shifts the sum: "1G" gives 16. Summing in a
        // double and printing with no decimals allows values beyond int range.
        sum = sum * 16 + digit;
    }
    return QString::number(sum, 'f', 0);
}

QString NibbleToBin(int value)
{
    QString out;
    for (int weight : {8, 4, 2, 1}) {
        // Each bit is prepended, so the bit for weight 1 ends up first: 10 yields 1, 0, 1, 0 in
        // turn and the text "0101".
        out.prepend(value / weight >= 1 ? QLatin1Char('1') : QLatin1Char('0'));
        value %= weight;
    }
    return out;
}

int BinToInt(const QString& bits)
{
    int sum = 0;
    for (int i = 0; i < bits.size(); ++i)
        if (bits[i] == QLatin1Char('1'))
            sum += 1 << i;
    return sum;
}

QString FormatThousands(qint64 value)
{
    const QString digits = QString::number(value < 0 ? -value : value);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before digit i when a multiple of three digits remains. For "1234567" that
        // happens at i 1 (6 left) and i 4 (3 left), which gives "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return value < 0 ? QLatin1Char('-') + out : out;
}

} // namespace core
