/*
 * Builds and runs the program's main MDI window. The constructor builds the menus, toolbar and
 * status bar first, then applies the load state. Menu and tool button triggers go through
 * runAction, which looks the action up, runs its checks, sets any globals it hands over and opens
 * the target child window. The window also registers itself as the global window host and
 * status-bar hook for other code, and clears those on destruction. It tracks Caps Lock, Num Lock
 * and its own insert state across the whole application. It holds a TCP port while it runs, and it
 * fixes its size to the edition and centres itself once.
 */
#include "shell/MDIMain.h"

#include "core/Checks.h"
#include "core/Clock.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/State.h"
#include "link/LinkSet.h"
#include "link/SharedLinks.h"
#include "shell/InfoWindows.h"
#include "shell/LoginDialog.h"
#include "shell/MainWindowLogic.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHostAddress>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTcpServer>
#include <QToolBar>

namespace shell {

namespace {
// The port the main window holds while it runs; nothing is ever accepted on it.
constexpr quint16 kHoldingPort = 14987;
// The object name of the home window, used both to create it and to name its frameless frame.
const QString kHomeName = QStringLiteral("frmZMain");
} // namespace

MDIMain::MDIMain(QWidget* parent)
    : QMainWindow(parent), links_(new links::LinkSet(this)), session_(this), mdi_(new QMdiArea(this))
{
    // The links of this window serve the shell unless another was installed (tests do).
    if (!links::sharedLinks())
        links::setSharedLinks(links_);
    links::setStatusBarHooks(this);
    const auto& g = core::G();
    setObjectName(QStringLiteral("MDIMain"));
    // Activating a sub-window does not maximise it, so child windows keep their own sizes next to
    // the maximised home frame.
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(mdi_);
    // From here on other code can open child windows through this window.
    core::setWindowHost(this);

    // The menus, toolbar and status bar must exist before the load steps below. applyLoadMenus
    // looks items up in items_, and showLockStates writes to panels_.
    buildMenus();
    buildToolbar();
    buildStatusBar();
    // The lock panels are the status bar's own: they follow the keyboard, read once a second
    // and at once after a lock key or the Insert key in any window of the program.
    lockKeys_ = systemLockKeySource();
    // A one-second poll picks up lock changes that no key event here reports, such as a key
    // pressed in another program.
    lockTimer_.setInterval(1000);
    connect(&lockTimer_, &QTimer::timeout, this, &MDIMain::showLockStates);
    lockTimer_.start();
    qApp->installEventFilter(this);
    showLockStates();

    // Load, in the program's order.
    setCaption(currentCaption());
    notice_->setText(editionNotice(g.gEditionName));
    // The clock panel is filled at once instead of staying empty until the first tick.
    onClockTick();
    applyLoadMenus(*this, g.gEditionName, g.gSiteCode);
    // The link layer's one-second timer keeps the clock panel (and, but in head-office mode, the
    // concentrator link) from here on.
    links::startConcentrator();
    // This runs before the window is shown, so the frame is not yet known and the full edition
    // size is applied. showEvent applies it again with the frame subtracted.
    applyFixedSize();
    showHome();
    // The result of listen is not checked; a failed listen leaves the server closed and the
    // program runs on.
    holder_ = new QTcpServer(this);
    holder_->listen(QHostAddress::Any, kHoldingPort); // a port another program holds is left alone
    core::WriteWorkLog(-1, QStringLiteral("프로그램 시작"), QString());
}

// Each global hook is cleared only if it still points to this window, so a hook installed later by
// other code is kept.
MDIMain::~MDIMain()
{
    qApp->removeEventFilter(this);
    if (links::statusBarHooks() == this)
        links::setStatusBarHooks(nullptr);
    if (core::windowHost() == this)
        core::setWindowHost(nullptr);
}

void MDIMain::buildMenus()
{
    // Every top menu and every item is stored in items_ under its name, so later calls can show,
    // hide or enable it by name. A caption of "-" makes a separator, which gets a name but no
    // trigger.
    auto addSet = [this](const QList<TopMenuDef>& set) {
        for (const TopMenuDef& top : set) {
            QMenu* menu = menuBar()->addMenu(top.caption);
            menu->setObjectName(top.name);
            menu->menuAction()->setObjectName(top.name);
            items_.insert(top.name, menu->menuAction());
            for (const MenuItemDef& it : top.items) {
                QAction* a = it.caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(it.caption);
                a->setObjectName(it.name);
                items_.insert(it.name, a);
                if (!a->isSeparator()) {
                    const QString name = it.name;
                    // The lambda captures the item name by value, so each action triggers
                    // runAction with its own name.
                    connect(a, &QAction::triggered, this, [this, name] { runAction(name); });
                }
            }
        }
    };
    addSet(standardMenus());
    addSet(editionMenus());
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("ctFormfx1"));
    notice_->setContentsMargins(0, 0, 8, 0);
    menuBar()->setCornerWidget(notice_, Qt::TopRightCorner);
}

