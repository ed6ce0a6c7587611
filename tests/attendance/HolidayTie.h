#pragma once
// Two personal holidays of one card on one day, as an older database (its 개인휴일코드 without
// the counter and without indexes) may hold them: 출장 stored first and 병가 last, among the
// March holidays of 28 other cards. PostgreSQL's sort of these rows by the day alone puts 병가
// before 출장; the first row stored is 출장.
#include "attendance/HolidayNames.h"
#include "core/Database.h"
#include "core/db/Dialect.h"
#include "core/db/Schema.h"
#include "fixtures/TestDatabase.h"

#include <QStringList>

namespace holidaytie {

inline const QString kCard = QStringLiteral("0000000X");
inline const QString kDay = QStringLiteral("2024-03-11");
constexpr int kRows = 30;

// Makes 개인휴일코드 again as an older database has it and stores the rows in their order.
inline bool storeInOlderTable()
{
    const core::db::Dialect dialect = core::db::Dialect::of(core::mainConn());
    if (!fixtures::run(QStringLiteral("DROP TABLE 개인휴일코드")))
        return false;
    for (const QString& sql :
         dialect.createTable(QStringLiteral("개인휴일코드"), core::db::table(QStringLiteral("개인휴일코드")).firstColumns()))
        if (!fixtures::run(sql))
            return false;
    for (int i = 0; i < kRows; ++i) {
        QVariantList row{QStringLiteral("0000%1").arg(i, 4, 10, QLatin1Char('0')),
                         QStringLiteral("2024-03-%1").arg(1 + (i * i * 7 + i * 3) % 28, 2, 10, QLatin1Char('0')),
                         QStringLiteral("연차")};
        if (i == 1 || i == kRows - 1) // both fall on the 11th
            row = {kCard, kDay, i == 1 ? QStringLiteral("출장") : QStringLiteral("병가")};
        if (!fixtures::run(QStringLiteral("INSERT INTO 개인휴일코드 (카드번호, 휴일일자, 휴일내역) VALUES (?, ?, ?)"), row))
            return false;
    }
    return true;
}

// What start-up left: the columns (in lower case), the number of rows, the card's rows of the
// day by the counter, and the day's name through the period's preload and through the lookup
// of one day.
inline QStringList readBack()
{
    QStringList out{fixtures::columnNames(core::mainConn(), QStringLiteral("개인휴일코드")).join(u',').toLower(),
                    QString::number(fixtures::rowCount(core::mainConn(), QStringLiteral("개인휴일코드")))};
    out << fixtures::rows(core::mainConn(),
                          QStringLiteral("SELECT ID, 휴일내역 FROM 개인휴일코드 WHERE 카드번호 = ? AND 휴일일자 = ? ORDER BY ID"),
                          {kCard, kDay});
    attendance::HolidayNames period(core::mainConn());
    out << (period.preload(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"))
                ? period.GetPersonalHolidayName(kCard, kDay)
                : QStringLiteral("no preload"));
    attendance::HolidayNames oneDay(core::mainConn());
    out << oneDay.GetPersonalHolidayName(kCard, kDay);
    return out;
}

// readBack() of an upgraded table: every row kept and numbered as stored, 출장 the day's name.
inline QStringList firstStoredNamesTheDay()
{
    return {QStringLiteral("id,카드번호,휴일일자,휴일내역"), QString::number(kRows), QStringLiteral("2|출장"),
            QStringLiteral("%1|병가").arg(kRows), QStringLiteral("출장"), QStringLiteral("출장")};
}

} // namespace holidaytie
