/*
 * Builds sample strings as wide as any value of a kind can be at a font, so that callers can size
 * columns and fields to them. Each placeholder in a fixed pattern becomes the character with the
 * greatest horizontal advance among those it allows, measured with QFontMetricsF. widestNumber
 * takes its digit count from the larger magnitude of its two limits. widestMasked walks a
 * QLineEdit input mask place by place, copying literals and widening each place.
 */
#include "ui/ValueKinds.h"

#include <QFontMetricsF>

#include <cstdlib>

namespace ui {

namespace {

// The widest of the characters at the font (the first of equals).
QChar widest(QStringView chars, const QFontMetricsF& metrics)
{
    // The view must not be empty; every caller here passes a non-empty set. The strict ">" keeps
    // the first of equally wide characters.
    QChar best = chars.front();
    for (QChar c : chars)
        if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(best))
            best = c;
    return best;
}

const QString kDigits = QStringLiteral("0123456789");
const QString kHexDigits = QStringLiteral("0123456789ABCDEFabcdef");
const QString kUpper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kLower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");

// '9' stands for a decimal digit and 'H' for a hexadecimal one, each replaced by the widest of
// its kind at the font; every other character stands as it is.
QString filled(QString pattern, const QFontMetricsF& metrics)
{
    const QChar digit = widest(kDigits, metrics);
    // left(16) keeps the digits and the capitals A to F only, so 'H' in these patterns never takes
    // a lower-case letter.
    const QChar hex = widest(QStringView(kHexDigits).left(16), metrics);
    for (QChar& c : pattern) {
        if (c == QLatin1Char('9'))
            c = digit;
        else if (c == QLatin1Char('H'))
            c = hex;
    }
    // pattern is taken by value, so the caller's string stays as it was. "9999-99-99" comes back
    // with each 9 as the widest digit and the hyphens kept.
    return pattern;
}

} // namespace

QString widestValue(ValueKind kind, const QFontMetricsF& metrics)
{
    switch (kind) {
    case ValueKind::Text: return QString();
    case ValueKind::Card: return filled(QStringLiteral("HHHHHHHH"), metrics);
    case ValueKind::Date: return filled(QStringLiteral("9999-99-99"), metrics);
    case ValueKind::Time: return filled(QStringLiteral("99:99:99"), metrics);
    case ValueKind::HourMinute: return filled(QStringLiteral("99:99"), metrics);
    case ValueKind::DateTime: return filled(QStringLiteral("9999-99-99 99:99:99"), metrics);
    case ValueKind::TimeRange: return filled(QStringLiteral("99:99:99 ~ 99:99:99"), metrics);
    case ValueKind::Tally: return filled(QStringLiteral("999 - 9999:99"), metrics);
    case ValueKind::Phone: return filled(QStringLiteral("999-9999-9999"), metrics);
    case ValueKind::Address: return filled(QStringLiteral("999.999.999.999"), metrics);
    case ValueKind::Port: return filled(QStringLiteral("99999"), metrics);
    }
    // Reached only by a value outside the listed kinds.
    return QString();
}

QString widestNumber(qint64 low, qint64 high, const QFontMetricsF& metrics, bool grouped)
{
    // Example: low -500 and high 30 give 500, so three digits, and the result is "-" followed by
    // "999" widened.
    const qint64 longer = std::max(std::llabs(low), std::llabs(high));
    QString digits(QString::number(longer).size(), QLatin1Char('9'));
    if (grouped)
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, QLatin1Char(','));
    // The minus sign goes only before a negative low and is not widened.
    return (low < 0 ? QStringLiteral("-") : QString()) + filled(digits, metrics);
}

QString widestMasked(const QString& inputMask, const QFontMetricsF& metrics)
{
    // The case set by '>', '<' or '!' holds for every later letter place until it is changed
    // again.
    enum class Case { Any, Upper, Lower } letters = Case::Any;
    const auto letter = [&] {
        return letters == Case::Upper ? kUpper : letters == Case::Lower ? kLower : kUpper + kLower;
    };
    QString out;
    for (qsizetype i = 0; i < inputMask.size(); ++i) {
        const QChar c = inputMask[i];
        switch (c.unicode()) {
        case ';': return out; // the blank character follows
        case '\\':
            // A backslash makes the next character a literal; a backslash at the very end adds
            // nothing.
            if (++i < inputMask.size())
                out += inputMask[i];
            break;
        case '>': letters = Case::Upper; break;
        case '<': letters = Case::Lower; break;
        case '!': letters = Case::Any; break;
        case '[': case ']': case '{': case '}': break; // reserved
        case '9': case '0': out += widest(kDigits, metrics); break;
        // 'D' allows 1 to 9 only, so 0 is left out of the comparison.
        case 'D': case 'd': out += widest(QStringView(kDigits).mid(1), metrics); break;
        case '#': out += widest(QString(kDigits + QStringLiteral("+-")), metrics); break;
        case 'H': case 'h': out += widest(kHexDigits, metrics); break;
        case 'B': case 'b': out += widest(QStringLiteral("01"), metrics); break;
        case 'A': case 'a': out += widest(letter(), metrics); break;
        case 'N': case 'n': out += widest(QString(letter() + kDigits), metrics); break;
        case 'X': case 'x': {
            QString printable;
            // The printable ASCII characters without the space.
            for (char16_t p = 0x21; p < 0x7f; ++p)
                printable += QChar(p);
            out += widest(printable, metrics);
            break;
        }
        default: out += c; break;
        }
    }
    return out;
}

} // namespace ui
