/*
 * Runs the steps that every list report shares. start checks that a workbook can be written and
 * raises the hourglass, open runs the query on the main connection, and next steps through its
 * records while letting window events run at most every kEventInterval. roomFor stops the list at
 * the sheet's last row with a single warning. The free functions write the caption row, the
 * data-block style and the page set-up onto the frame's sheet, and show hands the workbook on to
 * showWorkbook. next reads nothing before open succeeds, and after the last record it keeps
 * answering false.
 */
#include "core/xlsx/ListSheet.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/db/Dialect.h"
#include "core/xlsx/FrameSettings.h"
#include "core/xlsx/ReportStyles.h"
#include "core/xlsx/ShowWorkbook.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>

namespace core::xlsx {

namespace {

// A list has columns A to Z only.
constexpr int kLastListColumn = 26;

} // namespace

// Only a GUI application has a cursor to change: under a plain QCoreApplication nothing is set,
// and set_ stays false so the destructor restores nothing it did not override.
WaitCursor::WaitCursor()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        set_ = true;
    }
}

WaitCursor::~WaitCursor()
{
    if (set_)
        QGuiApplication::restoreOverrideCursor();
}

// An invalid timer means the events have not run yet, so the first record always lets them run;
// afterwards they run only once kEventInterval (20 ms) has passed, and the timer restarts after
// each run.
void WindowEvents::letRun()
{
    if (since_.isValid() && since_.elapsed() < kEventInterval)
        return;
    QCoreApplication::processEvents();
    since_.start();
}

// Values are bound by position in the order of query.values, so that order must follow the
// placeholders in query.sql. A failure of prepare or exec is logged once with the driver's text.
bool openListQuery(QSqlQuery& q, const ListQuery& query, const QString& object, const QString& procedure)
{
    q.setForwardOnly(db::Dialect::of(mainConn()).forwardOnlyBesideOthers());
    // Numeric columns come back as double rather than as exact decimal values.
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    bool opened = q.prepare(query.sql);
    if (opened) {
        for (const QVariant& v : query.values)
            q.addBindValue(v);
        opened = q.exec();
    }
    if (!opened)
        WriteErrLog(object, procedure, kUnnumberedError, q.lastError().text());
    return opened;
}

// A count below 1 still makes a workbook of one sheet, so sheet() always has an active sheet to
// return.
ListSheet::ListSheet(const QString& object, const QString& procedure, int sheets)
    : object_(object), procedure_(procedure), book_(std::max(1, sheets)), query_(mainConn())
{
}

ListSheet::~ListSheet() = default;

bool ListSheet::start()
{
    // Checked before any query runs, so a report that cannot save its workbook spends no time on
    // its query.
    if (excelFolder().isEmpty()) {
        WriteErrLog(object_, procedure_, kUnnumberedError, QStringLiteral("the Excel folder cannot be created"));
        showCannotRunExcel();
        return false;
    }
    // Held until the frame is destroyed, which ends the hourglass on every return path of the
    // report.
    hourglass_ = std::make_unique<WaitCursor>();
    return true;
}

bool ListSheet::open(const ListQuery& query)
{
    opened_ = openListQuery(query_, query, object_, procedure_);
    return opened_;
}

bool ListSheet::next()
{
    if (!opened_)
        return false;
    // The window stays responsive while a long list is written.
    events_.letRun();
    // opened_ is cleared at the end, so later calls return false at once instead of stepping a
    // finished query.
    if (query_.next())
        return true;
    // A valid lastError tells a failed read from a plain end of the records; only the failure is
    // logged.
    if (query_.lastError().isValid())
        WriteErrLog(object_, procedure_, kUnnumberedError, query_.lastError().text());
    opened_ = false;
    return false;
}

// A linear search over the current result's field names.
int ListSheet::column(const QString& name) const
{
    const QSqlRecord record = query_.record();
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// rows is lastRow_ - 1: with the caption in row 1 that is the count of data rows the sheet took.
// truncated_ makes the log entry and the warning come only once, however many rows are asked for
// after it.
bool ListSheet::roomFor(int row)
{
    if (row <= lastRow_)
        return true;
    if (!truncated_) {
        truncated_ = true;
        const int rows = lastRow_ - 1;
        WriteErrLog(object_, procedure_, kUnnumberedError,
                    QStringLiteral("the sheet is full: the list stops after %1 rows").arg(rows));
        showWarning(QStringLiteral("출력할 자료가 시트의 마지막 행을 넘습니다. %1건까지만 출력합니다.").arg(rows),
                    QCoreApplication::applicationName());
    }
    return false;
}

QString ListSheet::show(const QString& name)
{
    return showWorkbook(book_, name, object_, procedure_);
}

// Example: with factor 0.8 a width field of "12" makes the column 9.6 characters wide; an empty or
// non-numeric field leaves the column's width unset.
void writeCaptionRow(Sheet& sheet, const QString& titles, const QString& widths, int columns, int row, double factor)
{
    const int count = std::min(columns, kLastListColumn);
    for (int i = 1; i <= count; ++i) {
        Range cell = sheet.cell(row, i);
        cell.setValue(GetField(titles, i + 1));
        bool ok = false;
        const double width = GetField(widths, i).trimmed().toDouble(&ok);
        if (ok)
            cell.setColumnWidth(width * factor);
    }
    // Setting the height through the first cell sets the whole row's height; it is set even when
    // no caption was written.
    sheet.cell(row, 1).setRowHeight(20);
    // A style range needs at least one column; with columns of 0 only the row height changes.
    if (count >= 1)
        setCaptionRowStyle(sheet.range(row, 1, row, count));
}

// Nothing is styled when columns is 0 or less.
void setDataBlock(Sheet& sheet, int firstRow, int lastRow, int columns, Line inner)
{
    const int count = std::min(columns, kLastListColumn);
    if (count < 1)
        return;
    // The spreadsheet takes "A2:F1" as rows 1 and 2.
    setDataBlockStyle(sheet.range(std::min(firstRow, lastRow), 1, std::max(firstRow, lastRow), count), inner);
}

namespace {
// The code switches to the report font at 8 points and the line break puts label and text on their
// own line; only the data text is escaped, so an "&" in it prints as one.
QString smallHeader(const QString& label, const QString& text)
{
    return QStringLiteral("&\"%1\"&8\n").arg(kReportFont) + label + escapeHeaderText(text);
}
} // namespace

QString periodHeader(const QString& from, const QString& to)
{
    return smallHeader(QStringLiteral("작업범위 : "), from + QStringLiteral(" ~ ") + to);
}

QString departmentHeader(const QString& department) { return smallHeader(QStringLiteral("부서명 : "), department); }

// The right header is assigned after setFramePage, which is told to set none here, so the argument
// is what it holds; an empty argument leaves it empty.
void setListPage(Sheet& sheet, const QString& title, const QString& rightHeader)
{
    FrameSettings settings;
    settings.centerHeader = true;
    settings.centerFooter = settings.leftFooter = settings.rightFooter = true;
    setFramePage(sheet, settings, {title, QString(), QString(), QString()});
    sheet.pageSetup().rightHeader = rightHeader;
}

} // namespace core::xlsx
