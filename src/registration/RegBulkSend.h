#pragma once
// The registration tab's full registration ("전체등록") on the engine; the tab's work
// (RegTabWork) holds one beside the commands and the fingerprint read.
#include <QString>
#include <QStringList>

namespace users {

class RegEngine;
class RegSteps;
class RegTransfer;

// The full registration's senders on the engine: the user pages (User_CommUserWriteKX1,
// User_CommUserWrite) and the fingerprints after them (User_FNGSendPrepare) go into the send list
// and the queue starts; the progress bar runs over the entries as the queue sends them.
class BulkSend {
public:
    BulkSend(RegEngine& engine, RegSteps& steps, RegTransfer& queue) : engine_(engine), steps_(steps), queue_(queue) {}
    void User_CommUserWriteKX1();
    void User_CommUserWrite();
    void User_FNGSendPrepare(const QString& termCode);
    // The job ends (by any cause, its state not yet cleared): a page queue that did not reach its
    // end leaves the rows of the unacknowledged pages at state 0.
    void jobEnded();

private:
    void startQueue(const QStringList& entries, const QString& message);
    RegEngine& engine_;
    RegSteps& steps_;
    RegTransfer& queue_;
    bool pageQueue_ = false; // the queue holds the user pages
};

} // namespace users
