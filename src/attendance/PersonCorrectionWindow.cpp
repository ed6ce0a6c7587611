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

CHRONAL_REGISTER_WINDOW(attendance::PersonCorrectionWindow, "frm근태수정_VORAN")

namespace attendance {

namespace {

QFrame* strip(QWidget* parent, const QString& name, int top, int width)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    placeTwips(f, 0, top, width, 1215);
    return f;
}

} // namespace

PersonCorrectionWindow::PersonCorrectionWindow(QWidget* parent)
    : ui::ListEditorWindow(kPersonCorrectionWindow, parent), header_(ui::MarkedHeader::install(list())),
      events_(new ui::ListGrid(this))
{
    constexpr int kWidth = 15240;
    setSizeTwips(kWidth, 10950);
    QFrame* top = strip(this, QStringLiteral("C1Elastic2"), 0, kWidth);
    QFrame* bottom = strip(this, QStringLiteral("C1Elastic1"), 9150, kWidth);

    editor_ = new DayEditorPanel(logic_.layout(), QStringLiteral("처리내역"), top);
    placeTwips(editor_, 0, 0, 13800, 1215);
    if (core::G().gEarlyArrival == 0)
        editor_->arrange({DayEditorPanel::Free, 0, 1, 2, 3, 5, 6, 8, 7, DayEditorPanel::Status});
    else
        editor_->arrange({0, 1, 2, 3, 4, 5, 6, 8, 7, DayEditorPanel::Status});

    list()->setObjectName(QStringLiteral("TDBGData"));
    list()->setColumns(gridColumns(PersonCorrection::columns()));
    placeTwips(list(), 60, 1260, 11000, 7875);
    header_->setLoadColours(true);

    events_->setObjectName(QStringLiteral("VSFGData"));
    events_->setHeaderSorting(false);
    events_->setColumns({{QStringLiteral("순번"), 800, Qt::AlignRight},
                         ui::GridColumn{QStringLiteral("발생시각"), 1200, Qt::AlignHCenter}.showing(ui::ValueKind::Time),
                         {QStringLiteral("신호내역"), 2000, Qt::AlignLeft},
                         {QStringLiteral("설치장소"), 3000, Qt::AlignLeft}});
    placeTwips(events_, 11100, 1260, 4080, 7875);

    ui::ButtonArray* b = buttons();
    b->setRight(Close, ui::ButtonArray::Right::Work);
    b->setRight(Preview, ui::ButtonArray::Right::Anyone);
    const struct {
        int index;
        const char* caption;
        QWidget* parent;
        int left;
    } places[] = {{Query, "근태", this, 0},        {HiddenExcel, "엑셀", bottom, 0}, {Quit, "종료", bottom, 14220},
                  {Preview, "인쇄", this, 0},      {Save, "저장", top, 14220},        {DropCorrection, "삭제", bottom, 120},
                  {CorrectionList, "엑셀", bottom, 13200}};
    for (const auto& p : places) {
        QWidget* button = b->add(p.index, QString::fromUtf8(p.caption));
        button->setParent(p.parent);
        placeButton(button, p.left, 180);
        // 근태, the first 엑셀 and 인쇄 lie out of view, below the window's visible height.
        button->setVisible(p.index != Query && p.index != HiddenExcel && p.index != Preview);
    }

    logic_.load();
    setWindowTitle(logic_.caption());
    exportRunning_ = false;
    showList();
}

void PersonCorrectionWindow::showList()
{
    showReviewList(list(), header_, logic_.list(), PersonCorrection::columns(), logic_.markedColumn());
    showCurrentRow();
}

void PersonCorrectionWindow::rowToFields(int row)
{
    logic_.list().setCurrent(row);
    if (const auto values = logic_.fillDayEditor())
        editor_->showValues(*values);
    listDayEvents();
}

void PersonCorrectionWindow::listDayEvents()
{
    if (exportRunning_ || logic_.list().current() < 0)
        return;
    QVector<DayEventRow> rows;
    logic_.dayEvents(&rows);
    QList<QStringList> cells;
    for (const DayEventRow& r : rows)
        cells.append({r.number, r.time, r.signal, r.terminal});
    events_->setRows(cells);
    events_->setCurrentRow(cells.isEmpty() ? -1 : 0);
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
        logic_.list().setCurrent(list()->currentRow());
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
