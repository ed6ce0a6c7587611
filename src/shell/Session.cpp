/*
 * Runs the operator session of the main window: login, logout and program exit, with the
 * program-wide operator values and login logs that go with them. SessionView does the visible
 * work, and one Session at a time is reachable through Session::current. In head-office server
 * mode a login first loads the branch list, then connectBranch opens and prepares the chosen
 * branch's databases, and only then are the credentials checked. succeed sets the operator values
 * before the login rows are written, and logout writes its rows before clearing them, so each row
 * names the operator. A single-shot timer opens a live display window after the login dialog
 * closes on two sites.
 */
#include "shell/Session.h"

#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/Passwords.h"
#include "core/Prompt.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/WindowRegistry.h"
#include "core/db/Dialect.h"
#include "core/db/Upgrader.h"
#include "link/SharedLinks.h"
#include "shell/MainWindowLogic.h"
#include "shell/OperatorAccounts.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace shell {

namespace {

// Function-local static holding the most recently constructed Session; it starts null.
Session*& currentSession()
{
    static Session* s = nullptr;
    return s;
}

// Message and title shown for a failed login, whether the code is unknown, duplicated or the
// password does not match.
const QString kNotRegisteredText = QStringLiteral("등록되지 않은 사용자입니다.");
const QString kNotRegisteredTitle = QStringLiteral("확인바람");
const QString kBranchFailedText = QStringLiteral("오류가 발생되었습니다. 해당지사의 Database 자료가 존재하는지 확인하십시오.");
const QString kBranchFailedTitle = QStringLiteral("오류발생");

// Connection names of a branch's databases while they are being opened; they become the
// program's connections only once both are open and prepared.
const QString kBranchMainTrial = QStringLiteral("branch-main");
// Separate connection names let a branch be tried without disturbing the main and comm connections
// in use.
const QString kBranchCommTrial = QStringLiteral("branch-comm");
const QString kBranchListConnection = QStringLiteral("branch-list");

// Head office means server mode with any office mode other than "Jisa".
bool isHeadOffice()
{
    return core::isServerMode() && core::G().gOfficeMode != QLatin1String("Jisa");
}

// The padded, cut form of one branch-list field.
QString fixedField(const QString& text, int bytes)
{
    // Pads the trimmed text with spaces and cuts it with core::MidAnsi from position 1 to the
    // given width, so every entry has the same field layout.
    return core::MidAnsi(text.trimmed() + QString(bytes, QLatin1Char(' ')), 1, bytes);
}

// Closes and unregisters a named connection; a name that is not registered is ignored, so it is
// harmless to call twice.
void dropConnection(const QString& name)
{
    if (QSqlDatabase::contains(name)) {
        // database(name, false) fetches the handle without opening it, so closing never opens a
        // connection first.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

// Clears grade, code and name; callers write their logout logs before this.
void clearOperator()
{
    auto& g = core::G();
    g.gOperatorGrade.clear();
    g.gOperatorCode.clear();
    g.gOperatorName.clear();
}

// The logout row of the login log: written while the operator still stands in the program-wide
// values, so that it names who logged out.
void writeLogoutRow()
{
    // The flag is set to 1 before the write, so the row is recorded as a logout.
    core::G().gLogOutFlag = 1;
    if (!core::WriteLogInOut())
        core::WriteErrLog(QStringLiteral("MDIMain"), QStringLiteral("WriteLogInOut"), -1,
                          QStringLiteral("LogInOut"));
}

// Grade, code and name trimmed and joined with " / ", used as the memo of login and logout
// work-log rows.
QString operatorMemo()
{
    const auto& g = core::G();
    return g.gOperatorGrade.trimmed() + QStringLiteral(" / ") + g.gOperatorCode.trimmed() + QStringLiteral(" / ")
        + g.gOperatorName.trimmed();
}

// Sites whose code is one of the two listed values get the delayed live-list display after login.
bool isLiveListSite()
{
    const QString& site = core::G().gSiteCode;
    return site == QLatin1String("00543") || site == QLatin1String("00544");
}

} // namespace

// The timer fires once, one second after it is started by loginDialogClosed.
Session::Session(SessionView* view, QObject* parent) : QObject(parent), view_(view)
{
    liveListTimer_.setSingleShot(true);
    liveListTimer_.setInterval(1000);
    connect(&liveListTimer_, &QTimer::timeout, this, &Session::onLiveListTimer);
    // Registers this object as the current session; a later Session replaces it.
    currentSession() = this;
}

// Clears the registration only if it still points at this object, so destroying an older Session
// does not unregister a newer one.
Session::~Session()
{
    if (currentSession() == this)
        currentSession() = nullptr;
}

Session* Session::current() { return currentSession(); }

// Branch database names are checked before they are used to open connections.
bool Session::isValidCatalogName(const QString& name)
{
    // One leading letter, digit or underscore followed by up to 62 letters, digits, underscores,
    // "$" or "-": 1 to 63 characters, with no spaces or quotes.
    static const QRegularExpression re(QStringLiteral("^[\\p{L}\\p{N}_][\\p{L}\\p{N}_$-]{0,62}$"));
    return re.match(name).hasMatch();
}

// Reads the branches into gBranchList as entries of name (50), main database (20) and comm
// database (20) joined by "||".
BranchListStatus Session::LoadBranchList()
{
    auto& g = core::G();
    g.gBranchList.clear();
    // Stays Unreadable when the connection cannot be opened or the query fails.
    BranchListStatus status = BranchListStatus::Unreadable;
    QStringList entries;
    // Opened under its own name on the head office's main database and dropped again below
    // whatever the result.
    if (core::openServerDatabase(kBranchListConnection, {g.gServerName, g.gMainDB, g.gConnID, g.gConnPW})) {
        QSqlQuery q(QSqlDatabase::database(kBranchListConnection, false));
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("SELECT CompName, CompMainDB, CompAccDB FROM VORANComp ORDER BY CompName"))) {
            while (q.next())
                entries << fixedField(q.value(0).toString(), 50) + QStringLiteral("||")
                        + fixedField(q.value(1).toString(), 20) + QStringLiteral("||")
                        + fixedField(q.value(2).toString(), 20);
            // A query that succeeds but returns no rows is Empty, not Loaded.
            status = entries.isEmpty() ? BranchListStatus::Empty : BranchListStatus::Loaded;
        } else {
            core::WriteErrLog(QStringLiteral("MDIMain"), QStringLiteral("LoadBranchList"), -1, q.lastError().text());
        }
    }
    dropConnection(kBranchListConnection);
    // gBranchList was cleared above and is filled only on Loaded, so after Empty or Unreadable it
    // is empty.
    if (status == BranchListStatus::Loaded)
        g.gBranchList = entries;
    return status;
}

