#pragma once
// The department and position codes (부서코드, 직책코드) and the work types (근무형식) as their
// editor windows keep them: the list, the save after its question, the delete of the list's
// current row and the list as a workbook. The department and position windows are one window
// with two sets of texts (CodeTableKind); the work types differ in their rules: a key of 1 to 6
// bytes, a remark stored as typed (one blank when empty), questions titled with the key and a
// warning before a delete.
#include "core/ExcelListExport.h"
#include "rules/EditorSupport.h"

#include <memory>

namespace rules {

// What tells the three windows of a key and a second text apart.
struct CodeTableKind {
    QString windowName;    // "frm부서코드"
    QString caption;       // the window's title, "부서코드" (the "…관리" texts title the workbooks only)
    QString table;         // "부서코드": the table, its key column and the questions' subject
    QString nameColumn;    // "부서명"
    QString codeLabel;     // "부서코드"
    QString nameLabel;     // "부 서 명"
    QString codeHeader;    // grid captions
    QString nameHeader;
    QString excelCaptions; // title, captions and the extra column's caption joined by "||"
    int codeMaxBytes = 3;  // input limits of the two fields, in CP949 bytes
    int nameMaxBytes = 20;
};
const CodeTableKind& departmentCodes();
const CodeTableKind& positionCodes();
const CodeTableKind& workTypeCodes();
// The kind of a window name; the departments' for a name that is none of the three.
const CodeTableKind& codeTableKind(const QString& windowName);

// The result of a save: what was done and the row (its grid cells) saved.
struct SavedRow {
    Outcome outcome = Outcome::Nothing;
    QStringList cells;
};

// The editor of a table of a key and a second text.
class CodeEditor {
public:
    virtual ~CodeEditor() = default;
    // Every row in key order as grid cells (key, second text; trimmed). False (box shown) when
    // the table cannot be read.
    virtual bool list(QList<QStringList>* rows) = 0;
    const core::ListQuery& listQuery() const { return listQuery_; }
    virtual SavedRow save(const QString& keyField, const QString& nameField) = 0;
    // Deletes the row of the list's current row (its cells) after its question; no row:
    // Nothing, unasked.
    virtual Outcome remove(const QStringList& currentRow) = 0;
    // The last list as a workbook; the path written, empty when none was.
    virtual QString exportList() const = 0;

protected:
    core::ListQuery listQuery_;
};
std::unique_ptr<CodeEditor> makeCodeEditor(const CodeTableKind& kind);

class CodeTable : public CodeEditor {
public:
    explicit CodeTable(const CodeTableKind& kind);
    const CodeTableKind& kind() const { return kind_; }

    bool list(QList<QStringList>* rows) override;

    // Saves the fields: a code of exactly 3 characters and a name, both trimmed. A new code is
    // inserted, an existing one gets the name, each after its question titled with the name.
    SavedRow save(const QString& codeField, const QString& nameField) override;
    // The question is titled with the current row's name.
    Outcome remove(const QStringList& currentRow) override;
    QString exportList() const override;

private:
    const CodeTableKind& kind_;
    Statements db_;
};

class WorkTypes : public CodeEditor {
public:
    WorkTypes();

    bool list(QList<QStringList>* rows) override;
    // Saves the key (trimmed, not empty) with the remark as typed (one blank when empty).
    SavedRow save(const QString& keyField, const QString& remarkField) override;
    // The warning that templates, roster and computation may suffer, then the question titled
    // with the current row's key; only the 근무형식 row goes.
    Outcome remove(const QStringList& currentRow) override;
    QString exportList() const override;

private:
    Statements db_;
};

// Runs a list query on the main connection and gives its rows as trimmed texts, the columns of
// the query in order. False (logged, list-failed box shown) when it fails.
bool listRows(const Statements& db, const core::ListQuery& query, QList<QStringList>* rows, const QString& procedure);

} // namespace rules
