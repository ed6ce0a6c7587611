#pragma once
// The roster editor (frm근무편성): registration per user or per department, the user list with
// its marks, the roster list and the buttons, bound to rules::Roster and rules::UserSeekList.
#include "rules/Roster.h"
#include "rules/UserSeekList.h"
#include "rules/RuleEditorWindow.h"

class QComboBox;
class QLabel;
class QRadioButton;

namespace ui {
class DateBox;
class SelectAllLineEdit;
}

namespace rules {

class SeekGrid;
class WorkTypeChoice;

class RosterWindow : public RuleEditorWindow {
    Q_OBJECT
public:
    enum Button { ShowAll = 6 };
    explicit RosterWindow(const QString& systemName = QStringLiteral("frm근무편성"));

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;

private:
    void DataList(int flag, int current = -1);
    void DataClear();
    void DataSave();
    void DataDelete();
    void setDepartmentMode(bool on);
    void loadUsers();
    bool departmentMode() const;
    QString departmentCode() const;

    Roster roster_;
    UserSeekList users_;
    SeekGrid* seek_;
    QRadioButton* perUser_;
    QRadioButton* perDepartment_;
    QLabel* cardLabel_;
    ui::SelectAllLineEdit* card_;
    QComboBox* department_;
    ui::DateBox* start_;
    ui::DateBox* end_;
    WorkTypeChoice* workType_;
};

} // namespace rules
