/*
 * Reads and writes the users of 사용자관리 and their rows in the companion tables for the registration
 * window: the department and duty combo entries, the all-users list rows, the editor's fields, the
 * checked save, the transactional deletes with their picture files, the fingerprint gates, the
 * registration tab's user list and the Excel export. loadCodes fills the entry lists and the
 * per-code hashes that every list row and editor load then turns codes into entries with, so it
 * has to run first; before it, a code shows as "code-". User_ListView stores its query in
 * listQuery_, and exportList exports that same query, search values included.
 */
#include "users/UserMaster.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/Install.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/TimeText.h"
#include "core/db/Sql.h"
#include "registration/RegBulk.h"
#include "registration/RegisterNames.h"
#include "users/RegisterFace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace users {

namespace {

// Positions matter: the list and the editor read the result by index, 0 to 6 here, then 7 성별, 8
// 주민번호, 9 EMail, 10 주소, 11 비고, 12 퇴사일자, 13 퇴사구분, 14 출입통제, 15 자유출퇴근.
const QString kUserColumns = QStringLiteral("카드번호, 사용자명, 부서코드, 직책코드, 전화번호, 휴대전화, 발급일자");
const QString kAllColumns = kUserColumns + QStringLiteral(", 성별, 주민번호, EMail, 주소, 비고, 퇴사일자, 퇴사구분, 출입통제, 자유출퇴근");

// The tables that hold rows of a user's card, in the order a delete empties them.
const QStringList kUserTables{QStringLiteral("사용자관리"), QStringLiteral("근무편성"), QStringLiteral("사용자등록"),
                              QStringLiteral("지문정보"), QStringLiteral("개인휴일코드")};

// Every failure of this file goes to the error log under the register window's name, with no error
// number.
void logFailure(const QString& procedure, const QString& text)
{
    core::WriteErrLog(kRegisterWindowName, procedure, core::kUnnumberedError, text);
}

// Runs a query with bound values; a failure is logged under the procedure's name.
bool run(QSqlQuery& q, const QString& procedure, const QString& sql, const QVariantList& values = {})
{
    QString error;
    // On success the query is left positioned before its first row for the caller's next() loop;
    // on failure only the log is written and the caller decides what to show.
    if (core::db::exec(q, sql, values, &error))
        return true;
    logFailure(procedure, error);
    return false;
}

// Code entries ("001-총무부") of a code table in code order, and each code's first entry.
void readCodeTable(const QString& table, const QString& nameColumn, QStringList* entries, QHash<QString, QString>* byCode)
{
    // Both outputs are emptied first, so a failed query leaves the combos without entries rather
    // than with stale ones.
    entries->clear();
    byCode->clear();
    QSqlQuery q(core::mainConn());
    // The table and column names are spliced into the SQL; loadCodes passes only its two fixed
    // code tables.
    if (!run(q, table == QLatin1String("부서코드") ? QStringLiteral("User_DeptComboSet") : QStringLiteral("User_DutyComboSet"),
             QStringLiteral("SELECT %1, %2 FROM %1 ORDER BY %1").arg(table, nameColumn)))
        return;
    while (q.next()) {
        // For example code "001" with name " 총무부 " gives the entry "001-총무부".
        const QString entry = q.value(0).toString() + QLatin1Char('-') + q.value(1).toString().trimmed();
        entries->append(entry);
        const QString code = entryCode(entry).trimmed();
        if (!byCode->contains(code)) // the combo walk stops at the first entry of a code
            byCode->insert(code, entry);
    }
}

// A code with no entry still gives a cell entryCode can read back, e.g. " 009 " → "009-".
QString entryOf(const QHash<QString, QString>& byCode, const QString& code)
{
    const QString key = code.trimmed();
    const auto it = byCode.constFind(key);
    return it != byCode.constEnd() ? *it : key + QLatin1Char('-');
}

QString userNameOf(const QString& card)
{
    bool ok = true;
    // A failed lookup is logged with the card, and the name returned is passed on all the same.
    const QString name = core::GetCardUserName(card, &ok);
    if (!ok)
        logFailure(QStringLiteral("GetCardUserName"), QStringLiteral("card ") + card);
    return name;
}

bool isPhotoName(const QString& name)
{
    // Rejects names that could point outside the photo folder or are not plain file names: empty,
    // containing "..", path separators, a drive colon, wildcards or control characters.
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*')
            || c == QLatin1Char('?') || c.category() == QChar::Other_Control || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// The file when it exists and lies inside folder (links leading out of it are not followed).
QString existingInside(const QString& folderCanonical, const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.isFile())
        return QString();
    // The canonical path resolves links; requiring the folder plus "/" as prefix also stops a
    // sibling such as "사진2" from passing as inside "사진".
    const QString canonical = fi.canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(folderCanonical + QLatin1Char('/')))
        return QString();
    return canonical;
}

} // namespace

