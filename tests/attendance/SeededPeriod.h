#pragma once
// A seeded fixture of every rule shape: 40 users over 14 days (2024-03-04 to 2024-03-17) with
// punches from the day before to the day after, day, night, early-morning and late-window
// shifts, a shift that starts and ends at the same time, a template without times, a work type
// without template, roster moves, gaps and overlaps, free commuters, repeated punches, going-out
// and return codes, punches at random moments, company and personal holidays (one blank name),
// stored rows around and inside the period and saved corrections. The same seed gives the same
// tables.
#include "fixtures/AttendanceData.h"

#include <QRandomGenerator>
#include <QStringList>

namespace seeded {

inline const QString kFrom = QStringLiteral("2024-03-04");
inline const QString kTo = QStringLiteral("2024-03-17");
inline constexpr int kUsers = 40;

inline QString card(int i) { return QStringLiteral("%1").arg(0xA000 + i, 8, 16, QLatin1Char('0')).toUpper(); }

inline bool build(fixtures::AttendanceData& data, quint32 seed = 18)
{
    QRandomGenerator rnd(seed);
    auto pick = [&](int n) { return int(rnd.bounded(n)); };
    auto time = [&](int minutes, int seconds) {
        minutes = ((minutes % 1440) + 1440) % 1440;
        return QStringLiteral("%1:%2:%3").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds, 2, 10, QLatin1Char('0'));
    };

    bool ok = data.standardTerminals()
        && data.templates(R"(
            근무형식 평일구분 근태시작 근태종료 출근시각 퇴근시각 야근1시작 야근2시작 야근1시간_확장 야근2시간_확장 조출시작 조출시간 점심시간 출근중복 퇴근중복
            1교대    0       00:00:01 23:59:59 09:00:00 18:00:00 18:30:00 21:00:00 02:00:00       01:30:00       08:30:00 00:20:00 01:00:00 0        1
            1교대    1       00:00:01 23:59:59 09:00:00 13:00:00 13:00:00 00:00:00 00:00:00       00:00:00       08:00:00 00:00:00 00:00:00 1        1
            주간     0       05:00:00 23:00:00 08:00:00 17:00:00 17:00:00 21:00:00 04:00:00       01:30:00       07:30:00 00:00:00 01:00:00 1        0
            야간     0       19:00:00 18:59:59 22:00:00 06:00:00 06:00:00 00:00:00 02:00:00       00:00:00       21:00:00 00:30:00 01:00:00 0        1
            새벽     0       20:00:00 19:59:59 01:00:00 09:00:00 09:00:00 12:00:00 00:00:00       01:00:00       00:30:00 00:00:00 00:30:00 1        1
            늦은창   0       06:00:00 05:59:59 09:00:00 18:00:00 18:00:00 22:00:00 00:00:00       00:00:00       08:00:00 00:10:00 01:00:00 0        0
            늦은창   1       06:00:00 05:59:59 09:00:00 14:00:00 15:00:00 00:00:00 00:00:00       00:00:00       00:00:00 00:00:00 00:00:00 1        0
            평창     0       06:00:00 05:59:59 09:00:00 09:00:00 00:00:00 00:00:00 00:00:00       00:00:00       00:00:00 00:00:00 01:00:00 1        1
            빈칸     0       _        _        _        _        _        _        _              _              _        _        _        0        0
        )")
        && data.holidays("2024-03-06 회사휴일\n2024-03-15 _\n2024-03-18 다음날휴일");
    if (!ok)
        return false;

