/*
 * Stores users and fingerprint templates read back from a terminal, and builds the hex frames that
 * send the terminal's register list and templates to it. takeOne is shared by both user saves: it
 * matches the user by card, inserts or annotates the 사용자관리 row, then sets the terminal's 사용자등록 row
 * to 등록상태 2. Building the list first sets every row of the terminal to 등록상태 1 and lays the rows
 * out by slot (KX1) or in pages of 12 (ASCII). refuseRows and pagesGivenUp set 등록상태 back to 0 for
 * rows the terminal did not take.
 */
#include "registration/RegBulk.h"
#include "registration/RegisterNames.h"

#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/State.h"
#include "core/db/Sql.h"
#include "link/ProtoBridge.h"
#include "link/proto/RegRequests.h"
#include "registration/RegList.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace users::bulk {

namespace {

const QString& kWindow = kRegisterWindowName;
constexpr int kNameWidth = 20; // 사용자관리.사용자명, CP949 bytes
constexpr int kNoteWidth = 100; // 사용자관리.비고

// Converts to CP949, cuts to width bytes and converts back, so the limits count bytes rather than
// characters.
QString cut(const QString& text, int width) { return core::fromAnsi(core::ansiCut(core::toAnsi(text), width)); }

void logError(const QString& procedure, const QString& text)
{
    core::WriteErrLog(kWindow, procedure, core::kUnnumberedError, text);
}

struct Codes {
    QString dept;
    QString duty;
};

// The table and its code column share a name, so %1 fills both. The result is the first code in
// sort order, trimmed. It is empty when the table has no rows or the query fails, and a failure is
// logged.
QString firstCode(const QString& table, const QString& procedure)
{
    QSqlQuery q(core::mainConn());
    QString error;
    if (!core::db::exec(q, QStringLiteral("SELECT %1 FROM %1 ORDER BY %1").arg(table), {}, &error)) {
        logError(procedure, error);
        return QString();
    }
    if (!q.next())
        return QString();
    return q.value(0).toString().trimmed();
}

// Read once per save and handed to every takeOne of the batch, so all new users of one save get
// the same department and duty codes.
Codes firstCodes() { return {User_DeptCodeFirst(), User_DutyCodeFirst()}; }

// The date a new user is issued: today, a year back in the editions that show it as 입사일자.
QString issueDate()
{
    QDate day = core::now().date();
    const QString edition = core::G().gEditionName;
    if (edition == QLatin1String("QELM") || edition == QLatin1String("Orlev_Comp"))
        day = day.addMonths(-12);
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// One user taken over inside the caller's transaction. false with *error set when a statement
// failed.
bool takeOne(const QString& termCode, const QString& card, const QString& name, int slot, const Codes& codes,
             QString* error)
{
    const QSqlDatabase db = core::mainConn();
    const QString termName = cut(name.trimmed(), kNameWidth);
    QSqlQuery q(db);
    if (!core::db::exec(q, QStringLiteral("SELECT 사용자명, 비고 FROM 사용자관리 WHERE 카드번호 = ? ORDER BY 카드번호"), {card},
                        error))
        return false;
    // A card already in 사용자관리 keeps its stored name. A different terminal name is appended to 비고
    // as a note, unless the remark already contains that note.
    if (q.next()) {
        const QString note = terminalNameNote(termName);
        const QString remark = q.value(1).toString();
        if (termName != q.value(0).toString().trimmed()
            && (remark.trimmed().isEmpty() || !remark.contains(note))) {
            // Example: remark "A" and terminal name "Kim" give "A   [단말기등록명 : Kim]", cut to 100
            // bytes. With an empty remark, the outer trimmed drops the leading spaces.
            const QString next = cut((remark.trimmed() + QStringLiteral("   ") + note).trimmed(), kNoteWidth);
            if (!core::db::exec(db, QStringLiteral("UPDATE 사용자관리 SET 비고 = ? WHERE 카드번호 = ?"), {next, card}, error))
                return false;
        }
    } else {
        // 사용자명 is unique: a name another card carries is kept as the note instead.
        bool taken = false;
        if (!termName.isEmpty()) {
            QSqlQuery t(db);
            if (!core::db::exec(t, QStringLiteral("SELECT COUNT(*) FROM 사용자관리 WHERE 사용자명 = ?"), {termName}, error))
                return false;
            taken = t.next() && t.value(0).toInt() > 0;
        }
        QString userName = termName;
        QString remark;
        if (termName.isEmpty() || taken) {
            // Example: slot 7 and card 1234 give "007-1234". The slot is zero-padded to at least
            // three digits.
            userName = QStringLiteral("%1-%2").arg(slot, 3, 10, QLatin1Char('0')).arg(card);
            if (taken)
                remark = cut(terminalNameNote(termName), kNoteWidth);
        }
        // 비고 is named only when there is a remark, so otherwise the insert does not set it.
        const QString sql = remark.isEmpty()
                                ? QStringLiteral("INSERT INTO 사용자관리 (카드번호, 사용자명, 발급일자, 부서코드, 직책코드) "
                                                 "VALUES (?, ?, ?, ?, ?)")
                                : QStringLiteral("INSERT INTO 사용자관리 (카드번호, 사용자명, 발급일자, 부서코드, 직책코드, 비고) "
                                                 "VALUES (?, ?, ?, ?, ?, ?)");
        QVariantList values{card, userName, issueDate(), codes.dept, codes.duty};
        if (!remark.isEmpty())
            values << remark;
        if (!core::db::exec(db, sql, values, error))
            return false;
    }
    // The terminal's registration row is updated to 등록상태 2 when it exists. Otherwise it is
    // inserted with the slot as 등록순번, 등록상태 2 and 지문송신 0.
    QSqlQuery r(db);
    if (!core::db::exec(r, QStringLiteral("SELECT COUNT(*) FROM 사용자등록 WHERE 단말기코드 = ? AND 카드번호 = ?"),
                        {termCode, card}, error))
        return false;
    if (r.next() && r.value(0).toInt() > 0)
        return core::db::exec(db, QStringLiteral("UPDATE 사용자등록 SET 등록상태 = 2 WHERE 단말기코드 = ? AND 카드번호 = ?"),
                              {termCode, card}, error);
    return core::db::exec(db,
                          QStringLiteral("INSERT INTO 사용자등록 (단말기코드, 카드번호, 등록순번, 등록상태, 지문송신) "
                                         "VALUES (?, ?, ?, 2, 0)"),
                          {termCode, card, slot}, error);
}

} // namespace

QString User_DeptCodeFirst() { return firstCode(QStringLiteral("부서코드"), QStringLiteral("User_DeptCodeFirst")); }
QString User_DutyCodeFirst() { return firstCode(QStringLiteral("직책코드"), QStringLiteral("User_DutyCodeFirst")); }

QString terminalNameNote(const QString& trimmedName)
{
    return QStringLiteral("[단말기등록명 : ") + trimmedName + QLatin1Char(']');
}

// Saves one user in its own transaction; the department and duty codes are read before it starts.
// A bad card, a failed start, statement or commit is logged and returns false. The connection's
// last error is logged when no statement error was set.
bool User_UserDataSaveOne(const QString& termCode, const TermUser& user)
{
    const QString procedure = QStringLiteral("User_UserDataSaveOne");
    const QString card = reglist::listCard(user.card);
    if (card.isEmpty()) {
        logError(procedure, QStringLiteral("카드번호 오류 : ") + user.card);
        return false;
    }
    const Codes codes = firstCodes();
    core::db::Transaction tx(core::mainConn());
    QString error;
    if (!tx.started() || !takeOne(termCode, card, user.name, user.slot, codes, &error) || !tx.commit(&error)) {
        logError(procedure, error.isEmpty() ? core::mainConn().lastError().text() : error);
        return false;
    }
    return true;
}

// Returns the count of users taken over, or -1 in four cases: the transaction cannot start,
// before() returns false, resetting 등록상태 fails, or the commit fails. Every registration row of the
// terminal is set to 등록상태 0 first. So cards missing from users stay at 0, while each user taken
// gets 2.
int User_UserDataSave(const QString& termCode, const QList<TermUser>& users, const std::function<bool()>& before)
{
    const QString procedure = QStringLiteral("User_UserDataSave");
    const Codes codes = firstCodes();
    const QSqlDatabase db = core::mainConn();
    core::db::Transaction tx(db);
    QString error;
    if (!tx.started() || (before && !before())
        || !core::db::exec(db, QStringLiteral("UPDATE 사용자등록 SET 등록상태 = 0 WHERE 단말기코드 = ?"), {termCode}, &error)) {
        logError(procedure, error.isEmpty() ? db.lastError().text() : error);
        return -1;
    }
    int taken = 0;
    // Each user runs under its own savepoint: a failure undoes only that user's statements, is
    // logged, and the loop goes on. A bad card is logged and skipped before any savepoint.
    for (int i = 0; i < users.size(); ++i) {
        const TermUser& u = users.at(i);
        const QString card = reglist::listCard(u.card);
        if (card.isEmpty()) {
            logError(procedure, QStringLiteral("카드번호 오류 : ") + u.card);
            continue;
        }
        core::db::Savepoint sp(db, QStringLiteral("takeover"));
        error.clear();
        if (takeOne(termCode, card, u.name.trimmed(), u.slot, codes, &error)) {
            sp.keep();
            ++taken;
        } else {
            sp.undo();
            logError(procedure, error);
        }
    }
    if (!tx.commit(&error)) {
        logError(procedure, error);
        return -1;
    }
    return taken;
}

// Replaces the card's templates in one transaction. It deletes all of the card's 지문정보 rows,
// inserts the accepted entries, and writes their count into 지문송신 of the terminal's registration
// row.
bool storeCardTemplates(const QString& termCode, const QString& cardText, const QMap<int, QString>& templates)
{
    const QString procedure = QStringLiteral("User_FNGDataSave");
    const QString card = reglist::listCard(cardText);
    if (card.isEmpty()) {
        logError(procedure, QStringLiteral("카드번호 오류 : ") + cardText);
        return false;
    }
    const QString date = core::now().date().toString(QStringLiteral("yyyy-MM-dd"));
    const QSqlDatabase db = core::mainConn();
    core::db::Transaction tx(db);
    QString error;
    bool ok = tx.started() && core::db::exec(db, QStringLiteral("DELETE FROM 지문정보 WHERE 카드번호 = ?"), {card}, &error);
    int stored = 0;
    for (auto it = templates.cbegin(); ok && it != templates.cend(); ++it) {
        const QString hex = it.value().trimmed();
        // Keys outside 1 to 10 and blank texts are skipped and not counted. Example: keys 0, 1 and
        // 2, with 2 blank, store one template, so 지문송신 becomes 1.
        if (it.key() < 1 || it.key() > 10 || hex.isEmpty())
            continue;
        ok = core::db::exec(db, QStringLiteral("INSERT INTO 지문정보 (카드번호, 지문순번, 지문정보, 등록일자) VALUES (?, ?, ?, ?)"),
                            {card, it.key(), hex, date}, &error);
        ++stored;
    }
    ok = ok
      && core::db::exec(db, QStringLiteral("UPDATE 사용자등록 SET 지문송신 = ? WHERE 단말기코드 = ? AND 카드번호 = ?"),
                        {stored, termCode, card}, &error)
      && tx.commit(&error);
    if (!ok)
        logError(procedure, error.isEmpty() ? db.lastError().text() : error);
    return ok;
}

// Resets 지문송신 to 0 for the terminal, then reads every template of every card registered on it,
// ordered by card and template number. *ok, when given, tells whether both statements ran. On
// failure the list is empty.
QList<TemplateToSend> templatesToSend(const QString& termCode, bool* ok)
{
    const QString procedure = QStringLiteral("User_FNGSendPrepare");
    QList<TemplateToSend> out;
    QString error;
    const QSqlDatabase db = core::mainConn();
    QSqlQuery q(db);
    const bool fine =
        core::db::exec(db, QStringLiteral("UPDATE 사용자등록 SET 지문송신 = 0 WHERE 단말기코드 = ?"), {termCode}, &error)
        && core::db::exec(q,
                          QStringLiteral("SELECT U.카드번호, F.지문순번, F.지문정보 FROM 사용자관리 AS U "
                                         "INNER JOIN 지문정보 AS F ON U.카드번호 = F.카드번호 "
                                         "WHERE U.카드번호 IN (SELECT 카드번호 FROM 사용자등록 WHERE 단말기코드 = ?) "
                                         "ORDER BY U.카드번호, F.지문순번"),
                          {termCode}, &error);
    if (ok)
        *ok = fine;
    if (!fine) {
        logError(procedure, error);
        return out;
    }
    QString lastCard;
    int ordinal = 0;
    while (q.next()) {
        const QString raw = q.value(0).toString();
        const QString card = reglist::listCard(raw);
        if (card.isEmpty()) {
            // A bad card is logged once for its run of consecutive rows, not once per template.
            if (raw != lastCard)
                logError(procedure, QStringLiteral("카드번호 오류 : ") + raw);
            lastCard = raw;
            continue;
        }
        // The ordinal counts a card's templates from 1 in query order, apart from the stored 지문순번.
        // Example: templates 2 and 5 of one card get ordinals 1 and 2.
        ordinal = card == lastCard ? ordinal + 1 : 1;
        lastCard = card;
        out.append({card, ordinal, q.value(1).toInt(), q.value(2).toString()});
    }
    return out;
}

// Rows must rise strictly in slot order from 1. A row whose slot is below 1, or not above the
// previous accepted slot, is refused, as is a row on a reserved slot. Example: slots 1, 3, 3, 5
// refuse the third row. places then gets one entry per slot from 1 to 5, with slots 2 and 4 left
// default unless reserved.
SlotWalk slotWalk(const QList<RegRow>& rows, bool wex)
{
    SlotWalk walk;
    QMap<int, int> bySlot;
    int last = 0;     // the slot of the last row taken (or reserved)
    int previous = 0; // the slot of the row before, to tell a row out of order
    for (int i = 0; i < rows.size(); ++i) {
        const int s = rows.at(i).slot;
        if (s < 1 || s <= previous) {
            walk.refused << i;
            continue;
        }
        previous = s;
        last = s;
        if (reglist::reservedSlot(s, wex))
            walk.refused << i;
        else
            bySlot.insert(s, i);
    }
    // last is the highest slot that passed the order check, so a trailing reserved slot still
    // lengthens places.
    walk.places.reserve(last);
    for (int s = 1; s <= last; ++s) {
        SlotPlace p;
        if (reglist::reservedSlot(s, wex)) {
            p.kind = SlotPlace::Reserved;
        } else if (bySlot.contains(s)) {
            p.kind = SlotPlace::User;
            p.row = bySlot.value(s);
        }
        walk.places << p;
    }
    return walk;
}

// Sets every registration row of the terminal to 등록상태 1, then returns its rows by slot and card.
// The left join leaves the name empty for a card missing from 사용자관리. *ok, when given, tells
// whether both statements ran.
QList<RegRow> markListSent(const QString& termCode, bool* ok)
{
    const QString procedure = QStringLiteral("User_CommUserWrite");
    QList<RegRow> rows;
    QString error;
    const QSqlDatabase db = core::mainConn();
    QSqlQuery q(db);
    const bool fine =
        core::db::exec(db, QStringLiteral("UPDATE 사용자등록 SET 등록상태 = 1 WHERE 단말기코드 = ?"), {termCode}, &error)
        && core::db::exec(q,
                          QStringLiteral("SELECT R.등록순번, R.카드번호, U.사용자명 FROM 사용자등록 AS R "
                                         "LEFT JOIN 사용자관리 AS U ON U.카드번호 = R.카드번호 "
                                         "WHERE R.단말기코드 = ? ORDER BY R.등록순번, R.카드번호"),
                          {termCode}, &error);
    if (ok)
        *ok = fine;
    if (!fine) {
        logError(procedure, error);
        return rows;
    }
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    return rows;
}

// refused holds indexes into rows. Each refused row is logged with its card and slot and set back
// to 등록상태 0. A failing update is logged, and the remaining rows are still updated.
void refuseRows(const QString& termCode, const QList<RegRow>& rows, const QList<int>& refused)
{
    const QString procedure = QStringLiteral("User_CommUserWrite");
    for (int i : refused) {
        const RegRow& r = rows.at(i);
        logError(procedure, QStringLiteral("등록순번 오류 : %1 [%2]").arg(r.card).arg(r.slot));
        QString error;
        if (!core::db::exec(core::mainConn(),
                            QStringLiteral("UPDATE 사용자등록 SET 등록상태 = 0 WHERE 단말기코드 = ? AND 카드번호 = ?"),
                            {termCode, r.card}, &error))
            logError(procedure, error);
    }
}

// Sets 등록상태 0 for every row from the first unacknowledged page on, in one transaction. Byte-family
// pages hold 20 slots, so page 2 clears 등록순번 above 40. ASCII pages hold 12 rows in slot-and-card
// order, so page 2 clears the 25th row onward.
bool pagesGivenUp(const QString& termCode, int firstUnacknowledged, bool byteFamily)
{
    const QString procedure = QStringLiteral("User_CommUserWrite");
    const QSqlDatabase db = core::mainConn();
    QString error;
    core::db::Transaction tx(db);
    bool ok = tx.started();
    if (ok && byteFamily) {
        ok = core::db::exec(db, QStringLiteral("UPDATE 사용자등록 SET 등록상태 = 0 WHERE 단말기코드 = ? AND 등록순번 > ?"),
                            {termCode, firstUnacknowledged * 20}, &error);
    } else if (ok) {
        QSqlQuery q(db);
        ok = core::db::exec(q,
                            QStringLiteral("SELECT 카드번호 FROM 사용자등록 WHERE 단말기코드 = ? ORDER BY 등록순번, 카드번호"),
                            {termCode}, &error);
        QStringList cards;
        for (int i = 0; ok && q.next(); ++i)
            if (i >= firstUnacknowledged * 12)
                cards << q.value(0).toString();
        for (const QString& card : cards) {
            ok = ok
              && core::db::exec(db, QStringLiteral("UPDATE 사용자등록 SET 등록상태 = 0 WHERE 단말기코드 = ? AND 카드번호 = ?"),
                                {termCode, card}, &error);
        }
    }
    ok = ok && tx.commit(&error);
    if (!ok)
        logError(procedure, error.isEmpty() ? db.lastError().text() : error);
    return ok;
}

namespace {

QString hexOf(const proto::Bytes& frame) { return links::hexDump(links::toQt(frame)); }

proto::UserRecord recordOf(const RegRow& row)
{
    proto::UserRecordBlock block;
    block.card = proto::cardFilled(row.card.toStdString());
    // The name is cut to its first 10 characters before conversion to CP949 bytes.
    const QByteArray name = core::toAnsi(row.name.left(10));
    block.name.assign(name.cbegin(), name.cend());
    return block.encode(proto::NameCut::TrailInFiller);
}

} // namespace

// Refused rows are set back to 0 before any page is built. Page p starts at place p*20, with first
// set to p*20. A user place is encoded from its row; reserved and empty places use the protocol's
// fixed blocks. A failed markListSent yields no rows.
QStringList userPagesKX1(const QString& termCode, int device, bool wex)
{
    const QList<RegRow> rows = markListSent(termCode);
    const SlotWalk walk = slotWalk(rows, wex);
    refuseRows(termCode, rows, walk.refused);
    QStringList pages;
    for (int page = 0; page < walk.pages(); ++page) {
        proto::UserWriteRequest req;
        req.device = proto::Byte(device);
        req.command = proto::cmd::kUserWritePage;
        req.first = std::uint32_t(page * 20);
        for (int s = page * 20; s < qMin(int(walk.places.size()), page * 20 + 20); ++s) {
            const SlotPlace& p = walk.places.at(s);
            req.records.push_back(p.kind == SlotPlace::User       ? recordOf(rows.at(p.row))
                                  : p.kind == SlotPlace::Reserved ? proto::UserRecordBlock::reserved()
                                                                  : proto::UserRecordBlock::emptySlot());
        }
        pages << hexOf(req.build());
    }
    return pages;
}

// Pages of 12 in query order, with no slot layout and no refusal. Example: 30 rows give page
// indexes 0, 1 and 2, the last holding 6 records.
QStringList userPagesAscii(const QString& termCode)
{
    const QList<RegRow> rows = markListSent(termCode);
    QStringList pages;
    for (int first = 0; first < rows.size(); first += 12) {
        proto::ascii::UserWritePage page;
        page.pageIndex = std::uint16_t(first / 12);
        for (int i = first; i < qMin(int(rows.size()), first + 12); ++i)
            page.records.push_back(recordOf(rows.at(i)));
        pages << hexOf(page.build());
    }
    return pages;
}

// Builds one frame per template. The byte family takes its frame length from the KX1 flag and
// finger module, and converts the hex text to the matching template length. The ASCII family uses
// 480 bytes for KX1 and 384 otherwise. Through templatesToSend, each call resets 지문송신 to 0.
QStringList templateFrames(const QString& termCode, bool byteFamily, int device, bool kx1Version, char fingerModule)
{
    QStringList frames;
    const QList<TemplateToSend> set = templatesToSend(termCode);
    if (set.isEmpty())
        return frames;
    const std::size_t byteLength = proto::FingerWriteRequest::frameLengthFor(kx1Version, fingerModule);
    const std::size_t asciiTemplate = kx1Version ? 480 : 384;
    for (const TemplateToSend& t : set) {
        if (byteFamily) {
            proto::FingerWriteRequest req;
            req.device = proto::Byte(device);
            req.card = proto::cardInTextOrder(t.card.toStdString());
            req.ordinal = proto::Byte(t.ordinal);
            req.frameLength = byteLength;
            req.templ = proto::bytesFromHexText(t.hex.toStdString(), proto::FingerWriteRequest::templateLength(byteLength));
            frames << hexOf(req.build());
        } else {
            proto::ascii::FingerWriteRequest req;
            req.card = proto::cardInTextOrder(t.card.toStdString());
            req.templ = proto::bytesFromHexText(t.hex.toStdString(), asciiTemplate);
            frames << hexOf(req.build());
        }
    }
    return frames;
}

} // namespace users::bulk
