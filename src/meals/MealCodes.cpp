/*
 * Implements MealCodeEditor against the 식사코드 and 단말기정보 tables over the main connection, binding
 * every value. ListMealCodes builds and remembers the list query, and exportList runs that same
 * query again. ListMealTerminals records whether any meal terminal exists, and SaveMealCode
 * requires one. A save looks up the code and kind pair, asks its question, then updates or
 * inserts. A delete asks, deletes, and tells from the affected-row count whether anything went.
 * Database failures are logged under the window's name, and for save and delete a message is also
 * shown.
 */
#include "meals/MealCodes.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/db/Sql.h"
#include "meals/Amounts.h"

#include <QSqlQuery>
#include <QVariant>

namespace meals {

namespace {


// This column order fixes the value indices that ListMealCodes reads: 0 is the code and 4 the
// price.
const QString kListColumns = QStringLiteral("Select 단말기코드, 식사구분, 시작시간, 종료시간, 금액 From 식사코드 ");
const QString kListOrder = QStringLiteral("Order By 단말기코드, 시작시간");

void logFailure(const QString& procedure, const QString& error)
{
    // Each failure is logged with the window name, the procedure name and the database's error
    // text, under the unnumbered error code.
    core::WriteErrLog(kMealCodeWindow, procedure, core::kUnnumberedError, error);
}

// An emptied time box stores midnight, what a cleared field shows.
QString storedTime(const QString& text)
{
    const QString t = text.trimmed();
    // Only blank text is replaced. "  " stores 00:00:00, and "07:30:00 " is stored as "07:30:00".
    return t.isEmpty() ? kMidnight : t;
}

// -1 or any other index outside kMealKinds gives an empty kind.
QString kindOf(int option) { return option >= 0 && option < kMealKinds.size() ? kMealKinds.at(option) : QString(); }

} // namespace

core::ListQuery MealCodeEditor::listQuery(bool search, const QString& typedCode)
{
    const QString code = typedCode.trimmed();
    // The search applies only when the trimmed code is not empty. likePrefix builds the pattern,
    // and the ESCAPE clause makes the backslash the escape letter.
    if (search && !code.isEmpty())
        return {kListColumns + QStringLiteral("Where 단말기코드 Like ? ESCAPE '\\' ") + kListOrder, {core::db::likePrefix(code)}};
    return {kListColumns + kListOrder, {}};
}

QList<MealCodeRow> MealCodeEditor::ListMealCodes(bool search, const QString& typedCode)
{
    // Stored before the query runs, so the Excel button reruns it even after a failed listing.
    lastListQuery_ = listQuery(search, typedCode);
    QList<MealCodeRow> rows;
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    QString error;
    // On failure an empty list comes back, and the window then clears its fields.
    if (!core::db::exec(q, lastListQuery_.sql, lastListQuery_.values, &error)) {
        logFailure(QStringLiteral("ListMealCodes"), error);
        return rows;
    }
    while (q.next())
        rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                     q.value(3).toString().trimmed(), formatAmount(q.value(4))});
    return rows;
}

QList<MealTerminalRow> MealCodeEditor::ListMealTerminals()
{
    QList<MealTerminalRow> rows;
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    QString error;
    if (!core::db::exec(q, QStringLiteral("Select 단말기코드, 설치장소 From 단말기정보 Where 단말기용도 = ? Order By 단말기코드"),
                        {0}, &error))
        logFailure(QStringLiteral("ListMealTerminals"), error);
    // isActive stops the read after a failed exec. A failure therefore gives no rows and leaves
    // HasMealTerminal false.
    while (q.isActive() && q.next())
        rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    hasMealTerminal_ = !rows.isEmpty();
    return rows;
}

// indexOf gives -1 when no caption matches exactly.
int MealCodeEditor::optionOf(const QString& kind) { return kMealKinds.indexOf(kind); }

MealCodeFields MealCodeEditor::fieldsOf(const MealCodeRow& row)
{
    QString price = row.price;
    // "3,500" becomes 3500; text that still does not parse gives 0.
    price.remove(QLatin1Char(','));
    return {row.code, optionOf(row.kind), row.start, row.end, price.trimmed().toLongLong()};
}

MealCodeFields MealCodeEditor::clearedFields() { return {QStringLiteral(" "), 0, kMidnight, kMidnight, 0}; }

