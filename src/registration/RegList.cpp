/*
 * Reads and edits the 사용자등록 rows of one terminal and turns them into grid cells. rows and row
 * query by terminal code (and card). gridRow combines stateLabel, nameCell and rowColour into the
 * five shown cells, and User_RegSlotFree finds the slot an added card takes. User_RegDataAdd and
 * User_RegDataDelete first ask through core prompts, then insert through addOne or delete card by
 * card. Each statement goes through regdb::run with bound values and a routine name for its error
 * log.
 */
#include "registration/RegList.h"
#include "registration/RegUpdates.h"
#include "registration/RegisterNames.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/State.h"
#include "core/Text.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace users::reglist {

namespace {

const QString& kWindow = kRegisterWindowName;

using regdb::run;

// The terminal's slots come back in ascending order, which User_RegSlotFree relies on. The list is
// empty when the query fails, and the free slot then falls back to the first unreserved one.
QList<int> slotsInUse(const QString& termCode)
{
    QList<int> out;
    QSqlQuery q(core::mainConn());
    if (run(q, QStringLiteral("SELECT 등록순번 FROM 사용자등록 WHERE 단말기코드 = ? ORDER BY 등록순번"), {termCode},
            QStringLiteral("User_RegSlotFree")))
        while (q.next())
            out << q.value(0).toInt();
    return out;
}

// Adds the card with the next free slot unless the terminal has it; false when it was not added.
bool addOne(const QString& termCode, const QString& card)
{
    // The card is normalised first, so the duplicate check and the insert both use the upper-case
    // eight-digit form.
    const QString c = listCard(card);
    if (c.isEmpty()) {
        core::WriteErrLog(kWindow, QStringLiteral("User_RegDataAdd"), core::kUnnumberedError,
                          QStringLiteral("카드번호 형식 오류 [%1]").arg(card));
        return false;
    }
    // A card the terminal already has is left alone, so repeated adds never create a second row.
    if (row(termCode, c))
        return false;
    QSqlQuery q(core::mainConn());
    // The slot is computed right before each insert, so a loop of adds sees the slots taken by
    // earlier inserts.
    return run(q, QStringLiteral("INSERT INTO 사용자등록 (단말기코드, 카드번호, 등록순번) VALUES (?, ?, ?)"),
               {termCode, c, User_RegSlotFree(termCode)}, QStringLiteral("User_RegDataAdd"));
}

} // namespace

// A failed query returns an empty list, just as a terminal with no rows does. Card text is
// trimmed.
QList<Row> rows(const QString& termCode)
{
    QList<Row> out;
    QSqlQuery q(core::mainConn());
    if (!run(q,
             QStringLiteral("SELECT 등록순번, 카드번호, 등록상태, 지문송신 FROM 사용자등록 WHERE 단말기코드 = ? "
                            "ORDER BY 등록순번, 카드번호"),
             {termCode}, QStringLiteral("User_RegListView")))
        return out;
    while (q.next())
        out << Row{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toInt(), q.value(3).toInt()};
    return out;
}

// When a card has several rows, the one with the lowest slot is returned. The card is trimmed but
// not upper-cased here.
std::optional<Row> row(const QString& termCode, const QString& card)
{
    QSqlQuery q(core::mainConn());
    if (!run(q,
             QStringLiteral("SELECT 등록순번, 카드번호, 등록상태, 지문송신 FROM 사용자등록 WHERE 단말기코드 = ? AND 카드번호 = ? "
                            "ORDER BY 등록순번"),
             {termCode, card.trimmed()}, QStringLiteral("User_RegSlotGet"))
        || !q.next())
        return std::nullopt;
    return Row{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toInt(), q.value(3).toInt()};
}

// Reserved slots are checked before the state, so they show no label whatever their state. Held
// also shows none, and an unknown state such as 9 shows "9".
QString stateLabel(int state, int slot)
{
    if (reservedSlot(slot))
        return QString();
    switch (state) {
    case NotHeld: return QStringLiteral("단말기 미등록");
    case SentWhole: return QStringLiteral("원격송신");
    case Held: return QString();
    case Unconfirmed: return QStringLiteral("미확인카드");
    case Deleted: return QStringLiteral("삭제완료");
    case SentOne: return QStringLiteral("개별 원격송신");
    case OtherSlot: return QStringLiteral("등록번호오류");
    default: return QString::number(state);
    }
}

