// The row rules of the attendance list, kinds 0 to 9: which records are listed and what each
// cell holds, record after record with one context (the date column rule carries the last date).
#include "reports/ListRules.h"

#include <QTest>

using reports::Field;
using reports::ListRecord;
using reports::RowContext;

namespace {

// A record from "key=value;..." with the keys 일자 출근 퇴근 지각 조퇴 야근 심야 상태 단말기 발생일자
// 발생시각; "~" is Null. Unnamed fields hold what a stored row holds: 일자 2024-03-04, the
// department 총무부, the name 홍길동, a blank in the rest.
ListRecord record(const QString& fieldsText)
{
    // The brace list fills the members in declaration order. The keys applied below then overwrite
    // single members.
    ListRecord r;
    const Field blank = QStringLiteral(" ");
    r = {QStringLiteral("2024-03-04"), blank, blank, blank, blank, blank, blank, blank, blank, QStringLiteral("총무부"),
         QStringLiteral("홍길동"), QStringLiteral("2024-03-04"), QStringLiteral("10:00:00")};
    // Each key maps to a pointer to member, so one loop can assign any named field.
    const QHash<QString, Field ListRecord::*> fields{
        {"일자", &ListRecord::workDate},   {"출근", &ListRecord::checkIn},    {"퇴근", &ListRecord::checkOut},
        {"지각", &ListRecord::lateness},   {"조퇴", &ListRecord::earlyLeave}, {"야근", &ListRecord::overtime},
        {"심야", &ListRecord::nightWork},  {"상태", &ListRecord::dayStatus},  {"단말기", &ListRecord::terminal},
        {"발생일자", &ListRecord::eventDate}, {"발생시각", &ListRecord::eventTime}};
    for (const QString& part : fieldsText.split(';', Qt::SkipEmptyParts)) {
        const QString key = part.section('=', 0, 0);
        // section('=', 1) keeps everything after the first '='. So "조퇴=" sets an empty text, which
        // differs both from the blank " " default and from Null.
        const QString value = part.section('=', 1);
        // An unknown key aborts the whole test run through qFatal rather than failing one row.
        if (!fields.contains(key))
            qFatal("unknown field %s", qPrintable(key));
        r.*fields.value(key) = value == "~" ? Field() : Field(value);
    }
    return r;
}

// site becomes the context's site code, everyRow asks for the date on each row, and skip leaves
// out records without punch times.
struct Options {
    QString site;
    bool everyRow = false;
    bool skip = false;
};

// Each record's row as its cells joined by "|", or "-" for a record not listed.
QStringList rows(int kind, const QStringList& records, const Options& o)
{
    // One context serves every record of the list, so the date column can compare each record with
    // the previous listed one.
    RowContext ctx;
    ctx.site = o.site;
    ctx.dateOnEveryRow = o.everyRow;
    ctx.skipWithoutTimes = o.skip;
    // Only terminal 00001 has a place name; any other code gives an empty place cell.
    ctx.place = [](const Field& terminal) { return terminal == Field("00001") ? QStringLiteral("정문") : QString(); };
    QStringList out;
    for (const QString& fieldsText : records) {
        const auto row = reports::listRow(kind, record(fieldsText), ctx);
        // An empty result means the rule lists nothing for this record, shown as "-".
        if (!row) {
            out << "-";
            continue;
        }
        QStringList cells;
        for (int i = 0; i < row->count; ++i)
            cells << row->cells[size_t(i)].text;
        out << cells.join('|');
    }
    return out;
}

// The alignments of a listed row: C centred, L left.
QString aligns(int kind, const QString& fieldsText)
{
    // A fresh default context is used on each call: no site code, and no earlier record to hide
    // the date.
    RowContext ctx;
    const auto row = reports::listRow(kind, record(fieldsText), ctx);
    QString out;
    for (int i = 0; row && i < row->count; ++i)
        out += row->cells[size_t(i)].align == core::xlsx::HAlign::Center ? 'C' : 'L';
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Options)

class TstListRules : public QObject {
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Options>("options");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("expected");
        // These are the first three cells of a listed row when the date is shown: work date,
        // department, name.
        const QString head = "2024-03-04|총무부|홍길동|";

