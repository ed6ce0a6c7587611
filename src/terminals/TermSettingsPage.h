#pragma once
// The settings page of the ASCII-family terminals (TRM-2700S/E/F; window frm단말기환경2) without
// its widgets: the list of terminals that have a 단말기환경 row, one terminal's row read into the
// values the page's controls show (the defaults first, so nothing of the terminal shown before
// is left behind), the save of the controls into that row, and the hand-over of a terminal job
// to the settings-exchange window frmComm.
//
// Every value is bound; the mode names go into the row as ten fields of exactly 10 CP949 bytes
// and the mode times as twenty "HH:mm" pieces.
#include <QList>
#include <QString>
#include <QStringList>

namespace terminals {

inline const QString kSettingsPageName = QStringLiteral("frm단말기환경2");
inline const QString kSettingsPageCaption = QStringLiteral("단말기환경관리");
inline const QString kSettingsSaveQuestion = QStringLiteral("단말기환경 정보를 변경하시겠습니까?");

// The page's list (VSFGData): code, place, kind, link and use.
enum SettingsListColumn { SetColCode, SetColPlace, SetColKind, SetColLink, SetColUse, SettingsListColumns };

// The captions of the list's kind and link columns.
QString settingsKindText(int stored);                        // 0 "TRM-2700S", 1 "TRM-2700E", else "TRM-2700F"
QString settingsLinkText(int linkType, const QString& comPort, const QString& address, const QString& tcpPort);

// The entries of the door-relay lists cboR1Type and cboR2Type, and of the hidden cboCardFNG.
const QStringList& relayTypeEntries();
const QStringList& cardFingerEntries();
// The ten entries of the current-mode list: "0:" to "9:", each followed by the trimmed name.
QStringList currentModeEntries(const QStringList& modeNames);

// What the page's controls show of one terminal. Option groups and lists hold the index of
// the chosen option or entry; the mode times are "HH:mm" texts, or empty for a cleared box.
struct TermCfgValues {
    QString mCard[2] = {QStringLiteral("FFFFFFFF"), QStringLiteral("FFFFFFFF")}; // txtMCard
    int compCode = 1;   // txtCompCode, 1-9999
    int deviceId = 1;   // txtDeviceID: 1-255 saved; a stored number outside is shown as it is
    int currMode = 0;   // txtCurrMode entry
    int sig = 0;        // optSig
    int readType = 0;   // optReadType
    int readTime = 0;   // optReadTime
    int cardRead = 0;   // OptCardRead
    int r1Type = 0;     // cboR1Type entry
    int r1Time = 3;     // txtR1Time, 0-99
    int r2Type = 0;     // cboR2Type entry
    int r2Time = 3;     // txtR2Time, 0-99
    int sch = 0;        // OptSch
    QStringList menu;   // txtMenu 0-9
    QStringList times;  // DTPTime 0-19
    int alarm = 0;      // OptAlarm
    int prxKpId = 1;    // txtPRXkpID, 1-2
    int delay = 0;      // TDBNTxDelayTime, 0-9
    int cardFng = 0;    // cboCardFNG entry
    int nand = 0;       // optNAND

    TermCfgValues();
    // The ten entries of txtCurrMode for the names shown.
    QStringList modeEntries() const { return currentModeEntries(menu); }
};

class TermSettingsPage {
public:
    // The page's device numbers start at 1; the top is what a frame carries (255).
    static constexpr int kDeviceNoLow = 1;

    // The job names of buttons 2 to 6, in order; empty for any other index.
    static QString jobOfButton(int index);

    // TermListView's rows: every terminal with a settings row, in code order, five cells each.
    // A list that cannot be read is logged and comes back empty.
    static QList<QStringList> TermListView();

    // TermCfgView: the defaults, then the values of the terminal's one settings row. No row,
    // more than one, or a failed query give the defaults; a column that is Null or names no
    // option keeps its default.
    static TermCfgValues TermCfgView(const QString& code);

    // The values as the row stores them (the statement's values, in the order of the columns
    // of the UPDATE below).
    static QString adminCardText(const QString& typed);       // "00000000" + trimmed, last 8
    static QString menuNamesText(const QStringList& names);   // ten fields of 10 CP949 bytes
    static QString menuTimesText(const QStringList& times);   // twenty "HH:mm", "00:00" for none
    static QString reserve1Text(int cardFng, int nand);       // "0001" for entry 0 and option 1

    enum class Outcome {
        Saved,
        Declined, // the operator answered No
        Invalid,  // a device number outside 1-255: refused with its message, nothing asked or written
        NoRow,    // no terminal is current: nothing asked or written
        Failed,   // the database refused: logged and shown, the row unchanged
    };
    // TermCfgSave: asks (titled code "/" place) and writes the values into the terminal's row. A
    // device number the page does not take (kDeviceNoLow to what frames carry) is refused first.
    static Outcome TermCfgSave(const QString& code, const QString& place, const TermCfgValues& values);

    // A job button: hands the job and the terminal to frmComm through gCommJob and
    // gCommTermCode and shows it (an open one comes to the front). No terminal current (an
    // empty code) or an index that is no job: nothing. False when nothing was handed over.
    static bool startJob(int index, const QString& code);
};

} // namespace terminals
