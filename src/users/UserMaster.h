#pragma once
// The all-users tab of the user registration window: the register of people (사용자관리) as
// its list, editor and buttons use it. The window binds widgets to this class; everything it
// asks of the database, every decision and every message lives here, so that tests drive it
// without widgets.
//
//   codes       the department and position entries of the editor's combos ("001-총무부"); a
//               code that its table lacks shows as the code and "-" ("999-") and is kept by a
//               save.
//   list        the rows of every user or of a search (card prefix, name prefix, both), seven
//               cells each; names come from the code entries and fingerprint counts from one
//               grouped query. The last list query is kept for the Excel list.
//   editor      one user as UserFields: cleared, or read by card.
//   save        the checks (8 hexadecimal digits and a name, the card and the name of nobody
//               else), the question, then one insert or update with every value bound.
//   delete      one user or several: the questions first, then one short transaction that
//               removes every chosen user's rows of five tables, then the user's picture files.
//   fingerprints  the count text of a card, the list of the registration tab with counts, the
//               delete of a card's fingerprints, and the gates of capture and move.
//
// A statement that fails is logged (WriteErrLog) and reported; nothing of it is kept and the
// caller leaves list and editor as they were.
#include "core/ExcelListExport.h"
#include "enrolment/FingerFiles.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace users {

// Messages of the tab.
inline const QString kInputTitle = QStringLiteral("입력 정보확인");
inline const QString kInputText = QStringLiteral("자료를 저장 할 수 없습니다. 입력된 정보의 내용을 확인바랍니다.");
inline const QString kDupCardTitle = QStringLiteral("카드번호 중복");
inline const QString kDupCardText = QStringLiteral("중복된 카드번호입니다. 확인후 작업을 다시 수행하여 주시기바랍니다.");
inline const QString kDupNameTitle = QStringLiteral("사용자명 중복");
inline const QString kDupNameText = QStringLiteral("중복된 사용자명입니다. 확인후 작업을 다시 수행하여 주시기바랍니다.");
inline const QString kInsertQuestion = QStringLiteral("사용자 정보를 신규로 등록하시겠습니까?");
inline const QString kUpdateQuestion = QStringLiteral("사용자 정보를 변경 하시겠습니까?");
inline const QString kDeleteWarnTitle = QStringLiteral("자료삭제확인");
inline const QString kDeleteWarnText =
    QStringLiteral("근무편성, 사용자카드등록등 사용자카드와 관련된 모든 자료가 삭제됩니다. 확인하십시오.");
inline const QString kDeleteOneQuestion = QStringLiteral("사용자 정보를 삭제 하시겠습니까?");
inline const QString kDeleteManyQuestion = QStringLiteral("건의 사용자 정보를 삭제 하시겠습니까?");
inline const QString kFingerLimitTitle = QStringLiteral("지문개수 초과");
inline const QString kFingerLimitText =
    QStringLiteral("지문정보는 최대 8개이상 보관할 수 없습니다. 삭제후 다시 시도하십시오.");
inline const QString kFingerDeleteWarnTitle = QStringLiteral("등록지문 삭제확인");
inline const QString kFingerDeleteWarnText =
    QStringLiteral("단말기내 등록된 지문정보가 있는지 확인하여 삭제작업을 수행하시기 바랍니다.");
inline const QString kFingerDeleteQuestion = QStringLiteral("사용자 지문정보를 삭제 하시겠습니까?");
inline const QString kMoveTitle = QStringLiteral("지문정보 변경작업");
inline const QString kMoveErrorTitle = QStringLiteral("카드번호 입력 오류");
inline const QString kMoveErrorText = QStringLiteral("카드번호 입력이 잘 못 되었습니다.");
// The text of TDBGSeek's status hint.
inline const QString kSeekHint = QStringLiteral(" 더블클릭을 이용하여 PC 사용자 현황으로 개별 저장작업이 가능합니다.");

// "2000-01-01" in 퇴사일자 stands for no retirement date.
inline const QString kNoRetireDate = QStringLiteral("2000-01-01");

// Columns of VSFGData.
enum ListColumn { ColCard, ColName, ColDept, ColDuty, ColPhone, ColMobile, ColIssueDate, ListColumns };
// Columns of the registration tab's user list TDBGSeek (the shared user rows): the three shown,
// then 퇴사구분 and the plain name, hidden, by which its headers sort.
enum SeekColumn { SeekCard, SeekShownName, SeekCount, SeekRetired, SeekName, SeekColumns };

