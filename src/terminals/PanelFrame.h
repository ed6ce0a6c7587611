#pragma once
// What the two frameless panels of the settings exchange (frmComm, frmCfg확인) share: the raised
// frame that fills the panel at its design size, the three lines ctTextMess(0) .. (2) with the
// title line in bold, and the close button SScmdButton(1), open to every grade.
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace ui {
class ButtonArray;
}

namespace terminals {

struct PanelFrame {
    QFrame* frame = nullptr;
    QLabel* lines[3] = {};
    ui::ButtonArray* buttons = nullptr;
};

PanelFrame makePanelFrame(QWidget* window, int widthTwips, int heightTwips, const QString (&designTexts)[3]);

} // namespace terminals
