/*
 * Builds the work-time template editor: work type, weekday kind, punch choices, eleven time boxes
 * and two overtime switches above the template grid. templates_ lists the templates and reads one
 * by the ID in grid column 0 into the fields. fieldsTemplate gathers the fields into a WorkRule
 * for templates_.save. Each box index holds a fixed field: 0 and 1 the allowed window, 2 and 3 the
 * shift, 4 and 5 the overtime starts, 6 and 7 their caps, 8 and 10 the early start and cap, 9
 * lunch. Overtime switch i enables boxes i + 4 and i + 6.
 */
#include "rules/TimeTemplateWindow.h"

#include "core/State.h"
#include "core/WindowRegistry.h"
#include "rules/WindowParts.h"
#include "ui/DateTimeBoxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CHRONAL_REGISTER_WINDOW(rules::TimeTemplateWindow, "frm전체근무시간")

namespace rules {

namespace {
// A pair of options as a group whose ids are the stored values 0 and 1.
QButtonGroup* optionPair(QWidget* owner, const QString& name, const QString& first, const QString& second,
                         QHBoxLayout* row)
{
    auto* group = new QButtonGroup(owner);
    const QStringList captions{first, second};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(captions[i]);
        option->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
        group->addButton(option, i);
        row->addWidget(option);
    }
    row->addStretch();
    return group;
}

// Any value but 0 picks the second option, so a stored value other than 0 or 1 shows as 1.
void choose(QButtonGroup* group, int value) { group->button(value == 0 ? 0 : 1)->setChecked(true); }

// A time box takes a stored value; one that is no time shows as 00:00:00.
void showTime(ui::TimeBox* box, const QString& stored)
{
    box->setValue(stored);
    if (!box->hasValue())
        box->setValue(kNoTime);
}
} // namespace