// --- Small rules ---------------------------------------------------------------------------------

QString padCardNumber(const QString& typed)
{
    // A blank entry is returned as typed; otherwise zeros pad on the left and only the last 8
    // characters are kept: "1A2" → "000001A2", "123456789" → "23456789".
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return typed;
    return (QStringLiteral("00000000") + t).right(8);
}

// Blank or empty input becomes a single space, which the save also stores for empty phone boxes.
QString blankToSpace(const QString& typed) { return typed.trimmed().isEmpty() ? QStringLiteral(" ") : typed; }

QString entryCode(const QString& entry)
{
    // The code is at most the first three characters, cut at a dash: "001-총무부" → "001", "01-x" →
    // "01", "ABCD" → "ABC".
    QString code = entry.left(3);
    const int dash = code.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        code.truncate(dash);
    return code;
}

// The English locale groups thousands with commas: 12345 → "12,345".
QString groupedCount(int n) { return QLocale(QLocale::English).toString(n); }

bool scannerInUse()
{
    // Only scanner values 1 and 2 count as a scanner; any other value hides fingerprint counts in
    // the list.
    const int s = core::G().gFingerScanner;
    return s == 1 || s == 2;
}

QString User_FNGListLoad(const QString& card)
{
    bool ok = true;
    // A count text that is no number reads as 0.
    const int n = core::GetFNGCount(card, &ok).toInt();
    if (!ok)
        logFailure(QStringLiteral("User_FNGListLoad"), QStringLiteral("card ") + card);
    // Two characters, right-aligned: 0 → two spaces, 3 → " 3", 12 → "12".
    return n == 0 ? QStringLiteral("  ") : (QStringLiteral("  ") + QString::number(n)).right(2);
}

QString nameCell(const QString& name, const QString& countText)
{
    if (!scannerInUse())
        return name.trimmed();
    // With a scanner, the trimmed name is padded with 16 spaces and cut to 16 by core::MidAnsi
    // from position 1, so the count text lines up after it.
    return core::MidAnsi(name.trimmed() + QString(16, QLatin1Char(' ')), 1, 16) + countText;
}

QString photoFile(const QString& userName)
{
    const QString folder = core::programPath(QStringLiteral("사진"));
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // Without the program's 사진 folder there is no picture at all, not even NoPicture.JPG.
    if (canonicalFolder.isEmpty())
        return QString();
    const QString name = userName.trimmed();
    // The user's own picture is tried as .JPG, then .BMP; a rejected name or a missing file falls
    // back to NoPicture.JPG, which must also lie in the folder.
    if (isPhotoName(name)) {
        for (const char* ext : {".JPG", ".BMP"}) {
            const QString found = existingInside(canonicalFolder, folder + QLatin1Char('/') + name + QLatin1String(ext));
            if (!found.isEmpty())
                return found;
        }
    }
    return existingInside(canonicalFolder, folder + QStringLiteral("/NoPicture.JPG"));
}

// table is a prefix put before both column names (empty for an unaliased query); values are
// appended in placeholder order. The card always matches from its start; the name does too unless
// nameAnywhere puts a leading "%". Two blank boxes add no WHERE clause, and the clause ends in a
// space so ORDER BY can follow.
void addUserSearch(core::ListQuery& query, const QString& table, const QString& cardBox, const QString& nameBox, bool nameAnywhere)
{
    QStringList conditions;
    const QString card = cardBox.trimmed();
    const QString name = nameBox.trimmed();
    if (!card.isEmpty()) {
        conditions << table + QStringLiteral("카드번호 LIKE ?") + core::db::kLikeEscape;
        query.values << core::db::likePrefix(card);
    }
    if (!name.isEmpty()) {
        conditions << table + QStringLiteral("사용자명 LIKE ?") + core::db::kLikeEscape;
        query.values << (nameAnywhere ? QStringLiteral("%") : QString()) + core::db::likePrefix(name);
    }
    if (!conditions.isEmpty())
        query.sql += QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
}

