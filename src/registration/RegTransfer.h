#pragma once
// The registration tab's transfers on the registration engine: the one-frame requests (counts,
// formats, erases), the send queue (tmrSndData, tmrSndDataChk) with the one-user works that fill
// it, and the read-back of a terminal's users (the request, the read-back file, the analyses that
// compare it with the PC list and fill VSFGTermCard).
//
// The queue: a builder leaves every frame of its work as hexadecimal text in mSendList and starts
// the queue; each send tick sends entry mSendIndex, the reply machines move it on; an entry that
// gets no answer is sent again twice, 3000 ms apart, then the work is given up with
// " 저장 작업이 정상적으로 완료되지 못했습니다.". The progress bar advances once per entry.
// A read-back request (USE_RDSTART, 0x72, 0x73) is watched the same way, also when no queue sent
// it, and a page that arrives restarts the watch of a running stream, which is never asked for
// again while it runs.
//
// A work given up, or whose link is lost, leaves the PC list true: the rows whose user frame the
// terminal never acknowledged get back the state they had before the work.
#include <QList>
#include <QMap>
#include <QString>

namespace users {

class RegEngine;

// What the transfers need of the registration tab's grids.
class RegTab {
public:
    virtual ~RegTab() = default;
    struct Selected {
        int row = 0;  // grid row, from 0
        QString slot; // column 0
        QString card; // column 1
    };
    // The selected rows of VSFGDataCard and VSFGTermCard, in the grid's order.
    virtual QList<Selected> selectedDataRows() const = 0;
    virtual QList<Selected> selectedTermRows() const = 0;
    virtual int dataTopRow() const = 0;
    virtual int termTopRow() const = 0;
    // VSFGTermCard: emptied, and one row added (slot, card, name), blue or in the default colour.
    virtual void clearTermRows() = 0;
    virtual void addTermRow(const QString& slot, const QString& card, const QString& name, bool blue) = 0;
    // VSFGDataCard filled again from 사용자등록.
    virtual void reloadDataRows() = 0;
};

class RegTransfer {
public:
    RegTransfer(RegEngine& engine, RegTab& tab);

    // --- One-frame requests ---------------------------------------------------------------------
    void User_CommUserCount();   // "USE_CT"
    void User_CommFNGCount();    // "FNG_CT"
    void User_CommFNGFormat();   // "FNG_FM" or 0x91
    void User_CommUserFormat();  // "USE_FM" or 0x71
    void User_CommMemoryCount(); // 0x66

    // --- The send queue -------------------------------------------------------------------------
    void tmrSndData_Timer();
    void tmrSndDataChk_Timer();
    // Sends an entry's bytes on the job's link and logs "User Write Click"; false when the link
    // was not up.
    bool User_CommSendEntry(const QString& entry);
    // The job has ended (by any cause): unacknowledged rows get their earlier state back.
    void jobEnded();

    // --- One-user works (the selected rows of VSFGDataCard for an add, VSFGTermCard for a delete) --
    void User_CommFNGWrite();     // ASCII add, after "ONOK"
    void User_CommFNGWriteKX1();  // byte add ("KX1개별등록작업"), on the tab's link
    void User_CommUserDelete();   // ASCII delete, after "ONOK"
    void User_ONEUserDeleteKX1(); // byte delete ("KX1개별삭제작업")

    // --- Reading a terminal's users ---------------------------------------------------------------
    void User_CommUserRead();                      // "USE_RDSTART"
    void User_CommUserStop();                      // "USE_RDSTOP": a streamed page failed
    void User_CommUserReadKX1(const QString& mode); // "1": 0x72, else 0x73 from mUserReadIndex
    void User_UserDataProc();                      // the read-back file
    void User_UserDataProcKX1(const QString& recordsHex, const QString& mode, const QString& first);

    // The hexadecimal text of a frame, as the send list holds it.
    static QString entryText(const QByteArray& frame);
    // Starts the queue on these entries (frames as entryText) with the progress bar's maximum:
    // the first entry leaves at the next send tick.
    void startQueue(const QStringList& entries, int progressMax);

private:
    // A request sent now and watched as the only entry of the queue.
    void sendWatched(const QByteArray& frame, const QString& logText);
    void entryDisplay(const QByteArray& frame);
    void prepareRead();
    void giveUp();
    void restoreUnacknowledged();
    // Whether a one-user work may start: grade, slots (0 refuses the whole work). On a refusal the
    // job ends and false is returned.
    bool oneUserAllowed(const QList<RegTab::Selected>& rows, bool fromTerminal);
    void endRefused();
    // The selected rows of a one-user work (VSFGTermCard for a delete, VSFGDataCard for an add,
    // whose cards are then marked as sent), the grid position kept; none when it is refused.
    QList<RegTab::Selected> startOneUserWork(bool deleting);
    // Marks the cards as sent one by one (등록상태 5), keeping their earlier states by the index
    // of their user frame.
    void markSent(const QList<RegTab::Selected>& rows, int firstUserEntry);
    void resetRows(const QString& termCode);
    // A record read back: looked up in the PC list (state 2 or 6 written); true when it matches.
    bool lookUp(const QString& termCode, const QString& card, int slot);

    RegEngine& e_;
    RegTab& tab_;
    // Entry index of a user frame → (card, its 등록상태 before the work).
    QMap<int, QPair<QString, int>> before_;
};

} // namespace users
