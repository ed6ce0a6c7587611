// The attendance report window's decisions without widgets: the default period, the site set-up
// at load, what each kind change shows and hides, and the period boxes' rule.
#include "reports/ReportWindowSetup.h"

#include <QTest>

using reports::PeriodBoxes;
using reports::ReportWindowModel;
using reports::SiteFlags;

// Registers SiteFlags with the meta-type system so it can be a data column in kinds_data and be
// read back by QFETCH.
Q_DECLARE_METATYPE(SiteFlags)

namespace {

// "shown caption" or "hidden", the department list, "결근 사용자 제외", after each step.
QString look(const ReportWindowModel& m)
{
    // One line per state: the kind, the export button's caption or hidden, whether the department
    // list is enabled and whether the not-time box shows, for example kind 1, hidden, department
    // on, not-time hidden.
    return QStringLiteral("kind %1, %2, department %3, not-time %4")
        .arg(m.kind())
        .arg(m.exportButton().visible ? QStringLiteral("shown ") + m.exportButton().caption : QStringLiteral("hidden"))
        .arg(m.departmentEnabled() ? "on" : "off")
        .arg(m.notTimeVisible() ? "shown" : "hidden");
}

// Fields follow the order site code, upload, siDo, month range, the same order as in defaultPeriod
// and periodBoxes; the month range here is 0.
SiteFlags site(const QString& code, bool upload = false, bool siDo = false) { return {code, upload, siDo, 0}; }

} // namespace

