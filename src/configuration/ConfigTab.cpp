/*
 * Runs the configuration tab: it shows the stored settings next to the values read back from the
 * terminal, sends read and write requests for both terminal families through the engine, takes
 * their replies and stores edits through cfg::storeByte or cfg::storeAscii. termCfgBytes_ and
 * termCfgCode_ keep the last byte-family block and the terminal it came from. readCode_ names the
 * terminal whose read-back is shown, and awaitedWrite_ holds the failure message of a pending
 * byte-family write. A byte-family send needs a block read from the same terminal first, and 불러오기
 * needs a reply from the selected terminal since the tab was last shown.
 */
#include "configuration/ConfigTab.h"

#include "configuration/TermEntry.h"
#include "core/Clock.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/State.h"
#include "core/Text.h"
#include "link/DeviceNumber.h"
#include "link/LinkSet.h"
#include "link/ProtoBridge.h"
#include "link/TermCfgRow.h"
#include "link/proto/AsciiCommands.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/Frames.h"
#include "registration/RegEngine.h"
#include "registration/RegisterNames.h"

namespace users {

namespace {

// The register window's name, under which every log line of this tab is written.
const QString& kWindow = kRegisterWindowName;
// The operator name written into the communication log for each command.
const QString kOperator = QStringLiteral("사용자");

proto::BcdClock pcClock()
{
    // The PC's current time is split into fields and packed as a BCD clock for both clock-write
    // paths.
    const QDateTime now = core::now();
    return proto::BcdClock::from({now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                                  now.time().minute(), now.time().second()});
}

} // namespace

ConfigTab::ConfigTab(RegEngine& engine, ConfigHost host) : engine_(engine), host_(std::move(host))
{
    // One-second ticks advance the terminal clock text shown by the engine.
    tmrTermTimer.setInterval(1000);
    connect(&tmrTermTimer, &QTimer::timeout, this, &ConfigTab::tmrTermTimer_Timer);
}

QString ConfigTab::termCode() const { return termCodeOfEntry(host_.termEntry()); }

QString ConfigTab::title() const
{
    const QString entry = host_.termEntry();
    // The terminal code, a slash, then MidAnsi(entry, 7, 30) trimmed.
    return termCodeOfEntry(entry) + QLatin1Char('/') + core::MidAnsi(entry, 7, 30).trimmed();
}

bool ConfigTab::byteFamily() const
{
    // The tab judges the family from field 3 of the last job's terminal info; the request methods
    // ask engine_.byteFamily() instead.
    return cfg::familyOfKind(core::GetField(host_.lastJob().termInfo, 3)) == cfg::Family::Byte;
}

bool ConfigTab::deviceOk() const
{
    if (proto::deviceByte(engine_.mDeviceNo))
        return true;
    // A byte-family frame carries the device number in one byte: nothing is sent, and the job
    // ends by its connection watch.
    core::WriteErrLog(kWindow, QStringLiteral("User_CommCfgRead"), core::kUnnumberedError,
                      QStringLiteral("device number %1 is outside 0-255").arg(engine_.mDeviceNo));
    return false;
}

// True only when a reply has arrived since User_CfgView last cleared readCode_ and it came from
// the terminal now selected.
bool ConfigTab::readThisTerminal() const { return !readCode_.isEmpty() && readCode_ == termCode(); }

// --- The tab ---------------------------------------------------------------------------------

void ConfigTab::User_CfgView()
{
    // If there is no view, or the kind or settings row cannot be read, the method returns and the
    // tab keeps its earlier state.
    ConfigView* view = host_.view();
    if (!view)
        return;
    const QString code = termCode();
    bool ok = true;
    const QString kind = cfg::terminalKind(code, &ok);
    if (!ok)
        return;
    const std::optional<QVariantMap> row = cfg::readSettingsRow(code, &ok);
    if (!ok)
        return; // logged; the tab stays as it was
    // The layout goes in first so the view has the right fields before stored values and reset
    // read-back values are put into them.
    layout_ = cfg::layoutFor(kind);
    view->applyLayout(layout_);
    cfg::Side edited = view->edited();
    cfg::showStored(edited, row, layout_);
    view->setEdited(edited);
    cfg::Side term = view->readBack();
    cfg::resetReadBack(term, layout_);
    view->setReadBack(term);
    // Clearing readCode_ makes 불러오기 refuse until a new reply arrives for this terminal.
    readCode_.clear();
}

// --- Requests ----------------------------------------------------------------------------------

void ConfigTab::User_CommCfgRead()
{
    // Each request clears awaitedWrite_, so only the byte-family writes below that were sent have
    // a reply treated as a write answer.
    awaitedWrite_.clear();
    if (engine_.byteFamily()) {
        if (!deviceOk())
            return;
        engine_.sendAwaited(links::toQt(proto::ByteCommandFrame::request(proto::Byte(engine_.mDeviceNo), proto::cmd::kConfigRead)),
                            QStringLiteral("Comm CfgRead Click"), regtext::kReadAgain);
        return;
    }
    // Only the ASCII path calls User_BuffInitReg before sending.
    engine_.User_BuffInitReg();
    engine_.sendAwaited(links::toQt(proto::ascii::configRead()), QStringLiteral("Comm CfgRead Click"), regtext::kReadAgain);
}

void ConfigTab::User_SendCfgDataKX1()
{
    awaitedWrite_.clear();
    const QString code = termCode();
    if (!deviceOk())
        return;
    // Only over this terminal's own block: another terminal's network and reserved bytes never
    // go out to this one.
    if (!termCfgBytes_ || termCfgCode_ != code)
        return;
    const std::optional<QVariantMap> row = cfg::readSettingsRow(code);
    if (!row)
        return;
    // The stored settings are built over the bytes last read from the terminal.
    const proto::ByteConfigBlock block = proto::ByteConfigBlock::build(cfg::byteSettingsRow(*row), *termCfgBytes_);
    // The failure message is kept only when sendAwaited reports true.
    if (engine_.sendAwaited(links::toQt(block.writeFrame(proto::Byte(engine_.mDeviceNo))), QStringLiteral("Comm CfgWrite Click"),
                            regtext::kCfgWriteFailed))
        awaitedWrite_ = regtext::kCfgWriteFailed;
}

void ConfigTab::User_CommCfgWrite()
{
    awaitedWrite_.clear();
    const links::TermCfgRowRead r = links::ReadTermCfgRow(termCode());
    if (r.result == links::TermCfgRowRead::Result::Failed)
        core::WriteErrLog(kWindow, QStringLiteral("User_CommCfgWrite"), r.errorNumber, r.error);
    // Only a single matching row is sent. A read failure is logged first, and any other result
    // returns without sending.
    if (r.result != links::TermCfgRowRead::Result::One)
        return;
    engine_.User_BuffInitReg();
    engine_.sendAwaited(links::toQt(proto::AsciiConfigBlock::build(r.row).writeFrame()), QStringLiteral("Comm CfgWrite Click"),
                        regtext::kCfgWriteFailed);
}

void ConfigTab::User_CommTimeRead()
{
    awaitedWrite_.clear();
    if (engine_.byteFamily()) {
        if (!deviceOk())
            return;
        engine_.sendAwaited(links::toQt(proto::ByteCommandFrame::request(proto::Byte(engine_.mDeviceNo), proto::cmd::kClockRead)),
                            QStringLiteral("Comm TimeRead Click"), regtext::kReadAgain);
        return;
    }
    engine_.User_BuffInitReg();
    engine_.sendAwaited(links::toQt(proto::ascii::clockRead()), QStringLiteral("Comm TimeRead Click"), regtext::kReadAgain);
}

void ConfigTab::User_CommTimeWrite()
{
    awaitedWrite_.clear();
    if (engine_.byteFamily()) {
        if (!deviceOk())
            return;
        // The device byte and the PC clock make the clock-set frame.
        const proto::ClockSetFrame set{proto::Byte(engine_.mDeviceNo), pcClock()};
        if (engine_.sendAwaited(links::toQt(set.build()), QStringLiteral("Comm TimeSet Click"), regtext::kClockWriteFailed))
            awaitedWrite_ = regtext::kClockWriteFailed;
        return;
    }
    engine_.User_BuffInitReg();
    engine_.sendAwaited(links::toQt(proto::ascii::clockWrite(pcClock())), QStringLiteral("Comm TimeSet Click"),
                        regtext::kClockWriteFailed);
}

// --- Replies ---------------------------------------------------------------------------------

bool ConfigTab::writeAnswerBroken()
{
    // False when no byte-family write is pending, so the caller handles the reply normally.
    if (awaitedWrite_.isEmpty())
        return false;
    // Whether the terminal took the block or the clock is not known: the write is reported
    // failed on its own terminal, and no read takes its place.
    engine_.display.ctTextMsg = awaitedWrite_;
    engine_.endJob();
    return true;
}

void ConfigTab::User_SigCfgData()
{
    ConfigView* view = host_.view();
    if (!view)
        return;
    cfg::Side term = view->readBack();
    cfg::showAsciiReply(term, links::view(engine_.mRcvBuf), layout_);
    view->setReadBack(term);
    // The reply is tied to the engine's current terminal code, which readThisTerminal later
    // checks.
    readCode_ = engine_.termCode();
    User_CfgCompare();
}

void ConfigTab::User_SigCfgDataKX1()
{
    ConfigView* view = host_.view();
    // A reply that is not a configuration block is logged with its byte count, and nothing
    // changes.
    const auto block = proto::ByteConfigBlock::fromFrame(links::view(engine_.mRcvBuf));
    if (!block) {
        core::WriteErrLog(kWindow, QStringLiteral("User_SigCfgDataKX1"), core::kUnnumberedError,
                          QStringLiteral("configuration reply of %1 bytes").arg(engine_.mRcvBuf.size()));
        return;
    }
    // The bytes are kept even without a view, so a later send or store can use this terminal's
    // block.
    termCfgBytes_ = block->bytes;
    termCfgCode_ = engine_.termCode();
    if (!view)
        return;
    cfg::Side term = view->readBack();
    // Each step name returned holds a value outside its list, and each is logged separately.
    for (const QString& step : cfg::showByteBlock(term, proto::decodeByteConfig(*block), layout_))
        core::WriteErrLog(kWindow, QStringLiteral("User_SigCfgDataKX1"), core::kUnnumberedError,
                          step + QStringLiteral(": value outside its list"));
    view->setReadBack(term);
    readCode_ = termCfgCode_;
    User_CfgCompareKX1();
}

void ConfigTab::User_CfgCompare()
{
    if (ConfigView* view = host_.view())
        view->setLabelColours(cfg::compareAscii(view->edited(), view->readBack(), layout_));
}

void ConfigTab::User_CfgCompareKX1()
{
    if (ConfigView* view = host_.view())
        view->setLabelColours(cfg::compareByte(view->edited(), view->readBack(), layout_));
}

// --- Stores ------------------------------------------------------------------------------------

void ConfigTab::User_CfgCopyTermValues()
{
    if (ConfigView* view = host_.view()) {
        cfg::Side edited = view->edited();
        // The read-back values replace the edited ones; case 1 of runCommand then stores them.
        cfg::copyReadBack(edited, view->readBack());
        view->setEdited(edited);
    }
}

bool ConfigTab::reportStore(const cfg::StoreResult& r)
{
    // True only for Stored. Invalid names the setting in its warning, and each other outcome shows
    // its own fixed message.
    switch (r.outcome) {
    case cfg::StoreResult::Outcome::Stored: return true;
    case cfg::StoreResult::Outcome::Invalid:
        core::showWarning(QStringLiteral("\"") + r.setting
                              + QStringLiteral("\" 설정값을 숫자로 바꿀 수 없습니다. 값을 확인후 다시 저장하십시오."),
                          cfgtext::kInvalidTitle);
        return false;
    case cfg::StoreResult::Outcome::DeviceNo:
        // The terminal register's rule and message: a number no frame carries is never stored.
        core::showCritical(links::deviceNoRangeText(), links::kDeviceNoRangeTitle);
        return false;
    case cfg::StoreResult::Outcome::NoRow:
        core::showCritical(links::kNoTerminalText, links::kNoTerminalTitle);
        return false;
    case cfg::StoreResult::Outcome::Failed: core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle); return false;
    }
    return false;
}

