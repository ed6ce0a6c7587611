#include "reports/AttendanceReportWindow.h"

#include "core/Clock.h"
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "reports/ReportQueries.h"
#include "reports/RunSelectedReport.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/HostedWindow.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reports {

namespace {

enum Button { Excel = 0, Close = 1, Settlement = 2, Export = 3 };

const char* const kKindCaptions[kReportKinds] = {
    "출.퇴근현황", "출근현황",  "퇴근현황",          "지각현황",      "조퇴현황",           "결근현황",       "특근현황",
    "연장근무현황", "외출현황", "외출복귀현황", "개인별 근태현황 I", "월별 근태현황", "개인별 근태현황 II", "입출입 시간 현황"};

// A layout panel in the program's window colour.
QFrame* panel(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    if (core::G().gBackColor.isValid()) {
        QPalette pal = frame->palette();
        pal.setColor(QPalette::Window, core::G().gBackColor);
        frame->setPalette(pal);
        frame->setAutoFillBackground(true);
    }
    return frame;
}

// Option buttons and check boxes on white.
void paintWhite(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

AttendanceReportWindow::AttendanceReportWindow(QWidget* parent)
    : QWidget(parent), flags_(SiteFlags::current()), model_(flags_)
{
    setObjectName(QStringLiteral("frm보고서근태"));
    setWindowTitle(QStringLiteral("근태정보 출력"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twipsToPixels(6090), ui::twipsToPixels(6675));

    // The period, the department and the person.
    QFrame* top = panel(QStringLiteral("C1Elastic1"), this);
    auto* grid = new QGridLayout(top);
    for (int i = 0; i < 2; ++i) {
        dates_[size_t(i)] = new ui::DateBox(top);
        dates_[size_t(i)]->setObjectName(QStringLiteral("TDBDate(%1)").arg(i));
        dates_[size_t(i)]->installEventFilter(this);
        connect(dates_[size_t(i)], &QLineEdit::textChanged, this, [this] { period_.changed(); });
        lists_[size_t(i)] = new QComboBox(top);
        lists_[size_t(i)]->setObjectName(QStringLiteral("cboField(%1)").arg(i));
    }
    connect(dates_[0], &ui::ValueBox::valueEdited, this, [this] {
        // Enter settles the entry too; the end follows only when the box is left.
        if (!dates_[0]->hasFocus())
            fromDateLeft();
    });
    grid->addWidget(new QLabel(QStringLiteral("작업범위"), top), 0, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(dates_[0]);
    period->addWidget(new QLabel(QStringLiteral("~"), top));
    period->addWidget(dates_[1]);
    grid->addLayout(period, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("부서코드"), top), 1, 0);
    grid->addWidget(lists_[0], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("사용자명"), top), 2, 0);
    grid->addWidget(lists_[1], 2, 1);

    // The report kinds and the two check boxes.
    QFrame* middle = panel(QStringLiteral("C1Elastic2"), this);
    auto* options = new QGridLayout(middle);
    kinds_ = new QButtonGroup(this);
    for (int k = 0; k < kReportKinds; ++k) {
        auto* option = new QRadioButton(QString::fromUtf8(kKindCaptions[k]), middle);
        option->setObjectName(QStringLiteral("optChoice(%1)").arg(k));
        paintWhite(option);
        kinds_->addButton(option, k);
        options->addWidget(option, k % 7, k / 7);
        options_[size_t(k)] = option;
    }
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int kind) { selectKind(kind); });
    chkDate_ = new QCheckBox(QStringLiteral("일자 연속 인쇄 설정"), middle);
    chkDate_->setObjectName(QStringLiteral("chkDate"));
    chkDate_->setToolTip(QStringLiteral("동일한 출근일자를 연속해서 인쇄하시려면 체크하시기 바랍니다."));
    chkNotTime_ = new QCheckBox(QStringLiteral("결근 사용자 제외"), middle);
    chkNotTime_->setObjectName(QStringLiteral("chkNotTime"));
    chkNotTime_->setToolTip(QStringLiteral("출근, 퇴근 정보가 없으면 인쇄시 제외됩니다. (결근, 휴일 등)"));
    paintWhite(chkDate_);
    paintWhite(chkNotTime_);
    options->addWidget(chkDate_, 7, 0);
    options->addWidget(chkNotTime_, 7, 1);

