/*
 * Registers retirees and lists them. retire() checks the operator's right and the inputs, reads
 * the user through checkedUser, asks for confirmation, then reads the user again. It then writes
 * the retirement in one transaction: the 퇴직자관리 row copied from 사용자관리, the user marked retired, and
 * the user's 근무편성 rows deleted. The copy takes 사용자관리's columns from the schema, so the insert's
 * column list, its placeholders and retireeValues all follow the same stored column order. The
 * other members list retirees, fill the user list with people not yet retired, export the register
 * and open the retiree report.
 */
#include "reports/RetireeRegister.h"

#include "core/Checks.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/Text.h"
#include "core/TimeText.h"
#include "core/WindowRegistry.h"
#include "core/db/Schema.h"
#include "core/db/Sql.h"
#include "reports/ReportQueries.h"
#include "reports/RetireeSheets.h"

#include <QSqlQuery>

#include <optional>
#include <variant>

namespace reports {

namespace {

const QString kUsers = QStringLiteral("사용자관리");
const QString kRetirees = QStringLiteral("퇴직자관리");
const QString kLeavingDate = QStringLiteral("퇴사일자");
const QString kRetiredFlag = QStringLiteral("퇴사구분");
constexpr int kReasonBytes = 200;

QStringList columnNames(const QString& table)
{
    QStringList names;
    for (const core::db::Column& c : core::db::table(table).columns)
        names << c.name;
    return names;
}

// Returns count question marks joined by commas; a count of 3 gives "?, ?, ?".
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// The user's row as it is copied: the values of 사용자관리's columns in stored order.
struct UserRow {
    QString card;
    QString name;
    QString issued;
    QVariantList values;
};

// A refusal to show.
struct Refusal {
    QString text;
};

// The user row of the card, or why it cannot be retired. A failed query is logged and refused
// as a failure (nullopt).
std::optional<std::variant<UserRow, Refusal>> readUser(const QString& card, const QString& date)
{
    // Columns are named from the schema, so values[i] below lines up with columns[i].
    const QStringList columns = columnNames(kUsers);
    QSqlQuery q(core::mainConn());
    QString error;
    if (!core::db::exec(q, QStringLiteral("Select %1 From 사용자관리 Where 카드번호 = ?").arg(columns.join(QStringLiteral(", "))),
                        {card}, &error)) {
        core::WriteErrLog(kRetireeWindow, QStringLiteral("RetireUser"), core::kUnnumberedError, error);
        return std::nullopt;
    }
    if (!q.next())
        return Refusal{QStringLiteral("등록되지 않은 사용자입니다. 사용자를 확인하십시오.")};
    UserRow user;
    for (int i = 0; i < columns.size(); ++i)
        user.values << q.value(i);
    // The three named fields are picked by their positions in the schema's column list.
    user.card = q.value(columns.indexOf(QStringLiteral("카드번호"))).toString();
    user.name = q.value(columns.indexOf(QStringLiteral("사용자명"))).toString();
    user.issued = q.value(columns.indexOf(QStringLiteral("발급일자"))).toString();
    // The result set is released before the same query object runs the count.
    q.finish();

    // A count query that fails, or that returns no row, is treated as a read failure.
    if (!core::db::exec(q, QStringLiteral("Select Count(*) From 퇴직자관리 Where 카드번호 = ?"), {card}, &error) || !q.next()) {
        core::WriteErrLog(kRetireeWindow, QStringLiteral("RetireUser"), core::kUnnumberedError, error);
        return std::nullopt;
    }
    if (q.value(0).toLongLong() > 0)
        return Refusal{QStringLiteral("이미 퇴직자로 등록된 카드번호입니다.")};
    // A card issued after the leaving date would have no employment span.
    if (core::isDateText(user.issued) && date < core::dateText(user.issued))
        return Refusal{QStringLiteral("퇴사일자가 발급일자(입사일자) 이전입니다. 퇴사일자를 확인하십시오.")};
    return user;
}

// The user row of a card that may be retired on that date; otherwise the refusal (or, for a
// failed read, the save failure) has been shown and *outcome tells which.
std::optional<UserRow> checkedUser(const QString& card, const QString& leaving, RetireeRegister::Outcome* outcome)
{
    const auto user = readUser(card, leaving);
    // A failed read is reported with the save-failure message, not under the refusal title.
    if (!user) {
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        *outcome = RetireeRegister::Outcome::Failed;
        return std::nullopt;
    }
    if (const Refusal* refusal = std::get_if<Refusal>(&*user)) {
        core::showCritical(refusal->text, kRetireeTitle);
        *outcome = RetireeRegister::Outcome::Refused;
        return std::nullopt;
    }
    return std::get<UserRow>(*user);
}

// The 퇴직자관리 row of a user: the user's values (a Null one takes the column's default), the
// leaving date, the retired flag and the reason.
QVariantList retireeValues(const UserRow& user, const QString& date, const QString& reason)
{
    const core::db::Table& retirees = core::db::table(kRetirees);
    const QStringList columns = columnNames(kUsers);
    QVariantList values;
    for (int i = 0; i < columns.size(); ++i) {
        // QVariantList::value gives an invalid, and so Null, QVariant past the end, which then
        // takes the column default too.
        QVariant v = user.values.value(i);
        // The leaving date and the retired flag are set whatever the user row held.
        if (columns[i] == kLeavingDate)
            v = date;
        else if (columns[i] == kRetiredFlag)
            v = 1;
        else if (v.isNull())
            v = retirees.column(columns[i])->defaultValue;
        values << v;
    }
    // The reason is appended last, to match the 퇴사사유 column that follows the copied columns in the
    // insert.
    values << reason;
    return values;
}

// The three writes in one transaction; false (with the error) when any fails, and then none stays.
bool writeRetirement(const UserRow& user, const QString& date, const QString& reason, QString* error)
{
    const QStringList columns = columnNames(kUsers);
    core::db::Transaction t(core::mainConn());
    if (!t.started()) {
        *error = QStringLiteral("the transaction cannot begin");
        return false;
    }
    QSqlQuery q(core::mainConn());
    // The && chain stops at the first failed write, and commit runs only after all three succeed.
    // With 20 user columns, for example, the insert has 21 marks, the last one for the reason.
    return core::db::exec(q,
                          QStringLiteral("Insert Into 퇴직자관리 (%1, 퇴사사유) Values (%2)")
                              .arg(columns.join(QStringLiteral(", ")), placeholders(int(columns.size()) + 1)),
                          retireeValues(user, date, reason), error)
        && core::db::exec(q, QStringLiteral("Update 사용자관리 Set 퇴사구분 = 1, 퇴사일자 = ? Where 카드번호 = ?"), {date, user.card},
                          error)
        && core::db::exec(q, QStringLiteral("Delete From 근무편성 Where 카드번호 = ?"), {user.card}, error) && t.commit(error);
}

} // namespace

core::ListQuery RetireeRegister::listQuery()
{
    // Selects every schema column of 퇴직자관리 in stored order; the empty list means there are no
    // bound values.
    return {QStringLiteral("Select %1 From 퇴직자관리 Order By 카드번호").arg(columnNames(kRetirees).join(QStringLiteral(", "))), {}};
}

QList<RetireeListRow> RetireeRegister::listRetirees() const
{
    QList<RetireeListRow> rows;
    QSqlQuery q(core::mainConn());
    QString error;
    if (!core::db::exec(q,
                        QStringLiteral("Select 카드번호, 사용자명, 발급일자, 퇴사일자, 퇴사사유 From 퇴직자관리 Order By 카드번호"), {},
                        &error)) {
        core::WriteErrLog(kRetireeWindow, QStringLiteral("ListRetirees"), core::kUnnumberedError, error);
        // A failed read is logged and gives the same empty list as a register without retirees.
        return rows;
    }
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString()});
    return rows;
}