        // Kind 0 at the other sites.
        QTest::newRow("0: on time, seconds dropped")
            << 0 << Options{} << QStringList{"출근=08:55:00;퇴근=18:10:30;지각=00:00:00;조퇴="}
            << QStringList{head + "08:55:00  [정상]|18:10:30  [정상]|09:15"};
        // In the row above, 08:55:00 to 18:10:30 is 9 h 15 min 30 s and shows as 09:15. Here 09:12
        // to 17:40 gives 08:28, and the nonzero lateness and early leave tag the two times.
        QTest::newRow("0: late and early")
            << 0 << Options{} << QStringList{"출근=09:12:00;퇴근=17:40:00;지각=00:12:00;조퇴=00:20:00"}
            << QStringList{head + "09:12:00  [지각]|17:40:00  [조퇴]|08:28"};
        // A check-out earlier than the check-in is taken as the next day: 22:00 to 06:30 is 8 h 30
        // min.
        QTest::newRow("0: over midnight")
            << 0 << Options{} << QStringList{"출근=22:00:00;퇴근=06:30:00;지각=;조퇴="}
            << QStringList{head + "22:00:00  [정상]|06:30:00  [정상]|08:30"};
        // Without both times the span cell stays empty.
        QTest::newRow("0: check-in only")
            << 0 << Options{} << QStringList{"출근=08:00:00;퇴근=;지각=;조퇴="} << QStringList{head + "08:00:00  [정상]||"};
        QTest::newRow("0: check-out only")
            << 0 << Options{} << QStringList{"출근= ;퇴근=18:00:00"} << QStringList{head + " |18:00:00  [정상]|"};
        // 08:55:40 to 18:10:30 is 9 h 14 min 50 s and shows as 09:14: the minutes are cut, not
        // rounded.
        QTest::newRow("0: seconds of the span truncated")
            << 0 << Options{} << QStringList{"출근=08:55:40;퇴근=18:10:30"} << QStringList{head + "08:55:40  [정상]|18:10:30  [정상]|09:14"};
        // A Null lateness or early leave tags [지각] and [조퇴], where an empty or 00:00:00 value tags
        // [정상].
        QTest::newRow("0: a Null lateness is no empty one")
            << 0 << Options{} << QStringList{"출근=08:55:00;퇴근=18:00:00;지각=~;조퇴=~"}
            << QStringList{head + "08:55:00  [지각]|18:00:00  [조퇴]|09:05"};
        // A record with blank punches shows blank time cells and puts its day status in the last
        // cell.
        QTest::newRow("0: no punch, absent")
            << 0 << Options{} << QStringList{"상태=결근"} << QStringList{head + " | |결근"};
        // The skip option drops that same record.
        QTest::newRow("0: no punch, left out") << 0 << Options{"", false, true} << QStringList{"상태=결근"} << QStringList{"-"};
        // At 00526 the tags name the punch, [출근] and [퇴근], even with a lateness of 00:05:00.
        QTest::newRow("0: 00526")
            << 0 << Options{"00526"} << QStringList{"출근=08:55:00;퇴근=18:10:30;지각=00:05:00"}
            << QStringList{head + "08:55:00  [출근]|18:10:30  [퇴근]|09:15"};
        // At 00541 the times carry no tag, and the second row shows the date even without the
        // everyRow option.
        QTest::newRow("0: 00541, the date on every row")
            << 0 << Options{"00541"} << QStringList{"출근=08:55:00;퇴근=18:10:30", "출근=09:00:00;퇴근=18:00:00"}
            << QStringList{head + "08:55:00|18:10:30|09:15", head + "09:00:00|18:00:00|09:00"};
        // At 80003 a no-punch record is listed only for 결근, which matches with its blanks trimmed
        // but is shown as stored. The date appears only when it differs from the previous listed
        // row, even with everyRow set. The last record shows 2024-03-04 again because the row
        // before it had 2024-03-05.
        QTest::newRow("0: 80003, absences only, the date on a change")
            << 0 << Options{"80003", true}
            << QStringList{"상태=결근", "상태=삼일절", "상태= 결근 ", "일자=2024-03-05;상태=결근", "출근=08:55:00;퇴근=18:00:00"}
            << QStringList{head + " | |결근", "-", "|총무부|홍길동| | | 결근 ", "2024-03-05|총무부|홍길동| | |결근",
                           head + "08:55:00  [정상]|18:00:00  [정상]|09:05"};

