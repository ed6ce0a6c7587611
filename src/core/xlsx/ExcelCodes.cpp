/*
 * Turns the numeric codes that report code hands to the spreadsheet into workbook model values and
 * applies them to a Range. Each setter first maps its code through a switch and returns false at
 * once for a code it does not list, leaving the range untouched. The border setters share setLine,
 * which also checks the range and the border index before it draws.
 */
#include "core/xlsx/ExcelCodes.h"

namespace core::xlsx {

namespace {

// Only indices 1 to 4 and 7 to 12 map to Borders. Any other index, 5 and 6 included, gives false
// and leaves `which` unset.
bool bordersOf(int index, Borders& which)
{
    if ((index >= 1 && index <= 4) || (index >= 7 && index <= 12)) {
        which = Borders(index);
        return true;
    }
    return false;
}

bool setLine(Range& range, int index, Line line)
{
    Borders which;
    // An invalid range or an unknown index makes no change and gives false.
    if (!range.isValid() || !bordersOf(index, which))
        return false;
    range.setBorder(which, line);
    return true;
}

} // namespace

bool setHorizontalAlignment(Range range, int code)
{
    HAlign a;
    switch (code) {
    case 1: a = HAlign::General; break;
    case 2: case -4131: a = HAlign::Left; break;
    case 3: case -4108: a = HAlign::Center; break;
    case 4: case -4152: a = HAlign::Right; break;
    case 5: a = HAlign::Fill; break;
    case 6: case -4130: a = HAlign::Justify; break;
    case 7: a = HAlign::CenterAcross; break;
    case 8: case -4117: a = HAlign::Distributed; break;
    default: return false;
    }
    // The alignment is applied first, and the range's validity afterwards decides the result.
    range.setHorizontalAlignment(a);
    return range.isValid();
}

bool setVerticalAlignment(Range range, int code)
{
    VAlign a;
    switch (code) {
    case 1: case -4160: a = VAlign::Top; break;
    case 2: case -4108: a = VAlign::Center; break;
    case 3: case -4107: a = VAlign::Bottom; break;
    case 4: case -4130: a = VAlign::Justify; break;
    case 5: case -4117: a = VAlign::Distributed; break;
    default: return false;
    }
    range.setVerticalAlignment(a);
    return range.isValid();
}

bool setBorderWeight(Range range, int index, int weight)
{
    // Weight 3 is not listed, so it gives false. A known weight can still give false through
    // setLine when the index or the range is bad.
    switch (weight) {
    case 1: return setLine(range, index, Line::Hair);
    case 2: return setLine(range, index, Line::Thin);
    case -4138: return setLine(range, index, Line::Medium);
    case 4: return setLine(range, index, Line::Thick);
    default: return false;
    }
}

bool setBorderLineStyle(Range range, int index, int lineStyle)
{
    switch (lineStyle) {
    case 1: return setLine(range, index, Line::Thin);
    case -4115: return setLine(range, index, Line::Dashed);
    case -4118: return setLine(range, index, Line::Dotted);
    // -4119 and 9 both draw a double line.
    case -4119: case 9: return setLine(range, index, Line::Double);
    case 4: return setLine(range, index, Line::DashDot);
    case 5: return setLine(range, index, Line::DashDotDot);
    case 13: return setLine(range, index, Line::SlantDashDot);
    case -4142: return setLine(range, index, Line::None);
    default: return false;
    }
}

QColor colorFromRgbValue(qint64 value)
{
    // A negative value or one above 0xffffff gives an invalid QColor.
    if (value < 0 || value > 0xffffff)
        return QColor();
    // Red sits in the low byte, so 0x0080FF gives red 255, green 128 and blue 0.
    return QColor(int(value & 0xff), int(value >> 8 & 0xff), int(value >> 16 & 0xff));
}

} // namespace core::xlsx
