/*
 * Binds the operator accounts list and editor to OperatorAccounts, which does all reading and
 * writing. The constructor builds a three-column table, three text fields, three grade options and
 * five command buttons, then fills the table through ListOperatorRows. Moving the current cell
 * calls ShowOperatorRow, which copies that row into the fields. runButton sends each button to its
 * action; save and remove change the table in place from the outcome OperatorAccounts returns,
 * without reading the whole list again. Several steps block the table's signals and then call
 * ShowOperatorRow once, so the fields are filled a single time.
 */
#include "shell/OperatorAccountsWindow.h"

#include "core/State.h"
#include "core/WindowRegistry.h"
#include "shell/MainWindowLogic.h"
#include "ui/FieldOrder.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Registers the class under the system name that is also set as the object name below, so the
// registry and the shortcut lists can open it by that name.
CHRONAL_REGISTER_WINDOW(shell::OperatorAccountsWindow, "frm사용자코드")

namespace shell {

namespace {
// Column positions of the table; ColumnCount is the number of columns because it follows the last
// one.
enum Column { ColCode, ColName, ColGrade, ColumnCount };
} // namespace

// list_ is created first in the initializer list so that every later step can configure it.
OperatorAccountsWindow::OperatorAccountsWindow(QWidget* parent) : QWidget(parent), list_(new QTableWidget(this))
{
    ui::keepTabOrderByPosition(this);
    setObjectName(QStringLiteral("frm사용자코드"));
    setWindowTitle(QStringLiteral("사용자코드"));
    // Sizes are given in twips and converted to pixels by twipsToPixels; the same unit is used for
    // header height, row height and column widths.
    resize(twipsToPixels(11025), twipsToPixels(7155));
    QPalette pal = palette();
    if (core::G().gBackColor.isValid())
        pal.setColor(QPalette::Window, core::G().gBackColor);
    setPalette(pal);
    setAutoFillBackground(true);

    // The list: code, name and grade. Passwords are never listed.
    list_->setObjectName(QStringLiteral("VSFGData"));
    // Column count and header labels must match the Column enum order: code, name, grade.
    list_->setColumnCount(ColumnCount);
    list_->setHorizontalHeaderLabels({QStringLiteral("사용자코드"), QStringLiteral("사용자성명"), QStringLiteral("사용자등급")});
    QFont headerFont = list_->horizontalHeader()->font();
    headerFont.setBold(true);
    headerFont.setPointSize(10);
    list_->horizontalHeader()->setFont(headerFont);
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    list_->horizontalHeader()->setFixedHeight(twipsToPixels(350));
    list_->verticalHeader()->setDefaultSectionSize(twipsToPixels(300));
    list_->verticalHeader()->hide();
    // Widths are passed in twips like the other sizes here; ui::fitColumn applies them.
    ui::fitColumn(list_, ColCode, 2000);
    ui::fitColumn(list_, ColName, 3000);
    ui::fitColumn(list_, ColGrade, 2000);
    // Whole rows, only one at a time and no in-place editing; all edits go through the fields
    // below.
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->horizontalHeader()->setSortIndicatorShown(true);
    // A header click sorts by that column in the order the sort indicator currently shows.
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const Qt::SortOrder order = list_->horizontalHeader()->sortIndicatorOrder();
        list_->sortItems(column, order);
    });
    // Every change of current cell, whether by click, sort or setCurrentCell without a signal
    // blocker, refills the fields from the new row.
    connect(list_, &QTableWidget::currentCellChanged, this, [this] { ShowOperatorRow(); });

    // Rows 0 to 2 of the grid hold code, name and password, with maximum lengths of 10, 20 and 10
    // characters; row 3 holds the grade options.
    auto* fields = new QGridLayout;
    const QString labels[] = {QStringLiteral("사용자코드"), QStringLiteral("사용자성명"), QStringLiteral("비밀번호")};
    const int limits[] = {10, 20, 10};
    for (int i = 0; i < 3; ++i) {
        fields_[i] = new ui::SelectAllLineEdit(this);
        fields_[i]->setObjectName(QStringLiteral("txtField(%1)").arg(i));
        fields_[i]->setMaxLength(limits[i]);
        fields->addWidget(new QLabel(labels[i], this), i, 0);
        fields->addWidget(fields_[i], i, 1);
    }
    // fields_[2] is the password field, so its input is echoed as stars.
    ui::echoAsStars(fields_[2]);

    auto* gradeRow = new QHBoxLayout;
    // The group makes the three options exclusive; each button's id equals its index, the same
    // number selectedOption returns.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        grades_[i] = new QRadioButton(gradeCaption(i), this);
        grades_[i]->setObjectName(QStringLiteral("opt등급(%1)").arg(i));
        group->addButton(grades_[i], i);
        gradeRow->addWidget(grades_[i]);
    }
    gradeRow->addStretch();
    fields->addWidget(new QLabel(QStringLiteral("사용자등급"), this), 3, 0);
    fields->addLayout(gradeRow, 3, 1);

    // Button 0 at the left; 2 to 5 at the right. There is no button 1.
    auto* buttons = new QHBoxLayout;
    const QString captions[] = {QStringLiteral("신규"), QString(), QStringLiteral("저장"), QStringLiteral("엑셀"),
                                QStringLiteral("삭제"), QStringLiteral("닫기")};
    // Index 1 is skipped, so buttons_[1] stays null from its default initialization; the lambda
    // passes the fixed index on to runButton.
    for (int i : {0, 2, 3, 4, 5}) {
        buttons_[i] = new ui::CommandButton(captions[i], this);
        buttons_[i]->setObjectName(QStringLiteral("SScmdButton(%1)").arg(i));
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { runButton(i); });
    }
    // Button 0 sits alone at the left, the stretch pushes 2 to 5 to the right.
    buttons->addWidget(buttons_[0]);
    buttons->addStretch();
    for (int i : {2, 3, 4, 5})
        buttons->addWidget(buttons_[i]);

    // The list gets stretch factor 1, so it alone takes any extra height.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // Fills the list at construction, which also shows the first row or clears the fields when
    // there are none.
    ListOperatorRows();
}

