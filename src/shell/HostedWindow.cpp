/*
 * Closes a hosted window through its MDI frame if it has one, else directly.
 */
#include "shell/HostedWindow.h"

#include <QMdiSubWindow>

namespace shell {

void closeHostedWindow(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

} // namespace shell
