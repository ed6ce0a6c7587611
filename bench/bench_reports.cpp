// The attendance list workbook over 100,000 근태누적 rows, through the report window's dispatch
// (RunSelectedReport) as the "엑셀" button runs it, against libxlsxwriter alone writing the same
// cells with the same formats after reading the same query:
//   kind 0  the daily list: status tags and the worked time of every row;
//   kind 2  the check-out list: a place (the terminal's 설치장소) on every row.
// Each is measured twice, alternating with its baseline; the better time counts. The engine's
// workbook is read back to count its rows.
//
//   bench_reports [rows]
#include "ReportBench.h"

#include "core/State.h"
#include "core/Lookups.h"
#include "core/Text.h"
#include "reports/ReportQueries.h"
#include "reports/RunSelectedReport.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <xlsxwriter.h>


using namespace reportfix;
using reportbench::card;
using reportbench::code;
using reportbench::insertAll;

namespace {

constexpr int kUsers = 2000;
constexpr int kTerminals = 20;

// Users in 20 departments, terminals with places, and rows / kUsers days of attendance for every
// user, with lateness, early leave and overtime now and then.
void makeData(int rows)
{
    core::mainConn().transaction();
    reportbench::insertStaff(20, kUsers);
    QList<QVariantList> values;
    for (int t = 1; t <= kTerminals; ++t)
        values.append({code(t, 5), QStringLiteral("본관 %1층 출입구").arg(t)});
    insertAll(QStringLiteral("Insert Into 단말기정보 (단말기코드, 설치장소) Values (?, ?)"), values);
    values.clear();
    for (int i = 0; i < rows; ++i) {
        const int u = i % kUsers;
        const QString date = QDate(2024, 1, 1).addDays(i / kUsers).toString(QStringLiteral("yyyy-MM-dd"));
        values.append({code(1 + i % kTerminals, 5), card(u), reportbench::userName(u), date,
                       i % 11 ? QStringLiteral("08:%1:00").arg(40 + i % 20, 2, 10, QLatin1Char('0')) : QStringLiteral(" "),
                       QStringLiteral("18:%1:30").arg(i % 60, 2, 10, QLatin1Char('0')),
                       i % 7 ? QStringLiteral("00:00:00") : QStringLiteral("00:05:00"),
                       i % 13 ? QStringLiteral(" ") : QStringLiteral("00:20:00"),
                       i % 5 ? QStringLiteral(" ") : QStringLiteral("01:30:00")});
    }
    insertAll(QStringLiteral("Insert Into 근태누적 (단말기코드, 카드번호, 사용자명, 출근일자, 출근시각, 퇴근시각, 지각시간, 조퇴시간, "
                             "야근시간) Values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              values);
    core::mainConn().commit();
}

// --- The baseline: the same query read, the same cells written with libxlsxwriter -----------

struct Direct {
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    std::vector<lxw_format*> data;     // per column
    std::vector<lxw_format*> lastData; // per column, on the last row

    Direct(const QString& file, const QStringList& aligns)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        wb = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        ws = workbook_add_worksheet(wb, nullptr);
        for (int c = 0; c < aligns.size(); ++c) {
            for (bool last : {false, true}) {
                lxw_format* f = workbook_add_format(wb);
                format_set_font_name(f, "굴림체");
                format_set_font_size(f, 10);
                format_set_align(f, aligns[c] == "C" ? LXW_ALIGN_CENTER : LXW_ALIGN_LEFT);
                format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
                format_set_left(f, c == 0 ? LXW_BORDER_THIN : LXW_BORDER_HAIR);
                format_set_bottom(f, last ? LXW_BORDER_THIN : LXW_BORDER_HAIR);
                if (c == aligns.size() - 1)
                    format_set_right(f, LXW_BORDER_THIN);
                (last ? lastData : data).push_back(f);
            }
        }
        lxw_format* caption = workbook_add_format(wb);
        format_set_bold(caption);
        format_set_font_name(caption, "굴림체");
        format_set_font_size(caption, 10);
        format_set_align(caption, LXW_ALIGN_CENTER);
        format_set_top(caption, LXW_BORDER_THIN);
        format_set_bottom(caption, LXW_BORDER_DOUBLE);
        for (int c = 0; c < aligns.size(); ++c) {
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 12, nullptr);
            worksheet_write_string(ws, 0, lxw_col_t(c), "caption", caption);
        }
        worksheet_set_header(ws, "&C&\"굴림체\"&20&B출 퇴 근 현 황");
    }
    void write(lxw_row_t row, const QStringList& cells, bool last)
    {
        for (int c = 0; c < cells.size(); ++c)
            worksheet_write_string(ws, row, lxw_col_t(c), cells[c].toUtf8().constData(),
                                   (last ? lastData : data)[size_t(c)]);
    }
    void close() { workbook_close(wb); }
};

QString tag(const QString& value, bool normal, const char* other)
{
    return value.trimmed().isEmpty() ? value : value + (normal ? QStringLiteral("  [정상]") : QString::fromUtf8(other));
}

// The rows of the list of a kind, as the direct run computes them from a record.
QStringList directCells(int kind, const QSqlQuery& q, QString& lastDate, QHash<QString, QString>& places)
{
    // The columns' positions, found once.
    static QHash<QString, int> columns;
    if (columns.isEmpty()) {
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i)
            columns.insert(record.fieldName(i), i);
    }
    const auto v = [&](const char* name) { return q.value(columns.value(QString::fromUtf8(name))).toString(); };
    const QString date = v("출근일자");
    QString a;
    if (date != lastDate)
        a = lastDate = date;
    if (kind == 2) {
        const QString out = v("퇴근시각");
        if (out.trimmed().isEmpty())
            return {};
        const QString code = v("단말기코드");
        auto it = places.find(code);
        if (it == places.end())
            it = places.insert(code, core::GetField(core::GetTermInfo(code), 2));
        const bool overtime = !v("야근시간").trimmed().isEmpty() || !v("심야시간").trimmed().isEmpty();
        const QString outTag = overtime                             ? QStringLiteral("  [연장]")
                             : v("조퇴시간").trimmed().isEmpty() ? QStringLiteral("  [정상]")
                                                                    : QStringLiteral("  [조퇴]");
        return {a, v("부서명"), v("사용자명"), out + outTag,
                it.value()};
    }
    const QString in = v("출근시각"), out = v("퇴근시각"), late = v("지각시간"), early = v("조퇴시간");
    QString worked;
    const QTime t1 = QTime::fromString(in, QStringLiteral("HH:mm:ss")), t2 = QTime::fromString(out, QStringLiteral("HH:mm:ss"));
    if (t1.isValid() && t2.isValid()) {
        qint64 s = t1.secsTo(t2);
        if (in > out)
            s += 86400;
        worked = QStringLiteral("%1:%2").arg(s / 3600 % 24, 2, 10, QLatin1Char('0')).arg(s / 60 % 60, 2, 10, QLatin1Char('0'));
    }
    return {a, v("부서명"), v("사용자명"), tag(in, late == "00:00:00" || late.trimmed().isEmpty(), "  [지각]"),
            tag(out, early == "00:00:00" || early.trimmed().isEmpty(), "  [조퇴]"), worked};
}

