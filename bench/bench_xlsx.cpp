// Two 100,000-row lists through ExcelListExport and the workbook engine, each against the same
// cells read by one query and written cell by cell directly with libxlsxwriter:
//   attendance  12 columns of Korean text, numbers and times, no title rule;
//   users       the user register's list on the real tables, whose department and position
//               columns are named through the lookups (the direct run joins the names in).
// Each run goes in a process of its own so that its peak memory is its own. Prints the times,
// their ratio, the memory each run added on top of the process it started in, against the
// size of the cell data, and the peak memory of its process.
//
// Checked: every run ended and reported its time, and the engine's list file read back holds
// the caption row and a row per record, with a value in every cell (the empty ones of the
// data counted out).
//
//   bench_xlsx [--rows 100000] [--fault truncate]   (--help for more)
#include "BenchArgs.h"

#include "core/Database.h"
#include "core/ExcelListExport.h"
#include "core/Text.h"
#include "core/db/Create.h"
#include "core/db/Sql.h"
#include "core/xlsx/ShowWorkbook.h"
#include "core/xlsx/XlsxReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <functional>

namespace {

// One list: what the window passes to ExcelListExport, and the query whose columns are the
// cells that the direct run writes.
struct List {
    const char* name;
    int columns;
    QString sql;
    QString captions;
    QString widths;
    QString formats;
    QString orientation;
    QString fields;
    QString directSql;
};

const List kAttendance{
    "attendance", 12, QStringLiteral("Select * From 근태목록 Order By ID"),
    QStringLiteral("근태목록||번호||카드번호||사용자명||부서명||출근일자||출근시각||퇴근시각||근무시간||지각||연장||금액||비고"),
    QStringLiteral("8||13||15||15||13||10||10||10||8||8||12||25"),
    QStringLiteral("R0||C@||L@||L@||C@||C@||C@||C@||R0||R0||R###,##0||L@"), QStringLiteral("가로"),
    QStringLiteral("0||1||2||3||4||5||6||7||8||9||10||11"), QStringLiteral("Select * From 근태목록 Order By ID")};

// The user register's list, as its window passes it.
const List kUsers{
    "users", 7,
    QStringLiteral("Select 카드번호, 사용자명, 부서코드, 직책코드, 전화번호, 휴대전화, 발급일자 From 사용자관리 Order By 카드번호"),
    QStringLiteral("사용자관리||카드번호||사용자명||부     서||직     책||전화번호||휴대번호||발급일자"),
    QStringLiteral("13||22||25||25||16||16||13"), QStringLiteral("C@||L@||L@||L@||L@||L@||C@"), QStringLiteral("가로"),
    QStringLiteral("0||1||2||3||4||5||6"),
    QStringLiteral("Select U.카드번호, U.사용자명, "
                   "U.부서코드 || ' [' || Coalesce(Trim(B.부서명), '') || ']', "
                   "U.직책코드 || ' [' || Coalesce(Trim(P.직책명), '') || ']', "
                   "U.전화번호, U.휴대전화, U.발급일자 From 사용자관리 U "
                   "Left Join 부서코드 B On B.부서코드 = U.부서코드 Left Join 직책코드 P On P.직책코드 = U.직책코드 "
                   "Order By U.카드번호")};

const List* listNamed(const QString& name)
{
    for (const List* list : {&kAttendance, &kUsers})
        if (name == QLatin1String(list->name))
            return list;
    return nullptr;
}

// Resident and peak memory of this process in kB.
long memoryKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

qint64 bytesOf(const QVariantList& values)
{
    qint64 n = 0;
    for (const QVariant& v : values)
        n += v.typeId() == QMetaType::QString ? v.toString().toUtf8().size() : 8;
    return n;
}

void insertRows(const QString& sql, int rows, const std::function<QVariantList(int)>& row, qint64& cellBytes)
{
    core::mainConn().transaction();
    QSqlQuery q(core::mainConn());
    q.prepare(sql);
    for (int i = 1; i <= rows; ++i) {
        const QVariantList values = row(i);
        for (const QVariant& v : values)
            q.addBindValue(v);
        cellBytes += bytesOf(values);
        q.exec();
    }
    core::mainConn().commit();
}

// Both lists' tables in one file; the users' tables are the real ones.
void makeDatabase(const QString& file, int rows, qint64& attendanceBytes, qint64& userBytes)
{
    core::openLocalDatabase(file);
    core::db::createSchema(core::mainConn(), core::db::Stage::Current);
    QSqlQuery q(core::mainConn());
    q.exec(QStringLiteral("Create Table 근태목록 (ID Integer, 카드번호 Text, 사용자명 Text, 부서명 Text, 출근일자 Text, "
                          "출근시각 Text, 퇴근시각 Text, 근무시간 Integer, 지각 Integer, 연장 Real, 금액 Integer, 비고 Text)"));
    static const QStringList names{"홍길동", "김철수", "이영희", "박민수", "최지우", "정하늘", "강바다", "윤보라"};
    static const QStringList departments{"총무부", "영업부", "생산관리부", "연구개발팀"};
    const auto card = [](int i) { return QStringLiteral("%1").arg(i, 8, 16, QLatin1Char('0')).toUpper(); };
    attendanceBytes = 0;
    insertRows(QStringLiteral("Insert Into 근태목록 Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), rows,
               [&](int i) {
                   return QVariantList{i,
                                       card(i),
                                       names[i % names.size()] + QString::number(i % 97),
                                       departments[i % departments.size()],
                                       QStringLiteral("2024-%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                                       QStringLiteral("08:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
                                       QStringLiteral("18:%1:30").arg(i % 60, 2, 10, QLatin1Char('0')),
                                       480 + i % 60,
                                       i % 30,
                                       (i % 7) * 0.5,
                                       4500 * (1 + i % 3),
                                       i % 5 ? QStringLiteral("정상 근무") : QStringLiteral("외근 후 복귀, 연장 근무 승인")};
               },
               attendanceBytes);

    // 40 departments and 12 positions; one user in 50 has a department code without a row.
    qint64 codeBytes = 0;
    insertRows(QStringLiteral("Insert Into 부서코드 (부서코드, 부서명) Values (?, ?)"), 40,
               [](int i) {
                   return QVariantList{QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                                       departments[i % departments.size()] + QString::number(i)};
               },
               codeBytes);
    insertRows(QStringLiteral("Insert Into 직책코드 (직책코드, 직책명) Values (?, ?)"), 12,
               [](int i) { return QVariantList{QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("직책%1").arg(i)}; },
               codeBytes);
    userBytes = 0;
    insertRows(QStringLiteral("Insert Into 사용자관리 (카드번호, 사용자명, 부서코드, 직책코드, 전화번호, 휴대전화, 발급일자) "
                              "Values (?, ?, ?, ?, ?, ?, ?)"),
               rows,
               [&](int i) {
                   return QVariantList{card(i),
                                       names[i % names.size()] + QString::number(i),
                                       QStringLiteral("%1").arg(i % 50 ? 1 + i % 40 : 99, 3, 10, QLatin1Char('0')),
                                       QStringLiteral("%1").arg(1 + i % 12, 3, 10, QLatin1Char('0')),
                                       QStringLiteral("02-%1-%2").arg(100 + i % 900).arg(1000 + i % 9000),
                                       QStringLiteral("010-%1-%2").arg(1000 + i % 9000).arg(1000 + (i * 7) % 9000),
                                       QStringLiteral("2020-%1-01").arg(1 + i % 12, 2, 10, QLatin1Char('0'))};
               },
               userBytes);
    core::closeDatabases();
}

class NoViewer : public core::xlsx::WorkbookViewer {
public:
    bool open(const QString&) override { return true; }
};

// The list through the engine.
void runEngine(const List& list)
{
    NoViewer viewer;
    core::xlsx::setWorkbookViewer(&viewer);
    const QString path = core::ExcelListExport({list.sql, {}}, list.columns, list.captions, list.widths, list.formats,
                                               list.orientation, 100, 0, list.fields);
    std::printf("file %lld\n", static_cast<long long>(QFile(path).size()));
    std::printf("path %s\n", QFile::encodeName(path).constData());
}

// The same cells written straight with libxlsxwriter: one format per column, the caption row.
void runDirect(const List& list, const QString& folder)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(folder + QStringLiteral("/direct.xlsx"));
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* caption = workbook_add_format(wb);
    format_set_bold(caption);
    format_set_font_name(caption, "굴림체");
    format_set_align(caption, LXW_ALIGN_CENTER);
    std::vector<lxw_format*> formats;
    for (int c = 0; c < list.columns; ++c) {
        lxw_format* f = workbook_add_format(wb);
        format_set_font_name(f, "굴림체");
        format_set_font_size(f, 10);
        format_set_border(f, LXW_BORDER_HAIR);
        format_set_num_format(f, core::GetField(list.formats, c + 1).mid(1).trimmed().toUtf8().constData());
        formats.push_back(f);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 10, nullptr);
        worksheet_write_string(ws, 0, lxw_col_t(c), "caption", caption);
    }
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    q.exec(list.directSql);
    lxw_row_t row = 1;
    while (q.next()) {
        for (int c = 0; c < list.columns; ++c) {
            const QVariant v = q.value(c);
            if (v.typeId() == QMetaType::QString)
                worksheet_write_string(ws, row, lxw_col_t(c), v.toString().toUtf8().constData(), formats[size_t(c)]);
            else
                worksheet_write_number(ws, row, lxw_col_t(c), v.toDouble(), formats[size_t(c)]);
        }
        ++row;
    }
    workbook_close(wb);
    std::printf("file %lld\n", static_cast<long long>(QFile(QString::fromLocal8Bit(file)).size()));
}

struct Run {
    bool ok = false; // the run ended and reported its time
    double seconds = 0;
    long addedKb = 0;
    long peakKb = 0;
    QString path;    // the engine's file
};

Run measure(const QString& program, const QString& mode, const List& list, const QString& home, const QString& db)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CHRONAL3_HOME"), home);
    p.setProcessEnvironment(env);
    p.start(program, {mode, QString::fromLatin1(list.name), db});
    const bool ended = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    Run r;
    bool timed = false;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("seconds ")) {
            r.seconds = line.mid(8).toDouble();
            timed = true;
        } else if (line.startsWith("added ")) {
            r.addedKb = line.mid(6).toLong();
        } else if (line.startsWith("peak ")) {
            r.peakKb = line.mid(5).toLong();
        } else if (line.startsWith("path ")) {
            r.path = QFile::decodeName(line.mid(5));
        }
    }
    r.ok = ended && timed;
    return r;
}

