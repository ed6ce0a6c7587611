#pragma once
// The PC registration list of a terminal ("PC 사용자 현황"): the rows of 사용자등록 with the
// terminal's code, each a card in its slot (등록순번) with its registration state (등록상태) and
// the number of fingerprint templates sent (지문송신). What the grid VSFGDataCard shows of a row,
// the slot lookups, adding users from the all-users list and deleting rows, with their questions.
//
// Cards enter the list only as eight hexadecimal digits, upper-cased; another card is skipped
// with a WriteErrLog line. Every statement binds its values.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace users::reglist {

// 등록상태
enum State { NotHeld = 0, SentWhole = 1, Held = 2, Unconfirmed = 3, Deleted = 4, SentOne = 5, OtherSlot = 6 };

struct Row {
    int slot = 0;
    QString card;
    int state = 0;
    int fingerSent = 0;
};

// The terminal's rows by 등록순번, then 카드번호.
QList<Row> rows(const QString& termCode);
// The row of the card on the terminal; nothing when it has none.
std::optional<Row> row(const QString& termCode, const QString& card);

// The label of a state: 0 "단말기 미등록", 1 "원격송신", 2 "", 3 "미확인카드", 4 "삭제완료",
// 5 "개별 원격송신", 6 "등록번호오류", any other the number. In the edition "WEX" slots 31 and 32
// (the list sender's reserved records) show no label.
QString stateLabel(int state, int slot);
// Column 2: the name with twenty blanks cut to 14 bytes of CP949, then the fingerprints sent
// right-aligned in two characters ("12", " 3"), or one blank when none were sent.
QString nameCell(const QString& userName, int fingerSent);

// Text colours of a grid row (the grid's colour column holds them).
inline const QString kRed = QStringLiteral("#ff0000");
inline const QString kBlue = QStringLiteral("#0000ff");
// A row with a label, or with a blank name cell, is red when its label is "단말기 미등록" or
// "삭제완료" and blue otherwise; other rows keep the default colour ("").
QString rowColour(const QString& label, const QString& nameCell);
// The cells of VSFGDataCard for a row: 등록순번, 카드번호, name cell, label, colour.
QStringList gridRow(const Row& r);

// The edition "WEX", whose list sender keeps slots 31 and 32 for its reserved records.
bool wexEdition();
bool reservedSlot(int slot, bool wex = wexEdition());

// A card as the list keeps it: eight hexadecimal digits, upper-cased; "" for any other text.
QString listCard(const QString& card);

// The smallest slot from 1 that the terminal's rows leave free (in the edition "WEX" never 31
// or 32, the list sender's reserved records).
int User_RegSlotFree(const QString& termCode);
// 등록순번 of the card on the terminal; 0 when it has no row.
int User_RegSlotGet(const QString& termCode, const QString& card);
// The card's 지문정보 rows.
int User_FNGRowCount(const QString& card);
// The card's templates as stored (지문정보 by 지문순번).
QStringList fingerTemplates(const QString& card);

// A user of the all-users list TDBGSeek.
struct SeekUser {
    QString card;
    QString shownName; // column 1 ("[퇴사] " before a retiree's name)
    bool retired = false;
};

// Adds users of the all-users list to the terminal's rows: mode 0 all of them (after asking
// whether the rows in use go first), mode 1 the selected ones (indices into `all`, in the grid's
// order) or the current one. `listedRows`: the data rows of VSFGDataCard. True when the list
// changed and the grid is to be filled again. Refused for grade "2".
bool User_RegDataAdd(const QString& termCode, int mode, const QList<SeekUser>& all, const QList<int>& selected,
                     int current, int listedRows);

// A data row of VSFGDataCard as the delete sees it.
struct ListedRow {
    int row = 0;       // grid row (from 0)
    QString card;      // column 1
    QString nameCell;  // column 2
};
// Deletes the selected rows (in the grid's order; the current row when at most one is selected)
// from the terminal's rows after asking; the grid rows to remove, last first. The reminder that the
// terminal keeps its users follows in every case but a single No. Refused for grade "2".
QList<int> User_RegDataDelete(const QString& termCode, const QList<ListedRow>& selected, const ListedRow& current);

} // namespace users::reglist
