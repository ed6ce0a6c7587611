#pragma once
// The time templates (전체근무시간: one row per work type and day kind, 0 weekday, 1 Saturday)
// as the template editor keeps them: its list of formatted summaries, one template read by its
// ID, the save by key after its question, the delete by ID, the default attendance window, the
// rule of the two overtime switches and the editor's own workbook.
//
// A template's work type must be one of the work types of 근무형식 that the editor offers: a
// template whose type has since been deleted is shown under its own type and cannot be saved
// until a listed type is chosen, so that it never overwrites another type's template.
#include "core/attendance/WorkRule.h"
#include "core/xlsx/Workbook.h"
#include "rules/EditorSupport.h"

#include <optional>

namespace rules {

using core::attendance::WorkRule;

inline const QString kNoTime = QStringLiteral("00:00:00");

// The attendance window that a scheduled start gives by default: from 00:00:01 to 23:59:59 for
// a start from 06:00:00 to 10:00:00; otherwise (and always in the editions "QELM" and
// "Orlev_Comp") from three hours before the start to one second before that, 24 hours later.
struct AttendanceWindow {
    QString start;
    QString end;
    bool operator==(const AttendanceWindow&) const = default;
};
AttendanceWindow defaultAttendanceWindow(const QString& shiftStart, const QString& edition);

// What entering the scheduled start does to the window: the default window when the start is
// set and either end of the window is not (00:00:00); none when the window stays as it is.
std::optional<AttendanceWindow> windowForShiftStart(const QString& shiftStart, const QString& windowStart,
                                                    const QString& windowEnd, const QString& edition);

// The overtime switches after the operator has clicked one: block 2 cannot be on while block
// 1's start is 00:00:00. False when the clicked switch must go off again; the message
// "연장시간 오류" has then been shown.
bool overtimeSwitchesAllowed(bool block2On, const QString& block1Start);

// The template list's columns: caption and width in twips. Column 0 (ID) is hidden; at site
// "00455" overtime block 2 (column 6) has no width.
struct TemplateColumn {
    QString caption;
    int widthTwips;
};
QList<TemplateColumn> templateColumns(const QString& siteCode);

// "평일" for 0, "토요일" otherwise; the punch choices "처음" for 0, "마지막" otherwise.
QString dayKindText(int dayKind);
QString repeatText(int repeat);

class TimeTemplates {
public:
    TimeTemplates();

    // The work types the editor offers, as stored, in key order.
    bool loadWorkTypes();
    const QStringList& workTypes() const { return workTypes_; }
    bool isListedWorkType(const QString& workType) const;

    // Every template by work type and day kind as the list's nine cells.
    bool list(QList<QStringList>* rows);
    // The template of that ID; none when it is gone or cannot be read (box shown).
    std::optional<WorkRule> read(int id);

    // Saves the template under (work type, day kind) after the question titled with the work
    // type and the day kind run together ("1교대평일"): inserted when the key is new, changed
    // when one row has it; a key stored twice: Nothing, unasked. A time that is no time is
    // stored as 00:00:00. A work type not among workTypes(): the invalid-input box.
    Outcome save(const WorkRule& t);
    // The template of the list's current row (its cells), by its ID, after the question
    // titled with that row's work type and day kind.
    Outcome remove(const QStringList& currentRow);

    // The editor's workbook of the list as shown (rows of the list's cells, columns 1 to 8).
    static core::xlsx::Workbook sheet(const QList<QStringList>& rows, const QString& siteCode);
    // Writes and opens it; the path written, empty when none was.
    static QString exportSheet(const QList<QStringList>& rows);

private:
    Statements db_;
    QStringList workTypes_;
};

// The work types of 근무형식 in key order, as stored (the choice lists of the template and
// roster editors). False (box shown) when they cannot be read.
bool loadWorkTypeChoices(const Statements& db, QStringList* types);

} // namespace rules