// The caption row and the records' rows of the list file read back, and its cells with a value
// (an empty text is none).
struct ReadBack {
    bool read = false;
    int rows = 0;
    qint64 cells = 0;
};

ReadBack readBack(const QString& path, int columns)
{
    ReadBack b;
    const std::optional<core::xlsx::Workbook> book = core::xlsx::readXlsx(path);
    if (!book || book->sheetCount() < 1)
        return b;
    const core::xlsx::Sheet& sheet = book->sheet(1);
    b.read = true;
    b.rows = sheet.lastRow();
    for (int r = 1; r <= b.rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            const QVariant v = sheet.value(r, c);
            b.cells += v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()) ? 1 : 0;
        }
    return b;
}

// The cells with a value that the list's query gives: the captions and every record's values.
qint64 expectedCells(const List& list, const QString& db)
{
    core::openLocalDatabase(db);
    qint64 n = list.columns; // the caption row
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    q.exec(list.directSql);
    while (q.next())
        for (int c = 0; c < list.columns; ++c) {
            const QVariant v = q.value(c);
            n += !v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()) ? 1 : 0;
        }
    core::closeDatabases();
    return n;
}

// The direct run first, then the engine, then both again; the better of two counts. The
// engine's first file is read back.
void compare(const QString& program, const List& list, const QString& home, const QString& db, int rows,
             qint64 cellBytes, bool truncate, bench::Checks& check)
{
    Run direct = measure(program, "direct", list, home, db);
    Run engine = measure(program, "engine", list, home, db);
    const Run direct2 = measure(program, "direct", list, home, db);
    const Run engine2 = measure(program, "engine", list, home, db);
    check(direct.ok && direct2.ok, "%s: a direct run did not end", list.name);
    check(engine.ok && engine2.ok && !engine.path.isEmpty(), "%s: an engine run did not end or wrote no file", list.name);
    direct.seconds = std::min(direct.seconds, direct2.seconds);
    engine.seconds = std::min(engine.seconds, engine2.seconds);
    direct.peakKb = std::max(direct.peakKb, direct2.peakKb);
    engine.peakKb = std::max(engine.peakKb, engine2.peakKb);

    if (truncate) {
        QFile f(engine.path);
        if (f.open(QIODevice::ReadWrite))
            f.resize(f.size() / 2);
    }
    const ReadBack back = readBack(engine.path, list.columns);
    const qint64 cells = expectedCells(list, db);

    std::printf("%s list of %d rows x %d columns, cell data %.1f MB\n", list.name, rows, list.columns, cellBytes / 1e6);
    std::printf("  direct libxlsxwriter: %.2f s, memory added %.1f MB\n", direct.seconds, direct.addedKb / 1024.0);
    std::printf("  ExcelListExport:      %.2f s, memory added %.1f MB\n", engine.seconds, engine.addedKb / 1024.0);
    std::printf("  time ratio engine/direct: %.2f (target <= 1.5)\n", engine.seconds / direct.seconds);
    std::printf("  engine memory / cell data: %.2f\n", engine.addedKb * 1024.0 / double(cellBytes));
    std::printf("  peak memory of the process: direct %.1f MB, engine %.1f MB\n", direct.peakKb / 1024.0,
                engine.peakKb / 1024.0);
    std::printf("  read back: %d rows, %lld cells with a value (expected %d and %lld)\n", back.rows,
                static_cast<long long>(back.cells), rows + 1, static_cast<long long>(cells));
    check(back.read, "%s: the engine's file cannot be read back", list.name);
    check(back.rows == rows + 1 && back.cells == cells, "%s: read back %d rows and %lld cells, expected %d and %lld",
          list.name, back.rows, static_cast<long long>(back.cells), rows + 1, static_cast<long long>(cells));
}

} // namespace

