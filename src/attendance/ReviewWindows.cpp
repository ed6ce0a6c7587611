/*
 * Binds review lists to the kit's grid widgets. gridColumns turns each ReviewColumn into a centred
 * GridColumn whose value kind comes from the 근태누적 column it names. placeTwips and placeButton size
 * widgets in twips, and showReviewList refills a grid while keeping the list's current row.
 * makeStartTimer builds the one-shot tmrStart. The functions keep no state of their own; each acts
 * only on the widgets it is handed.
 */
#include "attendance/ReviewWindows.h"

#include "attendance/AttendanceRows.h"

#include "ui/MarkedHeader.h"
#include "ui/Widgets.h"

#include <QTimer>
#include <QWidget>

namespace attendance {

namespace {

// What a review column shows, by the column of 근태누적 it is bound to.
ui::ValueKind kindOf(const ReviewColumn& c)
{
    // Only Shows decides an HourMinute column, and any Shows other than Text or HourMinute is
    // plain text, so only Text columns look up their field.
    if (c.shows == ReviewColumn::Shows::HourMinute)
        return ui::ValueKind::HourMinute;
    if (c.shows != ReviewColumn::Shows::Text)
        return ui::ValueKind::Text;
    // The first column name equal to the field decides the kind; a field that names no column
    // falls through to Text below.
    for (int i = 0; i < kColumnCount; ++i) {
        if (columnName(Col(i)) != c.field)
            continue;
        switch (Col(i)) {
        case Col::Card: return ui::ValueKind::Card;
        case Col::Day:
        case Col::CheckOutDay: return ui::ValueKind::Date;
        case Col::CheckIn:
        case Col::CheckOut:
        case Col::Late:
        case Col::EarlyLeave:
        case Col::Overtime1:
        case Col::Overtime2:
        case Col::EarlyArrival:
        case Col::WorkTime:
        case Col::BaseWork:
        case Col::ExtraTime:
        case Col::Lunch: return ui::ValueKind::Time;
        default: return ui::ValueKind::Text;
        }
    }
    return ui::ValueKind::Text;
}

} // namespace

QList<ui::GridColumn> gridColumns(const QList<ReviewColumn>& columns)
{
    QList<ui::GridColumn> out;
    for (const ReviewColumn& c : columns) {
        ui::GridColumn g;
        g.caption = c.caption;
        g.widthTwips = c.widthTwips;
        g.alignment = Qt::AlignHCenter;
        g.hidden = c.hidden;
        g.kind = kindOf(c);
        out << g;
    }
    return out;
}

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(ui::twipsToPixels(left), ui::twipsToPixels(top), ui::twipsToPixels(width), ui::twipsToPixels(height));
}

void placeButton(QWidget* button, int left, int top) { placeTwips(button, left, top, 855, 855); }

void showReviewList(ui::ListGrid* grid, ui::MarkedHeader* header, const AttendanceList& list,
                    const QList<ReviewColumn>& columns, int marked)
{
    const int current = list.current(); // the grid's new rows first leave no row current
    header->setMarked(marked);
    grid->setRows(list.shownRows(columns));
    grid->setCurrentRow(current);
}

QTimer* makeStartTimer(QObject* parent, std::function<void()> run)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(QStringLiteral("tmrStart"));
    timer->setSingleShot(true);
    // The parent is the connection's context as well as the timer's owner, so Qt drops the
    // connection and the timer together with the parent.
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, parent, std::move(run));
    return timer;
}

} // namespace attendance
