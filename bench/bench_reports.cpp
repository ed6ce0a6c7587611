// The attendance list workbook over 100,000 근태누적 rows, through the report window's dispatch
// (RunSelectedReport) as the "엑셀" button runs it, against libxlsxwriter alone writing the same
// cells with the same formats after reading the same query:
//   kind 0  the daily list: status tags and the worked time of every row;
//   kind 2  the check-out list: a place (the terminal's 설치장소) on every row;
//   kind 0 at site 00292  its own list: running number, worked and extra time (target 1.5);
//   kind 13 at site 00544  the room exit and entry list over as many access events, its
//           pairing and its one write of InOutList included (target 2.0).
// Each is measured twice, alternating with its baseline; the better time counts. The engine's
// workbook is read back to count its rows.
//
// Checked: each list has its caption row and a row per record (kind 13: per row of InOutList).
//
//   bench_reports [--rows 100000]   (--help for more)
#include "BenchArgs.h"
#include "ReportBench.h"

#include "core/State.h"
#include "core/Lookups.h"
#include "core/Text.h"
#include "core/TimeText.h"
#include "reports/ReportQueries.h"
#include "reports/RoomExits.h"
#include "reports/RunSelectedReport.h"
#include "reports/SiteLists.h"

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

// Each attendance row belongs to user i % kUsers on day i / kUsers. With 100,000 rows, that gives
// 50 days of one row per user.
constexpr int kUsers = 2000;
// Terminal codes run from 1 to kTerminals, and row i goes to terminal 1 + i % kTerminals. Only
// terminals that get a place here can be looked up by the check-out list.
constexpr int kTerminals = 20;

// Users in 20 departments, terminals with places, and rows / kUsers days of attendance for every
// user, with lateness, early leave and overtime now and then.
void makeData(int rows)
{
    // Staff, terminals and attendance rows are all written inside this one transaction and
    // committed together at the end.
    core::mainConn().transaction();
    reportbench::insertStaff(20, kUsers);
    QList<QVariantList> values;
    for (int t = 1; t <= kTerminals; ++t)
        values.append({code(t, 5), QStringLiteral("본관 %1층 출입구").arg(t)});
    insertAll(QStringLiteral("Insert Into 단말기정보 (단말기코드, 설치장소) Values (?, ?)"), values);
    values.clear();
    // The values repeat by remainder. Every 11th row (i % 11 == 0) has a blank check-in, so it
    // gets no worked time. Every 7th row has 00:05:00 lateness, every 13th has early leave and
    // every 5th has overtime. For example, row 1 checks in at 08:41:00 and out at 18:01:30, with
    // no lateness.
    for (int i = 0; i < rows; ++i) {
        const int u = i % kUsers;
        // The day offset is i / kUsers, so row 4500 falls on the third day (offset 2).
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
    // The formats of ordinary data rows, one per column, used with hair bottom borders.
    std::vector<lxw_format*> data;     // per column
    // The formats of the last data row, one per column. They differ only by a thin bottom border,
    // which closes the table's frame.
    std::vector<lxw_format*> lastData; // per column, on the last row

    // The workbook is opened in libxlsxwriter's constant-memory mode. In that mode rows must be
    // written in ascending order, and a row cannot be changed once a later row is started. That is
    // why the caller decides which row is last before writing it.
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
                // The first column gets a thin outer left border, and the others get hair lines
                // between columns.
                format_set_left(f, c == 0 ? LXW_BORDER_THIN : LXW_BORDER_HAIR);
                format_set_bottom(f, last ? LXW_BORDER_THIN : LXW_BORDER_HAIR);
                // Only the rightmost column closes the frame with a thin right border.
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
            // Row 0 holds the caption row. Every column gets the same caption text here, in bold
            // with a double bottom border.
            worksheet_write_string(ws, 0, lxw_col_t(c), "caption", caption);
        }
        // This is libxlsxwriter header syntax: &C centres the text, and then come the quoted font
        // name, size 20 (&20) and bold (&B).
        worksheet_set_header(ws, "&C&\"굴림체\"&20&B출 퇴 근 현 황");
    }
    // Writes one row with the data or last-row formats. cells must not have more entries than the
    // aligns given to the constructor, because the format vectors are indexed by column.
    void write(lxw_row_t row, const QStringList& cells, bool last)
    {
        for (int c = 0; c < cells.size(); ++c)
            worksheet_write_string(ws, row, lxw_col_t(c), cells[c].toUtf8().constData(),
                                   (last ? lastData : data)[size_t(c)]);
    }
    void close() { workbook_close(wb); }
};

