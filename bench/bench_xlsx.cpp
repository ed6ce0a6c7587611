// A 100,000-row, 12-column list (Korean text, numbers, times) through ExcelListExport and the
// workbook engine, against the same rows read by the same query and written cell by cell
// directly with libxlsxwriter. Each run goes in a process of its own so that its peak memory
// is its own. Prints the times, their ratio, and the memory each run added on top of the
// process it started in, against the size of the cell data.
//
//   bench_xlsx [rows]
#include "core/Database.h"
#include "core/ExcelListExport.h"
#include "core/xlsx/ShowWorkbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

constexpr int kColumns = 12;
const QString kSql = QStringLiteral("Select * From 근태목록 Order By ID");
const QString kCaptions = QStringLiteral(
    "근태목록||번호||카드번호||사용자명||부서명||출근일자||출근시각||퇴근시각||근무시간||지각||연장||금액||비고");
const QString kWidths = QStringLiteral("8||13||15||15||13||10||10||10||8||8||12||25");
const QString kFormats = QStringLiteral("R0||C@||L@||L@||C@||C@||C@||C@||R0||R0||R###,##0||L@");
const QString kFields = QStringLiteral("0||1||2||3||4||5||6||7||8||9||10||11");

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

void makeDatabase(const QString& file, int rows, qint64& cellBytes)
{
    core::openLocalDatabase(file);
    QSqlQuery q(core::mainConn());
    q.exec(QStringLiteral("Create Table 근태목록 (ID Integer, 카드번호 Text, 사용자명 Text, 부서명 Text, 출근일자 Text, "
                          "출근시각 Text, 퇴근시각 Text, 근무시간 Integer, 지각 Integer, 연장 Real, 금액 Integer, 비고 Text)"));
    core::mainConn().transaction();
    q.prepare(QStringLiteral("Insert Into 근태목록 Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    static const QStringList names{"홍길동", "김철수", "이영희", "박민수", "최지우", "정하늘", "강바다", "윤보라"};
    static const QStringList departments{"총무부", "영업부", "생산관리부", "연구개발팀"};
    cellBytes = 0;
    for (int i = 1; i <= rows; ++i) {
        const QVariantList values{i,
                                  QStringLiteral("%1").arg(i, 8, 16, QLatin1Char('0')).toUpper(),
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
        for (const QVariant& v : values) {
            q.addBindValue(v);
            cellBytes += v.typeId() == QMetaType::QString ? v.toString().toUtf8().size() : 8;
        }
        q.exec();
    }
    core::mainConn().commit();
    core::closeDatabases();
}

class NoViewer : public core::xlsx::WorkbookViewer {
public:
    bool open(const QString&) override { return true; }
};

// The list through the engine.
void runEngine()
{
    NoViewer viewer;
    core::xlsx::setWorkbookViewer(&viewer);
    const QString path = core::ExcelListExport({kSql, {}}, kColumns, kCaptions, kWidths, kFormats, "가로", 100, 0, kFields);
    std::printf("file %lld\n", static_cast<long long>(QFile(path).size()));
}

// The same cells written straight with libxlsxwriter: one format per column, the caption row.
void runDirect(const QString& folder)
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
    for (int c = 0; c < kColumns; ++c) {
        lxw_format* f = workbook_add_format(wb);
        format_set_font_name(f, "굴림체");
        format_set_font_size(f, 10);
        format_set_border(f, LXW_BORDER_HAIR);
        format_set_num_format(f, c == 10 ? "###,##0" : "@");
        formats.push_back(f);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 10, nullptr);
        worksheet_write_string(ws, 0, lxw_col_t(c), "caption", caption);
    }
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    q.exec(kSql);
    lxw_row_t row = 1;
    while (q.next()) {
        for (int c = 0; c < kColumns; ++c) {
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
    double seconds = 0;
    long addedKb = 0;
};

Run measure(const QString& program, const QString& mode, const QString& home, const QString& db)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CHRONAL3_HOME"), home);
    p.setProcessEnvironment(env);
    p.start(program, {mode, db});
    p.waitForFinished(-1);
    Run r;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("seconds "))
            r.seconds = line.mid(8).toDouble();
        else if (line.startsWith("added "))
            r.addedKb = line.mid(6).toLong();
    }
    return r;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();

    if (args.size() == 3 && (args[1] == "engine" || args[1] == "direct")) {
        core::openLocalDatabase(args[2]);
        const long before = memoryKb("VmRSS:");
        QElapsedTimer t;
        t.start();
        if (args[1] == "engine")
            runEngine();
        else
            runDirect(qEnvironmentVariable("CHRONAL3_HOME"));
        std::printf("seconds %.3f\nadded %ld\n", t.elapsed() / 1000.0, memoryKb("VmHWM:") - before);
        core::closeDatabases();
        return 0;
    }

    const int rows = args.size() > 1 ? args[1].toInt() : 100000;
    QTemporaryDir dir;
    const QString db = dir.filePath("bench.db");
    qint64 cellBytes = 0;
    makeDatabase(db, rows, cellBytes);

    const QString program = app.applicationFilePath();
    // The direct run first, then the engine, then both again; the better of two counts.
    Run direct = measure(program, "direct", dir.path(), db);
    Run engine = measure(program, "engine", dir.path(), db);
    const Run direct2 = measure(program, "direct", dir.path(), db);
    const Run engine2 = measure(program, "engine", dir.path(), db);
    direct.seconds = std::min(direct.seconds, direct2.seconds);
    engine.seconds = std::min(engine.seconds, engine2.seconds);

    std::printf("list of %d rows x %d columns, cell data %.1f MB\n", rows, kColumns, cellBytes / 1e6);
    std::printf("direct libxlsxwriter: %.2f s, memory added %.1f MB\n", direct.seconds, direct.addedKb / 1024.0);
    std::printf("ExcelListExport:      %.2f s, memory added %.1f MB\n", engine.seconds, engine.addedKb / 1024.0);
    std::printf("time ratio engine/direct: %.2f (target <= 1.5)\n", engine.seconds / direct.seconds);
    std::printf("engine memory / cell data: %.2f\n", engine.addedKb * 1024.0 / double(cellBytes));
    return 0;
}
