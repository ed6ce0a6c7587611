#pragma once
// The workbook model that every report of the program builds: sheets, cells with their values
// and formats, merges, column widths, row heights and the page setup. A report fills it cell
// by cell in the spreadsheet's own terms (addresses such as "A1:E1", the border of every cell
// versus the edges of a range, header and footer codes) and hands it to the writer
// (XlsxWriter.h) once it is complete; the reader (XlsxReader.h) fills the same model from a
// file.
//
// Rows, columns and sheet positions are counted from 1, as in the spreadsheet's addresses.
// An operation on an invalid range (an address the spreadsheet does not know) does nothing,
// the way a report goes on past a step that the spreadsheet refuses.
//
// Memory: a cell costs 16 bytes plus its text once (UTF-8); formats are shared. A workbook holds
// its cells in memory up to a limit (Workbook::setMemoryLimit); past it, the rows it has not
// touched for the longest wait in a temporary file of its own, a block of rows at a time, and
// come back when they are read, changed or written. So a long list or a workbook of thousands of
// sheets costs the same memory as a short one, however the report goes back over its rows.
#include <QColor>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

namespace core::xlsx {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxTextLength = 32767;

enum class HAlign : quint8 { General, Left, Center, Right, Fill, Justify, CenterAcross, Distributed };
enum class VAlign : quint8 { Bottom, Top, Center, Justify, Distributed };
// Border lines, in the order of the file format.
enum class Line : quint8 {
    None, Thin, Medium, Dashed, Dotted, Thick, Double, Hair,
    MediumDashed, DashDot, MediumDashDot, DashDotDot, MediumDashDotDot, SlantDashDot
};

// Which borders a range operation sets, numbered as the spreadsheet numbers them: 1 to 4 are
// the left, right, top and bottom border of every cell of the range, 7 to 10 the left, top,
// bottom and right edge of the range as a whole, 11 and 12 the lines between its cells.
enum class Borders : quint8 {
    Left = 1, Right = 2, Top = 3, Bottom = 4,
    EdgeLeft = 7, EdgeTop = 8, EdgeBottom = 9, EdgeRight = 10,
    InsideVertical = 11, InsideHorizontal = 12
};

struct Border {
    Line line = Line::None;
    QRgb color = 0; // alpha 0: automatic
    bool operator==(const Border&) const = default;
};

// The format of one cell. Colours are QRgb values; alpha 0 means automatic (no fill).
struct Style {
    QString fontName = QStringLiteral("Calibri");
    double fontSize = 11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QRgb fontColor = 0;
    QRgb fill = 0;
    Border left, right, top, bottom;
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Bottom;
    bool wrap = false;
    QString numberFormat; // empty: General
    bool operator==(const Style&) const = default;
};

// A block of cells, from (row1, col1) to (row2, col2), 1-based and inclusive.
struct CellRange {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool isValid() const { return row1 >= 1 && col1 >= 1 && row1 <= row2 && col1 <= col2 && row2 <= kMaxRows && col2 <= kMaxColumns; }
    bool contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    bool intersects(const CellRange& o) const { return row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 && o.col1 <= col2; }
    bool operator==(const CellRange&) const = default;
};

// "A" for 1, "Z" for 26, "AA" for 27; empty outside 1 .. kMaxColumns.
QString columnName(int column);
// "B3" for (3, 2).
QString cellName(int row, int column);
// "A1", "$A$1", "A2:E10" (corners in any order), whole columns "A:C" and whole rows "1:1".
// A whole column reaches kMaxRows, a whole row kMaxColumns. Invalid text gives an invalid range.
CellRange parseRange(const QString& address);
QString rangeName(const CellRange& range);

enum class Orientation : quint8 { Default, Portrait, Landscape };

// Page setup of a sheet. Margins are in points (negative: the application's default);
// header and footer texts use the spreadsheet's codes: &"font" &size &B &P &N &D &T, "&&" for
// an ampersand, a line feed for a new line.
struct PageSetup {
    Orientation orientation = Orientation::Default;
    int scale = 100; // 10 .. 400 percent
    double leftMargin = -1, rightMargin = -1, topMargin = -1, bottomMargin = -1;
    double headerMargin = -1, footerMargin = -1;
    bool centerHorizontally = false;
    bool centerVertically = false;
    QString leftHeader, centerHeader, rightHeader;
    QString leftFooter, centerFooter, rightFooter;
    // Rows and columns repeated on every printed page (0: none).
    int titleRow1 = 0, titleRow2 = 0;
    int titleColumn1 = 0, titleColumn2 = 0;
    CellRange printArea; // invalid: the used cells
    std::vector<int> rowBreaks;    // a page begins at each of these rows
    std::vector<int> columnBreaks; // a page begins at each of these columns