// --- Code combos -----------------------------------------------------------------------------

void UserMaster::loadCodes()
{
    // Must run before any list row or editor load, or codes show in the "code-" form of entryOf.
    readCodeTable(QStringLiteral("부서코드"), QStringLiteral("부서명"), &deptEntries_, &deptByCode_);
    readCodeTable(QStringLiteral("직책코드"), QStringLiteral("직책명"), &dutyEntries_, &dutyByCode_);
}

QString UserMaster::deptEntryOf(const QString& code) const { return entryOf(deptByCode_, code); }
QString UserMaster::dutyEntryOf(const QString& code) const { return entryOf(dutyByCode_, code); }

// The cell's exact entry wins; otherwise the first entry with the same code; otherwise the cell
// unchanged. E.g. "001-옛이름" with "001-총무부" loaded gives "001-총무부".
QString UserMaster::entryForCell(const QStringList& entries, const QString& cell)
{
    if (entries.contains(cell))
        return cell;
    const QString key = entryCode(cell).trimmed();
    for (const QString& e : entries)
        if (entryCode(e).trimmed() == key)
            return e;
    return cell;
}

// Both come from the bulk registration code unchanged.
QString UserMaster::User_DeptCodeFirst() { return bulk::User_DeptCodeFirst(); }
QString UserMaster::User_DutyCodeFirst() { return bulk::User_DutyCodeFirst(); }

// --- The all-users list ------------------------------------------------------------------------

QList<QStringList> UserMaster::User_ListView(bool search, const QString& cardBox, const QString& nameBox, bool* ok)
{
    core::ListQuery query;
    query.sql = QStringLiteral("SELECT ") + kUserColumns + QStringLiteral(" FROM 사용자관리 ");
    if (search)
        addUserSearch(query, QString(), cardBox, nameBox, false);
    query.sql += QStringLiteral("ORDER BY 카드번호");
    // Kept so exportList writes out the same users, search included, that the list shows.
    listQuery_ = query;

    QList<QStringList> rows;
    // Fingerprint counts of every card at once, where the list shows them.
    QHash<QString, int> counts;
    const bool scanner = scannerInUse();
    bool good = true;
    // One grouped count of 지문정보 for all cards replaces a lookup per row; if it fails the whole
    // list fails and no rows are returned.
    if (scanner) {
        QSqlQuery c(core::mainConn());
        c.setForwardOnly(true);
        if (run(c, QStringLiteral("User_ListView"),
                QStringLiteral("SELECT 카드번호, COUNT(*) FROM 지문정보 GROUP BY 카드번호"))) {
            while (c.next())
                counts.insert(c.value(0).toString(), c.value(1).toInt());
        } else {
            good = false;
        }
    }
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    if (good && run(q, QStringLiteral("User_ListView"), query.sql, query.values)) {
        while (q.next()) {
            const QString card = q.value(0).toString();
            QString name = q.value(1).toString();
            if (scanner) {
                // A card without fingerprints is not in the hash and counts 0.
                const int n = counts.value(card);
                name = nameCell(name, n == 0 ? QStringLiteral("  ") : (QStringLiteral("  ") + QString::number(n)).right(2));
            } else {
                name = name.trimmed();
            }
            // Cells in list order: card, name cell, department entry, duty entry, 전화번호, 휴대전화,
            // 발급일자.
            rows.append({card.trimmed(), name, deptEntryOf(q.value(2).toString()), dutyEntryOf(q.value(3).toString()),
                         q.value(4).toString().trimmed(), q.value(5).toString().trimmed(), q.value(6).toString().trimmed()});
        }
    } else {
        good = false;
    }
    // ok may be null when the caller only wants the rows.
    if (ok)
        *ok = good;
    return rows;
}

