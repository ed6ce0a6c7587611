/*
 * Shows the stored meals of the period set in the meal-count window, read once in the constructor,
 * in a read-only list. Clicking a header re-sorts the list through MealResults. After each sort,
 * showRows rebuilds every cell from MealResults and restores the current row from the index that
 * sortBy returns.
 */
#include "meals/MealResultsWindow.h"

#include "core/Clock.h"
#include "core/WindowRegistry.h"
#include "meals/MealCountWindow.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

CHRONAL_REGISTER_WINDOW(meals::MealResultsWindow, "frm식수결과")

namespace meals {

namespace {

// The amount is drawn in the list's normal colours, also in the highlighted current row.
class PlainCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base fill covers the highlight drawn underneath, and initStyleOption clears the selected
    // state so the text keeps its normal colour.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The list has drawn the row's highlight under the cell already.
        painter->fillRect(option.rect, option.palette.base());
        QStyledItemDelegate::paint(painter, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_Selected;
    }
};

// The period of the meal-count window that opened the view.
void periodOfCount(QDate* start, QDate* end)
{
    // Uses the open meal-count window when one is loaded; otherwise both dates fall back to
    // yesterday.
    if (auto* counts = qobject_cast<MealCountWindow*>(core::loadedWindow(kMealCountWindow))) {
        *start = counts->startDate();
        *end = counts->endDate();
        return;
    }
    const QDate today = core::now().date();
    *start = *end = MealCounter::defaultEnd(today);
}

} // namespace

MealResultsWindow::MealResultsWindow(QWidget* parent)
    : QWidget(parent), list_(new ui::ListGrid(this)), header_(ui::MarkedHeader::install(list_))
{
    setObjectName(kMealResultsWindow);
    resize(ui::twipsToPixels(11025), ui::twipsToPixels(7155));

    // The list's own header sort gives way to the sort of this view: always ascending, the
    // current meal kept, the sort column marked.
    connect(header_, &QHeaderView::sectionClicked, this, &MealResultsWindow::sortByColumn);

    list_->setObjectName(QStringLiteral("TDBGData"));
    // Widths follow the column order of kResultColumns; the loop indexes this array by c, so it
    // needs one entry per column.
    const int widths[] = {800, 1200, 1300, 1600, 1400, 1200, 1400, 1400};
    QList<ui::GridColumn> columns;
    for (int c = 0; c < kResultColumns.size(); ++c)
        columns.append({kResultColumns.at(c), widths[c],
                        c == 0 || c == kAmountColumn ? Qt::Alignment(Qt::AlignRight) : Qt::Alignment(Qt::AlignHCenter)});
    columns[2].kind = ui::ValueKind::Card;     // 카드번호
    columns[4].kind = ui::ValueKind::Date;     // 발생일자
    columns[5].kind = ui::ValueKind::Time;     // 발생시각
    list_->setColumns(columns);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only the amount column draws without the row highlight.
    list_->setItemDelegateForColumn(kAmountColumn, new PlainCellDelegate(list_));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);

    QDate start;
    QDate end;
    periodOfCount(&start, &end);
    setWindowTitle(MealResults::caption(start, end));
    // The result is not checked: a failed read is already logged and leaves an empty list, which
    // is then shown with no current row.
    results_.load(start, end);
    // Marks the name column, the column load resets the sort to.
    header_->setMarked(results_.sortColumn());
    showRows(results_.rows().isEmpty() ? -1 : 0);
}

int MealResultsWindow::markedColumn() const { return header_->marked(); }

void MealResultsWindow::showRows(int current)
{
    QList<QStringList> rows;
    rows.reserve(results_.rows().size());
    for (int r = 0; r < results_.rows().size(); ++r) {
        QStringList cells;
        for (int c = 0; c < kResultColumns.size(); ++c)
            cells << results_.text(r, c);
        rows.append(std::move(cells));
    }
    list_->setRows(std::move(rows));
    list_->setCurrentRow(current);
}

void MealResultsWindow::sortByColumn(int column)
{
    if (column < 0 || column >= kResultColumns.size())
        return;
    // The current meal is tracked by its ID because rows move during the sort; with no current
    // row, -1 is passed and sortBy then returns the last row.
    const int r = list_->currentRow();
    const qint64 id = r >= 0 ? results_.rows().at(r).id() : -1;
    const int current = results_.sortBy(column, id);
    header_->setMarked(column);
    showRows(current);
}

void MealResultsWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::keepAtTopLeftOnSite(this);
}

} // namespace meals
