#pragma once
// The frame of the user registration window frm사용자등록2 as data: how the caller's opening
// mode chooses the tab and the terminal, the frame-end timing of a terminal job, and the
// captions, limits and visibility that the site and the edition give the window and its user
// editor. The entries of the two terminal combos are configuration/TermEntry.h.
#include <QString>
#include <QStringList>

namespace users {

// Owner texts of the window's terminal jobs (each window instance claims under its own name
// made from them, ListEditorWindow::ownerName).
inline const QString kRegJobOwnerText = QStringLiteral("frm사용자등록2등록환경");
inline const QString kCardCheckOwnerText = QStringLiteral("frm사용자등록2카드확인");

// The tabs of C1Tab.
enum RegisterTab { AllUsersTab = 0, RegistrationTab = 1, ConfigurationTab = 2 };

// gRegOpenMode as the window reads it while it is made: the first character chooses, the rest,
// trimmed, is a terminal code.
struct OpenMode {
    enum class Kind {
        AllTabs,         // "0", "1", "" and anything else: tab 0, every tab in use
        Registration,    // "2" + code: tab 1 for that terminal, tab 2 out of use
        Configuration,   // "3" + code: tab 2 for that terminal, tabs 0 and 1 out of use
        NoConfiguration, // "A": tab 0, tab 2 out of use
    };
    Kind kind = Kind::AllTabs;
    QString termCode;

    static OpenMode parse(const QString& regOpenMode);
    // The window caption the mode gives.
    QString caption() const;
    // The tab made current, and the tabs taken out of use for the window's life.
    int firstTab() const;
    QList<int> tabsOutOfUse() const;
};

// The frame-end timer of a job on the window's own serial link, from the terminal's
// 신호처리시간: 2 ms for "0", 100 ms for a text from "1" to "9" (compared as texts), 2 ms for
// anything else; FrameEndTicks is 신호처리시간 as a number (its leading digits) plus 1.
struct FrameEndTiming {
    int intervalMs = 2;
    int ticks = 1;
};
FrameEndTiming frameEndTiming(const QString& sigTime);

// What the site and the edition make of the window (read from gSiteCode, gEditionName and the
// site-group flags as they stand).
struct RegisterFace {
    QStringList tabCaptions;     // three
    QStringList listHeaders;     // the seven column captions of VSFGData
    // ctTextLabel 0..10 of the editor: 0 카드번호, 1 사용자명, 2 전화번호, 3 휴대전화, 4 부서코드,
    // 5 직책코드, 6 발급일자, 7 주민번호 (box 4), 8 E-Mail (box 5), 9 주소, 10 비고.
    QStringList labels;
    bool label8Shown = false;
    int box5MaxLength = 50;
    // Site "00314": the phone box is the student number and the editor is rearranged.
    bool studentNumberLayout = false;
    int box5WidthTwips = 6975;
    int box6WidthTwips = 8715;
    bool retireShown = false;    // chkOut and TDBDateOut
    bool doorShown = false;      // chkDoor
    bool autoTimeShown = false;  // chkAutoTime
    // Captions of the Excel list ("사용자관리||카드번호||...").
    QString excelCaptions;
};
RegisterFace registerFace();

} // namespace users
