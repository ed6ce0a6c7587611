#pragma once
// The computation window's logic (frm근태관리): what the window shows by edition and site, the
// period it proposes and how the end follows an edited start, the closing date of the editions
// "QELM" and "Orlev_Comp", the compute button's checks and questions, the progress labels, and
// what follows a finished computation (the hand-over of the period and the follow-up window).
// The computation itself is DailyAttendance.
#include <QDate>
#include <QElapsedTimer>
#include <QString>

class QWidget;

namespace attendance {

struct ComputationLayout {
    QString caption;
    bool showFollowUpChoice = true; // optGubun(0) "처리결과보기", optGubun(1) "근태정산보기"
    bool showAutoBoxes = false;     // chkIn, chkOut
    bool autoBoxesTicked = false;
    bool compactAutoBoxes = false;  // the site groups' place (left 5160, width 1335) and captions
    QString autoInCaption = QStringLiteral("출근 자동설정");
    QString autoOutCaption = QStringLiteral("퇴근 자동설정");
};

struct Period {
    QString from, to; // "yyyy-MM-dd"
};

// Hands control to the event loop from inside a computation, at its first call and then at most
// every 15 ms: the window repaints and takes the operator's "종료" or close as promptly as with
// a pass of the event loop per punch, without the computation paying for one per punch.
class EventLoopHandOver {
public:
    void operator()();

private:
    QElapsedTimer last_;
};

class AttendanceComputation {
public:
    static ComputationLayout layout();

    // Whether terminals and users are registered; otherwise the "자료확인" box (the window then
    // closes).
    static bool checkData();

    // The period the window opens with on `today`: with gMonthRange from a month back, else
    // from yesterday, to yesterday; at site "00292" yesterday alone.
    static Period defaultPeriod(const QDate& today);
    // The end that follows a start the operator has edited: a month less a day later with
    // gMonthRange, else the start itself.
    static QString endAfterStartEdited(const QString& start);

    // The closing date "yyyy-MM-dd" when it guards the start (the editions "QELM" and
    // "Orlev_Comp" only), else an empty text.
    static QString GetClosingDate(const QString& start);

    // The compute button: the rights, the work-log line, the closing date's two boxes or the
    // confirmation. True when the computation is to run.
    static bool confirmStart(const QString& from, const QString& to);

    // A progress label: the whole percentage, rounded half up, and " %".
    static QString percentText(int value, int maximum);

    // After a finished computation: the period handed over (gResultFromDate, gResultToDate,
    // gResultCardNo empty), then the follow-up window by edition and choice, given the period
    // and told to run its query. Returns the window opened (or raised), or nullptr.
    static QWidget* finish(const Period& period, bool resultList);
};

} // namespace attendance
