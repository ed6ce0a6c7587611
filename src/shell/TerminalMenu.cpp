/*
 * Builds the terminal pop-up menu and carries out what it chooses. entries starts from a fixed
 * list of all eleven items and then applies the site and edition overrides. Event read needs the
 * work right, sets gEventTermCode and opens frmEvent. Card registration and configuration run the
 * CodeBuJik check, set gRegOpenMode and open the site's registration window. Door and clock items
 * go through remote, which checks the work right, logs the action and calls the callback.
 * termCode_ changes only after a check has passed.
 */
#include "shell/TerminalMenu.h"

#include "core/Checks.h"
#include "core/Logs.h"
#include "core/Rights.h"
#include "core/State.h"
#include "core/WindowRegistry.h"

namespace shell {

namespace {

// Every logged menu action goes under this log name.
const QString kMenuLog = QStringLiteral("S_Menu");

QString registrationWindow()
{
    return core::G().gSiteCode == QLatin1String("00516") ? QStringLiteral("frm사용자등록3")
                                                         : QStringLiteral("frm사용자등록2");
}

} // namespace

TerminalMenu::TerminalMenu(RemoteStart remoteStart) : remoteStart_(std::move(remoteStart)) {}

bool TerminalMenu::popsUp() { return core::G().gEditionName != QLatin1String("WEX"); }

QList<MenuEntry> TerminalMenu::entries()
{
    // Door open (continuous), door close, the third separator and terminal reset are hidden unless
    // an override shows them.
    QList<MenuEntry> list = {
        {MenuItem::EventRead, QStringLiteral("subEventRead"), QStringLiteral("자료받기"), true},
        {MenuItem::Line1, QStringLiteral("subLine1"), QStringLiteral("-"), true},
        {MenuItem::CardReg, QStringLiteral("subCardReg"), QStringLiteral("카드 등록작업"), true},
        {MenuItem::Config, QStringLiteral("subConfig"), QStringLiteral("단말기 환경설정"), true},
        {MenuItem::Line2, QStringLiteral("subLine2"), QStringLiteral("-"), true},
        {MenuItem::DoorOpen, QStringLiteral("subDoorOpen"), QStringLiteral("문열림 (잠시)"), true},
        {MenuItem::DoorOpenLong, QStringLiteral("subDoorOpenLong"), QStringLiteral("문열림 (계속)"), false},
        {MenuItem::DoorClose, QStringLiteral("subDoorClose"), QStringLiteral("문닫힘"), false},
        {MenuItem::TimeSet, QStringLiteral("subTimeSet"), QStringLiteral("시계맞춤"), true},
        {MenuItem::Line3, QStringLiteral("subLine3"), QStringLiteral("-"), false},
        {MenuItem::TermReset, QStringLiteral("subTermReset"), QStringLiteral("단말기 Reset"), false},
    };
    const auto& g = core::G();
    // Every MenuItem appears in the list, so the fallback to the first entry is never reached.
    auto entry = [&list](MenuItem item) -> MenuEntry& {
        for (MenuEntry& e : list)
            if (e.item == item)
                return e;
        return list.first();
    };
    // The site and edition overrides touch different fields or items, so their order does not
    // change the result.
    if (g.gSiteCode == QLatin1String("00543"))
        entry(MenuItem::Config).visible = false;
    if (g.gEditionName == QLatin1String("QELM") || g.gEditionName == QLatin1String("Orlev_Comp")) {
        for (MenuItem hidden : {MenuItem::Line1, MenuItem::CardReg, MenuItem::Line3, MenuItem::TermReset})
            entry(hidden).visible = false;
        entry(MenuItem::EventRead).caption = QStringLiteral("자료읽기");
        entry(MenuItem::Config).caption = QStringLiteral("환경설정");
    }
    if (g.gSiteCode == QLatin1String("00516")) {
        entry(MenuItem::DoorOpenLong).visible = true;
        entry(MenuItem::DoorClose).visible = true;
    }
    return list;
}

// A failed right or check returns before termCode_ is set, so termCode() keeps the previous
// terminal.
void TerminalMenu::choose(MenuItem item, const QString& code)
{
    auto& g = core::G();
    switch (item) {
    case MenuItem::EventRead:
        if (!core::requireRight(core::Need::Work))
            return;
        termCode_ = code;
        core::WriteCommLog(kMenuLog, code, QStringLiteral("Event Read"));
        g.gEventTermCode = code;
        core::ShowChildForm(QStringLiteral("frmEvent"));
        return;
    case MenuItem::CardReg:
    case MenuItem::Config: {
        if (!core::runChecks({core::Check::CodeBuJik}))
            return;
        const bool reg = item == MenuItem::CardReg;
        termCode_ = code;
        core::WriteCommLog(kMenuLog, code, reg ? QStringLiteral("Card Reg") : QStringLiteral("Device Config"));
        // The open mode is "2" for card registration or "3" for configuration, followed by the
        // code, so card registration for "A01" gives "2A01".
        g.gRegOpenMode = (reg ? QStringLiteral("2") : QStringLiteral("3")) + code;
        core::ShowChildForm(registrationWindow());
        return;
    }
    case MenuItem::DoorOpen: remote(QStringLiteral("Door Open"), QStringLiteral("DOOR"), code); return;
    case MenuItem::DoorOpenLong: remote(QStringLiteral("Door Open Long"), QStringLiteral("DOORLONG"), code); return;
    case MenuItem::DoorClose: remote(QStringLiteral("Door Close"), QStringLiteral("DOORCLOSE"), code); return;
    case MenuItem::TimeSet: remote(QStringLiteral("RTC Set"), QStringLiteral("RTC"), code); return;
    // Separators and reset do nothing and leave termCode_ unchanged.
    case MenuItem::Line1:
    case MenuItem::Line2:
    case MenuItem::Line3:
    case MenuItem::TermReset: return;
    }
}

void TerminalMenu::remote(const QString& logText, const QString& command, const QString& code)
{
    // Doors and clocks move things at the terminal: only an operator who may work does it.
    if (!core::requireRight(core::Need::Work))
        return;
    termCode_ = code;
    core::WriteCommLog(kMenuLog, code, logText);
    // Without a callback the action is still logged and recorded, but no command is sent.
    if (remoteStart_)
        remoteStart_(command, code);
}

} // namespace shell
