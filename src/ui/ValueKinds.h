#pragma once
// The kinds of value that the windows show in list columns and fields, and the widest value of
// each at a font. A column or a field is never narrower than that value: the widths in twips
// were chosen for the fonts of another screen, and a cut value ("2026-1…", "2.168.0.10") is a
// value the operator cannot read, or reads as another.
#include <QString>

class QFontMetricsF;

namespace ui {

enum class ValueKind {
    Text,       // nothing beyond the caption and the given width
    Card,       // a card number: 8 hexadecimal digits
    Date,       // yyyy-MM-dd
    Time,       // HH:mm:ss, a time of day or a duration as stored
    HourMinute, // HH:mm
    DateTime,   // yyyy-MM-dd HH:mm:ss
    TimeRange,  // from and to, each HH:mm:ss: "09:00:00 ~ 18:00:00"
    Tally,      // a count of days and their total time: "31 - 248:30"
    Phone,      // a telephone number: "010-1234-5678"
    Address,    // an IPv4 address: "255.255.255.255"
    Port,       // a TCP or UDP port: 0 to 65535
};

// A value of the kind as wide as any can be at the font (each digit the widest digit of the
// font, each hexadecimal digit the widest of those); empty for Text.
QString widestValue(ValueKind kind, const QFontMetricsF& metrics);

// The widest whole number from low to high at the font: as many digits as the longer limit,
// each the widest digit, after a minus sign where low is below 0; grouped: with a comma between
// groups of three digits ("99,999").
QString widestNumber(qint64 low, qint64 high, const QFontMetricsF& metrics, bool grouped = false);

// The widest text that an input mask (QLineEdit::inputMask) lets into its field at the font:
// its literal characters as they stand, each of its places the widest character it takes.
QString widestMasked(const QString& inputMask, const QFontMetricsF& metrics);

} // namespace ui
