/*
 * Builds the computation window at twip positions and fills its period from
 * AttendanceComputation::defaultPeriod, taking the caption, the auto boxes and the follow-up
 * choice from AttendanceComputation::layout. The compute button runs confirmStart and then
 * DailyAttendance::run on the GUI thread, with two callbacks: progress moves a bar and its label,
 * and yieldAndCheckCancel passes control to the event loop through EventLoopHandOver and reports
 * cancelRequested_. The buttons, closeEvent and the run share running_ and cancelRequested_. While
 * running_ is set, "종료" and closing the frame only set the flag, and the window closes once the
 * run returns Cancelled. After Done, the problem list is replaced and
 * AttendanceComputation::finish opens the follow-up window.
 */
#include "attendance/ComputationWindow.h"

#include "attendance/DailyAttendance.h"
#include "core/Clock.h"
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/FieldOrder.h"
#include "ui/HostedWindow.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

CHRONAL_REGISTER_WINDOW(attendance::ComputationWindow, "frm근태관리")

namespace attendance {

namespace {

using ui::twipsToPixels;

// All layout numbers in this window are twips, and each of the four values is converted on its own
// by ui::twipsToPixels.
void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace

// The initialiser list depends on the member order in the header: panel_ is declared before the
// widgets that take it as parent, so it already exists when they are created.
ComputationWindow::ComputationWindow(QWidget* parent)
    : QWidget(parent), panel_(new QFrame(this)), from_(new ui::DateBox(panel_)), to_(new ui::DateBox(panel_)),
      chkIn_(new QCheckBox(panel_)), chkOut_(new QCheckBox(panel_)),
      optResult_(new QRadioButton(QStringLiteral("처리결과보기"), panel_)),
      optSettlement_(new QRadioButton(QStringLiteral("근태정산보기"), panel_)),
      buttons_(new ui::ButtonArray(QStringLiteral("SScmdButton"), panel_)), list_(new ui::ListGrid(this))
{
    ui::keepTabOrderByPosition(this);
    setObjectName(QStringLiteral("frm근태관리"));
    // The layout is read once, and the caption, the auto boxes' captions, place, visibility and
    // ticks, and the follow-up choice all come from this one value.
    const ComputationLayout layout = AttendanceComputation::layout();
    setWindowTitle(layout.caption);
    resize(twipsToPixels(11025), twipsToPixels(7155));

    panel_->setObjectName(QStringLiteral("C1Elastic1"));
    placeTwips(panel_, 60, 60, 10815, 1215);
    QPalette pal = panel_->palette();
    // An invalid (unset) gBackColor falls back to a fixed light grey.
    pal.setColor(QPalette::Window, core::G().gBackColor.isValid() ? core::G().gBackColor : QColor(233, 233, 233));
    panel_->setPalette(pal);
    panel_->setAutoFillBackground(true);

    auto* fromLabel = new QLabel(QStringLiteral("시작일자"), panel_);
    auto* toLabel = new QLabel(QStringLiteral("종료일자"), panel_);
    placeTwips(fromLabel, 1800, 300, 900, 315);
    placeTwips(toLabel, 1800, 660, 900, 315);
    from_->setObjectName(QStringLiteral("TDBDate(0)"));
    to_->setObjectName(QStringLiteral("TDBDate(1)"));
    placeTwips(from_, 2700, 300, 1500, 315);
    placeTwips(to_, 2700, 660, 1500, 315);

    chkIn_->setObjectName(QStringLiteral("chkIn"));
    chkOut_->setObjectName(QStringLiteral("chkOut"));
    chkIn_->setText(layout.autoInCaption);
    chkOut_->setText(layout.autoOutCaption);
    // The compact placement moves the boxes to left 5160 and narrows them to 1335 twips, otherwise
    // 5400 and 1500.
    const int boxLeft = layout.compactAutoBoxes ? 5160 : 5400;
    const int boxWidth = layout.compactAutoBoxes ? 1335 : 1500;
    placeTwips(chkIn_, boxLeft, 360, boxWidth, 255);
    placeTwips(chkOut_, boxLeft, 660, boxWidth, 255);
    chkIn_->setVisible(layout.showAutoBoxes);
    chkOut_->setVisible(layout.showAutoBoxes);
    chkIn_->setChecked(layout.autoBoxesTicked);
    chkOut_->setChecked(layout.autoBoxesTicked);

    optResult_->setObjectName(QStringLiteral("optGubun(0)"));
    optSettlement_->setObjectName(QStringLiteral("optGubun(1)"));
    placeTwips(optResult_, 6960, 300, 1500, 255);
    placeTwips(optSettlement_, 6960, 660, 1500, 255);
    // The settlement choice is ticked by default, so when the choice is hidden, finish is given
    // resultList false (see the isVisible test in compute).
    optSettlement_->setChecked(true);
    optResult_->setVisible(layout.showFollowUpChoice);
    optSettlement_->setVisible(layout.showFollowUpChoice);

    buttons_->setObjectName(QStringLiteral("SScmdButton"));
    buttons_->add(0, QStringLiteral("근태"));
    buttons_->add(1, QStringLiteral("종료"));
    // Only the close button is marked Right::Anyone, while confirmStart checks the rights for the
    // computation itself.
    buttons_->setRight(1, ui::ButtonArray::Right::Anyone);
    placeTwips(buttons_->button(0), 8700, 180, 855, 855);
    placeTwips(buttons_->button(1), 9720, 180, 855, 855);
    // The released signal carries the button's index into runButton.
    connect(buttons_, &ui::ButtonArray::released, this, &ComputationWindow::runButton);

    static const char* const barNames[2] = {"pgbSig", "pgbSig1"};
    static const char* const labelNames[2] = {"C1Per", "C1Per1"};
    for (int i = 0; i < 2; ++i) {
        bars_[i] = new QProgressBar(this);
        bars_[i]->setObjectName(QString::fromLatin1(barNames[i]));
        bars_[i]->setTextVisible(false);
        // A range of 0 to 1 at value 0 shows an empty bar, whereas Qt shows a busy indicator for a
        // 0-to-0 range. Bars and labels get their places in resizeEvent.
        bars_[i]->setRange(0, 1);
        bars_[i]->setValue(0);
        labels_[i] = new QLabel(QStringLiteral("0 %"), this);
        labels_[i]->setObjectName(QString::fromLatin1(labelNames[i]));
        labels_[i]->setAlignment(Qt::AlignCenter);
    }

    list_->setObjectName(QStringLiteral("VSFGData"));
    list_->setColumns({{QStringLiteral("순번"), 1000, Qt::AlignRight | Qt::AlignVCenter},
                       ui::GridColumn{QStringLiteral("일  자"), 1400, Qt::AlignCenter}.showing(ui::ValueKind::Date),
                       ui::GridColumn{QStringLiteral("시  간"), 1300, Qt::AlignCenter}.showing(ui::ValueKind::Time),
                       ui::GridColumn{QStringLiteral("카드번호"), 1300, Qt::AlignCenter}.showing(ui::ValueKind::Card),
                       {QStringLiteral("사용자명"), 2000, Qt::AlignCenter},
                       {QStringLiteral("비    고"), 2000, Qt::AlignLeft | Qt::AlignVCenter}});

    const Period period = AttendanceComputation::defaultPeriod(core::now().date());
    from_->setValue(period.from);
    to_->setValue(period.to);
    // lastStart_ lets startEdited tell a real change of the start from an edit that leaves the
    // same date.
    lastStart_ = from_->value();
    connect(from_, &ui::DateBox::valueEdited, this, &ComputationWindow::startEdited);

    // Without terminals or users there is nothing to compute: the box, then the window goes.
    if (!AttendanceComputation::checkData())
        QTimer::singleShot(0, this, [this] { ui::closeHostedWindow(this); });
}

// Makes the end follow an edited start, ignoring edits that leave the start unchanged. An empty
// text from endAfterStartEdited leaves to_ as it is.
void ComputationWindow::startEdited()
{
    const QString start = from_->value();
    if (start == lastStart_)
        return;
    lastStart_ = start;
    const QString end = AttendanceComputation::endAfterStartEdited(start);
    if (!end.isEmpty())
        to_->setValue(end);
}

void ComputationWindow::runButton(int index)
{
    // A press of the compute button during a run is ignored; the button is also disabled then.
    if (index == 0) {
        if (!running_)
            compute();
    } else if (index == 1) {
        if (running_)
            cancelRequested_ = true; // the computation stops at its next look and closes the window
        else
            ui::closeHostedWindow(this);
    }
}

// The flag is cleared only when a run starts, so a cancel stays set after its run until the next
// one. Button 1 stays enabled so the operator can still cancel.
void ComputationWindow::setRunning(bool running)
{
    running_ = running;
    if (running)
        cancelRequested_ = false;
    // Nothing the run reads may change under it.
    buttons_->button(0)->setEnabled(!running);
    from_->setEnabled(!running);
    to_->setEnabled(!running);
    chkIn_->setEnabled(!running);
    chkOut_->setEnabled(!running);
}

// Any bar index other than 0 goes to the second bar. The maximum is floored at 1 to keep the bar
// out of its busy state, and the value is clamped to it. The label shows percentText of the raw
// values, for example value 3 of 8 is 37.5, shown as "38 %". repaint paints at once, because the
// run holds the GUI thread between hand-overs.
void ComputationWindow::showProgress(int bar, int value, int maximum)
{
    QProgressBar* b = bars_[bar == 0 ? 0 : 1];
    QLabel* l = labels_[bar == 0 ? 0 : 1];
    const int top = std::max(maximum, 1);
    if (b->maximum() != top)
        b->setRange(0, top);
    b->setValue(std::min(value, top));
    const QString text = AttendanceComputation::percentText(value, maximum);
    if (l->text() != text) {
        l->setText(text);
        l->repaint();
    }
}

// The period is read before confirmStart, and the auto boxes are ticked before run reads them.
// handOver lives on this stack and the lambda holds it by reference, which is valid because run
// returns before compute does. setRunning(false) comes before the outcome is handled, so the close
// in the Cancelled case passes closeEvent instead of being ignored.
void ComputationWindow::compute()
{
    const Period period{from_->value(), to_->value()};
    if (!AttendanceComputation::confirmStart(period.from, period.to))
        return;
    setRunning(true);
    if (DailyAttendance::ticksAutoBoxes()) {
        chkIn_->setChecked(true);
        chkOut_->setChecked(true);
    }
    ComputationCallbacks callbacks;
    callbacks.progress = [this](int bar, int value, int maximum) { showProgress(bar, value, maximum); };
    EventLoopHandOver handOver;
    callbacks.yieldAndCheckCancel = [this, &handOver] {
        handOver();
        return cancelRequested_;
    };
    DailyAttendance engine;
    const ComputationResult r =
        engine.run({period.from, period.to, chkIn_->isChecked(), chkOut_->isChecked()}, callbacks);
    setRunning(false);

    switch (r.outcome) {
    case ComputationResult::Outcome::Done: {
        // The list of this run takes the place of the last one's.
        QList<QStringList> rows;
        // Each problem becomes one row, with its number as decimal text, and the last row is made
        // current.
        rows.reserve(r.problems.size());
        for (const ProblemRow& p : r.problems)
            rows.append({QString::number(p.number), p.day, p.time, p.card, p.name, p.remark});
        list_->setRows(std::move(rows));
        if (list_->rowCount() > 0)
            list_->setCurrentRow(list_->rowCount() - 1);
        // The result list is chosen only when the choice is shown and its first option is ticked.
        AttendanceComputation::finish(period, optResult_->isVisible() && optResult_->isChecked());
        break;
    }
    case ComputationResult::Outcome::Cancelled:
        ui::closeHostedWindow(this);
        break;
    // On NoEvents and Failed the window and the previous list stay as they were.
    case ComputationResult::Outcome::NoEvents:
    case ComputationResult::Outcome::Failed:
        break;
    }
}

void ComputationWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::keepAtTopLeftOnSite(this);
}

void ComputationWindow::closeEvent(QCloseEvent* event)
{
    // The Cancelled branch of compute closes the window once running_ is false again.
    if (running_) {
        // Closing the frame during a computation asks it to stop; the window closes after it.
        cancelRequested_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ComputationWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    // The labels are 11025 − 9960 − 60 = 1005 twips wide at the right edge. Each bar runs from 60
    // twips to 105 twips short of its label and is kept at least 10 px wide.
    const int labelWidth = twipsToPixels(11025 - 9960 - 60);
    for (int i = 0; i < 2; ++i) {
        const int top = twipsToPixels(i == 0 ? 1320 : 1740);
        bars_[i]->setGeometry(twipsToPixels(60), top, std::max(w - twipsToPixels(60 + 105) - labelWidth, 10),
                              twipsToPixels(315));
        labels_[i]->setGeometry(w - labelWidth, top, labelWidth, twipsToPixels(315));
    }
    // The list fills the full width below 2100 twips, and its height is floored at 10 px.
    list_->setGeometry(0, twipsToPixels(2100), w, std::max(height() - twipsToPixels(2100), 10));
}

} // namespace attendance