QString nameCell(const QString& userName, int fingerSent)
{
    // The name is padded with twenty blanks before core::MidAnsi takes 14 from position 1, so
    // short and empty names still fill the cell's width.
    const QString name = core::MidAnsi(userName.trimmed() + QString(20, QLatin1Char(' ')), 1, 14);
    // right(2) keeps the last two characters: 3 gives " 3", 12 gives "12", 123 gives "23".
    const QString count = fingerSent == 0 ? QStringLiteral(" ") : (QLatin1Char(' ') + QString::number(fingerSent)).right(2);
    return name + count;
}

QString rowColour(const QString& label, const QString& nameCell)
{
    // A Held row with a user name keeps the default colour. The same row with a blank name turns
    // blue, because the trimmed cell is empty.
    if (label.isEmpty() && !nameCell.trimmed().isEmpty())
        return QString();
    return label == QStringLiteral("단말기 미등록") || label == QStringLiteral("삭제완료") ? kRed : kBlue;
}

// The label is computed once and also drives the colour, so both cells agree.
QStringList gridRow(const Row& r)
{
    const QString label = stateLabel(r.state, r.slot);
    const QString name = nameCell(core::GetCardUserName(r.card), r.fingerSent);
    return {QString::number(r.slot), r.card, name, label, rowColour(label, name)};
}

// The edition is read from the global state on every call, not cached.
bool wexEdition() { return core::G().gEditionName == QLatin1String("WEX"); }

bool reservedSlot(int slot, bool wex) { return wex && (slot == 31 || slot == 32); }

QString listCard(const QString& card)
{
    // The pattern is compiled once and needs exactly eight hex digits after trimming: "1a2b3c4d"
    // gives "1A2B3C4D", and "1A2B3C4" gives "".
    static const QRegularExpression eight(QStringLiteral("^[0-9A-Fa-f]{8}$"));
    const QString c = card.trimmed();
    return eight.match(c).hasMatch() ? c.toUpper() : QString();
}

// Walks the ascending used slots with candidate n and returns the first gap. For example, used
// {1,2,4}: n goes 1 to 2 to 3, and at slot 4, 3 < 4 returns 3. In WEX with 1 to 30 and 33 used, n
// jumps from 31 to 33 and the result is 34.
int User_RegSlotFree(const QString& termCode)
{
    int n = 1;
    const auto skipReserved = [&n] {
        while (reservedSlot(n))
            ++n;
    };
    skipReserved();
    for (int slot : slotsInUse(termCode)) {
        if (reservedSlot(slot))
            continue;
        // A used slot above n means n itself is free. Otherwise n moves past the used slot and
        // past any reserved ones.
        if (n < slot)
            return n;
        ++n;
        skipReserved();
    }
    return n;
}

// 0 serves as "no row" since slots start at 1.
int User_RegSlotGet(const QString& termCode, const QString& card)
{
    const auto r = row(termCode, card);
    return r ? r->slot : 0;
}

// A failed query also gives 0.
int User_FNGRowCount(const QString& card)
{
    QSqlQuery q(core::mainConn());
    if (!run(q, QStringLiteral("SELECT COUNT(*) FROM 지문정보 WHERE 카드번호 = ?"), {card.trimmed()}, QStringLiteral("User_FNGRowCount"))
        || !q.next())
        return 0;
    return q.value(0).toInt();
}

