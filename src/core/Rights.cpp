#include "core/Rights.h"

#include "core/Prompt.h"
#include "core/State.h"

namespace core {

bool mayAct(Need need)
{
    const QString& grade = G().gOperatorGrade;
    if (grade == QLatin1String("0"))
        return true;
    if (need == Need::Admin)
        return false;
    // Any grade other than the administrator's and the looking user's "2" works; "2" and
    // nobody logged in do not.
    return !grade.isEmpty() && grade != QLatin1String("2");
}

bool requireRight(Need need, const QString& refusalText)
{
    if (mayAct(need))
        return true;
    showCritical(refusalText.isEmpty() ? kRightsText : refusalText, kRightsTitle);
    return false;
}

} // namespace core
