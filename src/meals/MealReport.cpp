/*
 * Turns the report window's choices into a filtered meal query and hands it to the workbook
 * builder of the chosen option. At the punch-file site only, it writes the period's punches to day
 * files instead. mealQuery adds the filter's conditions through QueryText before the order clause.
 */
#include "meals/MealReport.h"

#include "meals/MealWorkbooks.h"

namespace meals {

QStringList MealReport::departmentEntries() { return core::departmentEntries(kMealReportWindow); }

QStringList MealReport::employeeEntries() { return core::employeeEntries(kMealReportWindow); }

core::ListQuery MealReport::mealQuery(int option, const core::ReportFilter& filter)
{
    core::QueryText q;
    q.add(QStringLiteral("Select 식사누적.*, 부서코드.부서코드, 부서코드.부서명 From (부서코드 Inner Join 사용자관리 On "
                         "부서코드.부서코드 = 사용자관리.부서코드) Inner Join 식사누적 On 사용자관리.카드번호 = 식사누적.카드번호"));
    // Period, department and person conditions are added in this order, all before the Order By
    // added last.
    q.period(QStringLiteral("식사누적.발생일자"), filter);
    q.department(QStringLiteral("부서코드.부서코드"), filter);
    q.person(QStringLiteral("식사누적.카드번호"), filter);
    q.add(option == kPerPerson ? QStringLiteral(" Order By 식사누적.사용자명, 식사누적.발생일자, 식사누적.발생시각")
                               : QStringLiteral(" Order By 식사누적.발생일자, 식사누적.발생시각, 부서코드.부서코드, 식사누적.사용자명"));
    return q.query();
}

QString MealReport::RunMealReport(int option, const MealReportChoices& choices)
{
    // Any other option, including -1 when no option is checked, returns an empty path before any
    // query is built.
    if (option != kByDate && option != kPerPerson)
        return QString();
    const core::ListQuery query = mealQuery(option, choices.filter());
    const MealPeriod period{choices.from, choices.to};
    if (option == kByDate)
        return ExcelMealsByDate(0, query, kByDateColumns, kByDateTitles, kByDateWidths, period);
    return ExcelMealsPerPerson(query, period);
}

std::optional<core::PunchDayFiles> MealReport::textExport(const QString& site, const MealReportChoices& choices)
{
    // At any other site no query runs and no file is written.
    if (!textButtonShown(site))
        return std::nullopt;
    return core::TextExport00263(core::punchDayFileQuery(choices.filter()), core::readerFolder(kMealPunchFolder),
                                 kMealReportWindow);
}

} // namespace meals
