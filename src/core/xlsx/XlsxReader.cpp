/*
 * Reads an .xlsx package into a Workbook. readXlsx opens the zip and a Reader fills an empty book
 * in a fixed order: shared strings, then styles (turned into workbook style ids), then the
 * workbook part (sheet paths, sheet names, active tab, defined names), then each sheet's XML, and
 * last the defined names as print titles and areas. The Reader's lists carry data between these
 * steps, so strings and styles must be read before any sheet and every sheet appended before
 * defined names are applied. readStrings and readStyles never report parse errors; only a missing
 * workbook, no sheets, a missing sheet part or a bad workbook.xml fail the read.
 */
#include "core/xlsx/XlsxReader.h"

#include "core/xlsx/ZipParts.h"

#include <QHash>
#include <QXmlStreamReader>

#include <array>
#include <cmath>

namespace core::xlsx {

namespace {

constexpr double kPointsPerInch = 72.0;

// Number formats that a file names by number only.
QString builtInNumberFormat(int id)
{
    // Any id not listed here gives an empty string.
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 14: return QStringLiteral("mm-dd-yy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yy h:mm");
    case 49: return QStringLiteral("@");
    default: return QString();
    }
}

// A column width as the file stores it (characters of the default font's widest digit, 7
// pixels, with 5 pixels of padding) back in the characters that the spreadsheet shows,
// rounded to whole pixels as the spreadsheet does.
double charactersOfWidth(double fileWidth)
{
    // Example: a stored width of 8.43 is 59.01 pixels, which rounds to 59, giving (59 - 5) / 7 =
    // 7.71 characters. Below 12 pixels the padding is not taken off: a width of 1 is 7 pixels,
    // giving 7 / 12 = 0.58.
    const double pixels = std::round(fileWidth * 7);
    return pixels < 12 ? pixels / 12 : (pixels - 5) / 7;
}

// "FF112233" (alpha first) or "112233"; theme and indexed colours count as automatic.
QRgb colorAttribute(const QXmlStreamAttributes& a)
{
    const QString rgb = a.value(QLatin1String("rgb")).toString();
    bool ok = false;
    // Only the last six hex digits are kept and alpha is forced to opaque, so "FF112233" and
    // "112233" both give 0xff112233. A missing rgb attribute, or bad hex, gives 0. So does a value
    // shorter than six characters, even when it parses.
    const uint value = rgb.right(6).toUInt(&ok, 16);
    return ok && rgb.size() >= 6 ? (0xff000000u | value) : 0u;
}

// A missing attribute returns the caller's default. A present one is true only for "1" or "true",
// so "0", "false" or any other text is false.
bool flagAttribute(const QXmlStreamAttributes& a, const char* name, bool absent)
{
    if (!a.hasAttribute(QLatin1String(name)))
        return absent;
    const auto v = a.value(QLatin1String(name));
    return v == QLatin1String("1") || v == QLatin1String("true");
}

// A font element's own flag: <b/> is on, <b val="0"/> off.
bool flagElement(const QXmlStreamAttributes& a) { return flagAttribute(a, "val", true); }

Line lineOf(QStringView style)
{
    // Each style's position in this list is cast straight to Line, so the enum's values must
    // follow this order. An unknown or missing style matches nothing and gives Line::None.
    static const char* const names[] = {"none", "thin", "medium", "dashed", "dotted", "thick", "double", "hair",
                                        "mediumDashed", "dashDot", "mediumDashDot", "dashDotDot",
                                        "mediumDashDotDot", "slantDashDot"};
    for (size_t i = 0; i < std::size(names); ++i) {
        if (style == QLatin1String(names[i]))
            return Line(i);
    }
    return Line::None;
}

HAlign horizontalOf(QStringView v)
{
    // Anything not listed, including a missing attribute, gives General.
    if (v == QLatin1String("left")) return HAlign::Left;
    if (v == QLatin1String("center")) return HAlign::Center;
    if (v == QLatin1String("right")) return HAlign::Right;
    if (v == QLatin1String("fill")) return HAlign::Fill;
    if (v == QLatin1String("justify")) return HAlign::Justify;
    if (v == QLatin1String("centerContinuous")) return HAlign::CenterAcross;
    if (v == QLatin1String("distributed")) return HAlign::Distributed;
    return HAlign::General;
}

VAlign verticalOf(QStringView v)
{
    // Anything not listed, including a missing attribute, gives Bottom, which is also the
    // spreadsheet's default.
    if (v == QLatin1String("top")) return VAlign::Top;
    if (v == QLatin1String("center")) return VAlign::Center;
    if (v == QLatin1String("justify")) return VAlign::Justify;
    if (v == QLatin1String("distributed")) return VAlign::Distributed;
    return VAlign::Bottom;
}

// The text of the current element up to its end, leaving out phonetic runs (<rPh>).
QString runText(QXmlStreamReader& x)
{
    QString text;
    // The outer name is saved first because x.name() changes as the reader moves through the
    // children. Reading stops at the first end tag with this name.
    const QString outer = x.name().toString();
    int phonetic = 0;
    while (!x.atEnd()) {
        x.readNext();
        // The phonetic counter counts nesting, so <t> elements anywhere inside an <rPh> are
        // skipped. All other <t> elements are joined in order, so rich-text runs (<r><t>) become
        // one plain string.
        if (x.isStartElement() && x.name() == QLatin1String("rPh"))
            ++phonetic;
        else if (x.isEndElement() && x.name() == QLatin1String("rPh"))
            --phonetic;
        else if (x.isStartElement() && x.name() == QLatin1String("t") && !phonetic)
            text += x.readElementText();
        else if (x.isEndElement() && x.name() == outer)
            break;
    }
    return text;
}

QString joinPath(const QString& base, const QString& target)
{
    // A leading slash means a path from the package root. Example: "/xl/a.xml" gives "xl/a.xml",
    // while "worksheets/sheet1.xml" against base "xl" gives "xl/worksheets/sheet1.xml". A ".." at
    // the root is dropped, so base "xl" with "../../x" gives "x".
    if (target.startsWith(u'/'))
        return target.mid(1);
    QStringList parts = base.split(u'/', Qt::SkipEmptyParts);
    for (const QString& p : target.split(u'/', Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
        {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (p != QLatin1String(".")) {
            parts << p;
        }
    }
    return parts.join(u'/');
}

// Holds the state that the read steps share, and fills the workbook it is given.
class Reader {
public:
    Reader(ZipParts& zip, Workbook& book) : zip_(zip), book_(book) {}

    bool read(QString* error)
    {
        // Strings and styles come first because readSheet's cells index into strings_ and xfIds_.
        readStrings();
        readStyles();
        if (!readWorkbookPart(error))
            return false;
        // sheetParts_ and the book's sheets were both filled once per <sheet> element in the same
        // order, so entry i is book sheet i + 1. A failure part-way leaves earlier sheets filled,
        // but readXlsx then discards the book.
        for (size_t i = 0; i < sheetParts_.size(); ++i) {
            const QByteArray xml = zip_.part(sheetParts_[i]);
            if (xml.isNull()) {
                if (error)
                    *error = QStringLiteral("missing %1").arg(sheetParts_[i]);
                return false;
            }
            readSheet(book_.sheet(int(i) + 1), xml);
        }
        // This runs after every sheet is read because it looks sheets up by index and compares
        // their names.
        applyDefinedNames();
        return true;
    }

private:
    void readStrings()
    {
        QXmlStreamReader x(zip_.part(QStringLiteral("xl/sharedStrings.xml")));
        while (!x.atEnd()) {
            // The position of each <si> is its shared-string index, which cells of type "s" use
            // later.
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("si"))
                strings_ << runText(x);
        }
    }

    void readStyles()
    {
        QXmlStreamReader x(zip_.part(QStringLiteral("xl/styles.xml")));
        QHash<int, QString> formats;
        // A font element with no <name> or <sz> keeps Calibri at 11 points.
        struct Font {
            QString name = QStringLiteral("Calibri");
            double size = 11;
            bool bold = false, italic = false, underline = false;
            QRgb color = 0;
        };
        std::vector<Font> fonts;
        std::vector<QRgb> fills;
        std::vector<std::array<Border, 4>> borders;
        // The lists cellStyleXfs and dxfs are tracked as sections, but no branch reads them, so
        // their children are skipped. Only the four lists tested here clear the section when they
        // end.
        QString section; // the list being read: fonts, fills, borders, cellXfs
        QString side;    // inside a border: left, right, top, bottom
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement()) {
                if (x.name() == QLatin1String("fonts") || x.name() == QLatin1String("fills")
                    || x.name() == QLatin1String("borders") || x.name() == QLatin1String("cellXfs"))
                    section.clear();
                continue;
            }
            if (!x.isStartElement())
                continue;
            const auto name = x.name();
            const QXmlStreamAttributes a = x.attributes();
            if (name == QLatin1String("numFmt")) {
                formats.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
            } else if (name == QLatin1String("fonts") || name == QLatin1String("fills") || name == QLatin1String("borders")
                       || name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs")
                       || name == QLatin1String("dxfs")) {
                section = name.toString();
            } else if (section == QLatin1String("fonts")) {
                if (name == QLatin1String("font"))
                    fonts.emplace_back();
                else if (fonts.empty())
                    continue;
                else if (name == QLatin1String("name"))
                    fonts.back().name = a.value(QLatin1String("val")).toString();
                else if (name == QLatin1String("sz"))
                    fonts.back().size = a.value(QLatin1String("val")).toDouble();
                else if (name == QLatin1String("b"))
                    fonts.back().bold = flagElement(a);
                else if (name == QLatin1String("i"))
                    fonts.back().italic = flagElement(a);
                else if (name == QLatin1String("u"))
                    fonts.back().underline = a.value(QLatin1String("val")) != QLatin1String("none");
                else if (name == QLatin1String("color"))
                    fonts.back().color = colorAttribute(a);
            } else if (section == QLatin1String("fills")) {
                if (name == QLatin1String("fill"))
                    fills.push_back(0);
                else if (name == QLatin1String("fgColor") && !fills.empty())
                    fills.back() = colorAttribute(a);
            } else if (section == QLatin1String("borders")) {
                if (name == QLatin1String("border")) {
                    borders.emplace_back();
                    // side records which edge a following <color> belongs to. It is reset on every
                    // new border.
                    side.clear();
                } else if (name == QLatin1String("diagonal") || name == QLatin1String("vertical")
                           || name == QLatin1String("horizontal")) {
                    // Clearing side here drops the <color> children of these lines too.
                    side.clear(); // lines the model does not hold
                } else if (!borders.empty()
                           && (name == QLatin1String("left") || name == QLatin1String("right") || name == QLatin1String("top")
                               || name == QLatin1String("bottom"))) {
                    side = name.toString();
                    sideOf(borders.back(), side).line = lineOf(a.value(QLatin1String("style")));
                } else if (name == QLatin1String("color") && !borders.empty() && !side.isEmpty()) {
                    sideOf(borders.back(), side).color = colorAttribute(a);
                }
            } else if (section == QLatin1String("cellXfs")) {
                if (name == QLatin1String("xf")) {
                    Style s;
                    // A missing id attribute reads as 0, which picks the first entry. An id past
                    // the end of its list leaves the Style's own defaults in place.
                    const size_t font = a.value(QLatin1String("fontId")).toUInt();
                    if (font < fonts.size()) {
                        s.fontName = fonts[font].name;
                        s.fontSize = fonts[font].size;
                        s.bold = fonts[font].bold;
                        s.italic = fonts[font].italic;
                        s.underline = fonts[font].underline;
                        s.fontColor = fonts[font].color;
                    }
                    const size_t fill = a.value(QLatin1String("fillId")).toUInt();
                    if (fill < fills.size())
                        s.fill = fills[fill];
                    const size_t border = a.value(QLatin1String("borderId")).toUInt();
                    if (border < borders.size()) {
                        s.left = borders[border][0];
                        s.right = borders[border][1];
                        s.top = borders[border][2];
                        s.bottom = borders[border][3];
                    }
                    const int format = a.value(QLatin1String("numFmtId")).toInt();
                    // formats holds only the numFmt elements read so far, so custom formats must
                    // come before cellXfs. A custom format with the same id as a built-in one
                    // wins.
                    s.numberFormat = formats.contains(format) ? formats.value(format) : builtInNumberFormat(format);
                    xfs_.push_back(s);
                } else if (name == QLatin1String("alignment") && !xfs_.empty()) {
                    xfs_.back().horizontal = horizontalOf(a.value(QLatin1String("horizontal")));
                    xfs_.back().vertical = verticalOf(a.value(QLatin1String("vertical")));
                    xfs_.back().wrap = flagAttribute(a, "wrapText", false);
                }
            }
        }
        // xfIds_[i] is the workbook's style id for cell format i. A cell's "s" attribute indexes
        // into this list.
        for (const Style& s : xfs_)
            xfIds_.push_back(book_.styleId(s));
    }

