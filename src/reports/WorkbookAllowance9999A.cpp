/*
 * Builds the monthly night-work and overtime allowance sheet: a caption row with one column per
 * period date, then a four-row block per person. Each block's day cells and running totals fill as
 * its records arrive. Records must come grouped by person: a change of the stored name closes the
 * previous block through closePerson, which writes subtotals and amounts and returns them for the
 * grand totals, and opens a new block through openPerson. After the last record the final block is
 * closed, holiday columns are shaded, the blocks are framed and writeTotals adds the totals below.
 * Durations are whole tenths of an hour, so sums and amounts are exact integers.
 */
#include "reports/WorkbookAllowance9999A.h"

#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/TimeText.h"
#include "core/xlsx/FrameSettings.h"
#include "core/xlsx/ListSheet.h"
#include "core/xlsx/ReportStyles.h"
#include "reports/DurationTotal.h"
#include "reports/RecordFields.h"
#include "reports/WorkbookCells.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace reports {

namespace {

using namespace core::xlsx;

const QString kObject = QStringLiteral("frm보고서근태");
const QString kProcedure = QStringLiteral("Excel_9999A");
const QString kText = QStringLiteral("@");
const QColor kGrey(192, 192, 192);
const QColor kHolidayFill(197, 217, 241);
// Bound on rates and deductions read from text, so that converting the double to a qint64 cannot
// overflow.
constexpr double kLargestNumber = 1e12;
// Rows of a person's block.
constexpr int kBlockRows = 4;

// A whole amount: tenths of an hour × rate × factor / divisor, rounded half away from zero.
qint64 amountOf(qint64 tenths, qint64 rate, qint64 factor, qint64 divisor)
{
    // 128-bit arithmetic keeps tenths × rate × factor from overflowing. Rounding adds the divisor
    // to twice the magnitude and divides by twice the divisor. For example, tenths 15, rate 10000,
    // factor 3 and divisor 20 give (900000 + 20) / 40 = 22500, and an exact half, 5 over 10, gives
    // (10 + 10) / 20 = 1.
    const __int128 num = __int128(tenths) * rate * factor;
    const __int128 magnitude = ((num < 0 ? -num : num) * 2 + divisor) / (2 * divisor);
    const __int128 limit = std::numeric_limits<qint64>::max();
    // Clamped to the largest qint64 on either side before narrowing.
    return qint64(num < 0 ? -std::min(magnitude, limit) : std::min(magnitude, limit));
}

// "###,##0": a whole number with thousands separators.
QString groupedText(qint64 value) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(value); }

// The columns of the sheet for N dates: A the name, B the labels, C .. the dates, then 소계, 계
// and 수당금액.
struct Columns {
    int dates = 0;
    // With 31 dates, columns C to AG hold the dates, 소계 is column 34, 계 is 35 and 수당금액 is 36.
    int date(int k) const { return k + 2; } // the k-th date, from 1
    int subtotal() const { return dates + 3; }
    int total() const { return dates + 4; }
    int amount() const { return dates + 5; }
};

// One person's block as the rows are read.
struct Person {
    int row = 0;          // R, the block's first row
    qint64 night = 0;     // tenths of an hour
    qint64 overtime = 0;  // tenths of an hour
    qint64 rate = 0;      // per hour
    qint64 deduction = 0; // hours
};

void writeCaptions(Sheet& sheet, const QDate& first, const Columns& cols)
{
    const auto caption = [&](int column, const QString& text, double width) {
        // Every caption is text-formatted and its width is scaled by 0.8.
        sheet.cell(1, column).setNumberFormat(kText).setValue(text).setColumnWidth(width * 0.8);
    };
    caption(1, QStringLiteral("성 명"), 8);
    caption(2, QStringLiteral("구분"), 5);
    // Each caption is the day of the month, so a period that crosses a month end reads 30, 31, 1
    // and so on.
    for (int k = 1; k <= cols.dates; ++k)
        caption(cols.date(k), QString::number(first.addDays(k - 1).day()), 4);
    caption(cols.subtotal(), QStringLiteral("소계"), 6);
    caption(cols.total(), QStringLiteral("계"), 6);
    caption(cols.amount(), QStringLiteral("수당금액"), 12);
    sheet.cell(1, 1).setRowHeight(20);
    setCaptionRowStyle(sheet.range(1, 1, 1, cols.amount()));
    // The amount caption is greyed to match the grey amount column below it.
    sheet.cell(1, cols.amount()).setFill(kGrey).setFontColor(Qt::black);
}

