// The user register's all-users list on a large register: 20,000 users, 300 departments,
// 50 positions, 8,000 cards with fingerprints, a local scanner configured (so every name cell
// carries its card's fingerprint count). The list load (its query, the department and position
// entries from one map, the counts from one grouped query, the name cells) is timed against a
// plain ordered select of the same rows read into texts, in the same run. Also shown: the load
// with the grid filled and sorted as the window does it, and the registration tab's user list.
// The register window of site "00516" loads its bound list (one joined statement: departments,
// positions and fingerprint counts joined) into its grid: timed against the same plain select,
// with the same target.
//
// Checked: every list holds every user.
//
//   bench_userlist [--users 20000]   (--help for more)
#include "BenchArgs.h"

#include "core/Database.h"
#include "core/State.h"
#include "core/db/Create.h"
#include "ui/ListGrid.h"
#include "users/BoundUserList.h"
#include "users/UserMaster.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kDepartments = 300;
constexpr int kPositions = 50;
constexpr int kCardsWithFingers = 8000;

// Pads to at least three digits without cutting: code(7) is "007", code(300) is "300".
QString code(int i) { return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')); }
// Card numbers are i * 7 + 0x100000 in eight upper-case hex digits: card(1) is "00100007"; the
// step of 7 keeps every user's card distinct and in ascending order.
QString card(int i) { return QStringLiteral("%1").arg(i * 7 + 0x100000, 8, 16, QLatin1Char('0')).toUpper(); }

void makeRegister(int users)
{
    QSqlDatabase db = core::mainConn();
    // All inserts share one transaction, so the whole register is written with a single commit.
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO 부서코드 (부서코드, 부서명) VALUES (?, ?)"));
    for (int i = 1; i <= kDepartments; ++i) {
        q.addBindValue(code(i));
        q.addBindValue(QStringLiteral("부서%1 관리팀").arg(i));
        q.exec();
    }
    q.prepare(QStringLiteral("INSERT INTO 직책코드 (직책코드, 직책명) VALUES (?, ?)"));
    for (int i = 1; i <= kPositions; ++i) {
        q.addBindValue(code(i));
        q.addBindValue(QStringLiteral("직책%1").arg(i));
        q.exec();
    }
    static const QStringList names{"홍길동", "김철수", "이영희", "박민수", "최지우", "정하늘", "강바다", "윤보라"};
    q.prepare(QStringLiteral("INSERT INTO 사용자관리 (카드번호, 사용자명, 부서코드, 직책코드, 전화번호, 휴대전화, 발급일자, "
                             "성별, 주민번호, EMail, 주소, 비고, 퇴사일자, 퇴사구분, 출입통제, 자유출퇴근) "
                             "VALUES (?, ?, ?, ?, ?, ?, '2024-01-02', 0, ' ', ' ', ' ', ' ', '2000-01-01', ?, 0, 0)"));
    for (int i = 1; i <= users; ++i) {
        q.addBindValue(card(i));
        q.addBindValue(names[i % names.size()] + QString::number(i));
        // Departments cycle with i % 300: user 1 gets "002", user 300 gets "001", so every
        // department has users once there are at least 300.
        q.addBindValue(code(1 + i % kDepartments));
        q.addBindValue(code(1 + i % kPositions));
        // Every fourth user has a single-space phone number instead of one in the 02- form.
        q.addBindValue(i % 4 ? QStringLiteral("02-%1").arg(i % 9000 + 1000) : QStringLiteral(" "));
        q.addBindValue(QStringLiteral("010-%1-%2").arg(i % 9000 + 1000).arg(i % 7000 + 2000));
        // One user in 50 gets 퇴사구분 1, which the registration tab's select orders by first.
        q.addBindValue(i % 50 == 0 ? 1 : 0);
        q.exec();
    }
    q.prepare(QStringLiteral("INSERT INTO 지문정보 (카드번호, 지문순번, 지문정보, 등록일자) VALUES (?, ?, 'AB', '2024-01-02')"));
    // Fingerprint rows spread the 8,000 fingerprinted cards over the register; with 20,000 users,
    // i = 1 gives card(2) and i = 8000 gives card(20000), in steps of 2 or 3.
    for (int i = 1; i <= kCardsWithFingers && i <= users; ++i) {
        // Each fingerprinted card gets 1 to 3 rows (1 + i % 3), so the fingerprint counts vary.
        for (int n = 1; n <= 1 + i % 3; ++n) {
            q.addBindValue(card(i * users / kCardsWithFingers));
            q.addBindValue(n);
            q.exec();
        }
    }
    db.commit();
}

// The best of a few runs, in milliseconds.
double bestOf(int runs, const std::function<int()>& work, int* rows)
{
    // The starting value is larger than any real run, so the first run always replaces it.
    double best = 1e12;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        *rows = work();
        // nsecsElapsed is in nanoseconds, and dividing by 1e6 gives milliseconds.
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

int plainSelect(const QString& sql)
{
    QSqlQuery q(core::mainConn());
    // Forward-only lets the driver drop each row once it has been read, as a plain one-pass read
    // would.
    q.setForwardOnly(true);
    q.exec(sql);
    QList<QStringList> rows;
    // Both plain selects list exactly seven columns, so that reading columns 0 to 6 matches either
    // one.
    const int columns = 7;
    while (q.next()) {
        QStringList r;
        r.reserve(columns);
        for (int c = 0; c < columns; ++c)
            r << q.value(c).toString();
        rows.append(r);
    }
    return int(rows.size());
}

} // namespace

int main(int argc, char* argv[])
{
    const bench::Args args(argc, argv,
                           "The user register's all-users list on a large register against a plain ordered select;\n"
                           "also the list into the grid, the registration tab's list and site 00516's bound list.",
                           {{"--users", 20000, "users of the register, at least 1", true}});
    // Set before QApplication is built, so that the grid's widgets can be created without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Checks check("bench_userlist");
    // Values below 1 are raised to 1, so that the row checks always expect at least one user.
    const int users = std::max(1, args.integer("--users"));
    QTemporaryDir dir;
    qputenv("CHRONAL3_HOME", dir.path().toUtf8());
    // If the database cannot be opened or the schema fails, the bench reports that it cannot run
    // instead of timing an empty register.
    if (!core::openLocalDatabase(dir.filePath(QStringLiteral("bench.db")))
        || !core::db::createSchema(core::mainConn(), core::db::Stage::Current))
        return check.cannotRun("cannot create the database");
    makeRegister(users);
    // Set after the register is filled and before any list is loaded, so that every timed load
    // sees the scanner configured.
    core::G().gFingerScanner = 1;

    users::UserMaster master;
    // The codes are loaded once, before any timed run, so that their cost falls outside every
    // measurement.
    master.loadCodes();
    const int runs = 7;
    int plainRows = 0;
    int listRows = 0;
    int gridRows = 0;
    int seekRows = 0;
    int seekPlainRows = 0;
    const QString plainSql = QStringLiteral("SELECT 카드번호, 사용자명, 부서코드, 직책코드, 전화번호, 휴대전화, 발급일자 "
                                            "FROM 사용자관리 ORDER BY 카드번호");
    // An untimed first read, so that no timed run pays for loading pages from disk.
    plainSelect(plainSql); // warm the page cache
    const double plain = bestOf(runs, [&] { return plainSelect(plainSql); }, &plainRows);
    const double list = bestOf(runs, [&] { return int(master.User_ListView(false).size()); }, &listRows);
    // One grid is refilled on every run, as the window reuses its grid.
    ui::ListGrid grid;
    const double withGrid = bestOf(
        runs,
        [&] {
            grid.setRows(master.User_ListView(false));
            grid.setCurrentRow(0);
            ui::SortFilledRows(&grid, users::ColCard, Qt::AscendingOrder);
            return grid.rowCount();
        },
        &gridRows);
    const double seekPlain = bestOf(
        runs,
        [&] {
            // The columns are repeated to fill plainSelect's fixed seven, and the order matches
            // the registration tab's list: by 퇴사구분, then by card.
            return plainSelect(QStringLiteral("SELECT 카드번호, 사용자명, 퇴사구분, 카드번호, 사용자명, 퇴사구분, 카드번호 "
                                              "FROM 사용자관리 ORDER BY 퇴사구분, 카드번호"));
        },
        &seekPlainRows);
    const double seek = bestOf(runs, [&] { return int(users::UserMaster::User_FNGUserList().size()); }, &seekRows);

    users::BoundUserList bound;
    ui::GridModel boundRows;
    boundRows.setColumns(users::BoundUserList::columns());
    int siteRows = 0;
    const double site = bestOf(
        runs,
        [&] {
            QSqlQuery q;
            // A failed statement or load returns -1, so siteRows cannot equal users and the check
            // at the end fails.
            if (!bound.User_UserListView(q, false, QString(), QString()) || !boundRows.load(q))
                return -1;
            return boundRows.rowCount();
        },
        &siteRows);

    std::printf("bench_userlist: %d users, %d departments, %d positions, %d cards with fingerprints, scanner on\n", users,
                kDepartments, kPositions, std::min(kCardsWithFingers, users));
    std::printf("  plain ordered select:           %8.1f ms (%d rows)\n", plain, plainRows);
    std::printf("  all-users list load:            %8.1f ms (%d rows)\n", list, listRows);
    std::printf("  ratio list / plain select:      %8.2f (target <= 3)\n", list / plain);
    std::printf("  list into the grid, sorted:     %8.1f ms (%d rows), ratio %.2f\n", withGrid, gridRows, withGrid / plain);
    std::printf("  registration tab's user list:   %8.1f ms (%d rows), ratio %.2f to its plain select (%.1f ms)\n", seek,
                seekRows, seek / seekPlain, seekPlain);
    std::printf("  site 00516 bound list load:     %8.1f ms (%d rows)\n", site, siteRows);
    // The bound list is compared with the same plain select as the all-users list, so both ratios
    // share one base.
    std::printf("  ratio bound list / plain select:%8.2f (target <= 3)\n", site / plain);
    // The databases are closed before the checks, which compare only the row counts already taken.
    core::closeDatabases();
    check(plainRows == users, "the plain select read %d of %d users", plainRows, users);
    check(listRows == users, "the all-users list holds %d of %d users", listRows, users);
    check(gridRows == users, "the grid holds %d of %d users", gridRows, users);
    check(seekRows == users, "the registration tab's list holds %d of %d users", seekRows, users);
    check(siteRows == users, "site 00516's bound list holds %d of %d users", siteRows, users);
    // The exit status reflects the checks, so a missing user fails the run even when the timings
    // are printed.
    return check.exitStatus();
}
