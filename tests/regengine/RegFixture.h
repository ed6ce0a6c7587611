#pragma once
// A registration engine with recorded steps, on a program folder with a database, the main
// window's link set and simulated terminals.
#include "link/LinkFixture.h"

#include "core/Lookups.h"
#include "link/ProtoBridge.h"
#include "link/proto/AsciiCommands.h"
#include "link/proto/AsciiRegReplies.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/Frames.h"
#include "link/proto/RegReplies.h"
#include "registration/RegEngine.h"

#include <QMap>
#include <functional>

namespace regtest {

inline QByteArray q(const proto::Bytes& b) { return links::toQt(b); }
inline proto::Bytes pb(const QByteArray& a) { return proto::Bytes(a.begin(), a.end()); }
inline QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// An ASCII-family frame: the name, the data, the CRC high byte first.
inline QByteArray asciiFrame(const char* name, const QByteArray& data = {})
{
    return q(proto::AsciiCommandFrame::build(name, pb(data)));
}
// A byte-family reply: "B", device, command, data, CRC low byte first.
inline QByteArray byteReply(int device, int command, const QByteArray& data = {})
{
    return q(proto::ByteCommandFrame::reply(proto::Byte(device), proto::Byte(command), pb(data)));
}
inline QByteArray byteRequest(int device, int command, const QByteArray& data = {})
{
    return q(proto::ByteCommandFrame::request(proto::Byte(device), proto::Byte(command), pb(data)));
}

// The window's side: every step the engine starts is recorded ("User_CommUserReadKX1 20"); a
// step may be given an action (by its name), which runs when it is called.
struct RecordingSteps : users::RegSteps {
    QStringList calls;
    QMap<QString, std::function<void()>> actions;
    int tab = 1;
    int tabLocks = 0;
    int termRows = 0;
    int dataRows = 0;
    QList<int> topRows, rows;
    QString termCode0;

    void rec(const QString& name, const QString& args = {})
    {
        calls << (args.isEmpty() ? name : name + ' ' + args);
        if (const auto action = actions.value(name))
            action();
    }
    int count(const QString& call) const { return int(calls.count(call)); }

    void User_CommUserFormat() override { rec("User_CommUserFormat"); }
    void User_CommTimeWrite() override { rec("User_CommTimeWrite"); }
    void User_SendCfgDataKX1() override { rec("User_SendCfgDataKX1"); }
    void User_CommCfgWrite() override { rec("User_CommCfgWrite"); }
    void User_CommCfgRead() override { rec("User_CommCfgRead"); }
    void User_CommTimeRead() override { rec("User_CommTimeRead"); }
    void User_FNGRead1KX1() override { rec("User_FNGRead1KX1"); }
    void User_FNGRead2() override { rec("User_FNGRead2"); }
    void User_ONEUserDeleteKX1() override { rec("User_ONEUserDeleteKX1"); }
    void User_CommFNGWrite() override { rec("User_CommFNGWrite"); }
    void User_CommUserDelete() override { rec("User_CommUserDelete"); }
    void User_CommFNGRead() override { rec("User_CommFNGRead"); }
    void User_CommUserCount() override { rec("User_CommUserCount"); }
    void User_CommFNGCount() override { rec("User_CommFNGCount"); }
    void User_CommFNGFormat() override { rec("User_CommFNGFormat"); }
    void User_CommUserWrite() override { rec("User_CommUserWrite"); }
    void User_CommUserRead() override { rec("User_CommUserRead"); }
    void User_CommUserStop() override { rec("User_CommUserStop"); }
    void User_UserDataProc() override { rec("User_UserDataProc"); }
    void User_CommMemoryCount() override { rec("User_CommMemoryCount"); }
    void User_CommUserReadKX1(const QString& mode) override { rec("User_CommUserReadKX1", mode); }
    void User_UserDataProcKX1(const QString& hex, const QString& size, const QString& notFirst) override
    {
        pages << hex;
        rec("User_UserDataProcKX1", size + ' ' + notFirst);
    }
    void User_CommUserWriteKX1() override { rec("User_CommUserWriteKX1"); }
    void User_FNGSendPrepare(const QString& code) override { rec("User_FNGSendPrepare", code); }
    void User_FNGDataSave(const QString& card) override { rec("User_FNGDataSave", card); }
    void User_FNGDataSaveKX1(const QString& card, const QString& hex, int finger) override
    {
        templates << hex;
        rec("User_FNGDataSaveKX1", card + ' ' + QString::number(finger));
    }
    void User_FNGReadNext(const QString& scope) override { rec("User_FNGReadNext", scope); }
    void User_FNGReadRequest() override { rec("User_FNGReadRequest"); }
    void User_SigCfgData() override { rec("User_SigCfgData"); }
    void User_SigCfgDataKX1() override { rec("User_SigCfgDataKX1"); }
    void startTermClock() override { rec("startTermClock"); }
    void tmrSndData_Timer() override { rec("tmrSndData_Timer"); }
    void tmrSndDataChk_Timer() override { rec("tmrSndDataChk_Timer"); }
    int currentTab() const override { return tab; }
    void startTabLock() override { ++tabLocks; }
    void C1Tab_ReCall() override { rec("C1Tab_ReCall"); }
    QString cboTermCode(int) const override { return termCode0; }
    void User_FNGUserList() override { rec("User_FNGUserList"); }
    void User_RegListView() override { rec("User_RegListView"); }
    int dataCardRows() const override { return dataRows; }
    void setDataCardTopRow(int row) override { topRows << row; }
    void setDataCardRow(int row) override { rows << row; }
    void clearTermCard() override { rec("clearTermCard"); }
    int termCardRows() const override { return termRows; }

    QStringList pages, templates;
};

// Sets the job terminal from the register (as the tab switch does) and opens the job.
inline void openJob(users::RegEngine& engine, const QString& job, const QString& code)
{
    engine.mJobName = job;
    engine.mTermInfo = core::GetTermInfo(code);
    engine.mDeviceNo = core::GetTermDeviceNo(code).toInt();
    engine.mRcvEndTicks = core::GetTermSigTime(code).toInt() + 1;
    engine.User_CommOpen();
}

// One case: the program folder, the link set, an engine on terminal T0001 (registered by the
// case) and its recorded steps.
struct RegCase : linktest::LinkCase {
    explicit RegCase(const QString& site = {}) : LinkCase(site), engine("frm사용자등록2등록환경", steps) {}

    // Sets the job terminal from the register (as the tab switch does) and opens the job.
    void open(const QString& job, const QString& code = "T0001") { openJob(engine, job, code); }
    // The engine's job terminal without a link (for the reply machines fed by hand).
    void term(int kind, int device = 1, const QString& code = "T0001")
    {
        engine.mTermInfo = code + QStringLiteral("||본관||%1||1||0||127.0.0.1||1||1").arg(kind);
        engine.mDeviceNo = device;
    }
    // An ASCII reply handed to the machine as the frame end does.
    void ascii(const QByteArray& frame) { engine.frameEnd(frame); }
    void bytes(const QByteArray& frame) { engine.MainSockRcvProcRegCfg(frame); }

    RecordingSteps steps;
    users::RegEngine engine;
};

} // namespace regtest
