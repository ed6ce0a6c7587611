#pragma once
// The pass that the per-person forms of single sites share (sites 80004, 00314 and 00260): on a
// list-sheet frame of three default sheets, one sheet per person by the person-sheet scheme
// (core/xlsx/PersonSheets.h), keyed by 사용자명 as stored; a person's heading when the person
// begins, one day row per record from the form's first day row on, the form's closing under the
// last day, and the workbook shown. A person's rows go to the sheet made for that person; no
// row counter caps a sheet (a person longer than the sheet is logged and the operator told).
#include "core/ReportWriters.h"
#include "core/xlsx/Workbook.h"
#include "reports/ListRules.h"

#include <QString>

#include <functional>

namespace reports {

struct PersonForm {
    QString procedure;    // the writer's name, for the error log
    QString title;        // the workbook's file name
    int firstDayRow = 2;
    int rowsBelow = 0;    // rows the closing writes under the last day
    // A person begins on the sheet made for the person, with the person's first record.
    std::function<void(core::xlsx::Sheet& sheet, const ListRecord& first)> begin;
    // One day row.
    std::function<void(core::xlsx::Sheet& sheet, int row, const ListRecord& record)> day;
    // The person's sheet is closed; lastDay is the last day row written.
    std::function<void(core::xlsx::Sheet& sheet, int lastDay)> finish;
};

// Runs the pass over the call's query; returns the path of the workbook shown, empty when none
// was.
QString writePersonForm(const core::ReportCall& call, const PersonForm& form);

} // namespace reports