    // The spreadsheet's forms: "$1:$1", "$A:$A", "A1:E20"; false (and nothing set) when the
    // text is not such a range.
    bool setPrintTitleRows(const QString& rows);
    bool setPrintTitleColumns(const QString& columns);
    bool setPrintArea(const QString& area);
    // False for a scale the spreadsheet refuses.
    bool setScale(int percent);
};

class Sheet;
class Workbook;
struct BookData;

// A block of cells of one sheet. Setting a property sets it on every cell of the block.
class Range {
public:
    Range() = default;
    Range(Sheet* sheet, const CellRange& cells);

    bool isValid() const { return sheet_ != nullptr; }
    Sheet* sheet() const { return sheet_; }
    const CellRange& cells() const { return cells_; }

    // Text, number (any arithmetic type), bool, QDate, QTime or QDateTime; an invalid or null
    // value or an empty text empties the cells (their format stays). A date or time becomes the
    // spreadsheet's serial number and gets a date or time format unless the cell has a number
    // format. A cell formatted as text ("@") keeps what it is given as text: a number as its
    // digits, a date as "yyyy-MM-dd", a time as "HH:mm:ss". Text stays text in every cell.
    Range& setValue(const QVariant& value);
    // The value of the first cell: invalid, QString, double or bool.
    QVariant value() const;

    Range& setNumberFormat(const QString& format);
    Range& setHorizontalAlignment(HAlign a);
    Range& setVerticalAlignment(VAlign a);
    Range& setWrapText(bool on);
    Range& setFontName(const QString& name);
    Range& setFontSize(double points); // 1 .. 409
    Range& setBold(bool on);
    Range& setItalic(bool on);
    Range& setUnderline(bool on);
    Range& setFontColor(const QColor& color); // invalid: automatic
    Range& setFill(const QColor& color);      // invalid: no fill
    // A style by its name: "보통"/"Regular", "굵게"/"Bold", "기울임꼴"/"Italic",
    // "굵은 기울임꼴"/"Bold Italic". False for any other name, which changes nothing.
    bool setFontStyle(const QString& style);
    Range& setBorder(Borders which, Line line, const QColor& color = QColor());

    // Merges the block into one cell that keeps the first cell's value; false when the block
    // overlaps another merge.
    bool merge();

    // Width of the block's columns in characters (0 .. 255), height of its rows in points
    // (0 .. 409).
    Range& setColumnWidth(double characters);
    Range& setRowHeight(double points);

private:
    Sheet* sheet_ = nullptr;
    CellRange cells_;
};

class Sheet {
public:
    Sheet(BookData* book, const QString& name);
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    QString name() const { return name_; }
    // Renames the sheet. A name the spreadsheet would refuse is made valid: the characters
    // : \ / ? * [ ] and control characters are left out, leading and trailing apostrophes
    // dropped, the rest cut to 31 characters; a name that another sheet has (letter case
    // ignored) gets " (2)", " (3)" ... A name with nothing left keeps the old one. Returns the
    // name the sheet has now.
    QString setName(const QString& wanted);

    Range range(const QString& address);
    Range range(int row1, int column1, int row2, int column2);
    Range cell(int row, int column);

    QVariant value(int row, int column) const;
    Style style(int row, int column) const;
    // The last row and column that hold a cell (0 when the sheet is empty).
    int lastRow() const;
    int lastColumn() const;
    // Negative: the default.
    double columnWidth(int column) const;
    double rowHeight(int row) const;
    const std::vector<CellRange>& merges() const { return merges_; }
    PageSetup& pageSetup() { return page_; }
    const PageSetup& pageSetup() const { return page_; }
    // The cell that is selected when the workbook opens ("A1" unless set).
    void select(const QString& address);
    QString selection() const { return selection_; }

