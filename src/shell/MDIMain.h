#pragma once
// The main window: the MDI area that holds every child window, the menu bar and toolbar of the
// edition, the status bar with its clock, and the home dashboard. Its decisions live in
// Menus, MainWindowLogic and Session; this class binds them to widgets.
#include "core/WindowRegistry.h"
#include "link/LinkHooks.h"
#include "shell/LockKeys.h"
#include "shell/Menus.h"
#include "shell/Session.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>

#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QTcpServer;
class QToolBar;
namespace links {
class LinkSet;
}

namespace shell {

class MDIMain : public QMainWindow,
                public core::WindowHost,
                public MenuTarget,
                public SessionView,
                public links::StatusBarHooks {
    Q_OBJECT
public:
    explicit MDIMain(QWidget* parent = nullptr);
    ~MDIMain() override;

    QMdiArea* mdiArea() const { return mdi_; }
    Session& session() { return session_; }
    QToolBar* toolbar() const { return toolbar_; }
    // A menu, menu item or toolbar button by its name ("mnu코드", "mnu근태관리", "Toolbar(8)").
    QAction* item(const QString& name) const { return items_.value(name); }
    // The home dashboard, when one is registered.
    QWidget* home() const { return home_; }
    // The terminal links this window owns.
    links::LinkSet* linkSet() const { return links_; }

    // Status-bar panels 1 to 5 (1 the concentrator notice, 5 the clock).
    QString statusPanelText(int panel) const;
    void setStatusPanelText(int panel, const QString& text) override;
    // Panels 2 to 4 show "CAPS", "NUM" and "INS" in the panel's text colour while the lock or
    // the insert state is on, dimmed while it is off or cannot be known.
    bool statusPanelLit(int panel) const;
    // Where the lock states come from (the window system's unless a test gives another); the
    // panels show it at once.
    void setLockKeySource(std::unique_ptr<LockKeySource> source);
    // Reads the lock states again and shows them.
    void showLockStates();

    // What a menu item (by name) or a toolbar button (by caption) does.
    void runAction(const QString& trigger);
    // The toolbar's button click, by the button's present caption.
    void toolbarClicked(int index);

    // core::WindowHost
    void showChild(QWidget* window) override;
    void bringToFront(QWidget* window) override;
    QRect clientArea() const override;
    QWidget* ownerWidget() const override { return const_cast<MDIMain*>(this); }

    // MenuTarget
    void setItemVisible(const QString& name, bool visible) override;
    void setItemEnabled(const QString& name, bool enabled) override;

    // SessionView
    void setCaption(const QString& caption) override;
    void User_MenuSetting(const QString& state) override;
    void showLoggedIn() override;
    void showLoggedOut() override;
    void stopHoldingPort() override;
    void closeChildWindows(bool includingHome) override;
    bool askFirstAdministrator() override;
    void runLoginDialog() override;

public slots:
    // A second start of the program asked for this window.
    void bringProgramToFront();
    // The one-second tick: the clock of status-bar panel 5.
    void onClockTick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void showHome();
    void applyFixedSize();

    links::LinkSet* links_; // made first: the load step starts the concentrator link
    Session session_;
    QMdiArea* mdi_;
    QToolBar* toolbar_ = nullptr;
    QHash<QString, QAction*> items_;
    QLabel* panels_[5] = {};
    QLabel* notice_ = nullptr;
    QWidget* home_ = nullptr;
    QTcpServer* holder_ = nullptr;
    bool centred_ = false;
    std::unique_ptr<LockKeySource> lockKeys_;
    // The insert state: off when the program starts, switched by each press of the Insert key in
    // any of the program's windows.
    bool insertOn_ = false;
    QTimer lockTimer_;
};

} // namespace shell
