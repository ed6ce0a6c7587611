/*
 * Helpers and two widget subclasses for the shell's forms. The helpers give a dialog fixed, modal
 * window flags, pin a window to the top-left corner for one site code, and mask a field with
 * stars. SelectAllLineEdit selects its whole text on focus. CommandButton never reacts to the
 * keyboard and shows its caption in bold while hovered or focused.
 */
#include "shell/Widgets.h"

#include "core/State.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTimer>

namespace shell {

void makeFixedDialog(QDialog* dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    dialog->setModal(true);
}

void keepAtTopLeftOnSite(QWidget* window)
{
    // A null window is ignored, and the window is moved only for this one site code.
    if (!window || core::G().gSiteCode != QLatin1String("00544"))
        return;
    // When the window is hosted in an MDI sub-window, the frame is moved, because the widget's own
    // position is relative to that frame.
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QWidget* moved = frame ? static_cast<QWidget*>(frame) : window;
    if (moved->pos() != QPoint(0, 0))
        moved->move(0, 0);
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
    // Turning off auto-default stops a focused button from becoming a dialog's default button.
    setAutoDefault(false);
}

namespace {
// Space, Return and Enter are accepted on both press and release without reaching QPushButton, so
// the keyboard never clicks the button. Other keys pass through to QPushButton.
bool pressesButton(const QKeyEvent* event)
{
    const int key = event->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    if (pressesButton(event))
        event->accept();
    else
        QPushButton::keyPressEvent(event);
}

void CommandButton::keyReleaseEvent(QKeyEvent* event)
{
    if (pressesButton(event))
        event->accept();
    else
        QPushButton::keyReleaseEvent(event);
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
    // enterEvent and leaveEvent set hovered_ before this runs. The focus handlers call it after
    // the base class, so hasFocus() is already current.
    f.setBold(hovered_ || hasFocus());
    setFont(f);
}

} // namespace shell