MealCodeEditor::Outcome MealCodeEditor::SaveMealCode(const MealCodeFields& fields, MealCodeRow* saved)
{
    // Checked before any field, from the last terminal listing.
    if (!hasMealTerminal_) {
        core::showCritical(kNoMealTerminalText, kNoMealTerminalTitle);
        return Outcome::NoTerminal;
    }
    const QString code = fields.code.trimmed();
    if (code.isEmpty()) {
        core::showCritical(kNoCodeText, kNoCodeTitle);
        return Outcome::Invalid;
    }
    const QString kind = kindOf(fields.option);
    const QString start = storedTime(fields.start);
    const QString end = storedTime(fields.end);
    const auto db = core::mainConn();
    QString error;

    QSqlQuery q(db);
    // Counts the rows read for the pair, and the count chooses between update and insert.
    if (!core::db::exec(q, QStringLiteral("Select ID From 식사코드 Where 단말기코드 = ? And 식사구분 = ?"), {code, kind},
                        &error)) {
        logFailure(QStringLiteral("SaveMealCode"), error);
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return Outcome::Failed;
    }
    int stored = 0;
    while (q.next())
        ++stored;
    // With two or more rows of one pair, nothing is written and nothing is shown.
    if (stored > 1)
        return Outcome::Ambiguous;

    // The question titles read like "M01 / 중식".
    const QString title = code + QStringLiteral(" / ") + kind;
    bool written = false;
    // An update keeps the stored row and changes only its times and price. Otherwise a new row of
    // the pair is inserted.
    if (stored == 1) {
        if (!core::askYesNo(QStringLiteral("식사코드 정보를 변경 하시겠습니까?"), title))
            return Outcome::Declined;
        written = core::db::exec(db,
                                 QStringLiteral("Update 식사코드 Set 시작시간 = ?, 종료시간 = ?, 금액 = ? "
                                                "Where 단말기코드 = ? And 식사구분 = ?"),
                                 {start, end, fields.price, code, kind}, &error);
    } else {
        if (!core::askYesNo(QStringLiteral("식사코드 정보를 신규로 등록하시겠습니까?"), title))
            return Outcome::Declined;
        written = core::db::exec(db,
                                 QStringLiteral("Insert Into 식사코드 (단말기코드, 식사구분, 시작시간, 종료시간, 금액) "
                                                "Values (?, ?, ?, ?, ?)"),
                                 {code, kind, start, end, fields.price}, &error);
    }
    if (!written) {
        logFailure(QStringLiteral("SaveMealCode"), error);
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return Outcome::Failed;
    }
    if (saved)
        *saved = {code, kind, start, end, formatAmount(fields.price)};
    return stored == 1 ? Outcome::Updated : Outcome::Inserted;
}

MealCodeEditor::Outcome MealCodeEditor::deleteMealCode(const QString& code, const QString& kind)
{
    // The code is trimmed both in the question title and in the bound value.
    if (!core::askYesNo(QStringLiteral("식사코드 정보를 삭제 하시겠습니까?"), code.trimmed() + QStringLiteral(" / ") + kind))
        return Outcome::Declined;
    QSqlQuery q(core::mainConn());
    QString error;
    if (!core::db::exec(q, QStringLiteral("Delete From 식사코드 Where 단말기코드 = ? And 식사구분 = ?"), {code.trimmed(), kind},
                        &error)) {
        logFailure(QStringLiteral("DeleteMealCode"), error);
        core::showCritical(core::kDeleteFailedText, core::kDeleteFailedTitle);
        return Outcome::Failed;
    }
    // A successful statement that removed nothing gives NotFound.
    return q.numRowsAffected() > 0 ? Outcome::Deleted : Outcome::NotFound;
}

QString MealCodeEditor::exportList() const
{
    // Reruns lastListQuery_ through ExcelListExport with five columns. The title, captions,
    // widths, formats and column indices are lists split at "||".
    return core::ExcelListExport(lastListQuery_, 5,
                                 QStringLiteral("식사코드관리||단말기코드||식사구분||시작시간||종료시간||금   액||비       고"),
                                 QStringLiteral("12||12||12||12||12||25"), QStringLiteral("C@||C@||C@||C@||R###,##0"),
                                 QStringLiteral("세로"), 100, 1, QStringLiteral("0||1||2||3||4"));
}

} // namespace meals
