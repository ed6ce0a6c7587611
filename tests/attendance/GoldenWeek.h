#pragma once
// The golden week: 2024-03-04 (Monday) to 2024-03-10 (Sunday), unit 10 minutes, roster
// condition 0, no site. Five users:
//   A 0000000A 김주간   day shift 주간 (Saturday template of its own)
//   B 0000000B 이야간   night shift 야간, check-outs after midnight (one on 03-04 closing the
//                       stored 03-03 row, one on 03-11, after the period)
//   C 0000000C 박이동   night shift from 03-06 only: a check-in after midnight moves to a day
//                       without roster
//   D 0000000D 최자유   free commuter
//   E 0000000E (long)   no punches; personal holidays, one with a blank name, one with a long name
// The expected rows below were worked out by hand from the rules; each names the rule it shows.
#include "fixtures/AttendanceData.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace golden {

inline const QString kFrom = QStringLiteral("2024-03-04");
inline const QString kTo = QStringLiteral("2024-03-10");

inline bool build(fixtures::AttendanceData& data)
{
    data.settings(10, 0);
    return data.standardTerminals()
        && data.users(R"(
            0000000A 김주간 001 0
            0000000B 이야간 001 0
            0000000C 박이동 001 0
            0000000D 최자유 001 1
            0000000E 정휴무정휴무정휴무정휴무 001 0
        )")
        && data.templates(R"(
            근무형식 평일구분 근태시작 근태종료 출근시각 퇴근시각 야근1시작 야근1시간_확장 조출시작 조출시간 점심시간 출근중복 퇴근중복
            주간     0       00:00:01 23:59:59 09:00:00 18:00:00 18:30:00 02:00:00       08:30:00 00:20:00 01:00:00 0        1
            주간     1       00:00:01 23:59:59 09:00:00 13:00:00 13:30:00 00:00:00       00:00:00 00:00:00 00:00:00 0        1
            야간     0       19:00:00 18:59:59 22:00:00 06:00:00 06:00:00 02:00:00       21:30:00 00:00:00 01:00:00 1        0
        )")
        && data.roster(R"(
            0000000A 2024-03-01 2024-03-31 주간
            0000000B 2024-03-01 2024-03-31 야간
            0000000C 2024-03-06 2024-03-31 야간
        )")
        && data.holidays("2024-03-08 창립기념일")
        && data.personalHolidays(R"(
            0000000A 2024-03-07 연차
            0000000E 2024-03-05 _
            0000000E 2024-03-06 여름휴가대체휴무일지정
            0000000E 2024-03-08 병가
        )")
        && data.attendance(R"(
            카드번호 출근일자   단말기코드 사용자명 출근시각 퇴근시각 기본근무 점심시간 출퇴근시간
            0000000B 2024-03-03 T01        이야간   21:55:00 _        07:00:00 01:00:00 22:00:0006:00:00
            0000000A 2024-03-04 T01        김주간   07:00:00 07:01:00 _        _        _
            0000000A 2024-03-02 T01        김주간   08:00:00 17:00:00 _        _        _
            0000000E 2024-03-11 T01        정휴무   08:00:00 17:00:00 _        _        _
        )")
        && data.events(R"(
            # A: day shift
            0000000A 2024-03-04 08:52:10 T01 01
            0000000A 2024-03-04 18:07:55 T01 02
            0000000A 2024-03-05 09:05:00 T01 01
            0000000A 2024-03-05 09:12:00 T02 01
            0000000A 2024-03-05 20:17:45 T03 02
            0000000A 2024-03-05 21:10:00 T01 02
            0000000A 2024-03-06 12:00:00 T03 02
            0000000A 2024-03-06 12:43:00 T02 01
            0000000A 2024-03-07 08:10:00 T01 01
            0000000A 2024-03-07 19:45:00 T01 02
            0000000A 2024-03-09 08:00:00 T01 01
            0000000A 2024-03-09 14:25:00 T01 02
            # B: night shift
            0000000B 2024-03-04 05:50:00 T03 02
            0000000B 2024-03-04 21:40:00 T01 01
            0000000B 2024-03-05 07:12:40 T03 02
            0000000B 2024-03-05 22:05:00 T01 01
            0000000B 2024-03-05 22:31:00 T02 01
            0000000B 2024-03-06 06:30:00 T03 02
            0000000B 2024-03-06 08:45:00 T01 02
            0000000B 2024-03-06 21:58:00 T01 01
            0000000B 2024-03-07 09:30:00 T03 02
            0000000B 2024-03-07 22:00:00 T01 01
            0000000B 2024-03-08 06:00:00 T03 02
            0000000B 2024-03-08 22:20:00 T01 01
            0000000B 2024-03-09 06:10:00 T03 02
            0000000B 2024-03-10 21:50:00 T01 01
            0000000B 2024-03-11 06:20:00 T03 02
            0000000B 2024-03-11 21:45:00 T01 01
            # C: roster from 03-06
            0000000C 2024-03-04 09:00:00 T01 01
            0000000C 2024-03-06 00:30:00 T01 01
            0000000C 2024-03-06 22:10:00 T01 01
            0000000C 2024-03-07 05:30:00 T01 02
            0000000C 2024-03-10 06:05:00 T03 02
            # D: free commuter
            0000000D 2024-03-04 09:00:00 T01 01
            0000000D 2024-03-04 13:00:00 T02 01
            0000000D 2024-03-04 18:30:00 T03 02
            0000000D 2024-03-05 17:00:00 T01 02
            # Not read: a meal terminal, the day before the period, two days after it, a going-out code
            0000000A 2024-03-08 12:00:00 T00 01
            0000000A 2024-03-03 09:00:00 T01 01
            0000000E 2024-03-12 09:00:00 T01 01
            0000000A 2024-03-10 10:00:00 T01 03
        )");
}

