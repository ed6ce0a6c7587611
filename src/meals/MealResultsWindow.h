#pragma once
// The meal results view (system name frm식수결과): the meals of the period that the meal-count
// window holds, read once when the view opens, sorted by a click on a column header. Nothing in
// it can be edited. It only binds widgets to MealResults.
#include "meals/MealResults.h"

#include "ui/MarkedHeader.h"

#include <QWidget>

namespace ui {
class ListGrid;
} // namespace ui

namespace meals {

// The header colour of the column the list is sorted by (&HC0FFC0).
using ui::kSortMarkColor;

class MealResultsWindow : public QWidget {
    Q_OBJECT
public:
    explicit MealResultsWindow(QWidget* parent = nullptr);

    ui::ListGrid* list() const { return list_; }
    // The column whose header is marked as the sort column.
    int markedColumn() const;
    // A click on the header of column c.
    void sortByColumn(int column);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showRows(int current);

    MealResults results_;
    ui::ListGrid* list_;
    ui::MarkedHeader* header_;
};

} // namespace meals
