/*
 * Holds list rows as string lists in GridModel and shows them in ListGrid, a table view with
 * single-row selection. Rows enter through load, setRows or appendRow, each padded or cut to the
 * column count. Sorting reorders rows in place through a stable sort of row positions and remaps
 * persistent indexes, so the selection follows its records. ListGrid tracks the current record by
 * a persistent index and emits currentRowChanged only when the record changes, not merely its row
 * number, holding the signal back while rows are being removed. Column widths are taken anew from
 * design twips, caption and value kind whenever the grid's or its header's font or style changes.
 */
#include "ui/ListGrid.h"

#include "ui/Widgets.h"

#include <QColor>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A cell's sort key: numbers by value, other texts alphabetically.
struct SortKey {
    bool number = false;
    double value = 0;
    QString text;
};

// Trims the cell first, so " 12 " sorts as the number 12; a text whose parsed value is not finite
// stays a text and sorts alphabetically.
SortKey keyOf(const QString& cell)
{
    SortKey k;
    k.text = cell.trimmed();
    bool ok = false;
    const double v = k.text.toDouble(&ok);
    if (ok && std::isfinite(v)) {
        k.number = true;
        k.value = v;
    }
    return k;
}

// Two numbers compare by value, so "9" comes before "10"; a number against a text compares as
// texts, by their characters.
int compareKeys(const SortKey& a, const SortKey& b)
{
    if (a.number && b.number)
        return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
    return a.text.compare(b.text, Qt::CaseInsensitive);
}

} // namespace

// Takes the largest of the design width, the header's size hint plus one for a column with a
// caption, and, for a kind other than Text, the widest value's advance plus both cell margins, the
// grid line and one pixel.
int fittedColumnWidth(const QTableView* view, int column, int widthTwips, ValueKind kind)
{
    // A column of no width is kept out of view.
    if (widthTwips <= 0)
        return 0;
    // One pixel beyond each measure: the views draw text at fractional widths.
    int width = twipsToPixels(widthTwips);
    const QHeaderView* header = view->horizontalHeader();
    if (header && column >= 0 && column < header->count()
        && !header->model()->headerData(column, Qt::Horizontal).toString().isEmpty())
        width = qMax(width, header->sectionSizeHint(column) + 1);
    if (kind != ValueKind::Text) {
        const QFontMetricsF metrics(view->font());
        // The view draws a cell's text inside these margins, and its grid line takes one more.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        // Rounded up: an advance of 71.3 counts as 72, and with a focus-frame margin of 1 (margin
        // 2) and the grid shown the column takes at least 72 + 4 + 1 + 1 = 78 pixels.
        const int value = int(std::ceil(metrics.horizontalAdvance(widestValue(kind, metrics))));
        width = qMax(width, value + 2 * margin + (view->showGrid() ? 1 : 0) + 1);
    }
    return width;
}

void fitColumn(QTableView* view, int column, int widthTwips, ValueKind kind)
{
    view->setColumnWidth(column, fittedColumnWidth(view, column, widthTwips, kind));
}

// --- GridModel -------------------------------------------------------------------------------

void GridModel::setColumns(const QList<GridColumn>& columns)
{
    // Existing rows are refitted to the new column count inside the reset, so no view reads a row
    // of the old length against the new columns.
    beginResetModel();
    columns_ = columns;
    for (QStringList& r : rows_)
        r = fitted(r);
    endResetModel();
}

// Pads with empty texts or drops trailing cells: with three columns {"a"} becomes {"a", "", ""}
// and {"a", "b", "c", "d"} becomes {"a", "b", "c"}; with no columns declared a row stays as given.
QStringList GridModel::fitted(const QStringList& cells) const
{
    if (columns_.isEmpty() || cells.size() == columns_.size())
        return cells;
    QStringList out = cells.mid(0, columns_.size());
    while (out.size() < columns_.size())
        out.append(QString());
    return out;
}

void GridModel::setRows(QList<QStringList> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    // Only rows of another length go through fitted; rows of the right size are kept as moved in.
    if (!columns_.isEmpty())
        for (QStringList& r : rows_)
            if (r.size() != columns_.size())
                r = fitted(r);
    endResetModel();
}