// A value that is blank after trimming is returned unchanged, with no tag. Otherwise the normal
// tag or other is appended. For example, "08:41:00" with normal set becomes "08:41:00  [정상]".
QString tag(const QString& value, bool normal, const char* other)
{
    return value.trimmed().isEmpty() ? value : value + (normal ? QStringLiteral("  [정상]") : QString::fromUtf8(other));
}

// The rows of the list of a kind, as the direct run computes them from a record.
QStringList directCells(int kind, const QSqlQuery& q, QString& lastDate, QHash<QString, QString>& places)
{
    // The columns' positions, found once.
    static QHash<QString, int> columns;
    // The name-to-position map is static, so it is filled once per process from the first query
    // seen. Every later call, of any kind, reuses those positions by name.
    if (columns.isEmpty()) {
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i)
            columns.insert(record.fieldName(i), i);
    }
    const auto v = [&](const char* name) { return q.value(columns.value(QString::fromUtf8(name))).toString(); };
    const QString date = v("출근일자");
    QString a;
    // The date goes only on the first of consecutive rows that share a date. Its followers get an
    // empty first cell, and lastDate carries the date from call to call.
    if (date != lastDate)
        a = lastDate = date;
    // The check-out list drops rows whose check-out is blank. The empty list returned tells
    // runDirect to skip the record without using a sheet row.
    if (kind == 2) {
        const QString out = v("퇴근시각");
        if (out.trimmed().isEmpty())
            return {};
        const QString code = v("단말기코드");
        // Places are cached per terminal code, so GetTermInfo runs once per distinct terminal
        // rather than once per row.
        auto it = places.find(code);
        if (it == places.end())
            it = places.insert(code, core::GetField(core::GetTermInfo(code), 2));
        // Overtime (야근 or 심야 not blank) takes precedence over early leave. Only when neither
        // overtime nor early leave is set does the row get 정상.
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
    // A blank or malformed time fails to parse, and the worked cell then stays empty.
    if (t1.isValid() && t2.isValid()) {
        qint64 s = t1.secsTo(t2);
        // HH:mm:ss strings compare in the same order as the times. A check-out that sorts before
        // the check-in is therefore taken as the next day, and a full day is added.
        if (in > out)
            s += 86400;
        // Worked seconds become hours:minutes, with the hours modulo 24. For example, 08:41:00 to
        // 18:01:30 is 33,630 s, which gives 9 h and 560 % 60 = 20 min, so "09:20".
        worked = QStringLiteral("%1:%2").arg(s / 3600 % 24, 2, 10, QLatin1Char('0')).arg(s / 60 % 60, 2, 10, QLatin1Char('0'));
    }
    // Lateness of "00:00:00" or blank counts as normal for the check-in tag, and the same rule for
    // early leave sets the check-out tag.
    return {a, v("부서명"), v("사용자명"), tag(in, late == "00:00:00" || late.trimmed().isEmpty(), "  [지각]"),
            tag(out, early == "00:00:00" || early.trimmed().isEmpty(), "  [조퇴]"), worked};
}

// The time covers the whole run: creating the workbook and its formats, running the query, writing
// the rows and closing the file. The result is in seconds.
double runDirect(int kind, const core::ListQuery& query, const QString& file)
{
    QElapsedTimer t;
    t.start();
    // The check-out list has five columns. The other kinds have six, because they carry the worked
    // time.
    Direct d(file, kind == 2 ? QStringList{"C", "L", "L", "C", "L"} : QStringList{"C", "L", "L", "C", "C", "C"});
    QSqlQuery q = reportbench::runQuery(query);
    QString lastDate;
    QHash<QString, QString> places;
    lxw_row_t row = 1;
    // Each row is held back by one record. This is needed because only the row after the last
    // accepted record reveals which row gets the bottom-edge formats, and constant-memory mode
    // cannot go back to restyle it.
    QStringList pending;
    while (q.next()) {
        const QStringList cells = directCells(kind, q, lastDate, places);
        if (cells.isEmpty())
            continue;
        if (!pending.isEmpty())
            d.write(row++, pending, false);
        pending = cells;
    }
    // With no accepted record, only the caption row is written.
    if (!pending.isEmpty())
        d.write(row, pending, true);
    d.close();
    return t.elapsed() / 1000.0;
}