    // Each user's work types: shapes in turn, some with a move in the middle of the period, a gap,
    // an overlapping row or no roster at all.
    const QStringList types{"주간", "야간", "새벽", "늦은창", "1교대", "평창", "빈칸", "없는형식"};
    QStringList users, roster, personal, events, stored, corrections;
    for (int i = 0; i < kUsers; ++i) {
        const QString c = card(i);
        const bool free = i % 13 == 5;
        QString name = QStringLiteral("사용자%1").arg(i);
        if (i == 7)
            name = QStringLiteral("O'Neil"); // an apostrophe, bound as it stands
        if (i == 8)
            name = QStringLiteral("긴이름긴이름긴이름긴이름");
        users << QStringLiteral("%1 %2 001 %3").arg(c, name).arg(free ? 1 : 0);
        const QString type = types.at(i % types.size());
        if (i % 10 == 9)
            ; // no roster: the standard rule under conditions 1 and 2, "근무편성" under 0
        else if (i % 5 == 1)
            roster << QStringLiteral("%1 2024-03-01 2024-03-10 %2").arg(c, type)
                   << QStringLiteral("%1 2024-03-11 2024-03-31 %2").arg(c, types.at((i + 3) % 4));
        else if (i % 7 == 2)
            roster << QStringLiteral("%1 2024-03-01 2024-03-07 %2").arg(c, type)
                   << QStringLiteral("%1 2024-03-10 2024-03-31 %2").arg(c, type);
        else if (i % 11 == 3)
            roster << QStringLiteral("%1 2024-03-09 2024-03-12 야간").arg(c)
                   << QStringLiteral("%1 2024-02-01 2024-04-30 %2").arg(c, type);
        else
            roster << QStringLiteral("%1 2024-02-01 2024-04-30 %2").arg(c, type);
        if (pick(3) == 0)
            personal << QStringLiteral("%1 2024-03-%2 %3")
                            .arg(c)
                            .arg(4 + pick(14), 2, 10, QLatin1Char('0'))
                            .arg(pick(4) == 0 ? QStringLiteral("여름휴가대체휴무일지정") : QStringLiteral("연차"));

        // Punches from the day before the period to the day after it.
        static const int starts[] = {8 * 60, 22 * 60, 60, 9 * 60, 9 * 60, 9 * 60, 9 * 60, 9 * 60};
        static const int ends[] = {17 * 60, 6 * 60, 9 * 60, 18 * 60, 18 * 60, 9 * 60, 18 * 60, 18 * 60};
        const int start = starts[i % 8], end = ends[i % 8];
        for (int d = 3; d <= 18; ++d) {
            const QString day = QStringLiteral("2024-03-%1").arg(d, 2, 10, QLatin1Char('0'));
            const QString next = QStringLiteral("2024-03-%1").arg(d + 1, 2, 10, QLatin1Char('0'));
            if (pick(8) == 0)
                continue; // a day off
            const int in = start - 90 + pick(150);
            const int out = end - 120 + pick(400);
            const QString inDay = in < 0 ? QStringLiteral("2024-03-%1").arg(d - 1, 2, 10, QLatin1Char('0')) : day;
            const QString outDay = end < start || out >= 1440 ? next : day;
            const QString inTerm = pick(4) == 0 ? QStringLiteral("T02 01") : QStringLiteral("T01 01");
            const QString outTerm = pick(4) == 0 ? QStringLiteral("T03 02") : QStringLiteral("T01 02");
            if (pick(6) != 0)
                events << QStringLiteral("%1 %2 %3 %4").arg(c, inDay, time(in, pick(60)), inTerm);
            if (pick(12) == 0) // a repeated check-in
                events << QStringLiteral("%1 %2 %3 %4").arg(c, inDay, time(in + 1 + pick(30), 0), inTerm);
            if (pick(6) != 0)
                events << QStringLiteral("%1 %2 %3 %4").arg(c, outDay, time(out, pick(60)), outTerm);
            if (pick(12) == 0) // a repeated check-out
                events << QStringLiteral("%1 %2 %3 T01 02").arg(c, outDay, time(out + 1 + pick(60), 0));
            if (pick(5) == 0) { // going out and back
                const int away = start + 120 + pick(240);
                if (pick(4) != 0)
                    events << QStringLiteral("%1 %2 %3 T01 03").arg(c, day, time(away, 0));
                if (pick(4) != 0)
                    events << QStringLiteral("%1 %2 %3 T01 04").arg(c, day, time(away + pick(120) - 20, 0));
            }
            if (pick(7) == 0) // a punch at any moment, of any terminal
                events << QStringLiteral("%1 %2 %3 T0%4 0%5").arg(c, day, time(pick(1440), pick(60))).arg(pick(4)).arg(1 + pick(4));
        }
        if (i == 2) // an early-morning check-in of the evening before a day without roster
            events << QStringLiteral("%1 2024-03-07 23:40:00 T01 01").arg(c);
        if (i == 11)
            events << QStringLiteral("%1 2024-03-05 25:10:00 T01 01").arg(c); // no time: "일자오류"
        if (pick(4) == 0)
            stored << QStringLiteral("%1 2024-03-03 T01 %2 %3 _").arg(c, time(start - 10, 0), QStringLiteral("_"));
        if (pick(5) == 0)
            stored << QStringLiteral("%1 2024-03-18 T01 _ %2 %3").arg(c, time(end, 0), QStringLiteral("05:00:00"));
        if (pick(5) == 0)
            stored << QStringLiteral("%1 2024-03-%2 T09 07:00:00 07:00:00 _").arg(c).arg(4 + pick(14), 2, 10, QLatin1Char('0'));
        if (pick(6) == 0)
            corrections << QStringLiteral("%1 %2 2024-03-%3 08:58:00 18:02:00 _ _ _ 수정 %4 1 0 00:10:00 %5")
                               .arg(c, QStringLiteral("수정자%1").arg(i))
                               .arg(3 + pick(16), 2, 10, QLatin1Char('0'))
                               .arg(pick(2) ? QStringLiteral("2024-03-05") : QStringLiteral("'2024-3-5'"))
                               .arg(pick(2) ? QStringLiteral("08:00:00") : QStringLiteral("_"));
    }
    return data.users(users.join('\n')) && data.roster(roster.join('\n')) && data.personalHolidays(personal.join('\n'))
        && data.events(events.join('\n'))
        && data.attendance("카드번호 출근일자 단말기코드 출근시각 퇴근시각 야근시간\n" + stored.join('\n'))
        && data.rows(QStringLiteral("근태누적수정"),
                     "카드번호 사용자명 출근일자 출근시각 퇴근시각 지각시간 조퇴시간 야근시간 결근휴무 퇴근일자 출근중복 퇴근중복 심야시간 "
                     "근무시간\n"
                         + corrections.join('\n'));
}

} // namespace seeded
