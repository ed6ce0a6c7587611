#pragma once
// The home dashboard: a borderless child of the main window, shown maximised from the main
// window's load until the program ends. A logo strip with the last-login labels and the login,
// logout and close-windows buttons; on the left the terminal register button, the terminal
// tree, the work-log report button and the work-log list; on the right the work buttons above
// the rotating banner. Controls are placed in twips of the design size and scale with the
// window.
#include "core/Logs.h"
#include "link/LinkHooks.h"
#include "shell/Dashboard.h"
#include "shell/Session.h"
#include "shell/TerminalMenu.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

class QLabel;
class QTableWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {
class CommandButton;
}

namespace shell {

class TerminalTree;
class frmZMenu;

class frmZMain : public QWidget, public core::WorkLogListener, public HomeView, public links::DashboardHooks {
    Q_OBJECT
public:
    explicit frmZMain(QWidget* parent = nullptr);
    ~frmZMain() override;

    // The dashboard of the running program, or nullptr.
    static frmZMain* current();

    // The load: banner, work-log list, tree, logo, button layout, version notes, update timer.
    // It runs once, when the main window first shows the dashboard.
    void Form_Load();

    // --- Services other parts of the program call ----------------------------------------
    void WorkDataInsert(const QString& date, const QString& time, const QString& workText) override;
    void GroupSetting() override;
    // The link layer's calls (links::DashboardHooks): a terminal's lamp; after a remote door or
    // clock command was sent, the hold on its link ends one second later; the terminal's answer
    // shows for one second.
    void GroupSetting_Connect(const QString& termCode, bool connected) override;
    void startMsgEnd() override;
    void showRemoteReply(const QString& text, bool accepted) override;
    // The settings were saved: the banner interval follows gBannerTime.
    void restartBannerTimer();
    // Login and logout switch the buttons and the last-login labels (HomeView).
    void showLoggedIn(const LastLogin& last) override;
    void showLoggedOut() override;
    void setLoggedIn(bool loggedIn);
    // Sends a remote command (Remote_Start of the main window's links unless replaced).
    void setRemoteStart(TerminalMenu::RemoteStart remoteStart);
    // Shows the version notes modally (the version-notes window unless replaced).
    void setVersionNotesShower(std::function<void()> shower);
    // The program's executable name, which the version notes and the update client ask for.
    void setExecutableName(const QString& name) { executableName_ = name; }

    // --- Timer ticks and events, public for the program's tests --------------------------------
    void tmrBanner_Timer();
    void tmrMsgEnd_Timer();
    void tmrUpgrade_Timer();
    // Right-button release on the tree at a point of its viewport; the menu that pops up, or
    // nullptr.
    frmZMenu* VSFGTree_RightClick(const QPoint& viewportPos);
    void SScmdButton_Click(int index);
    void SScmdTop_Click(int index);

    // --- Controls -----------------------------------------------------------------------------
    QTableWidget* VSFGData() const { return data_; }
    QTreeWidget* VSFGTree() const { return tree_; }
    TerminalTree* tree() const { return treeLogic_; }
    QLabel* Image_Banner() const { return banner_; }
    QLabel* C1LabelMsg() const { return msg_; }
    QLabel* lblLoginName() const { return loginName_; }
    QLabel* lblLoginDT() const { return loginDT_; }
    ui::CommandButton* SScmdButton(int index) const { return work_[index]; }
    ui::CommandButton* SScmdTop(int index) const { return top_[index]; }
    QTimer* tmrBanner() const { return tmrBanner_; }
    QTimer* tmrMsgEnd() const { return tmrMsgEnd_; }
    QTimer* tmrUpgrade() const { return tmrUpgrade_; }
    BannerRotation& bannerRotation() { return rotation_; }
    // The banner file shown, empty while the design picture shows.
    const QString& bannerFile() const { return bannerFile_; }
    // The place of a control in design twips (C1LabelMsg, the work buttons).
    QRect designRect(const QWidget* control) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(QWidget* w, const QRect& twips);
    void applyGeometry();
    void rebuildTreeWidgets();
    void updateLamp(int row);
    int currentTreeRow() const;

    QWidget* strip_;
    QWidget* left_;
    QWidget* right_;
    QLabel* logo_;
    QLabel* loginName_;
    QLabel* loginDT_;
    ui::CommandButton* top_[3];
    ui::CommandButton* work_[14];
    QTreeWidget* tree_;
    QTableWidget* data_;
    QLabel* banner_;
    QLabel* msg_;
    QTimer* tmrBanner_;
    QTimer* tmrMsgEnd_;
    QTimer* tmrUpgrade_;

    TerminalTree* treeLogic_;
    BannerRotation rotation_;
    QString bannerFile_;
    QHash<const QWidget*, QRect> places_;
    std::function<void()> versionNotes_;
    TerminalMenu::RemoteStart remoteStart_;
    QString executableName_;
    QPointer<frmZMenu> menu_;
    bool loaded_ = false;
};

} // namespace shell