void MDIMain::buildToolbar()
{
    toolbar_ = addToolBar(QStringLiteral("Toolbar"));
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolButtonDef& b : toolbarButtons()) {
        // An empty caption makes a toolbar separator. Buttons are stored in items_ under
        // toolButtonName(index), next to the menu entries.
        QAction* a = b.caption.isEmpty() ? toolbar_->addSeparator() : toolbar_->addAction(b.caption);
        a->setObjectName(toolButtonName(b.index));
        items_.insert(toolButtonName(b.index), a);
        if (!a->isSeparator()) {
            const int index = b.index;
            connect(a, &QAction::triggered, this, [this, index] { toolbarClicked(index); });
        }
    }
}

void MDIMain::buildStatusBar()
{
    // Five panels with object names StatusBar(1) to StatusBar(5). The first stretches and the
    // other four are permanent on the right. Panels 2 to 4 hold the lock captions and panel 5 the
    // clock.
    const QString initial[5] = {QStringLiteral(" "), QStringLiteral("CAPS"), QStringLiteral("NUM"), QStringLiteral("INS"),
                                QString()};
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(initial[i], this);
        panels_[i]->setObjectName(QStringLiteral("StatusBar(%1)").arg(i + 1));
        if (i == 0)
            statusBar()->addWidget(panels_[i], 1);
        else
            statusBar()->addPermanentWidget(panels_[i]);
    }
}

void MDIMain::showHome()
{
    // createWindow may give nothing, in which case there is no home window and the session gets no
    // home view.
    home_ = core::createWindow(kHomeName);
    if (!home_)
        return;
    QMdiSubWindow* sub = mdi_->addSubWindow(home_, Qt::FramelessWindowHint);
    sub->setObjectName(kHomeName);
    home_->show();
    // The home window fills the MDI area in a frameless, maximised frame.
    sub->showMaximized();
    if (auto* view = dynamic_cast<HomeView*>(home_))
        session_.setHomeView(view);
}

// For example, an outer size of 800x600 and a frame of 16x39 give a fixed size of 784x561 once the
// window is visible.
void MDIMain::applyFixedSize()
{
    // The outer size is the edition's; the frame around the client area is known once shown.
    const QSize outer = editionSizePixels(core::G().gEditionName);
    const QSize frame = frameGeometry().size() - geometry().size();
    setFixedSize(outer - (isVisible() ? frame : QSize()));
}

QString MDIMain::statusPanelText(int panel) const
{
    // Panels are numbered 1 to 5. Other numbers read as empty text and are ignored when setting
    // text.
    return panel >= 1 && panel <= 5 ? panels_[panel - 1]->text() : QString();
}

void MDIMain::setStatusPanelText(int panel, const QString& text)
{
    if (panel >= 1 && panel <= 5)
        panels_[panel - 1]->setText(text);
}

