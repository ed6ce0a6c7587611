/*
 * Builds sheet rows from single records. The attendance row marks each time as late, early or on
 * time, depending on whether the lateness and early-leave fields are blank; when neither time is
 * present it shows the day status instead. The access row joins the trimmed signal code with its
 * label and the terminal's place. Column A holds the date only when it changes, tracked in the
 * shared RowContext.
 */
#include "reports/RetireeRules.h"

#include "core/Text.h"

#include <climits>

namespace reports {

namespace {

using namespace stored;

const QString kOnTime = QStringLiteral("  [정상]");

// The 10-byte menu-name slot of a signal code, or nothing when the code is no decimal number.
std::optional<QString> menuSlot(const QString& code, const QString& menuNames)
{
    if (code.isEmpty())
        return std::nullopt;
    // Only ASCII digits pass; a sign, a space or a decimal point sends the label to blanks.
    for (const QChar c : code) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 n = code.toLongLong(&ok);
    // A slot beyond any text holds nothing.
    if (!ok || n > (INT_MAX - 1) / 10)
        return QString();
    return core::MidAnsi(menuNames, int(n) * 10 + 1, 10);
}

} // namespace

std::optional<ListRow> retireeAttendanceRow(int kind, const ListRecord& r, RowContext& ctx)
{
    if (kind != 0)
        return std::nullopt;
    const QString a = dateOnChange(r.workDate, ctx);
    if (isTime(r.checkIn) || isTime(r.checkOut)) {
        // Only an empty lateness or early leave is on time.
        const QString c = tagged(r.checkIn, isBlank(r.lateness) ? kOnTime : QStringLiteral("  [지각]"));
        const QString d = tagged(r.checkOut, isBlank(r.earlyLeave) ? kOnTime : QStringLiteral("  [조퇴]"));
        return makeRow({a, text(r.userName), c, d, dailyWorkedTime(r.workDate, r.checkIn, r.checkOut)}, {3, 2, 3, 3, 3});
    }
    return makeRow({a, text(r.userName), QStringLiteral(" "), QStringLiteral(" "), text(r.dayStatus)}, {3, 2, 3, 3, 3});
}

QString signalStatusLabel(const QString& code, const std::function<QString()>& menuNames)
{
    if (code == QLatin1String("40"))
        return QStringLiteral(" [원격__Open]");
    if (code == QLatin1String("41"))
        return QStringLiteral(" [Exit_Btn_1]");
    if (code == QLatin1String("51"))
        return QStringLiteral(" [Exit_Btn_2]");
    const QString blanks(10, QLatin1Char(' '));
    // Reached only for codes without a fixed label, so their look-up is skipped.
    const QString names = menuNames ? menuNames() : QString();
    if (names.isEmpty())
        return QStringLiteral(" [") + blanks + QLatin1Char(']');
    return QStringLiteral(" [") + menuSlot(code, names).value_or(blanks) + QLatin1Char(']');
}

ListRow accessEventRow(const ListRecord& r, RowContext& ctx,
                       const std::function<QString(const Field& terminal)>& menuNames)
{
    const QString a = dateOnChange(r.eventDate, ctx);
    const QString code = text(r.signalCode).trimmed();
    // The look-up is wrapped so that it runs for this record's terminal only when the label needs
    // it.
    const QString label = signalStatusLabel(code, [&] { return menuNames ? menuNames(r.terminal) : QString(); });
    const QString place = ctx.place ? ctx.place(r.terminal) : QString();
    return makeRow({a, text(r.userName), text(r.eventTime), code + label, place}, {3, 2, 3, 3, 2});
}

} // namespace reports