bool GridModel::load(QSqlQuery& query)
{
    // A query that is not active or not a SELECT leaves the rows untouched.
    if (!query.isActive() || !query.isSelect())
        return false;
    const QSqlRecord record = query.record();
    // With no columns declared, each query field becomes a column captioned with its field name,
    // read by position.
    if (columns_.isEmpty()) {
        QList<GridColumn> named;
        for (int i = 0; i < record.count(); ++i)
            named.append(GridColumn{record.fieldName(i)});
        setColumns(named);
    }
    QList<int> source;
    for (int c = 0; c < columns_.size(); ++c) {
        const QString& field = columns_[c].field;
        // Maps each grid column to a record position: a named field through indexOf (-1 when the
        // query lacks it), an unnamed one by its own position while the record has that many
        // fields; -1 gives an empty cell.
        source.append(field.isEmpty() ? (c < record.count() ? c : -1) : record.indexOf(field));
    }
    QList<QStringList> rows;
    while (query.next()) {
        QStringList r;
        r.reserve(source.size());
        for (int s : source)
            r.append(s < 0 ? QString() : query.value(s).toString());
        rows.append(std::move(r));
    }
    // A read error discards the rows read so far and keeps the old rows.
    if (query.lastError().type() != QSqlError::NoError)
        return false;
    setRows(std::move(rows));
    return true;
}

int GridModel::appendRow(const QStringList& cells)
{
    const int r = rows_.size();
    // Announced as a single insert, so views keep their current row and selection instead of
    // resetting.
    beginInsertRows(QModelIndex(), r, r);
    rows_.append(fitted(cells));
    endInsertRows();
    return r;
}

void GridModel::setRow(int row, const QStringList& cells)
{
    if (row < 0 || row >= rows_.size())
        return;
    rows_[row] = fitted(cells);
    emit dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)));
}

void GridModel::removeRows(int row, int count)
{
    // A range reaching past the end removes nothing, not a part of it.
    if (row < 0 || count <= 0 || row + count > rows_.size())
        return;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    rows_.remove(row, count);
    endRemoveRows();
}

QString GridModel::cell(int row, int column) const
{
    if (row < 0 || row >= rows_.size())
        return {};
    // A column past the row's end reads as an empty text.
    return rows_[row].value(column);
}

