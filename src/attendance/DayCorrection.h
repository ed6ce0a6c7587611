#pragma once
// The per-day correction and closing window's logic (frm근태수정_QELM, the editions "QELM" and
// "Orlev_Comp"): the 근태누적 rows of a period for every user with a department or for one
// department, by day and card; a sort by any column that keeps the current row and sets the
// subtotal mark; the save of a day (SaveCorrection, always kept); and the closing date in
// CfgData, which only moves forward.
#include "attendance/CorrectionSave.h"
#include "attendance/DayEditor.h"
#include "attendance/ReviewList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace attendance {

inline const QString kDayCorrectionWindow = QStringLiteral("frm근태수정_QELM");
inline const QString kAllDepartments = QStringLiteral("[모든부서]");
inline const QString kSubtotalByPerson = QStringLiteral("Total");

class DayCorrection {
public:
    // Grid columns 0 to 21.
    static QList<ReviewColumn> columns();
    static constexpr int kDayColumn = 6;
    // The department box: "[모든부서]", then "code : name" per department in code order; nothing
    // when 부서코드 has no row.
    static QStringList departmentEntries();

    // The window's load: an empty list, 출근일자 marked, no subtotal mark.
    void load();
    // QueryDayList: the rows of the period for the department entry chosen ("[모든부서]", or
    // "code : name", compared by its code); by day and card, 출근일자 marked, no subtotal mark.
    bool QueryDayList(const QString& from, const QString& to, const QString& department);
    // SortByHeader: ascending by the column's field, the same row current; the subtotal mark is
    // "Total" for 카드번호 and 사용자명, else empty.
    void SortByHeader(int column);

    AttendanceList& list() { return list_; }
    const AttendanceList& list() const { return list_; }
    int markedColumn() const { return marked_; }
    const QString& SubtotalMark() const { return subtotalMark_; }

    std::optional<DayEditorValues> fillDayEditor() const { return FillDayEditor(list_, BoxLayout::Default); }
    // Button 4: the question, the save (kept always), the list read again on the saved row.
    bool save(const DayEditorValues& shown, const CorrectionInput& input);

    // CheckClosingDate: the stored closing date when `date` is not later than it, else "" (also
    // when CfgData has no row, told by *empty). *ok false when CfgData cannot be read.
    static QString CheckClosingDate(const QString& date, bool* empty, bool* ok = nullptr);
    // Button 5 with the period's end: refused when not later than the stored closing date, else
    // asked, then stored (a first row inserted where there is none) in one transaction. True when
    // the date was stored.
    static bool closeThrough(const QString& endDate);

private:
    AttendanceList list_{{QStringLiteral("부서명")}};
    int marked_ = kDayColumn;
    QString subtotalMark_;
};

} // namespace attendance