    // The buttons, left to right 2, 3, 0, 1; every one but "종료" needs the right to work.
    buttons_ = new ui::ButtonArray(QStringLiteral("SScmdButton"), this);
    buttons_->add(Excel, QStringLiteral("엑셀"));
    buttons_->add(Close, QStringLiteral("종료"));
    buttons_->add(Settlement, QStringLiteral("근태정산"));
    buttons_->add(Export, QStringLiteral("텍스트"));
    buttons_->setRight(Close, ui::ButtonArray::Right::Anyone);
    connect(buttons_, &ui::ButtonArray::released, this, [this](int index) { runButton(index); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(middle, 1);
    layout->addLayout(buttons_->row({Settlement, Export, Excel, Close}));

    // Load: the lists, their first entries, the period and the site's set-up.
    lists_[0]->addItems(departmentEntries());
    lists_[1]->addItems(employeeEntries());
    lists_[0]->setCurrentIndex(lists_[0]->count() > 0 ? 0 : -1);
    lists_[1]->setCurrentIndex(lists_[1]->count() > 0 ? 0 : -1);
    model_.load(core::now().date());
    dates_[0]->setValue(model_.period().from);
    dates_[1]->setValue(model_.period().to);
    showState();
}

AttendanceReportWindow::~AttendanceReportWindow() = default;

QString AttendanceReportWindow::fromDate() const { return dates_[0]->value(); }
QString AttendanceReportWindow::toDate() const { return dates_[1]->value(); }
QString AttendanceReportWindow::departmentEntry() const { return lists_[0]->currentText(); }
QString AttendanceReportWindow::employeeEntry() const { return lists_[1]->currentText(); }
bool AttendanceReportWindow::dateOnEveryRow() const { return chkDate_->isChecked(); }
bool AttendanceReportWindow::skipWithoutTimes() const { return chkNotTime_->isChecked(); }

int AttendanceReportWindow::selectedKind() const { return kinds_->checkedId(); }

void AttendanceReportWindow::selectKind(int kind)
{
    model_.selectKind(kind);
    showState();
}

void AttendanceReportWindow::showState()
{
    if (QAbstractButton* option = kinds_->button(model_.kind()))
        option->setChecked(true);
    options_[kRoomExits]->setVisible(model_.roomExitsListed());
    lists_[0]->setEnabled(model_.departmentEnabled());
    chkNotTime_->setVisible(model_.notTimeVisible());
    buttons_->button(Export)->setText(model_.exportButton().caption);
    buttons_->button(Export)->setVisible(model_.exportButton().visible);
}

void AttendanceReportWindow::fromDateLeft()
{
    if (const auto end = period_.lostFocus(0, dates_[0]->value(), flags_))
        dates_[1]->setValue(*end);
}

bool AttendanceReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == dates_[0] || watched == dates_[1]))
        period_.gotFocus();
    return QWidget::eventFilter(watched, event);
}

void AttendanceReportWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::keepAtTopLeftOnSite(this);
}

void AttendanceReportWindow::closeEvent(QCloseEvent* event)
{
    // A report being built lets window events run; the window it reads stays until the report
    // is done, and closes then.
    if (!guard_.deferClose(event))
        QWidget::closeEvent(event);
}

void AttendanceReportWindow::runButton(int index)
{
    switch (index) {
    case Excel: {
        guard_.run([this] { lastReport_ = RunSelectedReport(selectedKind(), *this); });
        break;
    }
    case Close:
        ui::closeHostedWindow(this);
        break;
    case Settlement:
        core::ShowChildForm(QStringLiteral("frm근태정산"));
        break;
    case Export: {
        core::ReportCall call;
        call.kind = qint16(selectedKind());
        call.window = this;
        guard_.run([&call] { core::reportWriters().call(core::writers::kSiteExport, call); });
        break;
    }
    default:
        break;
    }
}

} // namespace reports

CHRONAL_REGISTER_WINDOW(reports::AttendanceReportWindow, "frm보고서근태")