// Names for the branch picker: the first 30 places of each entry as core::MidAnsi cuts them, in
// list order, so a choice's index is its entry's index.
QStringList Session::branchChoices()
{
    QStringList out;
    for (const QString& entry : core::G().gBranchList)
        out << core::MidAnsi(entry, 1, 30);
    return out;
}

// Prepares and opens the login dialog; it returns early when the branch list cannot be used or the
// first administrator is not set up.
void Session::requestLogin(Entry entry)
{
    // Only a login from the dashboard stops the held port.
    if (entry == Entry::Home)
        view_->stopHoldingPort();

    if (isHeadOffice()) {
        // The toolbar reads the list every time; the dashboard keeps a list it has read.
        if (entry == Entry::Toolbar || core::G().gBranchList.isEmpty()) {
            switch (LoadBranchList()) {
            case BranchListStatus::Empty:
                core::showCritical(QStringLiteral("등록된 지사명 자료가 존재하지 않습니다. 등록후 사용하십시오."),
                                   QStringLiteral("등록자료 오류"));
                return;
            case BranchListStatus::Unreadable:
                core::showCritical(QStringLiteral("지사명 자료를 검사중 오류가 발생되었습니다."), QStringLiteral("작업오류"));
                return;
            case BranchListStatus::Loaded:
                break;
            }
        }
    } else {
        view_->setCaption(currentCaption());
    }

    // The menus are set to their logged-out state and child windows closed before the dialog
    // opens.
    view_->User_MenuSetting(QStringLiteral("LogOut"));
    view_->closeChildWindows(false);

    // An installation without accounts first gets its administrator. In head-office mode the
    // accounts are the branch's, known only once the operator has picked one.
    if (!isHeadOffice() && OperatorAccounts::accountCount() == 0 && !view_->askFirstAdministrator())
        return;
    // Reached when the accounts exist, the first administrator was created, or in head-office
    // mode.
    view_->runLoginDialog();
}