// --- Baselines of the site lists: the cells written with formats made once per kind ----------

// A sheet of libxlsxwriter with one format per kind of cell: column, alignment, text format,
// yellow fill and whether it is on the last row (the data block's bottom edge).
struct Cells {
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    int columns = 0;
    QHash<int, lxw_format*> formats;

    // captions sets the column count. widths must have at least as many entries. Row 0 is the
    // caption row, 20 points high.
    Cells(const QString& file, const QStringList& captions, const QList<double>& widths, const char* header)
        : columns(int(captions.size()))
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        wb = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        ws = workbook_add_worksheet(wb, nullptr);
        lxw_format* caption = workbook_add_format(wb);
        format_set_bold(caption);
        format_set_font_name(caption, "굴림체");
        format_set_font_size(caption, 10);
        format_set_align(caption, LXW_ALIGN_CENTER);
        format_set_top(caption, LXW_BORDER_THIN);
        format_set_bottom(caption, LXW_BORDER_DOUBLE);
        worksheet_set_row(ws, 0, 20, nullptr);
        for (int c = 0; c < columns; ++c) {
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
            worksheet_write_string(ws, 0, lxw_col_t(c), captions[c].toUtf8().constData(), caption);
        }
        worksheet_set_header(ws, header);
        worksheet_set_landscape(ws);
    }
    lxw_format* format(int column, bool center, bool text, bool yellow, bool last)
    {
        // Each flag is 0 or 1, so the four low bits hold the flags and the column sits above them.
        // The key is unique per combination. For example, column 7, centred, text, not yellow,
        // last row gives 7·16+8+4+0+1 = 125.
        const int key = column * 16 + center * 8 + text * 4 + yellow * 2 + last;
        auto it = formats.find(key);
        if (it != formats.end())
            return it.value();
        lxw_format* f = workbook_add_format(wb);
        format_set_font_name(f, "굴림체");
        format_set_font_size(f, 10);
        format_set_align(f, center ? LXW_ALIGN_CENTER : LXW_ALIGN_LEFT);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        format_set_left(f, column == 0 ? LXW_BORDER_THIN : LXW_BORDER_HAIR);
        format_set_bottom(f, last ? LXW_BORDER_THIN : LXW_BORDER_HAIR);
        if (column == columns - 1)
            format_set_right(f, LXW_BORDER_THIN);
        // "@" is the spreadsheet's text number format, so the cell is shown as typed.
        if (text)
            format_set_num_format(f, "@");
        if (yellow)
            format_set_bg_color(f, 0xFFFF00);
        return formats.insert(key, f).value();
    }
    void text(lxw_row_t row, int column, const QString& value, lxw_format* f)
    {
        worksheet_write_string(ws, row, lxw_col_t(column), value.toUtf8().constData(), f);
    }
    void close() { workbook_close(wb); }
};

