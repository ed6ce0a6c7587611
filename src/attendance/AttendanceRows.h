#pragma once
// The attendance record (근태누적) of a computation, kept in memory while the computation runs:
// one row per card and work day, with every column as the table stores it. The computation
// reads and changes the rows here, and writes them in one short transaction at its end.
//
// Rows of the period start empty (the period is rebuilt). A punch may also store into the day
// before the period (a check-out after midnight of its first day) and the going-out pass into
// the day after it; the rows of those two days are read from the table first, and only the
// columns the computation changes are written back to them.
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <array>
#include <deque>

namespace attendance {

// The columns of 근태누적 but ID, in stored order.
enum class Col {
    Terminal,       // 단말기코드
    Card,           // 카드번호
    Name,           // 사용자명
    Day,            // 출근일자
    CheckIn,        // 출근시각
    CheckInRepeat,  // 출근중복 (number)
    CheckOutDay,    // 퇴근일자
    CheckOut,       // 퇴근시각
    CheckOutRepeat, // 퇴근중복 (number)
    Late,           // 지각시간
    EarlyLeave,     // 조퇴시간
    Overtime1,      // 야근시간
    Overtime2,      // 심야시간
    Status,         // 결근휴무
    EarlyArrival,   // 조기출근
    WorkTime,       // 근무시간
    EditMark,       // 편집확인 (number)
    BaseWork,       // 기본근무
    ExtraTime,      // 초과근무
    Lunch,          // 점심시간
    ScheduledInOut, // 출퇴근시간
};
inline constexpr int kColumnCount = int(Col::ScheduledInOut) + 1;

// The column's name in the table.
const QString& columnName(Col c);
bool isNumberColumn(Col c);
// All columns but ID, joined by ", " in stored order (for statements on either table).
const QString& columnList();

// One row. Texts as stored; the number columns as decimal texts. A new row holds the table's
// defaults (one blank, 0).
struct AttendanceRow {
    AttendanceRow();
    std::array<QString, kColumnCount> values;
    quint32 changed = 0;    // columns set since the row was read (rows read from the table)
    bool stored = false;    // read from the table (a day outside the period)

    const QString& operator[](Col c) const { return values[size_t(c)]; }
    // Sets a column; texts longer than their column are cut to its width in CP949 bytes.
    void set(Col c, const QString& value);
};

class AttendanceRows {
public:
    AttendanceRows(const QString& from, const QString& to);

    // Reads the stored rows of the day before and the day after the period.
    bool readNeighbourDays(const QSqlDatabase& db, QString* error);

    // The row of a card and work day (the first one stored, for a neighbour day), or nullptr.
    AttendanceRow* find(const QString& card, const QString& day);
    // A new row with these keys; the caller has made sure there is none.
    AttendanceRow& insert(const QString& card, const QString& name, const QString& day);

    // Rows of the period, in the order they were made.
    QVector<AttendanceRow*> periodRows();
    int size() const { return int(rows_.size()); }

    // In one transaction: deletes the stored rows of the period, writes the changed columns of
    // the neighbour days' rows and inserts every new row in the order it was made. Nothing is
    // changed when a statement fails.
    bool write(const QSqlDatabase& db, QString* error) const;

private:
    // A card and work day: two shared texts, nothing joined per lookup.
    struct Key {
        QString card, day;
        bool operator==(const Key& o) const { return card == o.card && day == o.day; }
        friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.card, k.day); }
    };

    QString from_, to_;
    std::deque<AttendanceRow> rows_; // rows stay where they are while others are added

    QHash<Key, int> index_;
};

} // namespace attendance
