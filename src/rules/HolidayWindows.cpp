/*
 * Builds the two holiday editor windows and routes their buttons to the holiday rule objects. Each
 * constructor lays out its fields, list grid and button row, then loads the unfiltered list once.
 * runButton maps a button index to a list, clear, save, export, delete or generation step. The
 * rowToFields override copies a grid row's cells back into the fields, and clears them for a
 * negative row. Saves and deletes go through CompanyHolidays or PersonalHolidays, which show their
 * own questions and boxes; the windows only refocus a field on invalid input and pass the outcome
 * and cells to showSaved.
 */
#include "rules/HolidayWindows.h"

#include "core/Clock.h"
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "rules/WindowParts.h"
#include "ui/DateTimeBoxes.h"
#include "ui/FieldWidth.h"
#include "ui/InputLength.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Ties each window class to its form name, the same name its constructor takes by default.
CHRONAL_REGISTER_WINDOW(rules::CompanyHolidayWindow, "frm전체휴일코드")
CHRONAL_REGISTER_WINDOW(rules::PersonalHolidayWindow, "frm개인휴일코드")

namespace rules {

namespace {
// The current date from core::now, used for the date boxes' starting and cleared values.
QDate today() { return core::now().date(); }

// Changes only the WindowText colour of the box's own palette, so only its caption turns red.
void redCaption(QCheckBox* box)
{
    QPalette p = box->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    box->setPalette(p);
}
} // namespace

// --- Company holidays ------------------------------------------------------------------------

CompanyHolidayWindow::CompanyHolidayWindow(const QString& systemName)
    : RuleEditorWindow(systemName), date_(new ui::DateBox), name_(new ui::SelectAllLineEdit)
{
    setWindowTitle(QStringLiteral("전체휴일설정"));
    setSizeTwips(11025, 7155);
    date_->setObjectName(QStringLiteral("TDBDate"));
    name_->setObjectName(QStringLiteral("txtField(0)"));
    ui::setAnsiMaxLength(name_, 20);
    list()->setColumns({ui::GridColumn{QStringLiteral("휴일일자"), 2000}.showing(ui::ValueKind::Date),
                        {QStringLiteral("휴 일 내 역"), 3000, Qt::AlignLeft}});
    // Several rows can be selected, and DataDelete hands deleteListed a remover for one row and
    // another for several.
    list()->setSelectionMode(QAbstractItemView::ExtendedSelection);

    QHBoxLayout* buttonRow = addEditorButtons(true, ShowAll);
    // Generate joins the shared buttons under an index that runButton handles, but its widget is
    // placed in the generation panel below, not in the button row.
    buttons()->add(Generate, QStringLiteral("생성"));

    auto* fields = new QGridLayout;
    addLabelled(fields, 0, 0, QStringLiteral("ctTextLabel(0)"), QStringLiteral("휴일일자"), date_);
    addLabelled(fields, 1, 0, QStringLiteral("ctTextLabel(1)"), QStringLiteral("휴일내역"), name_);

    // The generation panel: range, weekdays, weeks and its button.
    auto* generation = new QGridLayout;
    auto* rangeRow = new QHBoxLayout;
    // Both range boxes start at today, so an untouched range covers a single day.
    for (int i = 0; i < 2; ++i) {
        auto* box = new ui::DateBox;
        box->setObjectName(QStringLiteral("tmpTDBDate(%1)").arg(i));
        box->setDate(today());
        range_.append(box);
    }
    rangeRow->addWidget(range_[0]);
    rangeRow->addWidget(new QLabel(QStringLiteral("~")));
    rangeRow->addWidget(range_[1]);
    addLabelled(generation, 0, 0, QStringLiteral("ctTextLabel(2)"), QStringLiteral("일자범위"), nullptr);
    generation->addLayout(rangeRow, 0, 1);
    auto* dayRow = new QHBoxLayout;
    const QStringList dayNames = weekdayCaptions();
    // Index i follows weekdayCaptions, 0 Sunday to 6 Saturday; only those two ends start ticked
    // and get red captions.
    for (int i = 0; i < 7; ++i) {
        auto* box = new QCheckBox(dayNames[i]);
        box->setObjectName(QStringLiteral("chkDay(%1)").arg(i));
        box->setChecked(i == 0 || i == 6);
        if (i == 0 || i == 6)
            redCaption(box);
        days_.append(box);
        dayRow->addWidget(box);
    }
    generation->addLayout(dayRow, 1, 1);
    auto* weekRows = new QGridLayout;
    const QStringList weekNames = weekCaptions();
    // All five week boxes start ticked and are laid out three to a row by i / 3 and i % 3: weeks
    // 0-2 on the first row, 3-4 on the second.
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(weekNames[i]);
        box->setObjectName(QStringLiteral("chkWeek(%1)").arg(i));
        box->setChecked(true);
        weeks_.append(box);
        weekRows->addWidget(box, i / 3, i % 3);
    }
    generation->addLayout(weekRows, 2, 1);
    // The Generate button spans the panel's three rows in its third column.
    generation->addWidget(buttons()->button(Generate), 0, 2, 3, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(fields);
    top->addStretch();
    top->addLayout(generation);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list(), 1);
    layout->addLayout(buttonRow);

