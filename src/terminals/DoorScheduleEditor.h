#pragma once
// The door schedule of site "00544" as its window frmDoorSchedule keeps it: the daily windows
// of DoorSchedule during which the main window's once-a-minute run opens a terminal's door
// (links::DoorSchedule). The terminal choice, the list, adding a window after its checks and
// question, and deleting the one a list row shows. Every value is bound.
//
// A terminal has at most one window per open time; windows of one terminal with different
// open times may overlap, and an open time equal to the close time is a window of its own.
#include "terminals/ScheduleTimes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace terminals {

inline const QString kDoorScheduleName = QStringLiteral("frmDoorSchedule");
inline const QString kDoorTimesText = QStringLiteral("시간설정을 확인후 다시 작업을 수행하십시오.");
inline const QString kDoorTimesTitle = QStringLiteral("Open/Close 시간 확인");
inline const QString kDoorRepeatText = QStringLiteral("이미 등록된 시간입니다. 삭제후 다시 등록하십시오.");
inline const QString kDoorRepeatTitle = QStringLiteral("Open 시간 확인");
inline const QString kDoorAddQuestion = QStringLiteral("단말기 스케쥴정보를 등록 하시겠습니까?");
inline const QString kDoorDeleteQuestion = QStringLiteral("단말기 스케쥴정보를 삭제 하시겠습니까?");

// The list: code, place, open, close, holiday.
enum DoorListColumn { DoorColCode, DoorColPlace, DoorColOpen, DoorColClose, DoorColHoliday, DoorListColumns };

class DoorScheduleEditor {
public:
    // DoorTermCombo: one entry per terminal in code order, the trimmed code padded with blanks
    // to 5 characters, " : " and the trimmed place. A register that cannot be read is logged
    // and gives no entry.
    static QStringList DoorTermCombo();
    // The terminal code an entry names (its first five characters, trimmed).
    static QString codeOfEntry(const QString& entry);
    // The entry of the terminal a list row names, -1 when no entry names it (the terminal has
    // been deleted from the register since).
    static int entryOfCode(const QStringList& entries, const QString& code);

    // DoorScheduleList: every window in code and open-time order, five cells each; the place
    // is empty for a terminal no longer registered. Logged and empty when it cannot be read.
    static QList<QStringList> DoorScheduleList();

    enum class Outcome {
        Added,
        Deleted,
        Declined,   // the operator answered No
        BadTimes,   // "Open/Close 시간 확인"
        Repeated,   // the terminal has a window with that open time: "Open 시간 확인"
        NoTerminal, // no terminal to choose: the register's message
        Failed,     // the database refused: logged and shown, nothing changed
    };

    // DoorScheduleAdd: open and close as the time boxes hold them ("HH:mm:ss", or a blank for
    // an empty box, which counts as 00:00:00). On Added, *cells is the new list row.
    static Outcome DoorScheduleAdd(const QString& terminalEntry, const QString& open, const QString& close,
                                   bool holiday, QStringList* cells = nullptr);
    // Deletes the window a list row shows (its code and open time), after the question titled
    // with the terminal choice's text.
    static Outcome deleteWindow(const QString& code, const QString& openTime, const QString& terminalEntry);
};

} // namespace terminals