void MDIMain::onClockTick() { setStatusPanelText(5, statusClockText(core::now())); }

// A lit panel is an enabled one; dimming is done with setEnabled.
bool MDIMain::statusPanelLit(int panel) const { return panel >= 1 && panel <= 5 && panels_[panel - 1]->isEnabled(); }

void MDIMain::setLockKeySource(std::unique_ptr<LockKeySource> source)
{
    // The new source is read at once. A null source dims both lock panels, just as a source that
    // reads nothing does.
    lockKeys_ = std::move(source);
    showLockStates();
}

void MDIMain::showLockStates()
{
    // When the states cannot be read, Caps and Num show as off. The insert panel always follows
    // the program's own flag.
    const std::optional<LockStates> states = lockKeys_ ? lockKeys_->read() : std::nullopt;
    panels_[1]->setEnabled(states && states->capsLock);
    panels_[2]->setEnabled(states && states->numLock);
    panels_[3]->setEnabled(insertOn_);
}

bool MDIMain::eventFilter(QObject* watched, QEvent* event)
{
    // A key reaches a window of the program first, then the widget with the focus: taken at the
    // window, each press counts once.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched->isWindowType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Insert toggles on a fresh press only; auto-repeat and release leave it unchanged. Caps
        // Lock and Num Lock refresh the panels on both press and release.
        if (key->key() == Qt::Key_Insert && event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
            insertOn_ = !insertOn_;
            showLockStates();
        } else if (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock) {
            showLockStates();
        }
    } else if (event->type() == QEvent::ApplicationStateChange) {
        showLockStates();
    }
    // The filter never consumes the event; every key still reaches its target.
    return QMainWindow::eventFilter(watched, event);
}

void MDIMain::runAction(const QString& trigger)
{
    // An unknown trigger does nothing.
    const MenuAction* action = actionFor(trigger);
    if (!action)
        return;
    switch (action->kind) {
    case ActionKind::Exit:
        close();
        return;
    case ActionKind::About: {
        AboutWindow about(this);
        about.exec();
        return;
    }
    case ActionKind::Login:
        session_.requestLogin(Session::Entry::Toolbar);
        return;
    case ActionKind::Logout:
        session_.logout(Session::Entry::Toolbar);
        return;
    case ActionKind::OpenWindow:
        break;
    }
    // Failing checks stop the action before any global is changed.
    if (!core::runChecks(action->checks))
        return;
    auto& g = core::G();
    // The hand-over value is written to the global before the child window is opened, so the
    // window can read it when it loads.
    switch (action->handOver) {
    case HandOver::RegOpenMode: g.gRegOpenMode = action->handOverValue; break;
    case HandOver::EventTermCode: g.gEventTermCode = action->handOverValue; break;
    case HandOver::None: break;
    }
    // The target window can depend on the site code. A window that is not registered is logged and
    // not opened.
    const QString window = windowFor(*action, g.gSiteCode);
    if (!core::isWindowRegistered(window)) {
        core::WriteWorkLog(0, QStringLiteral("MDIMain"), window + QStringLiteral(" : 사용할 수 없는 화면입니다."));
        return;
    }
    core::ShowChildForm(window);
}

void MDIMain::toolbarClicked(int index)
{
    if (QAction* a = item(toolButtonName(index)))
        runAction(a->text());
}

void MDIMain::showChild(QWidget* window)
{
    // A window that gave itself a size gave its outer size, frame and caption included: the
    // frame takes it and the window gets what the frame leaves. Left alone, the frame fits the
    // window to its layout's smallest comfortable size. No frame outgrows the work area or
    // opens past its edges.
    const bool sized = window->testAttribute(Qt::WA_Resized);
    const QSize outer = window->size();
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    // Closing the frame deletes it. When the inner window is destroyed first, the frame is deleted
    // later through the destroyed connection.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(window->objectName());
    // A window that closes itself takes its frame along.
    connect(window, &QObject::destroyed, sub, &QObject::deleteLater);
    window->show();
    sub->show();
    if (sized)
        sub->resize(outer);
    sub->setGeometry(core::fitInside(sub->geometry(), mdi_->viewport()->rect()));
    mdi_->setActiveSubWindow(sub);
}

