#include "ui/Widgets.h"

#include "core/State.h"
#include "core/WindowRegistry.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>

namespace ui {

int twipsToPixels(int twips) { return (twips + 7) / 15; }

void makeFixedDialog(QDialog* dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    dialog->setModal(true);
}

void keepAtTopLeftOnSite(QWidget* window)
{
    if (!window || core::G().gSiteCode != QLatin1String("00544"))
        return;
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QWidget* moved = frame ? static_cast<QWidget*>(frame) : window;
    // A child window goes to the corner of the main window's work area, the main window to the
    // screen's; a window of its own goes to the corner of the work area as well, so that it
    // covers neither the main window's caption nor its menus.
    QPoint corner(0, 0);
    const core::WindowHost* host = core::windowHost();
    if (!frame && window->isWindow() && host && host->ownerWidget() != window && !host->clientArea().isEmpty())
        corner = host->clientArea().topLeft();
    if (moved->pos() != corner)
        moved->move(corner);
}

void echoAsStars(QLineEdit* field)
{
    field->setEchoMode(QLineEdit::Password);
    // The style's own mask character differs by style; "*" is set on the field itself.
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

void SelectAllLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // After the mouse press that gave the focus has placed the cursor.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

CommandButton::CommandButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setAutoDefault(false);
}

namespace {
bool pressesButton(const QKeyEvent* event)
{
    const int key = event->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

void CommandButton::setHeld(bool held)
{
    // Only the enabled look changes: a disabled button keeps the disabled text colour.
    QPalette p = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::ButtonText,
                   held ? palette().color(group, QPalette::Highlight) : QPalette().color(group, QPalette::ButtonText));
    setPalette(p);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    if (pressesButton(event)) {
        keyHeld_ = true;
        updateLook();
        setHeld(true);
        event->accept();
    } else {
        QPushButton::keyPressEvent(event);
    }
}

void CommandButton::keyReleaseEvent(QKeyEvent* event)
{
    setHeld(false);
    if (pressesButton(event)) {
        keyHeld_ = false;
        updateLook();
        event->accept();
    } else {
        QPushButton::keyReleaseEvent(event);
    }
}

void CommandButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setHeld(true);
    QPushButton::mousePressEvent(event);
}

void CommandButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setHeld(false);
    QPushButton::mouseReleaseEvent(event);
}

void CommandButton::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    updateLook();
}

void CommandButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    updateLook();
}

void CommandButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    QPushButton::enterEvent(event);
    updateLook();
}

void CommandButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    QPushButton::leaveEvent(event);
    updateLook();
}

void CommandButton::updateLook()
{
    QFont f = font();
    f.setBold(hovered_ || keyHeld_ || hasFocus());
    setFont(f);
}

} // namespace ui