bool ConfigTab::User_CfgDataSaveKX1()
{
    ConfigView* view = host_.view();
    if (!view)
        return false;
    const QString code = termCode();
    // A block read from another terminal is dropped, so storeByte keeps that terminal's stored
    // packed columns.
    const auto block = termCfgCode_ == code ? termCfgBytes_ : std::nullopt;
    const bool stored = reportStore(cfg::storeByte(code, view->edited(), layout_, block));
    // Labels are recoloured whether or not the store succeeded.
    User_CfgCompareKX1();
    return stored;
}

bool ConfigTab::User_CfgDataSave()
{
    ConfigView* view = host_.view();
    if (!view)
        return false;
    const bool stored = reportStore(cfg::storeAscii(termCode(), view->edited(), layout_));
    User_CfgCompare();
    return stored;
}

// --- Clock -------------------------------------------------------------------------------------

void ConfigTab::tmrTermTimer_Timer()
{
    // clockTick returns nothing when the clock text cannot be advanced; the timer then stops, so
    // the alarm shows only once.
    if (const auto next = cfg::clockTick(engine_.display.ctTextRTC)) {
        engine_.display.ctTextRTC = *next;
        emit engine_.changed();
        return;
    }
    tmrTermTimer.stop();
    core::showCritical(cfgtext::kBadClock, cfgtext::kBadClockTitle);
}