// An empty list means the card was not found or the query failed; the stored, untrimmed card is
// used for the fingerprint count.
QStringList UserMaster::listRow(const QString& card) const
{
    QSqlQuery q(core::mainConn());
    if (!run(q, QStringLiteral("User_ListRow"),
             QStringLiteral("SELECT ") + kUserColumns + QStringLiteral(" FROM 사용자관리 WHERE 카드번호 = ? ORDER BY 카드번호"),
             {card})
        || !q.next())
        return {};
    const QString stored = q.value(0).toString();
    return {stored.trimmed(),
            nameCell(q.value(1).toString(), User_FNGListLoad(stored)),
            deptEntryOf(q.value(2).toString()),
            dutyEntryOf(q.value(3).toString()),
            q.value(4).toString().trimmed(),
            q.value(5).toString().trimmed(),
            q.value(6).toString().trimmed()};
}

// Builds the list row from the editor's fields, so only the fingerprint count is read from the
// database; the department and duty cells are the editor's entries as they stand.
QStringList UserMaster::listRowOf(const UserFields& f) const
{
    return {f.card(),
            nameCell(f.name(), User_FNGListLoad(f.card())),
            f.dept,
            f.duty,
            f.box[2].trimmed(),
            f.box[3].trimmed(),
            f.issueDate.trimmed()};
}

// --- The editor -----------------------------------------------------------------------------

UserFields UserMaster::User_EditClear() const
{
    // Each box holds one space, department and duty take the first loaded entry (empty if none was
    // loaded), and the issue date is today as yyyy-MM-dd.
    UserFields f;
    for (QString& b : f.box)
        b = QStringLiteral(" ");
    f.dept = deptEntries_.value(0);
    f.duty = dutyEntries_.value(0);
    f.issueDate = core::now().date().toString(QStringLiteral("yyyy-MM-dd"));
    return f;
}

bool UserMaster::readUser(const QString& card, UserFields* out, const QString& deptCell, const QString& dutyCell) const
{
    QSqlQuery q(core::mainConn());
    if (!run(q, QStringLiteral("User_EditFromList"),
             QStringLiteral("SELECT ") + kAllColumns + QStringLiteral(" FROM 사용자관리 WHERE 카드번호 = ? ORDER BY 카드번호"),
             {card})
        || !q.next())
        return false;
    UserFields f;
    // Editor boxes 0 to 7 take query columns card, name, 전화번호, 휴대전화, 주민번호, EMail, 주소, 비고.
    const int boxColumns[8] = {0, 1, 4, 5, 8, 9, 10, 11};
    for (int i = 0; i < 8; ++i)
        f.box[i] = q.value(boxColumns[i]).toString();
    // A list cell, when given, chooses the entry through entryForCell; otherwise the stored code
    // does.
    f.dept = deptCell.isEmpty() ? deptEntryOf(q.value(2).toString()) : entryForCell(deptEntries_, deptCell);
    f.duty = dutyCell.isEmpty() ? dutyEntryOf(q.value(3).toString()) : entryForCell(dutyEntries_, dutyCell);
    f.issueDate = q.value(6).toString();
    // Any stored value other than 0 reads as 1; the three flags below are true only for exactly 1.
    f.sex = q.value(7).toInt() == 0 ? 0 : 1;
    const QString retireDate = q.value(12).toString();
    // A 퇴사일자 that is no date text shows as kNoRetireDate.
    f.retireDate = core::isDateText(retireDate) ? core::dateText(retireDate) : kNoRetireDate;
    f.retired = q.value(13).toInt() == 1;
    f.door = q.value(14).toInt() == 1;
    f.autoTime = q.value(15).toInt() == 1;
    *out = f;
    return true;
}

QString UserMaster::User_RetireInfo(const QString& card)
{
    QSqlQuery q(core::mainConn());
    if (run(q, QStringLiteral("User_RetireInfo"),
            QStringLiteral("SELECT 퇴사구분, 퇴사일자 FROM 사용자관리 WHERE 카드번호 = ? ORDER BY 카드번호"), {card})
        && q.next() && q.value(0).toInt() == 1) {
        // "1||date" only for 퇴사구분 1; any other flag, a missing card or a failed query give "0||"
        // with kNoRetireDate.
        const QString date = q.value(1).toString();
        return QStringLiteral("1||") + (core::isDateText(date) ? core::dateText(date) : kNoRetireDate);
    }
    return QStringLiteral("0||") + kNoRetireDate;
}

