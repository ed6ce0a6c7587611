/*
 * Builds the four review workbooks from snapshots the windows hand in. Each builder writes a
 * caption row through writeCaptions and fills rows from row 2 down with put, so every cell gets
 * the text format before its value. It then marks the filled block with setDataBlock and finishes
 * the page through setReviewPage. The two correction lists keep hour-and-minute totals through
 * AddTimeTotal and show them with timeTotalText. The site code in the context switches extra
 * columns, captions and print scales, and the helpers keep no state between calls.
 */
#include "attendance/ReviewWorkbooks.h"

#include "attendance/ReviewList.h"
#include "attendance/Settlement.h"
#include "core/Text.h"
#include "core/TimeText.h"
#include "core/xlsx/ExcelCodes.h"
#include "core/xlsx/FrameSettings.h"
#include "core/xlsx/ListSheet.h"
#include "core/xlsx/ReportStyles.h"

#include <array>

namespace attendance {

using namespace core::xlsx;

namespace {

const QString kText = QStringLiteral("@");
const QString kSite00455 = QStringLiteral("00455");
const QString kSite00544 = QStringLiteral("00544");
// Compared as an exact, case-sensitive match with DayCorrectionBook::subtotalMark.
const QString kTotalMark = QStringLiteral("Total");
const QString kTotalCaption = QStringLiteral("합 계");
constexpr int kLeft = 2;   // the spreadsheet's alignment codes
constexpr int kCenter = 3;

// Pads to at least two digits and leaves wider numbers whole: 7 gives "07", 123 stays "123".
QString twoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// One data cell: the text format first, then the text, then its alignment.
void put(Sheet& sheet, int row, int column, const QString& text, int align)
{
    Range cell = sheet.cell(row, column);
    cell.setNumberFormat(kText).setValue(text);
    setHorizontalAlignment(cell, align);
}

// The caption row: captions in columns 1.., each column's width, 20 points high, the caption look.
void writeCaptions(Sheet& sheet, const QStringList& captions, const QList<double>& widths)
{
    // Widths past the last caption are ignored, and captions past the last width keep the sheet's
    // own width.
    for (int c = 0; c < captions.size(); ++c) {
        Range cell = sheet.cell(1, c + 1);
        cell.setValue(captions.at(c));
        if (c < widths.size())
            cell.setColumnWidth(widths.at(c));
    }
    sheet.cell(1, 1).setRowHeight(20);
    setCaptionRowStyle(sheet.range(1, 1, 1, int(captions.size())));
}

// The page set-up every review workbook shares: the title, page numbers and print time, the
// company name, the caption row and column A on every page, centred across.
// A period given puts "작업범위 : from ~ to" into the right header.
struct PrintedPeriod {
    bool shown = false;
    QString from, to;
};

// Without a period, rightHeader stays off and from and to reach setFramePage empty; the second
// header value is always empty.
void setReviewPage(Sheet& sheet, const BookContext& context, const QString& title, Orientation orientation, int zoom,
                   const PrintedPeriod& period = {})
{
    FrameSettings page;
    page.centerHeader = true;
    page.rightHeader = period.shown;
    page.centerFooter = page.leftFooter = true;
    page.orientation = orientation;
    page.zoom = zoom;
    setFramePage(sheet, page, {title, QString(), period.from, period.to});
    // Assigned after setFramePage, so the company footer is what the right footer keeps, whatever
    // setFramePage wrote there.
    sheet.pageSetup().rightFooter = companyFooter(context.company);
}

// The first five characters of a date or a time ("HH:mm" of "HH:mm:ss"), else " ".
QString firstFiveOfTime(const QString& value)
{
    // The time test comes first, so a value that passes both tests is cut from its time text.
    if (core::isTimeText(value))
        return core::timeText(value).left(5);
    if (core::isDateText(value))
        return core::dateText(value).left(5);
    return QStringLiteral(" ");
}

bool readsAsTime(const QString& value) { return core::isTimeText(value) || core::isDateText(value); }

// The correction mark of 편집확인.
QString markCell(const QString& stored)
{
    const QString s = stored.trimmed();
    // Trimmed first, so " 2 " still gives "**". Anything else, including an empty value, gives one
    // blank rather than an empty cell.
    if (s == QLatin1String("2"))
        return QStringLiteral("**");
    if (s == QLatin1String("1"))
        return QStringLiteral("--");
    return QStringLiteral(" ");
}

QString correctionTitle(const QString& from, const QString& to)
{
    return QStringLiteral("근태자료   [") + from + QStringLiteral(" ~ ") + to + QStringLiteral("]");
}

} // namespace

QString AddTimeTotal(const QString& total, const QString& time)
{
    // A value that is no time returns the total untouched, without reading it.
    if (!core::isTimeText(time))
        return total;
    const QString t = core::timeText(time);
    // The total's fields are split on "||", and t's first two characters are its hours and
    // characters four and five its minutes. For example, "00||50" and "00:20:59" give hours 0 and
    // minutes 70, which carry to "01||10"; the seconds are dropped.
    qint64 hours = core::GetField(total, 1).trimmed().toLongLong() + t.left(2).toInt();
    qint64 minutes = core::GetField(total, 2).trimmed().toLongLong() + t.mid(3, 2).toInt();
    // With both minute parts below 60 the sum stays below 120, so one carry is enough.
    if (minutes >= 60) {
        hours += 1;
        minutes -= 60;
    }
    return twoDigits(hours) + QStringLiteral("||") + twoDigits(minutes);
}

// "16||15" gives "16:15"; the fields are joined as they stand, with no further padding.
QString timeTotalText(const QString& total) { return core::GetField(total, 1) + QLatin1Char(':') + core::GetField(total, 2); }

// --- The result list ---------------------------------------------------------------------------

QString specialWorkCell(const AttendanceRow& row, int timeUnit)
{
    const QString& in = row[Col::CheckIn];
    const QString& out = row[Col::CheckOut];
    // A blank status, or either time not reading as a time or date, gives a single blank.
    if (row[Col::Status].trimmed().isEmpty() || !readsAsTime(in) || !readsAsTime(out))
        return QStringLiteral(" ");
    return Settlement::specialWorkTime(in, out, timeUnit).left(5);
}

Workbook resultListBook(const ResultListBook& in)
{
    Workbook book;
    Sheet& sheet = book.activeSheet();
    const bool site00455 = in.context.site == kSite00455;

    // A caption the window did not pass gives an empty caption. Captions 0 to 7 go to A..H and
    // caption 8 to the last column.
    const auto caption = [&](int i) { return i < in.captions.size() ? in.captions.at(i) : QString(); };
    QStringList captions;
    for (int i = 0; i < 8; ++i)
        captions << caption(i);
    QList<double> widths{12, 9.6, 6.4, 6.4, 6.4, 6.4, 6.4, 6.4};
    if (site00455) {
        captions << QStringLiteral("특근");
        widths << 6.4;
    }
    captions << caption(8);
    widths << 16;
    const int columns = int(captions.size());
    writeCaptions(sheet, captions, widths);

    static constexpr std::array<Col, 6> kTimes{Col::CheckIn, Col::CheckOut, Col::Late, Col::EarlyLeave,
                                               Col::Overtime1, Col::Overtime2};
    int row = 1;
    for (const AttendanceRow& r : in.rows) {
        ++row;
        put(sheet, row, 1, r[Col::Name], kLeft);
        put(sheet, row, 2, r[Col::Day], kCenter);
        for (int i = 0; i < 6; ++i)
            put(sheet, row, 3 + i, firstFiveOfTime(r[kTimes[size_t(i)]]), kCenter);
        if (site00455)
            put(sheet, row, 9, specialWorkCell(r, in.timeUnit), kCenter);
        put(sheet, row, columns, r[Col::Status], kLeft);
    }
    setDataBlock(sheet, 2, row, columns);
    // This is the only workbook that prints the period in its right header; its scale is 82 at
    // "00455" and 88 elsewhere.
    setReviewPage(sheet, in.context, QStringLiteral("근태처리결과"), Orientation::Portrait, site00455 ? 82 : 88,
                  {true, in.from, in.to});
    return book;
}

// --- The per-person correction list ----------------------------------------------------------

namespace {

struct ListColumn {
    QString caption;
    double width;
    Col source;
};

} // namespace

Workbook correctionListBook(const CorrectionListBook& in)
{
    Workbook book;
    Sheet& sheet = book.activeSheet();
    const bool site00544 = in.context.site == kSite00544;

    // The time columns from D to 총근, in sheet order.
    QList<ListColumn> times{{QStringLiteral("출근"), 7, Col::CheckIn}, {QStringLiteral("퇴근"), 7, Col::CheckOut}};
    const ListColumn late{QStringLiteral("지각"), 7, Col::Late};
    const ListColumn early{QStringLiteral("조퇴"), 7, Col::EarlyLeave};
    const ListColumn over1{QStringLiteral("연장1"), 7, Col::Overtime1};
    // Only the caption changes at "00544"; the cell still comes from Overtime2.
    const ListColumn over2{site00544 ? QStringLiteral("외출") : QStringLiteral("연장2"), 7, Col::Overtime2};
    if (site00544)
        times << over1 << over2;
    else
        times << late << early;
    if (in.earlyArrivalShown)
        times << ListColumn{QStringLiteral("조출"), 7, Col::EarlyArrival};
    if (site00544)
        times << late << early;
    else
        times << over1 << over2;
    times << ListColumn{QStringLiteral("기본"), 7, Col::BaseWork} << ListColumn{QStringLiteral("총근"), 7, Col::WorkTime};

    QStringList captions{QStringLiteral(" "), QStringLiteral("사용자명"), QStringLiteral("출근일자")};
    QList<double> widths{2, 12, 10};
    for (const ListColumn& t : times) {
        captions << t.caption;
        widths << t.width;
    }
    captions << QStringLiteral("처리내역");
    widths << 18;
    const int columns = int(captions.size());
    writeCaptions(sheet, captions, widths);

    // Every row adds to the nine totals, whichever columns the sheet shows.
    static constexpr std::array<Col, 9> kSummed{Col::CheckIn, Col::CheckOut, Col::Late, Col::EarlyLeave, Col::EarlyArrival,
                                                Col::Overtime1, Col::Overtime2, Col::BaseWork, Col::WorkTime};
    // Indexed by Col over every column, but only the kSummed columns are added to, and only the
    // columns that times holds are printed.
    std::array<QString, kColumnCount> totals;
    totals.fill(kNoTimeTotal);

    int row = 1;
    for (const AttendanceRow& r : in.rows) {
        ++row;
        put(sheet, row, 1, markCell(r[Col::EditMark]), kCenter);
        put(sheet, row, 2, r[Col::Name], kLeft);
        put(sheet, row, 3, r[Col::Day], kCenter);
        for (int i = 0; i < times.size(); ++i)
            put(sheet, row, 4 + i, hourMinuteText(r[times.at(i).source]), kCenter);
        // The status is centred here, while the result list aligns it left.
        put(sheet, row, columns, r[Col::Status], kCenter);
        for (Col c : kSummed)
            totals[size_t(c)] = AddTimeTotal(totals[size_t(c)], r[c]);
    }
    // The totals row is written only when there are rows. It has 합 계 in C under 출근일자, one sum
    // under each time column, and no status cell.
    if (!in.rows.isEmpty()) {
        ++row;
        put(sheet, row, 3, kTotalCaption, kCenter);
        for (int i = 0; i < times.size(); ++i)
            put(sheet, row, 4 + i, timeTotalText(totals[size_t(times.at(i).source)]), kCenter);
    }
    // The data block runs through the totals row when there is one.
    setDataBlock(sheet, 2, row, columns);
    setReviewPage(sheet, in.context, correctionTitle(in.from, in.to), Orientation::Landscape, 95);
    return book;
}

// --- The per-day correction list -------------------------------------------------------------

Workbook dayCorrectionBook(const DayCorrectionBook& in)
{
    Workbook book;
    Sheet& sheet = book.activeSheet();
    constexpr int kColumns = 16;
    constexpr int kFirstTime = 7; // G

    const QStringList captions{QStringLiteral(" "),    QStringLiteral("카드번호"), QStringLiteral("사용자명"), QStringLiteral("부서명"),
                               QStringLiteral("출근일자"), QStringLiteral("근무판정"), QStringLiteral("출근"),     QStringLiteral("퇴근"),
                               QStringLiteral("지각"),   QStringLiteral("조퇴"),     QStringLiteral("조출"),     QStringLiteral("연장1"),
                               QStringLiteral("연장2"),  QStringLiteral("기본"),     QStringLiteral("초과"),     QStringLiteral("총근")};
    // Sixteen widths, one for each of A..P, in caption order.
    const QList<double> widths{2, 8, 10, 14, 10, 14, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    writeCaptions(sheet, captions, widths);

    static constexpr std::array<Col, 10> kTimes{Col::CheckIn,      Col::CheckOut,  Col::Late,      Col::EarlyLeave, Col::EarlyArrival,
                                                Col::Overtime1,    Col::Overtime2, Col::BaseWork,  Col::ExtraTime,  Col::WorkTime};
    std::array<QString, kTimes.size()> totals;
    totals.fill(kNoTimeTotal);
    const bool subtotals = in.subtotalMark == kTotalMark;

    int row = 1;
    for (qsizetype i = 0; i < in.rows.size(); ++i) {
        const AttendanceRow& r = in.rows.at(i);
        ++row;
        put(sheet, row, 1, markCell(r[Col::EditMark]), kCenter);
        put(sheet, row, 2, r[Col::Card], kCenter);
        put(sheet, row, 3, r[Col::Name], kLeft);
        // A row with no department entry gets an empty cell instead of reading past the list.
        put(sheet, row, 4, i < in.departments.size() ? in.departments.at(i) : QString(), kLeft);
        put(sheet, row, 5, r[Col::Day], kCenter);
        put(sheet, row, 6, r[Col::Status], kCenter);
        for (size_t t = 0; t < kTimes.size(); ++t) {
            const QString& value = r[kTimes[t]];
            // Only 총근 writes a blank for a value that is no time; the others leave the cell empty.
            const QString blank = kTimes[t] == Col::WorkTime ? QStringLiteral(" ") : QString();
            put(sheet, row, kFirstTime + int(t), core::isTimeText(value) ? core::timeText(value).left(5) : blank, kCenter);
        }
        // Without "Total", no sums are made and no subtotal rows or page breaks are added.
        if (!subtotals)
            continue;
        for (size_t t = 0; t < kTimes.size(); ++t)
            totals[t] = AddTimeTotal(totals[t], r[kTimes[t]]);
        // A person's group ends at the last row or where the next row's card differs, so only
        // adjacent rows of one card share a subtotal. For example, cards A, A, B fill rows 2 and
        // 3, a subtotal at 4, B at 5, and a subtotal at 6, with a break before row 5.
        const bool last = i + 1 == in.rows.size();
        if (!last && in.rows.at(i + 1)[Col::Card] == r[Col::Card])
            continue;
        ++row;
        put(sheet, row, 6, kTotalCaption, kCenter);
        for (size_t t = 0; t < kTimes.size(); ++t)
            put(sheet, row, kFirstTime + int(t), timeTotalText(totals[t]), kCenter);
        // The break goes before the row after the subtotal, so the next card starts a new page; no
        // break follows the final subtotal.
        if (!last)
            sheet.pageSetup().rowBreaks.push_back(row + 1);
        // Reset so that each card's subtotal counts only its own days.
        totals.fill(kNoTimeTotal);
    }
    setDataBlock(sheet, 2, row, kColumns);
    setReviewPage(sheet, in.context, correctionTitle(in.from, in.to), Orientation::Landscape, 93);
    return book;
}

// --- The settlement --------------------------------------------------------------------------

Workbook settlementBook(const SettlementBook& in)
{
    Workbook book;
    Sheet& sheet = book.activeSheet();
    const bool site00455 = in.context.site == kSite00455;
    const int columns = site00455 ? 11 : 10;

    // Eleven widths, trimmed by mid to the column count; J's width depends on the site.
    QList<double> widths{7.2, 9.6, 9.6, 8.8, 5.6, 8.8, 8.8, 8.8, 8.8, site00455 ? 8.8 : 5.6, 12};
    // Captions past the column count are dropped, and missing ones are padded with empty captions.
    QStringList captions = in.captions.mid(0, columns);
    while (captions.size() < columns)
        captions << QString();
    writeCaptions(sheet, captions, widths.mid(0, columns));

    int row = 1;
    for (const QStringList& cells : in.rows) {
        ++row;
        for (int c = 0; c < columns; ++c)
            put(sheet, row, c + 1, c < cells.size() ? cells.at(c) : QString(), Settlement::leftAligned(c) ? kLeft : kCenter);
    }
    setDataBlock(sheet, 2, row, columns);
    // Landscape at 100 at "00455", portrait at 82 elsewhere.
    setReviewPage(sheet, in.context, QStringLiteral("근태자료정산"), site00455 ? Orientation::Landscape : Orientation::Portrait,
                  site00455 ? 100 : 82);
    return book;
}

} // namespace attendance
