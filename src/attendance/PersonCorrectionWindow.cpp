/*
 * Builds the per-person correction window. A top strip holds the day editor and 저장. In the middle,
 * the correction list stands beside the raw-event grid. A bottom strip holds 삭제, 엑셀 and 종료, and
 * 근태, a second 엑셀 and 인쇄 are placed out of view. The constructor loads PersonCorrection and shows
 * the list. Choosing a row runs rowToFields, which fills the editor and the event grid and sets
 * whether 삭제 shows. runButton runs each button on the logic object and shows the list again after
 * a query, a successful save or a drop.
 */
#include "attendance/PersonCorrectionWindow.h"

#include "attendance/CorrectionPreview.h"
#include "attendance/DayEditorPanel.h"
#include "attendance/ReviewExports.h"
#include "attendance/ReviewWindows.h"
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "ui/MarkedHeader.h"
#include "ui/Widgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

// The window is registered under the same name as kPersonCorrectionWindow.
CHRONAL_REGISTER_WINDOW(attendance::PersonCorrectionWindow, "frm근태수정_VORAN")

namespace attendance {

namespace {

// A strip across the window, 1215 twips high, with a row for its buttons; what else it holds
// stands at its design places.
QFrame* strip(QWidget* parent, const QString& name, QHBoxLayout** buttonRow)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFixedHeight(ui::twipsToPixels(1215));
    auto* row = new QHBoxLayout(f);
    row->setContentsMargins(ui::twipsToPixels(120), ui::twipsToPixels(180), ui::twipsToPixels(165), 0);
    // Buttons are 855 wide with 165 between them, so they stand 1020 apart, the same width as one
    // editor place.
    row->setSpacing(ui::twipsToPixels(1020 - 855));
    *buttonRow = row;
    return f;
}

} // namespace

