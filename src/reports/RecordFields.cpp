/*
 * Maps a report query's columns to the fields of a ListRecord. The constructor looks up each
 * field's column index once, by its caption in the list-sheet frame. read() then turns one record
 * into a ListRecord through those indexes.
 */
#include "reports/RecordFields.h"

namespace reports {

RecordFields::RecordFields(const core::xlsx::ListSheet& frame)
{
    const auto at = [&](const char* name) { return frame.column(QString::fromUtf8(name)); };
    workDate_ = at("출근일자");
    checkIn_ = at("출근시각");
    checkOut_ = at("퇴근시각");
    lateness_ = at("지각시간");
    earlyLeave_ = at("조퇴시간");
    overtime_ = at("야근시간");
    nightWork_ = at("심야시간");
    dayStatus_ = at("결근휴무");
    terminal_ = at("단말기코드");
    department_ = at("부서명");
    userName_ = at("사용자명");
    eventDate_ = at("발생일자");
    eventTime_ = at("발생시각");
    earlyArrival_ = at("조기출근");
    signalCode_ = at("신호코드");
    cardNo_ = at("카드번호");
    phone_ = at("전화번호");
    email_ = at("EMail");
    address_ = at("주소");
    remark_ = at("비고");
}

ListRecord RecordFields::read(const QSqlQuery& q) const
{
    // A negative index, meaning the query lacks the column, and a Null value both give no value;
    // anything else gives its string form.
    const auto field = [&](int i) -> Field {
        if (i < 0)
            return std::nullopt;
        const QVariant v = q.value(i);
        if (v.isNull())
            return std::nullopt;
        return v.toString();
    };
    // The record is built from this brace list by position, so the values must stay in the order
    // of ListRecord's members.
    return {field(workDate_),   field(checkIn_),  field(checkOut_),   field(lateness_), field(earlyLeave_),
            field(overtime_),   field(nightWork_), field(dayStatus_), field(terminal_), field(department_),
            field(userName_),   field(eventDate_), field(eventTime_), field(earlyArrival_), field(signalCode_),
            field(cardNo_),     field(phone_),     field(email_),     field(address_),  field(remark_)};
}

} // namespace reports
