/*
 * Holds the seek grid's users in memory and tracks which one is current through sorting and card
 * searches. read() resets the list, fills it from one query, puts it in card order and makes the
 * first user current. sortBy() and seek() then only move current_ within the loaded list. seek()
 * runs a binary search only while sortColumn_ is Card and a linear scan otherwise.
 */
#include "rules/UserSeekList.h"

#include "core/Database.h"
#include "rules/EditorSupport.h"

#include <algorithm>

namespace rules {

namespace {
// Any column other than Name, DeptCode and DeptName, including Card, compares by card.
const QString& fieldOf(const SeekUser& u, int column)
{
    switch (column) {
    case UserSeekList::Name: return u.name;
    case UserSeekList::DeptCode: return u.deptCode;
    case UserSeekList::DeptName: return u.deptName;
    default: return u.card;
    }
}
} // namespace

bool UserSeekList::load(const QString& owner) { return read(owner, QString(), {}); }

bool UserSeekList::loadDepartment(const QString& owner, const QString& departmentCode)
{
    // The condition appended to the SQL is a fixed literal. The department code travels only as a
    // bound value.
    return read(owner, QStringLiteral(" AND U.부서코드 = ?"), {departmentCode});
}

bool UserSeekList::read(const QString& owner, const QString& condition, const QVariantList& values)
{
    // State is reset before the query, so a failed read leaves an empty list with no current user,
    // sorted by card.
    users_.clear();
    current_ = -1;
    sortColumn_ = Card;
    const QString sql = QStringLiteral("SELECT U.카드번호, U.사용자명, U.부서코드, B.부서명 FROM 사용자관리 U, 부서코드 B "
                                       "WHERE U.부서코드 = B.부서코드%1 ORDER BY U.카드번호")
                            .arg(condition);
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    if (!Statements(owner).run(q, sql, values, QStringLiteral("UserList")))
        return false;
    while (q.next())
        users_.append({q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                       q.value(3).toString().trimmed()});
    // The binary search needs the order of the texts as this program compares them.
    std::stable_sort(users_.begin(), users_.end(), [](const SeekUser& a, const SeekUser& b) { return a.card < b.card; });
    current_ = users_.isEmpty() ? -1 : 0;
    return true;
}

// A row out of range is ignored and the current user stays, unless the list is empty.
void UserSeekList::setCurrent(int row) { current_ = row >= 0 && row < users_.size() ? row : (users_.isEmpty() ? -1 : current_); }

QString UserSeekList::currentCard() const { return current_ >= 0 ? users_[current_].card : QString(); }

void UserSeekList::sortBy(int column)
{
    if (column < Card || column > DeptName)
        return;
    sortColumn_ = column;
    if (users_.isEmpty())
        return;
    const QString card = currentCard();
    // The stable sort keeps the previous order among equal values. The current user is found again
    // afterwards by card, and a duplicated card resolves to its first occurrence.
    std::stable_sort(users_.begin(), users_.end(),
                     [column](const SeekUser& a, const SeekUser& b) { return fieldOf(a, column) < fieldOf(b, column); });
    const auto found = std::find_if(users_.begin(), users_.end(), [&](const SeekUser& u) { return u.card == card; });
    current_ = found != users_.end() ? int(found - users_.begin()) : int(users_.size()) - 1;
}

void UserSeekList::seek(const QString& text)
{
    if (users_.isEmpty())
        return;
    QList<SeekUser>::const_iterator found;
    if (sortColumn_ == Card)
        found = std::lower_bound(users_.cbegin(), users_.cend(), text,
                                 [](const SeekUser& u, const QString& t) { return u.card < t; });
    else
        found = std::find_if(users_.cbegin(), users_.cend(), [&](const SeekUser& u) { return !(u.card < text); });
    // For cards "0100", "0200" and "0300", seeking "015" makes index 1 current, and seeking "9"
    // finds nothing and makes the last user current.
    current_ = found != users_.cend() ? int(found - users_.cbegin()) : int(users_.size()) - 1;
}

} // namespace rules
