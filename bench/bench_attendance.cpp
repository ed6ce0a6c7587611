// The daily computation of a large month on the program's local database file: 1,000 users ×
// 31 days (March 2024), two punches a user-day, 5 % of the days with a repeated punch, a night
// group whose check-outs come after midnight, roster rows (a tenth of the users change work type
// in the middle of the month), company and personal holidays, 2 % free commuters. The run is
// timed from the event read to the commit, with callbacks like the window's (a progress label
// per step and a hand-over to the event loop per punch, user and row).
//
// Each round starts from the month as built: the first run (no rows of the period yet), the
// baseline (the event query read whole, plus as many full 근태누적 rows inserted by one prepared
// statement in one transaction), and the second run, which first removes the period's rows. The
// best time of each over the rounds counts: first run ÷ baseline (target at most 1.5), second
// run ÷ baseline (target at most 2).
//
// Checked: a row per user and day, no repeated card and day, after the first and the second run;
// and 100 sampled rows equal to those of the plain statement-order pass (run on a copy of the
// month as built, for the sampled cards).
//
// Then the settlement of the month (ComputePeriodTotals over the computed rows, a line per user
// with its department looked up) against reading the same joined rows whole (target at most 2),
// checked for a line per user and the days of every line.
//
// Then the result list workbook of the month (resultListBook written to a file) against
// libxlsxwriter writing the same cells directly (target at most 1.5), read back for its rows.
//
//   bench_attendance [--users 1000] [--rounds 3] [--fault drop-row]   (--help for more)
#include "BenchArgs.h"
#include "ReviewBookBench.h"
#include "attendance/AttendanceComputation.h"
#include "attendance/AttendanceRows.h"
#include "attendance/DailyAttendance.h"
#include "attendance/Settlement.h"
#include "core/Database.h"
#include "core/Prompt.h"
#include "core/State.h"
#include "core/TimeText.h"
#include "core/db/Sql.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/StatementOrderPass.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

const QString kFrom = QStringLiteral("2024-03-01");
const QString kTo = QStringLiteral("2024-03-31");
constexpr int kDays = 31;

// Answers every question with Yes (there is none in this month: no saved corrections).
class YesPrompt : public core::Prompt {
public:
    core::PromptAnswer ask(const core::PromptRequest& r) override
    {
        return r.buttons == core::PromptButtons::YesNo ? core::PromptAnswer::Yes : core::PromptAnswer::Ok;
    }
};

QString cardOf(int i) { return QStringLiteral("%1").arg(0x10000 + i, 8, 16, QLatin1Char('0')).toUpper(); }