double runDirect(int kind, const core::ListQuery& query, const QString& file)
{
    QElapsedTimer t;
    t.start();
    Direct d(file, kind == 2 ? QStringList{"C", "L", "L", "C", "L"} : QStringList{"C", "L", "L", "C", "C", "C"});
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    q.prepare(query.sql);
    for (const QVariant& v : query.values)
        q.addBindValue(v);
    q.exec();
    QString lastDate;
    QHash<QString, QString> places;
    lxw_row_t row = 1;
    QStringList pending;
    while (q.next()) {
        const QStringList cells = directCells(kind, q, lastDate, places);
        if (cells.isEmpty())
            continue;
        if (!pending.isEmpty())
            d.write(row++, pending, false);
        pending = cells;
    }
    if (!pending.isEmpty())
        d.write(row, pending, true);
    d.close();
    return t.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    ReportHome home;
    makeData(rows);
    Choices window;
    window.from = QStringLiteral("2024-01-01");
    window.to = QStringLiteral("2024-12-31");
    const reports::ReportFilter filter = reports::ReportFilter::of(window.from, window.to, window.department, window.employee);
    const core::ListQuery query = reports::standardQuery(filter, core::G().gEditionName);

    for (int kind : {0, 2}) {
        reportbench::compare(QStringLiteral("kind %1 over %2 근태누적 rows").arg(kind).arg(rows), kind, window, home,
                             [&] { return runDirect(kind, query, home.home.file(QStringLiteral("direct.xlsx"))); },
                             [](const core::xlsx::Workbook& book) {
                                 return QStringLiteral("%1 sheet rows").arg(book.sheet(1).lastRow());
                             });
    }
    return 0;
}
