/*
 * Binds one editor window for departments, positions and work types: the system name picks a
 * CodeTableKind, and that kind picks the CodeEditor. The window holds the two text fields and the
 * list; the buttons reach the editor through runButton, and the list is filled once at
 * construction through DataList.
 */
#include "rules/CodeWindow.h"

#include "core/WindowRegistry.h"
#include "rules/WindowParts.h"
#include "ui/InputLength.h"
#include "ui/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

// One class serves all three names; each instance takes its texts from codeTableKind of the name
// it was created with.
CHRONAL_REGISTER_WINDOW(rules::CodeWindow, "frm부서코드")
CHRONAL_REGISTER_WINDOW(rules::CodeWindow, "frm직책코드")
CHRONAL_REGISTER_WINDOW(rules::CodeWindow, "frm근무형식")

namespace rules {

// kind_ must be initialised before editor_, which is built from it; the header declares them in
// that order.
CodeWindow::CodeWindow(const QString& systemName)
    : RuleEditorWindow(systemName), kind_(codeTableKind(systemName)), editor_(makeCodeEditor(kind_)),
      code_(new ui::SelectAllLineEdit), name_(new ui::SelectAllLineEdit)
{
    setWindowTitle(kind_.caption);
    setSizeTwips(11025, 7155);
    code_->setObjectName(QStringLiteral("txtField(0)"));
    name_->setObjectName(QStringLiteral("txtField(1)"));
    // Limits are in bytes per the kind: 3 and 20 for codes, 6 and 20 for work types.
    ui::setAnsiMaxLength(code_, kind_.codeMaxBytes);
    ui::setAnsiMaxLength(name_, kind_.nameMaxBytes);

    list()->setColumns({{kind_.codeHeader, 2000}, {kind_.nameHeader, 3000, Qt::AlignLeft}});
    QHBoxLayout* buttonRow = addEditorButtons();

    auto* fields = new QGridLayout;
    addLabelled(fields, 0, 0, QStringLiteral("ctTextLabel(0)"), kind_.codeLabel, code_);
    addLabelled(fields, 1, 0, QStringLiteral("ctTextLabel(1)"), kind_.nameLabel, name_);
    fields->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(list(), 1);
    layout->addLayout(buttonRow);

    // The list's columns are set above, so the first fill can place its cells.
    DataList();
}

void CodeWindow::DataList()
{
    QList<QStringList> rows;
    editor_->list(&rows);
    fillList(list(), rows, 0, 0);
    showCurrentRow();
}

void CodeWindow::DataClear()
{
    // A single blank rather than empty text; saving it unchanged trims to empty and is refused as
    // invalid input.
    code_->setText(QStringLiteral(" "));
    name_->setText(QStringLiteral(" "));
    code_->setFocus();
}

void CodeWindow::rowToFields(int row)
{
    if (row < 0) {
        DataClear();
        return;
    }
    code_->setText(list()->cell(row, 0));
    name_->setText(list()->cell(row, 1));
}

void CodeWindow::DataSave()
{
    const SavedRow saved = editor_->save(code_->text(), name_->text());
    // An invalid input puts the cursor back on the code field; every outcome still goes to
    // showSaved with the saved cells.
    if (saved.outcome == Outcome::Invalid)
        code_->setFocus();
    showSaved(saved.outcome, {saved.cells});
}

void CodeWindow::DataDelete()
{
    deleteListed([this](const QStringList& row) { return editor_->remove(row); });
}

void CodeWindow::runButton(int index)
{
    switch (index) {
    case New: DataClear(); break;
    case Save: DataSave(); break;
    // The exported path is not used here.
    case Excel: editor_->exportList(); break;
    case Delete: DataDelete(); break;
    case Close: closeWindow(); break;
    default: break;
    }
}

} // namespace rules