QString timeOf(int minutes, int seconds)
{
    minutes = ((minutes % 1440) + 1440) % 1440;
    return QStringLiteral("%1:%2:%3")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

bool fail(const char* what)
{
    std::printf("bench_attendance: %s\n", what);
    return false;
}

// Inserts rows through one prepared statement in one transaction.
bool insertAll(const QString& sql, const QList<QVariantList>& rows)
{
    QSqlDatabase db = core::mainConn();
    core::db::Transaction t(db);
    QSqlQuery q(db);
    if (!t.started() || !q.prepare(sql))
        return fail("cannot prepare the fixture");
    for (const QVariantList& r : rows) {
        for (int i = 0; i < r.size(); ++i)
            q.bindValue(i, r.at(i));
        if (!q.exec())
            return fail("cannot insert the fixture");
    }
    return t.commit();
}

bool buildMonth(fixtures::AttendanceData& data, int users)
{
    QRandomGenerator rnd(31);
    data.settings(10, 0);
    if (!data.standardTerminals()
        || !data.templates(R"(
            근무형식 평일구분 근태시작 근태종료 출근시각 퇴근시각 야근1시작 야근2시작 야근1시간_확장 조출시작 조출시간 점심시간 출근중복 퇴근중복
            주간     0       00:00:01 23:59:59 09:00:00 18:00:00 18:30:00 21:00:00 02:00:00       08:30:00 00:30:00 01:00:00 0        1
            주간     1       00:00:01 23:59:59 09:00:00 13:00:00 13:30:00 00:00:00 00:00:00       08:30:00 00:30:00 00:00:00 0        1
            야간     0       19:00:00 18:59:59 22:00:00 06:00:00 06:00:00 00:00:00 02:00:00       21:00:00 00:00:00 01:00:00 1        0
        )")
        || !data.holidays("2024-03-01 삼일절\n2024-03-15 창립기념일"))
        return false;
    QList<QVariantList> userRows, rosterRows, personalRows, eventRows;
    for (int i = 0; i < users; ++i) {
        const QString card = cardOf(i);
        const QString name = QStringLiteral("사용자%1").arg(i);
        const bool free = i % 50 == 7;          // 2 %
        const bool night = i % 5 == 1;          // the night group
        userRows.append({card, name, QStringLiteral("001"), free ? 1 : 0});
        const QString type = night ? QStringLiteral("야간") : QStringLiteral("주간");
        if (i % 10 == 3) { // a change of work type in the middle of the month
            rosterRows.append({card, QStringLiteral("2024-02-01"), QStringLiteral("2024-03-15"), type});
            rosterRows.append({card, QStringLiteral("2024-03-16"), QStringLiteral("2024-04-30"),
                               night ? QStringLiteral("주간") : QStringLiteral("야간")});
        } else {
            rosterRows.append({card, QStringLiteral("2024-02-01"), QStringLiteral("2024-04-30"), type});
        }
        if (i % 20 == 0)
            personalRows.append({card, QStringLiteral("2024-03-%1").arg(2 + i % 28, 2, 10, QLatin1Char('0')), QStringLiteral("연차")});
        for (int d = 1; d <= kDays; ++d) {
            const QDate day(2024, 3, d);
            const QString dayText = day.toString(QStringLiteral("yyyy-MM-dd"));
            const bool nightDay = (i % 10 == 3) ? (d <= 15 ? night : !night) : night;
            const int in = (nightDay ? 22 * 60 : 9 * 60) - 40 + int(rnd.bounded(60));
            const int out = (nightDay ? 6 * 60 : 18 * 60) - 20 + int(rnd.bounded(180));
            const QString outDay = nightDay ? day.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) : dayText;
            eventRows.append({dayText, timeOf(in, int(rnd.bounded(60))), QStringLiteral("T01"), QStringLiteral("01"), card, name});
            eventRows.append({outDay, timeOf(out, int(rnd.bounded(60))), QStringLiteral("T01"), QStringLiteral("02"), card, name});
            if (rnd.bounded(100) < 5) { // a repeated punch
                if (rnd.bounded(2))
                    eventRows.append({dayText, timeOf(in + 3, 0), QStringLiteral("T02"), QStringLiteral("01"), card, name});
                else
                    eventRows.append({outDay, timeOf(out + 7, 0), QStringLiteral("T03"), QStringLiteral("02"), card, name});
            }
        }
    }
    return insertAll(QStringLiteral("INSERT INTO 사용자관리 (카드번호, 사용자명, 부서코드, 자유출퇴근) VALUES (?, ?, ?, ?)"), userRows)
        && insertAll(QStringLiteral("INSERT INTO 근무편성 (카드번호, 근무시작일자, 근무종료일자, 근무형식) VALUES (?, ?, ?, ?)"), rosterRows)
        && insertAll(QStringLiteral("INSERT INTO 개인휴일코드 (카드번호, 휴일일자, 휴일내역) VALUES (?, ?, ?)"), personalRows)
        && insertAll(QStringLiteral("INSERT INTO 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 카드번호, 사용자명) VALUES (?, ?, ?, ?, ?, ?)"),
                     eventRows);
}

// The window's callbacks without the window: a label text per step, the event loop per hand-over.
attendance::ComputationCallbacks windowCallbacks(QString* labels)
{
    attendance::ComputationCallbacks c;
    c.progress = [labels](int bar, int value, int maximum) {
        const QString text = attendance::AttendanceComputation::percentText(value, maximum);
        if (labels[bar] != text)
            labels[bar] = text;
    };
    auto handOver = std::make_shared<attendance::EventLoopHandOver>();
    c.yieldAndCheckCancel = [handOver] {
        (*handOver)();
        return false;
    };
    return c;
}

// Wall time, and the CPU time of this thread, where the computation and SQLite run: on a
// machine doing other work the CPU time moves less than the wall time.
struct Times {
    double wall = 0, cpu = 0;
};

class Stopwatch {
public:
    Stopwatch()
    {
        wall_.start();
        cpu0_ = cpu();
    }
    Times elapsed() const { return {wall_.nsecsElapsed() / 1e9, cpu() - cpu0_}; }

private:
    static double cpu()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }
    QElapsedTimer wall_;
    double cpu0_ = 0;
};