int main(int argc, char* argv[])
{
    // A run of one side, in a process of its own: bench_xlsx engine|direct LIST DATABASE.
    if (argc == 4 && (qstrcmp(argv[1], "engine") == 0 || qstrcmp(argv[1], "direct") == 0) && listNamed(QString::fromLocal8Bit(argv[2]))) {
        QCoreApplication app(argc, argv);
        const QStringList args = app.arguments();
        const List& list = *listNamed(args[2]);
        core::openLocalDatabase(args[3]);
        const long before = memoryKb("VmRSS:");
        QElapsedTimer t;
        t.start();
        if (args[1] == "engine")
            runEngine(list);
        else
            runDirect(list, qEnvironmentVariable("CHRONAL3_HOME"));
        std::printf("seconds %.3f\nadded %ld\n", t.elapsed() / 1000.0, memoryKb("VmHWM:") - before);
        std::printf("peak %ld\n", memoryKb("VmHWM:"));
        core::closeDatabases();
        return 0;
    }

    const bench::Args args(argc, argv,
                           "Two lists (attendance, users) through ExcelListExport and the workbook engine against\n"
                           "libxlsxwriter writing the same cells; each run in a process of its own for its memory.",
                           {{"--rows", 100000, "rows of each list, at least 1", true}},
                           {{"truncate", "the engine's list file is cut short before it is read back"}});
    QCoreApplication app(argc, argv);
    bench::Checks check("bench_xlsx");
    const int rows = std::max(1, args.integer("--rows"));
    QTemporaryDir dir;
    const QString db = dir.filePath("bench.db");
    qint64 attendanceBytes = 0;
    qint64 userBytes = 0;
    makeDatabase(db, rows, attendanceBytes, userBytes);

    const QString program = app.applicationFilePath();
    compare(program, kAttendance, dir.path(), db, rows, attendanceBytes, args.fault("truncate"), check);
    compare(program, kUsers, dir.path(), db, rows, userBytes, args.fault("truncate"), check);
    return check.exitStatus();
}
