#pragma once
// The time-template editor (frm전체근무시간): the list of every template's summary, the fields of
// one template (work type, day kind, eleven times, two overtime switches, two punch choices)
// and its buttons, bound to rules::TimeTemplates. Showing or clearing a template sets the
// switches as stored; only the operator's click on a switch runs the overtime rule.
#include "rules/TimeTemplates.h"
#include "rules/RuleEditorWindow.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace ui {
class TimeBox;
}

namespace rules {

class WorkTypeChoice;

class TimeTemplateWindow : public RuleEditorWindow {
    Q_OBJECT
public:
    explicit TimeTemplateWindow(const QString& systemName = QStringLiteral("frm전체근무시간"));
    ~TimeTemplateWindow() override;

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;

private:
    void DataList(int flag);
    void DataClear();
    void DataSave();
    void DataDelete();
    // The overtime block i (0 or 1) switched on (inputs open) or off (00:00:00, locked).
    void applySwitch(int i);
    void switchClicked(int i);
    void timeEdited(int i);
    WorkRule fieldsTemplate() const;

    TimeTemplates templates_;
    WorkTypeChoice* workType_;
    QButtonGroup* dayKind_;
    QButtonGroup* checkIn_;
    QButtonGroup* checkOut_;
    QList<ui::TimeBox*> times_; // TDBTime(0) .. (10)
    QList<QCheckBox*> overtime_; // chkOverTime(0), (1)
};

} // namespace rules
