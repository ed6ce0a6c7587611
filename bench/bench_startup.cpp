// The check of the local database at every start, on a year of a 1,000-person site: the file
// a first start makes from the template (every upgrade run), then 1,000 users, 365 days of
// punches (check-in, check-out and a meal a user-day, 5 % of the days with a repeated punch) and
// one 근태누적 row per user-day, written through the schema's own tables and indexes, closed.
//
// Timed, each the best of five: the check (core::checkLocalDatabase, SQLite's quick check on a
// connection that writes nothing), against reading every row of every table once through SQLite
// in the same run (each record decoded to its last column: the least a check of the stored
// rows must do). Shown beside them: reading the file's bytes once, the full integrity check once
// (what the quick check spares: it does not match the indexes against their tables), and the
// whole start-up with the check in it. Printed: the file's size, the rows, the times and the
// ratio of the check to the baseline (target at most 3.5).
//
//   bench_startup [users] [days]
#include "core/Database.h"
#include "core/Prompt.h"
#include "core/State.h"
#include "core/Startup.h"
#include "core/db/Sql.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTime>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// A start-up of this bench asks nothing; were it to, it would be answered at once.
class QuietPrompt : public core::Prompt {
public:
    core::PromptAnswer ask(const core::PromptRequest& r) override { return r.defaultAnswer; }
};

bool fail(const char* what)
{
    std::fprintf(stderr, "bench_startup: %s\n", what);
    return false;
}

QString cardOf(int i) { return QStringLiteral("%1").arg(0x20000 + i, 8, 16, QLatin1Char('0')).toUpper(); }

// A time of the day (the punches of this site never pass midnight).
QString timeOf(int minutes, int seconds) { return QTime(0, 0).addSecs(minutes * 60 + seconds).toString(QStringLiteral("HH:mm:ss")); }

// Rows through one prepared statement in one transaction, built one at a time.
bool insertAll(const QString& sql, int count, const std::function<QVariantList(int)>& row)
{
    QSqlDatabase db = core::mainConn();
    core::db::Transaction t(db);
    QSqlQuery q(db);
    if (!t.started() || !q.prepare(sql))
        return fail("cannot prepare the fixture");
    for (int n = 0; n < count; ++n) {
        const QVariantList r = row(n);
        for (int i = 0; i < r.size(); ++i)
            q.bindValue(i, r.at(i));
        if (!q.exec())
            return fail("cannot insert the fixture");
    }
    return t.commit();
}

struct Site {
    int events = 0;
    int attendance = 0;
};

bool buildYear(int users, int days, Site* site)
{
    const QDate first(2024, 1, 1);
    if (!fixtures::run(QStringLiteral("INSERT INTO 부서코드 (부서코드, 부서명) VALUES ('001', '생산')"))
        || !fixtures::run(QStringLiteral("INSERT INTO 직책코드 (직책코드, 직책명) VALUES ('001', '사원')")))
        return false;
    for (const auto& [code, use] : {std::pair{"T00", 0}, {"T01", 1}, {"T02", 2}, {"T03", 3}})
        if (!fixtures::run(QStringLiteral("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 단말기용도) "
                                          "VALUES (?, ?, 3, 1, ?)"),
                           {QString::fromLatin1(code), QStringLiteral("본관"), use}))
            return false;
    if (!insertAll(QStringLiteral("INSERT INTO 사용자관리 (카드번호, 사용자명, 부서코드, 직책코드, 발급일자) VALUES (?, ?, '001', '001', ?)"),
                   users, [&](int i) {
                       return QVariantList{cardOf(i), QStringLiteral("사용자%1").arg(i), first.toString(QStringLiteral("yyyy-MM-dd"))};
                   }))
        return false;

    // The punches of a user-day: in, out, a meal, sometimes a repeated one.
    QRandomGenerator rnd(365);
    QList<QVariantList> day;
    int user = 0, dayNo = 0;
    auto nextDay = [&] {
        day.clear();
        if (user == users) {
            user = 0;
            ++dayNo;
        }
        if (dayNo == days)
            return;
        const QString card = cardOf(user);
        const QString name = QStringLiteral("사용자%1").arg(user);
        const QString date = first.addDays(dayNo).toString(QStringLiteral("yyyy-MM-dd"));
        const int in = 9 * 60 - 40 + int(rnd.bounded(60));
        const int out = 18 * 60 - 20 + int(rnd.bounded(180));
        day.append({date, timeOf(in, int(rnd.bounded(60))), QStringLiteral("T01"), QStringLiteral("01"), card, name});
        day.append({date, timeOf(12 * 60 + int(rnd.bounded(50)), int(rnd.bounded(60))), QStringLiteral("T00"), QStringLiteral("01"),
                    card, name});
        day.append({date, timeOf(out, int(rnd.bounded(60))), QStringLiteral("T01"), QStringLiteral("02"), card, name});
        if (rnd.bounded(100) < 5)
            day.append({date, timeOf(out + 7, 0), QStringLiteral("T03"), QStringLiteral("02"), card, name});
        ++user;
    };
    QList<QVariantList> events;
    events.reserve(users * 4);
    site->events = 0;
    for (int d = 0; d < days; ++d) {
        events.clear();
        for (int u = 0; u < users; ++u) {
            nextDay();
            events.append(day);
        }
        if (!insertAll(QStringLiteral("INSERT INTO 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 신호내역, 카드번호, 사용자명) "
                                      "VALUES (?, ?, ?, ?, '출근', ?, ?)"),
                       int(events.size()), [&](int n) { return events.at(n); }))
            return false;
        site->events += int(events.size());
    }

    site->attendance = users * days;
    return insertAll(
        QStringLiteral("INSERT INTO 근태누적 (단말기코드, 카드번호, 사용자명, 출근일자, 출근시각, 출근중복, 퇴근일자, 퇴근시각, 퇴근중복, "
                       "지각시간, 조퇴시간, 야근시간, 심야시간, 결근휴무, 조기출근, 근무시간, 편집확인, 기본근무, 초과근무, 점심시간, "
                       "출퇴근시간) VALUES ('T01', ?, ?, ?, ?, 0, ?, ?, 0, ?, ' ', ?, ' ', ' ', ' ', '08:00:00', 0, '08:00:00', ?, "
                       "'01:00:00', '09:00:0018:00:00')"),
        site->attendance, [&](int n) {
            const int u = n % users;
            const QString date = first.addDays(n / users).toString(QStringLiteral("yyyy-MM-dd"));
            const bool late = n % 17 == 0;
            const bool over = n % 3 == 0;
            return QVariantList{cardOf(u),
                                QStringLiteral("사용자%1").arg(u),
                                date,
                                late ? QStringLiteral("09:12:00") : QStringLiteral("08:41:00"),
                                date,
                                QStringLiteral("18:35:00"),
                                late ? QStringLiteral("00:20:00") : QStringLiteral(" "),
                                over ? QStringLiteral("00:30:00") : QStringLiteral(" "),
                                over ? QStringLiteral("00:30:00") : QStringLiteral(" ")};
        });
}

