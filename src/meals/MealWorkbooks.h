#pragma once
// The meal usage workbooks of the meal report window, on the list-sheet frame of the report
// workbooks (core/xlsx/ListSheet.h: the start, the caption row, the data block, the page set-up
// and the hand-over):
//
//   Excel식수             every meal of the period by date: a subtotal row after each date whose
//                         meals add up to more than 0 (the last date always gets one), then the
//                         total of the period;
//   Excel식수개인별인쇄   one sheet per person (core/xlsx/PersonSheets.h) with the person's meals
//                         and total.
//
// The query's rows are read by name: 발생일자, 발생시각, 사용자명, 식사구분, 사용금액, 부서명. The
// by-date query comes in date and time order, the per-person query by name, date and time. No
// row counter caps a sheet: every row is written, up to the sheet's last row.
#include "core/ExcelListExport.h"

#include <QString>

namespace meals {

inline const QString kMealReportWindow = QStringLiteral("frm보고서식수");

// What the workbooks read of the window: its period, for the page header.
struct MealPeriod {
    QString from; // "yyyy-MM-dd"
    QString to;
};

// Excel식수: kind 0 (by date) writes the data rows, any other kind none. titles: the sheet
// title, then one caption per column ("||"-joined); widths: one per column. Returns the path of
// the workbook shown, empty when none was.
QString ExcelMealsByDate(int kind, const core::ListQuery& query, int columnCount, const QString& titles,
                         const QString& widths, const MealPeriod& period);

// Excel식수개인별인쇄. Returns the path of the workbook shown, empty when none was.
QString ExcelMealsPerPerson(const core::ListQuery& query, const MealPeriod& period);

// The sheet set-up of the per-person sheets.
inline const QString kPerPersonTitles = QStringLiteral("||방문일자||방문시각||식사구분||사용금액||비    고");
inline const QString kPerPersonWidths = QStringLiteral("15||14||15||15||29");

} // namespace meals
