#pragma once
// The configuration tab of frm사용자등록2 as logic: User_CfgView, the configuration and clock
// requests on the registration engine's job link (User_CommCfgRead, User_SendCfgDataKX1,
// User_CommCfgWrite, User_CommTimeRead, User_CommTimeWrite), the display of a terminal's block
// (User_SigCfgData, User_SigCfgDataKX1) with the comparison of both sides, the stores, the
// running terminal clock (tmrTermTimer) and the five commands of SScmdConfig.
//
// TermCfgBytes is the last byte-family block read in the window, kept with the code of the
// terminal it came from: a block is sent only over this terminal's own block, and "불러오기"
// stores only what this terminal reported.
//
// The panels are reached through ConfigView (the tab's widgets bind a Side each way); frames
// leave only through the engine (RegEngine::sendFrame).
#include "configuration/ConfigSettings.h"
#include "registration/JobStart.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace users {

class RegEngine;

class ConfigView {
public:
    virtual ~ConfigView() = default;
    virtual void applyLayout(const cfg::Layout& layout) = 0;
    virtual cfg::Side edited() const = 0;
    virtual void setEdited(const cfg::Side& side) = 0;
    virtual cfg::Side readBack() const = 0;
    virtual void setReadBack(const cfg::Side& side) = 0;
    virtual void setLabelColours(const QMap<int, QColor>& colours) = 0;
};

// What the tab needs of its window.
struct ConfigHost {
    std::function<ConfigView*()> view;
    std::function<QString()> termEntry;        // the text of cboTerm(1)
    std::function<JobStart()> lastJob;         // the job of the last tab switch
    std::function<void(const JobStart&)> open; // User_CommOpen
    // The window runs the site "00543" step of the commands (its policy); none given: it does.
    std::function<bool()> siteStepAllowed = {};
};

namespace cfgtext {
inline const QString kNotRead =
    QStringLiteral("선택된 단말기의 환경자료를 아직 읽지 못했습니다. 단말기 환경자료를 읽은 후 다시 작업을 수행하십시오.");
inline const QString kBadClock = QStringLiteral("단말기내 시간정보가 부정확합니다. 시간설정후 읽기작업을 다시 시도하십시오.");
inline const QString kBadClockTitle = QStringLiteral("시간정보 오류");
inline const QString kInvalidTitle = QStringLiteral("입력오류");
inline const QString kSendTitle = QStringLiteral("환경자료 전송");
} // namespace cfgtext

class ConfigTab : public QObject {
    Q_OBJECT
public:
    ConfigTab(RegEngine& engine, ConfigHost host);

    // --- The tab ------------------------------------------------------------------------------
    void User_CfgView();
    const cfg::Layout& layout() const { return layout_; }
    QString ModelText() const { return layout_.ModelText; }

    // --- Requests (steps of the engine's jobs) -------------------------------------------------
    void User_CommCfgRead();
    void User_SendCfgDataKX1();
    void User_CommCfgWrite();
    void User_CommTimeRead();
    void User_CommTimeWrite();

    // --- Replies -----------------------------------------------------------------------------
    // A frame of the job failed the main window's check. When it answers a write of this tab
    // (a block or the clock sent and not yet answered), the write has failed: it is shown as a
    // refusal is and the job ends on its terminal. False otherwise.
    bool writeAnswerBroken();
    // The job ended, by any cause: no write waits for its answer any more.
    void jobEnded() { awaitedWrite_.clear(); }
    void User_SigCfgData();
    void User_SigCfgDataKX1();
    void User_CfgCompare();
    void User_CfgCompareKX1();

    // --- Stores --------------------------------------------------------------------------------
    void User_CfgCopyTermValues();
    // True when the row was stored (a failure, a value that cannot be converted and a missing
    // row are shown).
    bool User_CfgDataSaveKX1();
    bool User_CfgDataSave();

    // TermCfgBytes and the terminal it came from ("" before the first block).
    const std::optional<std::array<proto::Byte, proto::ByteConfigBlock::kSize>>& TermCfgBytes() const { return termCfgBytes_; }
    QString termCfgCode() const { return termCfgCode_; }

    // --- Clock --------------------------------------------------------------------------------
    QTimer tmrTermTimer;
    void startTermClock() { tmrTermTimer.start(); }
    void stopTermClock() { tmrTermTimer.stop(); }
    void tmrTermTimer_Timer();

    // --- Commands -----------------------------------------------------------------------------
    // The release of button `index` with mouse button `button` (1 left) at x, y inside a button of
    // width by height.
    void SScmdConfig_MouseUp(int index, int button, int x, int y, int width, int height);
    void runCommand(int index);

private:
    QString termCode() const;
    QString title() const;
    bool byteFamily() const;
    bool deviceOk() const;
    bool readThisTerminal() const;
    void openJob(const QString& jobName);
    void siteStep();
    bool reportStore(const cfg::StoreResult& r);

    RegEngine& engine_;
    ConfigHost host_;
    cfg::Layout layout_;
    std::optional<std::array<proto::Byte, proto::ByteConfigBlock::kSize>> termCfgBytes_;
    QString termCfgCode_;
    QString readCode_; // the terminal whose configuration the read-back side shows
    // The failure text of the byte-family write whose answer the job waits for ("" when none).
    QString awaitedWrite_;
};

} // namespace users
