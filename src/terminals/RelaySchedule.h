#pragma once
// The relay schedule (table 단말기일정) as its window frm단말기일정 shows and changes it: for each
// registered terminal the daily open and close times of its two door relays. The rows are made
// and removed by the terminal register only; this changes the times of an existing row. Every
// value is bound.
#include <QList>
#include <QString>
#include <QStringList>

namespace terminals {

inline const QString kRelayScheduleName = QStringLiteral("frm단말기일정");
inline const QString kRelaySaveQuestion = QStringLiteral("단말기 스케쥴정보를 변경 하시겠습니까?");

// The list: code, place, door 1 ("open - close"), door 2.
enum RelayListColumn { RelayColCode, RelayColPlace, RelayColDoor1, RelayColDoor2, RelayListColumns };

// The four times: door 1 open and close, door 2 open and close, each "HH:mm:ss".
struct RelayTimes {
    QString t[4];
};

class RelaySchedule {
public:
    // ListRelaySchedules: every terminal that has a 단말기일정 row, in code order, four cells
    // each. A stored value that is no time (the blank of a row the register made with its code
    // alone) shows as 00:00:00. Logged and empty when it cannot be read.
    static QList<QStringList> ListRelaySchedules();
    // A door cell: open and close joined by " - ".
    static QString doorCell(const QString& open, const QString& close);
    // ShowRelayScheduleRow's times of a list row: the first and the last 8 characters of each
    // door cell.
    static RelayTimes timesOfRow(const QStringList& cells);

    enum class Outcome {
        Saved,
        Declined, // the operator answered No
        NotOne,   // the terminal has no row, or more than one: nothing written, nothing shown
        NoRow,    // no list row is current: nothing asked or written
        Failed,   // the database refused: logged and shown, nothing changed
    };
    // SaveRelaySchedule for the terminal of a list row: asks (titled with its place) and writes
    // the four times as the boxes hold them (an empty box stores 00:00:00). On Saved, *cells is
    // the row with its new door cells.
    static Outcome SaveRelaySchedule(const QStringList& row, const RelayTimes& times, QStringList* cells = nullptr);
};

} // namespace terminals
