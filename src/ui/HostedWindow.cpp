/*
 * Closes a child window through its MDI frame when it has one, else directly.
 */
#include "ui/HostedWindow.h"

#include <QMdiSubWindow>

namespace ui {

void closeHostedWindow(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

} // namespace ui
