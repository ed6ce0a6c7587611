#pragma once
// The row rules of the attendance list (report kinds 0 to 9): for one record of the kind's query,
// whether it is listed and what each cell of its row holds, with the cell's alignment. Pure
// functions of the record, the site, the window's two check boxes and the last date written; the
// place of a terminal comes from a look-up the caller gives.
//
// Stored values are read as the system stores them: a value "is a time" when it is not Null and
// reads as a time of day or a date (core/TimeText.h); a Null value satisfies no comparison, so a
// test for "empty" and a test for "not empty" both fail on it.
#include "core/xlsx/Workbook.h"

#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

namespace reports {

// A field of a record: its text, or nothing for a Null value.
using Field = std::optional<QString>;

// The fields of one record that the rules read (근태누적 with the department name, or 신호누적
// with it).
struct ListRecord {
    Field workDate;   // 출근일자
    Field checkIn;    // 출근시각
    Field checkOut;   // 퇴근시각
    Field lateness;   // 지각시간
    Field earlyLeave; // 조퇴시간
    Field overtime;   // 야근시간
    Field nightWork;  // 심야시간
    Field dayStatus;  // 결근휴무
    Field terminal;   // 단말기코드
    Field department; // 부서명
    Field userName;   // 사용자명
    Field eventDate;  // 발생일자
    Field eventTime;  // 발생시각
    Field earlyArrival; // 조기출근
    Field signalCode; // 신호코드
    // The user's columns that some site workbooks read.
    Field cardNo;     // 카드번호
    Field phone;      // 사용자관리.전화번호
    Field email;      // 사용자관리.EMail
    Field address;    // 사용자관리.주소
    Field remark;     // 사용자관리.비고
};

struct ListCell {
    QString text;
    core::xlsx::HAlign align = core::xlsx::HAlign::Left;
};

// One listed row: cells from column A on.
struct ListRow {
    int count = 0;
    std::array<ListCell, 6> cells;
};

// What the rules read besides the record.
struct RowContext {
    QString site;                  // gSiteCode
    bool dateOnEveryRow = false;   // "일자 연속 인쇄 설정"
    bool skipWithoutTimes = false; // "결근 사용자 제외"
    QString lastDate;              // the last date written in column A; the rules keep it
    // The place (설치장소) of a terminal code; "" for a code without a terminal.
    std::function<QString(const Field& terminal)> place;
};

// The row of a record under report kind `kind`, or nothing when the kind does not list it (a
// kind outside 0 to 9 lists nothing). Updates ctx.lastDate as the date column rule says.
std::optional<ListRow> listRow(int kind, const ListRecord& record, RowContext& ctx);

// The time from check-in to check-out: the check-out counts on the next day when it is earlier
// than the check-in, compared as text (kind 0: "HH:MM", kind 6: the next day also when equal,
// "HH:mm:ss"). Empty when the times cannot be read.
QString dailyWorkedTime(const Field& workDate, const Field& checkIn, const Field& checkOut);
QString dayOffWorkedTime(const Field& workDate, const Field& checkIn, const Field& checkOut);

// What the rules of every list share, for the other lists of this library (the retiree and access
// sheets): the reading of stored values, column A's date and a row from texts and alignments.
namespace stored {
// Not Null, and reads as a time of day or a date.
bool isTime(const Field& f);
// Empty or blanks; a Null value is neither empty nor not empty.
bool isBlank(const Field& f);
bool notBlank(const Field& f);
// What a cell shows of a value: a Null value leaves the cell empty.
QString text(const Field& f);
// The value followed by its tag, the value alone when it is empty (or Null).
QString tagged(const Field& f, const QString& tag);
} // namespace stored

// Column A only where the date differs from the last date written (ctx.lastDate), which it then
// becomes; a Null date differs from nothing.
QString dateOnChange(const Field& date, RowContext& ctx);
// A row from its cells' texts and their alignments (3 centred, 2 left), as the system numbers them.
ListRow makeRow(std::initializer_list<QString> texts, std::initializer_list<int> aligns);

} // namespace reports
