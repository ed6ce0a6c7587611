#pragma once
// The steps of the user registration window that the registration engine (RegEngine) starts but
// does not hold: the senders of the jobs, the reply analyses, the list grids of the registration
// tab and the configuration tab's fields. The window's logic implements them; each does nothing
// until it is built. Every step runs on the user-interface thread, from a reply handler or a tick
// of the engine, and never waits: a sender only starts a transmission (RegEngine::sendFrame), its
// reply comes to the engine later.
//
// Names are the window's own; the Parts of the window that build them read the job state from
// the engine (RegEngine's members keep the window's names: mJobName, mSendList, mFNGTemplates, …).
#include <QString>

namespace users {

class RegSteps {
public:
    virtual ~RegSteps() = default;

    // --- Jobs started by the link (byte family at once, ASCII family after "ONOK") ----------
    virtual void User_CommUserFormat() {}          // "사용자포멧", "사용자카드등록"
    virtual void User_CommTimeWrite() {}           // "시간쓰기"
    virtual void User_SendCfgDataKX1() {}          // "환경쓰기", byte family
    virtual void User_CommCfgWrite() {}            // "환경쓰기", ASCII family
    virtual void User_CommCfgRead() {}             // "환경읽기"; also after a configuration write
    virtual void User_CommTimeRead() {}            // the clock read after the configuration read
    virtual void User_FNGRead1KX1() {}             // "지문정보개별읽기", byte family
    virtual void User_FNGRead2() {}                // "지문정보전체읽기"
    virtual void User_ONEUserDeleteKX1() {}        // "개별삭제", byte family
    virtual void User_CommFNGWrite() {}            // "개별등록", ASCII family
    virtual void User_CommUserDelete() {}          // "개별삭제", ASCII family
    virtual void User_CommFNGRead() {}             // "지문정보개별읽기", ASCII family

    // --- Requests and analyses that replies start ---------------------------------------------
    virtual void User_CommUserCount() {}           // "USE_CT"
    virtual void User_CommFNGCount() {}            // "FNG_CT"
    virtual void User_CommFNGFormat() {}           // "FNG_FM" or 0x91
    virtual void User_CommUserWrite() {}           // the whole list in "USE_WR" pages
    virtual void User_CommUserRead() {}            // "USE_RDSTART"; starts the page stream
    virtual void User_CommUserStop() {}            // "USE_RDSTOP": a streamed page failed
    virtual void User_UserDataProc() {}            // the read-back file analysed
    virtual void User_CommMemoryCount() {}         // 0x66 (tmrKX1Memory)
    virtual void User_CommUserReadKX1(const QString& mode) { (void)mode; } // "1": 0x72, else 0x73
    virtual void User_UserDataProcKX1(const QString& hex, const QString& pageSize, const QString& notFirst)
    {
        (void)hex;
        (void)pageSize;
        (void)notFirst;
    }
    virtual void User_CommUserWriteKX1() {}        // the whole list in 0x76 pages
    virtual void User_CommFNGWriteKX1() {}         // the selected PC rows, byte family (0x75, 0x95, 0x94)
    virtual void User_FNGSendPrepare(const QString& termCode) { (void)termCode; }
    virtual void User_FNGDataSave(const QString& card) { (void)card; } // from mFNGTemplates
    virtual void User_FNGDataSaveKX1(const QString& card, const QString& hex, int finger)
    {
        (void)card;
        (void)hex;
        (void)finger;
    }
    virtual void User_FNGReadNext(const QString& scope) { (void)scope; }
    virtual void User_FNGReadRequest() {}          // "FNG_RD" or 0x93 (tmrKX1CommFNGRead)
    virtual void User_SigCfgData() {}              // "CFG_RD" reply into tab 2
    virtual void User_SigCfgDataKX1() {}           // 0x61 reply into tab 2
    virtual void startTermClock() {}               // tmrTermTimer on: ctTextRTC runs

    // --- The send queue's two ticks (tmrSndData, tmrSndDataChk) ---------------------------------
    virtual void tmrSndData_Timer() {}
    virtual void tmrSndDataChk_Timer() {}
    // The job ends, by any cause (before its state is cleared).
    virtual void jobEnded() {}

    // --- The window ---------------------------------------------------------------------------
    // The tab in front of C1Tab (0, 1, 2).
    virtual int currentTab() const { return 1; }
    // tmrTabVisible started: the tabs are locked while the connection bar of tab 1 shows.
    virtual void startTabLock() {}
    // A frame of the claimed shared link failed the main window's check: the tab switch again.
    virtual void C1Tab_ReCall() {}
    // The terminal code of cboTerm(index), "" when none is chosen.
    virtual QString cboTermCode(int index) const { (void)index; return {}; }
    // User_FNGUserList: the all-users list with its fingerprint counts read again.
    virtual void User_FNGUserList() {}
    // VSFGDataCard emptied to its header row and filled again from 사용자등록 (User_RegListView).
    virtual void User_RegListView() {}
    virtual int dataCardRows() const { return 0; } // data rows, header not counted
    virtual void setDataCardTopRow(int row) { (void)row; }
    virtual void setDataCardRow(int row) { (void)row; }
    // VSFGTermCard emptied to its header row; its data rows.
    virtual void clearTermCard() {}
    virtual int termCardRows() const { return 0; }
};

} // namespace users
