/*
 * Adds a held-down look to the command button. The press handlers switch the enabled text colour
 * to the palette's highlight, and the release handlers restore a default colour. Each handler then
 * passes the event on to CommandButton so its own behaviour still runs.
 */
#include "shell/DashButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace shell {

DashButton::DashButton(const QString& text, QWidget* parent) : CommandButton(text, parent) {}

void DashButton::setHeld(bool held)
{
    // Only the enabled look changes: a disabled button keeps the disabled text colour.
    QPalette p = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::ButtonText,
                   held ? palette().color(group, QPalette::Highlight) : QPalette().color(group, QPalette::ButtonText));
    setPalette(p);
}

void DashButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Space, Return or Enter also make the font bold, and no handler here clears it; any key
        // release clears the held colour.
        QFont f = font();
        f.setBold(true);
        setFont(f);
        setHeld(true);
    }
    CommandButton::keyPressEvent(event);
}

void DashButton::keyReleaseEvent(QKeyEvent* event)
{
    setHeld(false);
    CommandButton::keyReleaseEvent(event);
}

void DashButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setHeld(true);
    CommandButton::mousePressEvent(event);
}

void DashButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setHeld(false);
    CommandButton::mouseReleaseEvent(event);
}

} // namespace shell