// Switches the program to the branch at branchIndex; on any failure it logs, shows one message and
// returns false.
bool Session::connectBranch(int branchIndex)
{
    const auto& g = core::G();
    // An index outside the list gives an empty entry, whose empty names then fail the catalog
    // check.
    const QString entry = g.gBranchList.value(branchIndex);
    const QString mainDb = core::GetField(entry, 2).trimmed();
    const QString commDb = core::GetField(entry, 3).trimmed();
    // Fields 2 and 3 of the entry are the main and comm database names.
    bool ok = isValidCatalogName(mainDb) && isValidCatalogName(commDb);
    QString error = ok ? QString() : QStringLiteral("catalog name");

    // Both databases are opened and the comm database prepared under names of their own; the
    // connections in use are replaced only when all of that succeeded.
    ok = ok && core::openServerDatabase(kBranchMainTrial, {g.gServerName, mainDb, g.gConnID, g.gConnPW}, &error);
    ok = ok && core::openServerDatabase(kBranchCommTrial, {g.gServerName, commDb, g.gConnID, g.gConnPW}, &error);
    if (ok) {
        // The comm database gets the monthly tables for the current date before the branch is
        // used.
        core::db::Upgrader comm(QSqlDatabase::database(kBranchCommTrial, false), g.gEditionName, true);
        ok = comm.CreateMonthlyTables(core::now().date());
        if (!ok)
            error = comm.error();
    }
    if (ok) {
        // A branch prepared by an older script gets the counter its personal holidays are read by.
        core::db::Upgrader main(QSqlDatabase::database(kBranchMainTrial, false), g.gEditionName, true);
        ok = main.UpgradePersonalHolidayId();
        if (!ok)
            error = main.error();
    }
    // The trial connections are dropped on success and on failure alike.
    dropConnection(kBranchMainTrial);
    dropConnection(kBranchCommTrial);
    // The main and comm connections are opened only after all trials succeeded, and the settings
    // are then read from the new main database.
    ok = ok && core::openServerDatabase(core::kMainConnection, {g.gServerName, mainDb, g.gConnID, g.gConnPW}, &error);
    ok = ok && core::openServerDatabase(core::kCommConnection, {g.gServerName, commDb, g.gConnID, g.gConnPW}, &error);
    ok = ok && core::LoadSettings(&error);
    if (!ok) {
        core::WriteErrLog(QStringLiteral("frmPass_New"), QStringLiteral("cmdSSButton_Click"), -1, error);
        core::showCritical(kBranchFailedText, kBranchFailedTitle);
        return false;
    }
    // Runs on every successful switch, after the settings are loaded and before the caption is
    // set.
    core::hashStoredPasswords(core::mainConn());
    view_->setCaption(currentCaption());
    return true;
}

// In head-office mode the branch is connected first, because the accounts are stored in the
// branch's database.
bool Session::login(const QString& code, const QString& password, int branchIndex)
{
    if (isHeadOffice()) {
        if (!connectBranch(branchIndex))
            return false;
        // A branch without accounts offers the first-administrator setup, and this login attempt
        // fails whatever that setup returns.
        if (OperatorAccounts::accountCount() == 0) {
            view_->askFirstAdministrator();
            return false;
        }
    }
    // The grade is cleared before the check, so a failed login leaves no grade behind.
    core::G().gOperatorGrade.clear();
    const std::optional<Operator> matched = checkCredentials(code, password);
    if (!matched) {
        core::showCritical(kNotRegisteredText, kNotRegisteredTitle);
        return false;
    }
    succeed(*matched);
    return true;
}

// Returns the operator only when exactly one row has the typed code and its stored hash verifies
// against the typed password.
std::optional<Session::Operator> Session::checkCredentials(const QString& code, const QString& password)
{
    // The row is found by the code as typed; the typed password is checked against its hash.
    QSqlQuery q(core::mainConn());
    q.prepare(QStringLiteral("SELECT 사용자코드, 사용자명, 비밀번호, 사용자등급 FROM 사용자코드 WHERE 사용자코드 = ?"));
    q.addBindValue(code);
    if (!q.exec()) {
        core::WriteErrLog(QStringLiteral("frmPass_New"), QStringLiteral("cmdSSButton_Click"), -1, q.lastError().text());
        return std::nullopt;
    }
    QList<Operator> rows;
    QString stored;
    while (q.next()) {
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(3).toString()});
        stored = q.value(2).toString();
    }
    // Zero rows or two or more rows with the same code both fail; stored holds the last row's
    // hash, which is used only when there is a single row.
    if (rows.size() != 1 || !core::verifyPassword(stored, password))
        return std::nullopt;
    return rows[0];
}

// Finds the newest LogData row whose text starts with "Login" by highest ID; found stays false
// when there is none.
LastLogin Session::ShowLastLogin()
{
    LastLogin last;
    const QSqlDatabase db = core::mainConn();
    QSqlQuery q(db);
    // The LIMIT clause is appended in the dialect of the connection, so the same query serves
    // local and server databases.
    q.prepare(QStringLiteral("SELECT 작업내용, 작업일자, 작업시간 FROM LogData WHERE substr(작업내용, 1, 5) = ? "
                             "ORDER BY ID DESC")
              + core::db::Dialect::of(db).limit(1));
    q.addBindValue(QStringLiteral("Login"));
    if (q.exec() && q.next()) {
        last.found = true;
        // mid(5) drops the leading "Login": "Login (A)" gives "(A) 최종 접속시간".
        last.name = q.value(0).toString().mid(5).trimmed() + QStringLiteral(" 최종 접속시간");
        last.dateTime = q.value(1).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString().trimmed();
    }
    return last;
}