    static Border& sideOf(std::array<Border, 4>& b, const QString& side)
    {
        // Any name other than left, right or top resolves to bottom. The array order left, right,
        // top, bottom matches the copy into Style in readStyles.
        return side == QLatin1String("left") ? b[0] : side == QLatin1String("right") ? b[1] : side == QLatin1String("top") ? b[2] : b[3];
    }

    bool readWorkbookPart(QString* error)
    {
        // Maps each relationship Id to its target, resolved under "xl".
        QHash<QString, QString> targets;
        {
            QXmlStreamReader x(zip_.part(QStringLiteral("xl/_rels/workbook.xml.rels")));
            while (!x.atEnd()) {
                if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship"))
                    targets.insert(x.attributes().value(QLatin1String("Id")).toString(),
                                   joinPath(QStringLiteral("xl"), x.attributes().value(QLatin1String("Target")).toString()));
            }
        }
        const QByteArray xml = zip_.part(QStringLiteral("xl/workbook.xml"));
        if (xml.isNull()) {
            if (error)
                *error = QStringLiteral("not a workbook");
            return false;
        }
        QXmlStreamReader x(xml);
        int activeTab = 0;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = x.attributes();
            if (x.name() == QLatin1String("sheet")) {
                QString id;
                // The loop matches the attribute's local name, so a prefixed "r:id" is found.
                // Looking it up with a.value("id") would match only an unprefixed name.
                for (const auto& attribute : a) {
                    if (attribute.name() == QLatin1String("id"))
                        id = attribute.value().toString();
                }
                // An id with no relationship gives an empty path, and read() then asks the zip for
                // that path.
                sheetParts_.push_back(targets.value(id));
                book_.appendSheet(a.value(QLatin1String("name")).toString());
            } else if (x.name() == QLatin1String("workbookView")) {
                activeTab = a.value(QLatin1String("activeTab")).toInt();
            } else if (x.name() == QLatin1String("definedName")) {
                const QString name = a.value(QLatin1String("name")).toString();
                // localSheetId is a 0-based sheet index. A name without one gets -1 and is later
                // skipped as workbook-wide.
                const int sheet = a.hasAttribute(QLatin1String("localSheetId")) ? a.value(QLatin1String("localSheetId")).toInt() : -1;
                // The definedName's text is its formula, for example a list of references.
                definedNames_.push_back({name, sheet, x.readElementText()});
            }
        }
        if (sheetParts_.empty()) {
            if (error)
                *error = QStringLiteral("no sheets");
            return false;
        }
        // activeTab is 0-based while book sheets are 1-based. An out-of-range tab leaves the
        // active sheet unchanged.
        if (activeTab >= 0 && activeTab < book_.sheetCount())
            book_.activate(book_.sheet(activeTab + 1));
        // A parse error is checked only after the sheet check, so a file that breaks before any
        // <sheet> reports "no sheets" instead.
        if (x.hasError()) {
            if (error)
                *error = x.errorString();
            return false;
        }
        return true;
    }

    void readSheet(Sheet& sheet, const QByteArray& xml)
    {
        QXmlStreamReader x(xml);
        PageSetup& page = sheet.pageSetup();
        // row and column place cells that have no r attribute. A row without r follows the
        // previous one, and column restarts at 0 on each row.
        int row = 0, column = 0;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto name = x.name();
            const QXmlStreamAttributes a = x.attributes();
            if (name == QLatin1String("row")) {
                row = a.hasAttribute(QLatin1String("r")) ? a.value(QLatin1String("r")).toInt() : row + 1;
                column = 0;
                // Only heights flagged customHeight are applied. A one-cell range in that row
                // carries the row height.
                if (a.hasAttribute(QLatin1String("ht")) && flagAttribute(a, "customHeight", false))
                    sheet.range(row, 1, row, 1).setRowHeight(a.value(QLatin1String("ht")).toDouble());
            } else if (name == QLatin1String("c")) {
                if (a.hasAttribute(QLatin1String("r"))) {
                    // The top-left corner of the parsed reference gives the cell's position, which
                    // later cells without r count on from.
                    const CellRange at = parseRange(a.value(QLatin1String("r")).toString());
                    row = at.row1;
                    column = at.col1;
                } else {
                    ++column;
                }
                // Positions below 1 are skipped without reading the cell's contents.
                if (row < 1 || column < 1)
                    continue;
                readCell(sheet, row, column, a, x);
            } else if (name == QLatin1String("col")) {
                // The min and max attributes are the first and last column numbers that the width
                // covers.
                if (a.hasAttribute(QLatin1String("width")))
                    sheet.range(1, a.value(QLatin1String("min")).toInt(), 1, a.value(QLatin1String("max")).toInt())
                        .setColumnWidth(charactersOfWidth(a.value(QLatin1String("width")).toDouble()));
            } else if (name == QLatin1String("mergeCell")) {
                const CellRange m = parseRange(a.value(QLatin1String("ref")).toString());
                if (m.isValid())
                    sheet.addMerge(m);
            } else if (name == QLatin1String("selection")) {
                // sqref can list several ranges separated by spaces; only the first is selected,
                // so "A1:B2 D4" selects "A1:B2".
                sheet.select(a.value(QLatin1String("sqref")).toString().section(u' ', 0, 0));
            } else if (name == QLatin1String("pageMargins")) {
                // A missing margin reads as 0 points.
                const auto points = [&](const char* n) { return a.value(QLatin1String(n)).toDouble() * kPointsPerInch; };
                page.leftMargin = points("left");
                page.rightMargin = points("right");
                page.topMargin = points("top");
                page.bottomMargin = points("bottom");
                page.headerMargin = points("header");
                page.footerMargin = points("footer");
            } else if (name == QLatin1String("pageSetup")) {
                const auto o = a.value(QLatin1String("orientation"));
                // Any other orientation, or none, gives Default.
                page.orientation = o == QLatin1String("portrait") ? Orientation::Portrait
                                 : o == QLatin1String("landscape") ? Orientation::Landscape
                                                                     : Orientation::Default;
                if (a.hasAttribute(QLatin1String("scale")))
                    page.setScale(a.value(QLatin1String("scale")).toInt());
            } else if (name == QLatin1String("printOptions")) {
                page.centerHorizontally = flagAttribute(a, "horizontalCentered", false);
                page.centerVertically = flagAttribute(a, "verticalCentered", false);
            } else if (name == QLatin1String("oddHeader")) {
                const HeaderSections h = splitHeaderSections(x.readElementText());
                page.leftHeader = h.left;
                page.centerHeader = h.center;
                page.rightHeader = h.right;
            } else if (name == QLatin1String("oddFooter")) {
                const HeaderSections f = splitHeaderSections(x.readElementText());
                page.leftFooter = f.left;
                page.centerFooter = f.center;
                page.rightFooter = f.right;
            } else if (name == QLatin1String("rowBreaks") || name == QLatin1String("colBreaks")) {
                // Each brk id is stored plus one, so id 10 is stored as 11. skipCurrentElement
                // moves past each child's end, so readNextStartElement finds the next sibling and
                // returns false at the list's end.
                auto& breaks = name == QLatin1String("rowBreaks") ? page.rowBreaks : page.columnBreaks;
                while (x.readNextStartElement()) {
                    if (x.name() == QLatin1String("brk"))
                        breaks.push_back(x.attributes().value(QLatin1String("id")).toInt() + 1);
                    x.skipCurrentElement();
                }
            }
        }
    }

    void readCell(Sheet& sheet, int row, int column, const QXmlStreamAttributes& a, QXmlStreamReader& x)
    {
        // The style is applied before the value is read, so a cell with a style but no value still
        // keeps its style. A missing s reads as format 0, and a style id of 0 is never stored.
        const size_t xf = a.value(QLatin1String("s")).toUInt();
        if (xf < xfIds_.size() && xfIds_[xf] != 0)
            sheet.putStyle(row, column, xfIds_[xf]);
        const QString type = a.value(QLatin1String("t")).toString();
        QString value;
        bool hasValue = false;
        // This scans the cell's children up to </c>. A <v> or <is> gives the value, with the last
        // one winning, and everything else, such as <f>, is ignored.
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement() && x.name() == QLatin1String("c"))
                break;
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("v")) {
                value = x.readElementText();
                hasValue = true;
            } else if (x.name() == QLatin1String("is")) {
                value = runText(x);
                hasValue = true;
            }
        }
        if (!hasValue)
            return;
        // Shared-string indexes out of range are dropped. Formula strings (str) and error values
        // (e) are stored as their text. Booleans are true only for "1". Every other type is parsed
        // as a number, and the value is dropped if parsing fails.
        if (type == QLatin1String("s")) {
            const qsizetype index = value.toLongLong();
            if (index >= 0 && index < strings_.size())
                sheet.putText(row, column, strings_[index]);
        } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str") || type == QLatin1String("e")) {
            sheet.putText(row, column, value);
        } else if (type == QLatin1String("b")) {
            sheet.putBool(row, column, value.trimmed() == QLatin1String("1"));
        } else {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok)
                sheet.putNumber(row, column, number);
        }
    }

    // Print titles and print areas are names of the workbook that belong to one sheet; each
    // part of one names that sheet ("'O''Neil'!$A:$A"), and a part that names no sheet or
    // another one is not the sheet's.
    void applyDefinedNames()
    {
        for (const DefinedName& n : definedNames_) {
            // Workbook-wide names (-1) and indexes past the last sheet are skipped. n.sheet is
            // 0-based.
            if (n.sheet < 0 || n.sheet >= book_.sheetCount())
                continue;
            Sheet& sheet = book_.sheet(n.sheet + 1);
            PageSetup& page = sheet.pageSetup();
            for (const QString& part : splitOutsideQuotes(n.value)) {
                // The last '!' is used because a quoted sheet name can contain '!' while the
                // address after it cannot.
                const qsizetype bang = part.lastIndexOf(u'!');
                if (bang < 0 || sheetOfReference(part.left(bang)) != sheet.name())
                    continue;
                const QString address = part.mid(bang + 1);
                if (n.name == QLatin1String("_xlnm.Print_Titles")) {
                    // An address that setPrintTitleRows does not accept is tried as print-title
                    // columns.
                    if (!page.setPrintTitleRows(address))
                        page.setPrintTitleColumns(address);
                } else if (n.name == QLatin1String("_xlnm.Print_Area")) {
                    page.setPrintArea(address);
                }
            }
        }
    }

    // The sheet name of a reference's sheet part, without its quotes.
    static QString sheetOfReference(const QString& text)
    {
        // Unquoted text is returned as it is. Quoted text loses its outer quotes and has doubled
        // quotes undone, so "'O''Neil'" gives "O'Neil".
        if (text.size() < 2 || !text.startsWith(u'\'') || !text.endsWith(u'\''))
            return text;
        return text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    }

    static QStringList splitOutsideQuotes(const QString& text)
    {
        // A quote toggles the quoted state, so a doubled quote inside a name toggles twice and
        // stays quoted. Example: "'a,b'!$A$1,c!$B$2" gives "'a,b'!$A$1" and "c!$B$2". Empty text
        // gives one empty part.
        QStringList parts;
        QString current;
        bool quoted = false;
        for (const QChar c : text) {
            if (c == u'\'')
                quoted = !quoted;
            if (c == u',' && !quoted) {
                parts << current;
                current.clear();
            } else {
                current += c;
            }
        }
        parts << current;
        return parts;
    }

    struct DefinedName {
        QString name;
        // This is the 0-based localSheetId, or -1 when the name has none.
        int sheet;
        QString value;
    };

    // Both references must outlive the Reader. sheetParts_ runs parallel to the book's sheets, and
    // xfIds_ runs parallel to xfs_.
    ZipParts& zip_;
    Workbook& book_;
    QStringList strings_;
    std::vector<Style> xfs_;
    std::vector<quint32> xfIds_;
    std::vector<QString> sheetParts_;
    std::vector<DefinedName> definedNames_;
};

} // namespace

