#include "shell/DashButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace shell {

DashButton::DashButton(const QString& text, QWidget* parent) : CommandButton(text, parent) {}

void DashButton::setHeld(bool held)
{
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, held ? palette().color(QPalette::Highlight) : QPalette().color(QPalette::ButtonText));
    setPalette(p);
}

void DashButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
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
