#pragma once
// The all-users list of the register window frm사용자등록3 (TDBGData): every user, or a search,
// read with one joined statement and shown as it comes, eight columns, always in card order:
//
//   0 카드번호  1 사용자명  2 부서 ("001-총무부")  3 직책 ("001-사원")  4 전화번호  5 휴대전화
//   6 발급일자  7 지문 (the card's rows in 지문정보)
//
// Department and position names come from left joins (a code that its table lacks gives an
// empty cell), the fingerprint counts from one grouped count joined to the users, so a load is
// one statement whatever the number of users. The search takes the cards that begin with the
// card box and the names that hold the name box anywhere (both bound, with "%", "_" and "\"
// taken letter for letter); both empty lists every user. The statement of the last load is kept
// (UserListSql): a requery runs it again, so the search stays in force, and the Excel list prints
// the same rows, with the department and position codes (the workbook adds their names).
//
// Logic without widgets: the window hands the executed statement to its grid (ListGrid::load,
// columns bound by field name); tests read the rows.
#include "core/ExcelListExport.h"
#include "ui/ListGrid.h"

#include <QList>
#include <QSqlQuery>
#include <QStringList>

namespace users {

enum BoundColumn { BoundCard, BoundName, BoundDept, BoundDuty, BoundPhone, BoundMobile, BoundIssueDate, BoundFingers, BoundColumns };

class BoundUserList {
public:
    // The columns of TDBGData: captions, widths and the fields they are bound to. The captions
    // of the department and position columns hold four blanks between their letters.
    static QList<ui::GridColumn> columns();

    // The statement of a load: every user (search false), or the search by the card and name
    // boxes (trimmed; an empty box is no criterion). codes: departments and positions as their
    // codes (the Excel list) instead of code, hyphen and name.
    static core::ListQuery statement(bool search, const QString& cardBox, const QString& nameBox, bool codes = false);

    // User_UserListView: builds and keeps the statement and runs it on the main connection into
    // q (forward only). False when it failed (logged; q holds nothing).
    bool User_UserListView(QSqlQuery& q, bool search, const QString& cardBox, const QString& nameBox);
    // The kept statement run again (User_ListRequery "Requery"); before any load, every user.
    bool requery(QSqlQuery& q);
    // The statement of the last load (UserListSql).
    const core::ListQuery& listQuery() const { return listQuery_; }

    // Where User_ListRequery leaves the list: the first row whose card is the given card or comes
    // after it, else the last row; -1 for an empty list.
    static int positionOf(const ui::GridModel& rows, const QString& card);

    // The Excel list of the rows as last loaded, departments and positions printed as
    // "001 [총무부]"; the path written.
    QString exportList() const;

private:
    core::ListQuery listQuery_;
    bool searched_ = false;
    QString cardBox_;
    QString nameBox_;
};

} // namespace users
