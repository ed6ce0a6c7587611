// The meal report window opened by name, offscreen: its lists, options and period, the print
// button's two workbooks, the text button that only site 00263 has, the rights of the buttons,
// and the buttons off while a workbook is built, a close waiting for its end.
#include "core/WindowRegistry.h"
#include "core/xlsx/XlsxReader.h"
#include "meals/MealReportWindow.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/Widgets.h"
#include "MealDb.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace meals;
using mealtests::MealDb;

namespace {

MealReportWindow* openReport() { return qobject_cast<MealReportWindow*>(core::ShowChildForm("frm보고서식수")); }

QStringList entries(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// Two departments, three users (one of a 25-byte name) and their meals and punches in January.
void example()
{
    QVERIFY(fixtures::run("Insert Into 부서코드 (부서코드, 부서명) Values ('001', '총무부'), ('002', '영업부')"));
    QVERIFY(fixtures::run("Insert Into 사용자관리 (카드번호, 사용자명, 부서코드, EMail) Values "
                          "('0000000A', '가람', '001', '11'), ('0000000B', '나래', '002', '22'), "
                          "('0000000C', '가나다라마바사아자차카타A', '002', '33')"));
    QVERIFY(MealDb::meal("2024-01-10", "12:00:00", "M", "0000000A", "가람", "중식", 3500));
    QVERIFY(MealDb::meal("2024-01-10", "12:10:00", "M", "0000000B", "나래", "중식", 3500));
    QVERIFY(MealDb::meal("2024-01-11", "12:00:00", "M", "0000000C", "가나다라마바사아자차카타A", "중식", 3500));
    QVERIFY(MealDb::terminal("M", 0));
    QVERIFY(fixtures::run("Insert Into 단말기환경 (단말기코드, 기기번호) Values ('M', 7)"));
    QVERIFY(MealDb::punch("2024-01-10", "12:00:00", "M", "0000000A", "가람"));
}

void setPeriod(MealReportWindow* w, const QString& from, const QString& to)
{
    w->dateBox(0)->setValue(from);
    w->dateBox(1)->setValue(to);
}

core::xlsx::Workbook shown(const MealDb& db)
{
    auto book = core::xlsx::readXlsx(db.viewer.opened.last());
    if (!book)
        qFatal("the workbook cannot be read");
    return std::move(*book);
}

} // namespace

class TstMealReportWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        for (QWidget* w : core::loadedWindows())
            delete w;
    }

    // The window as it opens: caption, lists with their first entries selected, by date chosen,
    // the default period, the text button only at site 00263.
    void opens_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("monthRange");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("textButton");
        QTest::newRow("plain") << "00000" << 0 << "2024-02-09" << false;
        QTest::newRow("month range, 00263") << "00263" << 1 << "2024-01-10" << true;
    }
    void opens()
    {
        QFETCH(QString, site);
        QFETCH(int, monthRange);
        QFETCH(QString, from);
        QFETCH(bool, textButton);
        MealDb db;
        core::G().gSiteCode = site;
        core::G().gMonthRange = monthRange;
        example();
        auto* w = openReport();
        QVERIFY(w);
        QCOMPARE(w->objectName(), QString("frm보고서식수"));
        QCOMPARE(w->windowTitle(), QString("식수정보 출력"));
        QCOMPARE(entries(w->list(0)), (QStringList{"[모든부서]", "001 : 총무부", "002 : 영업부"}));
        QCOMPARE(entries(w->list(1)), (QStringList{"[전직원]", "가나다라마바사아자차 : 0000000C",
                                                   "가람" + QString(16, ' ') + " : 0000000A",
                                                   "나래" + QString(16, ' ') + " : 0000000B"}));
        QCOMPARE(w->list(0)->currentIndex(), 0);
        QCOMPARE(w->list(1)->currentIndex(), 0);
        QVERIFY(w->option(0)->isChecked());
        QVERIFY(!w->option(1)->isChecked());
        QCOMPARE(w->dateBox(0)->value(), from);
        QCOMPARE(w->dateBox(1)->value(), QString("2024-02-09"));
        QCOMPARE(w->buttons()->button(MealReportWindow::Text)->text(), QString("텍스트"));
        QCOMPARE(w->buttons()->button(MealReportWindow::Text)->isVisibleTo(w), textButton);
        QVERIFY(w->buttons()->button(MealReportWindow::Print)->isVisibleTo(w));
    }

    // Leaving the start date after changing it moves the end date.
    void periodFollowsStart()
    {
        MealDb db;
        core::G().gMonthRange = 1;
        example();
        auto* w = openReport();
        QVERIFY(w);
        ui::DateBox* start = w->dateBox(0);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(start, &in);
        start->selectAll();
        QTest::keyClicks(start, "20240115");
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(w->dateBox(1)->value(), QString("2024-02-14"));
    }

    // Empty tables leave the lists empty; the report then has no condition.
    void emptyLists()
    {
        MealDb db;
        auto* w = openReport();
        QVERIFY(w);
        QCOMPARE(w->list(0)->count(), 0);
        QCOMPARE(w->list(1)->count(), 0);
        const MealReportChoices c = w->choices();
        QCOMPARE(c.filter().department, QString());
        QCOMPARE(c.filter().card, QString());
        setPeriod(w, "2024-01-01", "2024-01-31");
        w->buttons()->release(MealReportWindow::Print);
        QCOMPARE(db.viewer.opened.size(), 1);
    }

    // The print button: by date, or per person; the chosen person by the entry cut at 20 bytes.
    void print()
    {
        MealDb db;
        example();
        auto* w = openReport();
        QVERIFY(w);
        setPeriod(w, "2024-01-01", "2024-01-31");
        w->buttons()->release(MealReportWindow::Print);
        QCOMPARE(db.viewer.opened.size(), 1);
        QCOMPARE(shown(db).sheet(1).value(7, 5).toString(), QString("작업범위내 총 이용금액"));
        QCOMPARE(shown(db).sheet(1).value(7, 6).toDouble(), 10500.0);
        QCOMPARE(shown(db).sheet(1).pageSetup().rightHeader, QString("&\"굴림체\"&8\n작업범위 : 2024-01-01 ~ 2024-01-31"));

        w->option(1)->click();
        w->list(1)->setCurrentIndex(1);
        w->buttons()->release(MealReportWindow::Print);
        QCOMPARE(db.viewer.opened.size(), 2);
        const core::xlsx::Workbook book = shown(db);
        QCOMPARE(book.activeSheet().name(), QString("가나다라마바사아자차카타A"));
        QCOMPARE(book.activeSheet().value(3, 4).toDouble(), 3500.0);
        QCOMPARE(book.sheet(1).name(), QString("Sheet1"));
        QVERIFY(db.prompt.asked.isEmpty());
    }

    // The text button writes Reader/File1 at site 00263 and is inert everywhere else.
    void textButton_data()
    {
        QTest::addColumn<QString>("site");
        QTest::newRow("00263") << "00263";
        QTest::newRow("other site") << "00262";
    }
    void textButton()
    {
        QFETCH(QString, site);
        MealDb db;
        core::G().gSiteCode = site;
        example();
        auto* w = openReport();
        QVERIFY(w);
        setPeriod(w, "2024-01-01", "2024-01-31");
        w->buttons()->release(MealReportWindow::Text);
        QVERIFY(db.prompt.asked.isEmpty());
        if (site != "00263") {
            QVERIFY(!db.home.exists("Reader"));
            return;
        }
        QCOMPARE(db.home.read("Reader/File1/20240110.DAT"), QByteArray("07 01 20240110 120000 11       \r\n"));
    }

    // Grade "2" is refused the print and text buttons; the close button works.
    void gradeTwoMayOnlyClose()
    {
        MealDb db("2");
        core::G().gSiteCode = "00263";
        example();
        QPointer<MealReportWindow> w = openReport();
        QVERIFY(w);
        setPeriod(w, "2024-01-01", "2024-01-31");
        for (int b : {int(MealReportWindow::Print), int(MealReportWindow::Text)}) {
            db.prompt.clear();
            w->buttons()->release(b);
            QCOMPARE(db.prompt.asked.size(), 1);
            QCOMPARE(db.prompt.lastTitle(), QString("권한제한"));
            QCOMPARE(db.prompt.lastText(), QString("사용자는 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다."));
        }
        QVERIFY(db.viewer.opened.isEmpty());
        QVERIFY(!db.home.exists("Reader"));
        db.prompt.clear();
        w->buttons()->release(MealReportWindow::Close);
        QVERIFY(db.prompt.asked.isEmpty());
        QTRY_VERIFY(w.isNull());
    }

    // While a workbook is built (window events run) the buttons are off and a close waits for the
    // end of the build; the window closes then.
    void closeWaitsForTheBuild()
    {
        MealDb db;
        example();
        QPointer<MealReportWindow> w = openReport();
        QVERIFY(w);
        setPeriod(w, "2024-01-01", "2024-01-31");
        bool checked = false;
        QTimer::singleShot(0, w, [&] {
            checked = true;
            for (int b : w->buttons()->indexes())
                QVERIFY(!w->buttons()->button(b)->isEnabled());
            QVERIFY(w->busy());
            QVERIFY(!w->close());
            QVERIFY(w->isVisible());
            // A second release meanwhile starts nothing.
            w->buttons()->release(MealReportWindow::Print);
        });
        w->buttons()->release(MealReportWindow::Print);
        QVERIFY(checked);
        QCOMPARE(db.viewer.opened.size(), 1);
        QTRY_VERIFY(w.isNull());
    }
};

QTEST_MAIN(TstMealReportWindow)
#include "tst_mealreportwindow.moc"
