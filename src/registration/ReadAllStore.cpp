/*
 * Asks the delete-all question and empties the five user tables, one DELETE each on the main
 * connection. A failure is logged under the site register window with SScmdRmt_MouseUp as the
 * procedure.
 */
#include "registration/ReadAllStore.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/db/Sql.h"
#include "registration/RegisterNames.h"

#include <QStringList>

namespace users {

namespace {

void logFailure(const QString& text)
{
    core::WriteErrLog(kSiteRegisterWindowName, QStringLiteral("SScmdRmt_MouseUp"), core::kUnnumberedError, text);
}

} // namespace

bool askDeleteAll()
{
    return core::askYesNoCritical(kDeleteAllQuestion, kDeleteAllTitle);
}

bool deleteAllUserRows()
{
    // The loop stops at the first failing table, so the tables after it in this list are not
    // tried.
    for (const char* table : {"사용자관리", "근무편성", "사용자등록", "지문정보", "개인휴일코드"}) {
        QString error;
        if (!core::db::exec(core::mainConn(), QStringLiteral("DELETE FROM ") + QString::fromUtf8(table), {}, &error)) {
            logFailure(error);
            return false;
        }
    }
    return true;
}

} // namespace users
