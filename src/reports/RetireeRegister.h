#pragma once
// The retiree window (frm퇴직자관리) without widgets: the list of 퇴직자관리, its Excel list, the
// retire action and the report button.
//
// Retiring a user copies the user's 사용자관리 row into 퇴직자관리 with the leaving date (퇴사일자)
// and the reason (퇴사사유), marks the user retired (퇴사구분 1, 퇴사일자 the date) and deletes the
// card's roster rows (근무편성); nothing else is deleted, so the user's attendance and events stay
// for the reports. The checks and the question come first; then the user row is read again and
// the three writes run in one short transaction, with no question or message while it is open. A
// card already in 퇴직자관리 is refused.
#include "core/ExcelListExport.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace reports {

inline const QString kRetireeWindow = QStringLiteral("frm퇴직자관리");
// The title of the window's messages.
inline const QString kRetireeTitle = QStringLiteral("퇴직자관리");

// A retiree as the window lists it.
struct RetireeListRow {
    QString card;    // 카드번호
    QString name;    // 사용자명
    QString issued;  // 발급일자 ("입사일자")
    QString retired; // 퇴사일자
    QString reason;  // 퇴사사유
};

class RetireeRegister {
public:
    // Every row of 퇴직자관리 by card, its columns named in their stored order (the Excel list shows
    // fields 0, 1, 6, 12 and 16 of it).
    static core::ListQuery listQuery();
    // The window's list; a failed read is logged and gives none.
    QList<RetireeListRow> listRetirees() const;
    // The users who may still be retired (in 사용자관리, not in 퇴직자관리), by name, as the report
    // windows list people: the name cut or padded to 20 bytes, " : ", the card.
    QStringList userEntries() const;

    enum class Outcome {
        Retired,  // the three tables written
        Declined, // the operator answered No
        Refused,  // a check failed; its message was shown
        Failed,   // the database did not take it; nothing was changed, the operator was told
    };
    // The retire action for a user entry (the card is its last 8 characters), a leaving date
    // ("yyyy-MM-dd") and a reason (cut to the column's 200 bytes).
    Outcome retire(const QString& userEntry, const QString& date, const QString& reason);

    // The Excel button: the list through the Excel list printer; the path written, empty when none.
    QString exportList() const;

    // Report button 7 (after the rights check): the retiree history report window when 퇴직자관리
    // holds a row, else the refusal "등록된 퇴직자 자료가 없습니다. …". The window shown, else null.
    static QWidget* openRetireeReport();
};

} // namespace reports