// Applies a successful login: views first, then the operator values, timers, logs, shared links
// and settings.
void Session::succeed(const Operator& op)
{
    auto& g = core::G();
    view_->showLoggedIn();
    // Read before this login's row is written, so it shows the previous login.
    const LastLogin last = ShowLastLogin();
    if (home_)
        home_->showLoggedIn(last);

    // The operator values and a flag of 0 are set before core::WriteLogInOut, so the row written
    // is this operator's login.
    g.gOperatorGrade = op.grade;
    g.gLogOutFlag = 0;
    g.gOperatorCode = op.code;
    g.gOperatorName = op.name;

    // On the two listed sites the site timers start at every login; only the dashboard logout
    // stops them.
    if (g.gSiteCode == QLatin1String("00543") || g.gSiteCode == QLatin1String("00544"))
        links::setSiteTimersRunning(true);
    if (!core::WriteLogInOut())
        core::WriteErrLog(QStringLiteral("frmPass_New"), QStringLiteral("WriteLogInOut"), -1, QStringLiteral("LogInOut"));
    // Opened after the login row is written and before the settings are loaded again.
    links::openSharedLinks();
    QString error;
    if (!core::LoadSettings(&error))
        core::WriteErrLog(QStringLiteral("frmPass_New"), QStringLiteral("LoadSettings"), -1, error);
    core::WriteWorkLog(-1, QStringLiteral("Login (") + g.gOperatorName.trimmed() + QLatin1Char(')'), operatorMemo());
}

// Starts the one-second delay only on the two live-list sites.
void Session::loginDialogClosed()
{
    if (isLiveListSite())
        liveListTimer_.start();
}

// Opens the display window if the site's flag reads "TRUE" in any case after trimming.
void Session::onLiveListTimer()
{
    liveListTimer_.stop();
    const auto& g = core::G();
    // Site "00543" reads gOraCommDisplay; the other site reads gRealCommDisplay.
    const QString wanted = g.gSiteCode == QLatin1String("00543") ? g.gOraCommDisplay : g.gRealCommDisplay;
    if (wanted.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        core::ShowChildForm(QStringLiteral("frmOracleSignalDisplay"));
}

// Both entries update the main view; the dashboard's own logout view changes here for Home and in
// logoutCommon for Toolbar.
void Session::logout(Entry entry)
{
    view_->showLoggedOut();
    if (entry == Entry::Home) {
        // Only the dashboard's logout stops the site timers.
        if (home_)
            home_->showLoggedOut();
        const QString& site = core::G().gSiteCode;
        if (site == QLatin1String("00543") || site == QLatin1String("00544"))
            links::setSiteTimersRunning(false);
    }
    logoutCommon(entry);
}

// The work-log and logout rows are written before clearOperator, so they still name the operator
// who logs out.
void Session::logoutCommon(Entry entry)
{
    auto& g = core::G();
    view_->User_MenuSetting(QStringLiteral("LogOut"));
    core::WriteWorkLog(-1, QStringLiteral("Logout (") + g.gOperatorName.trimmed() + QLatin1Char(')'), operatorMemo());
    writeLogoutRow();
    clearOperator();
    view_->closeChildWindows(false);
    links::closeSharedLinks();
    if (entry == Entry::Toolbar && home_)
        home_->showLoggedOut();
    // In "Bonsa" mode the caption changes to the logged-out form and the databases are closed, so
    // the next login connects a branch again.
    if (g.gOfficeMode == QLatin1String("Bonsa")) {
        view_->setCaption(headOfficeLoggedOutCaption());
        core::closeDatabases();
    }
}

// Order at exit: shared links stopped, old work log removed, logout row or flag, operator cleared,
// child windows closed, exit logged, databases closed last.
void Session::exitProgram()
{
    auto& g = core::G();
    links::stopSharedLinks();
    deleteOldWorkLog();
    // In "Bonsa" mode only the flag is set and no logout row is written.
    if (g.gOfficeMode != QLatin1String("Bonsa"))
        writeLogoutRow();
    else
        g.gLogOutFlag = 1;
    clearOperator();
    // Passing true here, unlike the false of login and logout, is the form used at exit.
    view_->closeChildWindows(true);
    core::WriteWorkLog(-1, QStringLiteral("프로그램 종료"), QString());
    core::closeDatabases();
}

} // namespace shell
