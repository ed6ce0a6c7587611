// The retiree window, the retiree history report window, the door-access report window and the
// work-log report window with their widgets: opened by name, what they open with, the period
// boxes, the buttons with their rights, report button 7, a retirement and the run button that is
// off while its sheet is built.
#include "reports/ReportFixture.h"
#include "reports/ReportWindowChecks.h"

#include "core/State.h"
#include "core/WindowRegistry.h"
#include "core/xlsx/XlsxReader.h"
#include "reports/AccessReportWindow.h"
#include "reports/ReportQueries.h"
#include "reports/RetireeReportWindow.h"
#include "reports/RetireeWindow.h"
#include "reports/WorkLogReportWindow.h"
#include "ui/DateTimeBoxes.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

using namespace reportfix;

namespace {

const QString kRights = QStringLiteral("사용자는 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다.");

// On 2024-03-31, an operator of a grade, two users of whom 홍길동 may have retired.
class WindowHome : public ReportHome {
public:
    explicit WindowHome(const QString& grade = "1", int monthRange = 0, bool retired = true)
    {
        home.setNow(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
        core::G().gOperatorGrade = grade;
        core::G().gMonthRange = monthRange;
        bool ok = data.rows("부서코드", "부서코드 부서명\n001 총무부")
               && data.users("카드번호 사용자명 부서코드 발급일자\n0000ABCD 홍길동 001 2024-01-01\n0000EEEE 김철수 001 2024-01-01")
               && data.attendance("카드번호 사용자명 출근일자 출근시각 퇴근시각\n0000ABCD 홍길동 2024-03-04 08:55:00 18:00:00")
               && data.events("0000ABCD 2024-03-04 08:55:00 T01 01\n0000EEEE 2024-03-04 08:56:00 T01 01");
        if (retired)
            ok = ok && data.rows("퇴직자관리", "카드번호 사용자명 발급일자 퇴사일자\n0000ABCD 홍길동 2024-01-01 2024-03-10");
        if (!ok)
            qFatal("the window fixture cannot be written");
    }
    ~WindowHome()
    {
        for (QWidget* w : core::loadedWindows())
            delete w;
    }
};

template <class T> T* opened(const QString& name)
{
    auto* w = qobject_cast<T*>(core::ShowChildForm(name));
    if (!w)
        qFatal("%s does not open", qPrintable(name));
    return w;
}

// A viewer that notes, when a workbook is shown, whether a window's run button was on.
class ButtonWatcher : public fixtures::RecordingViewer {
public:
    QPointer<QWidget> window;
    QStringList seen;
    bool open(const QString& path) override
    {
        seen << (button(window, 0)->isEnabled() ? "run on" : "run off");
        return RecordingViewer::open(path);
    }
};

} // namespace

class TstRetireeWindows : public QObject {
    Q_OBJECT

private slots:
    void retireeReportOpens_data()
    {
        QTest::addColumn<int>("monthRange");
        QTest::addColumn<QString>("from");
        QTest::newRow("month range") << 1 << "2024-02-29";
        QTest::newRow("single day") << 0 << "2024-03-30";
    }

    void retireeReportOpens()
    {
        QFETCH(int, monthRange);
        QFETCH(QString, from);
        WindowHome h("1", monthRange);
        auto* w = opened<reports::RetireeReportWindow>("frm보고서_퇴직자");
        QCOMPARE(w->windowTitle(), QString("퇴직자 근태/누적신호 출력"));
        QCOMPARE(list(w, 0)->count(), 1);
        QCOMPARE(list(w, 0)->currentText(), reports::employeeEntry("홍길동", "0000ABCD"));
        QCOMPARE(dateBox(w, 0)->value(), from);
        QCOMPARE(dateBox(w, 1)->value(), QString("2024-03-30"));
        QVERIFY(option(w, 0)->isChecked());
        QCOMPARE(w->choice(), reports::kRetireeAttendance);
    }

    // Leaving the start box after a change moves the end; leaving it unchanged does not.
    void periodBoxes()
    {
        WindowHome h("1", 1);
        auto* w = opened<reports::RetireeReportWindow>("frm보고서_퇴직자");
        QVERIFY(QTest::qWaitForWindowExposed(w));
        ui::DateBox* from = dateBox(w, 0);
        ui::DateBox* to = dateBox(w, 1);
        from->setFocus();
        from->selectAll();
        QTest::keyClicks(from, "20240131");
        to->setFocus();
        QTRY_COMPARE(to->value(), QString("2024-02-28"));
        to->selectAll();
        QTest::keyClicks(to, "20240315");
        from->setFocus();
        to->setFocus();
        QCOMPARE(to->value(), QString("2024-03-15"));
    }

    // The run button makes the chosen sheet, with the button off meanwhile.
    void retireeReportRuns()
    {
        WindowHome h;
        ButtonWatcher viewer;
        auto* w = opened<reports::RetireeReportWindow>("frm보고서_퇴직자");
        viewer.window = w;
        dateBox(w, 0)->setValue("2024-03-01");
        option(w, 1)->click();
        QTest::mouseClick(button(w, 0), Qt::LeftButton);
        QVERIFY(h.prompt.asked.isEmpty());
        QCOMPARE(viewer.seen, QStringList{"run off"});
        QVERIFY(button(w, 0)->isEnabled());
        const auto book = core::xlsx::readXlsx(viewer.opened.last());
        QVERIFY(book);
        QCOMPARE(book->sheet(1).value(2, 4).toString(), QString("01 [          ]"));
        QVERIFY(w->lastReport());
    }

