#pragma once
// The page set-up of a report workbook's sheet as data: each writer states which of the shared
// header and footer texts it sets (ReportStyles.h), its print titles, centring, orientation,
// print scale and margins, and setFramePage applies them with the texts of the sheet at hand.
//
//   FrameSettings page;
//   page.centerHeader = page.rightHeader = true;
//   page.centerFooter = page.leftFooter = page.rightFooter = true;
//   page.orientation = Orientation::Landscape;
//   page.zoom = 70;
//   page.margins.top = page.margins.bottom = 60;
//   setFramePage(sheet, page, {QStringLiteral("월별근태현황"), QString(), from, to});
#include "core/xlsx/Workbook.h"

#include <QString>

namespace core::xlsx {

// Points in a length given in centimetres (as the spreadsheet converts them).
double centimetersToPoints(double centimeters);

// Margins in points; a negative margin is left as the spreadsheet has it.
struct Margins {
    double left = -1, right = -1, top = -1, bottom = -1, header = -1, footer = -1;
};

struct FrameSettings {
    // The shared texts the writer sets:
    bool centerHeader = false; // the title in bold at titleSize
    int titleSize = 20;
    bool leftHeader = false;   // "부서명 : " and the department
    bool rightHeader = false;  // "작업범위 : " and the period
    bool centerFooter = false; // page numbers
    bool leftFooter = false;   // print date and time
    bool rightFooter = false;  // the company name
    // Repeated on every printed page; empty: none.
    QString printTitleRows = QStringLiteral("$1:$1");
    QString printTitleColumns = QStringLiteral("$A:$A");
    bool centerHorizontally = true;
    Orientation orientation = Orientation::Default; // Default: not set
    int zoom = 0;                                   // print scale in percent; 0: not set
    Margins margins;
};

// What the texts of one sheet carry.
struct FrameTexts {
    QString title;      // the centre header's title
    QString department; // the left header's department name
    QString from, to;   // the right header's period, "yyyy-MM-dd"
};

// Selects A1 and sets the sheet's page set-up as the settings say; texts that come from data
// (names, the period) print as they read ("&" is doubled); the company name is gCompanyName.
void setFramePage(Sheet& sheet, const FrameSettings& settings, const FrameTexts& texts);

} // namespace core::xlsx
