#pragma once
// The tables of the review windows' tests: three departments (two of one name), four users (one
// without a department row), their March rows in 근태누적 stored out of the lists' order, and
// readers of what the windows wrote.
#include "core/Database.h"
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "core/db/Schema.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/TestDatabase.h"

#include <QStringList>

namespace testing {

inline bool reviewCodes(fixtures::AttendanceData& data)
{
    return data.rows("부서코드", "부서코드 부서명\n001 총무\n002 영업\n003 영업")
        && data.users("0000A1B2 김철수 001\n0000A1B3 이영희 002\n0000A1B4 박민수 003\n0000A1B5 최가람 009");
}

// Eight rows of March; 김철수's day 5 corrected by hand, 이영희's day 4 filled in automatically.
inline bool reviewRows(fixtures::AttendanceData& data)
{
    return data.rows("근태누적", R"(
        카드번호 사용자명 출근일자   단말기코드 출근시각 퇴근시각 퇴근일자   지각시간 조퇴시간 야근시간 심야시간 결근휴무 편집확인 근무시간 점심시간 출퇴근시간
        0000A1B3 이영희   2024-03-05 T01        09:10:00 18:00:00 2024-03-05 00:10:00 _        _        _        _        0        07:50:00 01:00:00 09:00:0018:00:00
        0000A1B2 김철수   2024-03-05 T01        08:59:30 _        _          _        _        _        _        '[수정]'  2        08:00:00 01:00:00 09:00:0018:00:00
        0000A1B4 박민수   2024-03-04 T01        08:50:00 18:40:00 2024-03-04 _        _        00:10:00 _        _        0        08:00:00 01:00:00 09:00:0018:00:00
        0000A1B2 김철수   2024-03-04 T01        08:55:00 18:05:00 2024-03-04 _        _        _        _        _        0        08:00:00 01:00:00 09:00:0018:00:00
        0000A1B3 이영희   2024-03-04 T01        09:00:00 18:00:00 2024-03-04 _        _        _        _        _        1        08:00:00 01:00:00 09:00:0018:00:00
        0000A1B5 최가람   2024-03-04 T01        09:00:00 18:00:00 2024-03-04 _        _        _        _        _        0        08:00:00 01:00:00 09:00:0018:00:00
        0000A1B2 김철수   2024-03-06 T01        _        _        _          _        _        _        _        결근     0        _        01:00:00 09:00:0018:00:00
        0000A1B4 박민수   2024-02-29 T01        08:50:00 18:40:00 2024-02-29 _        _        _        _        _        0        08:00:00 01:00:00 09:00:0018:00:00
    )");
}

// A row of a table by card and day: the columns of 근태누적 but ID joined by "|" (one line per
// row found).
inline QStringList storedRows(const QString& table, const QString& card, const QString& day)
{
    QStringList names;
    for (const core::db::Column& c : core::db::table(table).columns)
        if (c.name != QLatin1String("ID"))
            names << c.name;
    return fixtures::rows(core::mainConn(),
                          QStringLiteral("SELECT %1 FROM %2 WHERE 카드번호 = ? AND 출근일자 = ? ORDER BY ID")
                              .arg(names.join(", "), table),
                          {card, day});
}

// One column of the first row of a table by card and day ("" when there is none).
inline QString storedValue(const QString& table, const QString& column, const QString& card, const QString& day)
{
    const QStringList r = fixtures::rows(core::mainConn(),
                                         QStringLiteral("SELECT %1 FROM %2 WHERE 카드번호 = ? AND 출근일자 = ? ORDER BY ID")
                                             .arg(column, table),
                                         {card, day});
    return r.value(0);
}

// The review windows' case: the clock at 2024-04-01 09:00, an administrator, the codes and rows.
inline bool openReviewCase(fixtures::TestHome& home, fixtures::AttendanceData& data)
{
    home.setNow(QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
    core::G().gOperatorGrade = "0";
    return data.open(home) && reviewCodes(data) && reviewRows(data);
}

// What the result list hands to the correction windows: March 2024 and one card.
inline void handOver(const QString& card)
{
    auto& g = core::G();
    g.gResultFromDate = "2024-03-01";
    g.gResultToDate = "2024-03-31";
    g.gResultCardNo = card;
}

template <class T>
T* openWindow(const QString& name)
{
    return dynamic_cast<T*>(core::ShowChildForm(name));
}

} // namespace testing
