#pragma once
// Closing a child window from inside it: inside the main window it is the MDI frame that
// closes (taking the window with it), so no empty frame is left behind.
class QWidget;

namespace ui {

void closeHostedWindow(QWidget* window);

} // namespace ui
