#pragma once
// What the review windows' classes share in binding their widgets: a list's columns on the
// kit's grid, places in twips, and the square command buttons (855 by 855 twips).
#include "attendance/ReviewList.h"
#include "ui/ListGrid.h"

#include <functional>

class QObject;
class QTimer;
class QWidget;

namespace ui {
class MarkedHeader;
} // namespace ui

namespace attendance {

QList<ui::GridColumn> gridColumns(const QList<ReviewColumn>& columns);
void placeTwips(QWidget* w, int left, int top, int width, int height);
void placeButton(QWidget* button, int left, int top);

// The list's rows into the grid as the columns show them, the header marking `marked` (-1: none);
// the list's current row becomes the grid's.
void showReviewList(ui::ListGrid* grid, ui::MarkedHeader* header, const AttendanceList& list,
                    const QList<ReviewColumn>& columns, int marked);

// The one-shot timer tmrStart of a window that takes a period from the computation: started, it
// runs `run` once 10 ms later.
QTimer* makeStartTimer(QObject* parent, std::function<void()> run);

} // namespace attendance
