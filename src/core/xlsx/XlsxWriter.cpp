#include "core/xlsx/XlsxWriter.h"

#include "core/xlsx/BookData.h"
#include "core/xlsx/Workbook.h"
#include "core/xlsx/ZipParts.h"

#include <QFile>

#include <xlsxwriter.h>

namespace core::xlsx {

namespace {

constexpr double kPointsPerInch = 72.0;
// The most sheets a workbook may have to be written row by row.
constexpr int kMaxStreamedSheets = 32;

lxw_color_t colorOf(QRgb rgb)
{
    const lxw_color_t c = rgb & 0xffffff;
    return c == 0 ? lxw_color_t(LXW_COLOR_BLACK) : c;
}

uint8_t alignmentOf(HAlign a)
{
    switch (a) {
    case HAlign::General: return LXW_ALIGN_NONE;
    case HAlign::Left: return LXW_ALIGN_LEFT;
    case HAlign::Center: return LXW_ALIGN_CENTER;
    case HAlign::Right: return LXW_ALIGN_RIGHT;
    case HAlign::Fill: return LXW_ALIGN_FILL;
    case HAlign::Justify: return LXW_ALIGN_JUSTIFY;
    case HAlign::CenterAcross: return LXW_ALIGN_CENTER_ACROSS;
    case HAlign::Distributed: return LXW_ALIGN_DISTRIBUTED;
    }
    return LXW_ALIGN_NONE;
}

uint8_t alignmentOf(VAlign a)
{
    switch (a) {
    case VAlign::Bottom: return LXW_ALIGN_NONE; // the default
    case VAlign::Top: return LXW_ALIGN_VERTICAL_TOP;
    case VAlign::Center: return LXW_ALIGN_VERTICAL_CENTER;
    case VAlign::Justify: return LXW_ALIGN_VERTICAL_JUSTIFY;
    case VAlign::Distributed: return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    }
    return LXW_ALIGN_NONE;
}

// A sheet's name as a formula names it: quoted, an apostrophe doubled ("'O''Neil'").
QString quotedSheetName(const QString& name)
{
    return QLatin1Char('\'') + QString(name).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString xmlText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

// "$A:$B", "$3:$4", "$A$1:$P$40" or "$B$2" of a print area.
QString absoluteRange(const CellRange& r)
{
    const auto column = [](int c) { return QLatin1Char('$') + columnName(c); };
    const auto row = [](int n) { return QLatin1Char('$') + QString::number(n); };
    if (r.row1 == 1 && r.row2 == kMaxRows)
        return column(r.col1) + u':' + column(r.col2);
    if (r.col1 == 1 && r.col2 == kMaxColumns)
        return row(r.row1) + u':' + row(r.row2);
    const QString first = column(r.col1) + row(r.row1);
    if (r.row1 == r.row2 && r.col1 == r.col2)
        return first;
    return first + u':' + column(r.col2) + row(r.row2);
}

// The print titles and print areas of the sheets. libxlsxwriter keeps such a name's formula in
// a buffer of 127 bytes and cuts a longer one without a word, which the two parts of a sheet's
// print titles are under a name of 19 Hangul syllables; so the writer puts them into the
// workbook part itself once libxlsxwriter has written the file.
class DefinedNames {
public:
    // The names of the sheet written at position `index` (from 0).
    void add(int index, const QString& sheetName, const PageSetup& p)
    {
        const QString sheet = quotedSheetName(sheetName) + u'!';
        if (p.printArea.isValid())
            areas_ << entry(QStringLiteral("_xlnm.Print_Area"), index, sheet + absoluteRange(p.printArea));
        QStringList titles;
        if (p.titleColumn1 > 0)
            titles << sheet + absoluteRange({1, p.titleColumn1, kMaxRows, p.titleColumn2});
        if (p.titleRow1 > 0)
            titles << sheet + absoluteRange({p.titleRow1, 1, p.titleRow2, kMaxColumns});
        if (!titles.isEmpty())
            titles_ << entry(QStringLiteral("_xlnm.Print_Titles"), index, titles.join(u','));
    }

    bool isEmpty() const { return areas_.isEmpty() && titles_.isEmpty(); }

    // Puts the names after the sheets of the workbook part, where the file format has them;
    // false when the part is not as libxlsxwriter writes it.
    bool insertInto(QByteArray& workbookXml) const
    {
        const QByteArray sheetsEnd("</sheets>");
        const qsizetype at = workbookXml.indexOf(sheetsEnd);
        if (at < 0 || workbookXml.contains("<definedNames"))
            return false;
        const QString names = QStringLiteral("<definedNames>") + areas_.join(QString()) + titles_.join(QString())
            + QStringLiteral("</definedNames>");
        workbookXml.insert(at + sheetsEnd.size(), names.toUtf8());
        return true;
    }

private:
    static QString entry(const QString& name, int index, const QString& formula)
    {
        return QStringLiteral("<definedName name=\"%1\" localSheetId=\"%2\">%3</definedName>")
            .arg(name)
            .arg(index)
            .arg(xmlText(formula));
    }

    QStringList areas_, titles_; // in sheet order, as the spreadsheet keeps them
};

class Writer {
public:
    Writer(const Workbook& book, lxw_workbook* out) : book_(book), d_(*book.data()), out_(out), formats_(d_.styles.size(), nullptr) {}

    void write()
    {
        int written = 0;
        for (int p = 1; p <= book_.sheetCount(); ++p) {
            const Sheet& sheet = book_.sheet(p);
            lxw_worksheet* ws = workbook_add_worksheet(out_, sheet.name().toUtf8().constData());
            if (!ws) {
                failures_ << QStringLiteral("sheet %1").arg(sheet.name());
                continue;
            }
            writeSheet(sheet, ws);
            names_.add(written++, sheet.name(), sheet.pageSetup());
            if (p - 1 == d_.active) {
                worksheet_activate(ws);
                if (p > 1)
                    worksheet_set_first_sheet(ws);
            }
        }
    }

    QStringList failures() const { return failures_; }
    // Values that libxlsxwriter would have cut: the workbook is not written.
    QStringList tooLong() const { return tooLong_; }
    const DefinedNames& definedNames() const { return names_; }

private:
    lxw_format* formatFor(quint32 id)
    {
        if (id == 0 || id >= formats_.size())
            return nullptr;
        if (formats_[id])
            return formats_[id];
        const Style& s = d_.styles[id];
        lxw_format* f = workbook_add_format(out_);
        formats_[id] = f;
        const QByteArray fontName = s.fontName.toUtf8();
        const QByteArray numberFormat = s.numberFormat.toUtf8();
        // libxlsxwriter cuts both to LXW_FORMAT_FIELD_LEN - 1 bytes.
        if (fontName.size() >= LXW_FORMAT_FIELD_LEN)
            tooLong_ << QStringLiteral("font name %1").arg(s.fontName);
        if (numberFormat.size() >= LXW_FORMAT_FIELD_LEN)
            tooLong_ << QStringLiteral("number format %1").arg(s.numberFormat);
        format_set_font_name(f, fontName.constData());
        format_set_font_size(f, s.fontSize);
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        if (s.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (qAlpha(s.fontColor))
            format_set_font_color(f, colorOf(s.fontColor));
        if (qAlpha(s.fill)) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, colorOf(s.fill));
        }
        const auto border = [&](const Border& b, void (*setLine)(lxw_format*, uint8_t),
                                void (*setColor)(lxw_format*, lxw_color_t)) {
            if (b.line == Line::None)
                return;
            setLine(f, uint8_t(b.line));
            if (qAlpha(b.color))
                setColor(f, colorOf(b.color));
        };
        border(s.left, format_set_left, format_set_left_color);
        border(s.right, format_set_right, format_set_right_color);
        border(s.top, format_set_top, format_set_top_color);
        border(s.bottom, format_set_bottom, format_set_bottom_color);
        if (s.horizontal != HAlign::General)
            format_set_align(f, alignmentOf(s.horizontal));
        if (s.vertical != VAlign::Bottom)
            format_set_align(f, alignmentOf(s.vertical));
        if (s.wrap)
            format_set_text_wrap(f);
        if (!s.numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.constData());
        return f;
    }

    void check(lxw_error e, const QString& what)
    {
        if (e != LXW_NO_ERROR && failures_.size() < 20)
            failures_ << what + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(e));
    }

