// The computation window frm근태관리 and its logic: the layout by edition and site, the period it
// proposes and how the end follows an edited start, the data check, the closing date, the
// rights, the progress labels, a whole run with its follow-up window, and a cancel by the close
// button or the frame.
#include "Compute.h"
#include "GoldenWeek.h"

#include "attendance/AttendanceComputation.h"
#include "attendance/ComputationWindow.h"
#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Database.h"
#include "core/PeriodWindow.h"
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using attendance::AttendanceComputation;
using attendance::ComputationWindow;
using fixtures::AttendanceData;
using fixtures::ScriptedPrompt;
using fixtures::TestHome;

namespace {

// A follow-up window as the review windows will be: it takes a period and starts its query.
class FollowUpStandIn : public QWidget, public core::PeriodWindow {
public:
    // Each construction bumps the shared counter and copies the global result period as it stands
    // at that moment, so `handedOver` shows what the window would list on loading. `period` is set
    // only through `setPeriod`, and `queries` counts calls to `startQuery`.
    FollowUpStandIn()
    {
        ++made;
        // Read once here and never again: a window that is brought back rather than made anew
        // keeps the older period.
        handedOver = core::G().gResultFromDate + "~" + core::G().gResultToDate; // what it lists when it loads
    }
    void setPeriod(const QString& from, const QString& to) override { period = from + "~" + to; }
    void startQuery() override { ++queries; }

    static inline int made = 0;
    QString handedOver, period;
    int queries = 0;
};

FollowUpStandIn* followUp(const QString& name) { return dynamic_cast<FollowUpStandIn*>(core::loadedWindow(name)); }

// The log file is named by the month of `core::now()`. With the clock set to 2024-04-01 it reads
// `Log/Log04.TXT`, decoded from the local ANSI code page.
QString workLog(const TestHome& home) { return core::fromAnsi(home.read("Log/Log" + core::now().toString("MM") + ".TXT")); }

// `qobject_cast` gives null if what was shown is not a computation window, and every caller checks
// for that.
ComputationWindow* openWindow()
{
    return qobject_cast<ComputationWindow*>(core::ShowChildForm("frm근태관리"));
}

// `findChild` searches all descendants by object name. Names such as "optGubun(0)" address one
// member of a control array.
template <class T>
T* child(QWidget* w, const QString& name)
{
    return w->findChild<T*>(name);
}

} // namespace

class TstComputationWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char* name : {"frm근태정산", "frm근태수정_QELM", "frm근태결과"})
            core::registerWindow(QString::fromUtf8(name), [](const QString&) { return new FollowUpStandIn; });
    }
    // Deletes every loaded window after each test, so no window from one test is found already
    // loaded by the next.
    void cleanup()
    {
        for (QWidget* w : core::loadedWindows())
            delete w;
    }

    // Per edition and upload flag: VORAN shows the result-list choice and hides the in/out boxes,
    // QELM and Orlev_Comp do the reverse, and the upload site group shows both, ticks chkOut and
    // shortens the chkIn caption.
    void layout_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<bool>("saeol");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("choice");
        QTest::addColumn<bool>("boxes");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("inCaption");
        QTest::newRow("VORAN") << "VORAN" << false << "근태계산   (근태 계산중 다른 작업을 하지 마십시오.)" << true << false
                               << false << "출근 자동설정";
        QTest::newRow("QELM") << "QELM" << false << "근태계산" << false << true << false << "출근 자동설정";
        QTest::newRow("Orlev_Comp") << "Orlev_Comp" << false << "근태계산" << false << true << false << "출근 자동설정";
        QTest::newRow("upload site group") << "VORAN" << true << "근태계산   (근태 계산중 다른 작업을 하지 마십시오.)" << true
                                           << true << true << "출근 자동";
    }
    // In every row optGubun(1) starts checked, the progress label reads "0 %" and column 5 of the
    // list has the same header. Grade "0" is set before opening so the window is allowed to open.
    void layout()
    {
        QFETCH(QString, edition);
        QFETCH(bool, saeol);
        QFETCH(QString, caption);
        QFETCH(bool, choice);
        QFETCH(bool, boxes);
        QFETCH(bool, ticked);
        QFETCH(QString, inCaption);
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.standardTerminals() && data.users("0000000A 김주간"));
        auto& g = core::G();
        g.gEditionName = edition;
        g.gSaeolUpload = saeol;
        g.gOperatorGrade = "0";
        ComputationWindow* w = openWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(child<QRadioButton>(w, "optGubun(0)")->isVisibleTo(w), choice);
        QVERIFY(child<QRadioButton>(w, "optGubun(1)")->isChecked());
        QCOMPARE(child<QCheckBox>(w, "chkIn")->isVisibleTo(w), boxes);
        QCOMPARE(child<QCheckBox>(w, "chkOut")->isChecked(), ticked);
        QCOMPARE(child<QCheckBox>(w, "chkIn")->text(), inCaption);
        QCOMPARE(child<QLabel>(w, "C1Per")->text(), QString("0 %"));
        QCOMPARE(child<ui::ListGrid>(w, "VSFGData")->gridModel()->headerData(5, Qt::Horizontal).toString(), QString("비    고"));
    }

    // The end is the day before today, and with a month range of 1 the start is today less one
    // month. For 2024-03-31 that gives 2024-02-29, clamped to February's last day. For 2024-01-15
    // it gives 2023-12-15 to 2024-01-14. Range 0 and site 00292 give yesterday alone.
    void defaultPeriod_data()
    {
        QTest::addColumn<int>("monthRange");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("period");
        QTest::newRow("a month back, to the last day of February") << 1 << "" << "2024-03-31" << "2024-02-29~2024-03-30";
        QTest::newRow("one day") << 0 << "" << "2024-03-31" << "2024-03-30~2024-03-30";
        QTest::newRow("00292: yesterday whatever the range") << 1 << "00292" << "2024-03-31" << "2024-03-30~2024-03-30";
        QTest::newRow("over the new year") << 1 << "" << "2024-01-15" << "2023-12-15~2024-01-14";
    }
    // `today` is passed in, so the proposal does not depend on the clock.
    void defaultPeriod()
    {
        QFETCH(int, monthRange);
        QFETCH(QString, site);
        QFETCH(QString, today);
        QFETCH(QString, period);
        TestHome home;
        core::G().gMonthRange = monthRange;
        core::G().gSiteCode = site;
        const attendance::Period p = AttendanceComputation::defaultPeriod(QDate::fromString(today, "yyyy-MM-dd"));
        QCOMPARE(p.from + "~" + p.to, period);
    }

    // The window opens on the proposed period; the operator's new start moves the end.
    void startEditedMovesTheEnd_data()
    {
        // With range 1 the end is the typed start plus one month less a day: 2024-01-31 becomes
        // 2024-02-29 after clamping, then 2024-02-28; 2024-02-15 gives 2024-03-14. With range 0
        // the end equals the start.
        QTest::addColumn<int>("monthRange");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("end");
        QTest::newRow("a month less a day, shorter month") << 1 << "20240131" << "2024-02-28";
        QTest::newRow("a month less a day") << 1 << "20240215" << "2024-03-14";
        QTest::newRow("one day") << 0 << "20240131" << "2024-01-31";
    }
    void startEditedMovesTheEnd()
    {
        QFETCH(int, monthRange);
        QFETCH(QString, typed);
        QFETCH(QString, end);
        TestHome home;
        // The clock is fixed so the proposed period matches the defaultPeriod rows for 2024-03-31.
        home.setNow(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.standardTerminals() && data.users("0000000A 김주간"));
        core::G().gMonthRange = monthRange;
        core::G().gOperatorGrade = "0";
        ComputationWindow* w = openWindow();
        QVERIFY(w);
        auto* from = child<ui::DateBox>(w, "TDBDate(0)");
        auto* to = child<ui::DateBox>(w, "TDBDate(1)");
        QCOMPARE(from->value(), QString(monthRange ? "2024-02-29" : "2024-03-30"));
        QCOMPARE(to->value(), QString("2024-03-30"));
        // Key events reach the box only once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        from->setFocus();
        from->selectAll();
        // Digits are typed over the selected text, and Return commits the entry that moves the
        // end.
        QTest::keyClicks(from, typed);
        QTest::keyClick(from, Qt::Key_Return);
        QCOMPARE(from->value(), QDate::fromString(typed, "yyyyMMdd").toString("yyyy-MM-dd"));
        QCOMPARE(to->value(), end);
        // Changing the end changes nothing else.
        to->setFocus();
        to->selectAll();
        // A later end, past the month, must not pull the start along.
        QTest::keyClicks(to, "20240401");
        QTest::keyClick(to, Qt::Key_Return);
        QCOMPARE(from->value(), QDate::fromString(typed, "yyyyMMdd").toString("yyyy-MM-dd"));
    }

    // A start that is no date is never computed with an empty start: the box keeps it with its
    // message, and the compute button asks nothing and deletes nothing.
    void impossibleStartIsNotComputed()
    {
        TestHome home;
        home.setNow(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.standardTerminals() && data.users("0000000A 김주간"));
        QVERIFY(data.rows("근태누적", "카드번호 출근일자 사용자명\n0000000A 2024-03-30 김주간"));
        core::G().gOperatorGrade = "0";
        ScriptedPrompt prompt;
        ComputationWindow* w = openWindow();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto* from = child<ui::DateBox>(w, "TDBDate(0)");
        auto* to = child<ui::DateBox>(w, "TDBDate(1)");
        from->setFocus();
        from->selectAll();
        // Month 13 and day 45 form no date. There is no Return here: the button click alone must
        // catch the entry.
        QTest::keyClicks(from, "20261345");
        // Queued only so that a question from the computation would not block. That the prompt
        // count is 1 below shows it was never used.
        prompt.answer(core::PromptAnswer::Yes); // were the computation to ask, it would be answered
        QTest::mouseClick(child<ui::CommandButton>(w, "SScmdButton(0)"), Qt::LeftButton);
        // Gives queued events time to run before the checks.
        QTest::qWait(20);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastTitle(), ui::kBadEntryTitle);
        QVERIFY(prompt.lastText().contains("2026-13-45"));
        QCOMPARE(from->text(), QString("2026-13-45"));
        QCOMPARE(to->value(), QString("2024-03-30"));
        // The single row seeded above survives, so nothing was deleted.
        QCOMPARE(fixtures::rowCount(core::mainConn(), "근태누적"), 1);
    }

    void missingData_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<bool>("user");
        QTest::newRow("no terminal") << false << true;
        QTest::newRow("no user") << true << false;
    }
    // Either missing table gives the same critical box. `QTRY_VERIFY` polls, so the window may
    // unload after `openWindow` has returned.
    void missingData()
    {
        QFETCH(bool, terminal);
        QFETCH(bool, user);
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        if (terminal)
            QVERIFY(data.standardTerminals());
        if (user)
            QVERIFY(data.users("0000000A 김주간"));
        core::G().gOperatorGrade = "0";
        ScriptedPrompt prompt;
        QVERIFY(openWindow());
        QCOMPARE(prompt.lastText(), QString("단말기정보 또는 사용자등록자료가 없습니다. 등록된 자료를 확인하십시오."));
        QCOMPARE(prompt.lastTitle(), QString("자료확인"));
        QCOMPARE(prompt.asked.last().icon, core::PromptIcon::Critical);
        QTRY_VERIFY(!core::IsFormLoaded("frm근태관리"));
    }

    // The closing date is compared with the start, 2024-03-01. On or after the start, a critical
    // box is followed by a forced-rerun question. The day before, a blank date or no row lead to
    // the usual question, and VORAN never checks. `runs` follows the answer to the last box.
    void closingDate_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("closing"); // CfgData.마감일자, "" for no row
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("asked"); // titles of the boxes, in order
        QTest::addColumn<bool>("runs");
        const int yes = int(core::PromptAnswer::Yes), no = int(core::PromptAnswer::No);
        QTest::newRow("QELM, closed on the start date, No")
            << "QELM" << "2024-03-01" << no << QStringList{"최종 마감일자 : 2024-03-01", "근태자료 재작업"} << false;
        QTest::newRow("QELM, closed on the start date, Yes")
            << "QELM" << "2024-03-01" << yes << QStringList{"최종 마감일자 : 2024-03-01", "근태자료 재작업"} << true;
        QTest::newRow("Orlev_Comp, closed after the start")
            << "Orlev_Comp" << "2024-03-15" << no << QStringList{"최종 마감일자 : 2024-03-15", "근태자료 재작업"} << false;
        QTest::newRow("QELM, closed the day before: the usual question")
            << "QELM" << "2024-02-29" << yes << QStringList{"근태자료 생성"} << true;
        QTest::newRow("QELM, a blank closing date") << "QELM" << " " << no << QStringList{"근태자료 생성"} << false;
        QTest::newRow("QELM, no row") << "QELM" << "" << yes << QStringList{"근태자료 생성"} << true;
        QTest::newRow("VORAN has no closing date") << "VORAN" << "2024-03-15" << yes << QStringList{"근태자료 생성"} << true;
    }
    // `confirmStart` is called with no window open. Answers are consumed in order: Ok for the
    // closing box, then the row's answer.
    void closingDate()
    {
        QFETCH(QString, edition);
        QFETCH(QString, closing);
        QFETCH(int, answer);
        QFETCH(QStringList, asked);
        QFETCH(bool, runs);
        TestHome home;
        home.setNow(QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
        AttendanceData data;
        QVERIFY(data.open(home));
        // An empty string means no CfgData row at all, unlike the single blank.
        if (!closing.isEmpty())
            QVERIFY(fixtures::run("INSERT INTO CfgData (마감일자) VALUES (?)", {closing}));
        core::G().gEditionName = edition;
        core::G().gOperatorGrade = "0";
        ScriptedPrompt prompt;
        if (asked.size() == 2)
            prompt.answer(core::PromptAnswer::Ok); // the closing-date box
        prompt.answer(core::PromptAnswer(answer));
        QCOMPARE(AttendanceComputation::confirmStart("2024-03-01", "2024-03-31"), runs);
        QStringList titles;
        for (const auto& r : prompt.asked)
            titles << r.title;
        QCOMPARE(titles, asked);
        if (asked.size() == 2) {
            QCOMPARE(prompt.asked.first().text, QString("근태 마감일자 이전 일자에 대해서 근태정산작업을 수행 할 수 없습니다.\r\n\r\n"
                                                        "작업일자를 변경후 다시 작업을 수행하십시오."));
            QCOMPARE(prompt.asked.first().icon, core::PromptIcon::Critical);
            QCOMPARE(prompt.asked.last().text, QString("마감일자 이전의 근태자료를 강제로 재정산 작업을 수행하시겠습니까?"));
        } else {
            QCOMPARE(prompt.lastText(), QString("2024-03-01~2024-03-31일 근태자료를 생성하시겠습니까?"));
        }
        // In every row the last box defaults to No.
        QCOMPARE(prompt.asked.last().defaultAnswer, core::PromptAnswer::No);
        // The work-log line is written whatever the answer; the forced run also gets a LogData row.
        QVERIFY(workLog(home).contains("2024-03-01~2024-03-31일 근태자료, 근태계산"));
        // A LogData row and a log line for the forced rerun appear only when the closing box was
        // shown and the answer was Yes.
        const bool forced = asked.size() == 2 && runs;
        QCOMPARE(fixtures::scalar("SELECT COUNT(*) FROM LogData WHERE 작업내용 = '마감자료 재정산'").toInt(), forced ? 1 : 0);
        QCOMPARE(workLog(home).contains("마감자료 재정산"), forced);
    }

    // A looking operator may close the window but not compute.
    void gradeTwo()
    {
        // After `golden::build` the table holds 4 rows. Grade 2 gets a single 권한제한 box on button 0
        // and those rows stay, while button 1 asks nothing and unloads the window.
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(golden::build(data));
        core::G().gOperatorGrade = "2";
        ScriptedPrompt prompt;
        ComputationWindow* w = openWindow();
        QVERIFY(w);
        auto* buttons = w->findChild<ui::ButtonArray*>("SScmdButton");
        buttons->release(0);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastTitle(), QString("권한제한"));
        QCOMPARE(fixtures::scalar("SELECT COUNT(*) FROM 근태누적").toInt(), 4);
        buttons->release(1);
        QCOMPARE(prompt.asked.size(), 1);
        QTRY_VERIFY(!core::IsFormLoaded("frm근태관리"));
    }

    // Rounds to the nearest percent, with halves going up: 1/3 is 33.3 and gives 33, 2/3 is 66.7
    // and gives 67, 1/200 is 0.5 and gives 1. A maximum of 0 yields "0 %" rather than a division
    // by zero.
    void percentText_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("text");
        QTest::newRow("37 of 100") << 37 << 100 << "37 %";
        QTest::newRow("one third") << 1 << 3 << "33 %";
        QTest::newRow("two thirds round up") << 2 << 3 << "67 %";
        QTest::newRow("a half percent rounds up") << 1 << 200 << "1 %";
        QTest::newRow("done") << 7 << 7 << "100 %";
        QTest::newRow("nothing to do") << 0 << 0 << "0 %";
    }
    void percentText()
    {
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(QString, text);
        QCOMPARE(AttendanceComputation::percentText(value, maximum), text);
    }

    // `resultList` selects optGubun(0). That opens the result list under VORAN and the correction
    // window under QELM; optGubun(1) opens settlement.
    void run_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<bool>("resultList");
        QTest::addColumn<QString>("opened");
        QTest::newRow("settlement") << "VORAN" << false << "frm근태정산";
        QTest::newRow("result list") << "VORAN" << true << "frm근태결과";
        QTest::newRow("QELM: the correction window") << "QELM" << true << "frm근태수정_QELM";
    }
    // A whole run from the button: the labels end at 100 %, the list shows the handled punches
    // down to the last, the period is handed over and the follow-up window opens with it.
    void run()
    {
        // Grade "1" may compute. One Yes answers the only question the run asks.
        QFETCH(QString, edition);
        QFETCH(bool, resultList);
        QFETCH(QString, opened);
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(golden::build(data));
        core::G().gEditionName = edition;
        core::G().gOperatorGrade = "1";
        ScriptedPrompt prompt;
        prompt.answer(core::PromptAnswer::Yes);
        ComputationWindow* w = openWindow();
        QVERIFY(w);
        child<ui::DateBox>(w, "TDBDate(0)")->setValue(golden::kFrom);
        child<ui::DateBox>(w, "TDBDate(1)")->setValue(golden::kTo);
        child<QRadioButton>(w, resultList ? "optGubun(0)" : "optGubun(1)")->setChecked(true);
        // `release` runs the whole computation before returning, so the labels and list are final
        // at the next line.
        w->findChild<ui::ButtonArray*>("SScmdButton")->release(0);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(child<QLabel>(w, "C1Per")->text(), QString("100 %"));
        QCOMPARE(child<QLabel>(w, "C1Per1")->text(), QString("100 %"));
        auto* list = child<ui::ListGrid>(w, "VSFGData");
        QCOMPARE(list->rowCount(), golden::expectedProblems().size());
        QCOMPARE(list->currentRow(), list->rowCount() - 1);
        QCOMPARE(list->cell(0, 0), QString("1"));
        QCOMPARE(QStringList(list->gridModel()->row(12).mid(1)).join('|'), golden::expectedProblems().at(12));
        QCOMPARE(fixtures::attendanceTable(), golden::expectedRows());
        // The handed-over period is expected as 2024-03-04~2024-03-10, with no card number.
        QCOMPARE(core::G().gResultFromDate + "~" + core::G().gResultToDate + "|" + core::G().gResultCardNo,
                 QString("2024-03-04~2024-03-10|"));
        FollowUpStandIn* f = followUp(opened);
        QVERIFY(f);
        // The result window takes the period from the globals when it is made and starts no query.
        // The other two receive it through `setPeriod` and run one query.
        if (opened == "frm근태결과") {
            QCOMPARE(f->handedOver, QString("2024-03-04~2024-03-10"));
            QCOMPARE(f->queries, 0);
        } else {
            QCOMPARE(f->period, QString("2024-03-04~2024-03-10"));
            QCOMPARE(f->queries, 1);
        }
        // The computation window itself stays loaded after a finished run.
        QVERIFY(core::IsFormLoaded("frm근태관리"));
    }

    // An open result window is brought to the front, not made again nor refreshed.
    void openResultWindowIsRaised()
    {
        // The result window is loaded first with a February period. `finish` must return that same
        // window without making another. Its `handedOver` keeps February, while the globals move
        // to March.
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        core::G().gOperatorGrade = "0";
        core::G().gResultFromDate = "2024-02-01";
        core::G().gResultToDate = "2024-02-29";
        QVERIFY(core::ShowChildForm("frm근태결과"));
        const int made = FollowUpStandIn::made;
        QWidget* w = AttendanceComputation::finish({"2024-03-01", "2024-03-31"}, true);
        QCOMPARE(w, core::loadedWindow("frm근태결과"));
        QCOMPARE(FollowUpStandIn::made, made);
        QCOMPARE(followUp("frm근태결과")->handedOver, QString("2024-02-01~2024-02-29"));
        QCOMPARE(core::G().gResultFromDate, QString("2024-03-01"));
    }

    void cancel_data()
    {
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("button 1") << false;
        QTest::newRow("closing the frame") << true;
    }
    // A cancel during the run: the boxes were locked, nothing is written, the window closes
    // and no follow-up window opens.
    void cancel()
    {
        // Button 1 and closing the frame must both cancel.
        QFETCH(bool, byFrame);
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(golden::build(data));
        core::G().gOperatorGrade = "0";
        const QStringList before = fixtures::attendanceTable();
        ScriptedPrompt prompt;
        prompt.answer(core::PromptAnswer::Yes);
        // `QPointer` turns null once the window is deleted, which the `QTRY_VERIFY` below waits
        // for.
        QPointer<ComputationWindow> w = openWindow();
        QVERIFY(w);
        child<ui::DateBox>(w, "TDBDate(0)")->setValue(golden::kFrom);
        child<ui::DateBox>(w, "TDBDate(1)")->setValue(golden::kTo);
        bool locked = false, stillOpen = false;
        // The timer fires inside `runButton(0)` while the computation is running, since `locked`
        // is checked right after that call returns. With `w` as its context, the callback is
        // dropped if the window is destroyed first.
        QTimer::singleShot(0, w, [&] {
            locked = !w->findChild<ui::ButtonArray*>("SScmdButton")->button(0)->isEnabled()
                && !child<ui::DateBox>(w, "TDBDate(0)")->isEnabled() && !child<QCheckBox>(w, "chkOut")->isEnabled();
            if (byFrame)
                w->close();
            else
                w->runButton(1);
            // Read straight after the close request, while the computation is still running.
            stillOpen = core::IsFormLoaded("frm근태관리");
        });
        w->runButton(0);
        QVERIFY(locked);
        QVERIFY(stillOpen); // the window waits for the computation to stop
        QTRY_VERIFY(w.isNull());
        // The table is unchanged and no settlement window was opened.
        QCOMPARE(fixtures::attendanceTable(), before);
        QVERIFY(!core::IsFormLoaded("frm근태정산"));
    }
};

QTEST_MAIN(TstComputationWindow)
#include "tst_computationwindow.moc"
