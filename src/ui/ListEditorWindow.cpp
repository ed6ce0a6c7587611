/*
 * Builds the shared frame of list-editor windows: a list grid, a button array whose released index
 * runs runButton, a current-row change that runs rowToFields, and tab order by screen position.
 * After the new button the focus goes into the editor.
 */
#include "ui/ListEditorWindow.h"

#include "core/State.h"
#include "core/WindowRegistry.h"
#include "ui/FieldOrder.h"
#include "ui/HostedWindow.h"
#include "ui/Widgets.h"

#include <QEvent>

namespace ui {

ListEditorWindow::ListEditorWindow(const QString& systemName, QWidget* parent)
    : QWidget(parent), list_(new ListGrid(this)), buttons_(new ButtonArray(QStringLiteral("SScmdButton"), this))
{
    if (!systemName.isEmpty())
        setObjectName(systemName);
    list_->setObjectName(QStringLiteral("VSFGData"));
    if (core::G().gBackColor.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, core::G().gBackColor);
        setPalette(pal);
        setAutoFillBackground(true);
    }
    buttons_->setRight(Close, ButtonArray::Right::Anyone);
    // The focus step runs after runButton, so a field the window focused there keeps the focus; it
    // is skipped when button 0 carries another caption.
    connect(buttons_, &ButtonArray::released, this, [this](int index) {
        runButton(index);
        if (index == New && buttons_->button(New) && buttons_->button(New)->text() == QStringView(kNewCaption))
            focusNewEntry();
    });
    connect(list_, &ListGrid::currentRowChanged, this, [this](int row) { rowToFields(row); });
    keepTabOrderByPosition(this);
}

void ListEditorWindow::focusNewEntry()
{
    // The window may have put the focus into a field of its choice; else the first one.
    if (isFieldOf(this, focusWidget()))
        return;
    if (QWidget* field = firstField(this))
        field->setFocus(Qt::OtherFocusReason);
}

QString ListEditorWindow::ownerName(const QString& ownerText) const
{
    return core::instanceOwnerName(this, ownerText.isEmpty() ? objectName() : ownerText);
}

void ListEditorWindow::closeWindow() { closeHostedWindow(this); }

void ListEditorWindow::setSizeTwips(int width, int height) { resize(twipsToPixels(width), twipsToPixels(height)); }

void ListEditorWindow::setClientSizeTwips(int width, int height)
{
    // grownBy adds the margins that windowFrameMargins gives for this window to the client size.
    resize(QSize(twipsToPixels(width), twipsToPixels(height)).grownBy(core::windowFrameMargins(this)));
}

void ListEditorWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only on gaining activation; losing it leaves the position alone.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        keepAtTopLeftOnSite(this);
}

} // namespace ui
