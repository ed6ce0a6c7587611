#pragma once
// The registration tab's commands and whole-terminal transfers bound to the window: the host of
// the commands (its lists, the job of the engine, the progress), the fingerprint read and the
// senders of the full registration ("전체등록"), which fill the engine's send list and start the
// send queue. EngineJobs owns it and hands it the steps the engine starts.
#include "registration/RegBulkSend.h"
#include "registration/RegCommands.h"
#include "registration/RegFingerRead.h"

namespace users {

class RegEngine;
class RegSteps;
class RegTransfer;
class UserRegisterWindow;

class RegTabWork : public RegCommandHost {
public:
    RegTabWork(UserRegisterWindow& window, RegEngine& engine, RegSteps& steps, RegTransfer& queue);

    RegCommands commands;
    FingerRead reader;
    BulkSend send;

    void jobEnded()
    {
        reader.stop();
        send.jobEnded();
    }

    // --- RegCommandHost -------------------------------------------------------------------------
    bool connectionShown() const override;
    void resetProgress() override;
    QString termCode() const override;
    QString versionText() const override;
    QString termKind() const override;
    int dataCardRows() const override;
    TermUser dataCardCurrent() const override;
    int termCardRows() const override;
    TermUser termCardRow(int row) const override;
    QList<int> termCardSelection() const override;
    int termCardCurrentRow() const override;
    void setTermRowBlack(int row) override;
    void showTermRow(int row) override;
    void setMessage(const QString& text) override;
    void setBusy(bool busy) override;
    void User_RegDataAdd(int mode) override;
    void User_RegDataDelete() override;
    void setWriteSlot(int slot) override;
    void startJob(const QString& jobName, int rcvEndTicks) override;
    void User_DisconnStart() override;
    void oneSendKX1() override;
    void reloadLists() override;
    bool deleteAllBeforeReadAll() const override;

private:
    UserRegisterWindow& window_;
    RegEngine& engine_;
    RegSteps& steps_;
};

} // namespace users