// Kind 0 of site 00292 written directly: the same nine cells a row, the same formats.
double runDirect00292(const core::ListQuery& query, const QString& file)
{
    QElapsedTimer t;
    t.start();
    // Nine columns, with widths matched one to one. Column 0 is the running number and column 8
    // the remark.
    Cells d(file, {"NO", "출근일자", "부서명", "사용자명", "출근시각", "퇴근시각", "근무시간", "연장시간", "비    고"},
            {6.4, 11.2, 12, 12, 11.2, 11.2, 11.2, 11.2, 17.6}, "&C&\"굴림체\"&20&B출 퇴 근 현 황");
    QSqlQuery q = reportbench::runQuery(query);
    const QSqlRecord record = q.record();
    // Column positions are looked up once by name rather than on every row.
    const int dateAt = record.indexOf("출근일자"), deptAt = record.indexOf("부서명"), nameAt = record.indexOf("사용자명"),
              inAt = record.indexOf("출근시각"), outAt = record.indexOf("퇴근시각"), statusAt = record.indexOf("결근휴무");
    QString lastDate;
    int number = 0;
    lxw_row_t row = 1;
    // The loop reads one record ahead. That way last is known before the row is written, as
    // constant-memory mode requires.
    bool more = q.next();
    while (more) {
        const QString date = q.value(dateAt).toString(), in = q.value(inAt).toString(), out = q.value(outAt).toString();
        const QString dept = q.value(deptAt).toString(), name = q.value(nameAt).toString(), status = q.value(statusAt).toString();
        more = q.next();
        const bool last = !more;
        // A row counts as punched when either its check-in or its check-out is time text.
        // Otherwise it shows the 결근휴무 status instead of times.
        const bool punched = core::isTimeText(in) || core::isTimeText(out);
        // The running number restarts at every new date. For example, three rows of one date
        // followed by one of the next are numbered 1, 2, 3, 1. A repeated date gets a blank cell
        // that keeps the column's borders.
        if (date != lastDate) {
            number = 0;
            d.text(row, 1, date, d.format(1, true, true, false, last));
            lastDate = date;
        } else {
            worksheet_write_blank(d.ws, row, 1, d.format(1, true, false, false, last));
        }
        // The running number is written as a number, not text, unlike every other data cell.
        worksheet_write_number(d.ws, row, 0, ++number, d.format(0, true, false, false, last));
        d.text(row, 2, dept, d.format(2, true, false, false, last));
        d.text(row, 3, name, d.format(3, true, false, false, last));
        if (punched) {
            QString worked;
            const QTime t1 = QTime::fromString(in, "HH:mm:ss"), t2 = QTime::fromString(out, "HH:mm:ss");
            if (t1.isValid() && t2.isValid()) {
                // This is the same overnight rule as the daily list: a day is added when the
                // check-out string sorts before the check-in.
                qint64 s = t1.secsTo(t2) + (in > out ? 86400 : 0);
                worked = QStringLiteral("%1:%2").arg(s / 3600 % 24, 2, 10, QLatin1Char('0')).arg(s / 60 % 60, 2, 10, QLatin1Char('0'));
            }
            // Extra time is the worked time beyond 09:00, found by string comparison. "09:20"
            // gives "00:20", while "09:00" itself and an empty worked time give a single space.
            const QString beyond = worked > "09:00" ? QStringLiteral("%1").arg(worked.left(2).toInt() - 9, 2, 10, QLatin1Char('0')) + worked.right(3)
                                                    : QStringLiteral(" ");
            d.text(row, 4, in, d.format(4, true, false, false, last));
            d.text(row, 5, out, d.format(5, true, false, false, last));
            d.text(row, 6, worked, d.format(6, true, true, false, last));
            // Column 7 takes the text format only when it holds extra time, not when it holds the
            // blank space.
            d.text(row, 7, beyond, d.format(7, true, beyond != " ", false, last));
            worksheet_write_blank(d.ws, row, 8, d.format(8, false, false, false, last));
        } else {
            // An unpunched row gets single spaces in columns 4 to 6, a blank column 7 and the
            // status in the remark column.
            for (int c = 4; c <= 6; ++c)
                d.text(row, c, " ", d.format(c, true, false, false, last));
            worksheet_write_blank(d.ws, row, 7, d.format(7, true, false, false, last));
            d.text(row, 8, status, d.format(8, false, false, false, last));
        }
        ++row;
    }
    d.close();
    return t.elapsed() / 1000.0;
}