class TstReportSetup : public QObject {
    Q_OBJECT

private slots:
    void defaultPeriod_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("monthRange");
        QTest::addColumn<QString>("period");
        // Loaded on 2024-03-31, the end is the day before, 03-30; a month range of 1 moves the
        // start one month back to 02-29 (2024 is a leap year), none keeps it on 03-30, and site
        // 00292 keeps it there despite the range.
        QTest::newRow("month range") << "" << 1 << "2024-02-29 ~ 2024-03-30";
        QTest::newRow("no month range") << "" << 0 << "2024-03-30 ~ 2024-03-30";
        QTest::newRow("00292, month range") << "00292" << 1 << "2024-03-30 ~ 2024-03-30";
    }

    void defaultPeriod()
    {
        QFETCH(QString, site);
        QFETCH(int, monthRange);
        QFETCH(QString, period);
        ReportWindowModel m({site, false, false, monthRange});
        // The day is passed in, so the result does not depend on the clock.
        m.load(QDate(2024, 3, 31));
        QCOMPARE(m.period().from + " ~ " + m.period().to, period);
    }

    // The load, then kind changes one after the other.
    void kinds_data()
    {
        QTest::addColumn<SiteFlags>("flags");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("looks");
        // The first look is taken after load and each click adds one, so every row has one look
        // more than it has clicks.
        QTest::newRow("00153") << site("00153") << QList<int>{1, 0}
                               << QStringList{"kind 0, shown 텍스트, department on, not-time shown",
                                              "kind 1, hidden, department on, not-time hidden",
                                              "kind 0, shown 텍스트, department on, not-time shown"};
        // 00314 loads on kind 10 with not-time hidden; after kind 1 the button hides, and back on
        // kind 0 it shows again with not-time shown.
        QTest::newRow("00314") << site("00314") << QList<int>{1, 0}
                               << QStringList{"kind 10, shown 다운로드, department on, not-time hidden",
                                              "kind 1, hidden, department on, not-time hidden",
                                              "kind 0, shown 다운로드, department on, not-time shown"};
        QTest::newRow("9999A") << site("9999A") << QList<int>{0}
                               << QStringList{"kind 11, hidden, department on, not-time hidden",
                                              "kind 0, hidden, department on, not-time shown"};
        // Kind 13 turns the department list off, and kind 2 turns it back on.
        QTest::newRow("00544") << site("00544") << QList<int>{13, 2}
                               << QStringList{"kind 0, hidden, department on, not-time shown",
                                              "kind 13, hidden, department off, not-time hidden",
                                              "kind 2, hidden, department on, not-time hidden"};
        QTest::newRow("00517") << site("00517") << QList<int>{5, 0}
                               << QStringList{"kind 0, shown 더존, department on, not-time shown",
                                              "kind 5, shown 더존, department on, not-time hidden",
                                              "kind 0, shown 더존, department on, not-time shown"};
        QTest::newRow("00530") << site("00530") << QList<int>{3}
                               << QStringList{"kind 0, shown 더존, department on, not-time shown",
                                              "kind 3, shown 더존, department on, not-time hidden"};
        QTest::newRow("00528") << site("00528") << QList<int>{7}
                               << QStringList{"kind 0, shown ERP, department on, not-time shown",
                                              "kind 7, shown ERP, department on, not-time hidden"};
        QTest::newRow("00292") << site("00292") << QList<int>{1}
                               << QStringList{"kind 0, hidden, department on, not-time shown",
                                              "kind 1, hidden, department on, not-time hidden"};
        // The same site code 00529 shows Upload or 새올 depending on which of the two flags is set.
        QTest::newRow("Saeol upload") << site("00529", true) << QList<int>{4}
                                      << QStringList{"kind 0, shown Upload, department on, not-time shown",
                                                     "kind 4, shown Upload, department on, not-time hidden"};
        QTest::newRow("Saeol") << site("00529", false, true) << QList<int>{4}
                               << QStringList{"kind 0, shown 새올, department on, not-time shown",
                                              "kind 4, shown 새올, department on, not-time hidden"};
        // Without a site code the export button stays hidden on every kind, and kind 10 hides
        // not-time as kind 1 does.
        QTest::newRow("no variant") << site("") << QList<int>{1, 0, 10}
                                    << QStringList{"kind 0, hidden, department on, not-time shown",
                                                   "kind 1, hidden, department on, not-time hidden",
                                                   "kind 0, hidden, department on, not-time shown",
                                                   "kind 10, hidden, department on, not-time hidden"};
    }

    void kinds()
    {
        QFETCH(SiteFlags, flags);
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, looks);
        ReportWindowModel m(flags);
        m.load(QDate(2024, 3, 31));
        QStringList seen{look(m)};
        for (int kind : clicks) {
            // Each selection is read through the same accessors as the load, so a look line gives
            // the state right after that click.
            m.selectKind(kind);
            seen << look(m);
        }
        QCOMPARE(seen, looks);
        // True only for 00544 among these rows.
        QCOMPARE(m.roomExitsListed(), flags.site == "00544");
    }

    void periodBoxes_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("monthRange");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The expected ends fit one month on from the start, the day clamped to the month's end,
        // minus one day: 01-15 gives 02-14, 2024-01-31 gives 02-29 less a day, 02-28, 2023-01-31
        // gives 02-27, and 12-01 gives 12-31.
        QTest::newRow("mid-month") << "" << 1 << "2024-01-15" << "2024-02-14";
        QTest::newRow("31 January, leap year") << "" << 1 << "2024-01-31" << "2024-02-28";
        QTest::newRow("31 January") << "" << 1 << "2023-01-31" << "2023-02-27";
        QTest::newRow("29 February") << "" << 1 << "2024-02-29" << "2024-03-28";
        QTest::newRow("1 December") << "" << 1 << "2024-12-01" << "2024-12-31";
        QTest::newRow("no month range") << "" << 0 << "2024-01-15" << "2024-01-15";
        // Sites 80003 and 00292 put the end on the start despite a month range, as a range of 0
        // does.
        QTest::newRow("80003") << "80003" << 1 << "2024-01-15" << "2024-01-15";
        QTest::newRow("00292") << "00292" << 1 << "2024-01-15" << "2024-01-15";
    }

    void periodBoxes()
    {
        QFETCH(QString, site);
        QFETCH(int, monthRange);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const SiteFlags flags{site, false, false, monthRange};
        PeriodBoxes boxes;
        // A focus followed by a change marks the start box as changed; box 0 is the start box, and
        // lostFocus returns the new end for it.
        boxes.gotFocus();
        boxes.changed();
        QCOMPARE(boxes.lostFocus(0, from, flags), std::optional<QString>(to));
        // Leaving the end box changes nothing, also after a change.
        QCOMPARE(boxes.lostFocus(1, from, flags), std::nullopt);
        // Leaving again without a new focus applies the rule again (the flag stays).
        QCOMPARE(boxes.lostFocus(0, from, flags), std::optional<QString>(to));
        // A box that gets the focus clears the change: leaving it unchanged changes nothing.
        boxes.gotFocus();
        QCOMPARE(boxes.lostFocus(0, from, flags), std::nullopt);
    }
};

// No widgets are created, so a core application is enough.
QTEST_GUILESS_MAIN(TstReportSetup)
#include "tst_reportsetup.moc"
