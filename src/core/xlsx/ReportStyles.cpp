#include "core/xlsx/ReportStyles.h"

#include <algorithm>

namespace core::xlsx {

void setCaptionRowStyle(Range captions)
{
    captions.setHorizontalAlignment(HAlign::Center).setVerticalAlignment(VAlign::Center);
    captions.setFontName(kReportFont).setFontSize(10).setBold(true);
    captions.setBorder(Borders::Right, Line::Hair)
        .setBorder(Borders::EdgeTop, Line::Thin)
        .setBorder(Borders::EdgeBottom, Line::Double)
        .setBorder(Borders::EdgeLeft, Line::Thin)
        .setBorder(Borders::EdgeRight, Line::Thin);
}

void setDataBlockStyle(Range rows, Line inner)
{
    if (!rows.isValid())
        return;
    // The rows a block of the sheet at a time (Workbook.h), each with every step: a list longer
    // than the workbook holds in memory then comes back from its temporary file once, not once
    // a step. Every cell gets the same steps in the same order as over the whole range.
    const CellRange all = rows.cells();
    const bool wholeColumns = all.row1 == 1 && all.row2 == kMaxRows;
    for (int first = all.row1; first <= all.row2;) {
        const int last = wholeColumns ? all.row2
                                      : std::min(all.row2, ((first - 1) / Sheet::kBlockRows + 1) * Sheet::kBlockRows);
        Range part = rows.sheet()->range(first, all.col1, last, all.col2);
        part.setVerticalAlignment(VAlign::Center);
        part.setFontName(kReportFont).setFontSize(10);
        part.setBorder(Borders::Bottom, inner).setBorder(Borders::Left, inner);
        if (last == all.row2)
            part.setBorder(Borders::EdgeBottom, Line::Thin);
        part.setBorder(Borders::EdgeLeft, Line::Thin).setBorder(Borders::EdgeRight, Line::Thin);
        first = last + 1;
    }
}

QString escapeHeaderText(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

namespace {
QString fontCode(int size) { return QStringLiteral("&\"%1\"&%2").arg(kReportFont).arg(size); }
} // namespace

QString titleHeader(const QString& title, int size) { return fontCode(size) + QStringLiteral("&B") + escapeHeaderText(title); }

QString pageNumberFooter() { return fontCode(10) + QStringLiteral("페이지 : &P / &N"); }

QString printTimeFooter() { return fontCode(10) + QStringLiteral("작업일시 : &D &T"); }

QString companyFooter(const QString& companyName)
{
    // The size code reads every digit that follows it: a name that begins with a digit ("3M")
    // would change the size ("&103M"). The size then goes before the font, whose closing quote
    // ends the codes.
    const QString name = escapeHeaderText(companyName.trimmed());
    if (!name.isEmpty() && name.front().isDigit())
        return QStringLiteral("&10&\"%1\"").arg(kReportFont) + name;
    return fontCode(10) + name;
}

} // namespace core::xlsx