// Kind 13 written directly: the events read, the list (as the report wrote it) read back, the
// same eight text cells a row with the yellow marks.
double runDirect00544(const core::ListQuery& events, const QString& file)
{
    QElapsedTimer t;
    t.start();
    {
        // The events query is run and every row is touched inside the timed span, to bear the
        // reading cost of the report. Its scope ends before any writing starts.
        QSqlQuery e = reportbench::runQuery(events);
        while (e.next())
            e.value(0);
    }
    Cells d(file, {"사용자명", "발생일자", "퇴실위치", "퇴실시간", "입실위치", "입실시간", "출입시간", "비    고"},
            {13, 12, 23, 11, 23, 11, 11, 14}, "&C&\"굴림체\"&20&B입출입 시간 현황");
    // InOutList is read in ID order. The report's own run in main has already filled it.
    QSqlQuery q = reportbench::runQuery({"Select UserName, EventDate, OutName, OutTime, InName, InTime, TimeVal, Floor, Bigo From InOutList Order By ID", {}});
    // Alignment per column: the two location columns (2 and 4) are left-aligned and the rest
    // centred.
    const bool centers[] = {true, true, false, true, false, true, true, true};
    lxw_row_t row = 1;
    bool more = q.next();
    while (more) {
        QStringList cells;
        // The first seven fields are copied trimmed. The eighth column, 비고, is always a single
        // space.
        for (int c = 0; c < 7; ++c)
            cells << q.value(c).toString().trimmed();
        cells << QStringLiteral(" ");
        const QString floor = q.value(7).toString().trimmed(), bigo = q.value(8).toString().trimmed();
        more = q.next();
        // Floor and Bigo only decide the yellow marks. The first three characters decide the out
        // columns and the last three the in columns. For example, Floor "002003" with Bigo
        // "002005" marks columns 2 and 3 only.
        const bool outMark = !floor.isEmpty() && floor.left(3) == bigo.left(3);
        const bool inMark = !floor.isEmpty() && floor.right(3) == bigo.right(3);
        for (int c = 0; c < 8; ++c) {
            const bool yellow = ((c == 2 || c == 3) && outMark) || ((c == 4 || c == 5) && inMark);
            // Every cell takes the text format. The bottom-edge format is used when no record
            // follows.
            d.text(row, c, cells[c], d.format(c, centers[c], true, yellow, !more));
        }
        ++row;
    }
    d.close();
    return t.elapsed() / 1000.0;
}

// Access events of site 00544: every user leaves the home floor (002) and comes back (003), now
// and then through another floor (005 in, 004 out), as many events as asked.
void makeRoomEvents(int events)
{
    core::mainConn().transaction();
    // Every user's EMail is set to the same value, which the room list compares against.
    QSqlQuery(core::mainConn()).exec(QStringLiteral("Update 사용자관리 Set EMail = '002003'"));
    QList<QVariantList> values;
    // Four terminals, each with a place, match the codes used in the cycle below.
    for (const char* t : {"002", "003", "004", "005"})
        values.append({QString::fromLatin1(t), QStringLiteral("본관 %1 출입구").arg(QString::fromLatin1(t))});
    insertAll(QStringLiteral("Insert Into 단말기정보 (단말기코드, 설치장소) Values (?, ?)"), values);
    values.clear();
    // Each user's events step through these six terminal codes in turn, one per round n.
    static const char* cycle[] = {"002", "005", "004", "003", "002", "003"};
    // Event i belongs to user i % kUsers in round n = i / kUsers. Round n falls on day n / 6, at
    // hour 8 + 2·(n % 6), minute u % 60. For example, i = 2000·7 + 5 gives user 5, day offset 1,
    // 10:05:00, at terminal "005".
    for (int i = 0; i < events; ++i) {
        const int u = i % kUsers;
        const int n = i / kUsers;
        const QString date = QDate(2024, 1, 1).addDays(n / 6).toString(QStringLiteral("yyyy-MM-dd"));
        values.append({card(u), reportbench::userName(u), date,
                       QStringLiteral("%1:%2:00").arg(8 + n % 6 * 2, 2, 10, QLatin1Char('0')).arg(u % 60, 2, 10, QLatin1Char('0')),
                       QString::fromLatin1(cycle[n % 6]), QStringLiteral("00")});
    }
    insertAll(QStringLiteral("Insert Into 신호누적 (카드번호, 사용자명, 발생일자, 발생시각, 단말기코드, 신호코드) Values (?, ?, ?, ?, ?, ?)"),
              values);
    core::mainConn().commit();
}

} // namespace

