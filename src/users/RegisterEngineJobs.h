#pragma once
// The tabs' terminal jobs on the registration engine: the window's tab switch hands its job
// (JobName, TermInfo, DeviceNo, FrameEndTicks) to RegEngine, which opens the job's link under the
// window's registration owner name, and the engine's steps that belong to the window's frame are
// answered here (the tab in front, the terminal combos, the lists of tab 1, the tab lock, the
// tab switch again after a bad frame). What the engine shows goes into the window's labels and
// connection bars. The senders and analyses of the registration and configuration tabs are the
// other steps of RegSteps, which do nothing until they are built.
#include "configuration/ConfigTab.h"
#include "registration/RegEngine.h"
#include "registration/RegSteps.h"
#include "registration/RegTransfer.h"
#include "users/RegTabWork.h"
#include "users/RegisterParts.h"

namespace users {

class EngineJobs : public RegisterJobs, public RegSteps, public RegTab {
public:
    explicit EngineJobs(UserRegisterWindow& window);
    // The engine's last words (an ending job) no longer reach the window.
    ~EngineJobs() override;

    RegEngine& engine() { return engine_; }
    RegTransfer& transfer() { return transfer_; }
    ConfigTab& config() { return config_; }

    // --- RegisterJobs -------------------------------------------------------------------------
    void resetRegistrationJob() override { engine_.resetRegistrationJob(); }
    // The tab switch's reload of VSFGDataCard is the engine's (RegSteps::User_RegListView, which
    // reads the terminal of cboTerm 0 itself): the registration tab overrides that one alone.
    using RegSteps::User_RegListView;
    void User_RegListView(const QString& termCode) override
    {
        (void)termCode;
        User_RegListView();
    }
    void User_CommOpen(const JobStart& job) override;
    void endJob() override
    {
        tab_.reader.stop();
        engine_.endJob();
    }
    void start00543Timer() override { engine_.start00543Timer(); }
    void SScmdRmt_Release(int index) override { tab_.commands.mouseUp(index, true, true); }
    void User_RegDataAdd(int mode) override;
    void User_RegDataDelete() override;

    // --- The configuration tab (ConfigTab) ------------------------------------------------------
    void User_CfgView(const QString& termCode) override
    {
        (void)termCode;
        config_.User_CfgView();
    }
    void stopTermClock() override { config_.stopTermClock(); }
    void SScmdConfig_MouseUp(int index, int button, int x, int y, int width, int height) override
    {
        config_.SScmdConfig_MouseUp(index, button, x, y, width, height);
    }
    void User_CommCfgRead() override { config_.User_CommCfgRead(); }
    void User_SendCfgDataKX1() override { config_.User_SendCfgDataKX1(); }
    void User_CommCfgWrite() override { config_.User_CommCfgWrite(); }
    void User_CommTimeRead() override { config_.User_CommTimeRead(); }
    void User_CommTimeWrite() override { config_.User_CommTimeWrite(); }
    void User_SigCfgData() override { config_.User_SigCfgData(); }
    void User_SigCfgDataKX1() override { config_.User_SigCfgDataKX1(); }
    void startTermClock() override { config_.startTermClock(); }

    // --- RegSteps: the window's frame ---------------------------------------------------------
    int currentTab() const override;
    void startTabLock() override;
    void C1Tab_ReCall() override;
    QString cboTermCode(int index) const override;
    void User_FNGUserList() override;
    int dataCardRows() const override;
    void setDataCardTopRow(int row) override;
    void setDataCardRow(int row) override;
    void clearTermCard() override;
    int termCardRows() const override;

    // --- RegSteps: the registration list, its transfers and read-back (RegTransfer) -------------
    void User_RegListView() override;
    void User_CommUserCount() override { transfer_.User_CommUserCount(); }
    void User_CommFNGCount() override { transfer_.User_CommFNGCount(); }
    void User_CommFNGFormat() override { transfer_.User_CommFNGFormat(); }
    void User_CommUserFormat() override { transfer_.User_CommUserFormat(); }
    void User_CommMemoryCount() override { transfer_.User_CommMemoryCount(); }
    void User_CommUserRead() override { transfer_.User_CommUserRead(); }
    void User_CommUserStop() override { transfer_.User_CommUserStop(); }
    void User_CommUserReadKX1(const QString& mode) override { transfer_.User_CommUserReadKX1(mode); }
    void User_UserDataProc() override { transfer_.User_UserDataProc(); }
    void User_UserDataProcKX1(const QString& hex, const QString& mode, const QString& first) override
    {
        transfer_.User_UserDataProcKX1(hex, mode, first);
    }
    void User_CommFNGWrite() override { transfer_.User_CommFNGWrite(); }
    void User_CommUserDelete() override { transfer_.User_CommUserDelete(); }
    void User_ONEUserDeleteKX1() override { transfer_.User_ONEUserDeleteKX1(); }
    void tmrSndData_Timer() override { transfer_.tmrSndData_Timer(); }
    void tmrSndDataChk_Timer() override { transfer_.tmrSndDataChk_Timer(); }
    void jobEnded() override
    {
        tab_.jobEnded();
        transfer_.jobEnded();
        config_.jobEnded();
    }
    void User_CommFNGWriteKX1() override { transfer_.User_CommFNGWriteKX1(); }

    // --- RegTab ---------------------------------------------------------------------------------
    QList<Selected> selectedDataRows() const override;
    QList<Selected> selectedTermRows() const override;
    int dataTopRow() const override;
    int termTopRow() const override;
    void clearTermRows() override { clearTermCard(); }
    void addTermRow(const QString& slot, const QString& card, const QString& name, bool blue) override;
    void reloadDataRows() override { User_RegListView(); }

    // --- RegSteps: the tab's commands and whole-terminal transfers (RegTabWork) ---------------
    RegTabWork& tab() { return tab_; }
    void User_CommUserWriteKX1() override { tab_.send.User_CommUserWriteKX1(); }
    void User_CommUserWrite() override { tab_.send.User_CommUserWrite(); }
    void User_FNGSendPrepare(const QString& termCode) override { tab_.send.User_FNGSendPrepare(termCode); }
    void User_CommFNGRead() override { tab_.reader.User_CommFNGRead(); }
    void User_FNGRead1KX1() override { tab_.reader.User_FNGRead1KX1(); }
    void User_FNGRead2() override { tab_.reader.User_FNGRead2(); }
    void User_FNGReadNext(const QString& scope) override { tab_.reader.User_FNGReadNext(scope); }
    void User_FNGReadRequest() override { tab_.reader.User_FNGReadRequest(); }
    void User_FNGDataSave(const QString& card) override { tab_.reader.User_FNGDataSave(card); }
    void User_FNGDataSaveKX1(const QString& card, const QString& hex, int finger) override
    {
        tab_.reader.User_FNGDataSaveKX1(card, hex, finger);
    }

private:
    UserRegisterWindow& window_;
    RegEngine engine_;
    RegTransfer transfer_{engine_, *this};
    ConfigTab config_;
    RegTabWork tab_{window_, engine_, *this, transfer_};
};

} // namespace users
