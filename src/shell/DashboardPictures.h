#pragma once
// The dashboard's pictures, drawn by the program: edition logos, the face of the terminal
// register button, the design banner shown until a banner file is found, and the tree icons.
#include "shell/TerminalTree.h"

#include <QIcon>
#include <QPixmap>

namespace shell {

QPixmap editionLogo(const QString& edition);
QIcon registerButtonFace(const QString& edition);
QPixmap designBanner();
QIcon treeIcon(TreeLamp lamp);

} // namespace shell