        // Kind 1.
        QTest::newRow("1: check-in list")
            << 1 << Options{}
            << QStringList{"출근= ", "출근=08:55:00;지각=00:00:00;단말기=00001", "일자=2024-03-05;출근=08:50:00;단말기=00009"}
            << QStringList{"-", head + "08:55:00  [지각]|정문", "2024-03-05|총무부|홍길동|08:50:00  [정상]|"};

        // Kinds 2 to 9.
        QTest::newRow("2: check-out list")
            << 2 << Options{"", true}
            << QStringList{"퇴근= ", "퇴근=18:30:00;야근=00:00:00;단말기=00001", "퇴근=18:02:00;조퇴=",
                           "퇴근=17:00:00;조퇴=00:00:00", "퇴근=17:00:00;조퇴=~"}
            << QStringList{"-", head + "18:30:00  [연장]|정문", head + "18:02:00  [정상]|", head + "17:00:00  [조퇴]|",
                           head + "17:00:00  [조퇴]|"};
        // Kind 3 lists only a real lateness: 00:00:00 and a blank are both left out. A listed row
        // adds the lateness and the place.
        QTest::newRow("3: late arrivals")
            << 3 << Options{"", true}
            << QStringList{"출근=09:00:00;지각=00:00:00", "지각= ", "출근=09:12:00;지각=00:12:00;단말기=00001"}
            << QStringList{"-", "-", head + "09:12:00|00:12:00|정문"};
        // Kind 4 likewise leaves out an early leave of 00:00:00. Terminal 00002 has no place name,
        // so the last cell is empty.
        QTest::newRow("4: early leaves")
            << 4 << Options{"", true}
            << QStringList{"퇴근=18:00:00;조퇴=00:00:00", "퇴근=17:40:00;조퇴=00:20:00;단말기=00002"}
            << QStringList{"-", head + "17:40:00|00:20:00|"};
        // Kind 5 has only three cells and lists a status of 결근 once trimmed; a combined status or
        // a Null one is left out.
        QTest::newRow("5: absences")
            << 5 << Options{"", true} << QStringList{"상태= 결근 ", "상태=결근/지각", "상태=~"}
            << QStringList{"2024-03-04|총무부|홍길동", "-", "-"};
        // Kind 6 lists the 삼일절 and 휴일 days but not 결근 or a blank status, and shows the span with
        // seconds. For example, 08:00:00 to 17:30:15 is 09:30:15, 22:00 to 06:30 is 08:30:00, and
        // equal times give 00:00:00. A blank check-out leaves the span empty.
        QTest::newRow("6: work on days off")
            << 6 << Options{"", true}
            << QStringList{"출근=08:00:00;퇴근= ;상태=삼일절", "출근=22:00:00;퇴근=06:30:00;상태=휴일",
                           "출근=08:00:00;퇴근=17:30:15;상태=휴일", "출근=09:00:00;퇴근=09:00:00;상태=휴일",
                           "출근=08:00:00;퇴근=17:00:00;상태=결근", "출근=08:00:00;퇴근=17:00:00;상태= "}
            << QStringList{head + "08:00:00| |", head + "22:00:00|06:30:00|08:30:00", head + "08:00:00|17:30:15|09:30:15",
                           head + "09:00:00|09:00:00|00:00:00", "-", "-"};
        // Kind 7 leaves a record out when overtime and night work are both 00:00:00, when the
        // night value is Null, or when the check-out is blank. An empty night value is still
        // listed.
        QTest::newRow("7: overtime")
            << 7 << Options{"", true}
            << QStringList{"퇴근=20:00:00;야근=00:00:00;심야=00:00:00", "퇴근=19:30:00;야근=01:30:00;심야= ",
                           "퇴근=18:00:00;야근=00:00:00;심야=", "퇴근= ;야근=01:30:00", "퇴근=18:00:00;야근=00:00:00;심야=~"}
            << QStringList{"-", head + "19:30:00|01:30:00| ", head + "18:00:00|00:00:00|", "-", "-"};
        // The second event falls on the same date, so its date cell is blank, and code 00099 has
        // no place.
        QTest::newRow("8: going out, a code without a terminal")
            << 8 << Options{} << QStringList{"발생시각=10:00:00;단말기=00001", "발생시각=11:00:00;단말기=00099"}
            << QStringList{head + "10:00:00|정문", "|총무부|홍길동|11:00:00|"};
        // With a Null work date, the event date fills the date cell.
        QTest::newRow("9: returns, the event date")
            << 9 << Options{} << QStringList{"일자=~;발생일자=2024-03-06;발생시각=12:00:00;단말기=00001"}
            << QStringList{"2024-03-06|총무부|홍길동|12:00:00|정문"};
        // A kind beyond 9 gives no row.
        QTest::newRow("12: lists nothing") << 12 << Options{} << QStringList{"출근=08:55:00"} << QStringList{"-"};

