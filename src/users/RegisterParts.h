#pragma once
// The parts of the user registration window that its frame calls but does not hold: the
// terminal jobs of the registration and configuration tabs (the registration protocol engine,
// the per-terminal registration, the configuration tab) and the fingerprint scanner with the
// desk card reader (enrolment). The frame calls them at the points of its opening, its tab
// switch, its buttons and its end; each part implements its interface and is made for every
// window by the factory below. A method left as it is here does nothing, so until a part is
// built nothing of it happens: the terminal jobs run on the registration engine (EngineJobs,
// RegisterEngineJobs.h); the scanner, the card check and the desk card reader on EnrolmentParts
// (EnrolmentParts.h).
//
// The frame releases the window's own claims (links::router().release under its owner names)
// itself; a part's endJob closes only what the part opened for the job.
#include "registration/JobStart.h"

#include <QString>

#include <functional>
#include <memory>

namespace users {

class UserRegisterWindow;

// The registration and configuration tabs' work.
class RegisterJobs {
public:
    virtual ~RegisterJobs() = default;
    // Tab 1 entered: the reply and fingerprint counters, the send queue's current card and
    // position and the fingerprint-read flags start afresh.
    virtual void resetRegistrationJob() {}
    // Tab 1 entered: VSFGDataCard filled from 사용자등록 of this terminal.
    virtual void User_RegListView(const QString& termCode) { (void)termCode; }
    // Tab 2 entered: the configuration tab filled from 단말기정보 and 단말기환경 of this terminal.
    virtual void User_CfgView(const QString& termCode) { (void)termCode; }
    // Starts the job for the terminal of the record, on its link (a claim under the window's
    // registration owner name, or a job link of its own).
    virtual void User_CommOpen(const JobStart& job) { (void)job; }
    // The job's own link closes and whatever the part holds for it ends (tab 0 entered, a failed
    // tab switch, the window's end).
    virtual void endJob() {}
    // SScmdRmt(index) released by the left mouse button over itself: the registration tab's command.
    virtual void SScmdRmt_Release(int index) { (void)index; }
    // Every tab switch: the running terminal clock of tab 2 (tmrTermTimer) stops.
    virtual void stopTermClock() {}
    // Tab 2 entered at site "00543": tmr00543 starts.
    virtual void start00543Timer() {}
    // A button of SScmdConfig (tab 2) released: its index, the mouse button (1 left), the pointer
    // in the button and the button's size.
    virtual void SScmdConfig_MouseUp(int index, int button, int x, int y, int width, int height)
    {
        (void)index, (void)button, (void)x, (void)y, (void)width, (void)height;
    }
    // A double-click on TDBGSeek (grade checked): the selected users, or the current one, onto
    // the registration list of the terminal of tab 1.
    virtual void User_RegDataAdd(int mode) { (void)mode; }
    // The selected rows of VSFGDataCard (or its current row) off the terminal's list.
    virtual void User_RegDataDelete() {}
};

// The scanner and the desk card reader.
class EnrolmentHooks {
public:
    virtual ~EnrolmentHooks() = default;
    // The opening's fingerprint panels and scanner set-up. It may lower gFingerScanner; the
    // window places its fingerprint buttons after it.
    virtual void setUp() {}
    // The close request: the scanner released (before the settings are read again).
    virtual void release() {}
    // Tab 0 entered with the Digent scanner (true), or tab 1 or 2 entered (false).
    virtual void showDigentPictures(bool shown) { (void)shown; }
    // The capture button with the Suprema scanner: one fingerprint for the card of the list's
    // current row; true when one was stored.
    virtual bool ExtractTemplate() { return false; }
    // The capture button with the Digent scanner: slot is the number of fingerprints stored.
    virtual void User_FNGCaptureDigent(int slot) { (void)slot; }
    // The fingerprint pictures of the list's current row.
    virtual void User_FNGImageShow() {}
    // The move button, after the input box gave a card of 8 hexadecimal digits.
    virtual void User_FNGMove(const QString& target) { (void)target; }
    // Site "00516": the new button starts the desk card reader; leaving the card box stops it.
    virtual void startDeskReader() {}
    virtual void stopDeskReader() {}
    // A click on chkCardRead with the box's new state: the card check starts or stops (a refused
    // start unticks the box).
    virtual void chkCardRead_Click(bool ticked) { (void)ticked; }
};

using RegisterJobsFactory = std::function<std::unique_ptr<RegisterJobs>(UserRegisterWindow&)>;
using EnrolmentFactory = std::function<std::unique_ptr<EnrolmentHooks>(UserRegisterWindow&)>;

// The parts a new window gets (the program's own: EngineJobs and EnrolmentParts).
// Installing an empty factory restores the program's own.
void setRegisterJobsFactory(RegisterJobsFactory factory);
void setEnrolmentFactory(EnrolmentFactory factory);
std::unique_ptr<RegisterJobs> makeRegisterJobs(UserRegisterWindow& window);
std::unique_ptr<EnrolmentHooks> makeEnrolmentHooks(UserRegisterWindow& window);

} // namespace users