// Templates come back ordered by 지문순번, then ID, and the list is empty on failure.
QStringList fingerTemplates(const QString& card)
{
    QStringList out;
    QSqlQuery q(core::mainConn());
    if (run(q, QStringLiteral("SELECT 지문정보 FROM 지문정보 WHERE 카드번호 = ? ORDER BY 지문순번, ID"), {card.trimmed()},
            QStringLiteral("User_FNGRowCount")))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

// The rights check runs before anything is asked or changed.
bool User_RegDataAdd(const QString& termCode, int mode, const QList<SeekUser>& all, const QList<int>& selected,
                     int current, int listedRows)
{
    if (!core::requireRight(core::Need::Work))
        return false;
    if (all.isEmpty()) {
        core::showCritical(QStringLiteral("전체 사용자 현황내 등록된 자료가 없습니다. 사용자카드를 등록후 작업을 하십시오."),
                           QStringLiteral("사용자카드 오류"));
        return false;
    }
    // A selection of at most one row falls back to the current user. An index outside `all`
    // silently returns false.
    if (mode == 1 && selected.size() <= 1) {
        if (current < 0 || current >= all.size())
            return false;
        const SeekUser& u = all[current];
        // A malformed card is checked as it stands. addOne then logs it and adds nothing.
        if (row(termCode, listCard(u.card).isEmpty() ? u.card : listCard(u.card))) {
            core::showCritical(QStringLiteral("이미 등록된 사용자카드 정보입니다. 확인후 다시 작업을 수행하십시오."),
                               QStringLiteral("입력 정보확인"));
            return false;
        }
        if (u.retired) {
            core::showCritical(QStringLiteral("퇴사자는 신규 등록작업을 할 수 없습니다."), QStringLiteral("퇴사자 정보"));
            return false;
        }
        if (!core::askYesNo(QStringLiteral("카드사용자 정보를 신규로 등록하시겠습니까?"), u.shownName))
            return false;
        // True is returned whether or not addOne inserted, so the caller refills the grid in
        // either case.
        addOne(termCode, u.card);
        return true;
    }
    // In the group add, out-of-range indices and retirees are skipped without a message, and cards
    // already on the terminal are skipped by addOne.
    if (mode == 1) {
        if (!core::askYesNo(core::FormatThousands(selected.size()) + QStringLiteral("건의 카드사용자 정보를 신규로 등록하시겠습니까?"),
                            QStringLiteral("그룹등록")))
            return false;
        for (int i : selected)
            if (i >= 0 && i < all.size() && !all[i].retired)
                addOne(termCode, all[i].card);
        return true;
    }
    // Any mode other than 1 adds the whole list. The delete question comes only when the grid has
    // rows, and its answer takes effect only if the following question is answered Yes.
    bool deleteFirst = false;
    if (listedRows > 0)
        deleteFirst = core::askYesNoCritical(QStringLiteral("현재 ") + core::FormatThousands(listedRows)
                                                 + QStringLiteral("건의 자료가 PC 사용자 현황에 등록되어 사용중 입니다.\r\n\r\n"
                                                                  "     사용중인 모든 자료를 삭제하시겠습니까?"),
                                             QStringLiteral("자료확인"));
    if (!core::askYesNo(QStringLiteral("전체 사용자 현황의 모든 자료를 PC 사용자 현황으로 등록하시겠습니까?"),
                        QStringLiteral("전체등록")))
        return false;
    // Removing all of the terminal's rows first lets slots restart from 1 for the re-add.
    if (deleteFirst) {
        QSqlQuery q(core::mainConn());
        run(q, QStringLiteral("DELETE FROM 사용자등록 WHERE 단말기코드 = ?"), {termCode}, QStringLiteral("User_RegDataAdd"));
    }
    for (const SeekUser& u : all)
        if (!u.retired)
            addOne(termCode, u.card);
    return true;
}

// A No to the multi-row question leaves doomed empty, so nothing is deleted but the reminder is
// still shown.
QList<int> User_RegDataDelete(const QString& termCode, const QList<ListedRow>& selected, const ListedRow& current)
{
    if (!core::requireRight(core::Need::Work))
        return {};
    QList<ListedRow> doomed;
    // When at most one row is selected, the current row is used even if the selection holds a
    // different row.
    if (selected.size() <= 1) {
        if (!core::askYesNo(QStringLiteral("PC 사용자 현황에 등록된 사용자 정보를 삭제 하시겠습니까?"), current.nameCell))
            return {};
        doomed << current;
    } else {
        const QString k = core::FormatThousands(selected.size());
        if (core::askYesNo(QStringLiteral("PC 사용자 현황에 등록된 ") + k + QStringLiteral("건의 사용자 정보를 삭제 하시겠습니까?"),
                           QStringLiteral("삭제자료 : ") + k + QStringLiteral("건")))
            doomed = selected;
    }
    // Rows are sorted by grid index and walked backwards, so the returned list runs last first. A
    // row whose DELETE fails is not in it.
    std::sort(doomed.begin(), doomed.end(), [](const ListedRow& a, const ListedRow& b) { return a.row < b.row; });
    QList<int> removed;
    // From the last to the first, so that a removal does not shift the rows still to come.
    for (auto it = doomed.crbegin(); it != doomed.crend(); ++it) {
        // The log line is written before the DELETE runs, so it appears even when the delete
        // fails.
        core::WriteCommLog(QStringLiteral("사용자"), termCode,
                           QStringLiteral("개별삭제||카드 MDB 삭제 [카드번호 = '") + it->card + QStringLiteral("]"));
        QSqlQuery q(core::mainConn());
        if (run(q, QStringLiteral("DELETE FROM 사용자등록 WHERE 단말기코드 = ? AND 카드번호 = ?"), {termCode, it->card},
                QStringLiteral("User_RegDataDelete")))
            removed << it->row;
    }
    core::showInfo(QStringLiteral("PC 사용자 현황에서 삭제된 자료를 단말기내 자료도 확인후 삭제하여 주시기바랍니다."),
                   QStringLiteral("단말기 자료삭제 요청"));
    return removed;
}

} // namespace users::reglist
