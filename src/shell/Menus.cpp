/*
 * Keeps the menu bars, the toolbar and the item actions as static tables, and applies visibility
 * and enabled switches by widget name through a MenuTarget. applyLoadMenus runs once and ends in
 * the logged-out state through User_MenuSetting. applyLoginMenus switches the menus on after a
 * login, and User_MenuSetting with "LogOut" switches them off again. actionFor looks a trigger up
 * in a list built on first use, and windowFor swaps in a site's own window when the site code
 * matches. Editions and sites are plain strings compared exactly, so an unknown edition gets the
 * standard set and the toolbar.
 */
#include "shell/Menus.h"

namespace shell {

namespace {

// The caption that the widget side builds as a separator instead of an action.
const QString kSep = QStringLiteral("-");

// Top menus are switched as a whole, which covers every item beneath them.
const QStringList kStandardTop = {"mnu코드", "mnu일정관리", "mnu사용자관리", "mnu자료받기", "mnu보고서", "mnu보조업무"};
const QStringList kEditionTop = {"QELM_Menu_A", "QELM_Menu_B", "QELM_Menu_C", "QELM_Menu_D", "QELM_Menu_E"};
// Items the "WEX" edition never shows (at load, at every logout and at login).
const QStringList kWexHidden = {"mnu식사코드", "mnu일정관리", "mnu자료받기", "mnu근태현황", "mnu식수현황", "mnu단말기일정"};
// The card import is offered only at these sites.
const QStringList kImportSites = {"00267", "00322", "00370", "00457", "00516"};
// The separator above the import item is shown and hidden together with it.
const QStringList kImportItems = {"LineA3", "mnuUserCardImport"};
// The correction item of the standard set serves the editions with their own menu set only.
const QStringList kCorrectionItems = {"mnu근태수정", "Line51"};

// Indexes passed through toolButtonName. These buttons are hidden once at load; enabling some of
// them at login leaves them hidden.
const QList<int> kNeverShownButtons = {3, 4, 5, 6, 7, 10, 13, 14};
// Disabled at load and at logout, enabled again by the "LogIn" state. The login itself enables the
// longer list below.
const QList<int> kLogOutSwitchedButtons = {5, 6, 8, 9, 12, 16};
const QList<int> kLogInEnabledButtons = {3, 5, 6, 8, 9, 10, 12, 13, 14, 16};

bool isEditionSetName(const QString& edition)
{
    return edition == QLatin1String("QELM") || edition == QLatin1String("Orlev_Comp");
}

void setVisible(MenuTarget& t, const QStringList& names, bool visible)
{
    for (const QString& n : names)
        t.setItemVisible(n, visible);
}

void setEnabled(MenuTarget& t, const QStringList& names, bool enabled)
{
    for (const QString& n : names)
        t.setItemEnabled(n, enabled);
}

void setButtonsEnabled(MenuTarget& t, const QList<int>& buttons, bool enabled)
{
    for (int b : buttons)
        t.setItemEnabled(toolButtonName(b), enabled);
}

void applyImportItems(MenuTarget& t, const QString& siteCode)
{
    // Shows both items only when the site code is exactly one of the listed ones, and hides them
    // otherwise, on every call.
    setVisible(t, kImportItems, kImportSites.contains(siteCode));
}

QList<MenuAction> buildActions()
{
    using C = core::Check;
    const QList<C> termCodeUser = {C::TermAdd, C::CodeBuJik, C::UserCardAdd};
    // Builds an OpenWindow action, the struct's default kind, with optional checks and no
    // hand-over.
    auto open = [](QStringList triggers, QString window, QList<C> checks = {}) {
        MenuAction a;
        a.triggers = std::move(triggers);
        a.window = std::move(window);
        a.checks = std::move(checks);
        return a;
    };
    // Builds an action with no window; its kind alone decides what runs.
    auto special = [](QStringList triggers, ActionKind kind) {
        MenuAction a;
        a.triggers = std::move(triggers);
        a.kind = kind;
        return a;
    };

    QList<MenuAction> list;
    list << open({"mnu사용자코드"}, "frm사용자코드")
         << open({"mnu단말기정보", "QELM_Menu_A_01"}, "frm단말기정보")
         << open({"mnu부서코드"}, "frm부서코드")
         << open({"mnu직책코드"}, "frm직책코드")
         << open({"mnu근무형식코드"}, "frm근무형식")
         << open({"mnu식사코드"}, "frm식사코드")
         << special({"mnu작업종료"}, ActionKind::Exit)
         << open({"mnu전체근무시간설정"}, "frm전체근무시간")
         << open({"mnu근무설정", "QELM_Menu_B_01"}, "frm근무편성", {C::TimeAdd})
         << open({"mnu전체휴일설정"}, "frm전체휴일코드")
         << open({"mnu개인휴일설정"}, "frm개인휴일코드");

    // The same window opens from two triggers with different hand-over values, "0" here and "A"
    // for QELM_Menu_C_01. Only this one swaps to frm사용자등록3 at site "00516".
    MenuAction users = open({"mnu사용자관리1"}, "frm사용자등록2", {C::TermAdd, C::CodeBuJik});
    users.handOver = HandOver::RegOpenMode;
    users.handOverValue = QStringLiteral("0");
    users.siteCode = QStringLiteral("00516");
    users.siteWindow = QStringLiteral("frm사용자등록3");
    list << users;

    MenuAction usersAll = open({"QELM_Menu_C_01"}, "frm사용자등록2", {C::TermAdd, C::CodeBuJik});
    usersAll.handOver = HandOver::RegOpenMode;
    usersAll.handOverValue = QStringLiteral("A");
    list << usersAll;

    // The third trigger is a toolbar caption, so button 8 and both menu items run the same checks
    // and hand-over.
    MenuAction events = open({"mnu자료받기2", "QELM_Menu_D_01", "자료받기"}, "frmEvent", {C::TermAdd, C::NotGrade2});
    events.handOver = HandOver::EventTermCode;
    list << events;

    list << open({"mnu근태관리", "QELM_Menu_D_03", "근태계산"}, "frm근태관리", {C::TimeAdd, C::TermAdd, C::UserCardAdd})
         << open({"mnu식수관리", "QELM_Menu_D_06"}, "frm식수관리", {C::TermAdd})
         << open({"mnu근태정산"}, "frm근태정산")
         << open({"QELM_Menu_D_04", "mnu근태수정"}, "frm근태수정_QELM", termCodeUser)
         << open({"mnu근태현황", "QELM_Menu_E_01", "근태인쇄"}, "frm보고서근태", termCodeUser)
         << open({"mnu출입현황", "QELM_Menu_E_03"}, "frm보고서출입", termCodeUser)
         << open({"mnu식수현황", "QELM_Menu_E_02"}, "frm보고서식수", termCodeUser)
         << open({"QELM_Menu_E_05"}, "frm보고서_퇴직자", {C::UserCardOut})
         << open({"mnu프로그램작업내역"}, "frm보고서_Log")
         << open({"mnu프로그램환경"}, "frm환경자료");

    // At site "00544" windowFor returns "frmDoorSchedule"; at any other site it returns
    // "frm단말기일정".
    MenuAction schedule = open({"mnu단말기일정"}, "frm단말기일정", {C::TermAdd});
    schedule.siteCode = QStringLiteral("00544");
    schedule.siteWindow = QStringLiteral("frmDoorSchedule");
    list << schedule;
    // The settings page of the ASCII-family terminals, in the 보조업무 menu below 단말기일정.
    list << open({"mnu단말기환경"}, "frm단말기환경2", {C::TermAdd});

    // Button 1 keeps its index while its caption switches between the login and logout captions,
    // so the caption lookup picks Login or Logout.
    list << special({"mnu프로그램정보"}, ActionKind::About)
         << open({"mnuUserCardImport"}, "frmImport", {C::CodeBuJik})
         << open({"도어제어"}, "frmDoor출입문", {C::TermAdd})
         << special({kLoginCaption}, ActionKind::Login)
         << special({kLogoutCaption}, ActionKind::Logout);
    return list;
}

} // namespace

const QList<TopMenuDef>& standardMenus()
{
    static const QList<TopMenuDef> menus = {
        {"mnu코드", "기본코드관리",
         {{"mnu사용자코드", "사용자코드"}, {"mnu단말기정보", "단말기정보"}, {"Line11", kSep},
          {"mnu부서코드", "부서코드"}, {"mnu직책코드", "직책코드"}, {"Line12", kSep},
          {"mnu근무형식코드", "근무형식코드"}, {"mnu식사코드", "식사코드"}, {"Line13", kSep},
          {"mnu작업종료", "작업종료"}}},
        {"mnu일정관리", "일정관리",
         {{"mnu전체근무시간설정", "근무시간설정"}, {"mnu근무설정", "근무편성"}, {"Line21", kSep},
          {"mnu전체휴일설정", "전체휴일설정"}, {"mnu개인휴일설정", "개인휴일설정"}}},
        {"mnu사용자관리", "사용자관리", {{"mnu사용자관리1", "사용자/단말기 환경설정"}}},
        {"mnu자료받기", "근태/식수",
         {{"mnu자료받기2", "자료받기"}, {"Line41", kSep}, {"mnu근태관리", "근태계산"},
          {"mnu식수관리", "식수내역"}, {"Line42", kSep}, {"mnu근태정산", "근태자료정산"}}},
        // The correction item and its separator head the report menu; the login shows them
        // only in the editions whose own menu set replaces this one, so no edition sees them.
        {"mnu보고서", "보고서",
         {{"mnu근태수정", "근태수정"}, {"Line51", kSep}, {"mnu근태현황", "근태내역 인쇄"},
          {"mnu출입현황", "출입내역 인쇄"}, {"mnu식수현황", "식수내역 인쇄"}, {"Line52", kSep},
          {"mnu프로그램작업내역", "프로그램 작업내역"}}},
        {"mnu보조업무", "보조업무",
         {{"mnu프로그램환경", "프로그램환경설정"}, {"mnu단말기일정", "단말기일정"},
          {"mnu단말기환경", "단말기환경관리"}, {"LineA2", kSep},
          {"mnu프로그램정보", "프로그램정보"}, {"LineA3", kSep}, {"mnuUserCardImport", "사용자카드 불러오기"}}},
    };
    return menus;
}

const QList<TopMenuDef>& editionMenus()
{
    static const QList<TopMenuDef> menus = {
        {"QELM_Menu_A", "지문인식기", {{"QELM_Menu_A_01", "등록, 삭제"}}},
        {"QELM_Menu_B", "일정관리", {{"QELM_Menu_B_01", "근무편성"}}},
        {"QELM_Menu_C", "사용자관리", {{"QELM_Menu_C_01", "등록, 삭제"}}},
        {"QELM_Menu_D", "근태/식수",
         {{"QELM_Menu_D_01", "자료받기"}, {"QELM_Menu_D_02", kSep}, {"QELM_Menu_D_03", "근태계산"},
          {"QELM_Menu_D_04", "근태수정"}, {"QELM_Menu_D_05", kSep}, {"QELM_Menu_D_06", "식수계산"}}},
        {"QELM_Menu_E", "보고서",
         {{"QELM_Menu_E_01", "근태보고서"}, {"QELM_Menu_E_02", "식수보고서"}, {"QELM_Menu_E_03", "누적신호"},
          {"QELM_Menu_E_04", kSep}, {"QELM_Menu_E_05", "퇴직자 근태조회"}}},
    };
    return menus;
}

const QList<ToolButtonDef>& toolbarButtons()
{
    static const QList<ToolButtonDef> buttons = {
        {1, kLoginCaption}, {2, ""},          {3, "근무편성"},  {4, ""},         {5, "사용자관리"}, {6, "사용자등록"},
        {7, ""},            {8, "자료받기"},  {9, "근태계산"},  {10, "근태정산"}, {11, ""},         {12, "근태인쇄"},
        {13, "출입현황"},   {14, "식수현황"}, {15, ""},         {16, "도어제어"},
    };
    return buttons;
}

QString toolButtonName(int index) { return QStringLiteral("Toolbar(%1)").arg(index); }

const MenuAction* actionFor(const QString& trigger)
{
    // Built once on first call and never changed afterwards, so the returned pointers stay valid
    // for the program's run.
    static const QList<MenuAction> actions = buildActions();
    // Empty captions, those of the separator buttons, never match.
    if (trigger.isEmpty())
        return nullptr;
    // The first action in list order whose triggers contain the name wins.
    for (const MenuAction& a : actions)
        if (a.triggers.contains(trigger))
            return &a;
    return nullptr;
}

QString windowFor(const MenuAction& action, const QString& siteCode)
{
    // An action without a site code always returns its own window.
    if (!action.siteCode.isEmpty() && action.siteCode == siteCode)
        return action.siteWindow;
    return action.window;
}

bool usesEditionMenus(const QString& edition) { return isEditionSetName(edition); }

bool toolbarShown(const QString& edition)
{
    // True only for editions other than VORAN, WEX, QELM and Orlev_Comp.
    return edition != QLatin1String("VORAN") && edition != QLatin1String("WEX") && !isEditionSetName(edition);
}

void applyLoadMenus(MenuTarget& target, const QString& edition, const QString& siteCode)
{
    for (int b : kNeverShownButtons)
        target.setItemVisible(toolButtonName(b), false);
    setVisible(target, kCorrectionItems, false);
    // The name "Toolbar" switches the whole bar, not a single button.
    target.setItemVisible(QStringLiteral("Toolbar"), toolbarShown(edition));
    const bool editionSet = isEditionSetName(edition);
    setVisible(target, kEditionTop, editionSet);
    setVisible(target, kStandardTop, !editionSet);
    User_MenuSetting(target, QStringLiteral("LogOut"), edition, siteCode);
}

void User_MenuSetting(MenuTarget& target, const QString& state, const QString& edition, const QString& siteCode)
{
    // Any state other than exactly "LogIn" disables.
    const bool enabled = state == QLatin1String("LogIn");
    setEnabled(target, kStandardTop, enabled);
    setEnabled(target, kEditionTop, enabled);
    setButtonsEnabled(target, kLogOutSwitchedButtons, enabled);
    applyImportItems(target, siteCode);
    // WEX hides its items again on each call, so no enable path brings them back.
    if (edition == QLatin1String("WEX"))
        setVisible(target, kWexHidden, false);
}

void applyLoginMenus(MenuTarget& target, const QString& edition, const QString& siteCode)
{
    setEnabled(target, kStandardTop, true);
    setEnabled(target, kEditionTop, true);
    // Unlike the logout list, this one also enables buttons 3, 10, 13 and 14.
    setButtonsEnabled(target, kLogInEnabledButtons, true);
    applyImportItems(target, siteCode);
    // Only the editions with their own menu set show the correction items. In every other edition
    // they stay hidden.
    if (isEditionSetName(edition)) {
        setVisible(target, kCorrectionItems, true);
    } else if (edition == QLatin1String("WEX")) {
        setVisible(target, kWexHidden, false);
        setVisible(target, kCorrectionItems, false);
    } else {
        setVisible(target, kCorrectionItems, false);
    }
}

} // namespace shell
