#include "shell/MDIMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace shell {

MDIMain::MDIMain(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIMain"));
    setCentralWidget(mdi_);
    setWindowTitle(QStringLiteral("Chronal3"));
    resize(1024, 768);
    core::setWindowHost(this);
}

MDIMain::~MDIMain()
{
    if (core::windowHost() == this)
        core::setWindowHost(nullptr);
}

void MDIMain::showChild(QWidget* window)
{
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(window->objectName());
    window->show();
    sub->show();
    mdi_->setActiveSubWindow(sub);
}

void MDIMain::bringToFront(QWidget* window)
{
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (sub->widget() == window) {
            if (sub->isMinimized() || sub->isMaximized())
                sub->showNormal();
            mdi_->setActiveSubWindow(sub);
            sub->raise();
            return;
        }
    }
    window->raise();
}

void MDIMain::bringProgramToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

} // namespace shell
