#pragma once
// The carrier of the terminal pop-up menu "Popup" (frmZMenu). It is made each time the tree
// pops the menu up, with the items and variants of TerminalMenu, and acts on the terminal of
// the tree's current row when an item is chosen.
#include "shell/TerminalMenu.h"

#include <QMenu>
#include <functional>

namespace shell {

class frmZMenu : public QMenu {
    Q_OBJECT
public:
    // currentCode gives the terminal code of the tree's current row when an item is chosen.
    frmZMenu(QWidget* parent, TerminalMenu::RemoteStart remoteStart, std::function<QString()> currentCode);

    // The action of an item by its name ("subDoorOpen", ...), or nullptr.
    QAction* item(const QString& name) const;
    // The captions of the items shown, in order ("-" for a separator).
    QStringList shownCaptions() const;

private:
    TerminalMenu logic_;
    std::function<QString()> currentCode_;
};

} // namespace shell
