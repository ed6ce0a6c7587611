/*
 * A base window for period reports. The constructor makes the choices panel, the two date boxes
 * and the run and close buttons. A derived window then places them with addPeriodRow, addListRows,
 * addRow and addPanel, and finishLayout appends the button row. The date boxes feed PeriodBoxes: a
 * text change marks the period changed, a focus-in clears the mark, and an entry finished in the
 * start box once it has lost focus asks PeriodBoxes for a new end. The run button goes through
 * build(), close goes through the hosted-window close, and any other index goes to otherButton.
 */
#include "reports/PeriodReportWindow.h"

#include "core/State.h"
#include "reports/ReportQueries.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/FieldOrder.h"
#include "ui/HostedWindow.h"
#include "ui/Widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace reports {

QFrame* reportPanel(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    // The panel is coloured only when the program's back colour is valid; otherwise it keeps the
    // style's panel colour.
    if (core::G().gBackColor.isValid()) {
        QPalette pal = frame->palette();
        pal.setColor(QPalette::Window, core::G().gBackColor);
        frame->setPalette(pal);
        frame->setAutoFillBackground(true);
    }
    return frame;
}

void paintWhite(QWidget* widget)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, Qt::white);
    widget->setPalette(pal);
    // Auto fill is needed for a plain widget such as a label to paint its Window colour.
    widget->setAutoFillBackground(true);
}

PeriodReportWindow::PeriodReportWindow(const QString& systemName, const QString& caption, const SiteFlags& flags,
                                       QWidget* parent)
    : QWidget(parent), flags_(flags)
{
    ui::keepTabOrderByPosition(this);
    setObjectName(systemName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);

    // The date boxes are made here, but they stay out of any layout until addPeriodRow puts them
    // in the grid.
    choices_ = reportPanel(QStringLiteral("C1Elastic1"), this);
    grid_ = new QGridLayout(choices_);
    for (int i = 0; i < 2; ++i) {
        auto* box = new ui::DateBox(choices_);
        box->setObjectName(QStringLiteral("TDBDate(%1)").arg(i));
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this] { period_.changed(); });
        dates_[size_t(i)] = box;
    }
    connect(dates_[0], &ui::ValueBox::valueEdited, this, [this] {
        // Enter settles the entry too; the end follows only when the box is left.
        if (!dates_[0]->hasFocus())
            fromDateLeft();
    });

    buttons_ = new ui::ButtonArray(QStringLiteral("SScmdButton"), this);
    buttons_->add(Run, QStringLiteral("엑셀"));
    buttons_->add(Close, QStringLiteral("종료"));
    // Only Close is given Right::Anyone here.
    buttons_->setRight(Close, ui::ButtonArray::Right::Anyone);
    connect(buttons_, &ui::ButtonArray::released, this, [this](int index) { runButton(index); });

    // The choices panel comes first, addPanel adds below it and finishLayout adds the buttons
    // last, so a derived window must call them in that order.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(choices_);
}

QString PeriodReportWindow::fromDate() const { return dates_[0]->value(); }
QString PeriodReportWindow::toDate() const { return dates_[1]->value(); }

// Returns empty text while addListRows has not been called and the list is still null.
QString PeriodReportWindow::departmentEntry() const { return lists_[0] ? lists_[0]->currentText() : QString(); }
QString PeriodReportWindow::employeeEntry() const { return lists_[1] ? lists_[1]->currentText() : QString(); }

QWidget* PeriodReportWindow::addRow(const QString& label, QWidget* field)
{
    // Each new row goes at the grid's current row count, so rows appear in the order they are
    // added.
    const int row = grid_->rowCount();
    grid_->addWidget(new QLabel(label, choices_), row, 0);
    grid_->addWidget(field, row, 1);
    return field;
}

void PeriodReportWindow::addPeriodRow()
{
    auto* boxes = new QWidget(choices_);
    auto* line = new QHBoxLayout(boxes);
    line->setContentsMargins(0, 0, 0, 0);
    auto* tilde = new QLabel(QStringLiteral("~"), boxes);
    paintWhite(tilde);
    line->addWidget(dates_[0]);
    line->addWidget(tilde);
    line->addWidget(dates_[1]);
    line->addStretch();
    addRow(QStringLiteral("작업범위"), boxes);
}

void PeriodReportWindow::addListRows()
{
    const QString labels[] = {QStringLiteral("부서코드"), QStringLiteral("사용자명")};
    const QStringList entries[] = {departmentEntries(objectName()), employeeEntries(objectName())};
    for (int i = 0; i < 2; ++i) {
        auto* list = new QComboBox(choices_);
        list->setObjectName(QStringLiteral("cboField(%1)").arg(i));
        list->addItems(entries[i]);
        // An empty list shows no selection (-1) instead of index 0.
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
        addRow(labels[i], list);
        lists_[size_t(i)] = list;
    }
}

QFrame* PeriodReportWindow::addPanel(const QString& name)
{
    QFrame* frame = reportPanel(name, this);
    // The cast relies on the window's layout being the QVBoxLayout made in the constructor;
    // stretch 1 lets the panels take the spare height.
    static_cast<QVBoxLayout*>(layout())->addWidget(frame, 1);
    return frame;
}

void PeriodReportWindow::setPeriod(const Period& period)
{
    dates_[0]->setValue(period.from);
    dates_[1]->setValue(period.to);
}

void PeriodReportWindow::finishLayout(const QList<int>& order)
{
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons_->row(order));
}

void PeriodReportWindow::build(const std::function<void()>& report)
{
    guard_.run(report);
}

void PeriodReportWindow::fromDateLeft()
{
    // Only box 0 is reported here; an empty result leaves the end date as it is.
    if (const auto end = period_.lostFocus(0, dates_[0]->value(), flags_))
        dates_[1]->setValue(*end);
}

bool PeriodReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == dates_[0] || watched == dates_[1]))
        period_.gotFocus();
    // The event still goes on to the base filter, so the box receives its focus as usual.
    return QWidget::eventFilter(watched, event);
}

void PeriodReportWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // This runs each time the window becomes active, not only when it first shows.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::keepAtTopLeftOnSite(this);
}

void PeriodReportWindow::closeEvent(QCloseEvent* event)
{
    // A report being built lets window events run; the window it reads stays until the report
    // is done, and closes then.
    if (!guard_.deferClose(event))
        QWidget::closeEvent(event);
}

void PeriodReportWindow::runButton(int index)
{
    if (index == Run)
        build([this] { run(); });
    else if (index == Close)
        ui::closeHostedWindow(this);
    else
        otherButton(index);
}

} // namespace reports
