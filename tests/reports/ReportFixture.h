#pragma once
// What the report tests share: a program folder with a database of every table, rows inserted with
// bound values, the report window's choices without widgets, a writer table that records its
// calls, and the rows a report query gives on the fixture.
#include "core/Database.h"
#include "core/ReportWriters.h"
#include "core/lunar/Convlunar.h"
#include "fixtures/RecordingViewer.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"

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

// A program folder with a database of every table, opened as the main connection.
class ReportHome {
public:
    ReportHome()
    {
        if (!fixtures::openLocalDatabase(home, core::db::Stage::Current))
            qFatal("the database cannot be made");
    }
    ~ReportHome() { core::closeDatabases(); }

    fixtures::TestHome home;
    fixtures::ScriptedPrompt prompt;
    fixtures::RecordingViewer viewer;
};

inline void insert(const QString& sql, const QVariantList& values)
{
    if (!fixtures::run(sql, values))
        qFatal("%s", qPrintable(sql));
}

inline void department(const QString& code, const QString& name)
{
    insert(QStringLiteral("Insert Into 부서코드 (부서코드, 부서명) Values (?, ?)"), {code, name});
}

struct User {
    QString card;
    QString name;
    QString department = QStringLiteral("001");
    QString issued = QStringLiteral("2024-01-01");
    int retired = 0;
    QString retiredOn = QStringLiteral(" ");
    int blocked = 0;
};
inline void user(const User& u)
{
    insert(QStringLiteral("Insert Into 사용자관리 (카드번호, 사용자명, 부서코드, 직책코드, 발급일자, 퇴사구분, 퇴사일자, 출입통제) "
                          "Values (?, ?, ?, ' ', ?, ?, ?, ?)"),
           {u.card, u.name, u.department, u.issued, u.retired, u.retiredOn, u.blocked});
}

// One 근태누적 row; the times and statuses as stored.
struct Day {
    QString card;
    QString name;
    QString date;
    QString checkIn = QStringLiteral("08:55:00");
    QString checkOut = QStringLiteral("18:00:00");
    QString lateness = QStringLiteral(" ");
    QString earlyLeave = QStringLiteral(" ");
    QString overtime = QStringLiteral(" ");
    QString nightWork = QStringLiteral(" ");
    QString status = QStringLiteral(" ");
    QString terminal = QStringLiteral("00001");
};
inline void day(const Day& d)
{
    insert(QStringLiteral("Insert Into 근태누적 (단말기코드, 카드번호, 사용자명, 출근일자, 출근시각, 퇴근일자, 퇴근시각, 지각시간, "
                          "조퇴시간, 야근시간, 심야시간, 결근휴무) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {d.terminal, d.card, d.name, d.date, d.checkIn, d.date, d.checkOut, d.lateness, d.earlyLeave, d.overtime,
            d.nightWork, d.status});
}

inline void eventRow(const QString& date, const QString& time, const QString& terminal, const QString& code,
                  const QString& card, const QString& name)
{
    insert(QStringLiteral("Insert Into 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 신호내역, 카드번호, 사용자명) "
                          "Values (?, ?, ?, ?, ' ', ?, ?)"),
           {date, time, terminal, code, card, name});
}

inline void terminal(const QString& code, const QString& place)
{
    insert(QStringLiteral("Insert Into 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, "
                          "단말기용도) Values (?, ?, 3, 1, 0, '127.0.0.1', 5000, 1)"),
           {code, place});
}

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

// Every day of March 2024 for a card.
inline void march(const QString& card, const QString& name)
{
    for (int d = 1; d <= 31; ++d)
        day({card, name, QStringLiteral("2024-03-%1").arg(d, 2, 10, QLatin1Char('0'))});
}

// The population fixture: A active, B blocked, C retired on 2024-03-10, D in a department that
// 부서코드 does not hold, E issued on 2024-03-05; each with every day of March.
inline void populate()
{
    department("001", "총무부");
    user({"0000000A", "가나다"});
    user({"0000000B", "나다라", "001", "2024-01-01", 0, " ", 1});
    user({"0000000C", "다라마", "001", "2024-01-01", 1, "2024-03-10"});
    user({"0000000D", "라마바", "ZZZ"});
    user({"0000000E", "마바사", "001", "2024-03-05"});
    for (const char* card : {"0000000A", "0000000B", "0000000C", "0000000D", "0000000E"})
        march(card, card);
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

} // namespace reportfix
