/*
 * Decides, for each record of an attendance list kind, whether it becomes a row and what text and
 * alignment each cell gets. listRow sends each kind to one rule. The rules share the stored-value
 * tests, the date column rule that carries ctx.lastDate from row to row, and makeRow. The caller
 * keeps one RowContext for the whole list, so whether column A is left blank depends on the order
 * in which records arrive. The worked-time helpers turn a check-in and a check-out into elapsed
 * time and move the check-out to the next day when it compares lower as text.
 */
#include "reports/ListRules.h"

#include "core/TimeText.h"

#include <QDate>
#include <QTime>

namespace reports {

namespace stored {

// A date text also passes, so a stored date in a time column counts as punched.
bool isTime(const Field& f) { return f && (core::isTimeText(*f) || core::isDateText(*f)); }
bool isBlank(const Field& f) { return f && f->trimmed().isEmpty(); }
bool notBlank(const Field& f) { return f && !f->trimmed().isEmpty(); }
QString text(const Field& f) { return f.value_or(QString()); }
// A value made only of blanks is returned untagged, as stored; a Null value gives an empty cell.
QString tagged(const Field& f, const QString& tag) { return notBlank(f) ? *f + tag : text(f); }

} // namespace stored

namespace {

using core::xlsx::HAlign;
using namespace stored;

const QString kZeroTime = QStringLiteral("00:00:00");
const QString kAbsent = QStringLiteral("결근");

// All three fail on Null, so a Null value neither equals nor differs from any text.
bool equals(const Field& f, const QString& text) { return f && *f == text; }
bool differs(const Field& f, const QString& text) { return f && *f != text; }
bool trimmedEquals(const Field& f, const QString& text) { return f && f->trimmed() == text; }

// Seconds from a day at a time to another day at another time; nothing when a date or a time
// cannot be read.
std::optional<qint64> secondsBetween(const Field& fromDay, const Field& fromTime, const QDate& toDay, const Field& toTime)
{
    // core::timeText normalises the time before it is parsed as HH:mm:ss. A Null or unreadable
    // time gives an invalid QTime, which ends the computation below.
    const auto timeOf = [](const Field& f) {
        return f ? QTime::fromString(core::timeText(*f), QStringLiteral("HH:mm:ss")) : QTime();
    };
    const QDate day = core::dateOf(text(fromDay));
    const QTime start = timeOf(fromTime);
    const QTime end = timeOf(toTime);
    if (!day.isValid() || !toDay.isValid() || !start.isValid() || !end.isValid())
        return std::nullopt;
    // secsTo may be negative, and the day difference makes up for it. Example: from 22:00:00 to
    // 06:30:00 one day later gives 86400 + (-55800) = 30600 seconds.
    return day.daysTo(toDay) * 86400 + start.secsTo(end);
}

QDate sameDay(const Field& day) { return core::dateOf(text(day)); }
// An unreadable date stays invalid after addDays, so secondsBetween then returns nothing.
QDate nextDay(const Field& day) { return sameDay(day).addDays(1); }

// Pads to at least two digits: 5 gives "05", while 125 stays "125".
QString twoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

// --- Columns ---------------------------------------------------------------------------------

QString dateOnChange(const Field& date, RowContext& ctx)
{
    // A Null date, or a date equal to the last one, gives an empty cell and leaves lastDate
    // unchanged. Two records of the same day therefore print the date only on the first.
    if (!differs(date, ctx.lastDate))
        return QString();
    ctx.lastDate = *date;
    return *date;
}

ListRow makeRow(std::initializer_list<QString> texts, std::initializer_list<int> aligns)
{
    ListRow r;
    // Walks the alignments alongside the texts, so aligns must have at least as many entries as
    // texts, and there can be at most six texts (the size of cells). Any code other than 3 means
    // left.
    auto a = aligns.begin();
    for (const QString& t : texts) {
        r.cells[size_t(r.count)] = {t, *a == 3 ? HAlign::Center : HAlign::Left};
        ++r.count;
        ++a;
    }
    return r;
}

namespace {

// Column A by the date column rule: with the date on every row it stands on every row; otherwise
// only where it differs from the last date written, which it then becomes.
QString dateColumn(const Field& date, RowContext& ctx)
{
    if (ctx.dateOnEveryRow)
        return text(date);
    return dateOnChange(date, ctx);
}

// Without a look-up, every place cell is empty.
QString place(const Field& terminal, RowContext& ctx) { return ctx.place ? ctx.place(terminal) : QString(); }

// --- Kinds -----------------------------------------------------------------------------------

std::optional<ListRow> dailyList(const ListRecord& r, RowContext& ctx)
{
    // Six columns: date, department, name, check-in, check-out and worked time.
    const std::initializer_list<int> aligns{3, 2, 2, 3, 3, 3};
    if (isTime(r.checkIn) || isTime(r.checkOut)) {
        // Site 00541 prints the date on every row, whatever the check box says, and leaves
        // lastDate untouched.
        const QString a = ctx.site == QStringLiteral("00541") ? text(r.workDate) : dateColumn(r.workDate, ctx);
        QString d, e;
        if (ctx.site == QStringLiteral("00526")) {
            d = tagged(r.checkIn, QStringLiteral("  [출근]"));
            e = tagged(r.checkOut, QStringLiteral("  [퇴근]"));
        } else if (ctx.site == QStringLiteral("00541")) {
            d = text(r.checkIn);
            e = text(r.checkOut);
        } else {
            // A Null lateness is neither zero nor blank, so it is tagged late; the same holds for
            // a Null early leave.
            const bool onTime = equals(r.lateness, kZeroTime) || isBlank(r.lateness);
            const bool fullDay = equals(r.earlyLeave, kZeroTime) || isBlank(r.earlyLeave);
            d = tagged(r.checkIn, onTime ? QStringLiteral("  [정상]") : QStringLiteral("  [지각]"));
            e = tagged(r.checkOut, fullDay ? QStringLiteral("  [정상]") : QStringLiteral("  [조퇴]"));
        }
        return makeRow({a, text(r.department), text(r.userName), d, e, dailyWorkedTime(r.workDate, r.checkIn, r.checkOut)},
                   aligns);
    }
    // Only a record with neither time reaches this point. Site 80003 lists such a record only as
    // an absence, whatever the check boxes say.
    if (ctx.site == QStringLiteral("80003")) {
        // Only absences, their date only where it changes.
        if (!trimmedEquals(r.dayStatus, kAbsent))
            return std::nullopt;
        const QString a = dateOnChange(r.workDate, ctx);
        return makeRow({a, text(r.department), text(r.userName), text(r.checkIn), text(r.checkOut), text(r.dayStatus)},
                   aligns);
    }
    // Otherwise the record is listed with blank time cells and its day status, unless "결근 사용자 제외"
    // is checked.
    if (ctx.skipWithoutTimes)
        return std::nullopt;
    const QString a = dateColumn(r.workDate, ctx);
    return makeRow({a, text(r.department), text(r.userName), QStringLiteral(" "), QStringLiteral(" "), text(r.dayStatus)},
               aligns);
}

std::optional<ListRow> checkInList(const ListRecord& r, RowContext& ctx)
{
    // isTime guarantees that checkIn is not Null, so the dereference below is valid.
    if (!isTime(r.checkIn))
        return std::nullopt;
    const QString a = dateColumn(r.workDate, ctx);
    // Only emptiness counts: a lateness of "00:00:00" is tagged late.
    const QString d = *r.checkIn + (isBlank(r.lateness) ? QStringLiteral("  [정상]") : QStringLiteral("  [지각]"));
    return makeRow({a, text(r.department), text(r.userName), d, place(r.terminal, ctx)}, {3, 2, 2, 3, 2});
}

std::optional<ListRow> checkOutList(const ListRecord& r, RowContext& ctx)
{
    if (!isTime(r.checkOut))
        return std::nullopt;
    const QString a = dateColumn(r.workDate, ctx);
    // Any overtime value that is a time, "00:00:00" included, counts as overtime.
    QString tag;
    // Overtime outranks early leave: a check-out with overtime is tagged 연장 even when an early
    // leave is stored.
    if (isTime(r.overtime) || isTime(r.nightWork))
        tag = QStringLiteral("  [연장]");
    else
        tag = isBlank(r.earlyLeave) ? QStringLiteral("  [정상]") : QStringLiteral("  [조퇴]");
    return makeRow({a, text(r.department), text(r.userName), *r.checkOut + tag, place(r.terminal, ctx)}, {3, 2, 2, 3, 2});
}

// Kinds 3 and 4: a lateness or early leave other than "00:00:00", with the time it belongs to.
std::optional<ListRow> measureList(const Field& time, const Field& measure, const ListRecord& r, RowContext& ctx)
{
    // differs fails on Null, but isTime has already ruled Null out. A lateness of "00:15:00" is
    // listed; "00:00:00" is not.
    if (!isTime(measure) || !differs(measure, kZeroTime))
        return std::nullopt;
    const QString a = dateColumn(r.workDate, ctx);
    return makeRow({a, text(r.department), text(r.userName), text(time), text(measure), place(r.terminal, ctx)},
               {3, 2, 2, 3, 3, 2});
}

std::optional<ListRow> absenceList(const ListRecord& r, RowContext& ctx)
{
    if (!trimmedEquals(r.dayStatus, kAbsent))
        return std::nullopt;
    const QString a = dateColumn(r.workDate, ctx);
    return makeRow({a, text(r.department), text(r.userName)}, {3, 2, 2});
}

std::optional<ListRow> dayOffWorkList(const ListRecord& r, RowContext& ctx)
{
    const bool punched = isTime(r.checkIn) || isTime(r.checkOut);
    // A record is listed when it is punched and its day status holds anything but 결근. A blank or
    // Null status skips it.
    if (!punched || !notBlank(r.dayStatus) || trimmedEquals(r.dayStatus, kAbsent))
        return std::nullopt;
    const QString a = dateColumn(r.workDate, ctx);
    return makeRow({a, text(r.department), text(r.userName), text(r.checkIn), text(r.checkOut),
                dayOffWorkedTime(r.workDate, r.checkIn, r.checkOut)},
               {3, 2, 2, 3, 3, 3});
}

std::optional<ListRow> overtimeList(const ListRecord& r, RowContext& ctx)
{
    const bool times = isTime(r.checkOut) && (isTime(r.overtime) || isTime(r.nightWork));
    // An empty value differs from "00:00:00"; a Null one differs from nothing.
    const bool some = differs(r.overtime, kZeroTime) || differs(r.nightWork, kZeroTime);
    // Example: check-out 19:30:00, overtime 01:30:00 and a Null night work make both times and
    // some hold, so the row is listed.
    if (!times || !some)
        return std::nullopt;
    const QString a = dateColumn(r.workDate, ctx);
    return makeRow({a, text(r.department), text(r.userName), text(r.checkOut), text(r.overtime), text(r.nightWork)},
               {3, 2, 2, 3, 3, 3});
}

ListRow eventList(const ListRecord& r, RowContext& ctx)
{
    // Event lists fill column A from the event date, not the work date, and list every record.
    const QString a = dateColumn(r.eventDate, ctx);
    return makeRow({a, text(r.department), text(r.userName), text(r.eventTime), place(r.terminal, ctx)}, {3, 2, 2, 3, 2});
}

} // namespace

std::optional<ListRow> listRow(int kind, const ListRecord& record, RowContext& ctx)
{
    // Kinds 3 and 4 share one rule: it reads the lateness with the check-in, or the early leave
    // with the check-out.
    switch (kind) {
    case 0: return dailyList(record, ctx);
    case 1: return checkInList(record, ctx);
    case 2: return checkOutList(record, ctx);
    case 3: return measureList(record.checkIn, record.lateness, record, ctx);
    case 4: return measureList(record.checkOut, record.earlyLeave, record, ctx);
    case 5: return absenceList(record, ctx);
    case 6: return dayOffWorkList(record, ctx);
    case 7: return overtimeList(record, ctx);
    case 8:
    case 9: return eventList(record, ctx);
    default: return std::nullopt;
    }
}

QString dailyWorkedTime(const Field& workDate, const Field& checkIn, const Field& checkOut)
{
    // All three must be non-Null and readable; the work date passes as a date text.
    if (!isTime(workDate) || !isTime(checkIn) || !isTime(checkOut))
        return QString();
    // A check-out earlier than the check-in fell after midnight.
    const bool nextDayOut = *checkIn > *checkOut;
    const auto s = secondsBetween(workDate, checkIn, nextDayOut ? nextDay(workDate) : sameDay(workDate), checkOut);
    if (!s)
        return QString();
    // Example: in 22:00:00, out 06:30:00 compares lower as text, so the check-out moves to the
    // next day. The 30600 seconds give "08:30". Hours wrap at 24 and seconds are dropped.
    return twoDigits(*s / 3600 % 24) + QLatin1Char(':') + twoDigits(*s / 60 % 60);
}

QString dayOffWorkedTime(const Field& workDate, const Field& checkIn, const Field& checkOut)
{
    // Unlike the daily time, the work date is not tested here; an unreadable work date still ends
    // in an empty text through secondsBetween.
    if (!isTime(checkIn) || !isTime(checkOut))
        return QString();
    // A check-out at or before the check-in lies on the next day.
    const bool sameDayOut = *checkIn < *checkOut;
    const auto s = secondsBetween(workDate, checkIn, sameDayOut ? sameDay(workDate) : nextDay(workDate), checkOut);
    if (!s)
        return QString();
    // Uses the same arithmetic as the daily time, with the seconds as a third field: 30600 seconds
    // give "08:30:00".
    return twoDigits(*s / 3600 % 24) + QLatin1Char(':') + twoDigits(*s / 60 % 60) + QLatin1Char(':') + twoDigits(*s % 60);
}

} // namespace reports
