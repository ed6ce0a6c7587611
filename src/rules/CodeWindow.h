#pragma once
// The editors of a key and a second text: departments (frm부서코드), positions (frm직책코드) and
// work types (frm근무형식). One window, three sets of texts and rules (rules::CodeTableKind and
// the CodeEditor behind it); the window only binds the list, the two fields and the buttons.
#include "rules/CodeTables.h"
#include "rules/RuleEditorWindow.h"

#include <memory>

namespace ui {
class SelectAllLineEdit;
}

namespace rules {

class CodeWindow : public RuleEditorWindow {
    Q_OBJECT
public:
    explicit CodeWindow(const QString& systemName);

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;

private:
    void DataList();
    void DataClear();
    void DataSave();
    void DataDelete();

    const CodeTableKind& kind_;
    std::unique_ptr<CodeEditor> editor_;
    ui::SelectAllLineEdit* code_;
    ui::SelectAllLineEdit* name_;
};

} // namespace rules
