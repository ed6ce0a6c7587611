#pragma once
// What the report tests share: a program folder with a database of every table, rows inserted with
// bound values, the report window's choices without widgets, a writer table that records its
// calls, and the rows a report query gives on the fixture.
#include "core/Database.h"
#include "core/ReportWriters.h"
#include "core/lunar/Convlunar.h"
#include "core/xlsx/XlsxReader.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/RecordingViewer.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"
#include "reports/RunSelectedReport.h"

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace reportfix {

// The window's choices as the writers read them.
class Choices : public core::ReportWindowState {
public:
    QString from = QStringLiteral("2024-03-01");
    QString to = QStringLiteral("2024-03-31");
    QString department = QStringLiteral("[모든부서]");
    QString employee = QStringLiteral("[전직원]");
    bool everyRow = false;
    bool skip = false;

    QString fromDate() const override { return from; }
    QString toDate() const override { return to; }
    QString departmentEntry() const override { return department; }
    QString employeeEntry() const override { return employee; }
    bool dateOnEveryRow() const override { return everyRow; }
    bool skipWithoutTimes() const override { return skip; }
    const core::Convlunar& lunar() const override { return lunar_; }

private:
    core::Convlunar lunar_;
};

// A writer table whose every name records the call.
struct Call {
    QString writer;
    core::ReportCall call;
};
class RecordingWriters : public core::ReportWriters {
public:
    RecordingWriters()
    {
        for (const QString& name : {core::writers::kList, core::writers::kList00292, core::writers::kList00314,
                                    core::writers::kRoomExits00544, core::writers::kMonthly00260,
                                    core::writers::kPerPerson, core::writers::kPerPerson80004,
                                    core::writers::kPerPerson00314, core::writers::kMonthly,
                                    core::writers::kAllowance9999A, core::writers::kSiteExport})
            add(name, [this, name](const core::ReportCall& c) { calls.append({name, c}); });
    }
    QList<Call> calls;
};

// A program folder with a database of every table, opened as the main connection; the tables
// are written with the attendance builder.
class ReportHome {
public:
    ReportHome()
    {
        if (!data.open(home))
            qFatal("the database cannot be made");
    }
    ~ReportHome() { core::closeDatabases(); }

    fixtures::TestHome home;
    fixtures::AttendanceData data;
    fixtures::ScriptedPrompt prompt;
    fixtures::RecordingViewer viewer;
};

// The named columns of every row a query gives on the fixture, joined by "|", in the query's order.
inline QStringList rowsOf(const core::ListQuery& query, const QStringList& columns)
{
    QSqlQuery q(core::mainConn());
    QStringList out;
    if (!q.prepare(query.sql)) {
        out << QStringLiteral("prepare failed: ") + query.sql;
        return out;
    }
    for (const QVariant& v : query.values)
        q.addBindValue(v);
    if (!q.exec()) {
        out << QStringLiteral("exec failed: ") + query.sql;
        return out;
    }
    while (q.next()) {
        QStringList fields;
        for (const QString& c : columns) {
            int i = q.record().indexOf(c);
            if (i < 0)
                i = q.record().indexOf(c.toLower());
            fields << (i < 0 ? QStringLiteral("?") : q.value(i).toString().trimmed());
        }
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// The population fixture: A active, B blocked, C retired on 2024-03-10, D in a department that
// 부서코드 does not hold, E issued on 2024-03-05; each with every day of March.
inline bool populate(fixtures::AttendanceData& data)
{
    QString days = QStringLiteral("카드번호 사용자명 출근일자 출근시각 퇴근시각\n");
    for (const char* card : {"0000000A", "0000000B", "0000000C", "0000000D", "0000000E"}) {
        for (int d = 1; d <= 31; ++d)
            days += QStringLiteral("%1 %1 2024-03-%2 08:55:00 18:00:00\n").arg(QLatin1String(card)).arg(d, 2, 10, QLatin1Char('0'));
    }
    return data.rows(QStringLiteral("부서코드"), QStringLiteral("부서코드 부서명\n001 총무부"))
        && data.users(QStringLiteral(R"(
               카드번호 사용자명 부서코드 발급일자   퇴사구분 퇴사일자   출입통제
               0000000A 가나다   001      2024-01-01 0        _          0
               0000000B 나다라   001      2024-01-01 0        _          1
               0000000C 다라마   001      2024-01-01 1        2024-03-10 0
               0000000D 라마바   ZZZ      2024-01-01 0        _          0
               0000000E 마바사   001      2024-03-05 0        _          0
           )"))
        && data.attendance(days);
}

// Two departments (001 총무부, 002 영업부) and three people: A and B in 001, C in 002.
inline bool listStaff(fixtures::AttendanceData& data)
{
    return data.rows("부서코드", "부서코드 부서명\n001 총무부\n002 영업부") && data.users(R"(
        카드번호 사용자명 부서코드
        0000000A 가나다   001
        0000000B 나다라   001
        0000000C 다라마   002
    )");
}

// "card: first day .. last day (count)" per card listed.
inline QStringList spans(const QStringList& rows)
{
    QMap<QString, QStringList> days;
    for (const QString& r : rows)
        days[r.section('|', 0, 0)] << r.section('|', 1, 1);
    QStringList out;
    for (auto it = days.cbegin(); it != days.cend(); ++it)
        out << QStringLiteral("%1: %2 .. %3 (%4)").arg(it.key(), it.value().first(), it.value().last()).arg(it.value().size());
    return out;
}

// The workbook that the last report showed, read back.
inline core::xlsx::Workbook written(const ReportHome& h)
{
    if (h.viewer.opened.isEmpty())
        qFatal("no workbook was shown");
    auto book = core::xlsx::readXlsx(h.viewer.opened.last());
    if (!book)
        qFatal("the workbook cannot be read");
    return std::move(*book);
}

// Runs a report kind over a period through the window's dispatch and reads back the workbook
// it showed.
inline core::xlsx::Workbook runReport(ReportHome& h, int kind, const QString& from, const QString& to)
{
    Choices window;
    window.from = from;
    window.to = to;
    if (!reports::RunSelectedReport(kind, window))
        qFatal("no report was run");
    return written(h);
}

// The cells of a row, A to `columns`, joined by "|".
inline QString rowText(const core::xlsx::Sheet& s, int row, int columns)
{
    QStringList cells;
    for (int c = 1; c <= columns; ++c)
        cells << s.value(row, c).toString();
    return cells.join(QLatin1Char('|'));
}

} // namespace reportfix
