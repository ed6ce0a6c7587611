#pragma once
// frm사용자등록2, the user registration window: a child window of the main window with three
// tabs. Tab 0 (all users) is the list-editor window of the register of people: the editor above,
// the list VSFGData below, the buttons SScmdButton 0-9. Tab 1 (registration) and tab 2
// (terminal configuration) are frames whose contents and terminal jobs belong to the parts of
// RegisterParts.h. The window only binds widgets: the all-users tab's rules live in UserMaster,
// the opening modes, combo entries and captions in RegisterFace.
//
// Opened as frm사용자등록3 (the window of site "00516") the same class runs the site's policy
// (RegisterPolicy.h): its all-users list is TDBGData, bound to BoundUserList, and the few steps
// the policy names differ; everything else is this window's code.
//
// The caller sets gRegOpenMode before it shows the window; the mode is read once, while the
// window is made ("2"+code: tab 1 for that terminal; "3"+code: tab 2; "A": no tab 2; else all).
// A tab taken out of use stays so for the window's life.
//
// The window's terminal jobs claim links under owner names of its own (ownerName); a tab switch
// to tab 0, a failed switch and the window's end release only those claims and close only the
// job's own link, never a link of the main window.
#include "registration/RegisterNames.h"
#include "ui/ListEditorWindow.h"
#include "users/BoundUserList.h"
#include "users/RegisterFace.h"
#include "users/RegisterParts.h"
#include "users/RegisterPolicy.h"
#include "users/UserMaster.h"

#include <QTimer>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTabWidget;

namespace ui {
class DateBox;
class ListGrid;
class SelectAllLineEdit;
} // namespace ui

namespace users {

struct RegDisplay;

class UserRegisterWindow : public ui::ListEditorWindow {
    Q_OBJECT
public:
    explicit UserRegisterWindow(const QString& systemName = kRegisterWindowName, QWidget* parent = nullptr);
    ~UserRegisterWindow() override;

    // --- The frame --------------------------------------------------------------------------
    QTabWidget* tabs() const { return tabs_; }
    // Runs the tab switch again for the current tab, on the terminal it shows (after a bad frame
    // on the configuration read).
    void C1Tab_ReCall();
    // cboTerm 0 (tab 1) and 1 (tab 2), and the terminal code each shows.
    QComboBox* termCombo(int index) const { return cboTerm_[index]; }
    QString termCode(int index) const;
    // The job the last tab switch started.
    const JobStart& lastJob() const { return job_; }
    // The owner names of this window's claims.
    QString jobOwner() const { return ownerName(kRegJobOwnerText); }
    QString cardCheckOwner() const { return ownerName(kCardCheckOwnerText); }
    RegisterJobs* jobs() const { return jobs_.get(); }
    // What the name the window was opened by makes of it (made before its parts).
    const RegisterPolicy& policy() const { return *policy_; }
    EnrolmentHooks* enrolment() const { return enrolment_.get(); }

    // The lock of the tabs while a registration job shows its connecting bar picConn: the job
    // shows the bar and starts the lock; each tick locks the tabs while the bar shows and stops
    // once it is hidden.
    QFrame* connectingBar() const { return picConn_; }
    void startTabLock();
    QTimer tmrTabVisible;
    void tmrTabVisible_Timer();
    bool tabsLocked() const { return tabsLocked_; }

    // Status texts at the window's foot.
    QLabel* jobText() const { return ctTextJob_; }
    QLabel* messageText() const { return ctTextMsg_; }
    // What a terminal job shows: its message, the terminal's version, counts and clock, the
    // progress and the connection bars of tabs 1 and 2.
    void showJobDisplay(const RegDisplay& d);

    // --- Tab 0 ------------------------------------------------------------------------------
    UserMaster& master() { return master_; }
    // Places the fingerprint buttons: 7 and 8 in view while gFingerScanner is 1 or 2, 9 only at
    // site "00516".
    void placeFingerButtons();
    // The list loads: every user (false) or the search by the card and name boxes (true).
    void User_ListView(bool search);
    void User_EditClear();
    void User_EditFromList();
    // The bound list (frm사용자등록3): "DELETE" takes the current row out, any other mode runs the
    // list's statement again; then the list stands on the editor's card, the next card, or the
    // last row, and the editor is filled from it.
    void User_ListRequery(const QString& mode);
    BoundUserList& boundList() { return boundList_; }
    // The current user's fingerprints changed (a capture stored, a delete): the list shows the
    // card's count again (its row rewritten, or the bound list read again).
    void fingerprintsChanged();
    UserFields fields() const;
    void showFields(const UserFields& f);
    QString loadedCardNo() const { return loadedCardNo_; }
    QString loadedUserName() const { return loadedUserName_; }
    ui::SelectAllLineEdit* field(int index) const { return txtField_[index]; }
    QComboBox* codeCombo(int index) const { return cboField_[index]; }
    ui::DateBox* issueDateBox() const { return tdbDate_; }
    ui::DateBox* retireDateBox() const { return tdbDateOut_; }
    QCheckBox* retireBox() const { return chkOut_; }
    QCheckBox* doorBox() const { return chkDoor_; }
    QCheckBox* autoTimeBox() const { return chkAutoTime_; }
    QRadioButton* sexOption(int index) const { return optSex_[index]; }
    QLabel* label(int index) const { return labels_.value(index); }
    QLabel* photo() const { return imageUser_; }
    QWidget* genderPanel() const { return c1Elastic6_; }
    // VSFGCard, the cards captured at a terminal (order, card), and the panel that holds the
    // fingerprint pictures.
    ui::ListGrid* cardGrid() const { return vsfgCard_; }
    // chkCardRead ("카드정보", the card check's switch) and ctTextSignal (its status text).
    QCheckBox* cardReadBox() const { return chkCardRead_; }
    QLabel* signalText() const { return ctTextSignal_; }
    QWidget* fingerPanel() const { return fingerPanel_; }
    // A double-click on a row of VSFGCard: the editor shows the captured card's user.
    void cardGridDoubleClicked();