void GridModel::setCell(int row, int column, const QString& text)
{
    // Unlike cell, an out-of-range column is ignored here rather than padded.
    if (row < 0 || row >= rows_.size() || column < 0 || column >= rows_[row].size())
        return;
    rows_[row][column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

QStringList GridModel::row(int row) const { return row >= 0 && row < rows_.size() ? rows_[row] : QStringList(); }

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int GridModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (!columns_.isEmpty())
        return int(columns_.size());
    // Without declared columns the first row's length is the count.
    return rows_.isEmpty() ? 0 : int(rows_.first().size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (index.column() < columns_.size())
            return QVariant::fromValue(columns_[index.column()].alignment | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // The row's colour cell is read as a colour name by QColor; an empty cell returns nothing,
        // so the view's palette applies.
        if (colourColumn_ >= 0 && !cell(index.row(), colourColumn_).isEmpty())
            return QColor(cell(index.row(), colourColumn_));
        return {};
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only columns declared editable take edits; setCell then emits dataChanged for the cell.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    setCell(index.row(), index.column(), value.toString());
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (role == Qt::DisplayRole)
        return section < columns_.size() ? columns_[section].caption : QString();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() < columns_.size() && columns_[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

void GridModel::sort(int column, Qt::SortOrder order) { sortRange(column, order, 0, int(rows_.size()) - 1); }

void GridModel::sortRange(int column, Qt::SortOrder order, int first, int last)
{
    first = qMax(0, first);
    last = qMin(last, int(rows_.size()) - 1);
    // Bounds are clamped first, so a range reaching past the end sorts up to the last row; fewer
    // than two rows or a column out of range leaves the order as it is.
    if (column < 0 || column >= columnCount() || last <= first)
        return;
    const int n = last - first + 1;
    QList<SortKey> keys;
    keys.reserve(n);
    for (int i = first; i <= last; ++i)
        keys.append(keyOf(rows_[i].value(column)));
    // Row positions are sorted instead of rows, each key computed once; the stable sort keeps rows
    // with equal keys in their order.
    QList<int> byOrder(n);
    for (int i = 0; i < n; ++i)
        byOrder[i] = i;
    std::stable_sort(byOrder.begin(), byOrder.end(), [&](int a, int b) {
        const int c = compareKeys(keys[a], keys[b]);
        // Descending flips the comparison instead of reversing the result, so equal rows keep
        // their order in both directions.
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // byOrder[i] is the old offset of the row that goes to place i and newRow is its inverse: for
    // byOrder {2, 0, 1} rows move 2→0, 0→1, 1→2 and newRow becomes {1, 2, 0}.
    QList<QStringList> moved(n);
    QList<int> newRow(n);
    for (int i = 0; i < n; ++i) {
        moved[i] = std::move(rows_[first + byOrder[i]]);
        newRow[byOrder[i]] = first + i;
    }
    for (int i = 0; i < n; ++i)
        rows_[first + i] = std::move(moved[i]);
    // Selected and current rows follow their records.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& idx : from) {
        const int r = idx.row();
        // Indexes outside the sorted range keep their places.
        to.append(r >= first && r <= last ? index(newRow[r - first], idx.column()) : idx);
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// --- ListGrid --------------------------------------------------------------------------------

ListGrid::ListGrid(QWidget* parent) : QTableView(parent), model_(new GridModel(this))
{
    // While rows go, the selection model moves the current row under the old row numbers; the
    // change is told once the rows are gone. Connected before the selection model exists, so
    // that this runs first.
    connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { removing_ = true; });
    // Clearing the flag before noteCurrent reports the record that ends up current, after the
    // selection model has moved it.
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] {
        removing_ = false;
        noteCurrent();
    });
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setWordWrap(false);
    setAlternatingRowColors(false);

    // Set before fitColumns at the constructor's end, so the first widths are measured at these
    // fonts.
    QFont rows = font();
    rows.setPointSize(10);
    setFont(rows);
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(247, 247, 247));
    p.setColor(QPalette::Text, QColor(107, 107, 107));
    setPalette(p);

    // Rows of one height: the view then needs no measuring per row, however long the list.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(twipsToPixels(300));

    QHeaderView* header = horizontalHeader();
    QFont captions = header->font();
    captions.setPointSize(10);
    captions.setBold(true);
    header->setFont(captions);
    QPalette hp = header->palette();
    hp.setColor(QPalette::ButtonText, QColor(27, 27, 27));
    header->setPalette(hp);
    header->setFixedHeight(twipsToPixels(350));
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setHighlightSections(false);
    // Makes the headers clickable and shows the indicator; the clicks themselves reach
    // headerClicked.
    setHeaderSorting(true);

    connect(header, &QHeaderView::sectionClicked, this, &ListGrid::headerClicked);
    // Runs once with no columns yet, which installs the header's event filter.
    fitColumns();
}

void ListGrid::setColumns(const QList<GridColumn>& columns)
{
    model_->setColumns(columns);
    // Hidden flags are applied before fitting; noteCurrent then reports the reset, which leaves no
    // current row.
    for (int c = 0; c < columns.size(); ++c)
        setColumnHidden(c, columns[c].hidden);
    fitColumns();
    noteCurrent();
}

void ListGrid::fitColumns()
{
    QHeaderView* header = horizontalHeader();
    // The filter goes on once per header object; a header set later is picked up by the next
    // fitColumns, and QPointer reads as null once a watched header is deleted.
    if (header != watchedHeader_) {
        header->installEventFilter(this);
        watchedHeader_ = header;
    }
    const QList<GridColumn>& columns = model_->columns();
    for (int c = 0; c < columns.size(); ++c) {
        const GridColumn& column = columns[c];
        // A hidden column keeps its plain design width without fitting.
        setColumnWidth(c, column.hidden ? twipsToPixels(column.widthTwips)
                                        : fittedColumnWidth(this, c, column.widthTwips, column.kind));
    }
}

void ListGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // Fonts and styles change every measure, so the widths are taken again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitColumns();
}

bool ListGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Catches font and style changes of the header, which the view's own changeEvent does not
    // receive.
    if (watched == horizontalHeader() && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        fitColumns();
    return QTableView::eventFilter(watched, event);
}

bool ListGrid::load(QSqlQuery& query)
{
    const bool ok = model_->load(query);
    // The reset leaves no current index, so noteCurrent reports -1 when a row was current.
    noteCurrent();
    return ok;
}

void ListGrid::setRows(QList<QStringList> rows)
{
    model_->setRows(std::move(rows));
    noteCurrent();
}

void ListGrid::removeRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // Read before the removal, since the selection model moves the current row during it.
    const int current = currentRow();
    model_->removeRows(row, 1);
    // Removing row 4 of 5 makes row 3 current; an emptied list gives -1, which clears the
    // selection.
    if (current == row)
        setCurrentRow(qMin(row, rowCount() - 1));
    noteCurrent();
}

int ListGrid::currentRow() const
{
    const QModelIndex c = currentIndex();
    return c.isValid() ? c.row() : -1;
}

void ListGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        // clear() drops both the selection and the current index, so noteCurrent reports -1.
        selectionModel()->clear();
        noteCurrent();
        return;
    }
    // Keeps the column the cursor was in, stepping right past hidden columns; the last column is
    // taken even when hidden.
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    while (column < model_->columnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex target = model_->index(row, column);
    // ClearAndSelect with Rows leaves the new row the only selected one.
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
    noteCurrent();
}

void ListGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Every current-index change, moves between cells of one row included, passes through
    // noteCurrent, which drops those that keep the record.
    noteCurrent();
}

