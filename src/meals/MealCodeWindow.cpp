/*
 * Binds the meal code window's widgets to MealCodeEditor. The main list shows the stored codes,
 * the terminal list on the right passes a code into the code box on double-click, and the fields
 * below edit one code. The constructor builds the layout and then fills both lists. Filling the
 * terminal list also sets HasMealTerminal, and every save is refused without it. A selected list
 * row reaches the fields through rowToFields and ShowMealCodeRow. The buttons go through
 * runButton, and after each database call the list and fields are brought back in step.
 */
#include "meals/MealCodeWindow.h"

#include "core/WindowRegistry.h"
#include "meals/Amounts.h"
#include "ui/DateTimeBoxes.h"
#include "ui/FieldWidth.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CHRONAL_REGISTER_WINDOW(meals::MealCodeWindow, "frm식사코드")

namespace meals {

namespace {

// Column indices of the meal code list. They follow the order in which cellsOf builds cells and
// the constructor declares the columns.
enum Column { ColCode, ColKind, ColStart, ColEnd, ColPrice };

QStringList cellsOf(const MealCodeRow& row) { return {row.code, row.kind, row.start, row.end, row.price}; }

// The price box holds a whole number shown with thousands separators; emptied, it is 0.
qint64 priceOf(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    // toLongLong gives 0 for empty text and for any leftover letter, so "1,234 " gives 1234 and ""
    // gives 0.
    return digits.toLongLong();
}

} // namespace

MealCodeWindow::MealCodeWindow(QWidget* parent)
    : ui::ListEditorWindow(kMealCodeWindow, parent), terminals_(new ui::ListGrid(this)), code_(new ui::SelectAllLineEdit(this)),
      price_(new ui::SelectAllLineEdit(this))
{
    setWindowTitle(QStringLiteral("식사코드관리"));
    setSizeTwips(15300, 7800);

    const Qt::Alignment centre = Qt::AlignHCenter;
    list()->setColumns({{QStringLiteral("단말기코드"), 2000, centre},
                        {QStringLiteral("식사구분"), 2000, centre},
                        ui::GridColumn{QStringLiteral("시작시간"), 2000, centre}.showing(ui::ValueKind::Time),
                        ui::GridColumn{QStringLiteral("종료시간"), 2000, centre}.showing(ui::ValueKind::Time),
                        {QStringLiteral("금    액"), 2000, Qt::AlignRight}});
    list()->setSortRowLimit(4096);

    terminals_->setObjectName(QStringLiteral("VSFGSub"));
    terminals_->setColumns({{QStringLiteral("단말기코드"), 1500, centre}, {QStringLiteral("설 치 장 소"), 3000, Qt::AlignLeft}});
    terminals_->setHeaderSorting(false);
    // The lambda ignores the clicked index and reads the terminal list's current row. It copies
    // that row's code (column 0) into the code box.
    connect(terminals_, &QAbstractItemView::doubleClicked, this, [this] {
        const int r = terminals_->currentRow();
        if (r >= 0)
            code_->setText(terminals_->cell(r, 0));
    });

    code_->setObjectName(QStringLiteral("txtField(0)"));
    code_->setMaxLength(5);
    auto* kinds = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    // Each meal kind gets one radio button, and its button id is its index in kMealKinds. fields()
    // reads that index back as the option. options_ has five slots, one for each kind listed.
    for (int i = 0; i < kMealKinds.size(); ++i) {
        options_[i] = new QRadioButton(kMealKinds.at(i), this);
        options_[i]->setObjectName(QStringLiteral("opt식사(%1)").arg(i));
        group->addButton(options_[i], i);
        kinds->addWidget(options_[i]);
    }
    kinds->addStretch();
    // A kind is selected from the start, matching option 0 of clearedFields.
    options_[0]->setChecked(true);
    auto* span = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        times_[i] = new ui::TimeBox(this);
        times_[i]->setObjectName(QStringLiteral("TDBTime(%1)").arg(i));
    }
    span->addWidget(times_[0]);
    span->addWidget(new QLabel(QStringLiteral("~"), this));
    span->addWidget(times_[1]);
    span->addStretch();
    price_->setObjectName(QStringLiteral("TDBNumber"));
    price_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Typing is limited to digits, commas and spaces, at most 11 characters.
    price_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9, ]{0,11}")), price_));
    // Up to " ##,###,###", as the price is shown.
    ui::fitToNumbers(price_, 0, 99'999'999, true);
    // On leaving the box the text is parsed again and shown grouped. "1234567" becomes
    // "1,234,567", and an emptied box becomes "0".
    connect(price_, &QLineEdit::editingFinished, this, [this] { price_->setText(formatAmount(priceOf(price_->text()))); });

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("단말기코드"), this), 0, 0);
    fields->addWidget(code_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("식사구분"), this), 1, 0);
    fields->addLayout(kinds, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("시간범위"), this), 2, 0);
    fields->addLayout(span, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("금    액"), this), 3, 0);
    fields->addWidget(price_, 3, 1);
    fields->setColumnStretch(2, 1);

    buttons()->add(New, QStringLiteral("신규"));
    buttons()->add(Search, QStringLiteral("검색"));
    buttons()->add(Save, QStringLiteral("저장"));
    buttons()->add(Excel, QStringLiteral("엑셀"));
    buttons()->add(Delete, QStringLiteral("삭제"));
    buttons()->add(Close, QStringLiteral("닫기"));

    auto* lists = new QHBoxLayout;
    lists->addWidget(list(), 2);
    lists->addWidget(terminals_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons()->row({New, Search}, {Save, Excel, Delete, Close}));

    // Also decides HasMealTerminal, so with no meal terminal every later save stops at its
    // message.
    ListMealTerminals();
    // false lists the whole table, whatever the code box holds.
    ListMealCodes(false);
}