// Opens a person's block at row R: the name cell and the row labels.
void openPerson(Sheet& sheet, int row, const ListRecord& r)
{
    QString name = textOf(r.userName).trimmed();
    const QString address = textOf(r.address).trimmed();
    // The address and the remark each go on a line of their own under the name. A remark that
    // begins with a number is shown as a grouped whole number, so "10000원" shows as "10,000"; any
    // other remark is shown as it is.
    if (!address.isEmpty())
        name += QStringLiteral("\n(") + address + QLatin1Char(')');
    const QString remark = textOf(r.remark).trimmed();
    if (!remark.isEmpty()) {
        const std::optional<double> rate = leadingNumber(remark);
        name += QLatin1Char('\n') + (rate ? groupedText(qRound64(std::clamp(*rate, -kLargestNumber, kLargestNumber))) : remark);
    }
    // The name cell spans the block's four rows, and wrapping is on only when extra lines were
    // added.
    sheet.range(row, 1, row + kBlockRows - 1, 1).merge();
    sheet.range(row, 1, row + kBlockRows - 1, 1).setHorizontalAlignment(HAlign::Center).setWrapText(name.contains('\n'));
    sheet.cell(row, 1).setValue(name);
    const QString labels[] = {QStringLiteral("심야"), QStringLiteral("연장"), QStringLiteral("휴일"), QStringLiteral("계")};
    for (int i = 0; i < kBlockRows; ++i)
        sheet.cell(row + i, 2).setValue(labels[i]).setHorizontalAlignment(HAlign::Center);
}

// Closes a person's block: subtotals, totals and amounts; returns the night and overtime amounts.
std::pair<qint64, qint64> closePerson(Sheet& sheet, const Person& p, const Columns& cols)
{
    const int r = p.row;
    // The deduction, in whole hours, is converted to tenths and taken from overtime only. For
    // example, 125 tenths less 2 hours (20) leaves 105, shown as "10.5".
    const qint64 overtimeLeft = p.overtime - p.deduction * 10;
    const auto hours = [&](int row, int column, qint64 tenths) {
        Range cell = sheet.cell(row, column);
        cell.setNumberFormat(kText).setValue(tenthsText(tenths)).setHorizontalAlignment(HAlign::Center);
        // Only the 계 column marks a negative remainder, with red text on white.
        if (column == cols.total() && tenths < 0)
            cell.setFill(Qt::white).setFontColor(QColor(255, 0, 0));
    };
    // Row R+2 (휴일) gets no figures. Row R+3 adds night work and overtime, before the deduction
    // under 소계 and after it under 계.
    hours(r, cols.subtotal(), p.night);
    hours(r, cols.total(), p.night);
    hours(r + 1, cols.subtotal(), p.overtime);
    hours(r + 1, cols.total(), overtimeLeft);
    hours(r + 3, cols.subtotal(), p.night + p.overtime);
    hours(r + 3, cols.total(), p.night + overtimeLeft);

    // Night work at twice the rate, overtime at one and a half times, each a whole amount.
    const qint64 night = amountOf(p.night, p.rate, 2, 10);
    // Overtime is paid on the remainder after the deduction: tenths × rate × 3 / 20 equals hours ×
    // 1.5 × rate, just as tenths × rate × 2 / 10 equals hours × 2 × rate for night work.
    const qint64 overtime = amountOf(overtimeLeft, p.rate, 3, 20);
    sheet.cell(r, cols.amount()).setValue(double(night));
    sheet.cell(r + 1, cols.amount()).setValue(double(overtime));
    sheet.cell(r + 3, cols.amount()).setValue(double(night + overtime));
    sheet.range(r, cols.amount(), r + 3, cols.amount()).setHorizontalAlignment(HAlign::Right).setFill(kGrey).setFontColor(Qt::black);
    return {night, overtime};
}

