/*
 * Holds a fixed table of each work button's checks and target window. From the program-wide
 * edition and site values it derives where the buttons sit, whether they are enabled and what they
 * open. workButtonPlaces starts from the design places, hides buttons by moving them to
 * kHiddenLeft, and lays the edition's buttons along one row of fixed columns. workButtonAction
 * runs the button's checks, sets a hand-over value for some buttons, then opens the window that
 * workButtonWindow names.
 */
#include "shell/DashboardButtons.h"

#include "core/Checks.h"
#include "core/State.h"
#include "core/WindowRegistry.h"

#include <array>

namespace shell {

namespace {

using core::Check;

struct WorkButtonDef {
    QList<Check> checks;
    QString window;
};

const std::array<WorkButtonDef, kWorkButtons>& definitions()
{
    // Indexed by button number. Entries 0 and 9 open the same window, as do 6 and 10, with
    // different checks in some pairs.
    static const std::array<WorkButtonDef, kWorkButtons> defs = {{
        {{Check::TermAdd, Check::CodeBuJik}, QStringLiteral("frm사용자등록2")},                        // 0
        {{}, QStringLiteral("frm퇴직자관리")},                                                          // 1
        {{Check::TimeAdd, Check::TermAdd, Check::UserCardAdd}, QStringLiteral("frm근태관리")},         // 2
        {{Check::TermAdd, Check::CodeBuJik, Check::UserCardAdd}, QStringLiteral("frm보고서근태")},     // 3
        {{}, QStringLiteral("frm전체휴일코드")},                                                        // 4
        {{}, QStringLiteral("frm개인휴일코드")},                                                        // 5
        {{Check::TermAdd, Check::CodeBuJik, Check::UserCardAdd}, QStringLiteral("frm보고서출입")},     // 6
        {{}, QStringLiteral("frm환경자료")},                                                            // 7
        {{}, QStringLiteral("frm단말기정보")},                                                          // 8
        {{Check::TermAdd, Check::CodeBuJik}, QStringLiteral("frm사용자등록2")},                        // 9
        {{Check::TermAdd, Check::CodeBuJik, Check::UserCardAdd}, QStringLiteral("frm보고서출입")},     // 10
        {{Check::TermAdd, Check::NotGrade2}, QStringLiteral("frmEvent")},                             // 11
        {{}, QStringLiteral("frm보고서_Log")},                                                          // 12
        {{}, QStringLiteral("frmNEIS")},                                                              // 13
    }};
    return defs;
}

constexpr int kRowTop = 240;
// Seven column lefts, 1560 twips apart, so a row holds at most seven buttons.
constexpr int kColumns[] = {180, 1740, 3300, 4860, 6420, 7980, 9540};

bool neisOrOracleSite()
{
    const auto& g = core::G();
    // True for a NEIS site or for the one site code that swaps in its own window for button 13.
    return g.gNeisSite || g.gSiteCode == QLatin1String("00543");
}

} // namespace

bool inLeftPanel(int index) { return index == 8 || index == 12; }

QRect workButtonDesignRect(int index)
{
    // These are only the starting places; workButtonPlaces moves many of them afterwards.
    static const QPoint places[kWorkButtons] = {
        {180, 240},  {1740, 240}, {3300, 240}, {4860, 240}, {6420, 240}, {7980, 240}, {5760, 5040},
        {9540, 240}, {90, 150},   {7440, 3360}, {7680, 4560}, {7800, 5640}, {90, 3510}, {3720, 6240},
    };
    if (index < 0 || index >= kWorkButtons)
        return {};
    if (inLeftPanel(index))
        return QRect(places[index], QSize(3810, 720));
    return QRect(places[index], QSize(1575, 1035));
}

QList<QRect> workButtonPlaces()
{
    QList<QRect> rects;
    for (int i = 0; i < kWorkButtons; ++i)
        rects.append(workButtonDesignRect(i));
    // Hiding changes only the left edge; the top and size stay as they were.
    auto hide = [&rects](int i) { rects[i].moveLeft(kHiddenLeft); };
    auto row = [&rects](const QList<int>& order) {
        for (int column = 0; column < order.size(); ++column)
            rects[order[column]].moveTopLeft(QPoint(kColumns[column], kRowTop));
    };

    // Buttons 6 and 10 are hidden in every edition, including unnamed ones. A later row that lists
    // 10 moves it back into view.
    hide(6);
    hide(10);
    const QString& edition = core::G().gEditionName;
    if (edition == QLatin1String("VORAN")) {
        // Example: at a NEIS site the row ends with 13 and 5 is hidden; otherwise it ends with 5
        // and 13 is hidden.
        const int last = neisOrOracleSite() ? 13 : 5;
        row({9, 11, 2, 3, 10, 4, last});
        for (int i : {0, 1, 6, 7, last == 13 ? 5 : 13})
            hide(i);
    } else if (edition == QLatin1String("QELM") || edition == QLatin1String("Orlev_Comp")) {
        row({0, 1, 2, 3, 4, 5, 7});
        for (int i : {6, 9, 10, 11})
            hide(i);
    } else if (edition == QLatin1String("WEX")) {
        row({9, 10, 7});
        for (int i : {0, 1, 2, 3, 4, 5, 6, 11})
            hide(i);
    }
    return rects;
}

bool workButtonEnabled(int index, bool loggedIn)
{
    // Buttons 8 and 12 stay enabled when logged out. Button 13 also needs the NEIS or site test,
    // and the others need a login and an index in range.
    if (index == 8 || index == 12)
        return true;
    if (index == 13)
        return loggedIn && neisOrOracleSite();
    return loggedIn && index >= 0 && index < kWorkButtons;
}

bool topButtonEnabled(int index, bool loggedIn)
{
    switch (index) {
    case TopLogin: return !loggedIn;
    case TopLogout: return loggedIn;
    case TopCloseWindows: return true;
    // Indexes other than the three top buttons are disabled.
    default: return false;
    }
}

QString workButtonWindow(int index)
{
    if (index < 0 || index >= kWorkButtons)
        return QString();
    const QString& site = core::G().gSiteCode;
    // The site-specific windows replace the table's entry for buttons 0, 9 and 13.
    if ((index == 0 || index == 9) && site == QLatin1String("00516"))
        return QStringLiteral("frm사용자등록3");
    if (index == 13 && site == QLatin1String("00543"))
        return QStringLiteral("frmOracle");
    return definitions()[index].window;
}

bool workButtonAction(int index)
{
    if (index < 0 || index >= kWorkButtons)
        return false;
    // The checks run before any program-wide value changes, so a failed check leaves the hand-over
    // values untouched.
    if (!core::runChecks(definitions()[index].checks))
        return false;
    auto& g = core::G();
    // Buttons 0 and 9 set the open mode to "A", and button 11 clears gEventTermCode; both happen
    // before the window opens.
    if (index == 0 || index == 9)
        g.gRegOpenMode = QStringLiteral("A");
    else if (index == 11)
        g.gEventTermCode.clear();
    core::ShowChildForm(workButtonWindow(index));
    return true;
}

} // namespace shell
