#pragma once
// The decisions of the retiree history report window (frm보고서_퇴직자) without widgets: its list
// of retirees, the period it opens with and how the end follows the start, and the report it runs
// (RunRetireeReport): the attendance rows or the terminal events of the chosen retiree within the
// period and the retiree's employment span (from the card's issue date to the leaving date), as
// the attendance sheet or the access-event sheet (RetireeSheets.h).
#include "core/ReportWriters.h"
#include "reports/ReportWindowSetup.h"
#include "reports/RunSelectedReport.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace reports {

// The window's two reports, the index of its option buttons.
enum RetireeChoice : qint16 {
    kRetireeAttendance = 0, // 출.퇴근현황
    kRetireeEvents = 1,     // 누적신호 인쇄
};

// FillRetireeCombo: one entry per row of 퇴직자관리 by name, the name cut or padded to 20 bytes of
// CP949, " : " and the card (the report takes the card back as the entry's last 8 characters).
// A failed read is logged and gives no entries.
QStringList retireeEntries();

// The window knows no site rules: only the month range (gMonthRange) changes its period.
SiteFlags retireeFlags(int monthRange);

// The attendance or access query of a retiree and a period, every value bound.
core::ListQuery retireeQuery(RetireeChoice choice, const QString& from, const QString& to, const QString& card);
// The sheet layout of a choice.
ListLayout retireeLayout(RetireeChoice choice);

// The window's run button: the period boxes must hold dates and a retiree must be chosen (each
// refusal shown); then the choice's query goes with its layout to its sheet. Returns the call
// handed to the sheet, or nothing when none was.
std::optional<core::ReportCall> RunRetireeReport(RetireeChoice choice, const core::ReportWindowState& window);

} // namespace reports
