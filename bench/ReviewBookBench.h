/*
 * Writes the result list workbook of a period twice and times both ways: through resultListBook
 * and writeXlsx, and cell by cell with libxlsxwriter in constant-memory mode. resultRows reads the
 * period's rows once, and resultListWorkbook hands that same list to both writers. Over three
 * rounds each engine run is followed by a direct run, and the lowest time of each side is kept in
 * BookFigures. The first engine file is read back, and ok holds only if that file, the list and
 * every write agree.
 */
#pragma once
// The result list workbook of a computed month: the list's rows (read once, as the window holds
// them) through resultListBook and the writer into a file, against libxlsxwriter writing the same
// cells with the same formats and page set-up directly. Each is run three times, alternating;
// the best time counts. The engine's file is read back for its row count.
#include "attendance/ReviewWorkbooks.h"
#include "core/Database.h"
#include "core/TimeText.h"
#include "core/xlsx/XlsxReader.h"
#include "core/xlsx/XlsxWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace reviewbench {

struct BookFigures {
    // Lowest engine time in seconds over the rounds; baseline is the lowest direct time.
    double seconds = 0;
    double baseline = 0;
    int rows = 0;
    bool ok = false;
};

// The list of the period as the result list window reads it, by name and day.
inline QVector<attendance::AttendanceRow> resultRows(const QString& from, const QString& to)
{
    QVector<attendance::AttendanceRow> rows;
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ") + attendance::columnList()
              + QStringLiteral(" FROM 근태누적 WHERE 출근일자 BETWEEN ? AND ? ORDER BY 사용자명, 출근일자"));
    q.addBindValue(from);
    q.addBindValue(to);
    // A failed query gives an empty list, and resultListWorkbook then reports ok as false.
    if (!q.exec())
        return rows;
    while (q.next()) {
        attendance::AttendanceRow r;
        // Values are taken by position, so the select's column order must match
        // AttendanceRow::values.
        for (int c = 0; c < attendance::kColumnCount; ++c)
            r.values[size_t(c)] = q.value(c).toString();
        rows.append(std::move(r));
    }
    return rows;
}

inline QByteArray utf8(const QString& s) { return s.toUtf8(); }

