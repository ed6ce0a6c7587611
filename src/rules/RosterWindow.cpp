/*
 * Builds the roster editor: per-user or per-department mode, the card box or department list, two
 * date boxes, the work type, the user list with its marks, and the roster grid with its buttons.
 * The fields are filled from the current row, saves and deletes go to roster_, and the grid
 * follows what each RosterSave asks. users_ holds either every user or the chosen department's
 * users and feeds the seek grid. Typing in the card box moves the seek grid's position, and in
 * department mode the cards in users_ become the registration.
 */
#include "rules/RosterWindow.h"

#include "core/Clock.h"
#include "core/WindowRegistry.h"
#include "rules/WindowParts.h"
#include "ui/DateTimeBoxes.h"
#include "ui/FieldWidth.h"
#include "ui/InputLength.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CHRONAL_REGISTER_WINDOW(rules::RosterWindow, "frm근무편성")

namespace rules {

RosterWindow::RosterWindow(const QString& systemName)
    : RuleEditorWindow(systemName), seek_(new SeekGrid(&users_, true)), perUser_(new QRadioButton(QStringLiteral("개별등록"))),
      perDepartment_(new QRadioButton(QStringLiteral("부서별등록"))), card_(new ui::SelectAllLineEdit),
      department_(new QComboBox), start_(new ui::DateBox), end_(new ui::DateBox), workType_(new WorkTypeChoice)
{
    setWindowTitle(QStringLiteral("근무편성"));
    setSizeTwips(11025, 7155);
    perUser_->setObjectName(QStringLiteral("opt등록(0)"));
    perDepartment_->setObjectName(QStringLiteral("opt등록(1)"));
    card_->setObjectName(QStringLiteral("txtField(0)"));
    department_->setObjectName(QStringLiteral("cboField(1)"));
    start_->setObjectName(QStringLiteral("TDBDate(0)"));
    end_->setObjectName(QStringLiteral("TDBDate(1)"));
    workType_->setObjectName(QStringLiteral("cboField(0)"));
    // The card box takes at most 8 characters, the length SaveRoster requires of a per-user card.
    ui::setAnsiMaxLength(card_, 8);
    ui::fitToValues(card_, ui::ValueKind::Card);
    perUser_->setChecked(true);

    // Cell 4 holds the row ID at zero width; remove and removeRows read it from there.
    list()->setColumns({{QStringLiteral("카드번호"), 4000},
                        ui::GridColumn{QStringLiteral("시작일자"), 2000}.showing(ui::ValueKind::Date),
                        ui::GridColumn{QStringLiteral("종료일자"), 2000}.showing(ui::ValueKind::Date),
                        {QStringLiteral("근무형식"), 2000},
                        {QStringLiteral("ID"), 0, Qt::AlignHCenter, true}});
    // Extended selection lets the delete button take several rows at once.
    list()->setSelectionMode(QAbstractItemView::ExtendedSelection);

    QHBoxLayout* buttonRow = addEditorButtons(true, ShowAll);

    auto* modes = new QHBoxLayout;
    modes->addWidget(perUser_);
    modes->addWidget(perDepartment_);
    modes->addStretch();
    auto* fields = new QGridLayout;
    fields->addLayout(modes, 0, 0, 1, 2);
    cardLabel_ = addLabelled(fields, 1, 0, QStringLiteral("ctTextLabel(0)"), QStringLiteral("카드번호"), card_);
    // The department list takes the card box's place.
    fields->addWidget(department_, 1, 1);
    department_->hide();
    addLabelled(fields, 2, 0, QStringLiteral("ctTextLabel(1)"), QStringLiteral("시작일자"), start_);
    addLabelled(fields, 3, 0, QStringLiteral("ctTextLabel(3)"), QStringLiteral("종료일자"), end_);
    addLabelled(fields, 4, 0, QStringLiteral("ctTextLabel(2)"), QStringLiteral("근무형식"), workType_);
    auto* top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(seek_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list(), 1);
    layout->addLayout(buttonRow);

    connect(perUser_, &QRadioButton::clicked, this, [this] { setDepartmentMode(false); });
    connect(perDepartment_, &QRadioButton::clicked, this, [this] { setDepartmentMode(true); });
    // activated fires only on the operator's choice, not when items are added or setCurrentIndex
    // runs, so setDepartmentMode reloads the users itself.
    connect(department_, qOverload<int>(&QComboBox::activated), this, [this] { loadUsers(); });
    // Choosing a card in the user list writes it to the card box, which through textChanged moves
    // the list back to that card.
    connect(seek_, &SeekGrid::cardChosen, card_, &QLineEdit::setText);
    // Typing (or a row shown) moves the user list to the first card at or after the text.
    connect(card_, &QLineEdit::textChanged, this, [this](const QString& text) {
        users_.seek(text);
        seek_->showCurrent();
    });
    // A date box left with the start after the end says so; both dates stay.
    for (ui::DateBox* box : {start_, end_})
        connect(box, &ui::ValueBox::valueEdited, this, [this] { Roster::checkRange(start_->value(), end_->value()); });

    // Users are loaded first, then the work types and departments; DataList(0) runs last and lists
    // every row.
    loadUsers();
    roster_.loadWorkTypes();
    workType_->setWorkTypes(roster_.workTypes());
    QStringList departments;
    roster_.loadDepartments(&departments);
    department_->addItems(departments);
    DataList(0);
}

bool RosterWindow::departmentMode() const { return perDepartment_->isChecked(); }

// The first three characters of the "code-name" entry that Roster::loadDepartments builds; empty
// when the list has no entries.
QString RosterWindow::departmentCode() const { return department_->currentText().left(3); }

void RosterWindow::loadUsers()
{
    if (departmentMode())
        users_.loadDepartment(objectName(), departmentCode());
    else
        users_.load(objectName());
    seek_->refresh();
}

void RosterWindow::setDepartmentMode(bool on)
{
    // Switching modes swaps the card box and the department list, which share one grid cell, and
    // reloads the user list for the new mode.
    cardLabel_->setText(on ? QStringLiteral("부서코드") : QStringLiteral("카드등록"));
    card_->setVisible(!on);
    department_->setVisible(on);
    // setCurrentIndex does not emit activated, so the loadUsers below is what reloads the users.
    if (on && department_->count() > 0)
        department_->setCurrentIndex(0);
    loadUsers();
}

// flag 0 lists every row; any other flag filters by the card box text as a prefix. current goes to
// fillList as the row to make current.
void RosterWindow::DataList(int flag, int current)
{
    QList<QStringList> rows;
    roster_.list(flag != 0, card_->text(), &rows);
    fillList(list(), rows, current, 0);
    showCurrentRow();
}

void RosterWindow::DataClear()
{
    // The card box gets one blank, and through textChanged the user list seeks to it.
    card_->setText(QStringLiteral(" "));
    start_->setDate(core::now().date());
    end_->setDate(core::now().date());
    workType_->chooseFirst();
    card_->setFocus();
}

void RosterWindow::rowToFields(int row)
{
    if (row < 0) {
        DataClear();
        return;
    }
    // The card is the first 8 characters of the card cell, since the name part follows it.
    card_->setText(list()->cell(row, 0).left(8));
    start_->setValue(list()->cell(row, 1));
    end_->setValue(list()->cell(row, 2));
    workType_->showType(list()->cell(row, 3));
}

void RosterWindow::DataSave()
{
    // The range is checked before anything else, so a wrong range stops marked, department and
    // single saves alike.
    if (!Roster::checkRange(start_->value(), end_->value()))
        return;
    const QStringList marked = seek_->markedCards();
    RosterSave saved;
    // Marked users take precedence: with any card marked, neither the mode nor the card box
    // decides which cards are registered.
    if (!marked.isEmpty()) {
        saved = roster_.RegisterRosterForSelection(marked, card_->text(), start_->value(), end_->value(),
                                                   workType_->listedType());
    } else {
        QStringList departmentUsers;
        // In department mode the cards are those users_ holds now, loaded for the department last
        // chosen.
        if (departmentMode())
            for (const SeekUser& u : users_.users())
                departmentUsers.append(u.card);
        saved = roster_.SaveRoster(departmentMode(), card_->text(), department_->currentText(), departmentUsers,
                                   start_->value(), end_->value(), workType_->listedType());
    }
    // Every change but Relist goes to showSaved; its cells are used only for Updated.
    if (saved.change != RosterSave::ListChange::Relist) {
        showSaved(saved.outcome, {saved.cells});
        return;
    }
    // Read again; a registered card's new row becomes current, else the last row.
    DataList(0);
    // A registration of several cards leaves saved.card empty, so no row is searched.
    for (int r = 0; !saved.card.isEmpty() && r < list()->rowCount(); ++r)
        if (list()->cell(r, 0).startsWith(saved.card) && list()->cell(r, 1) == saved.start && list()->cell(r, 2) == saved.end) {
            list()->setCurrentRow(r);
            break;
        }
}

void RosterWindow::DataDelete()
{
    // One row goes to remove, two or more selected rows to removeRows.
    deleteListed([this](const QStringList& row) { return roster_.remove(row); },
                 [this](const QList<QStringList>& rows) { return roster_.removeRows(rows); });
}

void RosterWindow::runButton(int index)
{
    switch (index) {
    case New: DataClear(); break;
    case Search: DataList(1); break;
    case ShowAll: DataList(0); break;
    case Save: DataSave(); break;
    // The returned text is not used here.
    case Excel: roster_.exportList(); break;
    case Delete: DataDelete(); break;
    case Close: closeWindow(); break;
    default: break;
    }
}

} // namespace rules