    DataList(0);
}

void CompanyHolidayWindow::DataList(int flag)
{
    // A flag of 0 lists every row; any other flag filters by the date box and the name field.
    QList<QStringList> rows;
    holidays_.list(flag != 0, date_->value(), name_->text(), &rows);
    fillList(list(), rows, 0, 0);
    showCurrentRow();
}

void CompanyHolidayWindow::DataClear()
{
    date_->setDate(today());
    // A single blank, not empty text; save trims it, so a name left blank is refused as invalid
    // input.
    name_->setText(QStringLiteral(" "));
    date_->setFocus();
}

void CompanyHolidayWindow::rowToFields(int row)
{
    // A negative row means there is no current row, so the fields are cleared instead.
    if (row < 0) {
        DataClear();
        return;
    }
    // Cell 0 is the date and cell 1 the name, in the order list produces them.
    date_->setValue(list()->cell(row, 0));
    name_->setText(list()->cell(row, 1));
}

void CompanyHolidayWindow::DataSave()
{
    const SavedRow saved = holidays_.save(date_->value(), name_->text());
    // The invalid-input box was already shown by save, for an empty name or date; only the focus
    // moves here.
    if (saved.outcome == Outcome::Invalid)
        name_->setFocus();
    showSaved(saved.outcome, {saved.cells});
}

void CompanyHolidayWindow::DataDelete()
{
    // The first remover deletes the current row after its question, the second several selected
    // rows after one question.
    deleteListed([this](const QStringList& row) { return holidays_.remove(row); },
                 [this](const QList<QStringList>& rows) { return holidays_.removeRows(rows); });
}

void CompanyHolidayWindow::GenerateRecurringHolidays()
{
    // Index i of days_ is weekday i (0 Sunday) and index i of weeks_ is the i-th seven-day block,
    // the same indexes GenerateRecurringHolidays reads.
    std::array<bool, 7> days{};
    std::array<bool, 5> weeks{};
    for (int i = 0; i < 7; ++i)
        days[size_t(i)] = days_[i]->isChecked();
    for (int i = 0; i < 5; ++i)
        weeks[size_t(i)] = weeks_[i]->isChecked();
    // The returned count, or -1, is not used; the list is reloaded unfiltered either way, so
    // generated rows appear.
    holidays_.GenerateRecurringHolidays(range_[0]->value(), range_[1]->value(), days, weeks);
    DataList(0);
}

void CompanyHolidayWindow::runButton(int index)
{
    switch (index) {
    case New: DataClear(); break;
    case Search: DataList(1); break;
    case ShowAll: DataList(0); break;
    case Save: DataSave(); break;
    case Excel: holidays_.exportList(); break;
    case Delete: DataDelete(); break;
    case Close: closeWindow(); break;
    case Generate: GenerateRecurringHolidays(); break;
    default: break;
    }
}

// --- Personal holidays -----------------------------------------------------------------------

