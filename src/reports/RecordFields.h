#pragma once
// The fields of a report query's record by their column names, found once per query: what the
// attendance list, the attendance workbooks and the retiree and access sheets read of 근태누적
// (with the department name) or 신호누적. A column the query does not have, and a Null value, read
// as no value.
#include "core/xlsx/ListSheet.h"
#include "reports/ListRules.h"

#include <QSqlQuery>

namespace reports {

class RecordFields {
public:
    explicit RecordFields(const core::xlsx::ListSheet& frame);

    ListRecord read(const QSqlQuery& q) const;

private:
    int workDate_, checkIn_, checkOut_, lateness_, earlyLeave_, overtime_, nightWork_, dayStatus_, terminal_,
        department_, userName_, eventDate_, eventTime_, earlyArrival_, signalCode_,
        cardNo_, phone_, email_, address_, remark_;
};

// What a cell shows of a value: a Null value, or none, leaves the cell empty.
inline QString textOf(const Field& f) { return f.value_or(QString()); }

} // namespace reports