TimeTemplateWindow::TimeTemplateWindow(const QString& systemName)
    : RuleEditorWindow(systemName), workType_(new WorkTypeChoice)
{
    setWindowTitle(QStringLiteral("근무시간설정"));
    setSizeTwips(12225, 9240);
    workType_->setObjectName(QStringLiteral("cboField(0)"));
    for (int i = 0; i <= 10; ++i) {
        auto* box = new ui::TimeBox;
        box->setObjectName(QStringLiteral("TDBTime(%1)").arg(i));
        // Each box reports its own index, so timeEdited knows which field changed.
        connect(box, &ui::ValueBox::valueEdited, this, [this, i] { timeEdited(i); });
        times_.append(box);
    }
    for (int i = 0; i < 2; ++i) {
        auto* box = new QCheckBox(QStringLiteral("사용"));
        box->setObjectName(QStringLiteral("chkOverTime(%1)").arg(i));
        // Only the operator's click runs the rule; showing a template sets the box silently.
        connect(box, &QCheckBox::clicked, this, [this, i] { switchClicked(i); });
        overtime_.append(box);
    }

    // Captions and widths depend on the site code; column 0 holds the template ID that rowToFields
    // reads.
    const QList<TemplateColumn> columns = templateColumns(core::G().gSiteCode);
    QList<ui::GridColumn> grid;
    for (int c = 0; c < columns.size(); ++c)
        grid.append({columns[c].caption, columns[c].widthTwips, Qt::AlignHCenter, c == 0});
    // The two ranges and the two overtime starts.
    for (int c : {3, 4})
        grid[c].kind = ui::ValueKind::TimeRange;
    for (int c : {5, 6})
        grid[c].kind = ui::ValueKind::Time;
    list()->setColumns(grid);

    QHBoxLayout* buttonRow = addEditorButtons();

    auto* form = new QGridLayout;
    auto* dayRow = new QHBoxLayout;
    auto* inRow = new QHBoxLayout;
    auto* outRow = new QHBoxLayout;
    dayKind_ = optionPair(this, QStringLiteral("opt평일"), QStringLiteral("평일"), QStringLiteral("토요일"), dayRow);
    checkIn_ = optionPair(this, QStringLiteral("opt출근"), QStringLiteral("처음"), QStringLiteral("마지막"), inRow);
    checkOut_ = optionPair(this, QStringLiteral("opt퇴근"), QStringLiteral("처음"), QStringLiteral("마지막"), outRow);
    auto withSwitch = [](QWidget* box, QCheckBox* sw) {
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(sw);
        return row;
    };
    // Left column.
    addLabelled(form, 0, 0, QStringLiteral("lbl근무형식"), QStringLiteral("근무형식"), workType_);
    addLabelled(form, 1, 0, QStringLiteral("lbl평일구분"), QStringLiteral("평일구분"), nullptr);
    form->addLayout(dayRow, 1, 1);
    addLabelled(form, 2, 0, QStringLiteral("lbl근무시간"), QStringLiteral("근무시간"), times_[2]);
    form->addWidget(times_[3], 3, 1);
    addLabelled(form, 4, 0, QStringLiteral("lbl출근중복"), QStringLiteral("출근중복선택"), nullptr);
    form->addLayout(inRow, 4, 1);
    addLabelled(form, 5, 0, QStringLiteral("lbl퇴근중복"), QStringLiteral("퇴근중복선택"), nullptr);
    form->addLayout(outRow, 5, 1);
    addLabelled(form, 6, 0, QStringLiteral("lbl점심시간"), QStringLiteral("점심시간"), times_[9]);
    // Right column.
    addLabelled(form, 0, 2, QStringLiteral("lbl근태허용"), QStringLiteral("근태허용 시간"), times_[0]);
    form->addWidget(times_[1], 1, 3);
    addLabelled(form, 2, 2, QStringLiteral("lbl연장1시작"), QStringLiteral("연장1 시작시각"), nullptr);
    form->addLayout(withSwitch(times_[4], overtime_[0]), 2, 3);
    addLabelled(form, 3, 2, QStringLiteral("lbl연장1허용"), QStringLiteral("연장1 허용시간"), times_[6]);
    QLabel* ot2Start = addLabelled(form, 4, 2, QStringLiteral("lbl연장2시작"), QStringLiteral("연장2 시작시각"), nullptr);
    form->addLayout(withSwitch(times_[5], overtime_[1]), 4, 3);
    QLabel* ot2Cap = addLabelled(form, 5, 2, QStringLiteral("lbl연장2허용"), QStringLiteral("연장2 허용시간"), times_[7]);
    addLabelled(form, 6, 2, QStringLiteral("lbl조출시작"), QStringLiteral("조출 시작시각"), times_[8]);
    addLabelled(form, 7, 2, QStringLiteral("lbl조출허용"), QStringLiteral("조출 허용시간"), times_[10]);
    form->setColumnStretch(4, 1);

    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(line);
    layout->addWidget(list(), 1);
    layout->addLayout(buttonRow);

    // Both switches off and the punch choices as at opening ("처음", "마지막").
    choose(dayKind_, 0);
    choose(checkIn_, 0);
    choose(checkOut_, 1);
    templates_.loadWorkTypes();
    workType_->setWorkTypes(templates_.workTypes());
    DataList(0);

    // Overtime block 2 is not kept at this site.
    if (core::G().gSiteCode == QLatin1String("00455"))
        for (QWidget* w : QList<QWidget*>{ot2Start, times_[5], ot2Cap, times_[7], overtime_[1]})
            w->hide();
}

void TimeTemplateWindow::DataList(int flag)
{
    // Only flag 0 lists; any other flag does nothing. The list is filled with row 0 current.
    if (flag != 0)
        return;
    QList<QStringList> rows;
    templates_.list(&rows);
    fillList(list(), rows, 0, 1);
    showCurrentRow();
}

// Switch i owns boxes i + 4 and i + 6: switch 1 gives boxes 5 and 7. When off, both boxes are
// cleared to kNoTime and disabled; when on, they are only enabled and keep their values.
void TimeTemplateWindow::applySwitch(int i)
{
    const bool on = overtime_[i]->isChecked();
    for (ui::TimeBox* box : {times_[i + 4], times_[i + 6]}) {
        if (!on)
            box->setValue(kNoTime);
        box->setEnabled(on);
    }
}

TimeTemplateWindow::~TimeTemplateWindow()
{
    // A window that goes while one of its time boxes has the focus takes the focus away from it
    // only after this class's members are gone; the box's last edit must not reach them.
    for (ui::TimeBox* box : times_)
        box->disconnect(this);
}

void TimeTemplateWindow::switchClicked(int i)
{
    // overtimeSwitchesAllowed judges from switch 2's state and the first overtime start. When it
    // refuses, the clicked switch goes back off and applySwitch clears its boxes.
    if (!overtimeSwitchesAllowed(overtime_[1]->isChecked(), times_[4]->value()))
        overtime_[i]->setChecked(false);
    applySwitch(i);
}

