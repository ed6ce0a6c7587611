// The attendance workbooks through the report window's dispatch (RunSelectedReport), as the
// "엑셀" button runs them, against libxlsxwriter alone writing the same sheets and cells with the
// same formats after reading the same query:
//   kind 10  the per-person workbook: 1,000 persons of 31 days, one sheet each;
//   kind 10  again over every department: 3,000 persons, one sheet each;
//   kind 11  the monthly matrix: 3,000 persons of 31 days, two merged rows each.
// Each is measured twice, alternating with its baseline; the better time counts. The engine's
// workbook is read back to count its sheets and rows. Each side prints its peak memory.
//
// Checked: kind 10 has a sheet per person with the caption row and a row per day; kind 11 one
// sheet with the caption row and two rows per person.
//
//   bench_workbooks [--per-person 1000] [--matrix 3000]   (--help for more)
#include "BenchArgs.h"
#include "ReportBench.h"

#include "core/State.h"
#include "reports/ReportQueries.h"
#include "reports/RunSelectedReport.h"
#include "reports/WorkbookCells.h"
#include "reports/WorkbookPerPerson.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <xlsxwriter.h>

#include <map>

using namespace reportfix;
using reportbench::card;
using reportbench::code;
using reportbench::insertAll;

namespace {

constexpr int kDays = 31;
constexpr int kDepartments = 3;

// `users` persons in three departments (001 holds every third), each with every day of January
// 2024: lateness, early leave, missing check-outs and night shifts now and then.
void makeData(int users)
{
    core::mainConn().transaction();
    reportbench::insertStaff(kDepartments, users);
    QList<QVariantList> values;
    for (int u = 0; u < users; ++u) {
        for (int d = 0; d < kDays; ++d) {
            const int i = u * kDays + d;
            const bool night = i % 17 == 0;
            values.append({card(u), reportbench::userName(u), QDate(2024, 1, 1 + d).toString(QStringLiteral("yyyy-MM-dd")),
                           night ? QStringLiteral("22:00:00") : QStringLiteral("08:%1:00").arg(40 + i % 20, 2, 10, QLatin1Char('0')),
                           i % 23 == 0 ? QStringLiteral(" ") : night ? QStringLiteral("06:30:00")
                                                                     : QStringLiteral("18:%1:30").arg(i % 60, 2, 10, QLatin1Char('0')),
                           i % 7 ? QStringLiteral(" ") : QStringLiteral("00:05:00"),
                           i % 13 ? QStringLiteral(" ") : QStringLiteral("00:20:00"),
                           i % 29 ? QStringLiteral(" ") : QStringLiteral("연차")});
        }
    }
    insertAll(QStringLiteral("Insert Into 근태누적 (카드번호, 사용자명, 출근일자, 출근시각, 퇴근시각, 지각시간, 조퇴시간, 결근휴무) "
                             "Values (?, ?, ?, ?, ?, ?, ?, ?)"),
              values);
    core::mainConn().commit();
}

// The call the window makes for a kind: its query with the bound values.
core::ReportCall callOf(int kind, const Choices& window)
{
    core::ReportWriters table;
    core::ReportCall made;
    for (const QString& name : {core::writers::kPerPerson, core::writers::kMonthly})
        table.add(name, [&made](const core::ReportCall& c) { made = c; });
    reports::RunSelectedReport(kind, window, table);
    return made;
}

QSqlQuery run(const core::ListQuery& query) { return reportbench::runQuery(query); }

// --- Formats of the baseline ------------------------------------------------------------------

lxw_format* font(lxw_workbook* wb, bool bold)
{
    lxw_format* f = workbook_add_format(wb);
    format_set_font_name(f, "굴림체");
    format_set_font_size(f, 10);
    if (bold)
        format_set_bold(f);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    return f;
}

// The caption row's cell at a column of `columns`.
lxw_format* captionFormat(lxw_workbook* wb, int c, int columns, bool text)
{
    lxw_format* f = font(wb, true);
    format_set_align(f, LXW_ALIGN_CENTER);
    format_set_top(f, LXW_BORDER_THIN);
    format_set_bottom(f, LXW_BORDER_DOUBLE);
    format_set_right(f, c == columns - 1 ? LXW_BORDER_THIN : LXW_BORDER_HAIR);
    if (c == 0)
        format_set_left(f, LXW_BORDER_THIN);
    if (text)
        format_set_num_format(f, "@");
    return f;
}

// A data cell at a column of `columns`, on the block's last row or not.
lxw_format* dataFormat(lxw_workbook* wb, int c, int columns, bool last, uint8_t align, bool text)
{
    lxw_format* f = font(wb, false);
    format_set_align(f, align);
    format_set_left(f, c == 0 ? LXW_BORDER_THIN : LXW_BORDER_HAIR);
    format_set_bottom(f, last ? LXW_BORDER_THIN : LXW_BORDER_HAIR);
    if (c == columns - 1)
        format_set_right(f, LXW_BORDER_THIN);
    if (text)
        format_set_num_format(f, "@");
    return f;
}

void page(lxw_worksheet* ws, const char* header, bool landscape)
{
    worksheet_set_header(ws, header);
    worksheet_set_footer(ws, "&L&\"굴림체\"&10작업일시 : &D &T&C&\"굴림체\"&10페이지 : &P / &N&R&\"굴림체\"&10회사");
    worksheet_repeat_rows(ws, 0, 0);
    worksheet_repeat_columns(ws, 0, 0);
    worksheet_center_horizontally(ws);
    if (landscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
}

// --- Kind 10 ------------------------------------------------------------------------------------

double directPerPerson(const core::ListQuery& query, const QString& file)
{
    QElapsedTimer t;
    t.start();
    // In memory: written row by row, every sheet would hold a temporary file open until the end,
    // and a thousand of them run into the limit of open files.
    lxw_workbook* wb = workbook_new(QFile::encodeName(file).constData());
    constexpr int columns = 5;
    lxw_format* captions[columns];
    lxw_format* cells[2][columns];
    for (int c = 0; c < columns; ++c) {
        captions[c] = captionFormat(wb, c, columns, false);
        for (int last = 0; last < 2; ++last)
            cells[last][c] = dataFormat(wb, c, columns, last, c == columns - 1 ? LXW_ALIGN_LEFT : LXW_ALIGN_CENTER, false);
    }

    // The persons' rows, read first: their sheets go in from the last person to the first.
    struct Person {
        QString name, department;
        std::vector<QList<reports::ListCell>> rows;
    };
    std::vector<Person> persons;
    QSqlQuery q = run(query);
    const QSqlRecord record = q.record();
    const auto at = [&](const char* n) { return record.indexOf(QString::fromUtf8(n)); };
    const int name = at("사용자명"), department = at("부서명"), date = at("출근일자"), in = at("출근시각"),
              out = at("퇴근시각"), late = at("지각시간"), early = at("조퇴시간"), status = at("결근휴무");
    while (q.next()) {
        const QString n = q.value(name).toString();
        if (persons.empty() || persons.back().name != n)
            persons.push_back({n, q.value(department).toString(), {}});
        reports::ListRecord r;
        r.workDate = q.value(date).toString();
        r.checkIn = q.value(in).toString();
        r.checkOut = q.value(out).toString();
        r.lateness = q.value(late).toString();
        r.earlyLeave = q.value(early).toString();
        r.dayStatus = q.value(status).toString();
        persons.back().rows.push_back(reports::perPersonRow(10, 0, r));
    }
    const double widths[columns] = {16, 14.4, 14.4, 9.6, 16};
    const char* titles[columns] = {"출근일자", "출근시각", "퇴근시각", "근무시간", "비    고"};
    for (auto p = persons.rbegin(); p != persons.rend(); ++p) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, reports::CleanSheetName(p->name).toUtf8().constData());
        for (int c = 0; c < columns; ++c)
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
        worksheet_set_row(ws, 0, 20, nullptr);
        for (int c = 0; c < columns; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), titles[c], captions[c]);
        for (size_t r = 0; r < p->rows.size(); ++r) {
            const bool last = r + 1 == p->rows.size();
            for (int c = 0; c < columns; ++c)
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), p->rows[r][c].text.toUtf8().constData(),
                                       cells[last][c]);
        }
        const QByteArray header = ("&L&\"굴림체\"&8\n부서명 : " + p->department + "&C&\"굴림체\"&18&B" + p->name
                                   + " 월별근태현황&R&\"굴림체\"&8\n작업범위 : 2024-01-01 ~ 2024-01-31")
                                      .toUtf8();
        page(ws, header.constData(), false);
        if (p + 1 == persons.rend())
            worksheet_activate(ws);
    }
    workbook_close(wb);
    return t.elapsed() / 1000.0;
}

