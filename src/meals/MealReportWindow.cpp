/*
 * Builds the meal report window and routes its button releases. Print and Text run inside the work
 * guard, which turns the buttons off and holds back a close until the work ends, while Close goes
 * straight to closeHostedWindow. A PeriodDates object parented to the window links the two date
 * boxes. choices() reads every control at the moment a button is released.
 */
#include "meals/MealReportWindow.h"

#include "core/State.h"
#include "core/WindowRegistry.h"
#include "meals/MealWorkbooks.h"
#include "meals/PeriodDates.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/FieldOrder.h"
#include "ui/HostedWindow.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

// Registered under the window's system name, which the constructor also sets as its objectName.
CHRONAL_REGISTER_WINDOW(meals::MealReportWindow, "frm보고서식수")

namespace meals {

MealReportWindow::MealReportWindow(QWidget* parent)
    : QWidget(parent), guard_(this)
{
    ui::keepTabOrderByPosition(this);
    setObjectName(kMealReportWindow);
    setWindowTitle(kMealReportCaption);
    // The window is freed once a close is accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twipsToPixels(6090), ui::twipsToPixels(4320));
    // The shared back colour applies only when it is set; autoFillBackground is what makes a plain
    // QWidget paint its Window role.
    if (core::G().gBackColor.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, core::G().gBackColor);
        setPalette(pal);
        setAutoFillBackground(true);
    }

    // The period, the department and the employee.
    auto* grid = new QGridLayout;
    // Index i gives TDBDate(i) and cboField(i): 0 is the start date and the department list, 1 the
    // end date and the employee list.
    for (int i = 0; i < 2; ++i) {
        dates_[size_t(i)] = new ui::DateBox(this);
        dates_[size_t(i)]->setObjectName(QStringLiteral("TDBDate(%1)").arg(i));
        lists_[size_t(i)] = new QComboBox(this);
        lists_[size_t(i)]->setObjectName(QStringLiteral("cboField(%1)").arg(i));
    }
    auto* period = new QHBoxLayout;
    period->addWidget(dates_[0]);
    period->addWidget(new QLabel(QStringLiteral("~"), this));
    period->addWidget(dates_[1]);
    grid->addWidget(new QLabel(QStringLiteral("작업범위"), this), 0, 0);
    grid->addLayout(period, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("부서코드"), this), 1, 0);
    grid->addWidget(lists_[0], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("사용자명"), this), 2, 0);
    grid->addWidget(lists_[1], 2, 1);
    // Parented to the window, so it lives as long as both boxes without a stored pointer.
    new PeriodDates(dates_[0], dates_[1], this);

    // The report options; by date is selected when the window opens.
    choice_ = new QButtonGroup(this);
    auto* options = new QHBoxLayout;
    const QString captions[] = {QStringLiteral("일자별 사용내역"), QStringLiteral("개인별 사용내역")};
    for (int i = 0; i < 2; ++i) {
        options_[size_t(i)] = new QRadioButton(captions[i], this);
        options_[size_t(i)]->setObjectName(QStringLiteral("optChoice(%1)").arg(i));
        // The id equals the MealReportOption value, so checkedId() yields the option RunMealReport
        // expects, or -1 when none is checked.
        choice_->addButton(options_[size_t(i)], i);
        options->addWidget(options_[size_t(i)]);
    }
    // Indexing with kByDate relies on button 0 being the by-date option.
    options_[kByDate]->setChecked(true);

    // The buttons, left to right 2, 0, 1; every one but close needs the right to work. Button 2
    // stands in the row only at the site of the punch files.
    buttons_ = new ui::ButtonArray(QStringLiteral("SScmdButton"), this);
    buttons_->add(Print, QStringLiteral("출력"));
    buttons_->add(Close, QStringLiteral("닫기"));
    buttons_->add(Text, QStringLiteral("텍스트"));
    buttons_->setRight(Close, ui::ButtonArray::Right::Anyone);
    // The Text button is created at every site and only hidden elsewhere; if it is released there
    // anyway, textExport does nothing.
    buttons_->button(Text)->setVisible(MealReport::textButtonShown(core::G().gSiteCode));
    connect(buttons_, &ui::ButtonArray::released, this, [this](int index) { runButton(index); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(options);
    layout->addStretch();
    // The row lays the buttons out as Text, Print, Close, whatever their indices.
    layout->addLayout(buttons_->row({Text, Print, Close}));

    // The lists and their first entries; an empty list stays empty and adds no condition.
    lists_[0]->addItems(MealReport::departmentEntries());
    lists_[1]->addItems(MealReport::employeeEntries());
    // Selecting the first entry puts the all-departments or all-employees entry in place; an empty
    // list gets -1, and its currentText is then empty.
    for (QComboBox* list : lists_)
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

MealReportChoices MealReportWindow::choices() const
{
    // Read fresh on every release, so edits made between two runs take effect.
    return {dates_[0]->value(), dates_[1]->value(), lists_[0]->currentText(), lists_[1]->currentText()};
}

int MealReportWindow::selectedOption() const { return choice_->checkedId(); }

void MealReportWindow::runButton(int index)
{
    switch (index) {
    case Print:
        // The returned path is not used here.
        guard_.run([this] { MealReport::RunMealReport(selectedOption(), choices()); });
        break;
    case Close:
        ui::closeHostedWindow(this);
        break;
    case Text:
        guard_.run([this] { MealReport::textExport(core::G().gSiteCode, choices()); });
        break;
    default:
        break;
    }
}

void MealReportWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Runs only when the window becomes active, not when it loses activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::keepAtTopLeftOnSite(this);
}

void MealReportWindow::closeEvent(QCloseEvent* event)
{
    // When the guard defers the close, the base handler is skipped and the window stays.
    if (!guard_.deferClose(event))
        QWidget::closeEvent(event);
}

} // namespace meals