HeaderSections splitHeaderSections(const QString& text)
{
    HeaderSections h;
    // Text before any section code goes to the center section.
    QString* current = &h.center;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            // &L, &C and &R switch the section and are not copied. Any other code, such as &P, is
            // copied as it is, so "&LPage &P&RTotal" gives left "Page &P" and right "Total".
            if (next == u'L' || next == u'C' || next == u'R') {
                current = next == u'L' ? &h.left : next == u'C' ? &h.center : &h.right;
                ++i;
                continue;
            }
            // An escaped ampersand stays doubled, so that later code parsing still sees it as a
            // literal '&'. A lone '&' at the very end is copied as it is.
            if (next == u'&') {
                *current += QStringLiteral("&&");
                ++i;
                continue;
            }
        }
        *current += text[i];
    }
    return h;
}

std::optional<Workbook> readXlsx(const QString& path, QString* error)
{
    // The error string is optional. When reading fails the partly filled workbook is discarded and
    // nullopt is returned.
    ZipParts zip(path);
    if (!zip.isOpen()) {
        if (error)
            *error = QStringLiteral("cannot open %1").arg(path);
        return std::nullopt;
    }
    Workbook book(0);
    Reader reader(zip, book);
    if (!reader.read(error))
        return std::nullopt;
    return book;
}

} // namespace core::xlsx
