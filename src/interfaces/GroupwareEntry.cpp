/*
 * Turns the groupware signal codes of the two sites into words, and checks an event entered by
 * hand before pushing it through the groupware push.
 */
#include "interfaces/GroupwareEntry.h"

#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/TimeText.h"
#include "link/GroupwarePush.h"

#include <QRegularExpression>

namespace interfaces {

QString signalWord(const QString& site, const QString& signalCode)
{
    if (site == QLatin1String("00543")) {
        if (signalCode == QLatin1String("01"))
            return QStringLiteral("출근");
        if (signalCode == QLatin1String("02"))
            return QStringLiteral("퇴근");
    } else if (site == QLatin1String("00544")) {
        // Index i matches the code "0i", from "00" 출입 to "04" 귀사; any other code falls through
        // unchanged.
        static const QString words[] = {QStringLiteral("출입"), QStringLiteral("출근"), QStringLiteral("퇴근"),
                                        QStringLiteral("외출"), QStringLiteral("귀사")};
        for (int i = 0; i < 5; ++i)
            if (signalCode == QStringLiteral("0%1").arg(i))
                return words[i];
    }
    return signalCode;
}

GroupwareEntry::Outcome GroupwareEntry::submit(const GroupwareEvent& event)
{
    // Without the right, nothing is checked or written.
    if (!core::requireRight(core::Need::Work))
        return Outcome::Refused;
    static const QRegularExpression card(QStringLiteral("^[0-9A-Fa-f]{8}$"));
    const QString cardNo = event.cardNo.trimmed();
    const QString date = core::dateText(event.date);
    const QString time = core::timeText(event.time);
    const QString* problem = nullptr;
    // The checks run in the order card, date, time, mode, and only the first problem is shown. An
    // empty result from dateText or timeText counts as unreadable.
    if (!card.match(cardNo).hasMatch())
        problem = &kEntryCardText;
    else if (date.isEmpty())
        problem = &kEntryDateText;
    else if (time.isEmpty())
        problem = &kEntryTimeText;
    else if (event.mode != QLatin1String("01") && event.mode != QLatin1String("02"))
        problem = &kEntryModeText;
    if (problem) {
        core::showWarning(*problem, kEntryTitle);
        return Outcome::Invalid;
    }

    // The work-log line is written before the push, so it stays even when the push fails.
    core::WriteWorkLog(0, QStringLiteral("Oracle"), QStringLiteral("임의 자료 Insert"));
    links::GroupwarePush* push = links::groupwarePush();
    // A missing push counts as a failure. The card goes out in upper case: "00ab12cd" is sent as
    // "00AB12CD".
    if (!push || !push->Oracle_00543(cardNo.toUpper(), date, time, event.mode, links::GroupwarePush::Caller::Window)) {
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return Outcome::Failed;
    }
    return Outcome::Pushed;
}

} // namespace interfaces
