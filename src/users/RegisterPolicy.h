#pragma once
// What one site's register window does differently from the user registration window
// frm사용자등록2, held in one object so that the window stays one body of code. The window class
// is registered under a second name, frm사용자등록3 (the window that the openers open at site
// "00516"); the name it was opened by chooses its policy (makeRegisterPolicy). Everything not
// named here the window does as frm사용자등록2 does.
//
// What the policy decides:
//   list model   frm사용자등록3 binds its all-users grid (TDBGData: eight columns, the joined
//                list of BoundUserList.h, read-only, always in card order) and, after a save, a
//                fingerprint change or a delete, reads the list again and stands on the editor's
//                card (User_ListRequery) where frm사용자등록2 rewrites its row in place;
//   set-up       the issue-date caption "발급일자" in every edition, the grid's fonts;
//   delete       one user per press (the list's current row), or the selected rows;
//   desk reader  the new button starts the desk card reader only with gCardReadPort above 0;
//   probe rule   which Digent device values the scanner set-up accepts;
//   reply rule   a fingerprint-erase reply with status 0: the job goes on as after status 1, or
//                the erase is a failure that is asked again (and given up after a few in a row);
//   action steps the delete-all question before a read-all stores the terminal's users, the busy
//                box before the one-user send of the byte family, the site "00543" step of the
//                configuration commands, and the tab lock while a registration job connects.
#include "enrolment/ScannerRules.h"
#include "registration/RegisterNames.h"

#include <QString>

#include <memory>

namespace ui {
class ListGrid;
}

namespace users {

class RegisterPolicy : public ScannerRules {
public:
    virtual ~RegisterPolicy() = default;

    // --- List model -----------------------------------------------------------------------------
    // True: the all-users list is TDBGData, bound to BoundUserList and read again after changes.
    virtual bool boundUserList() const { return false; }
    // The system name of the all-users list grid.
    virtual QString listName() const { return QStringLiteral("VSFGData"); }
    // The grid's look where the site's window sets it (fonts); the list is already made.
    virtual void styleList(ui::ListGrid* grid) const { (void)grid; }

    // --- Set-up ---------------------------------------------------------------------------------
    // True: the issue-date caption stays "발급일자" in the editions that read "입사일자".
    virtual bool keepsIssueDateCaption() const { return false; }

    // --- Save and delete ------------------------------------------------------------------------
    // True: the delete button deletes the selected rows (several at once); false: the user of the
    // list's current row only.
    virtual bool deletesSelectedRows() const { return true; }

    // --- Desk card reader -----------------------------------------------------------------------
    // The new button starts the desk card reader (site "00516"; the site's own window also asks
    // for a port number above 0 in gCardReadPort).
    virtual bool startsDeskReader() const;

    // --- Scanner set-up -------------------------------------------------------------------------
    // acceptsDigent and digentRawFileBytes, of ScannerRules: the enrolment reads them.

    // --- Replies of the byte family ---------------------------------------------------------------
    // 0: a fingerprint-erase reply with status 0 ends the erase as status 1 does. n > 0: it is a
    // failed erase, asked again; the n-th in a row ends the job (" 사용자카드 초기화 실패").
    virtual int eraseFailuresAllowed() const { return 0; }

    // --- Terminal actions ------------------------------------------------------------------------
    // The read-all asks whether to empty the five user tables before it stores the terminal's
    // users (both questions answered first, then the delete and the store in one transaction).
    virtual bool deleteAllBeforeReadAll() const { return false; }
    // The one-user send of the byte family shows the busy box (and locks the tabs) first.
    virtual bool busyBoxOnOneUserSend() const { return true; }
    // The configuration commands run the site "00543" step (gSignalRequest off, tmr00543).
    virtual bool siteConfigurationStep() const { return true; }
    // The tabs are locked while a registration job's connection bar shows (tmrTabVisible).
    virtual bool locksTabsDuringJob() const { return true; }
};

// The policy of the window opened by this name: the site's own for frm사용자등록3, the plain
// window's for any other.
std::unique_ptr<RegisterPolicy> makeRegisterPolicy(const QString& systemName);

} // namespace users
