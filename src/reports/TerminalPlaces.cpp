/*
 * Turns terminal codes into their places by reading field 2 of GetTermInfo, and keeps each answer
 * in places_ for the rest of the report.
 */
#include "reports/TerminalPlaces.h"

#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Text.h"

namespace reports {

TerminalPlaces::TerminalPlaces(const QString& object, const QString& procedure)
    : object_(object), procedure_(procedure)
{
}

QString TerminalPlaces::operator()(const Field& terminal)
{
    if (!terminal)
        return QString();
    const auto it = places_.constFind(*terminal);
    if (it != places_.constEnd())
        return it.value();
    bool ok = true;
    const QString place = core::GetField(core::GetTermInfo(*terminal, &ok), 2);
    if (!ok)
        core::WriteErrLog(object_, procedure_, core::kUnnumberedError, QStringLiteral("GetTermInfo(%1) failed").arg(*terminal));
    // A failed lookup is cached as well, so each failing code is logged only once. A Null code
    // returns empty without being cached.
    places_.insert(*terminal, place);
    return place;
}

} // namespace reports