// One row of 근태누적 as fixtures::attendanceTable() reads it: the keys, then the columns named in
// `values` ("term=T01 in=08:52:10 ..."; "_" is one blank), every other column at the table's
// default (one blank, 0).
inline QString row(const QString& card, const QString& name, const QString& day, const QString& values)
{
    static const QStringList keys{"term", "in", "inDup", "outDay", "out", "outDup", "late", "leave", "ot1", "ot2",
                                  "status", "early", "work", "edit", "base", "extra", "lunch", "sched"};
    QMap<QString, QString> v;
    for (const QString& pair : values.split(' ', Qt::SkipEmptyParts)) {
        const QString k = pair.section('=', 0, 0), x = pair.section('=', 1);
        Q_ASSERT(keys.contains(k));
        v.insert(k, x == "_" ? " " : x);
    }
    QStringList fields{card, name, day};
    for (const QString& k : keys) {
        const bool number = k == "inDup" || k == "outDup" || k == "edit";
        fields << v.value(k, number ? "0" : " ");
    }
    return fields.join('|');
}

// A day without punches: the absence fill's row, completed by the totals (초과근무 " ").
inline QString absent(const QString& card, const QString& name, const QString& day, const QString& status)
{
    return row(card, name, day, "status=" + status);
}

inline QStringList expectedRows()
{
    const QString a = "0000000A", b = "0000000B", c = "0000000C", d = "0000000D", e = "0000000E";
    const QString an = "김주간", bn = "이야간", cn = "박이동", dn = "최자유";
    const QString en = "정휴무정휴무정휴무정"; // 사용자명 cut to 20 bytes of the code page
    const QString day = "base=08:00:00 lunch=01:00:00 sched=09:00:0018:00:00";
    const QString night = "base=07:00:00 lunch=01:00:00 sched=22:00:0006:00:00";
    return {
        // A, before the period: not the computation's.
        row(a, an, "2024-03-02", "term=T01 in=08:00:00 out=17:00:00"),
        // A 03-04 (the stored row of the period is rebuilt): check-in 08:52:10 in the early part
        // but after 조출시작 08:30 (no early arrival); check-out 18:07:55 after the shift end and
        // before 야근1시작 18:30 (no overtime). Work 08:52→18:07 = 555, R 550 - lunch 60 = 490.
        row(a, an, "2024-03-04", "term=T01 in=08:52:10 out=18:07:55 work=08:10:00 " + day),
        // A 03-05: check-in 09:05 late 5 min, R 0 -> 00:00:00; the second check-in 09:12 (T02) is
        // kept out by 출근중복 0. Check-out 20:17:45: overtime 18:30→20:17 = 107, R 100 = 01:40
        // under the cap; 21:10 replaces it by 퇴근중복 1: 160, R 160 = 02:40, capped 02:00:00.
        // Work 09:05→21:10 = 725, R 720 - 60 = 660; extra = 야근 02:00.
        row(a, an, "2024-03-05", "term=T01 in=09:05:00 out=21:10:00 late=00:00:00 ot1=02:00:00 work=11:00:00 extra=02:00:00 " + day),
        // A 03-06, the first punch a check-out: 12:00 (T03) inserts the row, early leave 12:00→18:00
        // = 360; the check-in 12:43 (T02) updates it (no check-in stored yet): late 223, R 220.
        // Work: the check-out is not after the check-in, so it counts on the next day:
        // 12:43→12:00+1d = 1397, R 1390 - 60 = 1330 = 22:10.
        row(a, an, "2024-03-06", "term=T02 in=12:43:00 out=12:00:00 late=03:40:00 leave=06:00:00 work=22:10:00 " + day),
        // A 03-07, personal holiday "연차": check-in 08:10 is 20 min before 조출시작 -> early
        // arrival 00:20:00 (not after the cap 00:20), kept on a holiday; the check-out 19:45 would
        // be overtime 01:10 but a holiday blanks it. Work 08:10→19:45 = 695, R 690 - 60 = 630;
        // extra = 조기출근 00:20.
        row(a, an, "2024-03-07", "term=T01 in=08:10:00 out=19:45:00 status=연차 early=00:20:00 work=10:30:00 extra=00:20:00 " + day),
        // A 03-08, company holiday, no punch: the holiday's name.
        absent(a, an, "2024-03-08", "창립기념일"),
        // A 03-09, Saturday template (09:00-13:00, 야근1시작 13:30, no cap, no lunch, 조출시작 not
        // set): check-in 08:00 early without early arrival; check-out 14:25: 13:30→14:25 = 55,
        // R 50. Work 08:00→14:25 = 385, R 380 - 0.
        row(a, an, "2024-03-09",
            "term=T01 in=08:00:00 out=14:25:00 ot1=00:50:00 work=06:20:00 extra=00:50:00 base=04:00:00 lunch=00:00:00 "
            "sched=09:00:0013:00:00"),
        // A 03-10, a Sunday no table names: absent.
        absent(a, an, "2024-03-10", "결근"),

        // B 03-03, the stored row before the period: the check-out of 03-04 05:50 moves back to it
        // (night shift, after midnight), early leave 05:50→06:00 = 10; only the check-out columns
        // change (퇴근중복 0, no check-out stored yet).
        row(b, bn, "2024-03-03", "term=T03 in=21:55:00 out=05:50:00 leave=00:10:00 " + night),
        // B 03-04: check-in 21:40 early (조출시작 21:30 not reached); check-out 03-05 07:12:40 moves
        // back: overtime 06:00→07:12 = 72, R 70, under the cap 02:00. Work 21:40→07:12 = 572, R 570
        // - 60 = 510.
        row(b, bn, "2024-03-04", "term=T03 in=21:40:00 out=07:12:40 ot1=01:10:00 work=08:30:00 extra=01:10:00 " + night),
        // B 03-05: check-in 22:05 late 5, R 0; 22:31 (T02) replaces it by 출근중복 1: late 31, R 30.
        // Check-out 03-06 06:30: overtime 30; 08:45 is kept out by 퇴근중복 0. Work 22:31→06:30 =
        // 479, R 470 - 60 = 410.
        row(b, bn, "2024-03-05",
            "term=T03 in=22:31:00 out=06:30:00 late=00:30:00 ot1=00:30:00 work=06:50:00 extra=00:30:00 " + night),
        // B 03-06: check-out 03-07 09:30: overtime 210, capped at 02:00:00. Work 21:58→09:30 = 692,
        // R 690 - 60 = 630.
        row(b, bn, "2024-03-06", "term=T03 in=21:58:00 out=09:30:00 ot1=02:00:00 work=10:30:00 extra=02:00:00 " + night),
        // B 03-07: check-in exactly at 출근시각 counts as early (no lateness); check-out exactly at
        // the shift end: early leave 00:00:00, no overtime. Work 480 - 60.
        row(b, bn, "2024-03-07", "term=T03 in=22:00:00 out=06:00:00 leave=00:00:00 work=07:00:00 " + night),
        // B 03-08, company holiday: the check-in's lateness (20) and the check-out's overtime (10,
        // from 03-09, a Saturday using the weekday template) are blanked, the status is the
        // holiday. Work 22:20→06:10 = 470, R 470 - 60 = 410.
        row(b, bn, "2024-03-08", "term=T03 in=22:20:00 out=06:10:00 status=창립기념일 work=06:50:00 " + night),
        // B 03-09: no punch of its own (the 06:10 check-out belongs to 03-08): absent.
        absent(b, bn, "2024-03-09", "결근"),
        // B 03-10: check-out 03-11 06:20 (read: the query runs to the day after the end) moves
        // back: overtime 20. The check-in 03-11 21:45 is after the end: not stored. Work 21:50→
        // 06:20 = 510, R 510 - 60 = 450.
        row(b, bn, "2024-03-10", "term=T03 in=21:50:00 out=06:20:00 ot1=00:20:00 work=07:30:00 extra=00:20:00 " + night),

        // C 03-04: the check-in 09:00 has no roster (condition 0): listed only, then absent.
        absent(c, cn, "2024-03-04", "결근"),
        // C 03-05: the check-in 03-06 00:30 is after midnight of a night shift and moves to 03-05,
        // which has no roster: stored there with the problem word, no measure, the scheduled
        // values of 03-06's rule. Totals: a check-in only and no automatic box: no work time.
        row(c, cn, "2024-03-05", "term=T01 in=00:30:00 status=근무편성 " + night),
        // C 03-06: check-in 22:10 late 10; check-out 03-07 05:30 moves back, early leave 30. Work
        // 22:10→05:30 = 440, R 440 - 60 = 380.
        row(c, cn, "2024-03-06", "term=T01 in=22:10:00 out=05:30:00 late=00:10:00 leave=00:30:00 work=06:20:00 " + night),
        absent(c, cn, "2024-03-07", "결근"),
        absent(c, cn, "2024-03-08", "창립기념일"),
        // C 03-09: only a check-out (03-10 06:05, T03), moved back: overtime 06:00→06:05 = 5, R 0 =
        // 00:00:00 (a value, so not blank); no check-in, no work time; extra 0 -> " ".
        row(c, cn, "2024-03-09", "term=T03 out=06:05:00 ot1=00:00:00 " + night),
        absent(c, cn, "2024-03-10", "결근"),

        // D 03-04, free commuter: check-in 09:00 makes the row (점심시간 00:00:00, no status, no
        // schedule); 13:00 changes nothing; 18:30 writes the check-out; 03-05 17:00 is 32 hours
        // after the last check-in, so it rewrites this row (T01). Work 09:00→17:00 = 480 - 0.
        row(d, dn, "2024-03-04", "term=T01 in=09:00:00 out=17:00:00 work=08:00:00 lunch=00:00:00"),
        // D's other days: one blank, but the company holiday's name.
        absent(d, dn, "2024-03-05", "_"),
        absent(d, dn, "2024-03-06", "_"),
        absent(d, dn, "2024-03-07", "_"),
        absent(d, dn, "2024-03-08", "창립기념일"),
        absent(d, dn, "2024-03-09", "_"),
        absent(d, dn, "2024-03-10", "_"),

        // E: no punch at all.
        absent(e, en, "2024-03-04", "결근"),
        // A personal holiday with a blank name names nothing.
        absent(e, en, "2024-03-05", "결근"),
        // A name of 22 bytes is cut to the column's 20.
        absent(e, en, "2024-03-06", "여름휴가대체휴무일지"),
        absent(e, en, "2024-03-07", "결근"),
        // A personal holiday on the company holiday: the personal name.
        absent(e, en, "2024-03-08", "병가"),
        absent(e, en, "2024-03-09", "결근"),
        absent(e, en, "2024-03-10", "결근"),
        // E, after the period: not the computation's.
        row(e, "정휴무", "2024-03-11", "term=T01 in=08:00:00 out=17:00:00"),
    };
}

