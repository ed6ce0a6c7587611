/*
 * Applies a frame's page settings to a sheet's PageSetup. Each header, footer, title range,
 * orientation, zoom and margin is written only when the settings ask for it, so anything left
 * unset keeps the page's current value.
 */
#include "core/xlsx/FrameSettings.h"

#include "core/State.h"
#include "core/xlsx/ListSheet.h"
#include "core/xlsx/ReportStyles.h"

namespace core::xlsx {

// A point is 1/72 inch and an inch is 2.54 cm, so 2.54 cm gives 72 points.
double centimetersToPoints(double centimeters) { return centimeters * 72.0 / 2.54; }

void setFramePage(Sheet& sheet, const FrameSettings& settings, const FrameTexts& texts)
{
    sheet.select(QStringLiteral("A1"));
    PageSetup& page = sheet.pageSetup();
    if (settings.centerHeader)
        page.centerHeader = titleHeader(texts.title, settings.titleSize);
    if (settings.leftHeader)
        page.leftHeader = departmentHeader(texts.department);
    if (settings.rightHeader)
        page.rightHeader = periodHeader(texts.from, texts.to);
    if (settings.centerFooter)
        page.centerFooter = pageNumberFooter();
    if (settings.leftFooter)
        page.leftFooter = printTimeFooter();
    // The company name comes from the global state G().
    if (settings.rightFooter)
        page.rightFooter = companyFooter(G().gCompanyName);
    if (!settings.printTitleRows.isEmpty())
        page.setPrintTitleRows(settings.printTitleRows);
    if (!settings.printTitleColumns.isEmpty())
        page.setPrintTitleColumns(settings.printTitleColumns);
    if (settings.centerHorizontally)
        page.centerHorizontally = true;
    // Orientation::Default leaves the page's orientation as it is.
    if (settings.orientation != Orientation::Default)
        page.orientation = settings.orientation;
    // A zoom of 0 keeps the current scale.
    if (settings.zoom != 0)
        page.setScale(settings.zoom);
    const Margins& m = settings.margins;
    // A negative margin keeps the page's margin, while 0 is applied.
    const auto set = [](double& margin, double points) {
        if (points >= 0)
            margin = points;
    };
    set(page.leftMargin, m.left);
    set(page.rightMargin, m.right);
    set(page.topMargin, m.top);
    set(page.bottomMargin, m.bottom);
    set(page.headerMargin, m.header);
    set(page.footerMargin, m.footer);
}

} // namespace core::xlsx
