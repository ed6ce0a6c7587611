/*
 * Builds, keeps and reruns the statement that loads the user list, and provides its columns, row
 * positioning and export. statement composes one SELECT that joins the users to the department and
 * position tables and to a grouped fingerprint count, adds any search through addUserSearch, then
 * orders by card. User_UserListView stores the search inputs and the statement, and requery runs
 * the kept statement on the main connection. exportList builds the statement again from the stored
 * inputs, with codes instead of names.
 */
#include "users/BoundUserList.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/db/Dialect.h"
#include "core/db/Sql.h"
#include "users/RegisterPolicy.h"
#include "users/UserMaster.h"

namespace users {

namespace {

void logFailure(const QString& procedure, const QString& text)
{
    core::WriteErrLog(kSiteRegisterWindowName, procedure, core::kUnnumberedError, text);
}

} // namespace

QList<ui::GridColumn> BoundUserList::columns()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    using ui::GridColumn;
    using ui::ValueKind;
    // Each entry gives a caption, a width, an alignment, a flag and the bound field name.
    // showing() gives a column a value kind, so that it is at least as wide as the widest value of
    // that kind.
    return {GridColumn{QStringLiteral("카드번호"), 1200, Qt::AlignHCenter, false, QStringLiteral("카드번호")}.showing(ValueKind::Card),
            {QStringLiteral("사용자명"), 1600, left, false, QStringLiteral("사용자명")},
            {QStringLiteral("부    서"), 1700, left, false, QStringLiteral("부서")},
            {QStringLiteral("직    책"), 1500, left, false, QStringLiteral("직책")},
            GridColumn{QStringLiteral("전화번호"), 1400, left, false, QStringLiteral("전화번호")}.showing(ValueKind::Phone),
            GridColumn{QStringLiteral("휴대전화"), 1400, left, false, QStringLiteral("휴대전화")}.showing(ValueKind::Phone),
            GridColumn{QStringLiteral("발급일자"), 1200, Qt::AlignHCenter, false, QStringLiteral("발급일자")}.showing(ValueKind::Date),
            {QStringLiteral("지문"), 600, Qt::AlignHCenter, false, QStringLiteral("지문")}};
}

core::ListQuery BoundUserList::statement(bool search, const QString& cardBox, const QString& nameBox, bool codes)
{
    // The dialect of the main connection decides how the concatenation is written in SQL.
    const core::db::Dialect d = core::db::Dialect::of(core::mainConn());
    // "001-총무부"; a code that its table lacks joins no name and gives "" (the text of a sum
    // with a missing name is none).
    auto joined = [&d](const QString& code, const QString& name, const QString& as) {
        return QStringLiteral("COALESCE(") + d.concat({code, QStringLiteral("'-'"), name}) + QStringLiteral(", '') AS ") + as;
    };
    core::ListQuery q;
    // The aliases match the field names that columns() binds to, so the grid finds each column by
    // name.
    q.sql = QStringLiteral("SELECT U.카드번호 AS 카드번호, U.사용자명 AS 사용자명, ")
          + (codes ? QStringLiteral("U.부서코드 AS 부서, U.직책코드 AS 직책")
                   : joined(QStringLiteral("U.부서코드"), QStringLiteral("B.부서명"), QStringLiteral("부서")) + QStringLiteral(", ")
                         + joined(QStringLiteral("U.직책코드"), QStringLiteral("J.직책명"), QStringLiteral("직책")))
          + QStringLiteral(", U.전화번호 AS 전화번호, U.휴대전화 AS 휴대전화, U.발급일자 AS 발급일자, "
                           "COALESCE(F.지문수, 0) AS 지문 "
                           "FROM ((사용자관리 U LEFT JOIN 부서코드 B ON U.부서코드 = B.부서코드) "
                           "LEFT JOIN 직책코드 J ON U.직책코드 = J.직책코드) "
                           "LEFT JOIN (SELECT 카드번호, COUNT(*) AS 지문수 FROM 지문정보 GROUP BY 카드번호) F "
                           "ON U.카드번호 = F.카드번호 ");
    // addUserSearch appends the criteria and their bound values, with columns qualified by "U.".
    // The FROM part ends in a blank so that the text can follow it directly.
    if (search)
        addUserSearch(q, QStringLiteral("U."), cardBox, nameBox, true);
    q.sql += QStringLiteral("ORDER BY U.카드번호");
    return q;
}

bool BoundUserList::User_UserListView(QSqlQuery& q, bool search, const QString& cardBox, const QString& nameBox)
{
    // The inputs are kept so that exportList can rebuild the same rows with codes.
    searched_ = search;
    cardBox_ = cardBox;
    nameBox_ = nameBox;
    listQuery_ = statement(search, cardBox, nameBox);
    return requery(q);
}

bool BoundUserList::requery(QSqlQuery& q)
{
    if (listQuery_.sql.isEmpty())
        listQuery_ = statement(false, QString(), QString());
    // q is replaced by a fresh query on the main connection. Forward-only because the rows are
    // read once, in order.
    q = QSqlQuery(core::mainConn());
    q.setForwardOnly(true);
    QString error;
    if (core::db::exec(q, listQuery_.sql, listQuery_.values, &error))
        return true;
    logFailure(QStringLiteral("User_UserListView"), error);
    return false;
}

int BoundUserList::positionOf(const ui::GridModel& rows, const QString& card)
{
    const int n = rows.rowCount();
    if (n == 0)
        return -1;
    const QString key = card.trimmed();
    // The rows are in card order, so the first row whose trimmed card compares not less than the
    // key is taken. Cards "0A" and "0C" with key "0B" give row 1; key "0Z" matches no row and also
    // gives the last row, 1.
    for (int r = 0; r < n; ++r)
        if (rows.cell(r, BoundCard).trimmed() >= key)
            return r;
    return n - 1;
}

QString BoundUserList::exportList() const
{
    // codes true: departments and positions come as their codes.
    return exportUserList(statement(searched_, cardBox_, nameBox_, true));
}

} // namespace users