// The same event query read whole, and as many full rows inserted by one prepared statement in
// one transaction (on days far from the month, removed afterwards).
Times baselineTimes(int rows)
{
    const Stopwatch timer;
    QSqlQuery events(core::mainConn());
    events.setForwardOnly(true);
    core::db::exec(events,
                   QStringLiteral("SELECT S.카드번호, S.사용자명, S.발생일자, S.발생시각, S.단말기코드, S.신호코드, T.단말기용도 "
                                  "FROM 신호누적 AS S, 단말기정보 AS T WHERE S.단말기코드 = T.단말기코드 AND S.단말기코드 IN "
                                  "(SELECT 단말기코드 FROM 단말기정보 WHERE 단말기용도 BETWEEN 1 AND 3) AND S.발생일자 BETWEEN ? AND ? "
                                  "AND S.발생일자 GLOB ? AND (S.신호코드 = ? OR S.신호코드 = ?) ORDER BY S.카드번호, S.발생일자, "
                                  "S.발생시각, S.ID"),
                   {kFrom, QStringLiteral("2024-04-01"), QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]"),
                    QStringLiteral("01"), QStringLiteral("02")});
    QList<QStringList> read;
    while (events.next()) {
        QStringList r;
        for (int i = 0; i < 7; ++i)
            r << events.value(i).toString();
        read.append(r);
    }
    {
        QSqlDatabase db = core::mainConn();
        core::db::Transaction t(db);
        QSqlQuery insert(db);
        const QString marks = QStringList(attendance::kColumnCount, QStringLiteral("?")).join(QStringLiteral(", "));
        insert.prepare(QStringLiteral("INSERT INTO 근태누적 (%1) VALUES (%2)").arg(attendance::columnList(), marks));
        for (int i = 0; i < rows; ++i) {
            const QStringList& e = read.at(i % read.size());
            const QVariantList values{e.at(4), QStringLiteral("B%1").arg(i / 28, 7, 10, QLatin1Char('0')), e.at(1),
                                      QDate(2030, 1, 1).addDays(i % 28).toString(QStringLiteral("yyyy-MM-dd")), e.at(3), 0,
                                      QStringLiteral(" "), QStringLiteral("18:00:00"), 0, QStringLiteral("00:10:00"),
                                      QStringLiteral(" "), QStringLiteral("01:00:00"), QStringLiteral(" "), QStringLiteral(" "),
                                      QStringLiteral(" "), QStringLiteral("08:00:00"), 0, QStringLiteral("08:00:00"),
                                      QStringLiteral("01:00:00"), QStringLiteral("01:00:00"), QStringLiteral("09:00:0018:00:00")};
            for (int c = 0; c < values.size(); ++c)
                insert.bindValue(c, values.at(c));
            insert.exec();
        }
        t.commit();
    }
    const Times times = timer.elapsed();
    core::db::exec(core::mainConn(), QStringLiteral("DELETE FROM 근태누적 WHERE 출근일자 >= '2030-01-01'"));
    return times;
}

struct SettlementFigures {
    double seconds = 0;
    double baseline = 0;
    int lines = 0;
    bool ok = false;
};

// The settlement of the month, timed against its rows read whole in the same run (each taken
// three times, the best kept, so that a stray pause of a loaded machine does not decide).
SettlementFigures settlement(int users)
{
    SettlementFigures f;
    core::db::exec(core::mainConn(), QStringLiteral("INSERT INTO 부서코드 (부서코드, 부서명) VALUES ('001', '생산')"));
    f.ok = true;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        QSqlQuery q(core::mainConn());
        q.setForwardOnly(true);
        core::db::exec(q, attendance::Settlement::totalsQuery(), {kFrom, kTo});
        QList<QStringList> read;
        const int fields = q.record().count();
        while (q.next()) {
            QStringList r;
            r.reserve(fields);
            for (int i = 0; i < fields; ++i)
                r << q.value(i).toString();
            read.append(std::move(r));
        }
        const double baseline = timer.nsecsElapsed() / 1e9;
        f.ok = f.ok && read.size() == users * kDays;

        timer.start();
        QList<QStringList> rows;
        f.ok = attendance::Settlement::ComputePeriodTotals(kFrom, kTo, &rows) && f.ok;
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (round == 0 || seconds < f.seconds)
            f.seconds = seconds;
        if (round == 0 || baseline < f.baseline)
            f.baseline = baseline;
        f.lines = int(rows.size());
        for (const QStringList& r : rows)
            f.ok = f.ok && r.value(2) == QStringLiteral("생산") && r.value(3).startsWith(QStringLiteral("29/31 - "));
    }
    f.ok = f.ok && f.lines == users;
    return f;
}

