#include "reports/WorkbookUpload00314.h"

#include "core/CompanyHoliday.h"
#include "core/Logs.h"
#include "core/TimeText.h"
#include "core/xlsx/FrameSettings.h"
#include "core/xlsx/ListSheet.h"
#include "reports/DurationTotal.h"
#include "reports/RecordFields.h"
#include "reports/WorkbookCells.h"

#include <QHash>
#include <QTime>

namespace reports {

namespace {

using namespace core::xlsx;

const QString kObject = QStringLiteral("frm보고서근태");
const QString kProcedure = QStringLiteral("Excel근태개인별인쇄_00314_2");
const QString kSheetName = QStringLiteral("파일업로드");
const QString kText = QStringLiteral("@");
const QString kTitles = QStringLiteral("||년월||학번||출근일자||요일||출근시각||퇴근시각||근무시간||인정시간||지각시간||비    고");
const QString kWidths = QStringLiteral("10||15||15||8||15||15||10||10||10||24");
constexpr int kColumns = 10;
constexpr int kWorkColumn = 7;
constexpr int kMinutesPerDay = 24 * 60;

bool within(const QString& time, const char* from, const char* to)
{
    return time >= QLatin1String(from) && time <= QLatin1String(to);
}

// Minutes from one day and time to another, seconds dropped from the span; 0 for a span of zero
// or less.
qint64 spanMinutes(const QDate& fromDay, const QString& fromTime, const QDate& toDay, const QString& toTime)
{
    const QTime start = QTime::fromString(fromTime, QStringLiteral("HH:mm:ss"));
    const QTime end = QTime::fromString(toTime, QStringLiteral("HH:mm:ss"));
    const qint64 seconds = fromDay.daysTo(toDay) * 86400 + start.secsTo(end);
    return seconds <= 0 ? 0 : seconds / 60;
}

// A span as the time of day it reaches, "HH:mm": whole days are lost, and taking hours off
// moves the time of day back across midnight.
QString clockText(qint64 minutes)
{
    return core::durationText(minutes).left(5);
}

} // namespace

UploadTimes uploadTimes(const Field& workDate, const Field& checkIn, const Field& checkOut, bool companyHoliday)
{
    UploadTimes times;
    const QDate inDay = core::dateOf(textOf(workDate));
    QString inTime = core::timeText(textOf(checkIn));
    QString outTime = core::timeText(textOf(checkOut));
    if (!inDay.isValid() || inTime.isEmpty() || outTime.isEmpty())
        return times;
    QDate outDay = inTime > outTime ? inDay.addDays(1) : inDay;

    const int weekday = inDay.dayOfWeek();
    if (weekday <= Qt::Friday) {
        if (companyHoliday) {
            times.work = QStringLiteral("08:00");
        } else {
            if (within(inTime, "12:00:00", "12:59:59"))
                inTime = QStringLiteral("13:00:00");
            if (within(outTime, "12:00:00", "12:59:59"))
                outTime = QStringLiteral("12:00:00");
            else if (within(outTime, "18:00:00", "18:59:59"))
                outTime = QStringLiteral("18:00:00");
            const QString start = inTime < QLatin1String("06:00:00") ? QStringLiteral("06:00:00") : inTime;
            qint64 minutes = spanMinutes(inDay, start, outDay, outTime);
            // Meal hours, by the check-in and check-out as read above.
            if (within(inTime, "00:00:00", "12:00:00")) {
                if (within(outTime, "13:00:00", "18:00:00"))
                    minutes -= 60;
                else if (within(outTime, "19:00:00", "23:59:59"))
                    minutes -= 120;
            } else if (within(inTime, "13:00:00", "18:00:00") && within(outTime, "19:00:00", "23:59:59")) {
                minutes -= 60;
            }
            times.work = clockText(minutes);
        }
        if (times.work > QLatin1String("12:00:00"))
            times.work = QStringLiteral("12:00");
    }

    if (companyHoliday)
        return times;
    if (inTime <= QLatin1String("08:59:59"))
        inTime = QStringLiteral("09:00:00");
    if (within(outTime, "18:00:00", "23:59:59"))
        outTime = QStringLiteral("18:00:00");
    // A check-out on a later day is read as the end of the check-in's day.
    if (outDay > inDay) {
        outTime = QStringLiteral("18:00:00");
        outDay = inDay;
    }
    qint64 minutes = spanMinutes(inDay, inTime, outDay, outTime);
    if (within(inTime, "00:00:00", "12:00:00") && within(outTime, "13:00:00", "18:00:00"))
        minutes -= 60;
    times.recognised = clockText(minutes);
    return times;
}

namespace {

// The open week: whose it is, its Friday and its work time so far. A week belongs to one person
// (one 전화번호): another person's row, or a row after the week's Friday, closes it without a
// total; a Friday row closes it with one.
class Week {
public:
    void beforeRow(const Field& person, const QDate& day)
    {
        if (open_ && (person != person_ || (day.isValid() && day > friday_)))
            *this = Week();
    }
    void add(const QString& workTime, const Field& person, const QDate& day)
    {
        if (!open_) {
            open_ = true;
            person_ = person;
            friday_ = day.addDays(Qt::Friday - day.dayOfWeek());
        }
        total_.add(workTime);
    }
    // After a Friday row: the week's total when one is open; the week closes either way.
    std::optional<QString> closeOnFriday()
    {
        std::optional<QString> total;
        if (open_)
            total = total_.paddedText();
        *this = Week();
        return total;
    }

private:
    bool open_ = false;
    Field person_;
    QDate friday_;
    DurationTotal total_;
};

// A stored date or time as the spreadsheet takes typed input: a date or time value when it reads
// as one, the text otherwise.
QVariant typedValue(const Field& f)
{
    const QString text = textOf(f);
    if (core::isDateText(text))
        return core::dateOf(text);
    const QString time = core::timeText(text);
    if (!time.isEmpty())
        return QTime::fromString(time, QStringLiteral("HH:mm:ss"));
    return text;
}

} // namespace

QString ExcelUpload00314(const core::ReportCall& call)
{
    ListSheet frame(kObject, kProcedure);
    if (!frame.start())
        return QString();
    frame.open(call.query);
    Sheet& sheet = frame.sheet();
    sheet.setName(kSheetName);

    // The company holidays asked once per day.
    QHash<QString, bool> holidays;
    const auto isCompanyHoliday = [&](const QString& day) {
        const auto it = holidays.constFind(day);
        if (it != holidays.constEnd())
            return it.value();
        bool ok = true;
        const bool holiday = core::IsCompanyHoliday(day, &ok);
        if (!ok)
            core::WriteErrLog(kObject, kProcedure, core::kUnnumberedError, QStringLiteral("IsCompanyHoliday(%1) failed").arg(day));
        holidays.insert(day, holiday);
        return holiday;
    };

    const RecordFields fields(frame);
    const auto centred = [&](int row, int column, const QVariant& value, bool text) {
        Range cell = sheet.cell(row, column);
        if (text)
            cell.setNumberFormat(kText);
        cell.setValue(value).setHorizontalAlignment(HAlign::Center);
    };
    bool any = false;
    int row = 1; // the last row written
    Week week;
    while (frame.next()) {
        if (!any) {
            any = true;
            writeCaptionRow(sheet, kTitles, kWidths, kColumns);
        }
        const ListRecord r = fields.read(frame.query());
        const QString date = textOf(r.workDate);
        const QDate day = core::dateOf(date);
        week.beforeRow(r.phone, day);

        const UploadTimes times = uploadTimes(r.workDate, r.checkIn, r.checkOut, day.isValid() && isCompanyHoliday(date));
        if (!times.work.isEmpty())
            week.add(times.work, r.phone, day);

        if (frame.roomFor(row + 1)) {
            ++row;
            const QString letter = weekdayLetter(date);
            centred(row, 1, day.isValid() ? day.toString(QStringLiteral("yyyyMM")) : QString(), true);
            centred(row, 2, textOf(r.phone), true);
            centred(row, 3, typedValue(r.workDate), false);
            centred(row, 4, letter.isEmpty() ? QString() : QLatin1Char('[') + letter + QLatin1Char(']'), false);
            centred(row, 5, typedValue(r.checkIn), false);
            centred(row, 6, typedValue(r.checkOut), false);
            centred(row, kWorkColumn, times.work, true);
            centred(row, 8, times.recognised, true);
            centred(row, 9, hourMinute(textOf(r.lateness)), true);
            // The remark column stays blank.
            sheet.cell(row, 10).setValue(QStringLiteral(" ")).setHorizontalAlignment(HAlign::Left);
        }
        if (day.isValid() && day.dayOfWeek() == Qt::Friday) {
            const std::optional<QString> total = week.closeOnFriday();
            if (total && frame.roomFor(row + 1))
                centred(++row, kWorkColumn, *total, true);
        }
    }
    if (any) {
        // Every line under the caption row thin.
        setDataBlock(sheet, 2, row, kColumns, Line::Thin);
        FrameSettings page;
        page.orientation = Orientation::Portrait;
        page.zoom = 100;
        setFramePage(sheet, page, {});
    }
    return frame.show(kSheetName);
}

CHRONAL_REGISTER_REPORT_WRITER(core::writers::kUpload00314, [](const core::ReportCall& call) { ExcelUpload00314(call); })

} // namespace reports