// The same sheet written cell by cell with libxlsxwriter.
inline double directResultList(const QVector<attendance::AttendanceRow>& rows, const QString& from, const QString& to,
                               const QString& file)
{
    using attendance::Col;
    QElapsedTimer t;
    t.start();
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter writes each row as it is finished, so rows must go in
    // rising order, captions first.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    constexpr int columns = 9;
    const char* captions[columns] = {"사용자명", "일  자", "출  근", "퇴  근", "지  각", "조  퇴", "연장1", "연장2", "처리내역"};
    const double widths[columns] = {12, 9.6, 6.4, 6.4, 6.4, 6.4, 6.4, 6.4, 16};
    lxw_format* head[columns];
    // Index 0 is for every data row but the last; index 1 gives the final row a thin bottom edge
    // that closes the table.
    lxw_format* cells[2][columns];
    for (int c = 0; c < columns; ++c) {
        lxw_format* f = workbook_add_format(wb);
        format_set_font_name(f, "굴림체");
        format_set_font_size(f, 10);
        format_set_bold(f);
        format_set_align(f, LXW_ALIGN_CENTER);
        // Horizontal and vertical alignment are separate settings, so the second call adds to the
        // first rather than replacing it.
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        format_set_top(f, LXW_BORDER_THIN);
        format_set_bottom(f, LXW_BORDER_DOUBLE);
        format_set_right(f, c == columns - 1 ? LXW_BORDER_THIN : LXW_BORDER_HAIR);
        if (c == 0)
            format_set_left(f, LXW_BORDER_THIN);
        head[c] = f;
        for (int last = 0; last < 2; ++last) {
            lxw_format* d = workbook_add_format(wb);
            format_set_font_name(d, "굴림체");
            format_set_font_size(d, 10);
            format_set_align(d, c == 0 || c == columns - 1 ? LXW_ALIGN_LEFT : LXW_ALIGN_CENTER);
            format_set_align(d, LXW_ALIGN_VERTICAL_CENTER);
            format_set_num_format(d, "@");
            format_set_left(d, c == 0 ? LXW_BORDER_THIN : LXW_BORDER_HAIR);
            format_set_bottom(d, last ? LXW_BORDER_THIN : LXW_BORDER_HAIR);
            if (c == columns - 1)
                format_set_right(d, LXW_BORDER_THIN);
            cells[last][c] = d;
        }
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    }
    worksheet_set_row(ws, 0, 20, nullptr);
    for (int c = 0; c < columns; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), captions[c], head[c]);
    const auto time = [](const QString& v) {
        // Trims a time or date to its first five characters, so "08:57:12" becomes "08:57"; any
        // other text becomes a single space.
        return core::isTimeText(v) ? core::timeText(v).left(5) : core::isDateText(v) ? core::dateText(v).left(5) : QStringLiteral(" ");
    };
    static constexpr Col kTimes[6] = {Col::CheckIn, Col::CheckOut, Col::Late, Col::EarlyLeave, Col::Overtime1, Col::Overtime2};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const attendance::AttendanceRow& r = rows.at(i);
        // With 3 rows, only i = 2 gives last = 1 and so takes the closing format.
        const int last = i + 1 == rows.size() ? 1 : 0;
        // Row 0 holds the captions, so list entry i goes to sheet row i + 1.
        const lxw_row_t row = lxw_row_t(i + 1);
        worksheet_write_string(ws, row, 0, utf8(r[Col::Name]).constData(), cells[last][0]);
        worksheet_write_string(ws, row, 1, utf8(r[Col::Day]).constData(), cells[last][1]);
        for (int k = 0; k < 6; ++k)
            worksheet_write_string(ws, row, lxw_col_t(2 + k), utf8(time(r[kTimes[k]])).constData(), cells[last][2 + k]);
        worksheet_write_string(ws, row, 8, utf8(r[Col::Status]).constData(), cells[last][8]);
    }
    worksheet_set_header(ws, utf8(QStringLiteral("&C&\"굴림체\"&20&B근태처리결과&R&\"굴림체\"&8\n작업범위 : ") + from + QStringLiteral(" ~ ") + to)
                                 .constData());
    worksheet_set_footer(ws, "&L&\"굴림체\"&10작업일시 : &D &T&C&\"굴림체\"&10페이지 : &P / &N&R&\"굴림체\"&10회사");
    // Repeats the caption row and the name column on every printed page.
    worksheet_repeat_rows(ws, 0, 0);
    worksheet_repeat_columns(ws, 0, 0);
    worksheet_center_horizontally(ws);
    worksheet_set_portrait(ws);
    worksheet_set_print_scale(ws, 88);
    // The timing includes workbook_close, where the file is actually written.
    const bool written = workbook_close(wb) == LXW_NO_ERROR;
    // A failed close returns -1, which resultListWorkbook counts as a failure through baseline >
    // 0.
    return written ? t.nsecsElapsed() / 1e9 : -1;
}

inline BookFigures resultListWorkbook(const QString& from, const QString& to)
{
    BookFigures f;
    const QVector<attendance::AttendanceRow> rows = resultRows(from, to);
    f.rows = int(rows.size());
    QTemporaryDir dir;
    // An empty list starts ok as false, so a period with no rows can never pass.
    f.ok = !rows.isEmpty();
    for (int round = 0; round < 3; ++round) {
        const QString file = dir.filePath(QStringLiteral("engine%1.xlsx").arg(round));
        QElapsedTimer t;
        // The engine's timing covers building the input and the workbook as well as writing the
        // file.
        t.start();
        attendance::ResultListBook in;
        in.context = {QStringLiteral("00001"), QStringLiteral("회사")};
        in.captions = QStringList{QStringLiteral("사용자명"), QStringLiteral("일  자"), QStringLiteral("출  근"),
                                  QStringLiteral("퇴  근"),   QStringLiteral("지  각"), QStringLiteral("조  퇴"),
                                  QStringLiteral("연장1"),    QStringLiteral("연장2"),  QStringLiteral("처리내역")};
        in.rows = rows;
        in.from = from;
        in.to = to;
        const bool written = core::xlsx::writeXlsx(attendance::resultListBook(in), file);
        const double seconds = t.nsecsElapsed() / 1e9;
        // The direct run follows each engine run, so the two sides alternate within a round.
        const double baseline = directResultList(rows, from, to, dir.filePath(QStringLiteral("direct%1.xlsx").arg(round)));
        f.ok = f.ok && written && baseline > 0;
        // Round 0 sets the first value; later rounds keep it only if it stays the lowest.
        if (round == 0 || seconds < f.seconds)
            f.seconds = seconds;
        if (round == 0 || baseline < f.baseline)
            f.baseline = baseline;
        if (round == 0) {
            const std::optional<core::xlsx::Workbook> back = core::xlsx::readXlsx(file);
            // The sheet must end one row past the list because of its caption row: 31,000 rows
            // give a last row of 31,001.
            f.ok = f.ok && back && back->sheet(1).lastRow() == f.rows + 1;
        }
    }
    return f;
}

} // namespace reviewbench
