#pragma once
// SaveCorrection: the day editor's values written back to the day's row of 근태누적 (편집확인 2)
// and, where the window keeps corrections, into its kept correction in 근태누적수정, from which
// a later computation puts them back. Nothing is recomputed: each box is stored as it stands.
//
// A box the operator did not change writes back the text its column held (a blank stays " "),
// so that saving one changed value never turns the day's empty columns into times. A changed
// box writes its time "HH:mm:ss" (an emptied box counts as 00:00); in the per-person window at
// site "00544" a changed box at 00:00 writes " ", except 출근시각 in the two updates, which
// writes "00:00:00", while a new kept correction takes " " for it too.
//
// The window asks its question first; then the update of 근태누적 and the insert or update of
// the kept correction run in one short transaction. Two or more kept corrections of the day are
// left as they are. A failure changes neither table, is logged and shows the stop box
// "저장오류".
#include "attendance/DayEditor.h"

#include <QString>

#include <array>

namespace attendance {

class AttendanceList;

// One box as the operator left it.
struct EditedBox {
    QString value;       // "HH:mm:ss", or " " when the box holds no value
    bool edited = false; // changed since the editor was filled
};

struct CorrectionInput {
    QString status;                           // txtField(0)
    std::array<EditedBox, kEditorBoxes> boxes;
};

// The status text as it is stored: trimmed, " " when nothing remains, at most 20 CP949 bytes.
QString storedStatusText(const QString& status);

// The question before a save: "수정된 근태자료를 저장하시겠습니까?" titled with the editor's day and
// name; true for Yes.
bool askSaveCorrection(const DayEditorValues& editor);
// The question before a kept correction is dropped ("자료삭제"); true for Yes.
bool askDropCorrection();

// Drops the kept correction of a card's day (every 근태누적수정 row of it); with resetMark the
// day's 편집확인 goes back to 0 in the same transaction. A failure changes nothing, is logged
// and shows the stop box "삭제오류".
bool DropKeptCorrection(const QString& card, const QString& day, bool resetMark, const QString& owner);

// Writes the correction of the list's current row; keep: whether the kept correction is written
// too. False, with nothing written, when the list has no current row or a statement fails.
bool SaveCorrection(const AttendanceList& list, const CorrectionInput& input, BoxLayout layout, bool keep,
                    const QString& owner);

} // namespace attendance
