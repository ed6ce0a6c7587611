/*
 * Builds the meal count window: start and end dates, Compute and Close buttons, a progress bar
 * with a percent label, and a list of counted punches. Compute checks the period and asks for
 * confirmation, then runs MealCounter::ComputeMealCounts with the window passed in. startRun,
 * showProgress and showRows take a run's punch count, its progress and its rows. A run that ends
 * Counted opens the meal results window. If presenceCheck fails during construction, the window
 * closes itself once the event loop first runs.
 */
#include "meals/MealCountWindow.h"

#include "core/State.h"
#include "core/WindowRegistry.h"
#include "meals/PeriodDates.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/FieldOrder.h"
#include "ui/HostedWindow.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

CHRONAL_REGISTER_WINDOW(meals::MealCountWindow, "frm식수관리")

namespace meals {

MealCountWindow::MealCountWindow(QWidget* parent)
    : QWidget(parent), buttons_(new ui::ButtonArray(QStringLiteral("SScmdButton"), this)), bar_(new QProgressBar(this)),
      percent_(new QLabel(this)), list_(new ui::ListGrid(this))
{
    ui::keepTabOrderByPosition(this);
    setObjectName(kMealCountWindow);
    setWindowTitle(MealCounter::caption(core::G().gEditionName));
    resize(ui::twipsToPixels(11025), ui::twipsToPixels(7155));
    // The shared background colour is used only when one has been set; otherwise the style's
    // colour stays.
    if (core::G().gBackColor.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, core::G().gBackColor);
        setPalette(pal);
        setAutoFillBackground(true);
    }

    auto* period = new QHBoxLayout;
    const QString captions[] = {QStringLiteral("시작일자"), QStringLiteral("종료일자")};
    // dates_[0] holds the start date and dates_[1] the end date; startDate and endDate read them.
    for (int i = 0; i < 2; ++i) {
        dates_[i] = new ui::DateBox(this);
        dates_[i]->setObjectName(QStringLiteral("TDBDate(%1)").arg(i));
        period->addWidget(new QLabel(captions[i], this));
        period->addWidget(dates_[i]);
    }
    period->addStretch();
    // The default period; leaving the start date after changing it moves the end date.
    new PeriodDates(dates_[0], dates_[1], this);

    buttons_->add(Compute, QStringLiteral("식수생성"));
    buttons_->add(Close, QStringLiteral("닫기"));
    buttons_->setRight(Close, ui::ButtonArray::Right::Anyone);
    // Only two buttons are added, so any index other than Compute means Close.
    connect(buttons_, &ui::ButtonArray::released, this, [this](int index) {
        if (index == Compute)
            compute();
        else
            ui::closeHostedWindow(this);
    });

    bar_->setObjectName(QStringLiteral("pgbSig"));
    // A range of 0..1 at value 0 shows an empty bar until startRun sets the real range.
    bar_->setRange(0, 1);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    percent_->setObjectName(QStringLiteral("C1Per"));
    percent_->setText(QStringLiteral("0 %"));
    percent_->setMinimumWidth(ui::twipsToPixels(900));
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* progress = new QHBoxLayout;
    progress->addWidget(bar_, 1);
    progress->addWidget(percent_);

    list_->setObjectName(QStringLiteral("VSFGData"));
    list_->setColumns({{QStringLiteral("순번"), 1000, Qt::AlignRight},
                       ui::GridColumn{QStringLiteral("일  자"), 1400, Qt::AlignHCenter}.showing(ui::ValueKind::Date),
                       ui::GridColumn{QStringLiteral("시  간"), 1300, Qt::AlignHCenter}.showing(ui::ValueKind::Time),
                       ui::GridColumn{QStringLiteral("카드번호"), 1300, Qt::AlignHCenter}.showing(ui::ValueKind::Card),
                       {QStringLiteral("사용자명"), 2000, Qt::AlignHCenter},
                       {QStringLiteral("비    고"), 2000, Qt::AlignLeft}});
    list_->setSortRowLimit(4096);

    auto* top = new QHBoxLayout;
    top->addLayout(period, 1);
    top->addLayout(buttons_->row({}, {Compute, Close}));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(progress);
    layout->addWidget(list_, 1);

    // Without a terminal or a user there is nothing to count: the window says so and closes
    // as soon as it has been shown.
    if (!MealCounter::presenceCheck())
        QTimer::singleShot(0, this, [this] { ui::closeHostedWindow(this); });
}

QDate MealCountWindow::startDate() const { return dates_[0]->date(); }

QDate MealCountWindow::endDate() const { return dates_[1]->date(); }

// Returns without counting when the period is not entered or the question is declined.
void MealCountWindow::compute()
{
    const QDate start = startDate();
    const QDate end = endDate();
    if (!MealCounter::periodEntered(start, end) || !MealCounter::confirm(start, end))
        return;
    // Draws the window at once, before the counting call; that call returns only when the run is
    // done.
    repaint();
    // Every outcome other than Counted leaves the window as it is.
    if (counter_.ComputeMealCounts(start, end, this) == MealCounter::Outcome::Counted)
        core::ShowChildForm(kMealResultsWindow);
}

// Resets for a run of the given number of punches. For 250 punches the range becomes 0..250 at
// value 0, the label "0 %", and the list is emptied. With 0 punches the range 0..0 makes
// QProgressBar show its busy indicator.
void MealCountWindow::startRun(int punches)
{
    bar_->setRange(0, punches);
    bar_->setValue(0);
    percent_->setText(QStringLiteral("0 %"));
    list_->setRows({});
}

void MealCountWindow::showProgress(int value, const QString& label)
{
    // A value beyond the bar's maximum is not applied, so the bar keeps its last value within
    // range.
    if (value <= bar_->maximum())
        bar_->setValue(value);
    // The label is drawn at once; it changes at most a hundred times in a run.
    if (label != percent_->text()) {
        percent_->setText(label);
        percent_->repaint();
        bar_->repaint();
    }
}

// Replaces the list in one call and makes the last row current. With 120 rows, row 119 becomes
// current; with none, the current row is set to -1.
void MealCountWindow::showRows(const QVector<MealCountRow>& rows)
{
    QList<QStringList> cells;
    cells.reserve(rows.size());
    for (const MealCountRow& r : rows)
        cells.append({r.number, r.date, r.time, r.card, r.name, r.remark});
    list_->setRows(std::move(cells));
    list_->setCurrentRow(list_->rowCount() - 1);
}

void MealCountWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // keepAtTopLeftOnSite is called each time the window becomes active, not when it loses
    // activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::keepAtTopLeftOnSite(this);
}

} // namespace meals
