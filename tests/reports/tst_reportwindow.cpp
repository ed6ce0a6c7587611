// frm보고서근태 with its widgets: opened by name, the lists and the period it opens with, the
// site set-up and kind changes as the operator sees them, the period boxes, the buttons with
// their rights, and a report run from the "엑셀" button.
#include "ReportFixture.h"
#include "ReportWindowChecks.h"

#include "core/State.h"
#include "core/WindowRegistry.h"
#include "core/xlsx/XlsxReader.h"
#include "reports/AttendanceReportWindow.h"
#include "ui/DateTimeBoxes.h"
#include "ui/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

using namespace reportfix;
using reports::AttendanceReportWindow;

namespace {

// A program folder at a site, on 2024-03-31, with an operator of a grade and the population.
class WindowHome : public ReportHome {
public:
    explicit WindowHome(const QString& site = QString(), int monthRange = 0, const QString& grade = "1")
    {
        home.setNow(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
        auto& g = core::G();
        g.gSiteCode = site;
        g.gMonthRange = monthRange;
        g.gOperatorGrade = grade;
        if (!populate(data))
            qFatal("no population");
    }
};

// The window as the registry makes it.
AttendanceReportWindow* open()
{
    auto* w = qobject_cast<AttendanceReportWindow*>(core::createWindow("frm보고서근태"));
    if (!w)
        qFatal("frm보고서근태 is not registered");
    w->show();
    return w;
}

// The export button as the operator sees it: its caption, or "hidden".
QString exportButton(QWidget* w)
{
    ui::CommandButton* b = button(w, 3);
    return b->isVisible() ? b->text() : QStringLiteral("hidden");
}

} // namespace

class TstReportWindow : public QObject {
    Q_OBJECT

private slots:
    void opensWithListsAndPeriod_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("monthRange");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("month range") << "" << 1 << "2024-02-29" << "2024-03-30";
        QTest::newRow("no month range") << "" << 0 << "2024-03-30" << "2024-03-30";
        QTest::newRow("00292") << "00292" << 1 << "2024-03-30" << "2024-03-30";
    }

    void opensWithListsAndPeriod()
    {
        QFETCH(QString, site);
        QFETCH(int, monthRange);
        QFETCH(QString, from);
        QFETCH(QString, to);
        WindowHome h(site, monthRange);
        std::unique_ptr<AttendanceReportWindow> w(open());
        QCOMPARE(w->windowTitle(), QString("근태정보 출력"));
        QCOMPARE(dateBox(w.get(), 0)->value(), from);
        QCOMPARE(dateBox(w.get(), 1)->value(), to);
        QCOMPARE(list(w.get(), 0)->currentText(), QString("[모든부서]"));
        QCOMPARE(list(w.get(), 0)->count(), 2);
        QCOMPARE(list(w.get(), 1)->currentText(), QString("[전직원]"));
        QCOMPARE(list(w.get(), 1)->itemText(1), QString("가나다") + QString(14, ' ') + " : 0000000A");
        QCOMPARE(w->selectedKind(), 0);
        QVERIFY(option(w.get(), 0)->isChecked());
        QVERIFY(!option(w.get(), 13)->isVisible());
        QVERIFY(child<QCheckBox>(w.get(), "chkNotTime")->isVisible());
        QCOMPARE(exportButton(w.get()), QString("hidden"));
    }

