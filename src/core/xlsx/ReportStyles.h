#pragma once
// The look that the program's list workbooks share: the caption row, the block of data rows
// under it, and the page header and footer texts.
#include "core/xlsx/Workbook.h"

namespace core::xlsx {

// The font of every list workbook.
inline const QString kReportFont = QStringLiteral("굴림체");

// Caption row: centred across and down, 굴림체 10 bold, a hairline right of every cell, a thin
// frame on the top, left and right edges and a double line under the row.
void setCaptionRowStyle(Range captions);

// Data rows: centred down, 굴림체 10 (the bold setting is left as it is), inner lines (the
// bottom and left border of every cell) of the given kind, a thin frame on the bottom, left and
// right edges. Together with the caption row it rules every cell and frames the table.
void setDataBlockStyle(Range rows, Line inner = Line::Hair);

// Header and footer texts (with the header codes of the page setup). Texts from data are put
// in as they read: an ampersand in them is doubled so that it prints as one.
QString escapeHeaderText(const QString& text);
QString titleHeader(const QString& title, int size = 20);    // &"굴림체"&20&B<title>
QString pageNumberFooter();                                   // &"굴림체"&10페이지 : &P / &N
QString printTimeFooter();                                    // &"굴림체"&10작업일시 : &D &T
// &"굴림체"&10<company, trimmed>; a name that begins with a digit gets &10&"굴림체"<company>,
// so that its digits are not read as part of the size.
QString companyFooter(const QString& companyName);

} // namespace core::xlsx