// The best of five runs of f, in seconds (a stray pause of a loaded machine does not decide).
double best(const std::function<bool()>& f, bool* ok)
{
    double b = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        *ok = f() && *ok;
        const double s = timer.nsecsElapsed() / 1e9;
        if (round == 0 || s < b)
            b = s;
    }
    return b;
}

// Runs f on a connection that reads the file as it stands and writes nothing.
bool onTheFile(const QString& file, const std::function<bool(QSqlDatabase&)>& f)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        QUrl url = QUrl::fromLocalFile(file);
        url.setQuery(QStringLiteral("mode=ro&immutable=1"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        ok = db.open() && f(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

// Every row of every table read once, each record decoded up to its last column.
bool readEveryRow(QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    for (const QString& table : db.tables()) {
        const QSqlRecord columns = db.record(table);
        if (columns.isEmpty())
            continue;
        const QString last = columns.fieldName(columns.count() - 1);
        if (!q.exec(QStringLiteral("SELECT COUNT(\"%1\") FROM \"%2\"").arg(last, table)) || !q.next())
            return false;
    }
    return true;
}

bool integrityCheck(QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() && q.value(0).toString() == QStringLiteral("ok");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int users = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    const int days = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 365;
    QuietPrompt prompt;
    core::setPrompt(&prompt);
    fixtures::TestHome home;
    fixtures::installTemplate(home);
    Site site;
    {
        core::Startup first;
        if (first.run() != core::Startup::Outcome::Ready)
            return fail("the first start failed"), 1;
        if (!buildYear(users, days, &site))
            return 1;
    }
    core::closeDatabases();
    const QString file = home.file(QStringLiteral("Data/GenDB.MDB"));
    const qint64 size = QFileInfo(file).size();

    bool ok = true;
    const double bytes = best(
        [&] {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                return false;
            QByteArray block(1 << 20, Qt::Uninitialized);
            qint64 total = 0;
            for (qint64 n; (n = f.read(block.data(), block.size())) > 0;)
                total += n;
            return total == size;
        },
        &ok);
    const double rows = best([&] { return onTheFile(file, readEveryRow); }, &ok);
    const double check = best([&] { return core::checkLocalDatabase(file) == core::FileCheck::Sound; }, &ok);
    QElapsedTimer timer;
    timer.start();
    ok = onTheFile(file, integrityCheck) && ok;
    const double full = timer.nsecsElapsed() / 1e9;
    const double start = best(
        [&] {
            core::Startup s;
            const bool ready = s.run() == core::Startup::Outcome::Ready;
            core::closeDatabases();
            return ready;
        },
        &ok);
    ok = ok && !QFile::exists(file + QStringLiteral("-wal")) && !QFile::exists(file + QStringLiteral("-shm"));

    const double ratio = check / std::max(rows, 1e-9);
    std::printf("database: %d users, %d days, %d events, %d attendance rows, %.1f MB\n", users, days, site.events,
                site.attendance, size / 1048576.0);
    std::printf("baseline (every row of every table read once): %.1f ms\n", rows * 1000);
    std::printf("check (quick check, nothing written): %.1f ms, ratio %.2f (target at most 3.5)\n", check * 1000, ratio);
    std::printf("beside them: the file's bytes read %.1f ms, the full integrity check %.1f ms\n", bytes * 1000, full * 1000);
    std::printf("whole start-up with the check: %.1f ms\n", start * 1000);
    std::printf("%s\n", ok ? (ratio <= 3.5 ? "PASS" : "SLOW") : "FAILED");
    return ok && ratio <= 3.5 ? 0 : 1;
}