// Returns null for index 1 and for any index outside 0 to 5.
ui::CommandButton* OperatorAccountsWindow::button(int index) const
{
    return index >= 0 && index < 6 ? buttons_[index] : nullptr;
}

// No range check: index must be 0, 1 or 2 (code, name, password).
ui::SelectAllLineEdit* OperatorAccountsWindow::field(int index) const { return fields_[index]; }

QRadioButton* OperatorAccountsWindow::gradeOption(int index) const { return grades_[index]; }

// Writes the three cells of row r; the grade is shown by its caption, and ShowOperatorRow maps
// that caption back to an option.
void OperatorAccountsWindow::setRow(int r, const OperatorRow& row)
{
    // With sorting on, each setItem could re-sort and move row r before its other cells are set;
    // sorting is switched off for the three writes and restored afterwards.
    const bool sorting = list_->isSortingEnabled();
    list_->setSortingEnabled(false);
    auto cell = [](const QString& text, Qt::Alignment align) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(align | Qt::AlignVCenter);
        return item;
    };
    list_->setItem(r, ColCode, cell(row.code, Qt::AlignHCenter));
    list_->setItem(r, ColName, cell(row.name, Qt::AlignLeft));
    list_->setItem(r, ColGrade, cell(gradeCaption(row.grade), Qt::AlignHCenter));
    list_->setSortingEnabled(sorting);
}

void OperatorAccountsWindow::appendRow(const OperatorRow& row)
{
    // The new row is added after the last one and then filled through setRow.
    const int r = list_->rowCount();
    list_->insertRow(r);
    setRow(r, row);
}

// Replaces the whole table with the rows OperatorAccounts returns.
void OperatorAccountsWindow::ListOperatorRows()
{
    const QList<OperatorRow> rows = accounts_.ListOperatorRows();
    // While the signals are blocked, clearing and refilling do not call ShowOperatorRow for each
    // intermediate current cell.
    const QSignalBlocker block(list_);
    list_->setRowCount(0);
    // With no accounts, the fields are cleared and the table stays empty.
    if (rows.isEmpty()) {
        ClearOperatorFields();
        return;
    }
    for (const OperatorRow& row : rows)
        appendRow(row);
    // The list is sorted by code ascending, and the header indicator is set to match so that the
    // next header click starts from that order.
    list_->sortItems(ColCode, Qt::AscendingOrder);
    list_->horizontalHeader()->setSortIndicator(ColCode, Qt::AscendingOrder);
    // Row 0 is made current under the blocker, so ShowOperatorRow is called explicitly once after
    // it.
    list_->setCurrentCell(0, ColCode);
    ShowOperatorRow();
}

// Copies the current row into the fields; with no valid current row the fields are cleared
// instead.
void OperatorAccountsWindow::ShowOperatorRow()
{
    const int r = list_->currentRow();
    // currentRow is -1 when nothing is current, for example after the last row is removed.
    if (r < 0 || r >= list_->rowCount()) {
        ClearOperatorFields();
        return;
    }
    fields_[0]->setText(list_->item(r, ColCode)->text());
    fields_[1]->setText(list_->item(r, ColName)->text());
    // The stored password is never shown; an empty field keeps it when saved.
    fields_[2]->clear();
    // The grade is found by comparing the cell text with the captions of options 0 and 1; any
    // other text selects option 2.
    const QString grade = list_->item(r, ColGrade)->text();
    if (grade == gradeCaption(0))
        grades_[0]->setChecked(true);
    else if (grade == gradeCaption(1))
        grades_[1]->setChecked(true);
    else
        grades_[2]->setChecked(true);
}