// The editor's values, as the controls hold them.
struct UserFields {
    // txtField 0..7: 카드번호, 사용자명, 전화번호, 휴대전화, 주민번호, EMail, 주소, 비고.
    QString box[8];
    QString dept;       // the department combo's entry ("001-총무부")
    QString duty;       // the position combo's entry
    QString issueDate;  // TDBDate: "yyyy-MM-dd", or " " for no date
    int sex = 0;        // Opt성별: 0 "남", 1 "여"
    bool retired = false;            // chkOut
    QString retireDate = kNoRetireDate; // TDBDateOut
    bool door = false;               // chkDoor
    bool autoTime = false;           // chkAutoTime

    QString card() const { return box[0].trimmed(); }
    QString name() const { return box[1].trimmed(); }
};

// Leaving the card box: a text that is not blank becomes the last 8 characters of "00000000"
// followed by the trimmed text ("1234" -> "00001234"); a blank text stays as it is.
QString padCardNumber(const QString& typed);
// Leaving boxes 2 to 7: a blank text becomes one blank.
QString blankToSpace(const QString& typed);
// The code of a combo entry as a save writes it: its first 3 characters (before a "-" that
// falls among them).
QString entryCode(const QString& entry);
// "##,##0"-style count with thousands separators ("1,234").
QString groupedCount(int n);

// The fingerprint count text of a card: two characters, right-aligned, two blanks for none
// (User_FNGListLoad). A failing query is logged and reads as none.
QString User_FNGListLoad(const QString& card);
// The list's name cell: with a local scanner (gFingerScanner 1 or 2) the trimmed name padded and
// cut to 16 bytes of CP949, then the count text; otherwise the trimmed name.
QString nameCell(const QString& name, const QString& countText);
bool scannerInUse();

// The photo of a user: 사진/<name>.JPG, else 사진/<name>.BMP, else 사진/NoPicture.JPG under the
// program folder; "" when none of them exists. A name with a path separator, "..", a control
// character or a wildcard names no photo of its own (the placeholder is looked for), and no
// file outside 사진 is ever named.
QString photoFile(const QString& userName);

// The Excel list "사용자관리" of a list query whose fields 0 to 6 are 카드번호, 사용자명, the
// department and position codes (printed "001 [총무부]"), 전화번호, 휴대전화 and 발급일자; the
// path written.
QString exportUserList(const core::ListQuery& query);

// The search of a user list by the card and name boxes (trimmed; an empty box is no criterion),
// appended to query as "WHERE ... " with its values bound ("%", "_" and "\" taken letter for
// letter): cards that begin with the card box, names that begin with the name box or, with
// nameAnywhere, hold it anywhere. table: the prefix of the 사용자관리 columns ("U." or "").
void addUserSearch(core::ListQuery& query, const QString& table, const QString& cardBox, const QString& nameBox, bool nameAnywhere);

class UserMaster {
public:
    // --- Code combos ------------------------------------------------------------------------
    // Reads both code tables in code order (User_DeptComboSet, User_DutyComboSet).
    void loadCodes();
    const QStringList& deptEntries() const { return deptEntries_; }
    const QStringList& dutyEntries() const { return dutyEntries_; }
    // The entry of a stored code; a code the table lacks gives the code and "-".
    QString deptEntryOf(const QString& code) const;
    QString dutyEntryOf(const QString& code) const;
    // The entry a combo takes for a list cell (the entry itself, else the entry of the cell's
    // code, else the cell as it stands).
    static QString entryForCell(const QStringList& entries, const QString& cell);
    // The trimmed first code of the table, "" when it has none.
    static QString User_DeptCodeFirst();
    static QString User_DutyCodeFirst();

    // --- The all-users list ---------------------------------------------------------------
    // Every user (search false) or those whose card begins with cardBox and whose name begins
    // with nameBox (trimmed; a blank criterion is no criterion), in card order, seven cells
    // each. *ok false: the query failed (logged) and no row came.
    QList<QStringList> User_ListView(bool search, const QString& cardBox = QString(),
                                     const QString& nameBox = QString(), bool* ok = nullptr);
    // The query of the last list load (the Excel list prints it again).
    const core::ListQuery& listQuery() const { return listQuery_; }
    // The list row of one user read from the database; empty when the card has no row.
    QStringList listRow(const QString& card) const;
    // The list row of the editor's values, with the card's stored fingerprint count.
    QStringList listRowOf(const UserFields& f) const;

