#pragma once
// The operator's session: the login request, the login itself, both logouts and the program's
// exit, in the order the program does them. It decides and sequences; the windows that show
// the session (the main window, the home dashboard, the login dialog) do what it asks through
// SessionView and HomeView. Tests drive it without widgets.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

namespace shell {

// The work-log row of the login before this one, as the dashboard shows it.
struct LastLogin {
    bool found = false;
    QString name;     // "(홍길동) 최종 접속시간"
    QString dateTime; // "yyyy-MM-dd HH:mm:ss"
};

// What the main window does for the session.
class SessionView {
public:
    virtual ~SessionView() = default;
    virtual void setCaption(const QString& caption) = 0;
    // The logged-out menus and toolbar (every caller passes "LogOut").
    virtual void User_MenuSetting(const QString& state) = 0;
    // Toolbar button 1 becomes "로그아웃" and the login's menus are switched on.
    virtual void showLoggedIn() = 0;
    // Toolbar button 1 becomes "로그인".
    virtual void showLoggedOut() = 0;
    // The port-holding listener stops (the dashboard's login request only).
    virtual void stopHoldingPort() = 0;
    // Unloads every child window but the home dashboard (with it, at exit).
    virtual void closeChildWindows(bool includingHome) = 0;
    // Asks for the first administrator of an installation without accounts; true when stored.
    virtual bool askFirstAdministrator() = 0;
    // Shows the login dialog modally; returns when it has closed.
    virtual void runLoginDialog() = 0;
};

// What the home dashboard does for the session: its buttons and the last-login labels.
class HomeView {
public:
    virtual ~HomeView() = default;
    virtual void showLoggedIn(const LastLogin& last) = 0;
    virtual void showLoggedOut() = 0;
};

enum class BranchListStatus { Loaded, Empty, Unreadable };

class Session : public QObject {
    Q_OBJECT
public:
    enum class Entry { Toolbar, Home };

    explicit Session(SessionView* view, QObject* parent = nullptr);
    ~Session() override;

    // The session of the running program (the main window's), or nullptr.
    static Session* current();

    void setHomeView(HomeView* home) { home_ = home; }
    HomeView* homeView() const { return home_; }

    // A login request from the toolbar or the dashboard: caption or branch list, the
    // logged-out menus, every other window closed, the first administrator where there is
    // none, then the login dialog.
    void requestLogin(Entry entry);

    // The login dialog's button. branchIndex selects the entry of gBranchList in head-office
    // mode. True when the operator is logged in (the dialog then closes); otherwise the
    // message has been shown and the dialog stays.
    bool login(const QString& code, const QString& password, int branchIndex = 0);
    // The login dialog has closed (after a login or through its close box).
    void loginDialogClosed();

    void logout(Entry entry);

    // After the exit question's Yes: links stopped, the old work log deleted, the logout row,
    // every window closed, the program's last work-log entry, the connections released.
    void exitProgram();

    // Reads the head office's branch list into gBranchList.
    static BranchListStatus LoadBranchList();
    // The entries the branch list offers: the first 30 bytes of each.
    static QStringList branchChoices();
    // True for a catalog name that may be opened: letters, digits, "_", "-" and "$".
    static bool isValidCatalogName(const QString& name);

    // The login before the present one, from the work log.
    static LastLogin ShowLastLogin();

    // The one-shot timer that opens the live event list after the login dialog (sites
    // "00543" and "00544"); its tick.
    QTimer& liveListTimer() { return liveListTimer_; }
    void onLiveListTimer();

private:
    bool connectBranch(int branchIndex);
    struct Operator {
        QString code;
        QString name;
        QString grade;
    };
    std::optional<Operator> checkCredentials(const QString& code, const QString& password);
    void succeed(const Operator& op);
    void logoutCommon(Entry entry);

    SessionView* view_;
    HomeView* home_ = nullptr;
    QTimer liveListTimer_;
};

} // namespace shell