// --- Kind 11 ------------------------------------------------------------------------------------

double directMatrix(const core::ListQuery& query, const QString& file)
{
    QElapsedTimer t;
    t.start();
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE; // merged cells
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    constexpr int columns = kDays + 1;
    // Cells by column and row kind: 0 the upper row, 1 the lower row, 2 the block's last row.
    lxw_format* cells[3][columns];
    for (int c = 0; c < columns; ++c) {
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), c == 0 ? 9.6 : 4, nullptr);
        for (int k = 0; k < 3; ++k)
            cells[k][c] = dataFormat(wb, c, columns, k == 2, c == 0 ? LXW_ALIGN_LEFT : LXW_ALIGN_CENTER, c > 0);
        const QByteArray caption = c == 0 ? QByteArray("사용자명") : QDate(2024, 1, c).toString(QStringLiteral("M/d")).toUtf8();
        worksheet_write_string(ws, 0, lxw_col_t(c), caption.constData(), captionFormat(wb, c, columns, true));
    }
    worksheet_set_row(ws, 0, 20, nullptr);

    // The persons' blocks; the formats of a block's lower row depend on whether it is the last.
    struct Person {
        QString name;
        std::map<int, std::pair<QString, QString>> days;
    };
    std::vector<Person> persons;
    QSqlQuery q = run(query);
    const QSqlRecord record = q.record();
    const int name = record.indexOf(QStringLiteral("사용자명")), date = record.indexOf(QStringLiteral("출근일자")),
              in = record.indexOf(QStringLiteral("출근시각")), out = record.indexOf(QStringLiteral("퇴근시각"));
    const QDate first(2024, 1, 1);
    while (q.next()) {
        const QString n = q.value(name).toString();
        if (persons.empty() || persons.back().name != n)
            persons.push_back({n, {}});
        const int c = int(first.daysTo(QDate::fromString(q.value(date).toString(), QStringLiteral("yyyy-MM-dd")))) + 1;
        persons.back().days[c] = {reports::hourMinute(q.value(in).toString()), reports::hourMinute(q.value(out).toString())};
    }
    for (size_t p = 0; p < persons.size(); ++p) {
        const lxw_row_t upper = lxw_row_t(2 * p + 1);
        const int lower = p + 1 == persons.size() ? 2 : 1;
        worksheet_merge_range(ws, upper, 0, upper + 1, 0, persons[p].name.trimmed().toUtf8().constData(), cells[0][0]);
        worksheet_write_blank(ws, upper + 1, 0, cells[lower][0]);
        for (int c = 1; c < columns; ++c) {
            const auto it = persons[p].days.find(c);
            if (it == persons[p].days.end()) {
                worksheet_write_blank(ws, upper, lxw_col_t(c), cells[0][c]);
                worksheet_write_blank(ws, upper + 1, lxw_col_t(c), cells[lower][c]);
                continue;
            }
            worksheet_write_string(ws, upper, lxw_col_t(c), it->second.first.toUtf8().constData(), cells[0][c]);
            worksheet_write_string(ws, upper + 1, lxw_col_t(c), it->second.second.toUtf8().constData(), cells[lower][c]);
        }
    }
    page(ws, "&C&\"굴림체\"&20&B월별근태현황&R&\"굴림체\"&8\n작업범위 : 2024-01-01 ~ 2024-01-31", true);
    worksheet_set_print_scale(ws, 70);
    worksheet_set_margins(ws, -1, -1, 60 / 72.0, 60 / 72.0);
    workbook_close(wb);
    return t.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char* argv[])
{
    const bench::Args args(argc, argv,
                           "The attendance workbooks through the report window's dispatch against libxlsxwriter:\n"
                           "kind 10, a sheet per person of one department and then of every department, and kind 11,\n"
                           "the monthly matrix.",
                           {{"--per-person", 1000, "persons of kind 10, a sheet each, at least 1", true},
                            {"--matrix", 3000, "persons of kind 11, at least 1", true}});
    QCoreApplication app(argc, argv);
    bench::Checks check("bench_workbooks");
    const int perPerson = std::max(1, args.integer("--per-person"));
    const int matrix = std::max(1, args.integer("--matrix"));
    ReportHome home;
    // Department 001 holds every third person: perPerson of them, more when the matrix asks for
    // more persons than three times that.
    const int staff = std::max(matrix, perPerson * kDepartments);
    makeData(staff);
    const int department001 = (staff + kDepartments - 1) / kDepartments;

    struct Run {
        int kind;
        QString department;
        int persons;
        double (*direct)(const core::ListQuery&, const QString&);
        int sheets, rows; // what the workbook must hold
    };
    const Run runs[] = {{reports::kPerPersonI, QStringLiteral("001 : 부서1"), department001, directPerPerson, department001,
                         department001 * (1 + kDays)},
                        {reports::kPerPersonI, reports::kAllDepartments, staff, directPerPerson, staff, staff * (1 + kDays)},
                        {reports::kMonthlyMatrix, reports::kAllDepartments, staff, directMatrix, 1, 1 + 2 * staff}};
    for (const Run& run : runs) {
        Choices window;
        window.from = QStringLiteral("2024-01-01");
        window.to = QStringLiteral("2024-01-31");
        window.department = run.department;
        const core::ListQuery query = callOf(run.kind, window).query;
        const QString read = reportbench::compare(
                             QStringLiteral("kind %1, %2 persons x %3 days").arg(run.kind).arg(run.persons).arg(kDays),
                             run.kind, window, home,
                             [&] { return run.direct(query, home.home.file(QStringLiteral("direct.xlsx"))); },
                             [](const core::xlsx::Workbook& book) {
                                 int rows = 0;
                                 for (int p = 1; p <= book.sheetCount(); ++p)
                                     rows += book.sheet(p).lastRow();
                                 return QStringLiteral("%1 sheets, %2 rows").arg(book.sheetCount()).arg(rows);
                             });
        const QString expected = QStringLiteral("%1 sheets, %2 rows").arg(run.sheets).arg(run.rows);
        check(read == expected, "kind %d: read back %s, expected %s", run.kind, qPrintable(read), qPrintable(expected));
    }
    return check.exitStatus();
}