    // A cell's write, named by its address only when it failed.
    void checkCell(lxw_error e, size_t row, size_t column)
    {
        if (e != LXW_NO_ERROR)
            check(e, cellName(int(row) + 1, int(column) + 1));
    }

    void writeSheet(const Sheet& sheet, lxw_worksheet* ws)
    {
        // Columns: one call per run of equal widths.
        const auto& widths = sheet.columnWidths();
        for (size_t c = 0; c < widths.size();) {
            size_t end = c;
            while (end + 1 < widths.size() && widths[end + 1] == widths[c])
                ++end;
            if (widths[c] >= 0)
                worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(end), widths[c], nullptr);
            c = end + 1;
        }

        // Merges first: the cells written afterwards keep their own formats.
        for (const CellRange& m : sheet.merges()) {
            const Sheet::CellData* first = sheet.cellAt(m.row1, m.col1);
            check(worksheet_merge_range(ws, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1), lxw_row_t(m.row2 - 1),
                                        lxw_col_t(m.col2 - 1), "", formatFor(first ? first->style : 0)),
                  QStringLiteral("merge %1").arg(rangeName(m)));
        }

        // Rows a block at a time; a block that waits in the workbook's temporary file is read
        // back for the time it is written.
        Sheet::Rows scratch;
        for (int b = 0; b < sheet.blockCount(); ++b) {
            const Sheet::Rows* block = sheet.rowsOf(b, scratch);
            if (!block)
                continue; // the write fails: the rows are lost
            for (size_t i = 0; i < block->rows.size(); ++i) {
                const size_t r = size_t(b) * Sheet::kBlockRows + i;
                const Sheet::RowData& row = block->rows[i];
                if (row.height >= 0)
                    worksheet_set_row(ws, lxw_row_t(r), row.height, nullptr);
                for (size_t c = 0; c < row.cells.size(); ++c) {
                    const Sheet::CellData& cell = row.cells[c];
                    const lxw_row_t rr = lxw_row_t(r);
                    const lxw_col_t cc = lxw_col_t(c);
                    switch (cell.kind) {
                    case Sheet::Kind::Empty:
                        if (cell.style != 0)
                            worksheet_write_blank(ws, rr, cc, formatFor(cell.style));
                        break;
                    case Sheet::Kind::Text:
                        checkCell(worksheet_write_string(ws, rr, cc, block->text(cell), formatFor(cell.style)), r, c);
                        break;
                    case Sheet::Kind::Number:
                        checkCell(worksheet_write_number(ws, rr, cc, cell.number, formatFor(cell.style)), r, c);
                        break;
                    case Sheet::Kind::Bool:
                        checkCell(worksheet_write_boolean(ws, rr, cc, cell.number != 0, formatFor(cell.style)), r, c);
                        break;
                    }
                }
            }
        }

