/*
 * Builds the registration tab's nine command buttons in one ui::ButtonArray named SScmdRmt.
 * Buttons 0 to 5 carry arrow pictures painted in code, buttons 6 and 7 the word 삭제, and button 8
 * the word Format. Each button gets a HintFilter that passes regcmd::hint(i) to showHint when the
 * pointer enters and an empty string when it leaves. The array's released signal is forwarded to
 * release with the button's index.
 */
#include "registration/RegTabButtons.h"

#include "registration/RegCommands.h"
#include "ui/ButtonArray.h"
#include "ui/Widgets.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace users {

namespace {

// An arrow of 32 by 32 pixels pointing right (or left), to a bar when toBar.
QPixmap arrow(const QColor& colour, bool right, bool toBar)
{
    // Filling with transparent first means only the painted path and bar show on the button.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(140));
    p.setBrush(colour);
    QPainterPath path;
    path.moveTo(4, 12);
    path.lineTo(16, 12);
    path.lineTo(16, 5);
    path.lineTo(26, 16);
    path.lineTo(16, 27);
    path.lineTo(16, 20);
    path.lineTo(4, 20);
    path.closeSubpath();
    if (!right)
        path = QTransform(-1, 0, 0, 1, 32, 0).map(path);
    p.drawPath(path);
    if (toBar)
        p.drawRect(right ? 27 : 2, 5, 3, 22);
    return pm;
}

// Pointer over a button: its hint; pointer gone: the label empty.
class HintFilter : public QObject {
public:
    HintFilter(std::function<void(const QString&)> show, int index, QObject* parent)
        : QObject(parent), show_(std::move(show)), index_(index)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Enter)
            show_(regcmd::hint(index_));
        else if (event->type() == QEvent::Leave)
            show_(QString());
        // The base result is returned, so the enter and leave events still reach the button.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QString&)> show_;
    int index_;
};

} // namespace

ui::ButtonArray* makeRegTabButtons(QWidget* page, std::function<void(const QString&)> showHint,
                                   std::function<void(int)> release)
{
    auto* buttons = new ui::ButtonArray(QStringLiteral("SScmdRmt"), page);
    // The array lets every grade through.
    buttons->setRights(ui::ButtonArray::Right::Anyone);
    const QColor green(40, 160, 60);
    const QColor orange(240, 140, 20);
    const struct {
        QColor colour;
        bool right;
        bool toBar;
    } arrows[] = {{green, true, true}, {green, true, false}, {orange, true, true},
                  {orange, true, false}, {orange, false, false}, {orange, false, true}};
    for (int i = 0; i <= 8; ++i) {
        ui::CommandButton* b = buttons->add(i, i <= 5 ? QString() : i == 8 ? QStringLiteral("Format") : QStringLiteral("삭제"));
        if (i <= 5) {
            b->setIcon(QIcon(arrow(arrows[i].colour, arrows[i].right, arrows[i].toBar)));
            b->setIconSize(QSize(32, 32));
            b->setFixedSize(40, 40);
        } else {
            b->setFixedSize(66, 27);
        }
        // Because the filter's parent is the button, Qt deletes the filter together with the
        // button.
        b->installEventFilter(new HintFilter(showHint, i, b));
    }
    // With page as the context object, the connection ends when page is destroyed.
    QObject::connect(buttons, &ui::ButtonArray::released, page, [release](int index) { release(index); });
    return buttons;
}

} // namespace users
