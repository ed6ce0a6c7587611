#include "core/xlsx/ReportStyles.h"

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
    rows.setVerticalAlignment(VAlign::Center);
    rows.setFontName(kReportFont).setFontSize(10);
    rows.setBorder(Borders::Bottom, inner)
        .setBorder(Borders::Left, inner)
        .setBorder(Borders::EdgeBottom, Line::Thin)
        .setBorder(Borders::EdgeLeft, Line::Thin)
        .setBorder(Borders::EdgeRight, Line::Thin);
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
