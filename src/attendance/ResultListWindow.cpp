/*
 * Registers the result list under frm근태결과 and lays out its grid and three buttons in twips. Header
 * clicks are wired to sorting and double-clicks to opening the correction window. The constructor
 * then loads the rows and shows them. The grid and ResultList keep separate current rows. Each
 * handler therefore copies the grid's current row into the list before it acts, so the sort keeps
 * that record and the drop or hand-over uses it.
 */
#include "attendance/ResultListWindow.h"

#include "attendance/ReviewExports.h"
#include "attendance/ReviewWindows.h"
#include "core/WindowRegistry.h"
#include "ui/MarkedHeader.h"
#include "ui/Widgets.h"

CHRONAL_REGISTER_WINDOW(attendance::ResultListWindow, "frm근태결과")

namespace attendance {

ResultListWindow::ResultListWindow(QWidget* parent)
    : ui::ListEditorWindow(kResultListWindow, parent), header_(ui::MarkedHeader::install(list()))
{
    setClientSizeTwips(10935, 7650);
    list()->setObjectName(QStringLiteral("TDBGData"));
    list()->setColumns(gridColumns(ResultList::columns()));
    list()->setGeometry(0, 0, ui::twipsToPixels(10935), ui::twipsToPixels(6600));
    // The load colours stay on until the first header click that reaches a sort.
    header_->setLoadColours(true);

    buttons()->add(Excel, QStringLiteral("엑셀"));
    buttons()->add(Quit, QStringLiteral("종료"));
    buttons()->add(DropCorrection, QStringLiteral("삭제"));
    buttons()->setRight(Close, ui::ButtonArray::Right::Work);
    buttons()->setRight(Quit, ui::ButtonArray::Right::Anyone);
    placeButton(buttons()->button(Excel), 8940, 6720);
    placeButton(buttons()->button(Quit), 9960, 6720);
    placeButton(buttons()->button(DropCorrection), 120, 6720);

    connect(header_, &QHeaderView::sectionClicked, this, &ResultListWindow::sortByColumn);
    connect(list(), &QAbstractItemView::doubleClicked, this, &ResultListWindow::openCorrection);

    // The caption uses from() and to(), which load sets before it queries. The title is therefore
    // right even when no rows come back.
    logic_.load();
    setWindowTitle(ResultList::caption(logic_.from(), logic_.to()));
    showList();
}

void ResultListWindow::showList()
{
    showReviewList(list(), header_, logic_.list(), ResultList::columns(), logic_.markedColumn());
    showCurrentRow();
}

void ResultListWindow::sortByColumn(int column)
{
    // A click on an empty list changes nothing: no sort, no marked column, and the colours stay as
    // they were.
    if (logic_.list().isEmpty())
        return;
    // The grid's row is taken first, so that sortBy finds the same record by ID after the sort and
    // showList shows it current.
    logic_.list().setCurrent(list()->currentRow());
    header_->setLoadColours(false);
    logic_.sortByColumn(column);
    showList();
}

void ResultListWindow::openCorrection()
{
    // The hand-over reads the card from the grid's current row, and it goes nowhere when no row is
    // current.
    logic_.list().setCurrent(list()->currentRow());
    logic_.openCorrectionWindow();
}

void ResultListWindow::rowToFields(int row)
{
    logic_.list().setCurrent(row);
    // Runs on each row change, so "삭제" shows only while a row marked "[수정]" is current.
    buttons()->button(DropCorrection)->setVisible(logic_.showsDropButton());
}

void ResultListWindow::runButton(int index)
{
    switch (index) {
    case Excel:
        ExportResultListWorkbook(*this);
        break;
    case Quit:
        closeWindow();
        break;
    case DropCorrection:
        logic_.dropKeptCorrection();
        break;
    default:
        break;
    }
}

} // namespace attendance