QStringList RetireeRegister::userEntries() const
{
    // Only users whose card is not already in 퇴직자관리 are offered, sorted by name.
    return personEntries(QStringLiteral("Select 카드번호, 사용자명 From 사용자관리 Where 카드번호 Not In "
                                        "(Select 카드번호 From 퇴직자관리) Order By 사용자명"),
                         kRetireeWindow, QStringLiteral("FillUserCombo"));
}

RetireeRegister::Outcome RetireeRegister::retire(const QString& userEntry, const QString& date, const QString& reason)
{
    // Each input check below returns Refused before any database read.
    if (!core::requireRight())
        return Outcome::Refused;
    if (userEntry.trimmed().isEmpty()) {
        core::showCritical(QStringLiteral("퇴직 처리할 사용자를 선택하십시오."), kRetireeTitle);
        return Outcome::Refused;
    }
    if (!core::isDateText(date)) {
        core::showCritical(QStringLiteral("퇴사일자를 확인하십시오. 일자를 입력후 다시 작업을 수행하시기 바랍니다."), kRetireeTitle);
        return Outcome::Refused;
    }
    // The card is taken as the last eight characters of the chosen entry.
    const QString card = userEntry.right(8);
    const QString leaving = core::dateText(date);
    // A blank reason is stored as one space; any other reason is trimmed and passed through
    // MidAnsi with the 200-byte limit.
    const QString stored = reason.trimmed().isEmpty() ? QStringLiteral(" ") : core::MidAnsi(reason.trimmed(), 1, kReasonBytes);

    // checkedUser overwrites this with Failed or Refused whenever it returns nothing.
    Outcome outcome = Outcome::Retired;
    const std::optional<UserRow> asked = checkedUser(card, leaving, &outcome);
    if (!asked)
        return outcome;
    const QString question = QStringLiteral("%1 (%2) 사용자를 %3 일자로 퇴직 처리하시겠습니까?\r\n\r\n"
                                            "해당 사용자의 근무편성 자료는 삭제됩니다.")
                                 .arg(asked->name.trimmed(), asked->card, leaving);
    if (!core::askYesNo(question, QStringLiteral("퇴직처리")))
        return Outcome::Declined;
    // The question let other work run: the row is read again right before it is written.
    const std::optional<UserRow> user = checkedUser(card, leaving, &outcome);
    if (!user)
        return outcome;
    QString error;
    // The row written is the one read after the question, so a change made meanwhile is copied as
    // it now stands.
    if (!writeRetirement(*user, leaving, stored, &error)) {
        core::WriteErrLog(kRetireeWindow, QStringLiteral("RetireUser"), core::kUnnumberedError, error);
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return Outcome::Failed;
    }
    return Outcome::Retired;
}

QString RetireeRegister::exportList() const
{
    // Exports the rows of listQuery, whose column list comes from the schema of 퇴직자관리.
    return core::ExcelListExport(listQuery(), 5, QStringLiteral("퇴직자관리||카드번호||사용자명||입사일자||퇴사일자||퇴사사유"),
                                 QStringLiteral("10||18||12||12||35"), QStringLiteral("C@||L@||C@||C@||L@"), QStringLiteral("세로"),
                                 100, 0, QStringLiteral("0||1||6||12||16"));
}

QWidget* RetireeRegister::openRetireeReport()
{
    // Returns null, opening nothing, when the user-card check fails.
    if (!core::runChecks({core::Check::UserCardOut}))
        return nullptr;
    return core::ShowChildForm(kRetireeReportWindow);
}

} // namespace reports
