/*
 * Provides shared widgets and helpers for the rule editors. WorkTypeChoice is a combo box that
 * holds the listed work types and can show one extra, disabled entry for a stored type that is no
 * longer listed. SeekGrid displays a UserSeekList and keeps the list's current user in step with
 * the grid. SeekGrid keeps marks in multi-selection mode across sorts by remembering the marked
 * cards. The layout and list helpers place label pairs, fill a list at a kept row and return
 * selected rows for removal.
 */
#include "rules/WindowParts.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSet>
#include <QStandardItemModel>

#include <algorithm>

namespace rules {

// --- Work-type choice ------------------------------------------------------------------------

WorkTypeChoice::WorkTypeChoice(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    // The operator's choice of a listed type ends the showing of an unlisted one.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // An index past types_ is the extra entry, which is disabled and so cannot normally be
        // chosen. Only a listed type removes it.
        if (index < types_.size())
            dropExtra();
    });
}

void WorkTypeChoice::setWorkTypes(const QStringList& types)
{
    // clear() also removes any extra entry that showType added.
    types_ = types;
    clear();
    addItems(types);
}

void WorkTypeChoice::dropExtra()
{
    while (count() > types_.size())
        removeItem(count() - 1);
}

void WorkTypeChoice::showType(const QString& type)
{
    dropExtra();
    // The comparison trims both sides, so a stored type with trailing spaces still selects its
    // listed entry.
    for (int i = 0; i < types_.size(); ++i)
        if (types_[i].trimmed() == type.trimmed()) {
            setCurrentIndex(i);
            return;
        }
    // The extra entry is made unselectable, so the operator cannot choose it again. listedType()
    // returns empty for it, which makes save() refuse the template.
    addItem(type.trimmed());
    if (auto* m = qobject_cast<QStandardItemModel*>(model()))
        if (QStandardItem* item = m->item(count() - 1))
            item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    setCurrentIndex(count() - 1);
}

void WorkTypeChoice::chooseFirst()
{
    dropExtra();
    // With no loaded types, this leaves no entry current.
    setCurrentIndex(types_.isEmpty() ? -1 : 0);
}

QString WorkTypeChoice::listedType() const
{
    const int i = currentIndex();
    return i >= 0 && i < types_.size() ? types_[i] : QString();
}

// --- User list -------------------------------------------------------------------------------

SeekGrid::SeekGrid(UserSeekList* users, bool marks, QWidget* parent) : ui::ListGrid(parent), users_(users), marks_(marks)
{
    setObjectName(QStringLiteral("TDBGSeek"));
    setColumns({ui::GridColumn{QStringLiteral("카드번호"), 1200}.showing(ui::ValueKind::Card),
                {QStringLiteral("사용자명"), 1400, Qt::AlignLeft},
                {QStringLiteral("부서코드"), 900},
                {QStringLiteral("부서명"), 1600, Qt::AlignLeft}});
    setSelectionMode(marks ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    // The list orders itself: a heading click sorts the loaded users, not the grid's rows.
    setHeaderSorting(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &SeekGrid::headingClicked);
    // moving_ is set while the grid changes its own rows, so programmatic moves such as setRows do
    // not overwrite the list's current user.
    connect(this, &ui::ListGrid::currentRowChanged, this, [this](int row) {
        if (!moving_)
            users_->setCurrent(row);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        emit cardChosen(cell(index.row(), UserSeekList::Card));
    });
}

void SeekGrid::refresh()
{
    QList<QStringList> rows;
    rows.reserve(users_->size());
    for (const SeekUser& u : users_->users())
        rows.append({u.card, u.name, u.deptCode, u.deptName});
    moving_ = true;
    // setRows may move the grid's current row, and moving_ keeps that move from reaching users_.
    setRows(rows);
    moving_ = false;
    horizontalHeader()->setSortIndicator(users_->sortColumn(), Qt::AscendingOrder);
    showCurrent();
}

void SeekGrid::showCurrent()
{
    const int row = users_->current();
    moving_ = true;
    if (!marks_) {
        setCurrentRow(row);
    } else if (row >= 0) {
        const QModelIndex target = model()->index(row, 0);
        // In mark mode, the current index moves with NoUpdate, so showing the current user leaves
        // the operator's marks unchanged.
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        scrollTo(target);
    }
    moving_ = false;
}

QStringList SeekGrid::markedCards() const
{
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows.append(i.row());
    // The cards are returned in row order, whatever order the rows were marked in.
    std::sort(rows.begin(), rows.end());
    QStringList cards;
    for (int r : rows)
        cards.append(cell(r, UserSeekList::Card));
    return cards;
}

void SeekGrid::headingClicked(int column)
{
    // Marks stay with their users through the new order.
    const QStringList marked = marks_ ? markedCards() : QStringList();
    users_->sortBy(column);
    refresh();
    if (marked.isEmpty())
        return;
    const QSet<QString> cards(marked.begin(), marked.end());
    for (int r = 0; r < rowCount(); ++r)
        if (cards.contains(cell(r, UserSeekList::Card)))
            selectionModel()->select(model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// --- Layout helpers --------------------------------------------------------------------------

QLabel* addLabelled(QGridLayout* grid, int row, int column, const QString& labelName, const QString& caption,
                    QWidget* field)
{
    auto* label = new QLabel(caption);
    label->setObjectName(labelName);
    grid->addWidget(label, row, column);
    // A null field adds only the label. Otherwise the field goes in the next column.
    if (field)
        grid->addWidget(field, row, column + 1);
    return label;
}

void fillList(ui::ListGrid* list, const QList<QStringList>& rows, int current, int sortColumn)
{
    list->setRows(rows);
    if (rows.isEmpty())
        return;
    const int last = int(rows.size()) - 1;
    // A negative current selects the last row, and a current past the end is clamped to it. For
    // example, current 7 with 5 rows selects row 4.
    list->setCurrentRow(current < 0 ? last : std::min(current, last));
    ui::SortFilledRows(list, sortColumn, Qt::AscendingOrder);
}

QList<int> selectedRowsBottomUp(const ui::ListGrid* list)
{
    QList<int> rows;
    for (const QModelIndex& i : list->selectionModel()->selectedRows())
        rows.append(i.row());
    // Descending order lets the caller remove rows one by one without shifting the indexes still
    // to be removed.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}

} // namespace rules
