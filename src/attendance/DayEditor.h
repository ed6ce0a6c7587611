#pragma once
// The day editor of both correction windows and the raw events of a day (per-person window).
//
// The editor shows the current row of the window's list: its day, its user's name, its status
// text (결근휴무) and ten time boxes ("hh:nn"), each showing one column of the row. Which column
// a box shows is the box layout: the per-person window at site "00544" has its own, every other
// case the default one. Saving reads the boxes back into the same columns (CorrectionSave.h).
//
// The raw events are the punches of the row's card on the row's day from 신호누적, each with
// the terminal's place and the terminal's menu name of its signal code.
#include "attendance/AttendanceRows.h"

#include <QString>
#include <QVector>

#include <array>
#include <optional>

namespace attendance {

class AttendanceList;

inline constexpr int kEditorBoxes = 10;

enum class BoxLayout {
    Default,         // the per-day window, and the per-person window at every other site
    PersonSite00544, // the per-person window at site "00544"
};
// The per-person window's layout at the present site.
BoxLayout personBoxLayout();

struct EditorBox {
    Col column;
    QString caption;
};
// Box 0 to 9: the column each box shows in the layout, and its caption.
const std::array<EditorBox, kEditorBoxes>& editorBoxes(BoxLayout layout);

// What the editor shows: the day label (ctTextLabel(2)), the name label (ctTextLabel(3)), the
// status text (txtField(0)) and the ten boxes, each the stored time ("HH:mm:ss") or
// "00:00:00" where the stored value is no time.
struct DayEditorValues {
    QString day;
    QString name;
    QString status;
    std::array<QString, kEditorBoxes> times;
};

// FillDayEditor: the editor's values for the list's current row; for an empty list, empty texts
// and every box at "00:00:00"; nothing (the editor stays as it is) when the list has rows but
// no current one.
std::optional<DayEditorValues> FillDayEditor(const AttendanceList& list, BoxLayout layout);

// The save question's title: the day label and the name label, each trimmed, joined by "/".
QString saveQuestionTitle(const DayEditorValues& editor);

// One row of the raw-event list VSFGData.
struct DayEventRow {
    QString number;   // 순번: "#,##0" and two blanks
    QString time;     // 발생시각, trimmed
    QString signal;   // 신호내역: the code, and " [menu name]" where the terminal is known
    QString terminal; // 설치장소: the terminal code, and " [place]" where it is known
};

// ListDayEvents' query: the card's punches of the day in time order. False when the query
// fails (logged); the rows are then empty.
bool ListDayEvents(const QString& card, const QString& day, QVector<DayEventRow>* rows);

// The terminal record: 설치장소 trimmed, "||" and 메뉴이름 as stored; empty when the terminal is
// missing from 단말기정보 or has no 단말기환경 row.
QString GetTermPlaceMenu(const QString& termCode);

// Whether the per-person window shows its button that drops a kept correction ("삭제") on a row
// of this 편집확인: on every day but a computed one (0).
bool showsDropButton(const QString& editMark);

} // namespace attendance