// The month as built goes back in place of the database (the next round's first run finds no
// rows of the period).
bool restore(const fixtures::TestHome& home, const QString& built)
{
    core::closeDatabases();
    const QString file = home.file(QStringLiteral("Data/GenDB.MDB"));
    for (const QString& f : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")})
        QFile::remove(f);
    return QFile::copy(built, file) && core::openLocalDatabase(file);
}

// Rows of the period, and distinct cards and days among them.
std::pair<int, int> periodRows()
{
    const int rows = fixtures::scalar(QStringLiteral("SELECT COUNT(*) FROM 근태누적 WHERE 출근일자 BETWEEN ? AND ?"), {kFrom, kTo}).toInt();
    const int pairs = fixtures::scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT 카드번호, 출근일자 FROM 근태누적 "
                                                      "WHERE 출근일자 BETWEEN ? AND ?)"),
                                       {kFrom, kTo})
                          .toInt();
    return {rows, pairs};
}

// The best of the rounds, wall and CPU each.
Times best(const QList<Times>& rounds)
{
    Times b = rounds.first();
    for (const Times& t : rounds) {
        b.wall = std::min(b.wall, t.wall);
        b.cpu = std::min(b.cpu, t.cpu);
    }
    return b;
}

QString walls(const QList<Times>& rounds)
{
    QStringList out;
    for (const Times& t : rounds)
        out << QString::number(t.wall, 'f', 3);
    return out.join(QStringLiteral(" "));
}