PersonalHolidayWindow::PersonalHolidayWindow(const QString& systemName)
    : RuleEditorWindow(systemName), seek_(new SeekGrid(&users_, false)), card_(new ui::SelectAllLineEdit),
      date_(new ui::DateBox), dateEnd_(new ui::DateBox), name_(new ui::SelectAllLineEdit)
{
    setWindowTitle(QStringLiteral("개인휴일설정"));
    setSizeTwips(11025, 7155);
    card_->setObjectName(QStringLiteral("txtField(0)"));
    date_->setObjectName(QStringLiteral("TDBDate"));
    dateEnd_->setObjectName(QStringLiteral("TDBDateEnd"));
    name_->setObjectName(QStringLiteral("txtField(1)"));
    // The card field takes at most 8 ANSI bytes, in line with save's rule of exactly 8 characters.
    ui::setAnsiMaxLength(card_, 8);
    ui::fitToValues(card_, ui::ValueKind::Card);
    ui::setAnsiMaxLength(name_, 20);
    list()->setColumns({{QStringLiteral("카드번호"), 4000},
                        ui::GridColumn{QStringLiteral("휴일일자"), 2000}.showing(ui::ValueKind::Date),
                        {QStringLiteral("휴일내역"), 3000, Qt::AlignLeft}});
    list()->setSelectionMode(QAbstractItemView::ExtendedSelection);

    QHBoxLayout* buttonRow = addEditorButtons(true, ShowAll);

    auto* fields = new QGridLayout;
    addLabelled(fields, 0, 0, QStringLiteral("ctTextLabel(0)"), QStringLiteral("카드번호"), card_);
    addLabelled(fields, 1, 0, QStringLiteral("ctTextLabel(1)"), QStringLiteral("휴일일자"), date_);
    // The end box sits under the first date without a label of its own.
    fields->addWidget(dateEnd_, 2, 1);
    addLabelled(fields, 3, 0, QStringLiteral("ctTextLabel(2)"), QStringLiteral("휴일내역"), name_);
    // Only the range site enters a last day.
    dateEnd_->setVisible(core::G().gSiteCode == QLatin1String("00314"));

    auto* top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(seek_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list(), 1);
    layout->addLayout(buttonRow);

    users_.load(objectName());
    seek_->refresh();
    // Setting the card text also emits textChanged, so a chosen card passes through the type-ahead
    // handler below.
    connect(seek_, &SeekGrid::cardChosen, card_, &QLineEdit::setText);
    // Typing moves the user list while it is in card order.
    connect(card_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Skips the seek while the window is being built, since typeAhead_ is set only after the
        // first list, and whenever the user list is sorted by another column than the card.
        if (!typeAhead_ || users_.sortColumn() != UserSeekList::Card)
            return;
        users_.seek(text);
        seek_->showCurrent();
    });

    DataList(0);
    typeAhead_ = true;
}

void PersonalHolidayWindow::DataList(int flag)
{
    QList<QStringList> rows;
    // A non-zero flag filters by the card field and the date box.
    holidays_.list(flag != 0, card_->text(), date_->value(), &rows);
    fillList(list(), rows, -1, 1);
    showCurrentRow();
}

void PersonalHolidayWindow::DataClear()
{
    // Card and name are cleared to a single blank; both dates go back to today.
    card_->setText(QStringLiteral(" "));
    name_->setText(QStringLiteral(" "));
    date_->setDate(today());
    dateEnd_->setDate(today());
}

void PersonalHolidayWindow::rowToFields(int row)
{
    if (row < 0) {
        DataClear();
        return;
    }
    // The card cell reads "card  [name]", so its first 8 characters are the card; the end date
    // takes the row's date too, making the range one day.
    card_->setText(list()->cell(row, 0).left(8));
    date_->setValue(list()->cell(row, 1));
    dateEnd_->setValue(list()->cell(row, 1));
    name_->setText(list()->cell(row, 2));
}

void PersonalHolidayWindow::SavePersonalHoliday()
{
    const SavedRows saved = holidays_.save(card_->text(), date_->value(), dateEnd_->value(), name_->text());
    if (saved.outcome == Outcome::Invalid)
        card_->setFocus();
    // An update is shown as a one-row list of the changed cells; any other outcome passes the
    // appended rows, empty unless something was inserted.
    showSaved(saved.outcome, saved.outcome == Outcome::Updated ? QList<QStringList>{saved.changed} : saved.appended);
}

void PersonalHolidayWindow::DataDelete()
{
    // Only the current row can be deleted here: no many-row remover is passed.
    deleteListed([this](const QStringList& row) { return holidays_.remove(row); });
}

void PersonalHolidayWindow::runButton(int index)
{
    switch (index) {
    case New:
        DataClear();
        // Unlike the company window's clear, this one leaves the focus alone, so New sets it on
        // the card field.
        card_->setFocus();
        break;
    case Search: DataList(1); break;
    case ShowAll: DataList(0); break;
    case Save: SavePersonalHoliday(); break;
    case Excel: holidays_.exportList(); break;
    case Delete: DataDelete(); break;
    case Close: closeWindow(); break;
    default: break;
    }
}

} // namespace rules
