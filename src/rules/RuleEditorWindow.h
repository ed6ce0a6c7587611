#pragma once
// What the work-rule editor windows repeat on top of the list-editor base: their buttons with
// the captions they share, the list after a save (a new row last and current, a changed row in
// the current row's place) and the delete of the current row or of several selected rows, with
// the list following the table only when the table changed.
#include "rules/EditorSupport.h"
#include "ui/ListEditorWindow.h"

#include <functional>

class QHBoxLayout;

namespace rules {

class RuleEditorWindow : public ui::ListEditorWindow {
    Q_OBJECT
public:
    using ui::ListEditorWindow::ListEditorWindow;

protected:
    // Buttons 0 "신규", 2 "저장", 3 "엑셀", 4 "삭제", 5 "종료"; with search also 1 "검색" and
    // "전체보기" at showAllIndex. The row: new, search and show all at the left, the rest at the
    // right.
    QHBoxLayout* addEditorButtons(bool search = false, int showAllIndex = -1);

    // The list after a save: Inserted appends the rows (the last becomes current); Updated puts
    // the row in the current row's place (appended when there is none). False when the save
    // changed nothing in the table (Invalid, Failed), where the fields stay as typed.
    bool showSaved(Outcome outcome, const QList<QStringList>& rows);

    // The delete button: with two or more rows selected and a `many` action, those rows (by
    // their cells, from the bottom up); otherwise the current row. No row: nothing.
    void deleteListed(const std::function<Outcome(const QStringList&)>& one,
                      const std::function<Outcome(const QList<QStringList>&)>& many = {});
};

} // namespace rules
