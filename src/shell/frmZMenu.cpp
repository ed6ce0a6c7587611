/*
 * Builds the terminal pop-up with one action per TerminalMenu entry. Choosing an action passes its
 * item and the current terminal code to the menu's TerminalMenu. The lookup helpers find actions
 * by object name.
 */
#include "shell/frmZMenu.h"

namespace shell {

frmZMenu::frmZMenu(QWidget* parent, TerminalMenu::RemoteStart remoteStart, std::function<QString()> currentCode)
    : QMenu(QStringLiteral("Popup"), parent), logic_(std::move(remoteStart)), currentCode_(std::move(currentCode))
{
    setObjectName(QStringLiteral("frmZMenu"));
    // With this attribute, the menu is deleted once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuEntry& e : TerminalMenu::entries()) {
        // A caption of "-" makes a separator. Separators still get a name, a visibility and a
        // trigger connection.
        QAction* a = e.caption == QLatin1String("-") ? addSeparator() : addAction(e.caption);
        a->setObjectName(e.name);
        a->setVisible(e.visible);
        const MenuItem item = e.item;
        // The item is copied into the lambda, and currentCode_ is called only when the action
        // fires.
        connect(a, &QAction::triggered, this, [this, item] { logic_.choose(item, currentCode_()); });
    }
}

QAction* frmZMenu::item(const QString& name) const
{
    for (QAction* a : actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QStringList frmZMenu::shownCaptions() const
{
    QStringList out;
    for (QAction* a : actions())
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace shell