    // Grade "2" is refused the run buttons of the report windows (the menu entry that opens the
    // retiree report tests no grade), never the close button.
    void runRefusedToGrade2_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("retiree report") << "frm보고서_퇴직자";
        QTest::newRow("door access") << "frm보고서출입";
        QTest::newRow("work log") << "frm보고서_Log";
    }

    void runRefusedToGrade2()
    {
        QFETCH(QString, window);
        WindowHome h("2");
        QPointer<QWidget> w = core::ShowChildForm(window);
        QVERIFY(w);
        QTest::mouseClick(button(w, 0), Qt::LeftButton);
        QCOMPARE(h.prompt.asked.size(), 1);
        QCOMPARE(h.prompt.lastTitle(), QString("권한제한"));
        QCOMPARE(h.prompt.lastText(), kRights);
        QVERIFY(h.viewer.opened.isEmpty());
        QTest::mouseClick(button(w, 1), Qt::LeftButton);
        QTRY_VERIFY(w.isNull());
        QCOMPARE(h.prompt.asked.size(), 1);
    }

    void accessAndLogWindows()
    {
        WindowHome h;
        auto* access = opened<reports::AccessReportWindow>("frm보고서출입");
        QCOMPARE(list(access, 0)->currentText(), QString("[모든부서]"));
        QCOMPARE(list(access, 1)->currentText(), QString("[전직원]"));
        list(access, 1)->setCurrentIndex(2); // 홍길동
        dateBox(access, 0)->setValue("2024-03-01");
        QTest::mouseClick(button(access, 0), Qt::LeftButton);
        QVERIFY(access->lastReport());
        auto book = core::xlsx::readXlsx(h.viewer.opened.last());
        QVERIFY(book);
        QCOMPARE(book->sheet(1).value(2, 2).toString(), QString("홍길동"));
        QCOMPARE(book->sheet(1).value(3, 2), QVariant());

        auto* log = opened<reports::WorkLogReportWindow>("frm보고서_Log");
        QCOMPARE(log->windowTitle(), QString("프로그램 작업내역 출력"));
        QVERIFY(fixtures::run("Insert Into LogData (작업일자, 작업시간, 작업내용, 메모) Values (?, ?, ?, ?)",
                              {"2024-03-30", "10:00:00", "Login", " "}));
        QTest::mouseClick(button(log, 0), Qt::LeftButton);
        QVERIFY(!log->lastWorkbook().isEmpty());
        book = core::xlsx::readXlsx(log->lastWorkbook());
        QVERIFY(book);
        QCOMPARE(book->sheet(1).value(2, 3).toString(), QString("Login"));
        QVERIFY(h.prompt.asked.isEmpty());
    }

    // Report button 7: without retirees the message and no window; with one the report window;
    // grade "2" the refusal.
    void reportButton_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<bool>("retired");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("opens");
        QTest::newRow("no retiree") << "1" << false << "등록된 퇴직자 자료가 없습니다. 등록후 사용하십시오." << false;
        QTest::newRow("a retiree") << "1" << true << "" << true;
        QTest::newRow("grade 2") << "2" << true << kRights << false;
    }

    void reportButton()
    {
        QFETCH(QString, grade);
        QFETCH(bool, retired);
        QFETCH(QString, message);
        QFETCH(bool, opens);
        WindowHome h(grade, 0, retired);
        auto* w = opened<reports::RetireeWindow>("frm퇴직자관리");
        QTest::mouseClick(button(w, 7), Qt::LeftButton);
        QCOMPARE(h.prompt.lastText(), message);
        if (!message.isEmpty())
            QCOMPARE(h.prompt.lastTitle(), QString(grade == "2" ? "권한제한" : "퇴직자 자료 등록"));
        QCOMPARE(core::IsFormLoaded("frm보고서_퇴직자"), opens);
    }

    // The retire button through the window: the list gains the row, the user list loses the user.
    void retireThroughWindow()
    {
        WindowHome h("0", 0, false);
        auto* w = opened<reports::RetireeWindow>("frm퇴직자관리");
        QCOMPARE(w->windowTitle(), QString("퇴직자관리"));
        QCOMPARE(w->list()->rowCount(), 0);
        QCOMPARE(w->userList()->count(), 2);
        w->userList()->setCurrentIndex(1);
        QCOMPARE(w->userList()->currentText(), reports::employeeEntry("홍길동", "0000ABCD"));
        QCOMPARE(w->dateBox()->value(), QString("2024-03-31"));
        w->dateBox()->setValue("2024-03-10");
        w->reasonField()->setText("개인사정");
        h.prompt.answer(core::PromptAnswer::Yes);
        QTest::mouseClick(button(w, 2), Qt::LeftButton);
        QCOMPARE(w->list()->rowCount(), 1);
        QCOMPARE(w->list()->gridModel()->row(0), (QStringList{"0000ABCD", "홍길동", "2024-01-01", "2024-03-10", "개인사정"}));
        QCOMPARE(w->list()->currentRow(), 0);
        QCOMPARE(w->userList()->count(), 1);
        QVERIFY(w->reasonField()->text().isEmpty());

        // Grade "2" may look but neither retire nor print.
        core::G().gOperatorGrade = "2";
        h.prompt.clear();
        for (int index : {2, 3}) {
            QTest::mouseClick(button(w, index), Qt::LeftButton);
            QCOMPARE(h.prompt.lastTitle(), QString("권한제한"));
        }
        QCOMPARE(h.prompt.asked.size(), 2);
        QVERIFY(h.viewer.opened.isEmpty());
    }
};

QTEST_MAIN(TstRetireeWindows)
#include "tst_retireewindows.moc"
