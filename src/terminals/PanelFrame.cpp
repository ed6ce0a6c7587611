/*
 * Builds the body shared by the two frameless panels. It sizes the window from twips and fills it
 * with a raised frame through a margin-free layout. The three design texts go into labels named
 * ctTextMess(0) to (2), the first enlarged as a bold title, and a close button is added at index
 * 1.
 */
#include "terminals/PanelFrame.h"

#include "ui/ButtonArray.h"
#include "ui/Widgets.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace terminals {

PanelFrame makePanelFrame(QWidget* window, int widthTwips, int heightTwips, const QString (&designTexts)[3])
{
    PanelFrame p;
    window->resize(ui::twipsToPixels(widthTwips), ui::twipsToPixels(heightTwips));
    p.frame = new QFrame(window);
    p.frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // With zero margins the frame covers the whole window rather than sitting inside a border.
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(p.frame);

    for (int i = 0; i < 3; ++i) {
        p.lines[i] = new QLabel(designTexts[i], p.frame);
        p.lines[i]->setObjectName(QStringLiteral("ctTextMess(%1)").arg(i));
    }
    QFont title = p.lines[0]->font();
    title.setBold(true);
    title.setPointSize(title.pointSize() + 3);
    p.lines[0]->setFont(title);

    p.buttons = new ui::ButtonArray(QStringLiteral("SScmdButton"), p.frame);
    p.buttons->add(1, QStringLiteral("닫기"));
    p.buttons->setRights(ui::ButtonArray::Right::Anyone);
    return p;
}

} // namespace terminals