    // --- Tab 1 ------------------------------------------------------------------------------
    // TDBGSeek, the users with their fingerprint counts (SeekColumns), and the terminal's lists.
    ui::ListGrid* seekGrid() const { return tdbgSeek_; }
    ui::ListGrid* registeredGrid() const { return vsfgDataCard_; }
    ui::ListGrid* terminalGrid() const { return vsfgTermCard_; }
    // SScmdRmt(0..8), the tab's command buttons.
    ui::ButtonArray* regButtons() const { return sscmdRmt_; }
    QLabel* versionText() const { return ctTextVersion_; }
    QLabel* countText() const { return ctTextCount_; }
    QProgressBar* sendProgress() const { return pgbSig_; }
    void User_FNGUserList();
    // A click on a header of TDBGSeek.
    void seekHeaderClicked(int column);
    void seekDoubleClicked();

    // --- Tab 2 ------------------------------------------------------------------------------
    QLabel* clockText() const { return ctTextRTC_; }
    // The fixed combos: cboR1Type, cboR2Type, cboR1TypeTerm, cboR2TypeTerm, cboCardFNG,
    // cboCardFNGTerm, by name.
    QComboBox* configCombo(const QString& name) const;
    QFrame* configConnectingBar() const { return picConnCfg_; }
    // The two panels of settings and the command row SScmdConfig (nullptr while the window is
    // being made).
    class ConfigPanel* configPanel() const { return configPanel_; }

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildAllUsersTab(QWidget* page);
    void buildRegistrationTab(QWidget* page);
    void buildConfigurationTab(QWidget* page);
    void applyFace();
    void fillTermCombos();
    void applyOpenMode();
    void tabChanged(int index);
    void tabSwitch();
    void startJob(const QString& jobName, const QString& code);
    void endJobs();
    void termComboChanged();
    void selectTermCode(QComboBox* combo, const QString& code);
    void copyTermSelection(QComboBox* from, QComboBox* to);
    void retireClicked(bool ticked);
    void showPhoto(const QString& userName, bool found);
    void saveUser();
    void deleteUsers();
    void deleteFingerprints();
    void captureFingerprint();
    void moveFingerprints();
    QList<int> selectedRows() const;

    UserMaster master_;
    std::unique_ptr<RegisterPolicy> policy_;
    BoundUserList boundList_;
    std::unique_ptr<RegisterJobs> jobs_;
    std::unique_ptr<EnrolmentHooks> enrolment_;

    QTabWidget* tabs_ = nullptr;
    int shownTab_ = AllUsersTab;
    bool tabsLocked_ = false;
    bool syncTermCombos_ = true;
    bool termComboReady_ = false;
    bool loading_ = false;
    JobStart job_;
    QString loadedCardNo_;
    QString loadedUserName_;

    // Tab 0
    ui::SelectAllLineEdit* txtField_[8] = {};
    QComboBox* cboField_[2] = {};
    ui::DateBox* tdbDate_ = nullptr;
    ui::DateBox* tdbDateOut_ = nullptr;
    QRadioButton* optSex_[2] = {};
    QCheckBox* chkOut_ = nullptr;
    QCheckBox* chkDoor_ = nullptr;
    QCheckBox* chkAutoTime_ = nullptr;
    QLabel* imageUser_ = nullptr;
    QWidget* c1Elastic6_ = nullptr;
    QList<QLabel*> labels_;
    QGridLayout* editorGrid_ = nullptr;
    ui::ListGrid* vsfgCard_ = nullptr;
    QCheckBox* chkCardRead_ = nullptr;
    QLabel* ctTextSignal_ = nullptr;
    QWidget* fingerPanel_ = nullptr;
    // Tab 1
    ui::ListGrid* tdbgSeek_ = nullptr;
    ui::ListGrid* vsfgDataCard_ = nullptr;
    ui::ListGrid* vsfgTermCard_ = nullptr;
    ui::ButtonArray* sscmdRmt_ = nullptr;
    QLabel* ctTextVersion_ = nullptr;
    QLabel* ctTextCount_ = nullptr;
    QFrame* picConn_ = nullptr;
    QProgressBar* connProgress_ = nullptr;
    QProgressBar* pgbSig_ = nullptr;
    QLabel* c1Per_ = nullptr;
    // Tab 2
    QLabel* ctTextRTC_ = nullptr;
    QFrame* picConnCfg_ = nullptr;
    QProgressBar* cfgProgress_ = nullptr;
    class ConfigPanel* configPanel_ = nullptr;
    // Both
    QComboBox* cboTerm_[2] = {};
    QLabel* ctTextJob_ = nullptr;
    QLabel* ctTextMsg_ = nullptr;
};

} // namespace users
