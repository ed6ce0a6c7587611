#pragma once
// Whole-terminal transfers of the registration tab, the database side: taking a terminal's users
// over into the PC (User_UserDataSave, User_UserDataSaveOne), storing the fingerprints read from a
// terminal (User_FNGDataSave, User_FNGDataSaveKX1 gather into one store per card), the template
// set that "전체등록" sends (User_FNGSendPrepare's rows) and the slot walk of the byte-family
// user pages. Every statement binds its values; only cards of eight hexadecimal digits are
// written; a failure is logged with WriteErrLog under the window's name and the work goes on
// with the next user.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace users {

// A user as the terminal list "단말기 사용자 현황" (VSFGTermCard) shows it.
struct TermUser {
    int slot = 0;  // column 0, 등록순번 on the terminal
    QString card;  // column 1
    QString name;  // column 2, as the terminal holds it
};

namespace bulk {

// The trimmed first code of the department and the position table (the codes a user taken over
// from a terminal gets), "" when the table has none or the query failed (logged).
QString User_DeptCodeFirst();
QString User_DutyCodeFirst();

// The note that names a card's terminal name in 비고: "[단말기등록명 : <name>]".
QString terminalNameNote(const QString& trimmedName);

// Takes one user over into the PC for the terminal (User_UserDataSaveOne): a known card keeps
// its name and gets the note on another terminal name in 비고 (once); an unknown card becomes a
// new user (named by the terminal, or "SSS-CARD" when the terminal's name is empty or another
// card already carries it, then with the name as the note), with today's date (a year back in
// the editions "QELM" and "Orlev_Comp") and the first department and position codes. The card's
// registration on the terminal becomes state 2; a new one takes the slot, an existing one keeps
// its own. One short transaction; false (logged) when the card is not eight hexadecimal digits
// or the database refused.
bool User_UserDataSaveOne(const QString& termCode, const TermUser& user);

// Takes every user of the terminal list over (User_UserDataSave): every registration of the
// terminal first gets state 0, then each user as above (names trimmed). One transaction, each
// user in a savepoint of its own, so a refused user does not stop the others. Returns the
// number of users taken over. before (the delete-all of a register window whose read-all asks
// for it) runs first inside the same transaction; when it fails, or the transaction cannot be
// begun or committed, nothing is kept and the result is -1.
int User_UserDataSave(const QString& termCode, const QList<TermUser>& users, const std::function<bool()>& before = {});

// Replaces the card's templates by those read from the terminal (finger number → hexadecimal
// text; finger numbers 1 to 10 with a non-blank text are stored, any other is not) and sets the
// card's 지문송신 on the terminal to the number stored. One transaction: either every row is
// written or the card keeps what it had. An empty map leaves the card without templates.
bool storeCardTemplates(const QString& termCode, const QString& card, const QMap<int, QString>& templates);

// One template that "전체등록" sends: the card, its ordinal among the card's templates (1, 2, …,
// the finger number the terminal is given), the stored 지문순번 and the template text.
struct TemplateToSend {
    QString card;
    int ordinal = 0;
    int storedFinger = 0;
    QString hex;
};
// User_FNGSendPrepare's set: every 지문송신 of the terminal becomes 0, then every template of the
// users registered on the terminal, by card and then 지문순번. Cards that are not eight
// hexadecimal digits are left out (logged). ok false when the database refused.
QList<TemplateToSend> templatesToSend(const QString& termCode, bool* ok = nullptr);

// A registration row as the list senders read it (사용자등록 in 등록순번 order, with the name).
struct RegRow {
    int slot = 0;
    QString card;
    QString name;
};

// The byte-family pages' slot walk: place s-1 of the walk is slot s, from slot 1 to the last.
struct SlotPlace {
    enum Kind { Empty, User, Reserved };
    Kind kind = Empty;
    int row = -1; // index into the rows for a user
};
struct SlotWalk {
    QList<SlotPlace> places; // slots 1 .. places.size()
    QList<int> refused;      // rows not sent: slot below 1, repeated or out of order, WEX 31/32
    int pages() const { return int((places.size() + 19) / 20); }
};
// The walk always ends: a row whose slot is below 1, not above the previous row's or, in the
// edition "WEX", 31 or 32 is refused (those two slots get the reserved record, up to the last
// row's slot).
SlotWalk slotWalk(const QList<RegRow>& rows, bool wex);

// The list senders' start: every registration of the terminal becomes state 1 ("원격송신") and
// the rows come back in 등록순번 order with the users' names (empty for a card without a user).
QList<RegRow> markListSent(const QString& termCode, bool* ok = nullptr);
// Rows the walk refused get state 0, each with a WriteErrLog line.
void refuseRows(const QString& termCode, const QList<RegRow>& rows, const QList<int>& refused);

// A page queue of the full registration given up at page `firstUnacknowledged` (0 = none was
// acknowledged): the terminal, formatted before, holds only the acknowledged pages, so the rows
// of the other pages get state 0 and the rest keep 1. Byte family: twenty slots a page; ASCII
// family: twelve rows a page in 등록순번 order. One transaction; false (logged) when refused.
bool pagesGivenUp(const QString& termCode, int firstUnacknowledged, bool byteFamily);

// --- The senders' frames, two upper-case hexadecimal digits a byte (the send list's entries) -----

// User_CommUserWriteKX1: the terminal's list (marked sent first) in 0x76 pages of twenty slots
// by the slot walk; refused rows go back to state 0.
QStringList userPagesKX1(const QString& termCode, int device, bool wex);
// User_CommUserWrite: the list in "USE_WR" pages of twelve records in 등록순번 order.
QStringList userPagesAscii(const QString& termCode);
// User_FNGSendPrepare: one template frame per stored template (0x94 with the ordinal, or
// "FNG_WR"), sized by the family, the version mark "(KX1" and the module letter.
QStringList templateFrames(const QString& termCode, bool byteFamily, int device, bool kx1Version, char fingerModule);

} // namespace bulk
} // namespace users
