#pragma once
// The work of the event collection window frmEvent, without its widgets: choosing and opening
// the link of the selected terminal, the count, the page reads from the resume point, the erase,
// the re-requests and time-outs, and what the window shows meanwhile.
//
// Links. The job's link is a links::JobLink: a byte-family terminal (kinds 3 and 4) with a
// shared link of the main window is read on that link under a claim (owner "frmEvent"), one on
// RS-232 through the main window's serial port, also under a claim; every other terminal gets a
// link of the job's own (the ASCII family on its serial port or socket, a byte-family terminal
// without a shared link on a socket of its own). A job never borrows another terminal's link.
// The claim ends, and an own link closes, whenever the job ends: a time-out, NET_XXOK, another
// row, the window closing.
//
// The job keeps the terminal it connected to: events are filed under its code and its resume
// point is saved, whatever row the operator selects later.
//
// Timers are one-shot or periodic as the window's timers are; their tick handlers are plain
// public methods that tests call.
#include "events/EventStore.h"
#include "events/EventTextCopy.h"
#include "link/JobLink.h"

#include <QObject>
#include <QTimer>

namespace events {

inline const QString kEventOwner = QStringLiteral("frmEvent");

// Texts of the window.
inline const QString kSelectTerminalText = QStringLiteral("단말기를 선택후 연결작업을 수행하십시오.");
inline const QString kReadingText = QStringLiteral("신호정보 읽기중...");
inline const QString kNotConnectedText =
    QStringLiteral("단말기와 연결이 이루어지지 않았습니다. 연결작업을 수행후 다시 시도하십시오.");
inline const QString kNotConnectedTitle = QStringLiteral("단말기 연결");
inline const QString kConnectFailedText =
    QStringLiteral("통신 연결에 실패하였습니다. 단말기정보 및 통신선로를 점검하시기 바랍니다.");
inline const QString kConnectFailedTitle = QStringLiteral("연결실패");
inline const QString kEraseQuestion = QStringLiteral("단말기내 저장된 모든 신호를 삭제하시겠습니까?");
inline const QString kEraseTitle = QStringLiteral("신호삭제");
inline const QString kResumeQuestion = QStringLiteral("이전 근태자료의 이어받기 작업을 수행 하시겠습니까?");
inline const QString kResumeTitle = QStringLiteral("이어받기 작업");
inline const QString kGiveUpText = QStringLiteral("통신상의 오류로 인하여 작업을 완료하지 못하였습니다.");
inline const QString kReadDoneText = QStringLiteral("근태/식수 자료 분석 완료");
inline const QString kNoEventsText = QStringLiteral("선택된 단말기내 자료가 존재하지 않습니다.");
inline const QString kUnsavedText = QStringLiteral("저장하지 못한 자료가 있어 단말기 자료를 삭제하지 않았습니다.");
inline const QString kPageFailText = QStringLiteral("근태/식수 자료를 정상적으로 완료하지 못하였습니다.");

// What the window shows of the job.
class EventView {
public:
    virtual ~EventView() = default;
    virtual void setStatus(const QString& text) = 0;                                  // ctTextLabel
    virtual void setProgress(int maximum, int value, const QString& percent) = 0;     // pgbSig, C1Per
    // The connecting bar over the status line, ticks of steps filled (ticks >= steps: full).
    virtual void setConnBar(int ticks, int steps) = 0;
    virtual void hideConnBar() = 0;
    virtual void setBusy(bool busy) = 0; // the wait cursor
    virtual void closeWindow() = 0;
};

// A row of the terminal grid.
struct TermRow {
    QString number;   // 순번
    QString code;     // 단말기코드
    QString place;    // 설치장소
    QString linkText; // 통신방식
};

// The window's state, under the names the system gives it.
struct EventJobState {
    int PageRcvCount = 0;
    bool PageMode = false;
    QString JobName;
    int RecallCount = 0;
    bool EventReadIng = false;
    QString TermInfo; // the job's terminal record
    int DeviceNo = 0;
    qint64 EvtCount = 0;
    qint64 PageIndex = 0;
    qint64 PageFailCount = 0;
    bool ConnectOK = false;
    int ConnBarTicks = 0;
    int ConnBarSteps = 0;
    int LinkIndex = 999;
    bool AutoRead = false;
    qint64 ResumeIndex = 0;
    QString ResumeFrame;
    bool ResumeAsking = false;
    int ProgressMax = 100;
    int ProgressValue = 0;
    int Unsaved = 0; // records of the current read that could not be stored
};

class EventJob : public QObject {
    Q_OBJECT
public:
    explicit EventJob(EventView* view, QObject* parent = nullptr);
    ~EventJob() override;

