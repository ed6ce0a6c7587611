/*
 * Adds the buttons, post-save handling and delete handling that the rule editors share, on top of
 * the list, buttons and current-row display of ui::ListEditorWindow. showSaved and deleteListed
 * change the grid only after the table changed. After such a change each ends with showCurrentRow.
 */
#include "rules/RuleEditorWindow.h"

#include "rules/WindowParts.h"

#include <QHBoxLayout>

namespace rules {

QHBoxLayout* RuleEditorWindow::addEditorButtons(bool search, int showAllIndex)
{
    buttons()->add(New, QStringLiteral("신규"));
    QList<int> left{New};
    if (search) {
        buttons()->add(Search, QStringLiteral("검색"));
        left << Search;
    }
    if (showAllIndex >= 0) {
        buttons()->add(showAllIndex, QStringLiteral("전체보기"));
        left << showAllIndex;
    }
    buttons()->add(Save, QStringLiteral("저장"));
    buttons()->add(Excel, QStringLiteral("엑셀"));
    buttons()->add(Delete, QStringLiteral("삭제"));
    buttons()->add(Close, QStringLiteral("종료"));
    return buttons()->row(left, {Save, Excel, Delete, Close});
}

bool RuleEditorWindow::showSaved(Outcome outcome, const QList<QStringList>& rows)
{
    switch (outcome) {
    case Outcome::Invalid:
    case Outcome::Failed:
        return false;
    case Outcome::Inserted:
        for (const QStringList& row : rows)
            list()->setCurrentRow(list()->appendRow(row));
        break;
    case Outcome::Updated:
        if (rows.isEmpty())
            break;
        if (list()->currentRow() >= 0)
            list()->setRow(list()->currentRow(), rows.first());
        else
            list()->setCurrentRow(list()->appendRow(rows.first()));
        break;
    default:
        break;
    }
    showCurrentRow();
    return true;
}

void RuleEditorWindow::deleteListed(const std::function<Outcome(const QStringList&)>& one,
                                    const std::function<Outcome(const QList<QStringList>&)>& many)
{
    // Rows come bottom-up, so each removal leaves the indexes still to be removed unshifted.
    QList<int> rows = selectedRowsBottomUp(list());
    // With one selected row, or no many action, the current row is used instead.
    if (!many || rows.size() < 2)
        rows = list()->currentRow() >= 0 ? QList<int>{list()->currentRow()} : QList<int>{};
    if (rows.isEmpty())
        return;
    QList<QStringList> cells;
    for (int r : rows)
        cells.append(list()->gridModel()->row(r));
    const Outcome outcome = rows.size() == 1 ? one(cells.first()) : many(cells);
    // Any outcome but Deleted leaves the grid untouched.
    if (outcome != Outcome::Deleted)
        return;
    for (int r : rows)
        list()->removeRow(r);
    showCurrentRow();
}

} // namespace rules