        // The date column rule.
        const QStringList days{"출근=08:00:00", "출근=08:10:00", "출근= ", "출근=08:20:00", "일자=2024-03-05;출근=08:00:00"};
        // Without everyRow the date shows only on a change. The unlisted third record is no row,
        // so the fourth still hides the date.
        QTest::newRow("date once a day")
            << 1 << Options{} << days
            << QStringList{head + "08:00:00  [정상]|", "|총무부|홍길동|08:10:00  [정상]|", "-", "|총무부|홍길동|08:20:00  [정상]|",
                           "2024-03-05|총무부|홍길동|08:00:00  [정상]|"};
        // With everyRow, each listed row repeats the date.
        QTest::newRow("date on every row")
            << 1 << Options{"", true} << days
            << QStringList{head + "08:00:00  [정상]|", head + "08:10:00  [정상]|", "-", head + "08:20:00  [정상]|",
                           "2024-03-05|총무부|홍길동|08:00:00  [정상]|"};
    }

    void rules()
    {
        QFETCH(int, kind);
        QFETCH(Options, options);
        QFETCH(QStringList, records);
        QFETCH(QStringList, expected);
        QCOMPARE(rows(kind, records, options), expected);
    }

    void alignments_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("expected");
        // The date is centred and department and name are left-aligned, then time cells are
        // centred and place cells left-aligned. A record without punches keeps the kind-0 layout.
        QTest::newRow("0") << 0 << "출근=08:00:00" << "CLLCCC";
        QTest::newRow("0, no punch") << 0 << "" << "CLLCCC";
        QTest::newRow("1") << 1 << "출근=08:00:00" << "CLLCL";
        QTest::newRow("2") << 2 << "퇴근=18:00:00" << "CLLCL";
        QTest::newRow("3") << 3 << "지각=00:10:00" << "CLLCCL";
        QTest::newRow("4") << 4 << "조퇴=00:10:00" << "CLLCCL";
        QTest::newRow("5") << 5 << "상태=결근" << "CLL";
        QTest::newRow("6") << 6 << "출근=08:00:00;상태=휴일" << "CLLCCC";
        QTest::newRow("7") << 7 << "퇴근=19:00:00;야근=01:00:00" << "CLLCCC";
        // Kind 8 gives the same alignments even for an empty record.
        QTest::newRow("8") << 8 << "" << "CLLCL";
    }

    void alignments()
    {
        QFETCH(int, kind);
        QFETCH(QString, record);
        QFETCH(QString, expected);
        QCOMPARE(aligns(kind, record), expected);
    }
};

QTEST_GUILESS_MAIN(TstListRules)
#include "tst_listrules.moc"
