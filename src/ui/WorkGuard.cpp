/*
 * Runs a window's work with every ButtonArray button in the window disabled, does nothing if work
 * is already running, and turns a close asked for meanwhile into a close made once the work has
 * ended.
 */
#include "ui/WorkGuard.h"

#include "ui/ButtonArray.h"
#include "ui/HostedWindow.h"
#include "ui/Widgets.h"

#include <QCloseEvent>

namespace ui {

void WorkGuard::run(const std::function<void()>& work)
{
    if (busy_)
        return;
    setBusy(true);
    work();
    setBusy(false);
    if (closeWhenDone_) {
        // Cleared before closing, so that a later run does not close the window again.
        closeWhenDone_ = false;
        closeHostedWindow(window_);
    }
}

bool WorkGuard::deferClose(QCloseEvent* event)
{
    if (!busy_)
        return false;
    closeWhenDone_ = true;
    event->ignore();
    return true;
}

void WorkGuard::setBusy(bool busy)
{
    busy_ = busy;
    for (ButtonArray* buttons : window_->findChildren<ButtonArray*>())
        for (int index : buttons->indexes())
            buttons->button(index)->setEnabled(!busy);
}

} // namespace ui
