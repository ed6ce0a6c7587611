/*
 * Holds a workbook in memory as sheets of cells and a shared table of styles, and lets callers
 * write values and formats through ranges. Each sheet keeps its rows in blocks of kBlockRows.
 * BookData counts the bytes of the blocks in memory; above memoryLimit it packs the least recently
 * used ones into a temporary file and reads them back when one of their rows is touched again.
 * Styles are interned once and cells refer to them by id; a format change over a range goes
 * through cached transitions from one style id to another, so a run of alike cells costs one
 * lookup. A1 addresses are parsed and written here, and the page setup checks its print titles,
 * print area and scale.
 */
#include "core/xlsx/Workbook.h"

#include "core/xlsx/BookData.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <unistd.h>

namespace core::xlsx {

// --- Addresses ---------------------------------------------------------------------------------

QString columnName(int column)
{
    // Columns count in bijective base 26. Example: 28 gives (27 % 26) = 1, "B", then c = 27 / 26 =
    // 1, "A", so "AB"; 703 gives "AAA". A column out of range gives an empty string.
    if (column < 1 || column > kMaxColumns)
        return QString();
    QString name;
    for (int c = column; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

QString cellName(int row, int column) { return columnName(column) + QString::number(row); }

namespace {

// One corner of an address: column letters and/or row digits, each with an optional "$".
// A part that is absent stays 0.
bool parseCorner(QStringView text, int& row, int& column)
{
    // Only ASCII letters and digits are taken, at most three letters and seven digits, so the
    // running values stay small before the range checks. Example: "$B$12" gives column 2, row 12;
    // "B" gives column 2, row 0; "12" gives row 12, column 0. A "$" after the letters is skipped
    // only when a digit follows it.
    row = column = 0;
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'$')
        ++i;
    qsizetype letters = 0;
    for (; i < text.size() && text[i].unicode() < 128 && text[i].isLetter(); ++i, ++letters) {
        if (letters == 3)
            return false;
        column = column * 26 + (text[i].toUpper().unicode() - u'A' + 1);
    }
    if (letters && i + 1 < text.size() && text[i] == u'$' && text[i + 1].isDigit())
        ++i;
    qsizetype digits = 0;
    for (; i < text.size() && text[i].unicode() < 128 && text[i].isDigit(); ++i, ++digits) {
        if (digits == 7)
            return false;
        row = row * 10 + (text[i].unicode() - u'0');
    }
    // Trailing text, or a corner with neither letters nor digits, fails.
    if (i != text.size() || (!letters && !digits))
        return false;
    if (letters && column > kMaxColumns)
        return false;
    if (digits && (row < 1 || row > kMaxRows))
        return false;
    return true;
}

} // namespace

// A single cell needs both a row and a column. With a colon the corners are put in order, so
// "B3:A1" covers rows 1 to 3 and columns 1 to 2; "B:A" means whole columns 1 to 2 and "3:1" whole
// rows 1 to 3. Mixed corners such as "A1:B" give the empty range {}.
CellRange parseRange(const QString& address)
{
    const QString text = address.trimmed();
    const qsizetype colon = text.indexOf(u':');
    int r1, c1, r2, c2;
    if (colon < 0) {
        if (!parseCorner(text, r1, c1) || !r1 || !c1)
            return {};
        return {r1, c1, r1, c1};
    }
    if (!parseCorner(QStringView(text).left(colon), r1, c1) || !parseCorner(QStringView(text).mid(colon + 1), r2, c2))
        return {};
    if (r1 && c1 && r2 && c2)
        return {std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    if (!r1 && !r2 && c1 && c2)
        return {1, std::min(c1, c2), kMaxRows, std::max(c1, c2)};
    if (!c1 && !c2 && r1 && r2)
        return {std::min(r1, r2), 1, std::max(r1, r2), kMaxColumns};
    return {};
}

// The inverse of parseRange: whole columns print as "A:B", whole rows as "1:3", and one cell
// without a colon. A range of whole rows that is also whole columns is written as columns, since
// that test comes first.
QString rangeName(const CellRange& r)
{
    if (!r.isValid())
        return QString();
    if (r.row1 == 1 && r.row2 == kMaxRows)
        return columnName(r.col1) + u':' + columnName(r.col2);
    if (r.col1 == 1 && r.col2 == kMaxColumns)
        return QString::number(r.row1) + u':' + QString::number(r.row2);
    if (r.row1 == r.row2 && r.col1 == r.col2)
        return cellName(r.row1, r.col1);
    return cellName(r.row1, r.col1) + u':' + cellName(r.row2, r.col2);
}

// --- Page setup --------------------------------------------------------------------------------

namespace {

// Whole rows (rows true) or whole columns of a print-title text into first and last; an empty
// text clears them.
bool setTitles(const QString& text, bool rows, int& first, int& last)
{
    if (text.trimmed().isEmpty()) {
        first = last = 0;
        return true;
    }
    const CellRange r = parseRange(text);
    // Print titles must be whole rows ("$1:$1") or whole columns ("$A:$A"); a cell range such as
    // "A1:B2" is refused, and the stored titles are left unchanged.
    const bool whole = rows ? (r.col1 == 1 && r.col2 == kMaxColumns) : (r.row1 == 1 && r.row2 == kMaxRows);
    if (!r.isValid() || !whole)
        return false;
    first = rows ? r.row1 : r.col1;
    last = rows ? r.row2 : r.col2;
    return true;
}

} // namespace

bool PageSetup::setPrintTitleRows(const QString& rows) { return setTitles(rows, true, titleRow1, titleRow2); }

bool PageSetup::setPrintTitleColumns(const QString& columns)
{
    return setTitles(columns, false, titleColumn1, titleColumn2);
}

bool PageSetup::setPrintArea(const QString& area)
{
    if (area.trimmed().isEmpty()) {
        printArea = {};
        return true;
    }
    const CellRange r = parseRange(area);
    if (!r.isValid())
        return false;
    printArea = r;
    return true;
}

bool PageSetup::setScale(int percent)
{
    // Scales outside 10 to 400 percent are refused and the scale stays as it was.
    if (percent < 10 || percent > 400)
        return false;
    scale = percent;
    return true;
}

// --- Formats -----------------------------------------------------------------------------------

size_t qHash(const Border& b, size_t seed) { return qHashMulti(seed, quint8(b.line), b.color); }

size_t qHash(const Style& s, size_t seed)
{
    return qHashMulti(seed, s.fontName, s.fontSize, s.bold, s.italic, s.underline, s.fontColor, s.fill, s.left,
                      s.right, s.top, s.bottom, quint8(s.horizontal), quint8(s.vertical), s.wrap, s.numberFormat);
}

// Equal styles share one id, their index into styles; the first style interned, the default Style
// in the Workbook constructor, is id 0.
quint32 BookData::intern(const Style& style)
{
    const auto it = styleIds.constFind(style);
    if (it != styleIds.constEnd())
        return it.value();
    const quint32 id = quint32(styles.size());
    styles.push_back(style);
    styleIds.insert(style, id);
    return id;
}

// Gives each distinct text a number in the order first seen; the number is the argument part of a
// transition key, so a format or font name fits into 64 bits.
quint32 BookData::stringId(const QString& text)
{
    const auto it = strings.constFind(text);
    if (it != strings.constEnd())
        return it.value();
    const quint32 id = quint32(strings.size());
    strings.insert(text, id);
    return id;
}

namespace {

// What a format change does, as the key of the cache of format transitions.
enum class Op : quint8 {
    NumberFormat = 1, DefaultNumberFormat, HAlign, VAlign, Wrap, FontName, FontSize, Bold, Italic, Underline,
    FontColor, Fill, BorderLeft, BorderRight, BorderTop, BorderBottom
};

// The operation goes in the top 8 bits and the argument in the low 56. Example: opKey(Op::Bold, 1)
// is 8 << 56 | 1, which differs from opKey(Op::Italic, 1) even though the argument is the same.
quint64 opKey(Op op, quint64 argument) { return quint64(op) << 56 | (argument & 0x00ffffffffffffffULL); }

// A valid colour is stored with its alpha forced to 0xff, so 0 is free to mean no colour, and
// opaque black (0xff000000) stays distinct from it.
QRgb pack(const QColor& c) { return c.isValid() ? (c.rgb() | 0xff000000u) : 0u; }

} // namespace

// --- Cells in memory and in the temporary file ---------------------------------------------------

namespace {

// Blocks of 256 rows: rows 1 to 256 are block 0 and row 257 starts block 1. Example: row 300 is
// block (299 >> 8) = 1, at index (299 & 255) = 43 within it.
constexpr int kBlockShift = 8;
static_assert(1 << kBlockShift == Sheet::kBlockRows);

int blockIndex(int row) { return (row - 1) >> kBlockShift; }
size_t rowInBlock(int row) { return size_t(row - 1) & (Sheet::kBlockRows - 1); }

// A block in the file: its row count and text bytes, each row's height, cell count and cells,
// then the texts of its text cells, packed (what later changes left behind is not kept).
struct BlockHeader {
    qint32 rows;
    qint32 textBytes;
};
struct RowHeader {
    double height;
    qint32 cells;
};

// The header's room is reserved first and filled last, because the text byte count is known only
// after every cell has been walked. Each text cell's offset is renumbered into the packed texts,
// so text left behind by overwritten cells is dropped.
QByteArray packBlock(const Sheet::Rows& block)
{
    std::string texts;
    QByteArray data;
    data.resize(sizeof(BlockHeader));
    for (const Sheet::RowData& row : block.rows) {
        const RowHeader header{row.height, qint32(row.cells.size())};
        data.append(reinterpret_cast<const char*>(&header), sizeof header);
        for (const Sheet::CellData& cell : row.cells) {
            Sheet::CellData packed = cell;
            if (cell.kind == Sheet::Kind::Text) {
                packed.text = texts.size();
                texts.append(block.text(cell));
                texts.push_back('\0');
            }
            data.append(reinterpret_cast<const char*>(&packed), sizeof packed);
        }
    }
    const BlockHeader header{qint32(block.rows.size()), qint32(texts.size())};
    std::memcpy(data.data(), &header, sizeof header);
    data.append(texts.data(), qsizetype(texts.size()));
    return data;
}

// Every count is checked against what is left of the data: at most kBlockRows rows, at most
// kMaxColumns cells in a row, and exactly textBytes bytes after the rows. Any mismatch, an empty
// buffer included, returns false with into partly filled.
bool unpackBlock(const QByteArray& data, Sheet::Rows& into)
{
    into.rows.clear();
    into.texts.clear();
    const char* p = data.constData();
    const char* end = p + data.size();
    BlockHeader header;
    if (end - p < qsizetype(sizeof header))
        return false;
    std::memcpy(&header, p, sizeof header);
    p += sizeof header;
    if (header.rows < 0 || header.rows > Sheet::kBlockRows || header.textBytes < 0)
        return false;
    into.rows.resize(size_t(header.rows));
    for (Sheet::RowData& row : into.rows) {
        RowHeader rowHeader;
        if (end - p < qsizetype(sizeof rowHeader))
            return false;
        std::memcpy(&rowHeader, p, sizeof rowHeader);
        p += sizeof rowHeader;
        if (rowHeader.cells < 0 || rowHeader.cells > kMaxColumns
            || end - p < qsizetype(rowHeader.cells) * qsizetype(sizeof(Sheet::CellData)))
            return false;
        row.height = rowHeader.height;
        row.cells.resize(size_t(rowHeader.cells));
        std::memcpy(static_cast<void*>(row.cells.data()), p, row.cells.size() * sizeof(Sheet::CellData));
        p += row.cells.size() * sizeof(Sheet::CellData);
    }
    if (end - p != header.textBytes)
        return false;
    into.texts.assign(p, size_t(header.textBytes));
    return true;
}

size_t bytesOf(const Sheet::Rows& block)
{
    // An estimate of the memory a block takes, counting sizes rather than capacities; resident and
    // each block's bytes are charged with it.
    size_t bytes = block.rows.size() * sizeof(Sheet::RowData) + block.texts.size();
    for (const Sheet::RowData& row : block.rows)
        bytes += row.cells.size() * sizeof(Sheet::CellData);
    return bytes;
}

// The last row of a block that holds a cell (from 1, 0: none), and its widest row.
int lastUsedOf(const Sheet::Rows& block)
{
    // The row counts from 1 within the block; a row that exists but has no cells does not count.
    for (size_t r = block.rows.size(); r > 0; --r) {
        if (!block.rows[r - 1].cells.empty())
            return int(r);
    }
    return 0;
}

int columnsOf(const Sheet::Rows& block)
{
    // Counts cell slots, so a row that a later column widened counts in full, even when its
    // earlier cells are empty.
    size_t columns = 0;
    for (const Sheet::RowData& row : block.rows)
        columns = std::max(columns, row.cells.size());
    return int(columns);
}

} // namespace

BookData::BookData() = default;
BookData::~BookData() = default;

QString BookData::nameKey(const QString& name)
{
    // Code point by code point, as a comparison that ignores letter case folds them.
    QString key;
    key.reserve(name.size());
    // Code points rather than UTF-16 units are folded, and a fold that needs a surrogate pair is
    // written back as the pair; names that differ only in letter case share one key in names.
    for (const char32_t c : name.toUcs4()) {
        const char32_t folded = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(folded)) {
            key.append(QChar(QChar::highSurrogate(folded)));
            key.append(QChar(QChar::lowSurrogate(folded)));
        } else {
            key.append(QChar(char16_t(folded)));
        }
    }
    return key;
}

// Empty until the first spill, which makes the file.
QString BookData::spillPath() const { return spillFile ? spillFile->fileName() : QString(); }

// touches only grows, so each entry in uses carries the stamp of that use; an entry is live only
// while its block is in memory and the block's touched still equals the stamp. Past 4 ×
// residentBlocks + 64 entries (104 with 10 blocks in memory), the stale ones are dropped.
void BookData::use(const Sheet* sheet, int block, quint64& touched)
{
    currentSheet = sheet;
    currentBlock = block;
    touched = ++touches;
    uses.push_back({sheet, block, touched});
    // A report that goes back and forth between a few blocks leaves many stale entries.
    if (uses.size() > size_t(4 * residentBlocks + 64)) {
        std::deque<Use> live;
        for (const Use& u : uses) {
            const Sheet::Block& b = u.sheet->blocks_[size_t(u.block)];
            if (b.resident && b.touched == u.touched)
                live.push_back(u);
        }
        uses.swap(live);
    }
}

void BookData::relieve()
{
    // Down to three quarters of the limit, so that the next rows do not send a block at a time.
    const size_t target = memoryLimit - memoryLimit / 4;
    // Entries are taken oldest first, so the least recently used blocks go first. The loop stops
    // at the target, once the temporary file has refused a write, when the queue is empty, or at
    // the current block. Example: a limit of 400 MB brings resident down to 300 MB.
    while (resident > target && !spillRefused && !uses.empty()) {
        const Use u = uses.front();
        const Sheet::Block& b = u.sheet->blocks_[size_t(u.block)];
        if (!b.resident || b.touched != u.touched) {
            uses.pop_front();
            continue;
        }
        // The block used last is the only one left: it stays.
        if (u.sheet == currentSheet && u.block == currentBlock)
            break;
        // A failed spill leaves the block in memory and its entry in the queue.
        if (!u.sheet->spill(u.block))
            break;
        uses.pop_front();
    }
}

bool BookData::append(const QByteArray& data, qint64& at)
{
    // The temporary file is made on the first spill. When it cannot be made, or when any write
    // fails, spillRefused is set and relieve stops spilling for the life of the book.
    if (!spillFile) {
        // The system's folder for temporary files; none when it is not there.
        const QString folder = QDir::tempPath();
        auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/chronal3-cells-XXXXXX"));
        if (folder.isEmpty() || !file->open()) {
            spillRefused = true;
            return false;
        }
        spillFile = std::move(file);
    }
    // Straight to the file at its end, without a seek: a call for each block.
    const int fd = spillFile->handle();
    for (qsizetype done = 0; done < data.size();) {
        // pwrite writes at the given offset without moving the file position; a partial write goes
        // on from where it stopped, and an interrupted one is retried.
        const ssize_t n = ::pwrite(fd, data.constData() + done, size_t(data.size() - done), spillEnd + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            spillRefused = true;
            return false;
        }
        done += n;
    }
    // Each block is written at the end of the file, even one written before; its earlier bytes
    // stay in the file, and spilledBytes counts every byte ever written.
    at = spillEnd;
    spillEnd += data.size();
    spilledBytes += data.size();
    return true;
}

QByteArray BookData::readBack(qint64 at, qint64 size) const
{
    // A request outside the written part, or a failed read, returns an empty array, which
    // unpackBlock rejects.
    if (!spillFile || at < 0 || size < 0 || at + size > spillEnd)
        return QByteArray();
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    const int fd = spillFile->handle();
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::pread(fd, data.data() + done, size_t(data.size() - done), at + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return QByteArray();
        done += n;
    }
    return data;
}

void BookData::relieveAll()
{
    // With no current block and a limit of 0, relieve aims at 0 and keeps no block back, so every
    // block it can spill goes to the file; then the limit is restored.
    currentSheet = nullptr;
    currentBlock = -1;
    const size_t limit = memoryLimit;
    memoryLimit = 0;
    relieve();
    memoryLimit = limit;
}

bool Sheet::spill(int index) const
{
    Block& b = blocks_[size_t(index)];
    // An unchanged block that already has a copy in the file leaves memory without being written
    // again.
    if (b.changed || b.spilledAt < 0) {
        const QByteArray data = packBlock(b);
        if (!book_->append(data, b.spilledAt))
            return false;
        b.spilledSize = data.size();
        b.changed = false;
    }
    // lastUsed and columns are kept so that lastRow and lastColumn need not read the block back.
    b.lastUsed = lastUsedOf(b);
    b.columns = columnsOf(b);
    // Swapping with empty containers releases their capacity, which clear would keep.
    std::vector<RowData>().swap(b.rows);
    std::string().swap(b.texts);
    b.resident = false;
    --book_->residentBlocks;
    book_->resident -= b.bytes;
    b.bytes = 0;
    return true;
}

const Sheet::Rows* Sheet::rowsOf(int index, Rows& scratch) const
{
    const Block& b = blocks_.at(size_t(index));
    // A block in memory is its own rows; a spilled one is unpacked into scratch, and a failed read
    // sets rowsLost and returns nullptr.
    if (b.resident)
        return &b;
    if (!unpackBlock(book_->readBack(b.spilledAt, b.spilledSize), scratch)) {
        book_->rowsLost = true;
        return nullptr;
    }
    return &scratch;
}

Sheet::Block& Sheet::load(int index, bool changing) const
{
    Block& b = blocks_[size_t(index)];
    if (!b.resident) {
        // The block itself is the scratch, so the rows read back land in place.
        if (!rowsOf(index, b)) {
            // Lost: the block goes on empty, and the workbook cannot be written (rowsLost).
            b.rows.clear();
            b.texts.clear();
        }
        b.resident = true;
        b.changed = false;
        ++book_->residentBlocks;
    }
    // Every load records a use, which moves this block to the back of the spill order.
    book_->use(this, index, b.touched);
    if (changing)
        b.changed = true;
    // Only a block not charged yet is charged its whole size; a charged block's count has been
    // kept up to date by account.
    if (b.bytes == 0)
        account(b, qint64(bytesOf(b)));
    return b;
}

Sheet::Block& Sheet::blockOf(int row, bool changing) const
{
    const int index = blockIndex(row);
    // The block used last needs no use entry and no load: it is in memory, because relieve never
    // spills the current block.
    if (book_->currentSheet == this && book_->currentBlock == index) {
        Block& b = blocks_[size_t(index)];
        b.changed = b.changed || changing;
        return b;
    }
    // Blocks made by the resize start empty and in memory, so residentBlocks counts each of them.
    if (blocks_.size() <= size_t(index)) {
        book_->residentBlocks += index + 1 - int(blocks_.size());
        blocks_.resize(size_t(index) + 1);
    }
    return load(index, changing);
}

void Sheet::account(Block& b, qint64 bytes) const
{
    // Every growth of a block passes here; above memoryLimit other blocks are spilled at once, and
    // never this one while it is current.
    b.bytes += size_t(bytes);
    book_->resident += size_t(bytes);
    if (book_->resident > book_->memoryLimit)
        book_->relieve();
}

void Sheet::storeText(Block& b, CellData& cell, const QString& text)
{
    // The text is stored as UTF-8 with a closing NUL, and the cell holds its byte offset; an
    // overwritten cell's old bytes stay until the block is packed.
    const QByteArray utf8 = text.toUtf8();
    cell.text = b.texts.size();
    b.texts.append(utf8.constData(), size_t(utf8.size()));
    b.texts.push_back('\0');
    account(b, utf8.size() + 1);
}

// --- Sheet -------------------------------------------------------------------------------------

Sheet::Sheet(BookData* book, const QString& name) : book_(book), name_(name) {}

Sheet::~Sheet() = default;

QString Sheet::setName(const QString& wanted)
{
    QString name;
    for (const QChar c : wanted) {
        if (c.unicode() < 32 || QStringView(u":\\/?*[]").contains(c))
            continue;
        name += c;
    }
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    const auto cut = [](QString text, qsizetype length) {
        if (text.size() > length) {
            text.truncate(length);
            if (text.back().isHighSurrogate())
                text.chop(1);
        }
        return text;
    };
    name = cut(name, 31);
    if (name.isEmpty())
        return name_;
    // "History" is always taken, in any letter case. Otherwise a name is taken when another sheet
    // has it, letter case ignored; the sheet's own name does not count, so renaming a sheet to its
    // own name keeps it.
    const auto taken = [&](const QString& candidate) {
        if (candidate.compare(QStringLiteral("History"), Qt::CaseInsensitive) == 0)
            return true;
        const QString key = BookData::nameKey(candidate);
        for (auto it = book_->names.constFind(key); it != book_->names.cend() && it.key() == key; ++it) {
            if (it.value() != this && it.value()->name_.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    QString candidate = name;
    // Example: with "Kim" taken the sheet becomes "Kim (2)", or "Kim (3)" when that is taken too;
    // the base is cut so that base and suffix together fit in 31 units.
    for (int n = 2; taken(candidate); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        candidate = cut(name, 31 - suffix.size()) + suffix;
    }
    // On the first naming name_ is empty, so nothing is listed under its key to remove.
    book_->names.remove(BookData::nameKey(name_), this);
    name_ = candidate;
    book_->names.insert(BookData::nameKey(name_), this);
    return name_;
}

Range Sheet::range(const QString& address) { return Range(this, parseRange(address)); }

Range Sheet::range(int row1, int column1, int row2, int column2)
{
    // The corners are put in order, so range(5, 3, 1, 1) covers rows 1 to 5 and columns 1 to 3.
    return Range(this, {std::min(row1, row2), std::min(column1, column2), std::max(row1, row2), std::max(column1, column2)});
}

Range Sheet::cell(int row, int column) { return Range(this, {row, column, row, column}); }

Sheet::CellData& Sheet::at(int row, int column)
{
    // Grows the row and its cells as needed, charges the growth and marks the block changed. The
    // returned reference holds only while this block stays current and the row does not grow:
    // touching another block can spill this one and free its rows.
    Block& b = blockOf(row, true);
    const size_t r = rowInBlock(row);
    qint64 grown = 0;
    if (b.rows.size() <= r) {
        grown += qint64(r + 1 - b.rows.size()) * qint64(sizeof(RowData));
        b.rows.resize(r + 1);
    }
    auto& cells = b.rows[r].cells;
    if (cells.size() < size_t(column)) {
        // A new row mostly gets as many cells as the row above: room for them at once.
        if (cells.empty() && r > 0)
            cells.reserve(std::max(size_t(column), b.rows[r - 1].cells.size()));
        grown += qint64(size_t(column) - cells.size()) * qint64(sizeof(CellData));
        cells.resize(size_t(column));
    }
    if (grown)
        account(b, grown);
    return cells[size_t(column) - 1];
}

const Sheet::CellData* Sheet::find(int row, int column) const
{
    // Reading never creates blocks: a row past the blocks made so far gives nullptr at once. A
    // spilled block is read back, which can spill another.
    if (row < 1 || column < 1 || row > kMaxRows || size_t(blockIndex(row)) >= blocks_.size())
        return nullptr;
    const Block& b = blockOf(row, false);
    const size_t r = rowInBlock(row);
    if (r >= b.rows.size())
        return nullptr;
    const auto& cells = b.rows[r].cells;
    return size_t(column) <= cells.size() ? &cells[size_t(column) - 1] : nullptr;
}

QVariant Sheet::value(int row, int column) const
{
    const CellData* c = find(row, column);
    if (!c)
        return QVariant();
    switch (c->kind) {
    // Text is decoded from the block's UTF-8 at the cell's offset; a truth value is stored as the
    // number 0 or 1.
    case Kind::Text: return QString::fromUtf8(blockOf(row, false).text(*c));
    case Kind::Number: return c->number;
    case Kind::Bool: return c->number != 0;
    case Kind::Empty: break;
    }
    return QVariant();
}

Style Sheet::style(int row, int column) const
{
    const CellData* c = find(row, column);
    // A missing cell has style id 0, the default style.
    return book_->styles[c ? c->style : 0];
}

int Sheet::lastRow() const
{
    // Scans from the last block back and takes a spilled block's saved lastUsed. Example: block
    // index 2 with last used row 10 gives 2 × 256 + 10 = 522.
    for (size_t i = blocks_.size(); i > 0; --i) {
        const Block& b = blocks_[i - 1];
        const int last = b.resident ? lastUsedOf(b) : b.lastUsed;
        if (last > 0)
            return int(i - 1) * kBlockRows + last;
    }
    return 0;
}

int Sheet::lastColumn() const
{
    int last = 0;
    // The widest row's cell slots, including empty cells that formatting created.
    for (const Block& b : blocks_)
        last = std::max(last, b.resident ? columnsOf(b) : b.columns);
    return last;
}

double Sheet::columnWidth(int column) const
{
    // -1 when no width was set for the column.
    return column >= 1 && size_t(column) <= widths_.size() ? widths_[size_t(column) - 1] : -1;
}

double Sheet::rowHeight(int row) const
{
    if (row < 1 || row > kMaxRows || size_t(blockIndex(row)) >= blocks_.size())
        return -1;
    const Block& b = blockOf(row, false);
    const size_t r = rowInBlock(row);
    return r < b.rows.size() ? b.rows[r].height : -1;
}

void Sheet::select(const QString& address)
{
    const CellRange r = parseRange(address);
    // An invalid address leaves the selection as it was; a valid one is stored in normal form, so
    // "b2:a1" is kept as "A1:B2".
    if (r.isValid())
        selection_ = rangeName(r);
}

CellRange Sheet::usable(const CellRange& r) const
{
    CellRange u = r;
    // Whole rows or columns are cut to the used part of the sheet, at least one row or column.
    // Example: with 40 used rows, "A:B" becomes A1:B40, and rows added later take no style from
    // it.
    if (u.row1 == 1 && u.row2 == kMaxRows)
        u.row2 = std::max(lastRow(), 1);
    if (u.col1 == 1 && u.col2 == kMaxColumns)
        u.col2 = std::max(lastColumn(), 1);
    return u;
}

template <class Change>
void Sheet::restyle(const CellRange& range, const Change& change, quint64 key)
{
    const CellRange r = usable(range);
    if (!r.isValid())
        return;
    // Neighbouring cells mostly share their format: one transition serves the run.
    quint32 from = UINT32_MAX, to = 0;
    for (int row = r.row1; row <= r.row2; ++row) {
        for (int column = r.col1; column <= r.col2; ++column) {
            CellData& c = at(row, column);
            // from starts at UINT32_MAX, which no cell holds, so the first cell always asks the
            // book for its transition.
            if (c.style != from) {
                from = c.style;
                to = book_->transition(from, key, change);
            }
            c.style = to;
        }
    }
}

void Sheet::putText(int row, int column, const QString& text)
{
    CellData& c = at(row, column);
    // An empty text empties the cell without storing any bytes.
    if (text.isEmpty()) {
        c.kind = Kind::Empty;
        return;
    }
    QString kept = text;
    // Text beyond kMaxTextLength units is cut, dropping a high surrogate left without its pair.
    if (kept.size() > kMaxTextLength) {
        kept.truncate(kMaxTextLength);
        if (kept.back().isHighSurrogate())
            kept.chop(1);
    }
    c.kind = Kind::Text;
    // blockOf takes its fast path here, since at has just made this row's block current.
    storeText(blockOf(row, true), c, kept);
}

void Sheet::putNumber(int row, int column, double number)
{
    CellData& c = at(row, column);
    // NaN and infinities have no cell value and leave the cell empty.
    if (!std::isfinite(number)) {
        c.kind = Kind::Empty;
        return;
    }
    c.kind = Kind::Number;
    c.number = number;
}

void Sheet::putBool(int row, int column, bool value)
{
    CellData& c = at(row, column);
    c.kind = Kind::Bool;
    // A truth value is the Bool kind with the number 1 or 0.
    c.number = value ? 1 : 0;
}

void Sheet::putStyle(int row, int column, quint32 styleId) { at(row, column).style = styleId; }

// --- Range -------------------------------------------------------------------------------------

Range::Range(Sheet* sheet, const CellRange& cells) : sheet_(cells.isValid() ? sheet : nullptr), cells_(cells) {}

namespace {

// Days of the spreadsheet's date serial (1900 system) from 1 March 1900 on; earlier dates
// have no serial that the spreadsheet shows correctly.
bool dateSerial(const QDate& date, double& serial)
{
    if (!date.isValid() || date < QDate(1900, 3, 1) || date > QDate(9999, 12, 31))
        return false;
    serial = double(QDate(1899, 12, 30).daysTo(date));
    return true;
}

// A fraction of a day: 06:00 gives 21600000 / 86400000 = 0.25, and 12:00 gives 0.5.
double timeFraction(const QTime& time) { return time.msecsSinceStartOfDay() / 86400000.0; }

} // namespace

Range& Range::setValue(const QVariant& value)
{
    if (!sheet_)
        return *this;
    // Whole rows or columns are first cut to the used part of the sheet.
    const CellRange r = sheet_->usable(cells_);
    const int type = value.typeId();

    // Dates and times: a serial number with a date format, or their text in a text cell.
    if (type == QMetaType::QDate || type == QMetaType::QTime || type == QMetaType::QDateTime) {
        double serial = 0;
        QString text, format;
        bool ok = true;
        if (type == QMetaType::QDate) {
            ok = dateSerial(value.toDate(), serial);
            text = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            format = QStringLiteral("yyyy-mm-dd");
        } else if (type == QMetaType::QTime) {
            ok = value.toTime().isValid();
            serial = timeFraction(value.toTime());
            text = value.toTime().toString(QStringLiteral("HH:mm:ss"));
            format = QStringLiteral("hh:mm:ss");
        } else {
            const QDateTime dt = value.toDateTime();
            ok = dateSerial(dt.date(), serial);
            serial += timeFraction(dt.time());
            text = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            format = QStringLiteral("yyyy-mm-dd hh:mm:ss");
        }
        // A cell with no number format gets this date format through a transition; a cell that
        // already has a format keeps it.
        const quint64 key = opKey(Op::DefaultNumberFormat, sheet_->book_->stringId(format));
        for (int row = r.row1; row <= r.row2; ++row) {
            for (int column = r.col1; column <= r.col2; ++column) {
                Sheet::CellData& c = sheet_->at(row, column);
                const QString& cellFormat = sheet_->book_->styles[c.style].numberFormat;
                // A date outside the serial range, an invalid time, or a cell formatted as text
                // ("@") gets the text form instead, such as "HH:mm:ss" for a time.
                if (!ok || cellFormat == QLatin1String("@")) {
                    sheet_->putText(row, column, text);
                    continue;
                }
                if (cellFormat.isEmpty())
                    c.style = sheet_->book_->transition(c.style, key, [&](Style& s) { s.numberFormat = format; });
                sheet_->putNumber(row, column, serial);
            }
        }
        return *this;
    }

    enum class As { Empty, Text, Number, Bool } as = As::Empty;
    QString text;
    double number = 0;
    // A null or invalid variant empties the cells, the integer types go in as doubles, and any
    // type not listed goes in as its toString text.
    if (!value.isValid() || value.isNull()) {
        as = As::Empty;
    } else if (type == QMetaType::Bool) {
        as = As::Bool;
    } else if (type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar) {
        as = As::Text;
        text = value.toString();
    } else if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int || type == QMetaType::UInt
               || type == QMetaType::LongLong || type == QMetaType::ULongLong || type == QMetaType::Short
               || type == QMetaType::UShort || type == QMetaType::Long || type == QMetaType::ULong
               || type == QMetaType::Char || type == QMetaType::SChar || type == QMetaType::UChar) {
        as = As::Number;
        number = value.toDouble();
    } else {
        as = As::Text;
        text = value.toString();
    }
    // A number or truth value that goes into a text cell ("@") is kept as its text, as the
    // spreadsheet keeps what is entered into such a cell.
    const QString asText = as == As::Number ? QString::number(number, 'g', 15)
                         : as == As::Bool   ? QString::fromLatin1(value.toBool() ? "TRUE" : "FALSE")
                                            : QString();
    // A number becomes text with 15 significant digits, so 0.1 + 0.2 is written as "0.3".
    for (int row = r.row1; row <= r.row2; ++row) {
        for (int column = r.col1; column <= r.col2; ++column) {
            if ((as == As::Number || as == As::Bool)
                && sheet_->book_->styles[sheet_->at(row, column).style].numberFormat == QLatin1String("@")) {
                sheet_->putText(row, column, asText);
                continue;
            }
            switch (as) {
            // Only the kind is cleared: the cell keeps its style.
            case As::Empty: sheet_->at(row, column).kind = Sheet::Kind::Empty; break;
            case As::Text: sheet_->putText(row, column, text); break;
            case As::Number: sheet_->putNumber(row, column, number); break;
            case As::Bool: sheet_->putBool(row, column, value.toBool()); break;
            }
        }
    }
    return *this;
}

// Reads the top-left cell of the range only.
QVariant Range::value() const { return sheet_ ? sheet_->value(cells_.row1, cells_.col1) : QVariant(); }

Range& Range::setNumberFormat(const QString& format)
{
    if (sheet_)
        sheet_->restyle(cells_, [&](Style& s) { s.numberFormat = format; },
                        opKey(Op::NumberFormat, sheet_->book_->stringId(format)));
    return *this;
}

Range& Range::setHorizontalAlignment(HAlign a)
{
    if (sheet_)
        sheet_->restyle(cells_, [&](Style& s) { s.horizontal = a; }, opKey(Op::HAlign, quint64(a)));
    return *this;
}

Range& Range::setVerticalAlignment(VAlign a)
{
    if (sheet_)
        sheet_->restyle(cells_, [&](Style& s) { s.vertical = a; }, opKey(Op::VAlign, quint64(a)));
    return *this;
}

Range& Range::setWrapText(bool on)
{
    if (sheet_)
        sheet_->restyle(cells_, [&](Style& s) { s.wrap = on; }, opKey(Op::Wrap, on));
    return *this;
}

Range& Range::setFontName(const QString& name)
{
    // A blank font name is ignored.
    if (sheet_ && !name.trimmed().isEmpty())
        sheet_->restyle(cells_, [&](Style& s) { s.fontName = name; }, opKey(Op::FontName, sheet_->book_->stringId(name)));
    return *this;
}

Range& Range::setFontSize(double points)
{
    // Sizes outside 1 to 409 points are ignored. The size is rounded to hundredths and keyed by
    // that number, so 10.004 and 10 share a transition and both store 10.
    if (!sheet_ || !(points >= 1 && points <= 409))
        return *this;
    const qint64 hundredths = qRound64(points * 100);
    sheet_->restyle(cells_, [&](Style& s) { s.fontSize = hundredths / 100.0; }, opKey(Op::FontSize, quint64(hundredths)));
    return *this;
}

Range& Range::setBold(bool on)
{
    if (sheet_)
        sheet_->restyle(cells_, [&](Style& s) { s.bold = on; }, opKey(Op::Bold, on));
    return *this;
}

Range& Range::setItalic(bool on)
{
    if (sheet_)
        sheet_->restyle(cells_, [&](Style& s) { s.italic = on; }, opKey(Op::Italic, on));
    return *this;
}

Range& Range::setUnderline(bool on)
{
    if (sheet_)
        sheet_->restyle(cells_, [&](Style& s) { s.underline = on; }, opKey(Op::Underline, on));
    return *this;
}

Range& Range::setFontColor(const QColor& color)
{
    // An invalid colour is stored as 0, no colour.
    const QRgb rgb = pack(color);
    if (sheet_)
        sheet_->restyle(cells_, [&](Style& s) { s.fontColor = rgb; }, opKey(Op::FontColor, rgb));
    return *this;
}

Range& Range::setFill(const QColor& color)
{
    const QRgb rgb = pack(color);
    if (sheet_)
        sheet_->restyle(cells_, [&](Style& s) { s.fill = rgb; }, opKey(Op::Fill, rgb));
    return *this;
}

bool Range::setFontStyle(const QString& style)
{
    // Takes the Korean or English style names, the English ones without letter case; an unknown
    // name changes nothing and returns false. Both bold and italic are always set, so "Bold" also
    // clears italic. False too when the range has no sheet.
    const QString s = style.trimmed();
    bool bold = false, italic = false;
    if (s == QStringLiteral("보통") || s.compare(QLatin1String("Regular"), Qt::CaseInsensitive) == 0) {
    } else if (s == QStringLiteral("굵게") || s.compare(QLatin1String("Bold"), Qt::CaseInsensitive) == 0) {
        bold = true;
    } else if (s == QStringLiteral("기울임꼴") || s.compare(QLatin1String("Italic"), Qt::CaseInsensitive) == 0) {
        italic = true;
    } else if (s == QStringLiteral("굵은 기울임꼴") || s.compare(QLatin1String("Bold Italic"), Qt::CaseInsensitive) == 0) {
        bold = italic = true;
    } else {
        return false;
    }
    setBold(bold);
    setItalic(italic);
    return sheet_ != nullptr;
}

Range& Range::setBorder(Borders which, Line line, const QColor& color)
{
    if (!sheet_)
        return *this;
    const CellRange r = sheet_->usable(cells_);
    // A border with no line carries no colour, so every None border is alike and shares its
    // transitions; line and colour together form the key's argument.
    const Border border{line, line == Line::None ? 0u : pack(color)};
    const quint64 argument = quint64(line) << 32 | border.color;
    const auto set = [&](Op side, int row1, int col1, int row2, int col2) {
        Border Style::*member = side == Op::BorderLeft ? &Style::left
                              : side == Op::BorderRight ? &Style::right
                              : side == Op::BorderTop   ? &Style::top
                                                        : &Style::bottom;
        sheet_->restyle({row1, col1, row2, col2}, [&](Style& s) { s.*member = border; }, opKey(side, argument));
    };
    // The edge kinds touch only the outer cells on their side (EdgeLeft the first column,
    // EdgeBottom the last row); the plain sides touch every cell of the range.
    switch (which) {
    case Borders::Left: set(Op::BorderLeft, r.row1, r.col1, r.row2, r.col2); break;
    case Borders::Right: set(Op::BorderRight, r.row1, r.col1, r.row2, r.col2); break;
    case Borders::Top: set(Op::BorderTop, r.row1, r.col1, r.row2, r.col2); break;
    case Borders::Bottom: set(Op::BorderBottom, r.row1, r.col1, r.row2, r.col2); break;
    case Borders::EdgeLeft: set(Op::BorderLeft, r.row1, r.col1, r.row2, r.col1); break;
    case Borders::EdgeRight: set(Op::BorderRight, r.row1, r.col2, r.row2, r.col2); break;
    case Borders::EdgeTop: set(Op::BorderTop, r.row1, r.col1, r.row1, r.col2); break;
    case Borders::EdgeBottom: set(Op::BorderBottom, r.row2, r.col1, r.row2, r.col2); break;
    case Borders::InsideVertical:
        // Both cells beside an inner line carry it.
        set(Op::BorderRight, r.row1, r.col1, r.row2, r.col2 - 1);
        set(Op::BorderLeft, r.row1, r.col1 + 1, r.row2, r.col2);
        break;
    case Borders::InsideHorizontal:
        set(Op::BorderBottom, r.row1, r.col1, r.row2 - 1, r.col2);
        set(Op::BorderTop, r.row1 + 1, r.col1, r.row2, r.col2);
        break;
    }
    return *this;
}

bool Range::merge()
{
    if (!sheet_)
        return false;
    const CellRange r = sheet_->usable(cells_);
    // A single cell needs no merge and counts as merged.
    if (r.row1 == r.row2 && r.col1 == r.col2)
        return true;
    // A range that overlaps a merge already made is refused and nothing changes.
    for (const CellRange& m : sheet_->merges_) {
        if (m.intersects(r))
            return false;
    }
    // Every cell but the top-left loses its value; the styles stay.
    for (int row = r.row1; row <= r.row2; ++row) {
        for (int column = r.col1; column <= r.col2; ++column) {
            if (row != r.row1 || column != r.col1)
                sheet_->at(row, column).kind = Sheet::Kind::Empty;
        }
    }
    sheet_->merges_.push_back(r);
    return true;
}

Range& Range::setColumnWidth(double characters)
{
    // Widths outside 0 to 255 characters are ignored; when the list of widths grows, the columns
    // between get -1, unset.
    if (!sheet_ || !(characters >= 0 && characters <= 255))
        return *this;
    const CellRange r = sheet_->usable(cells_);
    auto& widths = sheet_->widths_;
    if (widths.size() < size_t(r.col2))
        widths.resize(size_t(r.col2), -1);
    for (int column = r.col1; column <= r.col2; ++column)
        widths[size_t(column) - 1] = characters;
    return *this;
}

Range& Range::setRowHeight(double points)
{
    // Heights outside 0 to 409 points are ignored; rows are created where missing so the height
    // has a place, and the growth is charged.
    if (!sheet_ || !(points >= 0 && points <= 409))
        return *this;
    const CellRange r = sheet_->usable(cells_);
    for (int row = r.row1; row <= r.row2; ++row) {
        Sheet::Block& b = sheet_->blockOf(row, true);
        const size_t at = rowInBlock(row);
        if (b.rows.size() <= at) {
            const qint64 grown = qint64(at + 1 - b.rows.size()) * qint64(sizeof(Sheet::RowData));
            b.rows.resize(at + 1);
            sheet_->account(b, grown);
        }
        b.rows[at].height = points;
    }
    return *this;
}

// --- Workbook ----------------------------------------------------------------------------------

Workbook::Workbook(int sheets) : d_(std::make_unique<BookData>())
{
    // The default style is interned first, so it is id 0, the style of every cell never formatted.
    // Sheets are named Sheet1 to SheetN, and sheetsEverAdded starts at N, so addSheet goes on with
    // SheetN+1.
    d_->intern(Style());
    for (int i = 1; i <= sheets; ++i)
        appendSheet(QStringLiteral("Sheet%1").arg(i));
    d_->sheetsEverAdded = std::max(sheets, 0);
}

Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

int Workbook::sheetCount() const { return int(d_->sheets.size()); }

// Positions count from 1.
Sheet& Workbook::sheet(int position) { return *d_->sheets.at(size_t(position) - 1); }

const Sheet& Workbook::sheet(int position) const { return *d_->sheets.at(size_t(position) - 1); }

Sheet* Workbook::sheet(const QString& name)
{
    // The first sheet whose name matches with letter case ignored; nullptr when none does.
    for (const auto& s : d_->sheets) {
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    }
    return nullptr;
}

int Workbook::position(const Sheet& sheet) const
{
    for (size_t i = 0; i < d_->sheets.size(); ++i) {
        if (d_->sheets[i].get() == &sheet)
            return int(i) + 1;
    }
    // 0 when the sheet is not in this workbook.
    return 0;
}

Sheet& Workbook::addSheet()
{
    const int number = ++d_->sheetsEverAdded;
    auto sheet = std::make_unique<Sheet>(d_.get(), QString());
    Sheet& added = *sheet;
    // The new sheet goes at the active index, in front of the active sheet; active keeps its
    // index, so the new sheet becomes the active one. Its name comes from the counter and setName
    // makes it unique, such as "Sheet4 (2)" when a sheet is already named Sheet4.
    d_->sheets.insert(d_->sheets.begin() + d_->active, std::move(sheet));
    added.setName(QStringLiteral("Sheet%1").arg(number));
    return added;
}

Sheet& Workbook::activeSheet() { return *d_->sheets[size_t(d_->active)]; }

const Sheet& Workbook::activeSheet() const { return *d_->sheets[size_t(d_->active)]; }

void Workbook::activate(Sheet& sheet)
{
    const int p = position(sheet);
    // A sheet of another workbook leaves the active sheet as it is.
    if (p > 0)
        d_->active = p - 1;
}

Sheet& Workbook::appendSheet(const QString& name)
{
    // Appended at the end; the active index does not move.
    d_->sheets.push_back(std::make_unique<Sheet>(d_.get(), QString()));
    Sheet& added = *d_->sheets.back();
    added.setName(name);
    return added;
}

int Workbook::styleCount() const { return int(d_->styles.size()); }

Style Workbook::styleById(quint32 id) const { return d_->styles.at(id); }

quint32 Workbook::styleId(const Style& style) { return d_->intern(style); }

void Workbook::setMemoryLimit(size_t bytes)
{
    d_->memoryLimit = bytes;
    // Lowering the limit below what is in memory spills blocks at once.
    if (d_->resident > bytes)
        d_->relieve();
}

} // namespace core::xlsx
