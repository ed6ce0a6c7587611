/*
 * Lists, saves, deletes and exports the rows of the department, position and work-type tables.
 * Each table's texts live in a function-local static CodeTableKind, and makeCodeEditor picks the
 * editor class by that object's address. Both editors build their SQL from those texts, run it
 * through the shared helpers (listRows, twoColumnSave, saveKeyed, deleteAfterQuestion) and keep
 * the last list query in listQuery_. exportList re-runs that stored query, so list must run before
 * an export has any rows to write.
 */
#include "rules/CodeTables.h"

#include "core/Database.h"
#include "core/Prompt.h"

#include <QSqlRecord>

namespace rules {

const CodeTableKind& departmentCodes()
{
    // Built once on first call; the fields follow CodeTableKind's declaration order, and the byte
    // limits keep their defaults of 3 and 20.
    static const CodeTableKind kind{QStringLiteral("frm부서코드"),
                                    QStringLiteral("부서코드"),
                                    QStringLiteral("부서코드"),
                                    QStringLiteral("부서명"),
                                    QStringLiteral("부서코드"),
                                    QStringLiteral("부 서 명"),
                                    QStringLiteral("부서코드"),
                                    QStringLiteral("부  서  명"),
                                    QStringLiteral("부서코드관리||부 서 코 드||부   서   명||비         고")};
    return kind;
}

const CodeTableKind& positionCodes()
{
    static const CodeTableKind kind{QStringLiteral("frm직책코드"),
                                    QStringLiteral("직책코드"),
                                    QStringLiteral("직책코드"),
                                    QStringLiteral("직책명"),
                                    QStringLiteral("직책코드"),
                                    QStringLiteral("직 책 명"),
                                    QStringLiteral("직책코드"),
                                    QStringLiteral("직  책  명"),
                                    QStringLiteral("직책코드관리||직 책 코 드||직   책   명||비         고")};
    return kind;
}

const CodeTableKind& workTypeCodes()
{
    static const CodeTableKind kind{QStringLiteral("frm근무형식"),
                                    QStringLiteral("근무형식코드관리"),
                                    QStringLiteral("근무형식"),
                                    QStringLiteral("비고"),
                                    QStringLiteral("근무형식"),
                                    QStringLiteral("비    고"),
                                    QStringLiteral("근무형식"),
                                    QStringLiteral("비          고"),
                                    QStringLiteral("근무형식관리||근 무 형 식||비            고"),
                                    6,
                                    20};
    return kind;
}

// Only the position and work-type names are matched; every other name, known or not, falls back to
// the departments.
const CodeTableKind& codeTableKind(const QString& windowName)
{
    for (const CodeTableKind* kind : {&positionCodes(), &workTypeCodes()})
        if (kind->windowName == windowName)
            return *kind;
    return departmentCodes();
}

std::unique_ptr<CodeEditor> makeCodeEditor(const CodeTableKind& kind)
{
    // Compared by address, not by texts: only the static object returned by workTypeCodes gets
    // WorkTypes, and a copy with equal texts would get a CodeTable.
    if (&kind == &workTypeCodes())
        return std::make_unique<WorkTypes>();
    return std::make_unique<CodeTable>(kind);
}

bool listRows(const Statements& db, const core::ListQuery& query, QList<QStringList>* rows, const QString& procedure)
{
    // Cleared first, so a failed query leaves rows empty rather than holding an earlier list.
    rows->clear();
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    if (!db.run(q, query.sql, query.values, procedure)) {
        showListFailed();
        return false;
    }
    // The cell count comes from the query's own columns, so each row has as many cells as the
    // SELECT names.
    const int columns = q.record().count();
    while (q.next()) {
        QStringList cells;
        cells.reserve(columns);
        for (int c = 0; c < columns; ++c)
            cells.append(q.value(c).toString().trimmed());
        rows->append(cells);
    }
    return true;
}

// --- Department and position codes -----------------------------------------------------------

CodeTable::CodeTable(const CodeTableKind& kind) : kind_(kind), db_(kind.windowName) {}

bool CodeTable::list(QList<QStringList>* rows)
{
    // The table name doubles as its key column, e.g. "SELECT 부서코드, 부서명 FROM 부서코드 ORDER BY 부서코드";
    // the query is kept for exportList.
    listQuery_ = {QStringLiteral("SELECT %1, %2 FROM %1 ORDER BY %1").arg(kind_.table, kind_.nameColumn), {}};
    return listRows(db_, listQuery_, rows, QStringLiteral("DataList"));
}

SavedRow CodeTable::save(const QString& codeField, const QString& nameField)
{
    const QString code = codeField.trimmed();
    const QString name = nameField.trimmed();
    // The length is counted in characters after trimming: " 01 " becomes "01", length 2, and is
    // refused before any database call.
    if (code.size() != 3 || name.isEmpty()) {
        showInvalidInput();
        return {Outcome::Invalid, {}};
    }
    // Subject and key column are both the table name, and the question title is the name; the
    // cells are returned even when the outcome is Declined or Failed.
    const KeyedSave s = twoColumnSave(kind_.table, kind_.table, kind_.nameColumn, code, name, kind_.table, name);
    return {saveKeyed(db_, s, QStringLiteral("DataSave")), {code, name}};
}

Outcome CodeTable::remove(const QStringList& currentRow)
{
    if (currentRow.isEmpty())
        return Outcome::Nothing;
    // The question is titled with the second cell, the name, while the delete matches the first
    // cell as listed; a missing cell reads as an empty string.
    return deleteAfterQuestion(db_, QStringLiteral("%1 정보를 삭제 하시겠습니까?").arg(kind_.table),
                               currentRow.value(1).trimmed(), QStringLiteral("DELETE FROM %1 WHERE %1 = ?").arg(kind_.table),
                               {currentRow.value(0)}, QStringLiteral("DataDelete"));
}

QString CodeTable::exportList() const
{
    return core::ExcelListExport(listQuery_, 2, kind_.excelCaptions, QStringLiteral("20||30||40"), QStringLiteral("C@||L@"),
                                 QStringLiteral("세로"), 100, 1, QStringLiteral("0||1"));
}

// --- Work types ------------------------------------------------------------------------------

WorkTypes::WorkTypes() : db_(workTypeCodes().windowName) {}

bool WorkTypes::list(QList<QStringList>* rows)
{
    // Fixed texts rather than workTypeCodes(), but the same table, columns and order as
    // CodeTable's list.
    listQuery_ = {QStringLiteral("SELECT 근무형식, 비고 FROM 근무형식 ORDER BY 근무형식"), {}};
    return listRows(db_, listQuery_, rows, QStringLiteral("DataList"));
}

SavedRow WorkTypes::save(const QString& keyField, const QString& remarkField)
{
    const QString key = keyField.trimmed();
    if (key.isEmpty()) {
        showInvalidInput();
        return {Outcome::Invalid, {}};
    }
    // Only an empty remark is replaced; a remark of blanks is stored untrimmed as typed.
    const QString remark = remarkField.isEmpty() ? QStringLiteral(" ") : remarkField;
    const KeyedSave s = twoColumnSave(QStringLiteral("근무형식"), QStringLiteral("근무형식"), QStringLiteral("비고"), key,
                                      remark, QStringLiteral("근무형식"), key);
    // The returned cell is trimmed so it matches the form listRows gives the grid.
    return {saveKeyed(db_, s, QStringLiteral("DataSave")), {key, remark.trimmed()}};
}

Outcome WorkTypes::remove(const QStringList& currentRow)
{
    if (currentRow.isEmpty())
        return Outcome::Nothing;
    // The warning is shown before the question, so it appears even when the delete is then
    // declined.
    core::showInfo(QStringLiteral("근무형식 자료를 삭제시 근무시간설정, 근무편성 및 근태정산시 문제가 발생 될 수 있습니다."),
                   QStringLiteral("자료삭제"));
    return deleteAfterQuestion(db_, QStringLiteral("근무형식 정보를 삭제 하시겠습니까?"), currentRow.value(0).trimmed(),
                               QStringLiteral("DELETE FROM 근무형식 WHERE 근무형식 = ?"), {currentRow.value(0)},
                               QStringLiteral("DataDelete"));
}

QString WorkTypes::exportList() const
{
    return core::ExcelListExport(listQuery_, 2, workTypeCodes().excelCaptions,
                                 QStringLiteral("25||65"), QStringLiteral("C@||L@"), QStringLiteral("세로"), 100, 0,
                                 QStringLiteral("0||1"));
}

} // namespace rules