        writePageSetup(sheet.pageSetup(), ws);
        const CellRange sel = parseRange(sheet.selection());
        if (sel.isValid())
            worksheet_set_selection(ws, lxw_row_t(sel.row1 - 1), lxw_col_t(sel.col1 - 1), lxw_row_t(sel.row2 - 1),
                                    lxw_col_t(sel.col2 - 1));
    }

    void writePageSetup(const PageSetup& p, lxw_worksheet* ws)
    {
        if (p.orientation == Orientation::Portrait)
            worksheet_set_portrait(ws);
        else if (p.orientation == Orientation::Landscape)
            worksheet_set_landscape(ws);
        if (p.scale != 100)
            worksheet_set_print_scale(ws, uint16_t(p.scale));
        const auto inches = [](double points) { return points < 0 ? -1.0 : points / kPointsPerInch; };
        if (p.leftMargin >= 0 || p.rightMargin >= 0 || p.topMargin >= 0 || p.bottomMargin >= 0)
            worksheet_set_margins(ws, inches(p.leftMargin), inches(p.rightMargin), inches(p.topMargin),
                                  inches(p.bottomMargin));
        headerFooter(joinHeaderSections(p.leftHeader, p.centerHeader, p.rightHeader), p.headerMargin, ws,
                     worksheet_set_header_opt, QStringLiteral("header"));
        headerFooter(joinHeaderSections(p.leftFooter, p.centerFooter, p.rightFooter), p.footerMargin, ws,
                     worksheet_set_footer_opt, QStringLiteral("footer"));
        if (p.centerHorizontally)
            worksheet_center_horizontally(ws);
        if (p.centerVertically)
            worksheet_center_vertically(ws);
        // Print titles and the print area: DefinedNames.
        // A break is given by the first row (column) of the new page, counted from 0.
        if (!p.rowBreaks.empty())
            check(worksheet_set_h_pagebreaks(ws, breakList<lxw_row_t>(p.rowBreaks).data()), QStringLiteral("page breaks"));
        if (!p.columnBreaks.empty())
            check(worksheet_set_v_pagebreaks(ws, breakList<lxw_col_t>(p.columnBreaks).data()), QStringLiteral("page breaks"));
    }

    // The list libxlsxwriter takes: at most LXW_BREAKS_MAX breaks, counted from 0, ending with 0.
    template <class T> static std::vector<T> breakList(const std::vector<int>& firsts)
    {
        std::vector<T> breaks;
        for (int first : firsts) {
            if (first > 1 && breaks.size() < LXW_BREAKS_MAX)
                breaks.push_back(T(first - 1));
        }
        breaks.push_back(0);
        return breaks;
    }

    void headerFooter(const QString& text, double marginPoints, lxw_worksheet* ws,
                      lxw_error (*set)(lxw_worksheet*, const char*, lxw_header_footer_options*), const QString& what)
    {
        if (text.isEmpty() && marginPoints < 0)
            return;
        lxw_header_footer_options options{};
        options.margin = marginPoints < 0 ? 0 : marginPoints / kPointsPerInch;
        // The file's form has a line feed where the code text has CR LF.
        QString t = text;
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        check(set(ws, t.toUtf8().constData(), marginPoints < 0 ? nullptr : &options), what);
    }

    const Workbook& book_;
    const BookData& d_;
    lxw_workbook* out_;
    std::vector<lxw_format*> formats_;
    QStringList failures_;
    QStringList tooLong_;
    DefinedNames names_;
};

} // namespace

