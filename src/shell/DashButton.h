#pragma once
// A button of the dashboard: the program's command button (bold while focused or hovered, acts
// only on a release of the left mouse button inside it), whose text takes the active title
// bar's colour while it is held down by the mouse, Space or Enter.
#include "shell/Widgets.h"

namespace shell {

class DashButton : public CommandButton {
    Q_OBJECT
public:
    explicit DashButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHeld(bool held);
};

} // namespace shell