// The allowance totals of all persons under the last block (rows last + 1 .. last + 4).
void writeTotals(Sheet& sheet, int last, const Columns& cols, qint64 night, qint64 overtime)
{
    const int top = last + 1;
    // The vertical caption sits in the last date column, or in column 1 when there are no dates.
    // The four labels span from the next column up to 계.
    const int stacked = std::max(1, cols.dates);
    sheet.range(top, stacked, top + 3, stacked).merge();
    sheet.cell(top, stacked)
        .setValue(QStringLiteral("근\n태\n현\n황"))
        .setHorizontalAlignment(HAlign::Center)
        .setWrapText(true);
    const QString labels[] = {QStringLiteral("심야수당계"), QStringLiteral("연장수당계"), QStringLiteral("휴일수당계"),
                              QStringLiteral("계")};
    // The holiday allowance is always 0; 계 adds night and overtime.
    const qint64 amounts[] = {night, overtime, 0, night + overtime};
    for (int i = 0; i < 4; ++i) {
        sheet.range(top + i, stacked + 1, top + i, cols.total()).merge();
        sheet.cell(top + i, stacked + 1).setValue(labels[i]).setHorizontalAlignment(HAlign::Center);
        sheet.cell(top + i, cols.amount()).setValue(double(amounts[i])).setHorizontalAlignment(HAlign::Right);
    }
    Range block = sheet.range(top, stacked, top + 3, cols.amount());
    block.setFontName(kReportFont).setFontSize(10);
    for (Borders b : {Borders::Bottom, Borders::Left, Borders::EdgeBottom, Borders::EdgeLeft, Borders::EdgeRight})
        block.setBorder(b, Line::Thin);
}

} // namespace