    // --- For the writer and the reader ---------------------------------------------------------
    enum class Kind : quint8 { Empty, Text, Number, Bool };
    struct CellData {
        union {
            double number;
            quint64 text; // handle in the sheet's text store
        };
        quint32 style = 0;
        Kind kind = Kind::Empty;
        CellData() : number(0) {}
    };
    struct RowData {
        std::vector<CellData> cells;
        double height = -1;
    };
    // The rows of a sheet go in blocks of kBlockRows, each with the texts of its cells.
    static constexpr int kBlockRows = 256;
    struct Rows {
        std::vector<RowData> rows; // from the block's first row on, as far as its last row used
        std::string texts;         // UTF-8, each ending in NUL; a text cell holds its offset here
        const char* text(const CellData& cell) const { return texts.data() + cell.text; }
    };
    // Blocks from 0; block b holds the rows b * kBlockRows + 1 ...
    int blockCount() const { return int(blocks_.size()); }
    // Block b's rows: as they are in memory, or read into `scratch` from the temporary file
    // (the sheet's memory stays as it is). nullptr when they cannot be read back.
    const Rows* rowsOf(int block, Rows& scratch) const;
    // The cell, nullptr when the sheet has none there.
    const CellData* cellAt(int row, int column) const { return find(row, column); }
    const std::vector<double>& columnWidths() const { return widths_; }
    BookData* book() const { return book_; }
    // Sets one cell's text, number or style directly (the reader's way in).
    void putText(int row, int column, const QString& text);
    void putNumber(int row, int column, double number);
    void putBool(int row, int column, bool value);
    void putStyle(int row, int column, quint32 styleId);
    void addMerge(const CellRange& range) { merges_.push_back(range); }

private:
    friend class Range;
    friend class Workbook;
    friend struct BookData;

    // A block of rows and where it stands: in memory, in the temporary file, or both (read back
    // and not changed since).
    struct Block : Rows {
        qint64 spilledAt = -1; // its copy in the temporary file; -1: none
        qint64 spilledSize = 0;
        bool resident = true;
        bool changed = true;   // since its copy was written
        quint64 touched = 0;   // the book's count of block changes when it was last used
        size_t bytes = 0;      // what it holds in memory, as the book counts it
        // While it is only in the file: its last row that holds a cell (0: none, else from 1
        // within the block) and its widest row.
        int lastUsed = 0;
        int columns = 0;
    };

    // The block of a row, in memory and counted as used; changing: whether it is to be changed.
    Block& blockOf(int row, bool changing) const;
    Block& load(int index, bool changing) const;
    // Writes the block into the temporary file and lets go of its rows; false (and the block
    // stays) when the file cannot take it.
    bool spill(int index) const;
    void account(Block& b, qint64 bytes) const;
    // The text of a cell into its block.
    void storeText(Block& b, CellData& cell, const QString& text);
    CellData& at(int row, int column);
    const CellData* find(int row, int column) const;
    // Clamps whole rows and columns to the used cells.
    CellRange usable(const CellRange& r) const;
    template <class Change> void restyle(const CellRange& r, const Change& change, quint64 key);

    BookData* book_;
    QString name_;
    mutable std::vector<Block> blocks_;
    std::vector<double> widths_;
    std::vector<CellRange> merges_;
    PageSetup page_;
    QString selection_ = QStringLiteral("A1");
};

class Workbook {
public:
    // A new workbook with this many empty sheets named "Sheet1", "Sheet2", ...; the first is
    // active. A workbook of 0 sheets is for a reader, which appends them before any other use.
    explicit Workbook(int sheets = 1);
    ~Workbook();
    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;

    int sheetCount() const;
    // By position from 1; the position must exist.
    Sheet& sheet(int position);
    const Sheet& sheet(int position) const;
    // By name, letter case ignored; nullptr when there is none.
    Sheet* sheet(const QString& name);
    int position(const Sheet& sheet) const;

    // Inserts a new empty sheet in front of the active sheet and makes it active; its name is
    // "Sheet" followed by one more than the number of sheets the workbook has had.
    Sheet& addSheet();
    Sheet& activeSheet();
    const Sheet& activeSheet() const;
    void activate(Sheet& sheet);

    // --- For the writer and the reader -------------------------------------------------------
    // Sheets in order; a reader appends with appendSheet and sets the style table.
    Sheet& appendSheet(const QString& name);
    BookData* data() const { return d_.get(); }
    // The formats by id (0 is the default).
    int styleCount() const;
    Style styleById(quint32 id) const;
    quint32 styleId(const Style& style);

    // The most bytes of cells and their texts the workbook holds in memory before it moves the
    // rows used longest ago into its temporary file (by default 16 MB). A workbook that cannot
    // make or write the file keeps its rows in memory.
    void setMemoryLimit(size_t bytes);

private:
    std::unique_ptr<BookData> d_;
};

} // namespace core::xlsx
