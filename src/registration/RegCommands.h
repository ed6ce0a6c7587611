#pragma once
// The registration tab's nine commands (the button array SScmdRmt, index 0 to 8): the hint each
// puts into ctTextJob, the gate of a mouse release, the checks and questions of each command, its
// line in the communication log (kind "사용자") and the job or local work it starts. Logic without
// widgets: the window (or a test) is the host below. Every box goes through core::prompt(), the
// grade rule through core::requireRight.
#include "registration/RegBulk.h"

#include <QList>
#include <QString>

namespace users {

namespace regcmd {
// The hint of SScmdRmt(index); "" outside 0-8.
QString hint(int index);
// The version text (ctTextVersion) names a fingerprint model ("(F") or a KX1 ("(KX1").
bool fingerModel(const QString& version);
bool kx1Model(const QString& version);
// The one-user commands (3 and 7) are refused on a fingerprint model that is no KX1 and whose
// trimmed first eight characters compare below "Ver 1.30".
bool versionRefused(const QString& version);
} // namespace regcmd

// What the commands read and act on: the tab's lists, the job and the progress controls.
class RegCommandHost {
public:
    virtual ~RegCommandHost() = default;
    // picConn shows: a connection of the tab is under way.
    virtual bool connectionShown() const = 0;
    // pgbSig maximum 10, value 0; C1Per "0 %".
    virtual void resetProgress() = 0;
    // The tab's terminal (cboTerm 0), its version text and its kind (field 3 of mTermInfo).
    virtual QString termCode() const = 0;
    virtual QString versionText() const = 0;
    virtual QString termKind() const = 0;
    // VSFGDataCard: data rows and the current row's card and name.
    virtual int dataCardRows() const = 0;
    virtual TermUser dataCardCurrent() const = 0;
    // VSFGTermCard: data rows 1 .. termCardRows(), the selected rows in selection order, the
    // current row; a row's text turns black.
    virtual int termCardRows() const = 0;
    virtual TermUser termCardRow(int row) const = 0;
    virtual QList<int> termCardSelection() const = 0;
    virtual int termCardCurrentRow() const = 0;
    virtual void setTermRowBlack(int row) = 0;
    // The row becomes the current row and the first one shown.
    virtual void showTermRow(int row) = 0;
    // ctTextMsg, and the hourglass.
    virtual void setMessage(const QString& text) = 0;
    virtual void setBusy(bool busy) = 0;
    // The registration list's own work (User_RegDataAdd, User_RegDataDelete).
    virtual void User_RegDataAdd(int mode) = 0;
    virtual void User_RegDataDelete() = 0;
    // The job: mWriteSlot; mJobName and mRcvEndTicks set, then User_CommOpen; User_DisconnStart.
    virtual void setWriteSlot(int slot) = 0;
    virtual void startJob(const QString& jobName, int rcvEndTicks) = 0;
    virtual void User_DisconnStart() = 0;
    // The byte-family one-user send: mWorkName "KX1개별등록작업", the connection bar, the selected
    // PC rows queued with their fingerprints (User_CommFNGWriteKX1).
    virtual void oneSendKX1() = 0;
    // User_FNGUserList, VSFGDataCard emptied to its header, User_RegListView.
    virtual void reloadLists() = 0;
    // The read-all asks whether to empty every user table first (the window's policy).
    virtual bool deleteAllBeforeReadAll() const { return false; }
};

class RegCommands {
public:
    explicit RegCommands(RegCommandHost& host) : host_(host) {}

    // The mouse release on SScmdRmt(index): only the left button, only while no connection of
    // the tab shows, only over the button; then the grade, the progress reset and the command.
    // True when the command ran (whatever it then decided).
    bool mouseUp(int index, bool leftButton, bool inside);
    // The command of the index, after the gate.
    void run(int index);

    // Index 4 on a terminal without fingerprint module: the selected rows (or the current one)
    // taken over, last selected first; no template is deleted (that terminal holds none, others
    // need them).
    void localTakeOver();
    // Index 5's first step (User_UserDataSave with its messages): every row of the terminal list,
    // after the delete-all in the same transaction when deleteAll. False when nothing was kept
    // (shown as a save failure).
    bool takeOverAll(bool deleteAll = false);

private:
    int frameEndTicks() const;
    void log(const QString& text) const;
    // The terminal list, the PC list is empty: the box is shown and true returned.
    bool noTermRows() const;
    bool noDataRows() const;
    // A one-user command refused on this version: the box shown, the job ended, true returned.
    bool versionRefused(const QString& version) const;
    RegCommandHost& host_;
};

namespace regtext {
inline const QString kTakeOverBusy = QStringLiteral(" 단말기 사용자 현황 정보를 불러오는중...");
inline const QString kTakeOverDone = QStringLiteral(" 단말기 사용자 현황 정보 불러오기 완료");
} // namespace regtext

} // namespace users
