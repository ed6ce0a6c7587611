#pragma once
// Reading fingerprints back from a terminal, user after user of the terminal list
// "단말기 사용자 현황" (VSFGTermCard): the starts (User_CommFNGRead and User_FNGRead1KX1 for the
// selected users, User_FNGRead2 for all), the loop step User_FNGReadNext, the requests ("FNG_RD",
// 0x92 and 0x93) and the storing of what a user's answer brought (User_FNGDataSave,
// User_FNGDataSaveKX1). The reply machines of the engine drive it (RegEngine's mFNGRead…
// state); the window's grid is the host.
//
// A card's templates are replaced only when the terminal's answer for that card has come, in one
// transaction (bulk::storeCardTemplates): before, the user is only registered on the PC. A
// user whose answer does not come (silence for kWatchMs, a bad frame) is asked again, at most
// three times; then the read ends with " 저장 작업이 정상적으로 완료되지 못했습니다." and the card
// keeps the templates it had.
#include "registration/RegCommands.h"

#include <QObject>
#include <QTimer>

namespace users {

class RegEngine;

class FingerRead : public QObject {
    Q_OBJECT
public:
    static constexpr int kWatchMs = 3000;
    static constexpr int kAsksAgain = 3;

    FingerRead(RegEngine& engine, RegCommandHost& grid, QObject* parent = nullptr);

    // The starts.
    void User_CommFNGRead(); // selected users, ASCII family (after "ONOK")
    void User_FNGRead1KX1(); // selected users, byte family
    void User_FNGRead2();    // every user of the list
    // One step: the user of mFNGReadIndex taken over, its first request 100 ms later.
    void User_FNGReadNext(const QString& scope);
    // "FNG_RD" (ASCII) or 0x93 for finger mCardFNGIndex (byte family), for the current row.
    void User_FNGReadRequest();
    // 0x92 for the current row.
    void User_CommFNGUIDCount();
    // The answer of a user: every template of an ASCII-family user (mFNGTemplates 1..10), or one
    // template of a byte-family user, stored when it is the user's last.
    void User_FNGDataSave(const QString& card);
    void User_FNGDataSaveKX1(const QString& card, const QString& hex, int finger);

    // Ticks: tmrFNGRead (the first request of a user), and the answer's watch.
    void tmrFNGRead_Timer();
    void tmrFNGReadChk_Timer();
    QTimer tmrFNGRead;
    QTimer tmrFNGReadChk;

    // A read is under way (from its start to its last user, its give-up or the job's end).
    bool active() const { return active_; }
    // The job ended: nothing more is asked.
    void stop();

private:
    void startSelected(bool byteFamily);
    void takeOver(int row);
    void askAgain();
    void giveUp();
    QString card() const;
    void watch();

    RegEngine& engine_;
    RegCommandHost& grid_;
    bool active_ = false;
    bool single_ = false; // one user read without the loop
    int lastIndex_ = -1;
    int asks_ = 0;        // asks again of the current user
};

} // namespace users
