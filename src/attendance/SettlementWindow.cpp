/*
 * Builds the settlement window: a top panel holding the two date boxes and the three buttons, and
 * below it the list whose captions, widths and alignment come from Settlement. The period starts
 * as the review default for today. computeTotals reads both boxes, fills the list through
 * Settlement::ComputePeriodTotals and selects the first row. The start timer, made in the
 * initializer, calls computeTotals once startQuery starts it. A double-click hands the selected
 * row's card to the correction window.
 */
#include "attendance/SettlementWindow.h"

#include "attendance/ReviewExports.h"
#include "attendance/ReviewList.h"
#include "attendance/ReviewWindows.h"
#include "core/Clock.h"
#include "core/WindowRegistry.h"
#include "ui/DateTimeBoxes.h"
#include "ui/Widgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

CHRONAL_REGISTER_WINDOW(attendance::SettlementWindow, "frm근태정산")

namespace attendance {

SettlementWindow::SettlementWindow(QWidget* parent)
    : ui::ListEditorWindow(kSettlementWindow, parent), tmrStart_(makeStartTimer(this, [this] { computeTotals(); }))
{
    setWindowTitle(QStringLiteral("근태자료정산"));
    // Site "00455" makes the window wider: the panel and the list take the width, the buttons
    // keep to the right edge.
    setSizeTwips(Settlement::windowWidthTwips(), 8355);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("C1Elastic1"));
    panel->setFixedHeight(ui::twipsToPixels(1215));
    const QString captions[2] = {QStringLiteral("시작일자"), QStringLiteral("종료일자")};
    ui::DateBox** boxes[2] = {&from_, &to_};
    // Label and box i share one row, 300 + 360·i twips from the top: the start date is at 300 and
    // the end date at 660.
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(captions[i], panel);
        l->setObjectName(QStringLiteral("ctTextLabel(%1)").arg(i));
        placeTwips(l, 240, 300 + 360 * i, 900, 315);
        *boxes[i] = new ui::DateBox(panel);
        (*boxes[i])->setObjectName(QStringLiteral("TDBDate(%1)").arg(i));
        placeTwips(*boxes[i], 1200, 300 + 360 * i, 1500, 315);
    }
    ui::followStartDate(from_, to_, reviewEndAfterStart);

    ui::ButtonArray* b = buttons();
    b->setRight(Close, ui::ButtonArray::Right::Work); // every button of this window needs the right, closing too
    const char* const names[] = {"근태", "엑셀", "종료"};
    auto* buttonRow = new QHBoxLayout(panel);
    // The stretch added first pushes the buttons to the right edge. The spacing of 1020 − 855 =
    // 165 twips puts each button's left edge 1020 twips after the previous one's.
    buttonRow->setContentsMargins(0, ui::twipsToPixels(180), ui::twipsToPixels(120), 0);
    buttonRow->setSpacing(ui::twipsToPixels(1020 - 855));
    buttonRow->addStretch(1);
    // The loop indexes names by the button value, so Compute, Excel and Quit must stay 0, 1 and 2
    // in that order.
    for (int i = Compute; i <= Quit; ++i) {
        QWidget* button = b->add(i, QString::fromUtf8(names[i]));
        // Qt hides a widget that is given a new parent, so the button needs show() after the move
        // onto the panel.
        button->setParent(panel);
        button->setFixedSize(ui::twipsToPixels(855), ui::twipsToPixels(855));
        buttonRow->addWidget(button, 0, Qt::AlignTop);
        button->show();
    }

    const QStringList captionsOfList = Settlement::captions();
    const QList<int> widths = Settlement::columnWidths();
    QList<ui::GridColumn> columns;
    // A column that has a caption but no width takes 1500 twips.
    for (int c = 0; c < captionsOfList.size(); ++c)
        columns.append({captionsOfList.at(c), widths.value(c, 1500),
                        Settlement::leftAligned(c) ? Qt::Alignment(Qt::AlignLeft) : Qt::Alignment(Qt::AlignHCenter)});
    // The card; 지각 to the second overtime (and 특근 and 합계 where the list has them) hold a
    // count of days and their total time, 특근 elsewhere a count alone.
    columns[0].kind = ui::ValueKind::Card;
    // With ten captions, columns 5 to 8 become tallies and column 9 stays plain. With eleven
    // captions, columns 5 to 10 all become tallies.
    for (int c = 5; c < columns.size(); ++c)
        if (c <= 8 || columns.size() > 10)
            columns[c].kind = ui::ValueKind::Tally;
    list()->setColumns(columns);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(list(), 1);
    connect(list(), &QAbstractItemView::doubleClicked, this, &SettlementWindow::openCorrection);

    const Period period = reviewDefaultPeriod(core::now().date());
    from_->setValue(period.from);
    to_->setValue(period.to);
}

void SettlementWindow::setPeriod(const QString& from, const QString& to)
{
    from_->setValue(from);
    to_->setValue(to);
}

void SettlementWindow::startQuery() { tmrStart_->start(); }

void SettlementWindow::computeTotals()
{
    // Stopping the timer first means a direct "근태" press cancels a pending start instead of
    // computing twice.
    tmrStart_->stop();
    QList<QStringList> rows;
    Settlement::ComputePeriodTotals(from_->value(), to_->value(), &rows);
    list()->setRows(std::move(rows));
    // With no rows nothing is selected, so openCorrection's row check refuses the double-click.
    list()->setCurrentRow(list()->rowCount() > 0 ? 0 : -1);
}

void SettlementWindow::openCorrection()
{
    const int row = list()->currentRow();
    // The correction window opens only when a row is selected and confirmEntries agrees; the card
    // is taken from column 0.
    if (row >= 0 && ui::confirmEntries(this))
        Settlement::openCorrectionWindow(from_->value(), to_->value(), list()->cell(row, 0));
}

void SettlementWindow::runButton(int index)
{
    switch (index) {
    case Compute:
        computeTotals();
        break;
    case Excel:
        ExportSettlementWorkbook(*this);
        break;
    case Quit:
        closeWindow();
        break;
    // Any index other than the three buttons is ignored.
    default:
        break;
    }
}

} // namespace attendance
