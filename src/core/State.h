#pragma once
// Program-wide state. The members keep the names the rest of the system knows them by
// (gSiteCode, gOperatorGrade, ...), so a reader finds every use by name. One object, owned by
// core; tests reset it per case with resetState().
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

namespace core {

struct ProgramState {
    // --- Installation values (Install.INI [Install]) ---------------------------------------
    QString gSiteCode;                 // five-digit site code, "" matches no site variant
    QString gEditionName = "VORAN";    // "VORAN", "QELM", "WEX", "Orlev_Comp"
    QString gDBKind = "MDB";           // "SQL" = server databases, anything else = local file
    QString gOfficeMode = "Jisa";      // "Jisa" branch, "Bonsa" head office

    // --- Values that start-up sets once ----------------------------------------------------
    QString gTermExtOptions;
    bool gErrTrap = false;
    QString gUiStyle;
    QColor gBackColor;

    // --- Connection values ----------------------------------------------------------------
    QString gServerName;
    QString gMainDB;
    QString gCommDB;
    QString gConnID;
    QString gConnPW;

    // --- INI values ---------------------------------------------------------------------
    bool gIniComplete = false;
    QString gBannerTime;
    QString gErpTextFile;
    QString gCardReadPort;
    QString gOraServer;
    QString gOraConnID;
    QString gOraConnPW;
    QString gOraDriver;                // Qt driver of the groupware database ("QOCI")
    QString gOraCommDisplay;
    QString gRealCommDisplay;
    QString gNeisKind;
    QString gNeisLoadPath;
    QString gNeisSavePath;
    QString gSaeolFileName;
    QString gMariaServer;
    QString gMariaID;
    QString gMariaPW;

    // --- Site-group flags and site switches --------------------------------------------------
    bool gSaeolUpload = false;
    bool gSaeolSiDo = false;
    bool gNeisSite = false;
    bool gAcceptStatus80 = false;
    bool gSignalRequest = false;

    // --- Program settings (환경자료) ----------------------------------------------------------
    QString gCompanyName;
    QString gDBSavePath;
    int gTimeUnit = 0;
    int gDeleteAfterRead = 0;
    int gFingerScanner = 0;
    QString gBackupPath;
    int gRosterCondition = 0;
    int gKeepCorrections = 0;
    int gEarlyArrival = 0;
    int gMonthRange = 0;
    int gUpgradeFlag = 0;

    // --- Logged-in operator ------------------------------------------------------------------
    QString gOperatorGrade;            // "" while nobody is logged in
    QString gOperatorCode;
    QString gOperatorName;
    int gLogOutFlag = 0;
    // Head office: one entry per branch, "name||main catalog||comm catalog" padded to 50, 20
    // and 20 CP949 bytes; empty until a list has been read.
    QStringList gBranchList;

    // --- Terminal jobs -------------------------------------------------------------------------
    QString gCurrentTask;              // name of the window that receives shared-link frames
    QString gPendingJob;
    // The settings exchange (frmComm): its job ("CfgRead", "CfgWrite", "PGMode", "TimeRead",
    // "TimeSet") and terminal, set by its opener and emptied when it closes.
    QString gCommJob;
    QString gCommTermCode;
    // The names of the socket states by number (link/SocketState.h), filled when the settings
    // exchange or the remote door window opens.
    QStringList gSockStateText;

    // --- Shared terminal links of the main window, one element per link ---------------------
    // Link i is the i-th networked KX1 terminal in 단말기코드 order (link/LinkSet.h).
    QString gLanTermFound;             // "OK" while the links exist, else ""
    QVector<int> gLinkDeviceNo;        // 기기번호: device byte of the main window's frames
    QStringList gLinkTermInfo;         // the terminal record (GetTermInfo)
    QVector<int> gLinkTicks;           // seconds since data last arrived
    QStringList gLinkVersion;          // firmware version, "" until the terminal reported it
    QVector<int> gLinkLastSeq;         // sequence byte of the last real-time event taken
    QStringList gLinkLastEvent;        // that event: date, time, signal code and card
    QString gFingerModule;             // fingerprint-module letter last reported ("S", "D", "N")

    // --- Hand-over values between windows ------------------------------------------------------
    QString gResultFromDate;
    QString gResultToDate;
    QString gResultCardNo;
    QString gEventTermCode;
    QString gRegOpenMode;
};

ProgramState& G();
void resetState();

} // namespace core