    // --- Opening ---------------------------------------------------------------------------
    struct Opening {
        bool strip = false;     // the one-line layout of a preset terminal (QELM, Orlev_Comp)
        bool refused = false;   // a preset code of no terminal: the refusal was shown, close
        QString caption;
        QString heading;        // empty: the designer's heading stays
        QString status;
        QList<TermRow> rows;
        int currentRow = -1;    // index into rows
    };
    // The load of the window: layout, caption, heading, the terminal list and its selected row,
    // from gEventTermCode, gEditionName and gDeleteAfterRead. Starts nothing.
    Opening Load();
    // With a preset terminal: the read of a KX1 starts by itself (the read button's path: bar,
    // time-out, re-requests, give-up). Other kinds wait for the buttons.
    void automaticStart();
    static QList<TermRow> User_TermListView();
    // The heading after a click on the grid.
    static QString clickHeading(const TermRow& row);

    // The grid's current row changed: the link of the job is let go.
    void rowChanged(const QString& termCode);
    QString selectedCode() const { return selected_; }

    // --- Buttons -----------------------------------------------------------------------------
    // Every release of the left button (inside the button or not) ends the re-requests.
    void buttonReleased() { st.EventReadIng = false; }
    void cmdConnect();
    void cmdRead();
    void cmdCount();
    void cmdErase();
    void cmdClose();
    // The window closes: the claim ends and the own link closes.
    void Unload();

    // --- Requests ----------------------------------------------------------------------------
    void User_CommEvtCnt();
    void User_CommEvtFormat();
    void User_CommEvtRead(const QString& size);
    void CommNetOn();
    void CommNetOff();

    // --- Frames --------------------------------------------------------------------------------
    // A complete byte-family frame of the job's link.
    void MainSockRcvProcEvent(const QByteArray& frame);
    // A frame of the job's byte-family link failed its check.
    void EventReCall();
    // A complete frame of the job's own ASCII link.
    void AsciiFrame(const QByteArray& frame);

    // --- Timer ticks ----------------------------------------------------------------------------
    void tmrConnChk_Timer();
    void tmrConnpgb_Timer();
    // The connection time-out (the job link's timer): the link is let go, then the report.
    void tmrConnCheck_Timer() { link_.tmrConnCheck_Timer(); }
    void tmrFrmEnd_Timer();
    void tmrPageCall_Timer();
    void tmrPageFail_Timer();
    void tmrKX1NotComm_Timer();
    void tmrFormat_Timer();

    QTimer tmrConnChk;
    QTimer tmrConnpgb;
    QTimer tmrFrmEnd;
    QTimer tmrPageCall;
    QTimer tmrPageFail;
    QTimer tmrKX1NotComm;
    QTimer tmrFormat;

    EventJobState st;
    const EventTextCopy& textCopy() const { return textCopy_; }
    links::JobLink& link() { return link_; }

    // The quiet time that ends a frame of the terminal's own link: (신호처리시간 + 2) ticks of
    // 100 ms ("1" to "9" as text) or 2 ms (anything else), never below 20 ms.
    static int quietMsOf(const QString& sigTime);

private:
    void linkUp();
    void frameReceived(const QByteArray& frame);
    void connectFailed();
    void linkFailed();

    QString jobCode() const;
    QString field(int n) const;
    bool byteFamily() const;
    bool serialLink() const;
    bool startConnect(bool logIt);
    // Ends the job's hold on its link: the claim, and the own link.
    void letGo();
    bool sendJobFrame(const QByteArray& frame);
    void log(const QString& kind, const QString& text) const;
    void setStatus(const QString& text);
    void showProgress();
    void progressStep();
    void startReadProgress(qint64 perPage);

    void EventRcvProcKX1(const QByteArray& frame);
    void countReply(const QByteArray& frame);
    void eraseReply(const QByteArray& frame);
    void pageReply(const QByteArray& frame);
    void oneRecordReply(const QByteArray& frame);
    void readComplete(bool afterPage);
    void keepOutcome(const BatchOutcome& outcome);
    // Stores the pages held back, if any, with what the caller writes in their transaction.
    BatchOutcome storeHeldPages(const EventStore::InTransaction& alsoWrite = {});
    void AsciiRcvProc(const QByteArray& frame);
    void asciiCountReply(const QByteArray& frame);
    void acceptPage(const QString& pageHex);

    EventView* view_;
    EventStore store_;
    EventTextCopy textCopy_;
    links::JobLink link_;
    bool ownSerial_ = false; // the job's link is a serial port of its own
    // The records of the byte-family pages received since the last store, and their terminal.
    // They are stored together with the next resume point (every 100 events), at the end of the
    // read, when a page is late or bad, and before anything else the job does; until then the
    // terminal still holds them, and the resume point stays before them.
    QString heldRecords_;
    QStringList heldHeadings_; // each page's line of the communication log, written with its records
    QString heldCode_;
    QString selected_;
    QList<TermRow> rows_;
};

} // namespace events
