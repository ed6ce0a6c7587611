/*
 * Implements the site export routines and registers each one under its writer key. Most follow one
 * course. programFile or plainFileName resolves the target. someRows reads the query into string
 * lists and stops with the no-rows message when nothing comes back. A line builder turns each row
 * into CP949 bytes, either fixed width through FixedLayout or joined by a separator, and
 * writeExportFile writes them. exportThroughReportTemp first copies the punches into 보고서Temp in
 * one transaction on the main connection, then exports that table. The registered writers discard
 * each routine's boolean result.
 */
#include "interfaces/SiteExports.h"

#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/PunchDayFiles.h"
#include "core/State.h"
#include "core/TimeText.h"
#include "core/db/Sql.h"
#include "interfaces/ErpTransfer.h"
#include "interfaces/ExportFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace interfaces {

namespace {

// A fixed-width line: each value in the width of its column.
struct FixedLayout {
    // Widths in column order, as columnWidth gives them.
    QList<int> widths;

    // The columns of one table.
    static FixedLayout of(const QString& table, const QStringList& columns)
    {
        FixedLayout layout;
        // The layout keeps the order of `columns`, so a caller that inserts a column must insert
        // its width at the same index.
        for (const QString& column : columns)
            layout.widths.append(columnWidth(table, column));
        return layout;
    }
    QByteArray line(const QStringList& values) const
    {
        QByteArray out;
        // The loop runs over the widths, not the values. A value past the last width is dropped,
        // and a missing value becomes an empty field. For example, widths {10, 20} and values
        // {"A"} give fixedField("A", 10) followed by fixedField("", 20).
        for (int i = 0; i < widths.size(); ++i)
            out += fixedField(i < values.size() ? values[i] : QString(), widths[i]);
        return out;
    }
};

// Joins first and converts the whole line to ANSI after that, so the separator is one byte in the
// output.
QByteArray joined(const QStringList& values, char separator) { return core::toAnsi(values.join(QLatin1Char(separator))); }

// Table names that columnWidth uses to look up each column's width.
const QString kAttendance = QStringLiteral("근태누적");
const QString kPunches = QStringLiteral("신호누적");
const QString kUsers = QStringLiteral("사용자관리");
const QString kReportTemp = QStringLiteral("보고서Temp");

// The rows of the query; nothing after no rows (the message shown) or a failure (logged and shown).
std::optional<QList<QStringList>> someRows(const core::ListQuery& query, const QStringList& columns, const QString& procedure)
{
    auto rows = readExportRows(query, columns, procedure);
    // An empty result is turned into nullopt after the message, so callers handle no rows and a
    // failed read the same way.
    if (rows && rows->isEmpty()) {
        showNoRows();
        return std::nullopt;
    }
    return rows;
}

// Reads the rows, then writes the file of their lines: the shared course of the file exports.
// False after no rows (the message shown) or a failure (logged and shown).
bool exportRows(const core::ReportCall& call, const QString& procedure, const QStringList& columns, const QString& path,
                const std::function<QList<QByteArray>(const QList<QStringList>&)>& lines, bool ownerOnly = false)
{
    const auto rows = someRows(call.query, columns, procedure);
    // The line builder runs only when rows came back. ownerOnly passes through to writeExportFile.
    return rows && writeExportFile(path, lines(*rows), procedure, ownerOnly);
}

QList<QByteArray> eachLine(const QList<QStringList>& rows, const std::function<QByteArray(const QStringList&)>& line)
{
    // One output line per row, in row order.
    QList<QByteArray> out;
    out.reserve(rows.size());
    for (const QStringList& row : rows)
        out.append(line(row));
    return out;
}

// The name of a punch code in 보고서Temp.
QString punchKindName(const QString& code)
{
    if (code == QStringLiteral("01"))
        return QStringLiteral("출근");
    if (code == QStringLiteral("02"))
        return QStringLiteral("퇴근");
    // Any other code, including "03" and an empty or unknown one, is named 외출.
    return QStringLiteral("외출");
}

// TextExport00496_1 and TextExport00497: the punches into 보고서Temp (emptied first, one short
// transaction on the main connection, nothing of the window's events in between), then the table
// in the given order into the file.
bool exportThroughReportTemp(const core::ReportCall& call, const QString& procedure, const QString& order)
{
    // The file name is resolved before any database work, so a bad name stops the export before
    // 보고서Temp is touched.
    const auto file = programFile(call.text, procedure);
    if (!file)
        return false;
    const auto punches = someRows(call.query,
                                  {QStringLiteral("카드번호"), QStringLiteral("발생일자"), QStringLiteral("발생시각"),
                                   QStringLiteral("신호코드")},
                                  procedure);
    if (!punches)
        return false;
    // Logs the cause and shows the read-failure box, then returns false so that each `return
    // failed(...)` ends the routine.
    const auto failed = [&](const QString& why) {
        core::WriteErrLog(kReportWindow, procedure, core::kUnnumberedError, why);
        core::showCritical(core::kExportReadFailedText, core::kExportFileTitle);
        return false;
    };
    {
        // The block scope ends the transaction before 보고서Temp is read back. Any early return
        // leaves the block without reaching commit.
        core::db::Transaction transaction(core::mainConn());
        QString error;
        if (!transaction.started())
            return failed(core::mainConn().lastError().text());
        QSqlQuery q(core::mainConn());
        // 보고서Temp is emptied first, so the file holds only this run's punches.
        if (!core::db::exec(q, QStringLiteral("Delete From 보고서Temp"), {}, &error))
            return failed(error);
        // Prepared once and executed once per punch. addBindValue binds positionally, five values
        // per exec in column order.
        if (!q.prepare(QStringLiteral("Insert Into 보고서Temp (카드번호, 작업일자, 작업시간, 작업구분, 작업비고) "
                                      "Values (?, ?, ?, ?, ?)")))
            return failed(q.lastError().text());
        for (const QStringList& p : *punches) {
            // The fifth value is the name of the code, so 작업구분 holds the code and 작업비고 its name.
            for (const QString& v : {p[0], p[1], p[2], p[3], punchKindName(p[3])})
                q.addBindValue(v);
            if (!q.exec())
                return failed(q.lastError().text());
        }
        // Releases the insert query before the commit.
        q.finish();
        if (!transaction.commit(&error))
            return failed(error);
    }
    core::ReportCall table = call;
    // The copy keeps the caller's text and replaces the query with the table read in the given
    // order. The query has no bind values.
    table.query = {QStringLiteral("Select 카드번호, 작업일자, 작업시간, 작업구분, 작업비고 From 보고서Temp") + order, {}};
    const QStringList columns{QStringLiteral("카드번호"), QStringLiteral("작업일자"), QStringLiteral("작업시간"),
                              QStringLiteral("작업구분"), QStringLiteral("작업비고")};
    const FixedLayout fixed = FixedLayout::of(kReportTemp, columns);
    if (!exportRows(table, procedure, columns, *file,
                    [&](const QList<QStringList>& rows) { return eachLine(rows, [&](const QStringList& r) { return fixed.line(r); }); }))
        return false;
    // The done message appears only after the file is written.
    core::showInfo(kWorkDoneText, kDoneTitle);
    return true;
}

} // namespace

