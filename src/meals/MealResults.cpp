/*
 * Reads one period's meals from 식사누적 into rows of eight values, formats cells for display, and
 * re-sorts the rows in place. load stamps each row with readAt, its position in the read order.
 * sortBy breaks ties with readAt, so repeated sorts on one column give the same order and equal
 * rows keep the read order of user name, date and ID.
 */
#include "meals/MealResults.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/db/Sql.h"
#include "meals/Amounts.h"
#include "meals/MealCounts.h"

#include <QSqlQuery>
#include <algorithm>

namespace meals {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The numbers (ID, 사용금액) sort as numbers, the rest as texts; an empty field comes first.
bool lessInColumn(const QVariant& a, const QVariant& b, int column)
{
    // A null comes before a value, and two nulls compare equal: this returns true only when a is
    // null and b is not.
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    // ID and the amount compare as doubles, so 9 comes before 10; compared as text, "10" would
    // come first.
    if (column == 0 || column == kAmountColumn)
        return a.toDouble() < b.toDouble();
    return a.toString() < b.toString();
}

} // namespace

QString MealResults::caption(const QDate& start, const QDate& end)
{
    return QStringLiteral("식수처리결과   ") + start.toString(kDateFormat) + QStringLiteral(" ~ ") + end.toString(kDateFormat);
}

bool MealResults::load(const QDate& start, const QDate& end)
{
    // Cleared and reset before the query, so a failed read leaves an empty list marked as sorted
    // by name.
    rows_.clear();
    sortColumn_ = kFirstSortColumn;
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    QString error;
    if (!core::db::exec(q,
                        QStringLiteral("Select ") + kResultColumns.join(QStringLiteral(", "))
                            + QStringLiteral(" From 식사누적 Where 발생일자 Between ? And ? Order By 사용자명, 발생일자, ID"),
                        {start.toString(kDateFormat), end.toString(kDateFormat)}, &error)) {
        core::WriteErrLog(kMealResultsWindow, QStringLiteral("Form_Load"), core::kUnnumberedError, error);
        return false;
    }
    while (q.next()) {
        MealResultRow row;
        for (int c = 0; c < kResultColumns.size(); ++c)
            row.values << q.value(c);
        row.readAt = int(rows_.size());
        rows_.append(row);
    }
    return true;
}

QString MealResults::text(int row, int column) const
{
    // value() returns a default for an index out of range, so a bad row or column gives an empty
    // text.
    const QVariant v = rows_.value(row).values.value(column);
    return column == kAmountColumn ? formatAmount(v) : v.toString();
}

int MealResults::sortBy(int column, qint64 currentId)
{
    if (column < 0 || column >= kResultColumns.size())
        return -1;
    sortColumn_ = column;
    std::sort(rows_.begin(), rows_.end(), [column](const MealResultRow& a, const MealResultRow& b) {
        const QVariant& x = a.values.at(column);
        const QVariant& y = b.values.at(column);
        if (lessInColumn(x, y, column))
            return true;
        if (lessInColumn(y, x, column))
            return false;
        // Equal keys fall back to the read order, which makes the comparison a strict total order
        // for std::sort.
        return a.readAt < b.readAt;
    });
    // A currentId that no row holds, such as -1, falls through to the last row; with no rows that
    // is -1.
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_.at(r).id() == currentId)
            return r;
    return int(rows_.size()) - 1;
}

} // namespace meals