// --- Saving -----------------------------------------------------------------------------------

UserMaster::SaveResult UserMaster::User_UserSave(UserFields& f, const QString& loadedCardNo)
{
    SaveResult r;
    const QString typed = f.card();
    const QString name = f.name();
    // Nothing is read or written for a card isCardNumber rejects or an empty name.
    if (!isCardNumber(typed) || name.isEmpty()) {
        core::showCritical(kInputText, kInputTitle);
        r.outcome = Outcome::Invalid;
        return r;
    }
    // The phone boxes are never stored empty; a blank one becomes one space.
    if (f.box[2].isEmpty())
        f.box[2] = QStringLiteral(" ");
    if (f.box[3].isEmpty())
        f.box[3] = QStringLiteral(" ");
    // Cards are kept in the form the terminals report them: upper-case hexadecimal digits.
    const QString card = typed.toUpper();

    QSqlQuery q(core::mainConn());
    // Shows the save-failed message and hands back r as Failed; every query failure below returns
    // through it.
    auto failed = [&r] {
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        r.outcome = Outcome::Failed;
        return r;
    };
    // Counts the rows of a card in 사용자관리; false when the query fails.
    auto cardRows = [&q](const QString& c, int* n) {
        if (!run(q, QStringLiteral("User_UserSave"), QStringLiteral("SELECT COUNT(*) FROM 사용자관리 WHERE 카드번호 = ?"), {c})
            || !q.next())
            return false;
        *n = q.value(0).toInt();
        return true;
    };

    int rows = 0;
    // The duplicate check is skipped when the typed card is the one the editor was loaded with, so
    // saving a loaded user does not find itself.
    if (typed != loadedCardNo) {
        if (!cardRows(card, &rows))
            return failed();
        if (rows > 0) {
            core::showCritical(kDupCardText, kDupCardTitle);
            r.outcome = Outcome::DuplicateCard;
            return r;
        }
    }
    if (!run(q, QStringLiteral("User_UserSave"), QStringLiteral("SELECT 카드번호 FROM 사용자관리 WHERE 사용자명 = ?"), {name}))
        return failed();
    QStringList holders;
    while (q.next())
        holders << q.value(0).toString().trimmed();
    // The name may belong at most to this card; two holders, or one holder with another card,
    // refuse the save.
    if (holders.size() > 1 || (holders.size() == 1 && holders.first() != card)) {
        core::showCritical(kDupNameText, kDupNameTitle);
        r.outcome = Outcome::DuplicateName;
        return r;
    }

    // Counted again to choose between insert (0 rows) and update (1 row); more than one row
    // returns Ambiguous with no message and no write.
    if (!cardRows(card, &rows))
        return failed();
    if (rows > 1) {
        r.outcome = Outcome::Ambiguous;
        return r;
    }
    // Order follows the UPDATE's SET list; department and duty keep only the code part of their
    // entries, and a blank retire date is stored as kNoRetireDate.
    const QVariantList values{name,
                              entryCode(f.dept),
                              entryCode(f.duty),
                              f.box[2],
                              f.box[3],
                              f.issueDate,
                              f.sex == 0 ? 0 : 1,
                              f.box[4],
                              f.box[5],
                              f.box[6],
                              f.box[7],
                              f.retireDate.trimmed().isEmpty() ? kNoRetireDate : f.retireDate,
                              f.retired ? 1 : 0,
                              f.door ? 1 : 0,
                              f.autoTime ? 1 : 0};
    // A new card is inserted, the card of an existing user updated, after the question.
    const bool insert = rows == 0;
    // A no leaves the database untouched and returns Declined.
    if (!core::askYesNo(insert ? kInsertQuestion : kUpdateQuestion, name)) {
        r.outcome = Outcome::Declined;
        return r;
    }
    const QString sql =
        insert ? QStringLiteral("INSERT INTO 사용자관리 (카드번호, 사용자명, 부서코드, 직책코드, 전화번호, 휴대전화, 발급일자, 성별, "
                                "주민번호, EMail, 주소, 비고, 퇴사일자, 퇴사구분, 출입통제, 자유출퇴근) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
               : QStringLiteral("UPDATE 사용자관리 SET 사용자명 = ?, 부서코드 = ?, 직책코드 = ?, 전화번호 = ?, 휴대전화 = ?, "
                                "발급일자 = ?, 성별 = ?, 주민번호 = ?, EMail = ?, 주소 = ?, 비고 = ?, 퇴사일자 = ?, 퇴사구분 = ?, "
                                "출입통제 = ?, 자유출퇴근 = ? WHERE 카드번호 = ?");
    // The card is the first value of the INSERT and the WHERE value of the UPDATE, hence prepended
    // or appended.
    if (!run(q, QStringLiteral("User_UserSave"), sql, insert ? QVariantList{card} + values : values + QVariantList{card}))
        return failed();
    r.outcome = insert ? Outcome::Inserted : Outcome::Updated;
    // The row returned carries the upper-case card that was stored, not the typed one.
    UserFields saved = f;
    saved.box[0] = card;
    r.cells = listRowOf(saved);
    return r;
}

// --- Deleting ------------------------------------------------------------------------------------

namespace {

// Removes the picture files of the cards; a file that will not go is left (nothing to report).
void removePictures(const QStringList& cards)
{
    // The removal result of each file is not checked.
    for (const QString& card : cards)
        for (const QString& file : pictureFiles(card))
            QFile::remove(file);
}

// Runs the statements for every card in one transaction; false (logged, nothing kept) on a
// failure.
bool deleteInOneTransaction(const QString& procedure, const QStringList& tables, const QStringList& cards)
{
    core::db::Transaction t(core::mainConn());
    if (!t.started()) {
        logFailure(procedure, QStringLiteral("transaction not begun: ") + core::mainConn().lastError().text());
        return false;
    }
    QSqlQuery q(core::mainConn());
    // Each card is deleted table by table; the first failing statement returns before commit.
    for (const QString& card : cards)
        for (const QString& table : tables)
            if (!run(q, procedure, QStringLiteral("DELETE FROM %1 WHERE 카드번호 = ?").arg(table), {card}))
                return false;
    QString error;
    if (!t.commit(&error)) {
        logFailure(procedure, error);
        return false;
    }
    return true;
}

} // namespace

UserMaster::Outcome UserMaster::deleteUsers(const QStringList& cards)
{
    // An empty selection returns Nothing without any message.
    if (cards.isEmpty())
        return Outcome::Nothing;
    // The warning always comes first, then the question: one card names its user, several show
    // their count, e.g. 1234 cards → "삭제자료 : 1,234건".
    core::showCritical(kDeleteWarnText, kDeleteWarnTitle);
    if (cards.size() == 1) {
        if (!core::askYesNo(kDeleteOneQuestion, userNameOf(cards.first())))
            return Outcome::Declined;
    } else {
        const QString n = groupedCount(int(cards.size()));
        if (!core::askYesNo(n + kDeleteManyQuestion, QStringLiteral("삭제자료 : ") + n + QStringLiteral("건")))
            return Outcome::Declined;
    }
    if (!deleteInOneTransaction(QStringLiteral("User_UserDelete"), kUserTables, cards)) {
        core::showCritical(core::kDeleteFailedText, core::kDeleteFailedTitle);
        return Outcome::Failed;
    }
    // Picture files go only after the commit, so a failed delete keeps them.
    removePictures(cards);
    return Outcome::Deleted;
}

UserMaster::Outcome UserMaster::deleteFingerprints(const QString& card)
{
    if (card.isEmpty())
        return Outcome::Nothing;
    core::showCritical(kFingerDeleteWarnText, kFingerDeleteWarnTitle);
    if (!core::askYesNo(kFingerDeleteQuestion, userNameOf(card)))
        return Outcome::Declined;
    // Only the card's 지문정보 rows are deleted; the user stays, but the card's picture files are
    // removed as well.
    if (!deleteInOneTransaction(QStringLiteral("User_FNGDelete"), {QStringLiteral("지문정보")}, {card})) {
        core::showCritical(core::kDeleteFailedText, core::kDeleteFailedTitle);
        return Outcome::Failed;
    }
    removePictures({card});
    return Outcome::Deleted;
}

// --- Fingerprint gates -------------------------------------------------------------------------

int UserMaster::captureSlot(const QString& card)
{
    // Counts 0 to 7 are the next free slot; at 8 or more the limit message is shown and -1
    // returned.
    const int count = User_FNGListLoad(card).trimmed().toInt();
    if (count < 8)
        return count;
    core::showInfo(kFingerLimitText, kFingerLimitTitle);
    return -1;
}

QString UserMaster::askMoveTarget(const QString& editorCard, const QString& editorName)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString text = QStringLiteral("카드번호 : ") + editorCard.trimmed() + crlf + QStringLiteral("사용자명 : ")
                       + editorName.trimmed() + crlf + QStringLiteral("지문정보를 변경합니다.") + crlf + crlf
                       + QStringLiteral("변경될 카드번호를 입력하여 주십시오.");
    // An empty answer, whether cancelled or left blank, returns empty with no message; any other
    // answer isCardNumber rejects shows the error first.
    const QString answer = core::askText(text, kMoveTitle).trimmed();
    if (isCardNumber(answer))
        return answer;
    if (!answer.isEmpty())
        core::showCritical(kMoveErrorText, kMoveErrorTitle);
    return QString();
}

