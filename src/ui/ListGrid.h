#pragma once
// The list grid of the list windows: one header row and a row of texts per record, in the look
// the windows share (header 350 twips high, bold; rows 300 twips, 10 points; light grey
// colours). Rows come from a query (load) or are written one by one (appendRow, setRow); the
// grid holds its texts in one model, without a widget or item object per row, so a list of
// 100,000 rows costs its texts and nothing more. The grid is read-only unless a column is
// declared editable.
//
// One row is current at a time (currentRow, -1 when none); every change of it, by mouse,
// keyboard or program, emits currentRowChanged, which is where a window fills its editor.
//
// A click on a column header sorts by that column, first ascending, then alternating: the rows
// down to the last one whose cell in that column is not blank are sorted and the rows after it
// keep their places at the end (SortFilledRows). With a row limit set (setSortRowLimit, 4096 in
// the windows that ask for it), a list longer than the limit is sorted whole instead, as the
// grid's own sort does. Sorting keeps the current and selected records selected. Texts sort as
// numbers when both cells are numbers, else alphabetically without regard to letter case; rows
// that compare equal keep their order.
//
// A column is never narrower than its caption nor than the widest value of the kind it shows
// (a card, a date, a time, ...) at the grid's fonts: the widths in twips were chosen for the
// fonts of another screen, and a cut value ("2026-1…") is a value the operator cannot read.
// The fit is measured again whenever the grid's or its header's font or style changes.
#include "ui/ValueKinds.h"

#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <QHeaderView>
#include <QPointer>
#include <QStringList>
#include <QTableView>

class QSqlQuery;

namespace ui {

struct GridColumn {
    QString caption;
    int widthTwips = 1500;
    Qt::Alignment alignment = Qt::AlignHCenter;
    bool hidden = false;
    // The query column whose value this column shows (load); empty: the query column of the
    // same position.
    QString field = QString();
    bool editable = false;
    ValueKind kind = ValueKind::Text;

    // This column showing values of a kind: {"출근일자", 1100}.showing(ValueKind::Date).
    GridColumn showing(ValueKind k) const
    {
        GridColumn c = *this;
        c.kind = k;
        return c;
    }
};

// The width in pixels at which a column of a table view shows its caption and every value of
// its kind uncut, at the view's fonts, style and cell margins; at least the design width. A
// design width of 0 keeps the column out of view (0).
int fittedColumnWidth(const QTableView* view, int column, int widthTwips, ValueKind kind);
// Sets that width (the columns of table views that are not a ListGrid).
void fitColumn(QTableView* view, int column, int widthTwips, ValueKind kind = ValueKind::Text);

// The rows of a grid as texts. Used through ListGrid; public for the grid's users that need
// the model (a proxy, a second view).
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }

    // Replaces every row.
    void setRows(QList<QStringList> rows);
    // Replaces every row with the records of an executed query, read to its end.
    bool load(QSqlQuery& query);
    int appendRow(const QStringList& cells);
    void setRow(int row, const QStringList& cells);
    void removeRows(int row, int count);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QStringList row(int row) const;

    // Sorts rows first .. last (inclusive) by column; the others stay where they are.
    void sortRange(int column, Qt::SortOrder order, int first, int last);
    // The text colour of each row is named by its cell in this (hidden) column ("#ff0000"); an
    // empty cell keeps the grid's colour. -1: none.
    void setColourColumn(int column) { colourColumn_ = column; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The whole list by column (the grid's own sort).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QStringList fitted(const QStringList& cells) const;
    QList<GridColumn> columns_;
    QList<QStringList> rows_;
    int colourColumn_ = -1;
};

class ListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent = nullptr);

    GridModel* gridModel() const { return model_; }
    void setColumns(const QList<GridColumn>& columns);

    // Rows (see GridModel). After a load or setRows no row is current.
    bool load(QSqlQuery& query);
    void setRows(QList<QStringList> rows);
    int appendRow(const QStringList& cells) { return model_->appendRow(cells); }
    void setRow(int row, const QStringList& cells) { model_->setRow(row, cells); }
    void setColourColumn(int column) { model_->setColourColumn(column); }
    QString cell(int row, int column) const { return model_->cell(row, column); }
    void setCell(int row, int column, const QString& text) { model_->setCell(row, column, text); }
    int rowCount() const { return model_->rowCount(); }
    // Removes a row; the row that takes its place becomes current, or the new last row when it
    // was the last (no row when the list is empty).
    void removeRow(int row);

    int currentRow() const;
    // Makes a row current (and the only selected one) and scrolls it into view; -1: none.
    void setCurrentRow(int row);

    // Header clicks sort by column (default on).
    void setHeaderSorting(bool on);
    // Rows above which a header click sorts the whole list (0: no limit).
    void setSortRowLimit(int rows) { sortRowLimit_ = rows; }
    int sortRowLimit() const { return sortRowLimit_; }
    // What a click on the header of column does with this order.
    void sortByHeader(int column, Qt::SortOrder order);

    // Sets every column's width anew: its width in twips, widened to its caption and its kind
    // (see fittedColumnWidth). The grid runs it itself when its columns, its fonts or its style
    // change; a window that puts another header on the grid runs it afterwards.
    void fitColumns();

signals:
    void currentRowChanged(int row);
    // After every sort by a header (or sortByHeader).
    void sorted(int column, Qt::SortOrder order);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void headerClicked(int column);
    // Emits currentRowChanged when the current record is another than when last told.
    void noteCurrent();
    GridModel* model_;
    QPointer<QHeaderView> watchedHeader_;
    QPersistentModelIndex lastCurrent_;
    bool hadCurrent_ = false;
    bool removing_ = false;
    bool headerSorting_ = true;
    int sortRowLimit_ = 0;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// The after-sort step of the list windows: the rows from the first down to the last one whose
// cell in column is not blank are sorted by that column in order, so rows left blank in that
// column stay at the end; the selection is kept. When the grid has a row limit and more rows
// than it, the whole list is sorted instead (the grid's own sort stands).
void SortFilledRows(ListGrid* grid, int column, Qt::SortOrder order);

} // namespace ui