void MealCodeWindow::ListMealTerminals()
{
    QList<QStringList> rows;
    for (const MealTerminalRow& t : logic_.ListMealTerminals())
        rows.append({t.code, t.place});
    terminals_->setRows(rows);
    terminals_->setCurrentRow(0);
}

// With search set, lists the codes that begin with the typed code. An empty result clears the
// fields. Otherwise the first row becomes current, the rows are sorted by code, and the fields
// show the current row.
void MealCodeWindow::ListMealCodes(bool search)
{
    // The list is emptied and filled again in one step.
    QList<QStringList> rows;
    for (const MealCodeRow& r : logic_.ListMealCodes(search, code_->text()))
        rows.append(cellsOf(r));
    list()->setRows(rows);
    if (rows.isEmpty()) {
        ClearMealCodeFields();
        return;
    }
    list()->setCurrentRow(0);
    ui::SortFilledRows(list(), ColCode, Qt::AscendingOrder);
    // Reads whichever row is current once the sort is done.
    ShowMealCodeRow();
}

// Fills the fields from the current list row, or clears them when no row is current. Times and
// price come from the cells as shown, with the price already grouped. Only the option goes through
// fieldsOf, and a kind that matches no caption (-1) leaves the options as they are.
void MealCodeWindow::ShowMealCodeRow()
{
    const int r = list()->currentRow();
    if (r < 0) {
        ClearMealCodeFields();
        return;
    }
    const QStringList cells = list()->gridModel()->row(r);
    const MealCodeRow row{cells.value(ColCode), cells.value(ColKind), cells.value(ColStart), cells.value(ColEnd),
                          cells.value(ColPrice)};
    const MealCodeFields f = MealCodeEditor::fieldsOf(row);
    code_->setText(f.code);
    if (f.option >= 0)
        options_[f.option]->setChecked(true);
    times_[0]->setValue(row.start);
    times_[1]->setValue(row.end);
    price_->setText(row.price);
}