QStringList firstInLastOutMarks(const QList<QStringList>& cardDateCode)
{
    // Every row starts as a blank mark. An empty input gives an empty list.
    QStringList marks(cardDateCode.size(), QStringLiteral(" "));
    int start = 0;
    while (start < cardDateCode.size()) {
        // One card's day: start .. end - 1.
        int end = start;
        // A group is one consecutive run with the same card and date. Input that is not sorted by
        // card and date therefore splits a day into several groups.
        while (end < cardDateCode.size() && cardDateCode[end][0] == cardDateCode[start][0]
               && cardDateCode[end][1] == cardDateCode[start][1])
            ++end;
        for (int i = start; i < end; ++i) {
            // Only the first "01" of the group gets "1". For example, codes 01, 01, 02, 02 give
            // "1", " ", " ", "2".
            if (cardDateCode[i][2] == QStringLiteral("01")) {
                marks[i] = QStringLiteral("1");
                break;
            }
        }
        // Scanning backwards marks only the last "02" of the group with "2".
        for (int i = end - 1; i >= start; --i) {
            if (cardDateCode[i][2] == QStringLiteral("02")) {
                marks[i] = QStringLiteral("2");
                break;
            }
        }
        start = end;
    }
    return marks;
}

bool TextExport(const core::ReportCall& call)
{
    const QString procedure = QStringLiteral("TextExport");
    const auto file = programFile(call.text, procedure);
    if (!file)
        return false;
    // Site 00341 puts the user's EMail after the card.
    const bool withMail = core::G().gSiteCode == QStringLiteral("00341");
    // The columns and widths of 근태누적 without EMail. TextExport shows no done message.
    QStringList columns{QStringLiteral("카드번호"), QStringLiteral("사용자명"), QStringLiteral("출근일자"),
                        QStringLiteral("출근시각"), QStringLiteral("퇴근시각"), QStringLiteral("결근휴무")};
    FixedLayout fixed = FixedLayout::of(kAttendance, columns);
    if (withMail) {
        // The column and its width are inserted at the same index so each value keeps its width.
        // The EMail width comes from 사용자관리.
        columns.insert(1, QStringLiteral("EMail"));
        fixed.widths.insert(1, columnWidth(kUsers, QStringLiteral("EMail")));
    }
    return exportRows(call, procedure, columns, *file, [&](const QList<QStringList>& rows) {
        return eachLine(rows, [&](const QStringList& r) { return fixed.line(r); });
    });
}

