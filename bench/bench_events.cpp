// The event log's insert path (duplicate test, then insert) as the terminal links use it: one
// event at a time, each its own commit, into a table already holding 10 k and then 1 M rows.
// Prints the rate at each size and the ratios against a plain prepared insert into the same
// table measured in the same run, one commit each (the baseline of the targets). Beside it, for
// comparison only, the same kind of rows inserted by one prepared statement in one transaction
// through the same index: what a bulk load costs, against which every per-event commit is slow.
// Targets: rate at 1 M >= 0.7 x rate at 10 k, and >= 0.5 x the plain insert at 1 M.
//
// Checked: every event through the duplicate test was inserted, and the table holds every row
// written, once.
//
//   bench_events [--events 20000] [--large 1000000]   (--help for more)
#include "BenchArgs.h"

#include "core/Database.h"
#include "core/db/Create.h"
#include "core/db/EventLog.h"
#include "core/db/Sql.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The n-th distinct event: one a second from 1 January 2020, cards cycling through 5000.
core::db::SignalEvent event(qint64 n)
{
    static const QDateTime base(QDate(2020, 1, 1), QTime(0, 0));
    const QDateTime t = base.addSecs(n);
    return {t.toString("yyyy-MM-dd"), t.toString("HH:mm:ss"), "A01", "01", " ",
            QString("%1").arg(n % 5000, 8, 16, QLatin1Char('0')).toUpper(), "사용자"};
}

QVariantList values(const core::db::SignalEvent& e)
{
    return {e.date, e.time, e.termCode, e.signalCode, e.signalText, e.cardNo, e.userName};
}

const char* kInsert = "INSERT INTO 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 신호내역, 카드번호, 사용자명) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)";

// Fills the table up to `rows` in one transaction.
void fill(qint64& next, qint64 rows)
{
    core::db::Transaction t(core::mainConn());
    QSqlQuery q(core::mainConn());
    q.prepare(QString::fromUtf8(kInsert));
    for (; next < rows; ++next) {
        const QVariantList v = values(event(next));
        for (int i = 0; i < v.size(); ++i)
            q.bindValue(i, v.at(i));
        q.exec();
    }
    t.commit();
    // The bulk fill's log is moved into the file first: the rates below are those of a table
    // at rest, not of the checkpoint that a one-off bulk load causes.
    core::checkpointLocalDatabase();
}

// Events per second through the duplicate-test path, one commit each; `refused` counts the
// events that were not inserted.
double checkedRate(qint64& next, int count, int& refused)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i, ++next)
        if (core::db::insertSignalEvent(event(next)) != core::db::EventInsert::Inserted)
            ++refused;
    return count * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

// Events per second through a plain prepared insert, one commit each.
double plainRate(qint64& next, int count)
{
    QSqlQuery q(core::mainConn());
    q.prepare(QString::fromUtf8(kInsert));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i, ++next) {
        const QVariantList v = values(event(next));
        for (int j = 0; j < v.size(); ++j)
            q.bindValue(j, v.at(j));
        q.exec();
    }
    return count * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

// Events per second through a plain prepared insert, all in one transaction.
double oneTransactionRate(qint64& next, int count)
{
    QElapsedTimer timer;
    timer.start();
    {
        core::db::Transaction t(core::mainConn());
        QSqlQuery q(core::mainConn());
        q.prepare(QString::fromUtf8(kInsert));
        for (int i = 0; i < count; ++i, ++next) {
            const QVariantList v = values(event(next));
            for (int j = 0; j < v.size(); ++j)
                q.bindValue(j, v.at(j));
            q.exec();
        }
        t.commit();
    }
    return count * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Args args(argc, argv,
                           "The event log's insert path (duplicate test, then insert, one commit each) into a table of\n"
                           "10 k and then of a large number of rows, against a plain prepared insert.",
                           {{"--events", 20000, "events timed through the duplicate test at each size, at least 2"},
                            {"--large", 1000000, "rows of the larger table, at least 10,000"}});
    QCoreApplication app(argc, argv);
    bench::Checks check("bench_events");
    QTemporaryDir dir;
    if (!core::openLocalDatabase(dir.filePath("GenDB.MDB")) || !core::db::createSchema(core::mainConn(), core::db::Stage::Current))
        return check.cannotRun("cannot create the database");
    const int count = std::max(2, args.integer("--events"));
    qint64 next = 0;
    double checked[2] = {0, 0};
    double plain[2] = {0, 0};
    double batch[2] = {0, 0};
    const qint64 sizes[2] = {10000, std::max<qint64>(10000, args["--large"])};
    int refused = 0;
    for (int s = 0; s < 2; ++s) {
        fill(next, std::max(next, sizes[s]));
        // Alternate the two paths so that both see the same table size on average.
        plain[s] = plainRate(next, count / 2);
        checked[s] = checkedRate(next, count, refused);
        plain[s] = (plain[s] + plainRate(next, count / 2)) / 2;
        batch[s] = oneTransactionRate(next, count);
        std::printf("%8lld rows: duplicate test + insert %9.0f/s, plain insert %9.0f/s (one commit each), ratio %.2f\n",
                    static_cast<long long>(sizes[s]), checked[s], plain[s], checked[s] / plain[s]);
        std::printf("%8lld rows: one-transaction prepared insert of as many rows %9.0f/s (comparison only, "
                    "duplicate test + insert at %.3f of it)\n",
                    static_cast<long long>(sizes[s]), batch[s], checked[s] / batch[s]);
    }
    const double growth = checked[1] / checked[0];
    const double versusPlain = checked[1] / plain[1];
    std::printf("rate at the large size / rate at 10 k: %.2f (target >= 0.70)\n", growth);
    std::printf("rate at the large size / plain insert there: %.2f (target >= 0.50)\n", versusPlain);
    check(refused == 0, "%d events through the duplicate test were not inserted", refused);
    QSqlQuery q(core::mainConn());
    const auto scalar = [&q](const char* sql) { return q.exec(QString::fromUtf8(sql)) && q.next() ? q.value(0).toLongLong() : -1; };
    const qint64 rows = scalar("SELECT COUNT(*) FROM 신호누적");
    const qint64 distinct = scalar("SELECT COUNT(*) FROM (SELECT DISTINCT 발생일자, 발생시각, 신호코드, 카드번호 FROM 신호누적)");
    check(rows == next && distinct == rows, "the table holds %lld rows (%lld distinct), %lld were written",
          static_cast<long long>(rows), static_cast<long long>(distinct), static_cast<long long>(next));
    q.finish();
    core::closeDatabases();
    return check.exitStatus();
}
