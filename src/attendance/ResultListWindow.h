#pragma once
// The result list window frm근태결과: the computed rows of the handed-over period, read-only,
// sorted by a click on a column header; "엑셀", "종료" and "삭제" (shown on a row marked
// "[수정]"); a double-click opens the per-person correction window on the row's card. It binds
// the kit's widgets to ResultList.
#include "attendance/ResultList.h"
#include "ui/ListEditorWindow.h"

namespace ui {
class MarkedHeader;
} // namespace ui

namespace attendance {

class ResultListWindow : public ui::ListEditorWindow {
    Q_OBJECT
public:
    enum Button { Excel = 0, Quit = 1, DropCorrection = 2 };

    explicit ResultListWindow(QWidget* parent = nullptr);

    const ResultList& logic() const { return logic_; }
    ui::MarkedHeader* header() const { return header_; }
    // A click on the header of a column.
    void sortByColumn(int column);
    // A double-click on the list.
    void openCorrection();

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;

private:
    void showList();

    ResultList logic_;
    ui::MarkedHeader* header_;
};

} // namespace attendance