bool TextExport00263(const core::ReportCall& call)
{
    // Writes the per-date files into the reader folder "File". It counts as done only when the
    // outcome is Written.
    return core::TextExport00263(call.query, core::readerFolder(QStringLiteral("File")), kReportWindow).outcome
        == core::PunchDayFiles::Outcome::Written;
}

bool TextExport00362(const core::ReportCall& call)
{
    const QString procedure = QStringLiteral("TextExport00362");
    const auto file = programFile(call.text, procedure);
    if (!file)
        return false;
    // The file holds resident numbers: its owner alone may read it.
    if (!exportRows(
            call, procedure,
            {QStringLiteral("주민번호"), QStringLiteral("발생일자"), QStringLiteral("발생시각"), QStringLiteral("신호코드")},
            *file, [](const QList<QStringList>& rows) { return eachLine(rows, [](const QStringList& r) { return joined(r, '\t'); }); },
            true))
        return false;
    // Tab-joined, so no widths are looked up for this file.
    core::showInfo(kTextDoneText, kDoneTitle);
    return true;
}

bool TextExport00451(const core::ReportCall& call)
{
    const QString procedure = QStringLiteral("TextExport00451");
    // The setting is trimmed and its separators are converted to Qt form before checking. The
    // message shows the setting as typed.
    const QString folder = QDir::fromNativeSeparators(core::G().gErpTextFile.trimmed());
    const QFileInfo info(folder);
    // An empty path, a relative path or a path that is not an existing folder stops the export
    // with a log entry and a message, and no file is written.
    if (folder.isEmpty() || !info.isAbsolute() || !info.isDir()) {
        core::WriteErrLog(kReportWindow, procedure, core::kUnnumberedError, QStringLiteral("ERP Text File: no folder: ") + folder);
        core::showCritical(missingFolderText(core::G().gErpTextFile), kSettingTitle);
        return false;
    }
    // Only a file name is taken from the call, and it is placed inside the configured folder.
    const auto name = plainFileName(call.text, procedure);
    if (!name)
        return false;
    if (!exportRows(call, procedure,
                    {QStringLiteral("카드번호"), QStringLiteral("사용자명"), QStringLiteral("출근일자"),
                     QStringLiteral("출근시각"), QStringLiteral("퇴근시각")},
                    QDir(folder).filePath(*name),
                    [](const QList<QStringList>& rows) { return eachLine(rows, [](const QStringList& r) { return joined(r, '|'); }); }))
        return false;
    core::showInfo(kTextDoneText, kDoneTitle);
    return true;
}

