#pragma once
// Widgets that more than one work-rule editor binds: the work-type choice of the template and
// roster editors, the user list beside the personal-holiday and roster editors, and small
// helpers of the editors' layouts.
#include "rules/UserSeekList.h"
#include "ui/ListGrid.h"

#include <QComboBox>

class QGridLayout;
class QLabel;
class QWidget;

namespace rules {

// The drop-down list of the work types of 근무형식 (nothing can be typed). A template or roster
// row whose work type is not listed is shown under its own type, as an extra entry that cannot
// be chosen; while it is shown, listedType() is empty and the editor refuses to save.
class WorkTypeChoice : public QComboBox {
    Q_OBJECT
public:
    explicit WorkTypeChoice(QWidget* parent = nullptr);

    void setWorkTypes(const QStringList& types);
    // Chooses the listed entry equal to type (blanks around it ignored), else shows the extra
    // entry of type.
    void showType(const QString& type);
    // The first listed entry (no extra entry).
    void chooseFirst();
    // The chosen listed work type as stored; empty while the extra entry is shown.
    QString listedType() const;

private:
    void dropExtra();
    QStringList types_;
};

// The user list (TDBGSeek) over a UserSeekList: a click on a heading orders the list by that
// column and keeps the current user; typing moves the current user (the window calls
// showCurrent after UserSeekList::seek). With marks on, a click marks or unmarks a user
// without making the others lose their marks, and moving the current user leaves the marks as
// they are.
class SeekGrid : public ui::ListGrid {
    Q_OBJECT
public:
    SeekGrid(UserSeekList* users, bool marks, QWidget* parent = nullptr);

    // Shows the list's users and its current user (after a load or a sort).
    void refresh();
    // Moves to the list's current user.
    void showCurrent();
    // The marked users' cards, in the list's order.
    QStringList markedCards() const;

signals:
    // A user row was double-clicked.
    void cardChosen(const QString& card);

private:
    void headingClicked(int column);
    UserSeekList* users_;
    bool marks_;
    bool moving_ = false;
};

// Adds a label and a field to a form grid at (row, column pair); the label gets objectName.
QLabel* addLabelled(QGridLayout* grid, int row, int column, const QString& labelName, const QString& caption,
                    QWidget* field);

// Fills a list with rows, makes row `current` current (-1: the last row) and runs the
// after-sort step for sortColumn ascending (the current record goes along).
void fillList(ui::ListGrid* list, const QList<QStringList>& rows, int current, int sortColumn);

// The numbers of the list's selected rows, from the bottom one upwards.
QList<int> selectedRowsBottomUp(const ui::ListGrid* list);

} // namespace rules
