// The row rules of the retiree attendance sheet and of the access-event sheet, the status labels
// of the signal codes, the retiree entries and the period rule of the retiree report window.
#include "core/Cp949.h"
#include "reports/ReportQueries.h"
#include "reports/RetireeReport.h"
#include "reports/RetireeRules.h"

#include <QTest>

using namespace reports;

namespace {

// A field from a test table: "~" is Null.
Field field(const QString& text)
{
    if (text == QLatin1String("~"))
        return std::nullopt;
    return text;
}

// The cells of a row joined by "|", and their alignments as "C" or "L".
QString cells(const ListRow& row)
{
    QStringList out;
    for (int i = 0; i < row.count; ++i)
        out << row.cells[size_t(i)].text;
    return out.join(QLatin1Char('|'));
}

QString aligns(const ListRow& row)
{
    QString out;
    for (int i = 0; i < row.count; ++i)
        out += row.cells[size_t(i)].align == core::xlsx::HAlign::Center ? QLatin1Char('C') : QLatin1Char('L');
    return out;
}

// "출근" + 6 blanks + "퇴근" + 6 blanks + "외출" + 6 blanks: three 10-byte names.
const QString kMenu = QStringLiteral("출근      퇴근      외출      ");

} // namespace

class TstRetireeRules : public QObject {
    Q_OBJECT

private slots:
    void attendanceColumns_data()
    {
        QTest::addColumn<QString>("checkIn");
        QTest::addColumn<QString>("lateness");
        QTest::addColumn<QString>("checkOut");
        QTest::addColumn<QString>("earlyLeave");
        QTest::addColumn<QString>("dayStatus");
        QTest::addColumn<QString>("expected"); // C|D|E
        QTest::newRow("on time") << "08:55:00" << "" << "18:10:00" << "" << "" << "08:55:00  [정상]|18:10:00  [정상]|09:15";
        QTest::newRow("late, early") << "09:10:00" << "00:10:00" << "17:00:00" << "01:00:00" << ""
                                     << "09:10:00  [지각]|17:00:00  [조퇴]|07:50";
        QTest::newRow("overnight") << "22:00:00" << "" << "06:30:00" << "" << "" << "22:00:00  [정상]|06:30:00  [정상]|08:30";
        QTest::newRow("same time") << "09:00:00" << "" << "09:00:00" << "" << "" << "09:00:00  [정상]|09:00:00  [정상]|00:00";
        QTest::newRow("check-in only") << "09:00:00" << " " << " " << " " << "" << "09:00:00  [정상]| |";
        QTest::newRow("check-out only") << " " << " " << "18:00:00" << " " << "" << " |18:00:00  [정상]|";
        // Only an empty lateness is on time: a stored "00:00:00" marks the day late.
        QTest::newRow("zero lateness") << "09:00:00" << "00:00:00" << "18:00:00" << "" << "" << "09:00:00  [지각]|18:00:00  [정상]|09:00";
        QTest::newRow("no punches") << " " << " " << " " << " " << "삼일절" << " | |삼일절";
        QTest::newRow("no punches, Null times") << "~" << "~" << "~" << "~" << "결근" << " | |결근";
    }

    void attendanceColumns()
    {
        QFETCH(QString, checkIn);
        QFETCH(QString, lateness);
        QFETCH(QString, checkOut);
        QFETCH(QString, earlyLeave);
        QFETCH(QString, dayStatus);
        QFETCH(QString, expected);
        ListRecord r;
        r.workDate = QStringLiteral("2024-03-04");
        r.userName = QStringLiteral("홍길동");
        r.checkIn = field(checkIn);
        r.lateness = field(lateness);
        r.checkOut = field(checkOut);
        r.earlyLeave = field(earlyLeave);
        r.dayStatus = field(dayStatus);
        RowContext ctx;
        const std::optional<ListRow> row = retireeAttendanceRow(0, r, ctx);
        QVERIFY(row);
        QCOMPARE(row->count, 5);
        QCOMPARE(cells(*row), QStringLiteral("2024-03-04|홍길동|") + expected);
        QCOMPARE(aligns(*row), QString("CLCCC"));
    }

    // Two lines of one date show it once; report kind 1 lists nothing.
    void dateOnceAndKinds()
    {
        ListRecord r;
        r.userName = QStringLiteral("홍길동");
        r.checkIn = QStringLiteral("09:00:00");
        r.checkOut = QStringLiteral("18:00:00");
        RowContext ctx;
        QStringList dates;
        for (const char* date : {"2024-03-04", "2024-03-04", "2024-03-05"}) {
            r.workDate = QString::fromLatin1(date);
            dates << retireeAttendanceRow(0, r, ctx)->cells[0].text;
        }
        QCOMPARE(dates, (QStringList{"2024-03-04", "", "2024-03-05"}));
        QVERIFY(!retireeAttendanceRow(1, r, ctx));
    }