// --- The registration tab's user list ---------------------------------------------------------

QList<QStringList> UserMaster::User_FNGUserList(bool* ok)
{
    QList<QStringList> rows;
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    // Without fingerprints the left join gives a null count, shown as an empty cell; rows come
    // current users first (퇴사구분 ascending), then by card.
    const bool good = run(q, QStringLiteral("User_FNGUserList"),
                          QStringLiteral("SELECT U.카드번호, U.사용자명, F.지문개수, U.퇴사구분 FROM 사용자관리 U "
                                         "LEFT JOIN (SELECT 카드번호, COUNT(*) AS 지문개수 FROM 지문정보 GROUP BY 카드번호) F "
                                         "ON U.카드번호 = F.카드번호 ORDER BY U.퇴사구분, U.카드번호"));
    if (good) {
        while (q.next()) {
            const QString name = q.value(1).toString().trimmed();
            const int retired = q.value(3).toInt();
            // Five cells: card, shown name ("[퇴사] " before a retired user's name), fingerprint
            // count, retire flag as number, plain name.
            rows.append({q.value(0).toString().trimmed(), retired == 0 ? name : QStringLiteral("[퇴사] ") + name,
                         q.value(2).isNull() ? QString() : q.value(2).toString(), QString::number(retired), name});
        }
    }
    if (ok)
        *ok = good;
    return rows;
}

