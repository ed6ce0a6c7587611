#pragma once
// The per-person correction window's logic (frm근태수정_VORAN): one card's 근태누적 rows over the
// handed-over period, by day; the day editor in the window's box layout; the save of a day
// (SaveCorrection, kept corrections where gKeepCorrections is 1); the drop of a day's kept
// correction with its mark set back to 0; the raw events of the current day.
//
// The period is read from the hand-over values when the window opens; the card each time the
// list is queried, so a card handed over while the window is open is listed by its next query
// while the caption still names the first one.
#include "attendance/CorrectionSave.h"
#include "attendance/DayEditor.h"
#include "attendance/ReviewList.h"

#include <QList>
#include <QString>

#include <optional>

namespace attendance {

inline const QString kPersonCorrectionWindow = QStringLiteral("frm근태수정_VORAN");

class PersonCorrection {
public:
    // Grid columns 0 to 21 at the present site (13 to 17 changed at "00544"; 15 hidden with
    // gEarlyArrival 0).
    static QList<ReviewColumn> columns();
    // The column whose header marks the list's order after a query (출근일자).
    static constexpr int kDayColumn = 6;
    // "개인별 근태내역 확인 및 수정     " + the user's name + " [from ~ to]"
    static QString caption(const QString& card, const QString& from, const QString& to);

    // The window's load: the hand-over values, the caption and the first query. The header marks
    // no column afterwards.
    bool load();
    const QString& caption() const { return caption_; }
    const QString& from() const { return from_; }
    const QString& to() const { return to_; }
    void setPeriod(const QString& from, const QString& to);
    AttendanceList& list() { return list_; }
    const AttendanceList& list() const { return list_; }
    // The column marked as the sort column (-1: none).
    int markedColumn() const { return marked_; }

    // QueryCorrectionList: the rows of gResultCardNo (as it is now) over the period, by day.
    bool QueryCorrectionList();
    // RefreshCorrectionList: the last query again (the same card), the same record current.
    bool RefreshCorrectionList();

    BoxLayout layout() const { return personBoxLayout(); }
    static bool keepsCorrections();
    std::optional<DayEditorValues> fillDayEditor() const { return FillDayEditor(list_, layout()); }
    // Whether button 5 ("삭제") shows: the current row's 편집확인 is not 0.
    bool showsDropButton() const;
    // The events of the current row's card and day; false when there is no current row.
    bool dayEvents(QVector<DayEventRow>* rows) const;

    // Button 4: the question (titled with the editor's day and name), the log-file line
    // "근태수정 [저장]", the save and the list read again on the saved row. False when nothing was
    // saved.
    bool save(const DayEditorValues& shown, const CorrectionInput& input);
    // Button 5: the question, the log-file line "근태수정 [삭제]", the kept correction dropped with
    // the day's mark set to 0, the list read again on the same row.
    bool dropKeptCorrection();

private:
    bool runQuery(const QString& card, const QString& procedure);

    AttendanceList list_{{QStringLiteral("부서명")}};
    QString card_; // of the last query
    QString caption_;
    QString from_, to_;
    int marked_ = -1;
};

} // namespace attendance