std::optional<double> leadingNumber(const QString& text)
{
    // All whitespace is dropped first, so "1 000" reads as 1000.
    QString t;
    for (const QChar c : text)
        if (!c.isSpace())
            t += c;
    const auto digit = [&](int i) { return i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9'; };
    int i = 0;
    QString number;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        number += t.at(i++);
    bool any = false;
    // A comma continues the number only after a digit and before exactly three digits. So
    // "10,000원" gives 10000, while "1,0000" stops at the comma and gives 1.
    while (i < t.size()) {
        if (digit(i)) {
            number += t.at(i++);
            any = true;
        } else if (t.at(i) == u',' && any && digit(i + 1) && digit(i + 2) && digit(i + 3) && !digit(i + 4)) {
            ++i; // a thousands separator: three digits follow it
        } else {
            break;
        }
    }
    // A point is taken after digits or before a digit, so ".5" gives 0.5. A lone sign or a lone
    // point gives nothing.
    if (i < t.size() && t.at(i) == u'.' && (any || digit(i + 1))) {
        number += t.at(i++);
        while (digit(i)) {
            number += t.at(i++);
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    return number.toDouble();
}

qint64 wholeNumberOf(const QString& text)
{
    const std::optional<double> n = leadingNumber(text);
    if (!n)
        return 0;
    // Halves to the even number.
    return qint64(std::nearbyint(std::clamp(*n, -kLargestNumber, kLargestNumber)));
}

std::optional<qint64> halfHourTenths(const Field& value)
{
    const auto hm = hoursAndMinutes(value);
    if (!hm)
        return std::nullopt;
    // 7:45 gives 75 (7.5 hours) and 7:29 gives 70; minutes within each half hour are dropped.
    return qint64(hm->first) * 10 + (hm->second >= 30 ? 5 : 0);
}

QString tenthsText(qint64 tenths)
{
    // The digits come from the magnitude and the sign is added once, so -5 shows as "-0.5".
    const qint64 magnitude = tenths < 0 ? -tenths : tenths;
    return (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10) + QLatin1Char('.')
         + QString::number(magnitude % 10);
}

QString ExcelAllowance9999A(const core::ReportCall& call)
{
    ListSheet frame(kObject, kProcedure);
    if (!frame.start())
        return QString();
    frame.open(call.query);
    Sheet& sheet = frame.sheet();

    const ReportPeriod period = reportPeriod(call);
    const QDate first = period.first;
    Columns cols;
    cols.dates = period.days;
    writeCaptions(sheet, first, cols);

    const RecordFields fields(frame);
    std::optional<Person> person;
    QString name; // the current person's name as stored
    qint64 nightAll = 0, overtimeAll = 0;
    const auto close = [&] {
        const auto [night, overtime] = closePerson(sheet, *person, cols);
        nightAll += night;
        overtimeAll += overtime;
    };
    while (frame.next()) {
        const ListRecord r = fields.read(frame.query());
        if (!person || textOf(r.userName) != name) {
            // The first block starts in row 2 under the captions, and each later block four rows
            // below the previous one. A block at row 2 needs rows up to 9: four for itself and
            // four for the totals.
            const int row = person ? person->row + kBlockRows : 2;
            // The block and the totals under it must fit on the sheet; the last person that
            // fits is closed after the loop.
            if (!frame.roomFor(row + 2 * kBlockRows - 1))
                break;
            if (person)
                close();
            name = textOf(r.userName);
            // The hourly rate comes from the remark and the deduction hours from the email field,
            // each as a whole number, or 0 when the text starts with no number.
            person = Person{row, 0, 0, wholeNumberOf(textOf(r.remark)), wholeNumberOf(textOf(r.email))};
            openPerson(sheet, row, r);
        }
        const QDate day = core::dateOf(textOf(r.workDate));
        // k is the day's position in the period, counted from 1; an unreadable day or period start
        // gives 0.
        const qint64 k = day.isValid() && first.isValid() ? first.daysTo(day) + 1 : 0;
        const bool inPeriod = k >= 1 && k <= cols.dates;
        const auto put = [&](int row, const Field& value, qint64& total) {
            const std::optional<qint64> tenths = halfHourTenths(value);
            // A record's hours count toward the person's totals even when its day is outside the
            // period; only its day cell is skipped. A value that is no time leaves an empty,
            // text-formatted cell.
            if (tenths)
                total += *tenths;
            if (!inPeriod)
                return;
            Range cell = sheet.cell(row, cols.date(int(k)));
            cell.setNumberFormat(kText).setHorizontalAlignment(HAlign::Center);
            if (tenths)
                cell.setValue(tenthsText(*tenths));
        };
        put(person->row, r.nightWork, person->night);
        put(person->row + 1, r.overtime, person->overtime);
    }
    if (person) {
        close();
        // The last block's 계 row, which is the bottom of the framed area and of the holiday
        // shading.
        const int lastRow = person->row + kBlockRows - 1;
        // Company holidays: the date's column from the captions to the last person's 계 row.
        for (int k = 1; k <= cols.dates; ++k) {
            const QString date = first.addDays(k - 1).toString(QStringLiteral("yyyy-MM-dd"));
            bool ok = true;
            const QString holiday = core::GetHolidayName(date, &ok);
            // A failed holiday lookup is logged; a column is shaded only when a holiday name comes
            // back.
            if (!ok)
                core::WriteErrLog(kObject, kProcedure, core::kUnnumberedError, QStringLiteral("GetHolidayName(%1) failed").arg(date));
            if (!holiday.isEmpty())
                sheet.range(1, cols.date(k), lastRow, cols.date(k)).setFill(kHolidayFill).setFontColor(Qt::black);
        }
        setDataBlockStyle(sheet.range(2, 1, lastRow, cols.amount()));
        writeTotals(sheet, lastRow, cols, nightAll, overtimeAll);
    }

    FrameSettings page;
    page.centerHeader = true;
    page.orientation = Orientation::Landscape;
    page.zoom = 75;
    page.margins = {centimetersToPoints(1), centimetersToPoints(1), centimetersToPoints(1.7),
                    centimetersToPoints(1), centimetersToPoints(1), centimetersToPoints(0.5)};
    // The centre header is the first day's year and month, or empty when there is no valid first
    // day.
    setFramePage(sheet, page, {first.isValid() ? first.toString(QStringLiteral("yyyy년 MM월 근태현황")) : QString(), {}, {}, {}});
    return frame.show(QStringLiteral("근태현황"));
}

CHRONAL_REGISTER_REPORT_WRITER(core::writers::kAllowance9999A, [](const core::ReportCall& call) { ExcelAllowance9999A(call); })

} // namespace reports
