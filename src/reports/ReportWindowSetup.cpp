/*
 * Turns the site flags into the attendance window's settings through table lookups. loadRows gives
 * the set-up at load, and kindRows gives how the export button follows a kind change. In each
 * table the first row that holds the site decides, and the Saeol flags decide for a site in no
 * row. ReportWindowModel applies loadSetup and kindChange to its state, and PeriodBoxes decides
 * the end date when the start box is left.
 */
#include "reports/ReportWindowSetup.h"

#include "core/State.h"
#include "reports/RunSelectedReport.h"

#include <QStringList>

#include <vector>

namespace reports {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The text-export sites.
const QStringList kTextSites{"00153", "80001", "00263", "00001", "00341", "00362", "00451", "00490", "00496", "00497"};

// Load set-up by site, the first matching row wins; rows without sites are the site groups and
// the rest, tested after them.
struct LoadRow {
    QStringList sites;
    LoadSetup setup;
};
// Searched in order by loadSetup; a site listed in two rows takes the first.
const std::vector<LoadRow>& loadRows()
{
    static const std::vector<LoadRow> rows{
        {kTextSites, {std::nullopt, ExportButton{true, QStringLiteral("텍스트")}, false}},
        {{"00292"}, {std::nullopt, ExportButton{false, QString()}, false}},
        {{"00314"}, {kPerPersonI, ExportButton{true, QStringLiteral("다운로드")}, false}},
        {{"00517", "00530"}, {std::nullopt, ExportButton{true, QStringLiteral("더존")}, false}},
        {{"00528"}, {std::nullopt, ExportButton{true, QStringLiteral("ERP")}, false}},
        {{"9999A"}, {kMonthlyMatrix, std::nullopt, false}},
        {{"00544"}, {std::nullopt, ExportButton{false, QString()}, true}},
    };
    return rows;
}

// Kind change by site: how the export button follows the kind.
enum class ExportRule {
    KindZeroOnly, // shown for kind 0 only
    Unchanged,
    Unchanged544, // unchanged; the department list is off for kind 13
};
struct KindRow {
    QStringList sites;
    ExportRule rule;
};
const std::vector<KindRow>& kindRows()
{
    static const std::vector<KindRow> rows{
        {{"00153", "80001", "00263", "00001", "00341", "00362", "00314", "00451", "00490", "00496", "00497"},
         ExportRule::KindZeroOnly},
        {{"00517", "00528", "00530"}, ExportRule::Unchanged},
        {{"00544"}, ExportRule::Unchanged544},
    };
    return rows;
}

// The export button of the Saeol site groups, nothing for the other sites.
std::optional<ExportButton> saeolButton(const SiteFlags& flags)
{
    // Upload is checked first, so a site with both flags gets the Upload caption.
    if (flags.saeolUpload)
        return ExportButton{true, QStringLiteral("Upload")};
    if (flags.saeolSiDo)
        return ExportButton{true, QStringLiteral("새올")};
    return std::nullopt;
}

} // namespace

SiteFlags SiteFlags::current()
{
    const core::ProgramState& g = core::G();
    // The braces follow SiteFlags' member order: site, the two Saeol flags, then the month range.
    return {g.gSiteCode, g.gSaeolUpload, g.gSaeolSiDo, g.gMonthRange};
}

Period defaultPeriod(const QDate& today, const SiteFlags& flags)
{
    const QString yesterday = today.addDays(-1).toString(kDateFormat);
    // QDate::addMonths keeps the day where it can and otherwise takes the last day of the shorter
    // month, so a 31st gives the 30th of a 30-day month.
    if (flags.monthRange != 0 && flags.site != QStringLiteral("00292"))
        return {today.addMonths(-1).toString(kDateFormat), yesterday};
    return {yesterday, yesterday};
}

LoadSetup loadSetup(const SiteFlags& flags)
{
    for (const LoadRow& row : loadRows()) {
        if (row.sites.contains(flags.site))
            return row.setup;
    }
    LoadSetup setup;
    // A site in no row gets the Saeol button, or else a hidden button with an empty caption; its
    // kind stays unset.
    setup.exportButton = saeolButton(flags).value_or(ExportButton{false, QString()});
    return setup;
}

KindChange kindChange(const SiteFlags& flags, int kind, const ExportButton& current)
{
    KindChange change;
    // Shown only for kDailyList, whatever the site.
    change.notTimeVisible = kind == kDailyList;
    for (const KindRow& row : kindRows()) {
        if (!row.sites.contains(flags.site))
            continue;
        switch (row.rule) {
        case ExportRule::KindZeroOnly:
            change.exportButton = ExportButton{kind == kDailyList, current.caption};
            break;
        case ExportRule::Unchanged:
            break;
        case ExportRule::Unchanged544:
            change.departmentEnabled = kind != kRoomExits;
            break;
        }
        // The first row holding the site decides; no later row and no Saeol flag is looked at.
        return change;
    }
    // Unlike loadSetup, a site in no row keeps the current caption when the button is hidden.
    change.exportButton = saeolButton(flags).value_or(ExportButton{false, current.caption});
    return change;
}

void ReportWindowModel::load(const QDate& today)
{
    period_ = defaultPeriod(today, flags_);
    const LoadSetup setup = loadSetup(flags_);
    // The kind is selected before the export button is set, so the site's load button overrides
    // the one the kind change chose. Site "00314", for example, ends with the visible "다운로드"
    // button whatever kPerPersonI's kind change gave.
    if (setup.kind)
        selectKind(*setup.kind);
    if (setup.exportButton)
        export_ = *setup.exportButton;
    roomExitsListed_ = setup.roomExitsListed;
}

void ReportWindowModel::selectKind(int kind)
{
    kind_ = kind;
    const KindChange change = kindChange(flags_, kind, export_);
    if (change.exportButton)
        export_ = *change.exportButton;
    if (change.departmentEnabled)
        departmentEnabled_ = *change.departmentEnabled;
    notTimeVisible_ = change.notTimeVisible;
}

std::optional<QString> PeriodBoxes::lostFocus(int box, const QString& from, const SiteFlags& flags) const
{
    // Box 1, or box 0 with no change since the last focus-in, never moves the end.
    if (box != 0 || !changed_)
        return std::nullopt;
    if (flags.site == QStringLiteral("80003") || flags.site == QStringLiteral("00292"))
        return from;
    if (flags.monthRange != 0) {
        const QString end = oneMonthEnd(from);
        // An empty result from oneMonthEnd leaves the end unchanged instead of clearing it.
        if (end.isEmpty())
            return std::nullopt;
        return end;
    }
    return from;
}

} // namespace reports