    void statusLabels_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("label");
        QTest::newRow("01") << "01" << kMenu << " [퇴근      ]";
        QTest::newRow("00") << "00" << kMenu << " [출근      ]";
        QTest::newRow("beyond the names") << "03" << kMenu << " []";
        QTest::newRow("40") << "40" << kMenu << " [원격__Open]";
        QTest::newRow("41") << "41" << "" << " [Exit_Btn_1]";
        QTest::newRow("51") << "51" << kMenu << " [Exit_Btn_2]";
        QTest::newRow("no settings row") << "05" << "" << " [          ]";
        QTest::newRow("no decimal number") << "A1" << kMenu << " [          ]";
        QTest::newRow("empty code") << "" << kMenu << " [          ]";
        // Korean names are cut by bytes: five syllables fill a slot; the rest of a short slot.
        QTest::newRow("Korean slot") << "00" << "가나다라마바사" << " [가나다라마]";
        QTest::newRow("short last slot") << "01" << "0123456789ABCDE" << " [ABCDE]";
        QTest::newRow("huge number") << "99999999999" << kMenu << " []";
    }

    void statusLabels()
    {
        QFETCH(QString, code);
        QFETCH(QString, menu);
        QFETCH(QString, label);
        int asked = 0;
        QCOMPARE(signalStatusLabel(code, [&] {
                     ++asked;
                     return menu;
                 }),
                 label);
        // The fixed labels look nothing up.
        QCOMPARE(asked, (code == "40" || code == "41" || code == "51") ? 0 : 1);
    }

    void accessColumns()
    {
        ListRecord r;
        r.userName = QStringLiteral("홍길동");
        r.terminal = QStringLiteral("T01");
        RowContext ctx;
        ctx.place = [](const Field& terminal) { return terminal == QStringLiteral("T01") ? QStringLiteral("정문") : QString(); };
        const auto menus = [](const Field& terminal) { return terminal == QStringLiteral("T01") ? kMenu : QString(); };
        QStringList rows;
        for (const char* line : {"2024-03-04 08:55:00 01", "2024-03-04 18:10:00 40", "2024-03-05 08:50:00 02"}) {
            const QStringList parts = QString::fromLatin1(line).split(' ');
            r.eventDate = parts[0];
            r.eventTime = parts[1];
            r.signalCode = QStringLiteral(" %1 ").arg(parts[2]); // trimmed before it is shown
            const ListRow row = accessEventRow(r, ctx, menus);
            rows << cells(row);
            QCOMPARE(aligns(row), QString("CLCCL"));
        }
        QCOMPARE(rows, (QStringList{"2024-03-04|홍길동|08:55:00|01 [퇴근      ]|정문", "|홍길동|18:10:00|40 [원격__Open]|정문",
                                   "2024-03-05|홍길동|08:50:00|02 [외출      ]|정문"}));
    }

    // The entry keeps 20 bytes of the name, so the card is always its last 8 characters.
    void entries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "홍길동" << QStringLiteral("홍길동") + QString(14, ' ');
        QTest::newRow("25 bytes") << "가나다라마바사아자차카타A" << "가나다라마바사아자차";
        QTest::newRow("cut inside a syllable") << "A가나다라마바사아자차" << "A가나다라마바사아자 ";
    }

    void entries()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        const QString entry = employeeEntry(name, QStringLiteral("0000ABCD"));
        QCOMPARE(entry, shown + " : 0000ABCD");
        QCOMPARE(core::toAnsi(shown).size(), 20);
        QCOMPARE(entry.right(8), QString("0000ABCD"));
    }

    // The retiree window knows no site rules: the month range alone decides.
    void period_data()
    {
        QTest::addColumn<int>("monthRange");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to"); // after the start box is left changed
        QTest::newRow("month range, 31st") << 1 << "2024-01-31" << "2024-02-28";
        QTest::newRow("month range, 15th") << 1 << "2024-01-15" << "2024-02-14";
        QTest::newRow("single days") << 0 << "2024-01-15" << "2024-01-15";
    }

    void period()
    {
        QFETCH(int, monthRange);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const SiteFlags flags = retireeFlags(monthRange);
        PeriodBoxes boxes;
        boxes.gotFocus();
        boxes.changed();
        QCOMPARE(boxes.lostFocus(0, from, flags), std::optional<QString>(to));
        QVERIFY(!boxes.lostFocus(1, from, flags)); // leaving the end box changes nothing
        boxes.gotFocus();
        QVERIFY(!boxes.lostFocus(0, from, flags)); // left unchanged

        // Opening on 2024-03-31: to yesterday, from a month back or yesterday; no site rule.
        const Period p = defaultPeriod(QDate(2024, 3, 31), flags);
        QCOMPARE(p.to, QString("2024-03-30"));
        QCOMPARE(p.from, QString(monthRange ? "2024-02-29" : "2024-03-30"));
    }
};

QTEST_APPLESS_MAIN(TstRetireeRules)
#include "tst_retireerules.moc"