void printRatio(const char* what, const Times& t, const Times& base, double target)
{
    std::printf("  %-15s %.2f by wall time, %.2f by CPU time (target <= %.1f)\n", what, t.wall / base.wall, t.cpu / base.cpu,
                target);
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Args args(argc, argv,
                           "The daily attendance computation of a month (users x 31 days) on the local database\n"
                           "file, first run and second run against the event read plus a plain insert of as\n"
                           "many rows; then the month's settlement and its result list workbook.",
                           {{"--users", 1000, "users of the month, at least 10", true},
                            {"--rounds", 3, "rounds of first run, baseline and second run; the best of each counts"}},
                           {{"drop-row", "one row of the first run is deleted before it is counted"}});
    QCoreApplication app(argc, argv);
    const int users = std::max(10, args.integer("--users"));
    const int rounds = std::max(1, args.integer("--rounds"));
    bench::Checks check("bench_attendance");
    fixtures::TestHome home;
    fixtures::AttendanceData data;
    YesPrompt prompt;
    core::setPrompt(&prompt);
    if (!data.open(home) || !buildMonth(data, users))
        return check.cannotRun("the month cannot be built");
    core::G().gOperatorGrade = QStringLiteral("0");
    // The month as built: each round starts from it, and the statement-order pass runs on it.
    const QString built = home.file(QStringLiteral("Data/Reference.MDB"));
    if (!core::checkpointLocalDatabase() || !QFile::copy(home.file(QStringLiteral("Data/GenDB.MDB")), built))
        return check.cannotRun("cannot copy the database");

    const int expectedRows = users * kDays;
    QString labels[2];
    QList<Times> first, baseline, second;
    attendance::ComputationResult r;
    for (int round = 0; round < rounds; ++round) {
        if (round > 0 && !restore(home, built))
            return check.cannotRun("cannot restore the month as built");
        const Stopwatch firstRun;
        r = attendance::DailyAttendance().run({kFrom, kTo, false, false}, windowCallbacks(labels));
        first << firstRun.elapsed();
        if (!check(r.outcome == attendance::ComputationResult::Outcome::Done, "the first run did not finish"))
            return check.exitStatus();
        if (round == 0) {
            if (args.fault("drop-row"))
                fixtures::run(QStringLiteral("DELETE FROM 근태누적 WHERE ID = (SELECT MAX(ID) FROM 근태누적)"));
            const auto [rows, pairs] = periodRows();
            std::printf("  first run: %d events, %d rows (expected %d, distinct card and day %d), problem list %d rows, "
                        "labels %s / %s\n",
                        r.events, rows, expectedRows, pairs, int(r.problems.size()), qPrintable(labels[0]),
                        qPrintable(labels[1]));
            check(rows == expectedRows && pairs == rows, "first run: %d rows, %d distinct card and day, expected %d", rows,
                  pairs, expectedRows);
            check(labels[0] == QStringLiteral("100 %") && labels[1] == QStringLiteral("100 %"),
                  "first run: the progress labels ended at %s / %s", qPrintable(labels[0]), qPrintable(labels[1]));
        }

        baseline << baselineTimes(r.rows);

        const Stopwatch secondRun;
        const attendance::ComputationResult again =
            attendance::DailyAttendance().run({kFrom, kTo, false, false}, windowCallbacks(labels));
        second << secondRun.elapsed();
        if (!check(again.outcome == attendance::ComputationResult::Outcome::Done, "the second run did not finish"))
            return check.exitStatus();
    }
    const auto [rows, pairs] = periodRows();
    check(rows == expectedRows && pairs == rows, "second run: %d rows, %d distinct card and day, expected %d", rows, pairs,
          expectedRows);

    const SettlementFigures totals = settlement(users);
    check(totals.ok, "settlement: %d lines for %d users, or a line without its department or days", totals.lines, users);

    // 100 sampled rows against the statement-order pass of their cards.
    QRandomGenerator rnd(100);
    QStringList cards, sampled;
    QSet<QString> keys;
    while (keys.size() < std::min(100, expectedRows / 2)) {
        const QString card = cardOf(int(rnd.bounded(users)));
        const QString day = QDate(2024, 3, 1 + int(rnd.bounded(kDays))).toString(QStringLiteral("yyyy-MM-dd"));
        if (keys.contains(card + day))
            continue;
        keys.insert(card + day);
        if (!cards.contains(card))
            cards << card;
        sampled << QStringLiteral("WHERE 카드번호 = '%1' AND 출근일자 = '%2'").arg(card, day);
    }
    const reviewbench::BookFigures book = reviewbench::resultListWorkbook(kFrom, kTo);
    check(book.ok && book.rows == expectedRows, "result workbook: %d rows listed (expected %d), or the file was not read back",
          book.rows, expectedRows);

    QStringList engineRows;
    for (const QString& where : sampled)
        engineRows << fixtures::attendanceTable(where);
    core::closeDatabases();
    if (!core::openLocalDatabase(built))
        return check.cannotRun("cannot open the copy");
    if (!fixtures::runStatementOrderPass({kFrom, kTo, false, false, true, cards}))
        return check.cannotRun("the statement-order pass failed");
    int equal = 0;
    for (int i = 0; i < sampled.size(); ++i)
        equal += fixtures::attendanceTable(sampled.at(i)) == QStringList{engineRows.at(i)} ? 1 : 0;
    check(equal == sampled.size(), "%d of %d sampled rows differ from the statement-order pass", int(sampled.size()) - equal,
          int(sampled.size()));

    std::printf("bench_attendance: %d users x %d days on the local database file, best of %d rounds\n", users, kDays, rounds);
    const Times f = best(first), b = best(baseline), s = best(second);
    std::printf("  first run       %.3f s, CPU %.3f s (event read to commit; wall time of the rounds %s)\n", f.wall, f.cpu,
                qPrintable(walls(first)));
    std::printf("  events/s        %.0f\n", r.events / f.wall);
    std::printf("  baseline        %.3f s, CPU %.3f s (event query read whole + %d full rows in one transaction; rounds %s)\n",
                b.wall, b.cpu, r.rows, qPrintable(walls(baseline)));
    printRatio("ratio", f, b, 1.5);
    std::printf("  second run      %.3f s, CPU %.3f s (the period's rows removed first; rounds %s)\n", s.wall, s.cpu,
                qPrintable(walls(second)));
    printRatio("its ratio", s, b, 2.0);
    std::printf("  result workbook %.3f s (%d rows through resultListBook into a file)\n", book.seconds, book.rows);
    std::printf("  its baseline    %.3f s (libxlsxwriter writing the same cells)\n", book.baseline);
    std::printf("  its ratio       %.2f (target <= 1.5)\n", book.seconds / book.baseline);
    std::printf("  sampled rows    %d of %d equal to the statement-order pass\n", equal, int(sampled.size()));
    std::printf("  settlement      %.3f s (ComputePeriodTotals, %d lines of %d users)\n", totals.seconds, totals.lines, users);
    std::printf("  its baseline    %.3f s (the same joined rows read whole)\n", totals.baseline);
    std::printf("  its ratio       %.2f (target <= 2)\n", totals.seconds / totals.baseline);
    core::setPrompt(nullptr);
    return check.exitStatus();
}
