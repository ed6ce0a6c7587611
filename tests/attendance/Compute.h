#pragma once
// Running the computation in tests and reading what it gave.
#include "attendance/DailyAttendance.h"
#include "core/TimeText.h"
#include "fixtures/StatementOrderPass.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace testing {

inline attendance::ComputationResult compute(const QString& from, const QString& to, bool autoIn = false,
                                             bool autoOut = false, const attendance::ComputationCallbacks& callbacks = {})
{
    attendance::DailyAttendance engine;
    return engine.run({from, to, autoIn, autoOut}, callbacks);
}

// The list's rows as "day|time|card|name|remark".
inline QStringList problems(const QVector<attendance::ProblemRow>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << QStringList{r.day, r.time, r.card, r.name, r.remark}.join('|');
    return out;
}

inline QStringList problems(const QVector<fixtures::StatementOrderRow>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << QStringList{r.day, r.time, r.card, r.name, r.remark}.join('|');
    return out;
}

// Whether a list that never filled up is numbered 1, 2, ...
inline bool numbersRun(const QVector<attendance::ProblemRow>& rows)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).number != i + 1)
            return false;
    return true;
}

// Whether every time column of attendanceTable()'s rows is one blank or "HH:mm:ss" and every
// scheduled in-out text one blank or two times run together; the first offending row otherwise.
inline QString badTimeColumn(const QStringList& table)
{
    static const QRegularExpression time("^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$");
    static const QRegularExpression twoTimes("^[0-2][0-9]:[0-5][0-9]:[0-5][0-9][0-2][0-9]:[0-5][0-9]:[0-5][0-9]$");
    // Fields: 0 card, 1 name, 2 day, 3 terminal, 4 in, 5 in repeat, 6 out day, 7 out, 8 out repeat,
    // 9 late, 10 leave, 11 ot1, 12 ot2, 13 status, 14 early, 15 work, 16 edit, 17 base, 18 extra,
    // 19 lunch, 20 scheduled.
    for (const QString& line : table) {
        const QStringList f = line.split('|');
        for (int i : {4, 7, 9, 10, 11, 12, 14, 15, 17, 18, 19})
            if (f.value(i) != " " && !time.match(f.value(i)).hasMatch())
                return line;
        if (f.value(20) != " " && !twoTimes.match(f.value(20)).hasMatch())
            return line;
    }
    return QString();
}

// Card and day of each row: a repeated pair is a fault.
inline bool keysUnique(const QStringList& table)
{
    QSet<QString> keys;
    for (const QString& line : table) {
        const QString key = line.section('|', 0, 0) + '|' + line.section('|', 2, 2);
        if (keys.contains(key))
            return false;
        keys.insert(key);
    }
    return true;
}

} // namespace testing