QString joinHeaderSections(const QString& left, const QString& center, const QString& right)
{
    QString text;
    if (!left.isEmpty())
        text += QStringLiteral("&L") + left;
    if (!center.isEmpty())
        text += QStringLiteral("&C") + center;
    if (!right.isEmpty())
        text += QStringLiteral("&R") + right;
    return text;
}

bool writeXlsx(const Workbook& book, const QString& path, QString* error)
{
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    bool merges = false;
    for (int p = 1; p <= book.sheetCount(); ++p)
        merges = merges || !book.sheet(p).merges().empty();

    lxw_workbook_options options{};
    // Rows go out as they are written; merged cells need the whole sheet in memory. Written so,
    // every sheet holds a temporary file open until the workbook is closed: a workbook of many
    // sheets (one per person) would run out of file handles and lose sheets, so it stays in
    // memory instead (its sheets are short).
    options.constant_memory = merges || book.sheetCount() > kMaxStreamedSheets ? LXW_FALSE : LXW_TRUE;
    const QByteArray file = QFile::encodeName(part);
    lxw_workbook* out = workbook_new_opt(file.constData(), &options);
    if (!out) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(part);
        return false;
    }
    // A workbook that has rows in its temporary file is written from there, a block at a time:
    // libxlsxwriter's own memory then grows beside nothing more than one block of the model.
    if (book.data()->spilledBytes > 0)
        book.data()->relieveAll();
    Writer writer(book, out);
    writer.write();
    const lxw_error closed = workbook_close(out);
    const auto failed = [&](const QString& why) {
        QFile::remove(part);
        if (error)
            *error = why;
        return false;
    };
    if (closed != LXW_NO_ERROR)
        return failed(QString::fromUtf8(lxw_strerror(closed)));
    if (!writer.tooLong().isEmpty())
        return failed(QStringLiteral("too long for the file: ") + writer.tooLong().join(QStringLiteral("; ")));
    if (book.data()->rowsLost)
        return failed(QStringLiteral("rows of the workbook could not be read back from %1").arg(book.data()->spillPath()));
    QString written = part;
    if (!writer.definedNames().isEmpty()) {
        written = path + QStringLiteral(".names.part");
        QString why;
        const bool copied = copyZipChangingPart(part, written, QStringLiteral("xl/workbook.xml"),
                                                [&](QByteArray& xml) { return writer.definedNames().insertInto(xml); }, &why);
        QFile::remove(part);
        if (!copied)
            return failed(why);
    }
    QFile::remove(path);
    if (!QFile::rename(written, path)) {
        QFile::remove(written);
        return failed(QStringLiteral("cannot rename %1").arg(written));
    }
    if (error)
        *error = writer.failures().join(QStringLiteral("; "));
    return true;
}

} // namespace core::xlsx
