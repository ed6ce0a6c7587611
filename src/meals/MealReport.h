#pragma once
// The meal report window's logic (frm보고서식수, "식수정보 출력"): the department and employee lists,
// the meal query of the chosen report (computed meals of 식사누적 whose card is registered in
// 사용자관리 and whose user's department is in 부서코드), handed to the workbook of the choice
// (MealWorkbooks.h), and at site "00263" the text button, which writes the period's punches
// into the day files of Reader/File1 (core/PunchDayFiles.h). Every value is bound.
#include "core/PunchDayFiles.h"
#include "core/ReportFilter.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace meals {

inline const QString kMealReportCaption = QStringLiteral("식수정보 출력");
// The site whose window offers the text button.
inline const QString kPunchFileSite = QStringLiteral("00263");
// The folder of Reader/ that the meal punch files go to.
inline const QString kMealPunchFolder = QStringLiteral("File1");

// The window's report options (optChoice).
enum MealReportOption { kByDate = 0, kPerPerson = 1 };

// The by-date workbook's layout: the sheet title and the column captions, the widths.
inline const QString kByDateTitles =
    QStringLiteral("식 당 이 용 현 황||사용일자||부서명||사용자명||사용시각||식사구분||사용금액");
inline const QString kByDateWidths = QStringLiteral("15||17||17||13||13||12");
constexpr int kByDateColumns = 6;

// What the window's controls hold when a button is released.
struct MealReportChoices {
    QString from; // "yyyy-MM-dd"
    QString to;
    QString departmentEntry; // "[모든부서]", "001 : 총무부"; empty when the list has none
    QString employeeEntry;   // "[전직원]", the name in 20 bytes, " : ", the card
    core::ReportFilter filter() const { return core::ReportFilter::of(from, to, departmentEntry, employeeEntry); }
};

class MealReport {
public:
    // FillDepartmentCombo and FillEmployeeCombo: "[모든부서]" or "[전직원]" first, none at all when
    // the table is empty (the list then stays empty and adds no condition).
    static QStringList departmentEntries();
    static QStringList employeeEntries();

    // Whether the text button stands in the button row (else it is placed out of sight).
    static bool textButtonShown(const QString& site) { return site == kPunchFileSite; }

    // The meal query of an option: by date ordered by date, time, department and name; per
    // person by name, date and time.
    static core::ListQuery mealQuery(int option, const core::ReportFilter& filter);

    // RunMealReport: the workbook of the option (kByDate or kPerPerson; any other, none selected,
    // does nothing). Returns the path of the workbook shown, empty when none was.
    static QString RunMealReport(int option, const MealReportChoices& choices);

    // The text button: at site "00263" the period's punches (of the chosen department and
    // person) into Reader/File1; at any other site nothing (no result).
    static std::optional<core::PunchDayFiles> textExport(const QString& site, const MealReportChoices& choices);
};

} // namespace meals
