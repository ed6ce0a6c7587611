#pragma once
// The registration tab's command buttons SScmdRmt(0..8) as widgets: pictures drawn in code
// (green arrows 0 and 1 toward the PC list, orange arrows 2 to 5 between the PC list and the
// terminal list, the words 삭제 and Format on 6 to 8), the hint of the button under the pointer in
// the status label, and the release that runs the command. The grade is checked by the command's
// gate (RegCommands), so the array lets every grade through to it.
#include <QObject>

#include <functional>

class QWidget;

namespace ui {
class ButtonArray;
}

namespace users {

// The buttons, children of page; a release of the left button over button i calls release(i);
// showHint gets the hint of the button the pointer enters, and "" when it leaves.
ui::ButtonArray* makeRegTabButtons(QWidget* page, std::function<void(const QString&)> showHint,
                                   std::function<void(int)> release);

} // namespace users