void TimeTemplateWindow::timeEdited(int i)
{
    ui::TimeBox* box = times_[i];
    // A box left empty is set back to kNoTime.
    if (!box->hasValue())
        box->setValue(kNoTime);
    // Only the shift start, box 2, drives the allowed window. When windowForShiftStart returns
    // one, boxes 0 and 1 take its start and end; otherwise they keep their values.
    if (i != 2)
        return;
    if (const auto window =
            windowForShiftStart(times_[2]->value(), times_[0]->value(), times_[1]->value(), core::G().gEditionName)) {
        times_[0]->setValue(window->start);
        times_[1]->setValue(window->end);
    }
}

void TimeTemplateWindow::DataClear()
{
    // Resets the work type, weekday kind, switches and every time box; the check-in and check-out
    // choices keep their current options.
    workType_->chooseFirst();
    choose(dayKind_, 0);
    for (QCheckBox* sw : overtime_)
        sw->setChecked(false);
    for (ui::TimeBox* box : times_)
        box->setValue(kNoTime);
    // With both switches now off, applySwitch disables overtime boxes 4 to 7.
    applySwitch(0);
    applySwitch(1);
    times_[2]->setFocus();
}

void TimeTemplateWindow::rowToFields(int row)
{
    if (row < 0) {
        DataClear();
        return;
    }
    const std::optional<WorkRule> t = templates_.read(list()->cell(row, 0).toInt());
    // A row whose template cannot be read clears the fields as if no row were current.
    if (!t) {
        DataClear();
        return;
    }
    workType_->showType(t->workType);
    choose(dayKind_, t->dayKind);
    choose(checkIn_, t->checkInRepeat);
    choose(checkOut_, t->checkOutRepeat);
    // Listed in box order, 0 to 10, so stored[i] goes to times_[i].
    const QStringList stored{t->windowStart, t->windowEnd, t->shiftStart, t->shiftEnd, t->overtime1Start,
                             t->overtime2Start, t->overtime1Cap, t->overtime2Cap, t->earlyStart, t->lunch, t->earlyCap};
    for (int i = 0; i <= 10; ++i)
        showTime(times_[i], stored[i]);
    // The switches as stored: on where the block's start is set.
    for (int i = 0; i < 2; ++i) {
        // Reads the box after showTime, so an unreadable stored start counts as off.
        overtime_[i]->setChecked(times_[i + 4]->value() != kNoTime);
        times_[i + 4]->setEnabled(overtime_[i]->isChecked());
        times_[i + 6]->setEnabled(overtime_[i]->isChecked());
    }
}

WorkRule TimeTemplateWindow::fieldsTemplate() const
{
    WorkRule t;
    t.workType = workType_->listedType();
    // checkedId is -1 when no option is checked; both that and 0 store 0.
    t.dayKind = dayKind_->checkedId() == 1 ? 1 : 0;
    t.windowStart = times_[0]->value();
    t.windowEnd = times_[1]->value();
    t.shiftStart = times_[2]->value();
    t.shiftEnd = times_[3]->value();
    t.overtime1Start = times_[4]->value();
    t.overtime2Start = times_[5]->value();
    t.overtime1Cap = times_[6]->value();
    t.overtime2Cap = times_[7]->value();
    t.earlyStart = times_[8]->value();
    t.lunch = times_[9]->value();
    t.earlyCap = times_[10]->value();
    t.checkInRepeat = checkIn_->checkedId() == 1 ? 1 : 0;
    t.checkOutRepeat = checkOut_->checkedId() == 1 ? 1 : 0;
    return t;
}

void TimeTemplateWindow::DataSave()
{
    // The current row is taken before the save because DataList makes row 0 current; Updated puts
    // it back, while Inserted leaves row 0 current.
    const int row = list()->currentRow();
    switch (templates_.save(fieldsTemplate())) {
    case Outcome::Inserted:
        DataList(0);
        break;
    case Outcome::Updated:
        DataList(0);
        list()->setCurrentRow(row);
        break;
    default:
        break;
    }
}

void TimeTemplateWindow::DataDelete()
{
    // No many action is passed, so the delete always takes only the current row.
    deleteListed([this](const QStringList& row) { return templates_.remove(row); });
}

void TimeTemplateWindow::runButton(int index)
{
    switch (index) {
    case New: DataClear(); break;
    case Save: DataSave(); break;
    case Excel: {
        QList<QStringList> rows;
        // The workbook is built from the grid's cells as shown, not from a new query.
        for (int r = 0; r < list()->rowCount(); ++r)
            rows.append(list()->gridModel()->row(r));
        TimeTemplates::exportSheet(rows);
        break;
    }
    case Delete: DataDelete(); break;
    case Close: closeWindow(); break;
    default: break;
    }
}

} // namespace rules
