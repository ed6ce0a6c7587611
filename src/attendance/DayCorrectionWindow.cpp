/*
 * Builds the frm근태수정_QELM window: two bands at the top hold the department box, the period boxes,
 * the buttons and the day editor, and the list grid fills the space below them. The window passes
 * the operator's actions to a DayCorrection object that owns the rows. Before each query, sort or
 * save, the grid's current row is copied into that object; afterwards showList redraws the grid
 * and refreshes the editor from the current row. startQuery only starts a timer whose slot runs
 * query.
 */
#include "attendance/DayCorrectionWindow.h"

#include "attendance/DayEditorPanel.h"
#include "attendance/ReviewWindows.h"
#include "core/Clock.h"
#include "core/WindowRegistry.h"
#include "ui/DateTimeBoxes.h"
#include "ui/MarkedHeader.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>

// The window is registered under the same name as kDayCorrectionWindow.
CHRONAL_REGISTER_WINDOW(attendance::DayCorrectionWindow, "frm근태수정_QELM")

namespace attendance {

namespace {

// All sizes and positions here are in twips. The window and both bands share this width.
constexpr int kWidth = 15240;

QLabel* label(const QString& name, const QString& text, QWidget* parent, int left, int top)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    placeTwips(l, left, top, 1000, 315);
    return l;
}

} // namespace

DayCorrectionWindow::DayCorrectionWindow(QWidget* parent)
    : ui::ListEditorWindow(kDayCorrectionWindow, parent), header_(ui::MarkedHeader::install(list())),
      tmrStart_(makeStartTimer(this, [this] { query(); }))
{
    setWindowTitle(QStringLiteral("근태수정"));
    setSizeTwips(kWidth, 9600);
    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("C1Elastic1"));
    placeTwips(top, 0, 0, kWidth, 1215);
    auto* second = new QFrame(this);
    second->setObjectName(QStringLiteral("C1Elastic2"));
    placeTwips(second, 0, 1215, kWidth, 1215);

    label(QStringLiteral("ctTextLabel(0)"), QStringLiteral("부서코드"), top, 120, 240);
    department_ = new QComboBox(top);
    department_->setObjectName(QStringLiteral("cboField(0)"));
    placeTwips(department_, 1140, 240, 3300, 315);
    label(QStringLiteral("ctTextLabel(1)"), QStringLiteral("작업범위"), top, 120, 660);
    from_ = new ui::DateBox(top);
    from_->setObjectName(QStringLiteral("TDBDate(0)"));
    placeTwips(from_, 1140, 660, 1500, 315);
    to_ = new ui::DateBox(top);
    to_->setObjectName(QStringLiteral("TDBDate(1)"));
    placeTwips(to_, 2940, 660, 1500, 315);
    // The end-date box follows the start-date box through reviewEndAfterStart.
    ui::followStartDate(from_, to_, reviewEndAfterStart);

    ui::ButtonArray* b = buttons();
    // Only Close and Preview get explicit rights here. Close does not appear among the placed
    // buttons.
    b->setRight(Close, ui::ButtonArray::Right::Work);
    b->setRight(Preview, ui::ButtonArray::Right::Anyone);
    const struct {
        int index;
        const char* caption;
        QWidget* parent;
        int left;
    } places[] = {{Query, "근태", top, 6360},  {Closing, "마감", top, 7680}, {Excel, "엑셀", top, 11940},
                  {Preview, "인쇄", top, 12960}, {Quit, "종료", top, 14220},   {Save, "저장", second, 14220}};
    // Each button is created in the button array and then moved onto its band, 180 twips from the
    // band's top. Save sits at the same left position as Quit, but on the second band.
    for (const auto& p : places) {
        QWidget* button = b->add(p.index, QString::fromUtf8(p.caption));
        button->setParent(p.parent);
        placeButton(button, p.left, 180);
        button->show();
    }

    editor_ = new DayEditorPanel(BoxLayout::Default, QStringLiteral("근무"), second);
    placeTwips(editor_, 0, 0, 14160, 1215);
    editor_->arrange({DayEditorPanel::Labels, DayEditorPanel::Status, 0, 1, 2, 3, 4, 5, 6, 8, 9, 7});

    list()->setObjectName(QStringLiteral("TDBGData"));
    list()->setColumns(gridColumns(DayCorrection::columns()));
    connect(header_, &QHeaderView::sectionClicked, this, &DayCorrectionWindow::sortByColumn);

    department_->addItems(DayCorrection::departmentEntries());
    // With no departments the box has no current item. A query then passes an empty text, which is
    // not the all-departments entry, so it filters on an empty department code.
    department_->setCurrentIndex(department_->count() > 0 ? 0 : -1);
    const Period period = reviewDefaultPeriod(core::now().date());
    from_->setValue(period.from);
    to_->setValue(period.to);
    logic_.load();
    // Load colours are switched on after the load and after a sort, and off after a query.
    header_->setLoadColours(true);
    showList();
}

void DayCorrectionWindow::setPeriod(const QString& from, const QString& to)
{
    from_->setValue(from);
    to_->setValue(to);
}

void DayCorrectionWindow::startQuery() { tmrStart_->start(); }

void DayCorrectionWindow::query()
{
    // Stopping the timer first means a pending timed start and a direct call run the query only
    // once.
    tmrStart_->stop();
    logic_.QueryDayList(from_->value(), to_->value(), department_->currentText());
    header_->setLoadColours(false);
    showList();
}

void DayCorrectionWindow::showList()
{
    showReviewList(list(), header_, logic_.list(), DayCorrection::columns(), logic_.markedColumn());
    showCurrentRow();
}

void DayCorrectionWindow::sortByColumn(int column)
{
    // The grid's current row is handed over before sorting so that SortByHeader keeps the same
    // record current.
    logic_.list().setCurrent(list()->currentRow());
    logic_.SortByHeader(column);
    header_->setLoadColours(true);
    showList();
}

void DayCorrectionWindow::rowToFields(int row)
{
    logic_.list().setCurrent(row);
    if (const auto values = logic_.fillDayEditor())
        editor_->showValues(*values);
}

void DayCorrectionWindow::runButton(int index)
{
    switch (index) {
    case Query:
    case Excel: // after the workbook the list is read again, by day
        query();
        break;
    case Quit:
        closeWindow();
        break;
    case Save:
        // The grid's current row becomes the list's current row, so the save applies to the row
        // the operator sees.
        logic_.list().setCurrent(list()->currentRow());
        if (logic_.save(editor_->shownValues(), editor_->input()))
            showList();
        break;
    case Closing:
        // The result is not used here, because closeThrough shows its own error and question
        // messages.
        DayCorrection::closeThrough(to_->value());
        break;
    default:
        break;
    }
}

void DayCorrectionWindow::resizeEvent(QResizeEvent* event)
{
    ui::ListEditorWindow::resizeEvent(event);
    // The list starts below both 1215-twip bands (2430 twips) and always keeps at least 10 pixels
    // of height.
    const int top = ui::twipsToPixels(2430);
    list()->setGeometry(0, top, width(), std::max(height() - top, 10));
}

} // namespace attendance