void MealCodeWindow::ClearMealCodeFields()
{
    // Gives a single blank as the code, the first kind, midnight for both times and price 0. Focus
    // then goes to the code box.
    const MealCodeFields f = MealCodeEditor::clearedFields();
    code_->setText(f.code);
    options_[f.option]->setChecked(true);
    times_[0]->setValue(f.start);
    times_[1]->setValue(f.end);
    price_->setText(formatAmount(f.price));
    code_->setFocus();
}

MealCodeFields MealCodeWindow::fields() const
{
    // Stays -1 if no option is checked; kindOf then turns it into an empty kind.
    int option = -1;
    for (int i = 0; i < kMealKinds.size(); ++i)
        if (options_[i]->isChecked())
            option = i;
    // The price is parsed from the shown text, with commas and spaces dropped.
    return {code_->text(), option, times_[0]->value(), times_[1]->value(), priceOf(price_->text())};
}

int MealCodeWindow::rowOfPair(const QString& code, const QString& kind) const
{
    // Scans every row, comparing the code and kind cells exactly; the first match wins.
    for (int r = 0; r < list()->rowCount(); ++r)
        if (list()->cell(r, ColCode) == code && list()->cell(r, ColKind) == kind)
            return r;
    return -1;
}

void MealCodeWindow::SaveMealCode()
{
    MealCodeRow saved;
    // Only Updated and Inserted change the list. Invalid sends focus back to the code box.
    // NoTerminal and Failed leave everything as it is, since their message has been shown.
    // Declined and Ambiguous fall to the default and reload the fields from the current row.
    switch (logic_.SaveMealCode(fields(), &saved)) {
    case MealCodeEditor::Outcome::Invalid:
        code_->setFocus();
        return;
    case MealCodeEditor::Outcome::Updated: {
        // The list row of that pair shows the new values; where the list does not show the
        // pair, it comes at the end, as a new one would.
        int r = rowOfPair(saved.code, saved.kind);
        if (r >= 0)
            list()->setRow(r, cellsOf(saved));
        else
            r = list()->appendRow(cellsOf(saved));
        list()->setCurrentRow(r);
        break;
    }
    case MealCodeEditor::Outcome::Inserted:
        // A new pair goes to the end of the list and becomes current; the list is not sorted
        // again.
        list()->setCurrentRow(list()->appendRow(cellsOf(saved)));
        break;
    case MealCodeEditor::Outcome::NoTerminal:
    case MealCodeEditor::Outcome::Failed:
        return;
    default: // declined, or the pair stored twice: the fields show the list's row again
        break;
    }
    ShowMealCodeRow();
}

void MealCodeWindow::deleteMealCode()
{
    const int r = list()->currentRow();
    if (r < 0)
        return;
    // The row leaves the list only on Deleted. Declined, NotFound and Failed keep it.
    if (logic_.deleteMealCode(list()->cell(r, ColCode), list()->cell(r, ColKind)) != MealCodeEditor::Outcome::Deleted)
        return;
    list()->removeRow(r);
    // Shows whichever row is current after the removal, or clears the fields when none is.
    ShowMealCodeRow();
}

void MealCodeWindow::runButton(int index)
{
    // Maps the button ids added in the constructor to their actions. The path that exportList
    // returns is not used here.
    switch (index) {
    case New:
        ClearMealCodeFields();
        break;
    case Search:
        ListMealCodes(true);
        break;
    case Save:
        SaveMealCode();
        break;
    case Excel:
        logic_.exportList();
        break;
    case Delete:
        deleteMealCode();
        break;
    case Close:
        closeWindow();
        break;
    default:
        break;
    }
}

// ShowMealCodeRow reads the list's current row itself, so the row argument is discarded.
void MealCodeWindow::rowToFields(int row)
{
    (void)row;
    ShowMealCodeRow();
}

} // namespace meals
