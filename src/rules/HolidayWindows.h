#pragma once
// The holiday editors: company-wide holidays with the generation of recurring ones
// (frm전체휴일코드) and personal holidays with the user list beside them (frm개인휴일코드). The
// windows bind the fields, lists and buttons to rules::CompanyHolidays and
// rules::PersonalHolidays.
#include "rules/Holidays.h"
#include "rules/UserSeekList.h"
#include "rules/RuleEditorWindow.h"

#include <QList>

class QCheckBox;

namespace ui {
class DateBox;
class SelectAllLineEdit;
}

namespace rules {

class SeekGrid;

class CompanyHolidayWindow : public RuleEditorWindow {
    Q_OBJECT
public:
    enum Button { Generate = 6, ShowAll = 7 };
    explicit CompanyHolidayWindow(const QString& systemName = QStringLiteral("frm전체휴일코드"));

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;

private:
    void DataList(int flag);
    void DataClear();
    void DataSave();
    void DataDelete();
    void GenerateRecurringHolidays();

    CompanyHolidays holidays_;
    ui::DateBox* date_;
    ui::SelectAllLineEdit* name_;
    QList<ui::DateBox*> range_;  // tmpTDBDate(0), (1)
    QList<QCheckBox*> days_;     // chkDay(0) Sunday .. (6) Saturday
    QList<QCheckBox*> weeks_;    // chkWeek(0) .. (4)
};

class PersonalHolidayWindow : public RuleEditorWindow {
    Q_OBJECT
public:
    enum Button { ShowAll = 6 };
    explicit PersonalHolidayWindow(const QString& systemName = QStringLiteral("frm개인휴일코드"));

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;

private:
    void DataList(int flag);
    void DataClear();
    void SavePersonalHoliday();
    void DataDelete();

    PersonalHolidays holidays_;
    UserSeekList users_;
    SeekGrid* seek_;
    ui::SelectAllLineEdit* card_;
    ui::DateBox* date_;
    ui::DateBox* dateEnd_;
    ui::SelectAllLineEdit* name_;
    bool typeAhead_ = false;
};

} // namespace rules
