#pragma once
// The numbers that report code passes to the spreadsheet (alignment codes, border indices,
// weights and line styles, colours as the RGB() function packs them), turned into the
// workbook model's values. A number the spreadsheet does not know gives false and changes
// nothing, as the spreadsheet refuses it.
#include "core/xlsx/Workbook.h"

namespace core::xlsx {

// 1 general, 2 left, 3 centre, 4 right, 5 fill, 6 justify, 7 centre across the selection,
// 8 distributed; also the named constants -4131 left, -4108 centre, -4152 right,
// -4130 justify, -4117 distributed.
bool setHorizontalAlignment(Range range, int code);
// 1 top, 2 centre, 3 bottom, 4 justify, 5 distributed; also -4160 top, -4108 centre,
// -4107 bottom, -4130 justify, -4117 distributed.
bool setVerticalAlignment(Range range, int code);

// Border index as Borders(index): 1 .. 4 every cell's left, right, top, bottom; 7 .. 10 the
// range's left, top, bottom, right edge; 11, 12 the inner vertical and horizontal lines.
// Weight: 1 hairline, 2 thin, -4138 medium, 4 thick.
bool setBorderWeight(Range range, int index, int weight);
// Line style: 1 continuous (thin), -4115 dashed, -4118 dotted, -4119 double, 4 dash-dot,
// 5 dash-dot-dot, 13 slanted dash-dot, -4142 none. Style 9, which the caption rows of the
// lists put on their bottom edge, is drawn as a double line.
bool setBorderLineStyle(Range range, int index, int lineStyle);

// A colour as RGB(r, g, b) packs it: red in the lowest byte.
QColor colorFromRgbValue(qint64 value);

} // namespace core::xlsx