    // The set-up and the kind changes as the window shows them (the whole table is the logic's
    // test); "show" is the export button, the department list and "결근 사용자 제외".
    void sites_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("looks");
        QTest::newRow("00153") << "00153" << QList<int>{1, 0}
                               << QStringList{"0 텍스트 on shown", "1 hidden on hidden", "0 텍스트 on shown"};
        QTest::newRow("00314") << "00314" << QList<int>{1, 0}
                               << QStringList{"10 다운로드 on hidden", "1 hidden on hidden", "0 다운로드 on shown"};
        QTest::newRow("9999A") << "9999A" << QList<int>{} << QStringList{"11 hidden on hidden"};
        QTest::newRow("00544") << "00544" << QList<int>{13, 0}
                               << QStringList{"0 hidden on shown", "13 hidden off hidden", "0 hidden on shown"};
        QTest::newRow("00528") << "00528" << QList<int>{4} << QStringList{"0 ERP on shown", "4 ERP on hidden"};
        QTest::newRow("no variant") << "" << QList<int>{1, 0} << QStringList{"0 hidden on shown", "1 hidden on hidden", "0 hidden on shown"};
    }

    void sites()
    {
        QFETCH(QString, site);
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, looks);
        WindowHome h(site);
        std::unique_ptr<AttendanceReportWindow> w(open());
        const auto look = [&] {
            return QStringLiteral("%1 %2 %3 %4")
                .arg(w->selectedKind())
                .arg(exportButton(w.get()), list(w.get(), 0)->isEnabled() ? "on" : "off",
                     child<QCheckBox>(w.get(), "chkNotTime")->isVisible() ? "shown" : "hidden");
        };
        QStringList seen{look()};
        for (int kind : clicks) {
            option(w.get(), kind)->click();
            seen << look();
        }
        QCOMPARE(seen, looks);
        QCOMPARE(option(w.get(), 13)->isVisible(), site == "00544");
    }

    // Leaving the start box after a change moves the end; leaving it unchanged or leaving the end
    // box does not.
    void periodBoxes()
    {
        WindowHome h("", 1);
        std::unique_ptr<AttendanceReportWindow> w(open());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        ui::DateBox* from = dateBox(w.get(), 0);
        ui::DateBox* to = dateBox(w.get(), 1);
        from->setFocus();
        from->selectAll();
        QTest::keyClicks(from, "20240131");
        to->setFocus();
        QTRY_COMPARE(to->value(), QString("2024-02-28"));

        to->selectAll();
        QTest::keyClicks(to, "20240315");
        from->setFocus();
        QCOMPARE(to->value(), QString("2024-03-15"));
        to->setFocus();
        QCOMPARE(to->value(), QString("2024-03-15")); // the start box was left unchanged
    }

    void rights_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("엑셀") << 0;
        QTest::newRow("근태정산") << 2;
        QTest::newRow("export") << 3;
    }

    // Grade "2" is refused every button but "종료".
    void rights()
    {
        QFETCH(int, index);
        WindowHome h("00153", 0, "2");
        QPointer<AttendanceReportWindow> w(open());
        QTest::mouseClick(button(w, index), Qt::LeftButton);
        QCOMPARE(h.prompt.asked.size(), 1);
        QCOMPARE(h.prompt.lastTitle(), QString("권한제한"));
        QCOMPARE(h.prompt.lastText(), QString("사용자는 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다."));
        QVERIFY(h.viewer.opened.isEmpty());
        QTest::mouseClick(button(w, 1), Qt::LeftButton);
        QTRY_VERIFY(w.isNull());
        QCOMPARE(h.prompt.asked.size(), 1);
    }

    // "엑셀" runs the selected kind into a workbook.
    void excelButton()
    {
        WindowHome h;
        std::unique_ptr<AttendanceReportWindow> w(open());
        dateBox(w.get(), 0)->setValue("2024-03-01");
        dateBox(w.get(), 1)->setValue("2024-03-02");
        option(w.get(), 1)->click();
        QTest::mouseClick(button(w.get(), 0), Qt::LeftButton);
        QVERIFY(h.prompt.asked.isEmpty());
        QCOMPARE(h.viewer.opened.size(), 1);
        const auto book = core::xlsx::readXlsx(h.viewer.opened.first());
        QVERIFY(book);
        QCOMPARE(book->sheet(1).value(1, 4).toString(), QString("출근시각"));
        QCOMPARE(book->sheet(1).lastRow(), 7); // A, C and E on two days
        QVERIFY(w->lastReport());
        QCOMPARE(int(w->lastReport()->kind), 1);
    }

    // While the export runs the buttons are off; a close asked meanwhile waits for its end.
    void exportButtonRunsTheSiteExport()
    {
        WindowHome h("00153");
        QPointer<AttendanceReportWindow> w(open());
        QStringList seen;
        core::reportWriters().add(core::writers::kSiteExport, [&](const core::ReportCall& call) {
            w->close();
            seen << QStringLiteral("kind %1, from %2, buttons %3, %4").arg(call.kind).arg(call.window->fromDate())
                        .arg(button(w, 0)->isEnabled() || button(w, 1)->isEnabled() ? "on" : "off")
                        .arg(w->isVisible() ? "open" : "closed");
        });
        QTest::mouseClick(button(w, 3), Qt::LeftButton);
        QCOMPARE(seen, QStringList{"kind 0, from 2024-03-30, buttons off, open"});
        QTRY_VERIFY(w.isNull());
        core::reportWriters().add(core::writers::kSiteExport, {});
    }

    void settlementButton()
    {
        WindowHome h;
        if (!core::isWindowRegistered("frm근태정산"))
            core::registerWindow("frm근태정산", [](const QString&) { return new QWidget; });
        std::unique_ptr<AttendanceReportWindow> w(open());
        QTest::mouseClick(button(w.get(), 2), Qt::LeftButton);
        QVERIFY(core::IsFormLoaded("frm근태정산"));
        delete core::loadedWindow("frm근태정산");
    }
};

QTEST_MAIN(TstReportWindow)
#include "tst_reportwindow.moc"
