// Two interface files through the export button's dispatch, against the same lines written
// directly after reading the same query (the lines gathered in one text, one CP949 conversion,
// one file):
//   TextExport00451  100,000 근태누적 rows, "|"-joined lines;
//   TextExport00490  100,000 punches, fixed-width lines with the first-in and last-out marks.
// Each is measured twice, alternating with its baseline; the better time counts. Target 1.5.
//
// Checked: the file of the dispatch has a line per row (per punch) and is byte for byte the
// file written directly.
//
//   bench_exports [--rows 100000]   (--help for more)
#include "BenchArgs.h"
#include "ReportBench.h"

#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/State.h"
#include "reports/SiteExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlRecord>

using namespace reportfix;
using reportbench::card;
using reportbench::insertAll;

namespace {

// Cards in play: rows of both tables cycle through this many users, so each user gets one 근태누적 row
// a day.
constexpr int kUsers = 2000;

// Row i of 근태누적 belongs to user i % 2000 on day i / 2000: row 4,001 is user 1 on 2024-01-03. Its
// check-in minute is 40 + i % 20 and its check-out minute is 10 + i % 50.
void makeData(int rows)
{
    // Both inserts and the EMail update run in one transaction, committed at the end.
    core::mainConn().transaction();
    reportbench::insertStaff(20, kUsers);
    QList<QVariantList> values;
    for (int i = 0; i < rows; ++i) {
        const int u = i % kUsers;
        const QString date = QDate(2024, 1, 1).addDays(i / kUsers).toString(QStringLiteral("yyyy-MM-dd"));
        values.append({card(u), reportbench::userName(u), date, QStringLiteral("08:%1:00").arg(40 + i % 20),
                       QStringLiteral("18:%1:30").arg(10 + i % 50)});
    }
    insertAll(QStringLiteral("Insert Into 근태누적 (카드번호, 사용자명, 출근일자, 출근시각, 퇴근시각) Values (?, ?, ?, ?, ?)"), values);
    values.clear();
    // Four punches a card's day: two check-ins, two check-outs.
    static const char* codes[] = {"01", "01", "02", "02"};
    // Punch i lands on day i / 8000 for user (i / 4) % 2000, at hour 8 + (i % 4) * 3, so a card's
    // day runs 08, 11, 14 and 17 with codes 01, 01, 02, 02. For example, i = 5 is user 1, day 0,
    // 11:00:00, code 01.
    for (int i = 0; i < rows; ++i) {
        const int day = i / (kUsers * 4);
        const int u = (i / 4) % kUsers;
        const QString date = QDate(2024, 1, 1).addDays(day).toString(QStringLiteral("yyyy-MM-dd"));
        values.append({date, QStringLiteral("%1:00:00").arg(8 + (i % 4) * 3, 2, 10, QLatin1Char('0')), QStringLiteral("00001"),
                       QLatin1String(codes[i % 4]), card(u)});
    }
    insertAll(QStringLiteral("Insert Into 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 카드번호) Values (?, ?, ?, ?, ?)"),
              values);
    // Each user's EMail becomes their card number, so the first, 50-wide field of every 00490 line
    // has content.
    QSqlQuery(core::mainConn()).exec(QStringLiteral("Update 사용자관리 Set EMail = 카드번호"));
    core::mainConn().commit();
}

// The query the dispatch hands over.
core::ListQuery queryOf(const Choices& window)
{
    // The recorder keeps each call made to either writer name instead of writing a file. The
    // global site code, set in main, decides which writer the dispatch calls. If it calls neither,
    // an empty query comes back.
    RecordingWriters writers;
    QList<core::ReportCall> calls;
    for (const QString& name : {core::writers::kTextExport00451, core::writers::kTextExport00490})
        writers.add(name, [&](const core::ReportCall& c) { calls.append(c); });
    core::ReportCall call;
    call.window = &window;
    reports::SiteExport(call, writers);
    return calls.isEmpty() ? core::ListQuery{} : calls.first().query;
}

QString field(const QSqlQuery& q, int i) { return q.value(i).toString().trimmed(); }

// Appends width spaces, then cuts to width, so short values are padded on the right and long ones
// truncated. For example, "08:00:00" at width 10 becomes "08:00:00  ".
QString padded(const QString& v, int width) { return (v + QString(width, QLatin1Char(' '))).left(width); }

// The lines of 00451 written directly.
double direct00451(const core::ListQuery& query, const QString& path)
{
    // The timed span covers the query, the building of the text, the conversion and the write.
    QElapsedTimer t;
    t.start();
    QSqlQuery q = reportbench::runQuery(query);
    const QSqlRecord r = q.record();
    const int c[] = {r.indexOf(QStringLiteral("카드번호")), r.indexOf(QStringLiteral("사용자명")), r.indexOf(QStringLiteral("출근일자")),
                     r.indexOf(QStringLiteral("출근시각")), r.indexOf(QStringLiteral("퇴근시각"))};
    // All lines are gathered in one text so that the conversion and the write each happen once.
    QString text;
    while (q.next()) {
        text += field(q, c[0]) + QLatin1Char('|') + field(q, c[1]) + QLatin1Char('|') + field(q, c[2]) + QLatin1Char('|')
            + field(q, c[3]) + QLatin1Char('|') + field(q, c[4]) + QStringLiteral("\r\n");
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(core::toAnsi(text));
    f.close();
    return t.elapsed() / 1000.0;
}

// The lines of 00490 written directly (ASCII fields: padding by characters is padding by bytes).
double direct00490(const core::ListQuery& query, const QString& path)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q = reportbench::runQuery(query);
    const QSqlRecord r = q.record();
    const int c[] = {r.indexOf(QStringLiteral("EMail")), r.indexOf(QStringLiteral("발생일자")), r.indexOf(QStringLiteral("발생시각")),
                     r.indexOf(QStringLiteral("신호코드")), r.indexOf(QStringLiteral("카드번호"))};
    // Lines and keys are kept apart until every row is read, because a row's mark depends on its
    // neighbours.
    QStringList lines, keys;
    while (q.next()) {
        lines << padded(field(q, c[0]), 50) + padded(field(q, c[1]), 10) + padded(field(q, c[2]), 8) + padded(field(q, c[3]), 2);
        // The key is card + date + signal code; its last two characters are the code, and the rest
        // identifies the card's day.
        keys << field(q, c[4]) + field(q, c[1]) + field(q, c[3]);
    }
    QString text;
    for (int i = 0; i < lines.size(); ++i) {
        const QString day = keys[i].left(keys[i].size() - 2);
        const QString code = keys[i].right(2);
        // A 01 punch is marked "1" only when the row before it belongs to another card's day. When
        // the query returns a card's day together as 01, 01, 02, 02, the marks come out "1", " ",
        // " ", "2".
        const bool first = code == QStringLiteral("01") && (i == 0 || keys[i - 1].left(keys[i - 1].size() - 2) != day);
        const bool last = code == QStringLiteral("02") && (i + 1 == lines.size() || keys[i + 1].left(keys[i + 1].size() - 2) != day);
        // The mark follows the 70 characters of fields (50 + 10 + 8 + 2) as the 71st character of
        // the line.
        text += lines[i] + (first ? QStringLiteral("1") : last ? QStringLiteral("2") : QStringLiteral(" ")) + QStringLiteral("\r\n");
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(core::toAnsi(text));
    f.close();
    return t.elapsed() / 1000.0;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each of the two rounds runs the baseline first and then the dispatch. The smaller time of each
// counts, and the size is taken from the file of the last round.
void compare(const QString& what, const std::function<double()>& baseline, Choices& window, const QString& file,
             const QString& directFile, int lines, bench::Checks& check)
{
    double direct = 1e9, engine = 1e9;
    qint64 size = 0;
    for (int round = 0; round < 2; ++round) {
        direct = std::min(direct, baseline());
        QElapsedTimer t;
        t.start();
        core::ReportCall call;
        call.window = &window;
        // With no writers passed, the dispatch writes its real file. The file argument must be the
        // path it writes to, or the checks read nothing.
        reports::SiteExport(call);
        engine = std::min(engine, t.elapsed() / 1000.0);
        size = QFileInfo(file).size();
    }
    std::printf("%s: file of %lld bytes\n", qPrintable(what), size);
    std::printf("  direct (one text, one conversion):  %.2f s\n", direct);
    std::printf("  through the dispatch:               %.2f s\n", engine);
    std::printf("  time ratio: %.2f (target <= 1.5)\n", engine / direct);
    const QByteArray written = contents(file);
    // Lines are counted by CRLF, the ending both writers use.
    const int read = int(written.count("\r\n"));
    std::printf("  read back: %d lines (expected %d)%s\n", read, lines,
                written == contents(directFile) ? ", the same bytes as the direct file" : "");
    check(read == lines, "%s: %d lines, expected %d", qPrintable(what), read, lines);
    // The non-empty test matters because both reads return empty on failure, and two empty results
    // would otherwise compare equal.
    check(!written.isEmpty() && written == contents(directFile), "%s: the file differs from the one written directly",
          qPrintable(what));
}

} // namespace

int main(int argc, char* argv[])
{
    const bench::Args args(argc, argv,
                           "Two interface files through the export button's dispatch (TextExport00451 over 근태누적,\n"
                           "TextExport00490 over punches) against the same lines written directly.",
                           {{"--rows", 100000, "근태누적 rows, and punches, at least 1", true}});
    QCoreApplication app(argc, argv);
    bench::Checks check("bench_exports");
    const int rows = std::max(1, args.integer("--rows"));
    ReportHome home;
    // The fixed clock matters because the 00490 file is expected as Export_20250102.TXT, the date
    // set here.
    home.home.setNow(QDateTime(QDate(2025, 1, 2), QTime(9, 0)));
    makeData(rows);
    Choices window;
    window.from = QStringLiteral("2024-01-01");
    window.to = QStringLiteral("2024-12-31");

    // The site code steers the dispatch to 00451. The erp folder is created before the export
    // points its text file there.
    core::G().gSiteCode = QStringLiteral("00451");
    QDir().mkpath(home.home.file(QStringLiteral("erp")));
    core::G().gErpTextFile = home.home.file(QStringLiteral("erp"));
    const core::ListQuery attendance = queryOf(window);
    const QString directFile = home.home.file(QStringLiteral("direct.txt"));
    // Both baselines write to the same directFile; the 00490 baseline overwrites it before its own
    // comparison reads it.
    compare(QStringLiteral("TextExport00451 over %1 근태누적 rows").arg(rows), [&] { return direct00451(attendance, directFile); },
            window, home.home.file(QStringLiteral("erp/20241231.TXT")), directFile, rows, check);

    core::G().gSiteCode = QStringLiteral("00490");
    const core::ListQuery punches = queryOf(window);
    compare(QStringLiteral("TextExport00490 over %1 punches").arg(rows), [&] { return direct00490(punches, directFile); },
            window, home.home.file(QStringLiteral("Export_20250102.TXT")), directFile, rows, check);
    return check.exitStatus();
}