bool TextExport00490(const core::ReportCall& call)
{
    const QString procedure = QStringLiteral("TextExport00490");
    // The file name is built from today's date in yyyyMMdd form, so a second run on the same day
    // targets the same name.
    const auto file = programFile(
        QStringLiteral("Export_") + core::now().date().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".TXT"), procedure);
    if (!file)
        return false;
    // Widths for the first four output fields. The EMail width from 사용자관리 goes in front of three
    // 신호누적 widths. The fifth query column, 카드번호, has no width and is used only for grouping.
    FixedLayout fixed = FixedLayout::of(kPunches, {QStringLiteral("발생일자"), QStringLiteral("발생시각"), QStringLiteral("신호코드")});
    fixed.widths.prepend(columnWidth(kUsers, QStringLiteral("EMail")));
    if (!exportRows(call, procedure,
                    {QStringLiteral("EMail"), QStringLiteral("발생일자"), QStringLiteral("발생시각"),
                     QStringLiteral("신호코드"), QStringLiteral("카드번호")},
                    *file,
                    [&](const QList<QStringList>& rows) {
                        QList<QStringList> keys;
                        keys.reserve(rows.size());
                        for (const QStringList& r : rows)
                            keys.append({r[4], r[1], r[3]});
                        const QStringList marks = firstInLastOutMarks(keys);
                        QList<QByteArray> out;
                        out.reserve(rows.size());
                        for (int i = 0; i < rows.size(); ++i)
                            out.append(fixed.line(rows[i].mid(0, 4)) + core::toAnsi(marks[i]));
                        return out;
                    }))
        return false;
    core::showInfo(kWorkDoneText, kDoneTitle);
    return true;
}

bool TextExport00496(const core::ReportCall& call)
{
    return exportThroughReportTemp(call, QStringLiteral("TextExport00496_1"), QStringLiteral(" Order By 작업일자, 작업시간"));
}

bool TextExport00497(const core::ReportCall& call)
{
    return exportThroughReportTemp(call, QStringLiteral("TextExport00497"),
                                   QStringLiteral(" Order By 작업일자, 작업구분, 작업시간"));
}

bool TextExportSaeolSiDo(const core::ReportCall& call)
{
    const QString procedure = QStringLiteral("TextExport_SaeolSiDo_001");
    // The name comes from the gSaeolFileName setting, not from the call's text.
    const auto file = programFile(core::G().gSaeolFileName, procedure);
    if (!file)
        return false;
    const QStringList columns{QStringLiteral("카드번호"), QStringLiteral("사용자명"), QStringLiteral("출근일자"),
                              QStringLiteral("야근시간"), QStringLiteral("심야시간")};
    const FixedLayout fixed = FixedLayout::of(kAttendance, columns);
    // call.query is not used. call.text is bound as the 출근일자 of the day to export.
    const core::ListQuery day{QStringLiteral("Select 카드번호, 사용자명, 출근일자, 야근시간, 심야시간 From 근태누적 "
                                             "Where 출근일자 = ? Order By 카드번호"),
                              {call.text}};
    // This read does not go through someRows, so the no-rows check comes after the filter below.
    auto rows = readExportRows(day, columns, procedure);
    if (!rows)
        return false;
    // The day's overtime: a row whose night work or late-night work reads as a time.
    QList<QByteArray> lines;
    for (const QStringList& r : *rows) {
        if (core::isTimeText(r[3]) || core::isTimeText(r[4]))
            lines.append(fixed.line(r));
    }
    // No qualifying row, even when the day has rows, gives the no-rows message and no file.
    if (lines.isEmpty()) {
        showNoRows();
        return false;
    }
    if (!writeExportFile(*file, lines, procedure))
        return false;
    core::showInfo(kWorkDoneText, kDoneTitle);
    return true;
}

// Done when TransferToErp reports more than zero. Zero and negative results count as not done.
bool TextExport00517(const core::ReportCall& call) { return TransferToErp(call.query, QStringLiteral("TextExport00517")) > 0; }

bool TextExport00528(const core::ReportCall& call) { return TransferToErp(call.query, QStringLiteral("TextExport00528")) > 0; }

namespace {
// Adapts a bool routine to the writer table's void signature. The result is discarded.
template <bool (*Routine)(const core::ReportCall&)>
void writer(const core::ReportCall& call)
{
    Routine(call);
}
} // namespace

CHRONAL_REGISTER_REPORT_WRITER(core::writers::kTextExport, writer<TextExport>)
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kTextExport00263, writer<TextExport00263>)
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kTextExport00362, writer<TextExport00362>)
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kTextExport00451, writer<TextExport00451>)
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kTextExport00490, writer<TextExport00490>)
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kTextExport00496, writer<TextExport00496>)
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kTextExport00497, writer<TextExport00497>)
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kTextExportSaeolSiDo, writer<TextExportSaeolSiDo>)
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kTextExport00517, writer<TextExport00517>)
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kTextExport00528, writer<TextExport00528>)

} // namespace interfaces