bool UserMaster::sortSeekRows(QList<QStringList>& rows, int column)
{
    // Only the card column and the shown-name column sort; any other column returns false and
    // leaves the rows as they are.
    if (column != SeekCard && column != SeekShownName)
        return false;
    // The shown-name column sorts on the plain name, so the "[퇴사] " prefix does not move rows; the
    // retire flag groups first, and the stable sort keeps equal keys in order.
    const int key = column == SeekCard ? SeekCard : SeekName;
    std::stable_sort(rows.begin(), rows.end(), [key](const QStringList& a, const QStringList& b) {
        const int ra = a.value(SeekRetired).toInt();
        const int rb = b.value(SeekRetired).toInt();
        if (ra != rb)
            return ra < rb;
        return a.value(key) < b.value(key);
    });
    return true;
}

// --- The Excel list -------------------------------------------------------------------------------

QString UserMaster::exportList() const
{
    // Before any list was shown, every user is exported in card order.
    core::ListQuery query = listQuery_;
    if (query.sql.isEmpty())
        query.sql = QStringLiteral("SELECT ") + kUserColumns + QStringLiteral(" FROM 사용자관리 ORDER BY 카드번호");
    return exportUserList(query);
}

QString exportUserList(const core::ListQuery& query)
{
    // The seven widths, alignments and column indices pair in order with the seven columns of
    // kUserColumns, which the query must select.
    return core::ExcelListExport(query, 7, registerFace().excelCaptions, QStringLiteral("13||22||25||25||16||16||13"),
                                 QStringLiteral("C@||L@||L@||L@||L@||L@||C@"), QStringLiteral("가로"), 100, 0,
                                 QStringLiteral("0||1||2||3||4||5||6"));
}

} // namespace users
