/*
 * Reads, registers, changes and deletes roster rows for the roster editor, every statement going
 * through db_, which is built with the window name kWindow. list builds and keeps listQuery_, so
 * exportList writes the same rows, filter included, that were last listed. Both saves first pass
 * inputAccepted and then ask one question. A single card is looked up with kIdenticalSql and then
 * inserted or updated, while a card list goes through registerCards, which checks every distinct
 * card before anything is written and inserts the missing ones together. Each save returns a
 * RosterSave that tells the window how its list must follow.
 */
#include "rules/Roster.h"

#include "core/Database.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/TimeText.h"
#include "rules/CodeTables.h"
#include "rules/TimeTemplates.h"

#include <QHash>
#include <QSet>

namespace rules {

namespace {
const QString kWindow = QStringLiteral("frm근무편성");
// Finds every row of a card with exactly this start and end, whatever its work type; the ORDER BY
// makes the first result the lowest ID.
const QString kIdenticalSql =
    QStringLiteral("SELECT ID FROM 근무편성 WHERE 카드번호 = ? AND 근무시작일자 = ? AND 근무종료일자 = ? ORDER BY ID");
const QString kInsertSql =
    QStringLiteral("INSERT INTO 근무편성 (카드번호, 근무시작일자, 근무종료일자, 근무형식) VALUES (?, ?, ?, ?)");

// The question and message title "card(start-end)"; remove uses it for the delete question too.
QString rangeTitle(const QString& head, const QString& start, const QString& end)
{
    return head + QLatin1Char('(') + start + QLatin1Char('-') + end + QLatin1Char(')');
}

// Shows how many cards were asked for and how many rows were inserted, both numbers formatted by
// countText.
void showCount(int users, int inserted)
{
    core::showInfo(QStringLiteral("총 %1건의 자료중 %2건의 자료를 처리하였습니다.").arg(countText(users), countText(inserted)),
                   QStringLiteral("저장개수 확인"));
}
} // namespace

// A blank name gives the card plus 23 blanks, the width of " (" + 20 + ")" = 2 + 20 + 1, so
// unnamed and named cards line up in the grid.
QString rosterCardCell(const QString& card, const QString& userName)
{
    const QString name = userName.trimmed();
    if (name.isEmpty())
        return card + QString(23, QLatin1Char(' '));
    return rosterChangedCardCell(card, name);
}

// Unlike rosterCardCell, a blank name still gets the brackets, with name20 of the empty string
// between them.
QString rosterChangedCardCell(const QString& card, const QString& userName)
{
    return card + QStringLiteral(" (") + name20(userName.trimmed()) + QLatin1Char(')');
}

Roster::Roster() : db_(kWindow) {}

bool Roster::loadWorkTypes() { return loadWorkTypeChoices(db_, &workTypes_); }

// Each entry is "code-name"; RosterWindow::departmentCode reads the code back as the entry's first
// three characters. On a failed query the list stays empty and false is returned.
bool Roster::loadDepartments(QStringList* entries)
{
    entries->clear();
    QList<QStringList> rows;
    if (!listRows(db_, {QStringLiteral("SELECT 부서코드, 부서명 FROM 부서코드 ORDER BY 부서코드"), {}}, &rows,
                  QStringLiteral("LoadDepartments")))
        return false;
    for (const QStringList& r : rows)
        entries->append(r.value(0) + QLatin1Char('-') + r.value(1));
    return true;
}

// Only a filtered call with a non-blank card box gets the LIKE clause; otherwise every row is
// read. The query is stored in listQuery_ before it runs, so exportList repeats it even when this
// read failed.
bool Roster::list(bool filtered, const QString& cardBox, QList<QStringList>* rows)
{
    QString where;
    QVariantList values;
    const QString prefix = cardBox.trimmed();
    if (filtered && !prefix.isEmpty()) {
        where = QStringLiteral(" WHERE 카드번호 LIKE ?") + kLikeEscape;
        values << likePrefix(prefix);
    }
    // The workbook reads card, start, end and work type from the query's columns 3, 1, 2, 4.
    listQuery_ = {QStringLiteral("SELECT ID, 근무시작일자, 근무종료일자, 카드번호, 근무형식 FROM 근무편성%1 "
                                 "ORDER BY 카드번호, 근무시작일자")
                      .arg(where),
                  values};
    QList<QStringList> stored;
    if (!listRows(db_, listQuery_, &stored, QStringLiteral("DataList")))
        return false;
    UserNames names;
    rows->clear();
    // Grid rows come out as card cell, start, end, work type, ID; the ID at index 4 is what remove
    // and removeRows delete by.
    for (const QStringList& r : stored)
        rows->append({rosterCardCell(r.value(3), names.of(r.value(3))), r.value(1), r.value(2), r.value(4), r.value(0)});
    return true;
}

// Dates are compared as the text core::dateText returns. A missing date passes here and is left to
// inputAccepted, so the range box shows only for two set dates in the wrong order.
bool Roster::checkRange(const QString& startBox, const QString& endBox)
{
    const QString start = core::dateText(startBox);
    const QString end = core::dateText(endBox);
    if (start.isEmpty() || end.isEmpty() || start <= end)
        return true;
    core::showCritical(QStringLiteral("시작일자, 종료일자 범위 설정을 확인하시기 바랍니다."), QStringLiteral("일자범위 오류"));
    return false;
}

// The range goes first so a bad range shows only its own box. After that, any empty date, a
// rejected card or a work type not in workTypes_ shows the invalid-input box. workTypes_ stays
// empty until loadWorkTypes succeeds, and until then every work type is rejected.
bool Roster::inputAccepted(const QString& startBox, const QString& endBox, const QString& workType, bool cardAccepted) const
{
    if (!checkRange(startBox, endBox))
        return false;
    if (core::dateText(startBox).isEmpty() || core::dateText(endBox).isEmpty() || !cardAccepted
        || !workTypes_.contains(workType)) {
        showInvalidInput();
        return false;
    }
    return true;
}

RosterSave Roster::registerCards(const QStringList& cards, const QString& start, const QString& end,
                                 const QString& workType, const QString& procedure)
{
    RosterSave out;
    out.outcome = Outcome::Failed;
    // Which cards lack the range is settled before anything is written.
    QStringList missing;
    // A card given twice is looked up once and can be inserted only once, yet users counts every
    // card passed. Example: cards A, A, B where only B holds the range give users 3 and inserted
    // 1.
    QSet<QString> seen;
    QSqlQuery q(core::mainConn());
    for (const QString& card : cards) {
        if (seen.contains(card))
            continue;
        seen.insert(card);
        // A failed lookup ends the save before the insert, so nothing is written.
        if (!db_.run(q, kIdenticalSql, {card, start, end}, procedure)) {
            showSaveFailed();
            return out;
        }
        if (!q.next())
            missing.append(card);
        // finish releases the result so q can run the next card's lookup.
        q.finish();
    }
    QList<QVariantList> inserts;
    for (const QString& card : missing)
        inserts.append({card, start, end, workType});
    // All missing rows go through one runAll call; when it fails, Failed is returned with the box
    // shown.
    if (!db_.runAll(kInsertSql, inserts, procedure)) {
        showSaveFailed();
        return out;
    }
    // Relist with an empty card: the window reads every row again and searches for no registered
    // row.
    out = {Outcome::Done, RosterSave::ListChange::Relist, {}, {}, {}, {}, int(cards.size()), int(missing.size())};
    showCount(out.users, out.inserted);
    return out;
}

// Returns Invalid, Declined, Failed, Inserted or Updated. It returns Nothing when the department
// has no users or when the card holds the range more than once.
RosterSave Roster::SaveRoster(bool departmentMode, const QString& cardBox, const QString& departmentEntry,
                              const QStringList& departmentUsers, const QString& startBox, const QString& endBox,
                              const QString& workType)
{
    const QString procedure = QStringLiteral("SaveRoster");
    RosterSave out;
    const QString card = cardBox.trimmed();
    // The 8-character card rule applies only per user; a department save takes no card from the
    // box.
    if (!inputAccepted(startBox, endBox, workType, departmentMode || card.size() == 8)) {
        out.outcome = Outcome::Invalid;
        return out;
    }
    const QString start = core::dateText(startBox);
    const QString end = core::dateText(endBox);

    if (departmentMode) {
        if (!core::askYesNo(QStringLiteral("근무편성 정보를 부서별 등록작업을 하시겠습니까?"),
                            rangeTitle(departmentEntry.trimmed(), start, end))) {
            out.outcome = Outcome::Declined;
            return out;
        }
        if (departmentUsers.isEmpty()) {
            core::showCritical(QStringLiteral("선택된 부서의 사용자 자료가 한 건도 없습니다. 확인하시기 바랍니다."),
                               QStringLiteral("부서확인"));
            // out still says Nothing, so the window leaves the list as it is.
            return out;
        }
        return registerCards(departmentUsers, start, end, workType, procedure);
    }

    QSqlQuery q(core::mainConn());
    if (!db_.run(q, kIdenticalSql, {card, start, end}, procedure)) {
        showSaveFailed();
        out.outcome = Outcome::Failed;
        return out;
    }
    QList<int> ids;
    while (q.next())
        ids.append(q.value(0).toInt());
    q.finish();
    // Two or more identical rows: no question, no change, outcome Nothing.
    if (ids.size() > 1)
        return out;
    const QString title = rangeTitle(card, start, end);
    if (ids.isEmpty()) {
        if (!core::askYesNo(QStringLiteral("근무편성 정보를 신규로 등록하시겠습니까?"), title)) {
            out.outcome = Outcome::Declined;
            return out;
        }
        if (!db_.run(kInsertSql, {card, start, end, workType}, procedure)) {
            showSaveFailed();
            out.outcome = Outcome::Failed;
            return out;
        }
        // Relist with this card, start and end: the window reads every row again and makes the new
        // row current. users and inserted stay 0 and no count box is shown.
        out = {Outcome::Inserted, RosterSave::ListChange::Relist, {}, card, start, end, 0, 0};
        return out;
    }
    if (!core::askYesNo(QStringLiteral("근무편성 정보를 변경 하시겠습니까?"), title)) {
        out.outcome = Outcome::Declined;
        return out;
    }
    // Only the work type changes, on the lowest ID, the first row of the ordered lookup.
    if (!db_.run(QStringLiteral("UPDATE 근무편성 SET 근무형식 = ? WHERE ID = ?"), {workType, ids.first()}, procedure)) {
        showSaveFailed();
        out.outcome = Outcome::Failed;
        return out;
    }
    // The current row shows the row changed, its ID included, so a delete takes what it shows.
    out.outcome = Outcome::Updated;
    out.change = RosterSave::ListChange::ReplaceCurrent;
    out.cells = {rosterChangedCardCell(card, core::GetCardUserName(card)), start, end, workType.trimmed(),
                 QString::number(ids.first())};
    return out;
}

// Marked cards are registered whatever the card box holds: the card is always accepted here, and
// the box text only titles the question. The question counts the cards passed, repeats included.
RosterSave Roster::RegisterRosterForSelection(const QStringList& cards, const QString& cardBox, const QString& startBox,
                                              const QString& endBox, const QString& workType)
{
    const QString procedure = QStringLiteral("RegisterRosterForSelection");
    RosterSave out;
    if (!inputAccepted(startBox, endBox, workType, true)) {
        out.outcome = Outcome::Invalid;
        return out;
    }
    const QString start = core::dateText(startBox);
    const QString end = core::dateText(endBox);
    if (!core::askYesNo(QStringLiteral("%1건의 근무편성 정보를 등록하시겠습니까?").arg(countText(cards.size())),
                        rangeTitle(cardBox.trimmed(), start, end))) {
        out.outcome = Outcome::Declined;
        return out;
    }
    return registerCards(cards, start, end, workType, procedure);
}

Outcome Roster::remove(const QStringList& currentRow)
{
    bool ok = false;
    // The ID comes from cell 4. An empty row or a non-numeric ID gives Nothing without a question.
    const int id = currentRow.value(4).toInt(&ok);
    if (currentRow.isEmpty() || !ok)
        return Outcome::Nothing;
    // The title card is the first 8 characters of the card cell, trimmed.
    return deleteAfterQuestion(db_, QStringLiteral("근무편성 정보를 삭제 하시겠습니까?"),
                               rangeTitle(currentRow.value(0).left(8).trimmed(), currentRow.value(1), currentRow.value(2)),
                               QStringLiteral("DELETE FROM 근무편성 WHERE ID = ?"), {id}, QStringLiteral("DataDelete"));
}

Outcome Roster::removeRows(const QList<QStringList>& rows)
{
    QList<QVariantList> keys;
    for (const QStringList& r : rows)
        keys.append(QVariantList{r.value(4).toInt()});
    return deleteRowsAfterQuestion(db_, QStringLiteral("근무편성"), QStringLiteral("DELETE FROM 근무편성 WHERE ID = ?"), keys,
                                   QStringLiteral("DataDelete"));
}

QString Roster::exportList() const
{
    // Uses listQuery_, so the workbook holds the rows of the last list call, filter included.
    return core::ExcelListExport(listQuery_, 4, QStringLiteral("근무편성관리||카드번호||시작일자||종료일자||근무형식||비    고"),
                                 QStringLiteral("32||13||13||13||17"), QStringLiteral("C@||C@||C@||C@"), QStringLiteral("세로"),
                                 100, 1, QStringLiteral("3||1||2||4"));
}

} // namespace rules