int main(int argc, char* argv[])
{
    // There is one option, the row count, which also sets the number of access events for the room
    // list.
    const bench::Args args(argc, argv,
                           "The attendance list workbooks through the report window's dispatch against libxlsxwriter:\n"
                           "kinds 0 and 2, kind 0 of site 00292, kind 13 of site 00544.",
                           {{"--rows", 100000, "근태누적 rows, and access events of kind 13, at least 1", true}});
    QCoreApplication app(argc, argv);
    bench::Checks check("bench_reports");
    // At least one row is made, so every list has a data row.
    const int rows = std::max(1, args.integer("--rows"));
    // Both kinds expect one sheet row per record plus the caption. The check-out list drops only
    // blank check-outs, and makeData gives every row a check-out.
    const QString listed = QStringLiteral("%1 sheet rows").arg(rows + 1); // the caption row and a row per record
    ReportHome home;
    makeData(rows);
    // Only the date range is set. Department and employee keep their defaults, so the filter
    // covers every user.
    Choices window;
    window.from = QStringLiteral("2024-01-01");
    window.to = QStringLiteral("2024-12-31");
    const reports::ReportFilter filter = reports::ReportFilter::of(window.from, window.to, window.department, window.employee);
    // The query is built once and shared by the baselines of kinds 0 and 2 and of site 00292.
    const core::ListQuery query = reports::standardQuery(filter, core::G().gEditionName);

    for (int kind : {0, 2}) {
        const QString read = reportbench::compare(
            QStringLiteral("kind %1 over %2 근태누적 rows").arg(kind).arg(rows), kind, window, home,
            [&] { return runDirect(kind, query, home.home.file(QStringLiteral("direct.xlsx"))); },
            [](const core::xlsx::Workbook& book) { return QStringLiteral("%1 sheet rows").arg(book.sheet(1).lastRow()); });
        check(read == listed, "kind %d: read back %s, expected %s", kind, qPrintable(read), qPrintable(listed));
    }

    // The site lists.
    core::G().gSiteCode = QStringLiteral("00292");
    const QString site = reportbench::compare(
        QStringLiteral("kind 0 of site 00292 over %1 근태누적 rows").arg(rows), 0, window, home,
        [&] { return runDirect00292(query, home.home.file(QStringLiteral("direct.xlsx"))); },
        [](const core::xlsx::Workbook& book) { return QStringLiteral("%1 sheet rows").arg(book.sheet(1).lastRow()); });
    check(site == listed, "kind 0 of site 00292: read back %s, expected %s", qPrintable(site), qPrintable(listed));

    core::G().gSiteCode = QStringLiteral("00544");
    // Access events are added only now, after the earlier lists have been timed, so those lists
    // ran without them.
    makeRoomEvents(rows);
    // A run with recording writers captures the report's call. The query of that call is what the
    // baseline reads as its events.
    const core::ReportCall roomCall = *reports::RunSelectedReport(reports::kRoomExits, window, reportfix::RecordingWriters());
    // The baseline reads the list as the report writes it.
    reports::RunSelectedReport(reports::kRoomExits, window);
    // Stays -1 unless the read-back counts InOutList successfully.
    int listRows = -1;
    const QString room = reportbench::compare(
        QStringLiteral("kind 13 of site 00544 over %1 access events").arg(rows), reports::kRoomExits, window, home,
        [&] { return runDirect00544(roomCall.query, home.home.file(QStringLiteral("direct.xlsx"))); },
        [&listRows](const core::xlsx::Workbook& book) {
            // The count is taken at read-back, after the engine's timed runs have rewritten the
            // list.
            QSqlQuery q(core::mainConn());
            q.exec(QStringLiteral("Select Count(*) From InOutList"));
            listRows = q.next() ? q.value(0).toInt() : -1;
            return QStringLiteral("%1 sheet rows for %2 list rows").arg(book.sheet(1).lastRow()).arg(listRows);
        },
        2.0);
    // The expected result is the caption plus one sheet row per list row. listRows > 0 rejects
    // both a failed count and an empty list.
    const QString roomListed = QStringLiteral("%1 sheet rows for %2 list rows").arg(listRows + 1).arg(listRows);
    check(listRows > 0 && room == roomListed, "kind 13 of site 00544: read back %s", qPrintable(room));
    // The exit status comes from the checks recorded above.
    return check.exitStatus();
}