PersonCorrectionWindow::PersonCorrectionWindow(QWidget* parent)
    : ui::ListEditorWindow(kPersonCorrectionWindow, parent), header_(ui::MarkedHeader::install(list())),
      events_(new ui::ListGrid(this))
{
    // The design's width and height; a main window with a smaller work area makes the lists
    // shorter, and the strips with their buttons stay in view.
    setSizeTwips(15240, 10950);
    QHBoxLayout* topRow = nullptr;
    QHBoxLayout* bottomRow = nullptr;
    QFrame* top = strip(this, QStringLiteral("C1Elastic2"), &topRow);
    QFrame* bottom = strip(this, QStringLiteral("C1Elastic1"), &bottomRow);

    // The editor takes the logic's layout, so its captions match the columns that the save writes.
    editor_ = new DayEditorPanel(logic_.layout(), QStringLiteral("처리내역"), top);
    placeTwips(editor_, 0, 0, 13800, 1215);
    // In both arrangements there are ten places and boxes 8 and 7 stand in that order. Box 9 is
    // never placed: it stays hidden but is still filled and read. With gEarlyArrival 0, box 4 is
    // dropped and a leading Free place takes its width.
    if (core::G().gEarlyArrival == 0)
        editor_->arrange({DayEditorPanel::Free, 0, 1, 2, 3, 5, 6, 8, 7, DayEditorPanel::Status});
    else
        editor_->arrange({0, 1, 2, 3, 4, 5, 6, 8, 7, DayEditorPanel::Status});

    list()->setObjectName(QStringLiteral("TDBGData"));
    list()->setColumns(gridColumns(PersonCorrection::columns()));
    // Load colours apply to the first display. The query button turns them off before it queries
    // again.
    header_->setLoadColours(true);

    events_->setObjectName(QStringLiteral("VSFGData"));
    // Header sorting is off, so the events keep the query's time order.
    events_->setHeaderSorting(false);
    events_->setColumns({{QStringLiteral("순번"), 800, Qt::AlignRight},
                         ui::GridColumn{QStringLiteral("발생시각"), 1200, Qt::AlignHCenter}.showing(ui::ValueKind::Time),
                         {QStringLiteral("신호내역"), 2000, Qt::AlignLeft},
                         {QStringLiteral("설치장소"), 3000, Qt::AlignLeft}});
    events_->setFixedWidth(ui::twipsToPixels(4080));

    ui::ButtonArray* b = buttons();
    b->setRight(Close, ui::ButtonArray::Right::Work);
    b->setRight(Preview, ui::ButtonArray::Right::Anyone);
    const struct {
        int index;
        const char* caption;
        QWidget* parent;
    } places[] = {{Query, "근태", this},        {HiddenExcel, "엑셀", bottom}, {Preview, "인쇄", this},
                  {DropCorrection, "삭제", bottom}, {CorrectionList, "엑셀", bottom}, {Quit, "종료", bottom},
                  {Save, "저장", top}};
    for (const auto& p : places) {
        QWidget* button = b->add(p.index, QString::fromUtf8(p.caption));
        button->setParent(p.parent);
        button->setFixedSize(ui::twipsToPixels(855), ui::twipsToPixels(855));
        // 근태, the first 엑셀 and 인쇄 lie out of view, below the window's visible height.
        button->setVisible(p.index != Query && p.index != HiddenExcel && p.index != Preview);
    }
    // 저장 at the right of the day editor; 삭제 at the left of the bottom strip, 엑셀 and 종료 at
    // its right.
    topRow->addStretch(1);
    topRow->addWidget(b->button(Save), 0, Qt::AlignTop);
    bottomRow->addWidget(b->button(DropCorrection), 0, Qt::AlignTop);
    bottomRow->addStretch(1);
    bottomRow->addWidget(b->button(CorrectionList), 0, Qt::AlignTop);
    bottomRow->addWidget(b->button(Quit), 0, Qt::AlignTop);

    auto* lists = new QHBoxLayout;
    lists->setContentsMargins(ui::twipsToPixels(60), ui::twipsToPixels(45), ui::twipsToPixels(60), ui::twipsToPixels(60));
    lists->setSpacing(ui::twipsToPixels(40));
    lists->addWidget(list(), 1);
    lists->addWidget(events_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addLayout(lists, 1);
    layout->addWidget(bottom);

    logic_.load();
    setWindowTitle(logic_.caption());
    // The flag is cleared before the first showList, so the event grid is filled for the starting
    // row.
    exportRunning_ = false;
    showList();
}

void PersonCorrectionWindow::showList()
{
    // The marked column is -1 after the load and column 6 after a query.
    showReviewList(list(), header_, logic_.list(), PersonCorrection::columns(), logic_.markedColumn());
    showCurrentRow();
}

void PersonCorrectionWindow::rowToFields(int row)
{
    logic_.list().setCurrent(row);
    // With rows but no current row the editor keeps its values; the event list is still refreshed.
    if (const auto values = logic_.fillDayEditor())
        editor_->showValues(*values);
    listDayEvents();
}

void PersonCorrectionWindow::listDayEvents()
{
    // Nothing happens while an export runs or when there is no current row.
    if (exportRunning_ || logic_.list().current() < 0)
        return;
    QVector<DayEventRow> rows;
    logic_.dayEvents(&rows);
    QList<QStringList> cells;
    for (const DayEventRow& r : rows)
        cells.append({r.number, r.time, r.signal, r.terminal});
    events_->setRows(cells);
    events_->setCurrentRow(cells.isEmpty() ? -1 : 0);
    // The visibility of 삭제 is set again on each row change, from the current row's 편집확인.
    buttons()->button(DropCorrection)->setVisible(logic_.showsDropButton());
}

void PersonCorrectionWindow::runButton(int index)
{
    switch (index) {
    case CorrectionList:
        ExportCorrectionList(*this);
        [[fallthrough]]; // after the correction list workbook the list is read again
    case Query:
        header_->setLoadColours(false);
        logic_.QueryCorrectionList();
        showList();
        break;
    case Preview:
        PreviewCorrectionGrid(printGridOf(*list()), this);
        break;
    case Quit:
        closeWindow();
        break;
    case Save:
        // Save acts on the logic's current row, so that row is first set from the grid's
        // selection.
        logic_.list().setCurrent(list()->currentRow());
        // The values that were shown go in with the input, so only boxes the operator changed
        // count as changed.
        if (logic_.save(editor_->shownValues(), editor_->input()))
            showList();
        break;
    case DropCorrection:
        logic_.list().setCurrent(list()->currentRow());
        if (logic_.dropKeptCorrection())
            showList();
        break;
    default:
        break;
    }
}

} // namespace attendance
