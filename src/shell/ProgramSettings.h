#pragma once
// The program settings window's logic (frm환경자료): the values it shows, the save of the one
// 환경자료 row with TimeCfg.INI and the program-wide settings, the backup of the local database
// and the shortcut windows.
#include <QList>
#include <QString>

namespace shell {

// What the window shows and saves. Options hold their position (0 the first option).
struct SettingsValues {
    QString companyName;
    QString dbSavePath;        // shown only
    QString backupPath;
    int timeUnitOption = 2;    // 0 "10분단위", 1 "30분단위", 2 "60분단위" (or "1분단위")
    int deleteAfterRead = 0;   // 0 "사용자삭제", 1 "자동삭제"
    int fingerScanner = 0;     // the stored value (see scannerChoices)
    int rosterCondition = 0;   // list position, stored as it is
    int keepCorrections = 0;   // 0 "저장안함", 1 "저장함"
    int earlyArrival = 0;      // 0 "사용안함", 1 "사용함"
    int monthRange = 0;        // 0 "1일", 1 "1개월"
    int upgradeFlag = 0;       // 0 "사용안함", 1 "사용함"
    int bannerSeconds = 10;    // 1 .. 60
};

struct ScannerChoice {
    int value;
    QString caption;
};

struct Shortcut {
    QString label;
    QString window;
};

class ProgramSettings {
public:
    // The values of the program-wide settings as the window shows them when it opens. In the
    // editions "QELM" and "Orlev_Comp" early arrival is switched on here (gEarlyArrival 1).
    static SettingsValues load();

    // Editions with the compact layout: "자동 Upgrade" and "조기출근 사용" are not shown.
    static bool compactEdition();
    // Sites that compute minute by minute: the third time unit reads "1분단위" there.
    static QString thirdUnitCaption();
    static QStringList rosterCaptions();
    // The scanners offered: none, Suprema, Digent; a stored value that the program does not
    // know is offered as well, so that a save keeps it.
    static QList<ScannerChoice> scannerChoices(int stored);
    static const QList<Shortcut>& shortcuts();

    // The backup folder as the field keeps it when left: trimmed, one trailing separator removed.
    static QString tidyBackupPath(const QString& text);

    // The main window's caption after a save.
    static QString captionAfterSave();

    // Save (button 0): rights, question, the 환경자료 update, the program-wide settings and
    // TimeCfg.INI. True when saved; the caller then applies the caption and the banner timer.
    static bool save(const SettingsValues& values);

    // Backup (button 2). Returns the backup file written, or an empty text.
    static QString backup();
};

} // namespace shell