// The problem list: day, time, card, name, remark of every handled punch, in punch order.
inline QStringList expectedProblems()
{
    return {
        "2024-03-04|08:52:10|0000000A|김주간|출근 ",
        "2024-03-04|18:07:55|0000000A|김주간|퇴근 ",
        "2024-03-05|09:05:00|0000000A|김주간|출근 ",
        "2024-03-05|09:12:00|0000000A|김주간|출근 ", // kept out by the repeat rule, listed all the same
        "2024-03-05|20:17:45|0000000A|김주간|퇴근 ",
        "2024-03-05|21:10:00|0000000A|김주간|퇴근 ",
        "2024-03-06|12:00:00|0000000A|김주간|퇴근 ",
        "2024-03-06|12:43:00|0000000A|김주간|출근 ",
        "2024-03-07|08:10:00|0000000A|김주간|출근/연차",
        "2024-03-07|19:45:00|0000000A|김주간|퇴근/연차",
        "2024-03-09|08:00:00|0000000A|김주간|출근 ",
        "2024-03-09|14:25:00|0000000A|김주간|퇴근 ",
        // A punch stored for another day shows its own date.
        "2024-03-03|05:50:00|0000000B|이야간|퇴근(2024-03-04)",
        "2024-03-04|21:40:00|0000000B|이야간|출근 ",
        "2024-03-04|07:12:40|0000000B|이야간|퇴근(2024-03-05)",
        "2024-03-05|22:05:00|0000000B|이야간|출근 ",
        "2024-03-05|22:31:00|0000000B|이야간|출근 ",
        "2024-03-05|06:30:00|0000000B|이야간|퇴근(2024-03-06)",
        "2024-03-05|08:45:00|0000000B|이야간|퇴근(2024-03-06)",
        "2024-03-06|21:58:00|0000000B|이야간|출근 ",
        "2024-03-06|09:30:00|0000000B|이야간|퇴근(2024-03-07)",
        "2024-03-07|22:00:00|0000000B|이야간|출근 ",
        "2024-03-07|06:00:00|0000000B|이야간|퇴근(2024-03-08)",
        "2024-03-08|22:20:00|0000000B|이야간|출근/창립기념일",
        "2024-03-08|06:10:00|0000000B|이야간|퇴근/창립기념일 (2024-03-09)",
        "2024-03-10|21:50:00|0000000B|이야간|출근 ",
        "2024-03-10|06:20:00|0000000B|이야간|퇴근(2024-03-11)",
        // No roster: the punch's own date and time, the fixed remark.
        "2024-03-04|09:00:00|0000000C|박이동| 근무편성/근무시간점검",
        "2024-03-05|00:30:00|0000000C|박이동|출근/근무편성 (2024-03-06)",
        "2024-03-06|22:10:00|0000000C|박이동|출근 ",
        "2024-03-06|05:30:00|0000000C|박이동|퇴근(2024-03-07)",
        "2024-03-09|06:05:00|0000000C|박이동|퇴근(2024-03-10)",
        "2024-03-04|09:00:00|0000000D|최자유|출근/자유출퇴근",
        "2024-03-04|13:00:00|0000000D|최자유|출근/자유출퇴근",
        "2024-03-04|18:30:00|0000000D|최자유|퇴근/자유출퇴근",
        "2024-03-04|17:00:00|0000000D|최자유|퇴근/자유출퇴근",
    };
}

} // namespace golden