// --- Commands ----------------------------------------------------------------------------------

void ConfigTab::SScmdConfig_MouseUp(int index, int button, int x, int y, int width, int height)
{
    // Only button 1 is handled, and nothing runs while cfgBarShown is set.
    if (button != 1 || engine_.display.cfgBarShown)
        return;
    // A release outside the button is ignored; the edges x == width and y == height still count as
    // inside.
    if (x < 0 || x > width || y < 0 || y > height)
        return;
    // Every button, "불러오기" too, rewrites 단말기환경 or a terminal: a looking operator may not.
    if (!core::requireRight(core::Need::Work))
        return;
    runCommand(index);
}

void ConfigTab::siteStep()
{
    // The step runs only for site code 00543, and only when siteStepAllowed is unset or returns
    // true.
    if (core::G().gSiteCode == QLatin1String("00543") && (!host_.siteStepAllowed || host_.siteStepAllowed()))
        engine_.start00543Timer();
}

void ConfigTab::openJob(const QString& jobName)
{
    // The job reuses the last job's terminal info under a new name.
    JobStart job = host_.lastJob();
    job.jobName = jobName;
    host_.open(job);
}

void ConfigTab::runCommand(int index)
{
    // Field 1 of the terminal info, trimmed, is the code written to the communication log.
    const QString logCode = core::GetField(host_.lastJob().termInfo, 1).trimmed();
    switch (index) {
    case 0: {
        if (!core::askYesNo(QStringLiteral("컴퓨터에 저장된 내용을 단말기로 송신하시겠습니까?"), cfgtext::kSendTitle))
            return;
        const QString code = termCode();
        bool ok = true;
        // ok false means the read itself failed, and nothing is shown here; ok true with no row
        // means the terminal is missing.
        if (!cfg::readSettingsRow(code, &ok)) {
            if (ok)
                core::showCritical(links::kNoTerminalText, links::kNoTerminalTitle);
            return;
        }
        // A byte-family send needs this terminal's block, because User_SendCfgDataKX1 builds over
        // it.
        if (byteFamily() && (!termCfgBytes_ || termCfgCode_ != code)) {
            core::showWarning(cfgtext::kNotRead, cfgtext::kSendTitle);
            return;
        }
        siteStep();
        core::WriteCommLog(kOperator, logCode, QStringLiteral("내보내기||단말기 환경설정"));
        // The view is refreshed from the database before the write job opens.
        User_CfgView();
        openJob(QStringLiteral("환경쓰기"));
        return;
    }
    case 1:
        // The question comes before the check, so the operator answers even when there is nothing
        // read to store.
        if (!core::askYesNo(QStringLiteral("단말기에서 읽어들인 정보를 컴퓨터에 저장하시겠습니까?"), title()))
            return;
        if (!readThisTerminal()) {
            core::showWarning(cfgtext::kNotRead, title());
            return;
        }
        core::WriteCommLog(kOperator, logCode, QStringLiteral("불러오기||단말기 환경설정"));
        User_CfgCopyTermValues();
        // The edited values now hold the read-back values, so the store writes the terminal's
        // settings.
        if (byteFamily())
            User_CfgDataSaveKX1();
        else
            User_CfgDataSave();
        return;
    case 2: openJob(QStringLiteral("PG진입")); return;
    case 3:
        if (!core::askYesNo(QStringLiteral("단말기 시간을 컴퓨터 시간과 동기화 시키겠습니까?"), QStringLiteral("시간동기화")))
            return;
        siteStep();
        core::WriteCommLog(kOperator, logCode, QStringLiteral("시간설정||단말기 환경설정"));
        openJob(QStringLiteral("시간쓰기"));
        return;
    case 4:
        if (!core::askYesNo(QStringLiteral("변경된 단말기환경 정보를 저장하시겠습니까?"), title()))
            return;
        // The edited values are stored without any read; the byte-family store still uses a block
        // read from this terminal if there is one.
        if (byteFamily())
            User_CfgDataSaveKX1();
        else
            User_CfgDataSave();
        return;
    default: return;
    }
}

} // namespace users