// Sets each of the three fields to a single space, checks option 2 and puts focus in the code
// field for a new entry.
void OperatorAccountsWindow::ClearOperatorFields()
{
    for (auto* f : fields_)
        f->setText(QStringLiteral(" "));
    grades_[2]->setChecked(true);
    fields_[0]->setFocus();
}

// Returns the index of the checked grade option; when neither option 0 nor 1 is checked the result
// is 2.
int OperatorAccountsWindow::selectedOption() const
{
    if (grades_[0]->isChecked())
        return 0;
    if (grades_[1]->isChecked())
        return 1;
    return 2;
}

// Runs the action of command button index; indexes without an action, such as 1, do nothing.
void OperatorAccountsWindow::runButton(int index)
{
    // Every button except close (5) needs OperatorAccounts::mayChange to return true; close is
    // always allowed.
    if (index != 5 && !OperatorAccounts::mayChange())
        return;
    switch (index) {
    case 0: ClearOperatorFields(); break;
    case 2: save(); break;
    case 3: OperatorAccounts::ExportList(); break;
    case 4: remove(); break;
    case 5: close(); break;
    default: break;
    }
}

// Passes code, name, password and grade to OperatorAccounts, which validates and writes, and then
// applies the returned outcome to the table.
void OperatorAccountsWindow::save()
{
    OperatorRow saved;
    switch (accounts_.SaveOperatorRow(fields_[0]->text(), fields_[1]->text(), fields_[2]->text(), selectedOption(),
                                      &saved)) {
    // On Invalid the table is untouched and the function returns before ShowOperatorRow, so the
    // typed values stay in the fields.
    case OperatorAccounts::Outcome::Invalid:
        fields_[0]->setFocus();
        return;
    // The saved row is appended with sorting off, so it stays at the end even when sorting is
    // enabled.
    case OperatorAccounts::Outcome::Inserted: {
        // The new row goes to the end of the list, which is not sorted again.
        const bool sorting = list_->isSortingEnabled();
        list_->setSortingEnabled(false);
        appendRow(saved);
        list_->setSortingEnabled(sorting);
        // The new last row is made current without a signal; the ShowOperatorRow at the end then
        // shows it.
        const QSignalBlocker block(list_);
        list_->setCurrentCell(list_->rowCount() - 1, ColCode);
        break;
    }
    // The row to update is the last row whose code equals the saved code; when none matches, the
    // current row is used.
    case OperatorAccounts::Outcome::Updated: {
        const int r = list_->currentRow();
        int target = r;
        // The current row takes the values; when the code was typed for another row, that row.
        for (int i = 0; i < list_->rowCount(); ++i)
            if (list_->item(i, ColCode)->text() == saved.code)
                target = i;
        // target is -1 only when no row is current and no code matches; then the table is not
        // changed.
        if (target >= 0)
            setRow(target, saved);
        break;
    }
    default:
        break;
    }
    // Refills the fields from the current row, which also clears the password field after a save.
    ShowOperatorRow();
}

// Deletes the current row's account through OperatorAccounts; the table row is removed only after
// the outcome Deleted.
void OperatorAccountsWindow::remove()
{
    const int r = list_->currentRow();
    if (r < 0 || r >= list_->rowCount())
        return;
    // The code comes from the table cell, not from the code field, so an edit typed but not saved
    // does not change which account is deleted.
    if (accounts_.deleteOperator(list_->item(r, ColCode)->text(), fields_[1]->text()) != OperatorAccounts::Outcome::Deleted)
        return;
    {
        // Removing the row and moving the current cell happen without signals, and ShowOperatorRow
        // runs once afterwards.
        const QSignalBlocker block(list_);
        list_->removeRow(r);
        // The row at the same position becomes current, or the new last row when the removed one
        // was last; for example removing row 4 of 5 makes row 3 current.
        if (list_->rowCount() > 0)
            list_->setCurrentCell(qMin(r, list_->rowCount() - 1), ColCode);
    }
    ShowOperatorRow();
}

// The base handler runs first so that Qt's own handling of the change happens as usual.
void OperatorAccountsWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Each time the window becomes active it is placed back by ui::keepAtTopLeftOnSite.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::keepAtTopLeftOnSite(this);
}

} // namespace shell
