#pragma once
// The decisions of the attendance report window, without widgets: the default period, the
// per-site set-up at load, what a change of report kind shows and hides, and how the end of the
// period follows its start (the period boxes). The window only applies them.
#include <QDate>
#include <QString>

#include <optional>

namespace reports {

// The sites and site groups that change the window.
struct SiteFlags {
    QString site;             // gSiteCode
    bool saeolUpload = false; // gSaeolUpload
    bool saeolSiDo = false;   // gSaeolSiDo
    int monthRange = 0;       // gMonthRange
    static SiteFlags current();
};

struct Period {
    QString from;
    QString to;
};
// The period the window opens with: yesterday to yesterday, or with the month range from one
// calendar month before today to yesterday; site "00292" always yesterday to yesterday.
Period defaultPeriod(const QDate& today, const SiteFlags& flags);

// The export button (index 3) after a load step or a kind change.
struct ExportButton {
    bool visible = false;
    QString caption;
};

// What the load sets by site.
struct LoadSetup {
    std::optional<int> kind;           // a kind selected at load (its kind change runs first)
    std::optional<ExportButton> exportButton;
    bool roomExitsListed = false;      // kind 13 ("입출입 시간 현황") is offered
};
LoadSetup loadSetup(const SiteFlags& flags);

// What a kind change does: the export button (unchanged when empty), the department list's
// enabled state (unchanged when empty), and whether "결근 사용자 제외" is shown.
struct KindChange {
    std::optional<ExportButton> exportButton;
    std::optional<bool> departmentEnabled;
    bool notTimeVisible = false;
};
// current: the export button as it stands (its caption is kept where the rule shows it).
KindChange kindChange(const SiteFlags& flags, int kind, const ExportButton& current);

// The window's state that the decisions above change, from the load on: the window shows it.
class ReportWindowModel {
public:
    explicit ReportWindowModel(const SiteFlags& flags) : flags_(flags) {}

    // The default period and the site's set-up (a kind it selects changes as a click would).
    void load(const QDate& today);
    // A click on a kind's option.
    void selectKind(int kind);

    int kind() const { return kind_; }
    const Period& period() const { return period_; }
    const ExportButton& exportButton() const { return export_; }
    bool departmentEnabled() const { return departmentEnabled_; }
    bool notTimeVisible() const { return notTimeVisible_; }
    bool roomExitsListed() const { return roomExitsListed_; }

private:
    SiteFlags flags_;
    int kind_ = 0;
    Period period_;
    ExportButton export_{false, QStringLiteral("텍스트")};
    bool departmentEnabled_ = true;
    bool notTimeVisible_ = true;
    bool roomExitsListed_ = false;
};

// The period boxes: box 0 the start, box 1 the end. When box 0 is left after a change of either
// box since a box last got the focus, the end follows the start: the same day at sites "80003"
// and "00292"; with the month range the start plus one calendar month less one day; otherwise
// the same day.
class PeriodBoxes {
public:
    void changed() { changed_ = true; }   // a box's value changed
    void gotFocus() { changed_ = false; } // either box got the focus
    // Box `box` lost the focus; returns the new end date, or nothing when the end stays.
    std::optional<QString> lostFocus(int box, const QString& from, const SiteFlags& flags) const;

private:
    bool changed_ = false; // FromDateChanged
};

} // namespace reports