    // --- The editor -------------------------------------------------------------------------
    // The cleared editor (User_EditClear): one blank in every box, the first combo entries,
    // today's issue date, "남", no retirement ("2000-01-01"), no flags.
    UserFields User_EditClear() const;
    // The user of a card, with combos set from the given entries' keys (list cells 2 and 3, or,
    // empty, the stored codes). False when the card has no row (or the query failed, logged).
    bool readUser(const QString& card, UserFields* out, const QString& deptCell = QString(),
                  const QString& dutyCell = QString()) const;
    // "퇴사구분||퇴사일자" of a card: "1||<date>" for a retired card ("1||2000-01-01" when its date
    // is no date), "0||2000-01-01" otherwise.
    static QString User_RetireInfo(const QString& card);

    // --- Saving -----------------------------------------------------------------------------
    enum class Outcome {
        Inserted,
        Updated,
        Declined,   // the operator answered No
        Ambiguous,  // the card stands more than once: nothing asked or written
        Invalid,    // "입력 정보확인"
        DuplicateCard,
        DuplicateName,
        Failed,     // a statement failed: logged and shown, nothing kept
        Deleted,
        Nothing,    // nothing to act on
    };
    struct SaveResult {
        Outcome outcome = Outcome::Nothing;
        QStringList cells; // the list row of the saved user (Inserted, Updated)
        // After these the editor is filled again from the list's current row.
        bool reloadEditor() const
        {
            return outcome == Outcome::Inserted || outcome == Outcome::Updated || outcome == Outcome::Declined
                || outcome == Outcome::Ambiguous;
        }
    };
    // User_UserSave. f: the editor's values; empty phone boxes become one blank in f, whatever
    // follows. loadedCardNo: the card last loaded from the list.
    SaveResult User_UserSave(UserFields& f, const QString& loadedCardNo);

    // --- Deleting -----------------------------------------------------------------------------
    // The delete button for the users of these cards (the selected rows, or the current one):
    // the warning, the question (one user: titled with that user's name; several: the count),
    // then every user's rows in one transaction, then the picture files. Deleted, Declined,
    // Failed or Nothing.
    Outcome deleteUsers(const QStringList& cards);
    // The fingerprint delete for the card of the list's current row: the warning, the question
    // titled with that user's name, the card's 지문정보 rows, then its picture files.
    Outcome deleteFingerprints(const QString& card);

    // --- Fingerprint gates ---------------------------------------------------------------------
    // The capture button: the card's fingerprint count (the new one's slot), or -1, after
    // "지문개수 초과", when the card holds 8 or more.
    static int captureSlot(const QString& card);
    // The move button's input box, asked for the editor's card and name. Returns the target card
    // to move to, or "" when there is none (Cancel, or a wrong answer after "카드번호 입력 오류").
    static QString askMoveTarget(const QString& editorCard, const QString& editorName);

    // --- The registration tab's user list ----------------------------------------------------
    // Every user with its fingerprint count (User_FNGUserList), SeekColumns cells each: the card,
    // the shown name ("[퇴사] " before a retired user's name), the count ("" for none), 퇴사구분
    // and the name; sorted by 퇴사구분 and card number.
    static QList<QStringList> User_FNGUserList(bool* ok = nullptr);
    // The header sorts of that list: by 퇴사구분 and card (column 0) or 퇴사구분 and name (column
    // 1); another column changes nothing. Returns true when the rows were sorted.
    static bool sortSeekRows(QList<QStringList>& rows, int column);

    // --- The Excel list ----------------------------------------------------------------------
    // The rows of the last list query as a workbook shown to the operator; the path written.
    QString exportList() const;

private:
    QStringList deptEntries_;
    QStringList dutyEntries_;
    QHash<QString, QString> deptByCode_; // trimmed code -> its first entry
    QHash<QString, QString> dutyByCode_;
    core::ListQuery listQuery_;
};

} // namespace users