void MDIMain::bringToFront(QWidget* window)
{
    // A window shown in a frame is restored if minimised or maximised, then activated and raised.
    // A window with no frame in the area is only raised.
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

QRect MDIMain::clientArea() const
{
    const QWidget* area = mdi_->viewport();
    // The viewport's rectangle in global screen coordinates.
    return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
}

void MDIMain::setItemVisible(const QString& name, bool visible)
{
    // The name "Toolbar" means the whole toolbar; any other name is looked up among the menu and
    // tool button actions, and unknown names are ignored.
    if (name == QLatin1String("Toolbar")) {
        toolbar_->setVisible(visible);
        return;
    }
    if (QAction* a = item(name))
        a->setVisible(visible);
}

void MDIMain::setItemEnabled(const QString& name, bool enabled)
{
    if (QAction* a = item(name))
        a->setEnabled(enabled);
}

void MDIMain::setCaption(const QString& caption) { setWindowTitle(caption); }

void MDIMain::User_MenuSetting(const QString& state)
{
    shell::User_MenuSetting(*this, state, core::G().gEditionName, core::G().gSiteCode);
}

void MDIMain::showLoggedIn()
{
    // Tool button 1 is the login and logout button; its caption shows which action it performs
    // next.
    item(toolButtonName(1))->setText(kLogoutCaption);
    applyLoginMenus(*this, core::G().gEditionName, core::G().gSiteCode);
}

void MDIMain::showLoggedOut() { item(toolButtonName(1))->setText(kLoginCaption); }

void MDIMain::stopHoldingPort() { holder_->close(); }

void MDIMain::closeChildWindows(bool includingHome)
{
    // Home is skipped unless asked for. Its frame is deleted at once and the session loses its
    // home view, so a later showHome starts fresh. Windows with no MDI frame are closed directly.
    for (QWidget* w : core::loadedWindows()) {
        if (w == home_ && !includingHome)
            continue;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            sub->close();
            if (w == home_) {
                home_ = nullptr;
                session_.setHomeView(nullptr);
                delete sub;
            }
        } else {
            w->close();
        }
    }
}

bool MDIMain::askFirstAdministrator()
{
    FirstAdminDialog dialog(this);
    return dialog.exec() == QDialog::Accepted;
}

void MDIMain::runLoginDialog()
{
    LoginDialog dialog(&session_, this);
    dialog.exec();
}

void MDIMain::bringProgramToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void MDIMain::closeEvent(QCloseEvent* event)
{
    // Answering no keeps the program open. Answering yes lets the session end the program before
    // the window closes.
    if (!core::askYesNo(exitQuestion(core::G().gEditionName), kExitTitle)) {
        event->ignore();
        return;
    }
    session_.exitProgram();
    event->accept();
}

void MDIMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Leaving maximised state is deferred with a zero-delay timer so the state change can finish
    // first. The check is repeated when the timer fires, in case the state has already changed.
    if (event->type() == QEvent::WindowStateChange && isMaximized()) {
        // The main window is never maximised; minimising works.
        QTimer::singleShot(0, this, [this] {
            if (isMaximized())
                showNormal();
        });
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        ui::keepAtTopLeftOnSite(this);
    }
}

void MDIMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The fixed size is applied again now that the frame size is known.
    applyFixedSize();
    // The window is centred on its screen's available area only the first time it is shown; later
    // shows keep its position.
    if (!centred_) {
        centred_ = true;
        if (QScreen* s = screen())
            move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
}

} // namespace shell
