/*
 * Builds the attendance report window: the period and list rows from the base, a panel of fourteen
 * kind options with two check boxes, and the extra buttons. Clicking a kind goes to the model, and
 * showState then redraws whatever the model decides: which option is checked, and whether the
 * room-exit option, the department list, the absent check box and the export button are shown. run
 * hands the selected kind to RunSelectedReport and keeps the result. The other buttons open the
 * settlement window or run the site export writer.
 */
#include "reports/AttendanceReportWindow.h"

#include "core/Clock.h"
#include "core/WindowRegistry.h"
#include "reports/RunSelectedReport.h"
#include "ui/ButtonArray.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QRadioButton>

namespace reports {

namespace {

// Ids of the two buttons this window adds to the base's Run and Close.
enum Button { Settlement = 2, Export = 3 };

// The index is the kind id given to the button group, so the order of the captions fixes each
// kind's number.
const char* const kKindCaptions[kReportKinds] = {
    "출.퇴근현황", "출근현황",  "퇴근현황",          "지각현황",      "조퇴현황",           "결근현황",       "특근현황",
    "연장근무현황", "외출현황", "외출복귀현황", "개인별 근태현황 I", "월별 근태현황", "개인별 근태현황 II", "입출입 시간 현황"};

} // namespace

AttendanceReportWindow::AttendanceReportWindow(QWidget* parent)
    : PeriodReportWindow(QStringLiteral("frm보고서근태"), QStringLiteral("근태정보 출력"), SiteFlags::current(), parent),
      model_(SiteFlags::current())
{
    resize(ui::twipsToPixels(6090), ui::twipsToPixels(6675));

    // The period, the department and the person.
    addPeriodRow();
    addListRows();

    // The report kinds and the two check boxes.
    QFrame* middle = addPanel(QStringLiteral("C1Elastic2"));
    auto* options = new QGridLayout(middle);
    kinds_ = new QButtonGroup(this);
    for (int k = 0; k < kReportKinds; ++k) {
        auto* option = new QRadioButton(QString::fromUtf8(kKindCaptions[k]), middle);
        option->setObjectName(QStringLiteral("optChoice(%1)").arg(k));
        paintWhite(option);
        kinds_->addButton(option, k);
        // Kinds 0 to 6 fill column 0 and kinds 7 to 13 fill column 1, which leaves row 7 free for
        // the check boxes.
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
    buttons()->add(Settlement, QStringLiteral("근태정산"));
    buttons()->add(Export, QStringLiteral("텍스트"));
    finishLayout({Settlement, Export, Run, Close});

    // Load: the period and the site's set-up.
    model_.load(core::now().date());
    setPeriod(model_.period());
    showState();
}

AttendanceReportWindow::~AttendanceReportWindow() = default;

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
    // button returns null for an id that has no option, such as -1, and then nothing is checked.
    if (QAbstractButton* option = kinds_->button(model_.kind()))
        option->setChecked(true);
    options_[kRoomExits]->setVisible(model_.roomExitsListed());
    listBox(0)->setEnabled(model_.departmentEnabled());
    chkNotTime_->setVisible(model_.notTimeVisible());
    buttons()->button(Export)->setText(model_.exportButton().caption);
    buttons()->button(Export)->setVisible(model_.exportButton().visible);
}

void AttendanceReportWindow::run() { lastReport_ = RunSelectedReport(selectedKind(), *this); }

void AttendanceReportWindow::otherButton(int index)
{
    if (index == Settlement) {
        core::ShowChildForm(QStringLiteral("frm근태정산"));
    } else if (index == Export) {
        core::ReportCall call;
        call.kind = qint16(selectedKind());
        call.window = this;
        // The kind is -1 when no option is checked. The writer runs inside build, the base's
        // building state.
        build([&call] { core::reportWriters().call(core::writers::kSiteExport, call); });
    }
}

} // namespace reports

CHRONAL_REGISTER_WINDOW(reports::AttendanceReportWindow, "frm보고서근태")
