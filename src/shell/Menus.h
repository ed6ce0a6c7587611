#pragma once
// The main window's menus and toolbar as data: both menu sets, the toolbar's sixteen buttons,
// which item runs which checks and opens which window, and what the edition, the site and the
// login state show and enable. The main window builds its widgets from these tables and
// applies the switches through MenuTarget; nothing here touches a widget.
#include "core/Checks.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace shell {

// One item of a drop-down menu; the caption "-" makes a separator.
struct MenuItemDef {
    QString name;
    QString caption;
};

struct TopMenuDef {
    QString name;
    QString caption;
    QList<MenuItemDef> items;
};

// The six top menus of the standard set, in menu-bar order.
const QList<TopMenuDef>& standardMenus();
// The five top menus of the "QELM" and "Orlev_Comp" editions.
const QList<TopMenuDef>& editionMenus();

struct ToolButtonDef {
    int index;       // 1 .. 16
    QString caption; // empty for a separator
};
// The toolbar's buttons in order. Button 1 reads "로그인" while logged out.
const QList<ToolButtonDef>& toolbarButtons();
// The widget name of toolbar button i: "Toolbar(1)" .. "Toolbar(16)".
QString toolButtonName(int index);

inline const QString kLoginCaption = QStringLiteral("로그인");
inline const QString kLogoutCaption = QStringLiteral("로그아웃");

// A value handed to the window before it opens; the window reads it while it loads.
enum class HandOver { None, RegOpenMode, EventTermCode };

enum class ActionKind {
    OpenWindow, // checks, hand-over, then the window by name
    Exit,       // close the main window (the exit question)
    About,      // the about window, modal
    Login,      // toolbar button 1 while logged out
    Logout,     // toolbar button 1 while logged in
};

struct MenuAction {
    QStringList triggers;      // item names and toolbar captions that run it
    ActionKind kind = ActionKind::OpenWindow;
    QList<core::Check> checks;
    HandOver handOver = HandOver::None;
    QString handOverValue;
    QString window;            // system name of the window opened
    QString siteCode;          // at this site ...
    QString siteWindow;        // ... this window opens instead
};

// The action of a menu item (by name) or of a toolbar button (by caption); nullptr for none
// (a separator, or a button without an action).
const MenuAction* actionFor(const QString& trigger);
// The window an action opens at a site.
QString windowFor(const MenuAction& action, const QString& siteCode);

// Receives the switches of the menus and the toolbar by widget name (menu, item or
// toolbar-button name).
class MenuTarget {
public:
    virtual ~MenuTarget() = default;
    virtual void setItemVisible(const QString& name, bool visible) = 0;
    virtual void setItemEnabled(const QString& name, bool enabled) = 0;
};

// What the main window's load sets once for the program's run: the edition's menu set and
// toolbar, the buttons that never show. Ends with User_MenuSetting("LogOut").
void applyLoadMenus(MenuTarget& target, const QString& edition, const QString& siteCode);
// The menus and toolbar for a state; every caller passes "LogOut", "LogIn" enables.
void User_MenuSetting(MenuTarget& target, const QString& state, const QString& edition, const QString& siteCode);
// What a successful login switches on.
void applyLoginMenus(MenuTarget& target, const QString& edition, const QString& siteCode);

// True when the toolbar shows for the edition (a name outside the four known ones).
bool toolbarShown(const QString& edition);
// True for the editions with their own five-menu set.
bool usesEditionMenus(const QString& edition);

} // namespace shell