void ListGrid::noteCurrent()
{
    if (removing_)
        return;
    const QModelIndex c = currentIndex();
    // The record is tracked by its first-column index, so moving across cells of one row is no
    // change.
    const QPersistentModelIndex record = c.isValid() ? QPersistentModelIndex(c.sibling(c.row(), 0)) : QPersistentModelIndex();
    // The same record at another place (after a sort) is no change; a removed record is.
    if (record.isValid() == hadCurrent_ && (!record.isValid() || record == lastCurrent_))
        return;
    lastCurrent_ = record;
    hadCurrent_ = record.isValid();
    // A removed record's persistent index turns invalid and no longer equals the new one, so the
    // row after a deletion is told even at the same number.
    emit currentRowChanged(hadCurrent_ ? record.row() : -1);
}

void ListGrid::setHeaderSorting(bool on)
{
    headerSorting_ = on;
    horizontalHeader()->setSectionsClickable(on);
    horizontalHeader()->setSortIndicatorShown(on);
}

void ListGrid::headerClicked(int column)
{
    if (!headerSorting_)
        return;
    // A click on the column last sorted ascending sorts it descending; any other click, a third on
    // the same column included, sorts ascending.
    const Qt::SortOrder order =
        column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortByHeader(column, order);
}

void ListGrid::sortByHeader(int column, Qt::SortOrder order)
{
    SortFilledRows(this, column, order);
    // Set here rather than in headerClicked, so a window calling sortByHeader directly alternates
    // like a click.
    sortColumn_ = column;
    sortOrder_ = order;
    horizontalHeader()->setSortIndicator(column, order);
    emit sorted(column, order);
}

void SortFilledRows(ListGrid* grid, int column, Qt::SortOrder order)
{
    GridModel* m = grid->gridModel();
    const int rows = m->rowCount();
    const bool updates = grid->updatesEnabled();
    // Repainting is held off during the sort and restored to its earlier state, not simply turned
    // on.
    grid->setUpdatesEnabled(false);
    // Past the limit the whole list is sorted, blank cells included among the others.
    if (grid->sortRowLimit() > 0 && rows > grid->sortRowLimit()) {
        m->sort(column, order);
    } else {
        int last = rows - 1;
        // Scans up for the last row whose cell is not blank after trimming: with cells "b", "",
        // "a", "", "" it stops at 2, rows 0 to 2 are sorted (the blank first when ascending) and
        // rows 3 and 4 stay.
        while (last >= 0 && m->cell(last, column).trimmed().isEmpty())
            --last;
        // A filled part of one row or none needs no sort.
        if (last > 0)
            m->sortRange(column, order, 0, last);
    }
    grid->setUpdatesEnabled(updates);
}

} // namespace ui
