/*
 * Builds the home dashboard and takes the program's calls into it. The constructor creates every
 * control and records its rectangle in design twips in places_ through place(). applyGeometry
 * scales those rectangles to the window's size. The constructor also registers the dashboard as
 * the single instance, work-log listener and link hooks; the destructor undoes each of these only
 * if it still holds this. The first show defers Form_Load, which starts the banner, fills the work
 * log, applies the edition layout and builds the tree. TerminalTree holds the tree's rows and
 * lamps, and its signals redraw the QTreeWidget. A right-button release on the tree moves the
 * message panel and may pop up a fresh frmZMenu.
 */
#include "shell/frmZMain.h"

#include "core/State.h"
#include "core/WindowRegistry.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"
#include "shell/DashboardButtons.h"
#include "shell/DashboardPictures.h"
#include "shell/InfoWindows.h"
#include "shell/MDIMain.h"
#include "link/LinkSet.h"
#include "shell/MainWindowLogic.h"
#include "shell/TerminalTree.h"
#include "shell/frmZMenu.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

CHRONAL_REGISTER_WINDOW(shell::frmZMain, "frmZMain")

namespace shell {

namespace {

// Design size in twips. applyGeometry divides the window's pixel size by these values. The strip
// height and left width split the design into the three panels.
constexpr int kDesignWidth = 15270;
constexpr int kDesignHeight = 9000;
constexpr int kStripHeight = 1035;
constexpr int kLeftWidth = 3975;

// Function-local static set by the constructor. The destructor clears it only while it still
// points to the dashboard being destroyed, so current() returns the most recently made dashboard
// or nullptr.
frmZMain*& instance()
{
    static frmZMain* z = nullptr;
    return z;
}

// Captions of the work buttons by index. The constructor gives each button one of them, and
// Form_Load later replaces the caption of index 13.
const QStringList kWorkFaces = {
    QStringLiteral("사용자 등록"), QStringLiteral("퇴직자 관리"), QStringLiteral("근태 계산"),
    QStringLiteral("근태 보고서"), QStringLiteral("전체 휴일"), QStringLiteral("개인 휴일"),
    QStringLiteral("출입 보고서"), QStringLiteral("환경 설정"), QStringLiteral("단말기 등록"),
    QStringLiteral("사용자 등록"), QStringLiteral("출입 보고서"), QStringLiteral("자료 받기"),
    QStringLiteral("프로그램 작업내역"), QStringLiteral("NEIS"),
};
const QStringList kTopFaces = {QStringLiteral("로그인"), QStringLiteral("로그아웃"), QStringLiteral("창 닫기")};

QFont gulimche(int pointSize, bool bold = false)
{
    QFont f;
    // A family list, so the first installed family in the list is used.
    f.setFamilies({QStringLiteral("굴림체"), QStringLiteral("NanumGothicCoding"), QStringLiteral("monospace")});
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

} // namespace

frmZMain::frmZMain(QWidget* parent)
    : QWidget(parent),
      strip_(new QWidget(this)),
      left_(new QWidget(this)),
      right_(new QWidget(this)),
      logo_(new QLabel(strip_)),
      loginName_(new QLabel(strip_)),
      loginDT_(new QLabel(strip_)),
      tree_(new QTreeWidget(left_)),
      data_(new QTableWidget(left_)),
      banner_(new QLabel(right_)),
      msg_(new QLabel(this)),
      tmrBanner_(new QTimer(this)),
      tmrMsgEnd_(new QTimer(this)),
      tmrUpgrade_(new QTimer(this)),
      treeLogic_(new TerminalTree(this)),
      versionNotes_([this] {
          VersionNotesWindow notes(this);
          notes.exec();
      }),
      remoteStart_([this](const QString& command, const QString& termCode) {
          if (auto* main = qobject_cast<MDIMain*>(window()))
              main->linkSet()->Remote_Start(command, termCode);
      }),
      executableName_(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName())
{
    setObjectName(QStringLiteral("frmZMain"));
    instance() = this;
    core::setWorkLogListener(this);
    links::setDashboardHooks(this);

    strip_->setObjectName(QStringLiteral("C1Elastic2"));
    left_->setObjectName(QStringLiteral("C1Main_11"));
    right_->setObjectName(QStringLiteral("C1Main_12"));
    // A filled background lets each panel show its own style colour over the dashboard.
    for (QWidget* panel : {strip_, left_, right_})
        panel->setAutoFillBackground(true);
    // Each place() call stores the rectangle and rescales every control recorded so far.
    // Rectangles are relative to each control's own parent but are scaled by the dashboard's
    // factors.
    place(strip_, {0, 0, kDesignWidth, kStripHeight});
    place(left_, {0, kStripHeight, kLeftWidth, kDesignHeight - kStripHeight});
    place(right_, {kLeftWidth, kStripHeight, kDesignWidth - kLeftWidth, kDesignHeight - kStripHeight});

    logo_->setObjectName(QStringLiteral("Image_TopLogo"));
    logo_->setScaledContents(true);
    place(logo_, {480, 120, 15360, 1080});

    loginName_->setObjectName(QStringLiteral("lblLoginName"));
    loginName_->setFont(gulimche(9, true));
    loginName_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The login labels stay hidden until showLoggedIn finds a last login.
    loginName_->hide();
    place(loginName_, {1800, 480, 6495, 255});
    loginDT_->setObjectName(QStringLiteral("lblLoginDT"));
    loginDT_->setFont(gulimche(9, true));
    loginDT_->setAlignment(Qt::AlignCenter);
    loginDT_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    loginDT_->hide();
    place(loginDT_, {8400, 480, 2175, 255});

    for (int i = 0; i < kTopButtons; ++i) {
        top_[i] = new ui::CommandButton(kTopFaces[i], strip_);
        top_[i]->setObjectName(QStringLiteral("SScmdTop(%1)").arg(i));
        // The top buttons start at 11160 twips and are 1320 apart. For example, button 2 starts at
        // 13800.
        place(top_[i], {11160 + 1320 * i, 360, 1215, 345});
        connect(top_[i], &QPushButton::clicked, this, [this, i] { SScmdTop_Click(i); });
    }
    for (int i = 0; i < kWorkButtons; ++i) {
        work_[i] = new ui::CommandButton(kWorkFaces[i], inLeftPanel(i) ? left_ : right_);
        work_[i]->setObjectName(QStringLiteral("SScmdButton(%1)").arg(i));
        place(work_[i], workButtonDesignRect(i));
        connect(work_[i], &QPushButton::clicked, this, [this, i] { SScmdButton_Click(i); });
    }

    tree_->setObjectName(QStringLiteral("VSFGTree"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setFont(gulimche(9));
    tree_->setIconSize(QSize(16, 16));
    tree_->setStyleSheet(QStringLiteral("QTreeView::item { height: 20px; }"));
    // Mouse events on a tree arrive at its viewport, so the filter is installed there.
    tree_->viewport()->installEventFilter(this);
    place(tree_, {135, 825, 3720, 2570});
    connect(treeLogic_, &TerminalTree::rebuilt, this, &frmZMain::rebuildTreeWidgets);
    connect(treeLogic_, &TerminalTree::lampChanged, this, &frmZMain::updateLamp);

    data_->setObjectName(QStringLiteral("VSFGData"));
    data_->setColumnCount(3);
    data_->setHorizontalHeaderLabels({QStringLiteral("작업일자"), QStringLiteral("작업시간"), QStringLiteral("작업내역")});
    data_->verticalHeader()->hide();
    data_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    data_->setSelectionBehavior(QAbstractItemView::SelectRows);
    data_->setSelectionMode(QAbstractItemView::SingleSelection);
    data_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    data_->horizontalHeader()->setStretchLastSection(true);
    data_->horizontalHeader()->setFont(gulimche(9));
    data_->setStyleSheet(QStringLiteral("QTableWidget { background: rgb(247, 247, 247); gridline-color: rgb(220, 220, 220); }"
                                        "QHeaderView::section { color: rgb(27, 27, 27); background: rgb(232, 232, 232); }"));
    place(data_, {135, 4185, 3720, 3510});

    banner_->setObjectName(QStringLiteral("Image_Banner"));
    banner_->setScaledContents(true);
    banner_->setPixmap(designBanner());
    place(banner_, {210, 1590, 10875, 6090});

    msg_->setObjectName(QStringLiteral("C1LabelMsg"));
    msg_->setText(links::kRemoteDoneText);
    msg_->setFont(gulimche(10, true));
    msg_->setAlignment(Qt::AlignCenter);
    msg_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    msg_->setAutoFillBackground(true);
    // The confirmation panel stays hidden until showRemoteReply shows it.
    msg_->hide();
    place(msg_, {kLeftWidth + 720, kStripHeight + 3240, 3855, 735});

    tmrBanner_->setObjectName(QStringLiteral("tmrBanner"));
    tmrMsgEnd_->setObjectName(QStringLiteral("tmrMsgEnd"));
    tmrMsgEnd_->setInterval(1000);
    tmrUpgrade_->setObjectName(QStringLiteral("tmrUpgrade"));
    tmrUpgrade_->setInterval(500);
    connect(tmrBanner_, &QTimer::timeout, this, &frmZMain::tmrBanner_Timer);
    connect(tmrMsgEnd_, &QTimer::timeout, this, &frmZMain::tmrMsgEnd_Timer);
    connect(tmrUpgrade_, &QTimer::timeout, this, &frmZMain::tmrUpgrade_Timer);

    // The buttons start in the logged-out state.
    setLoggedIn(false);
    // The resize triggers resizeEvent, which converts every recorded rectangle to pixels.
    resize(twipsToPixels(kDesignWidth), twipsToPixels(kDesignHeight));
}

frmZMain::~frmZMain()
{
    // The hooks are cleared only if they still point here, so a newer dashboard's registration is
    // left in place.
    if (links::dashboardHooks() == this)
        links::setDashboardHooks(nullptr);
    core::setWorkLogListener(nullptr);
    if (instance() == this)
        instance() = nullptr;
}

frmZMain* frmZMain::current() { return instance(); }

void frmZMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The load runs once the main window has shown the dashboard (it may ask a modal question).
    if (!loaded_) {
        loaded_ = true;
        QTimer::singleShot(0, this, &frmZMain::Form_Load);
    }
}

void frmZMain::Form_Load()
{
    // The flag is set again here so that a direct call also keeps the show from running the load a
    // second time.
    loaded_ = true;
    // The first banner at once, then every gBannerTime seconds.
    rotation_.setCounter(1);
    tmrBanner_Timer();
    tmrBanner_->setInterval(normaliseBannerTime());
    tmrBanner_->start();

    // The work-log list and every stored row.
    const bool compact = compactDashboard();
    // The columns fit the day and the time at the rows' font (WorkDataInsert).
    const int widths[3][2] = {{1100, 1000}, {1000, 800}, {1000, 1200}};
    const ui::ValueKind kinds[3] = {ui::ValueKind::Date, ui::ValueKind::Time, ui::ValueKind::Text};
    data_->setFont(gulimche(compact ? 8 : 9));
    for (int c = 0; c < 3; ++c)
        ui::fitColumn(data_, c, widths[c][compact ? 1 : 0], kinds[c]);
    data_->horizontalHeader()->setFixedHeight(twipsToPixels(300));
    data_->setRowCount(0);
    // Stored rows go through WorkDataInsert, so they get the same trimming, fonts and row heights
    // as new entries.
    for (const WorkLogRow& r : storedWorkLog())
        WorkDataInsert(r.date, r.time, r.text);

    // Tree, logo and the face of the terminal register button by edition.
    tree_->clear();
    const QString& edition = core::G().gEditionName;
    logo_->setPixmap(editionLogo(edition));
    // The logo is placed again at the strip's origin.
    place(logo_, {0, 0, 15360, 1080});
    // Button 8's icon follows the edition.
    work_[8]->setIcon(registerButtonFace(edition));

    // Buttons by edition; the compact editions have a smaller message panel.
    const QList<QRect> places = workButtonPlaces();
    // workButtonPlaces must hold one rectangle per work button, because it is read by the button
    // index.
    for (int i = 0; i < kWorkButtons; ++i)
        place(work_[i], places[i]);
    work_[13]->setText(core::G().gSiteCode == QLatin1String("00543") ? QStringLiteral("Oracle") : QStringLiteral("NEIS"));
    if (compact) {
        // The message panel keeps its position and shrinks from 3855×735 to 3375×615 twips.
        QRect r = places_.value(msg_);
        r.setSize(QSize(3375, 615));
        place(msg_, r);
    }

    // The terminal tree.
    GroupSetting();

    // The version notes once after an update, then the update client.
    if (versionNotesDue(executableName_) && versionNotes_)
        versionNotes_();
    if (updateClientDue(executableName_))
        tmrUpgrade_->start();
}

void frmZMain::place(QWidget* w, const QRect& twips)
{
    // Inserting a widget that is already recorded replaces its rectangle.
    places_.insert(w, twips);
    applyGeometry();
}

QRect frmZMain::designRect(const QWidget* control) const { return places_.value(control); }

void frmZMain::applyGeometry()
{
    // Scale factors in pixels per twip. For example, a window of 1527×900 px gives 0.1 on both
    // axes, so the tree's {135, 825, 3720, 2570} becomes (14, 83, 372, 257).
    const double sx = width() / double(kDesignWidth);
    const double sy = height() / double(kDesignHeight);
    for (auto it = places_.constBegin(); it != places_.constEnd(); ++it) {
        auto* w = const_cast<QWidget*>(it.key());
        const QRect& r = it.value();
        // A left edge at or beyond kHiddenLeft hides the control instead of placing it.
        if (r.left() >= kHiddenLeft) {
            w->hide();
            continue;
        }
        // qMax keeps every control at least one pixel wide and high when a small window rounds a
        // size to zero.
        w->setGeometry(qRound(r.left() * sx), qRound(r.top() * sy), qMax(1, qRound(r.width() * sx)),
                       qMax(1, qRound(r.height() * sy)));
        // Only command buttons are shown again here. Labels and the message panel keep the
        // visibility their own code gives them.
        if (qobject_cast<ui::CommandButton*>(w))
            w->show();
    }
    // Raising the message panel keeps it above the panels and the banner.
    msg_->raise();
}

void frmZMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyGeometry();
}

// --- Work log ---------------------------------------------------------------------------------

void frmZMain::WorkDataInsert(const QString& date, const QString& time, const QString& workText)
{
    const bool compact = compactDashboard();
    // The new row is appended at the end. It becomes the current row and is scrolled to the top,
    // so the newest entry shows.
    const int r = data_->rowCount();
    data_->insertRow(r);
    const QString cells[3] = {date.trimmed(), time.trimmed(), workText.trimmed()};
    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        // The date and time are centred, and the work text is left-aligned.
        item->setTextAlignment((c == 2 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
        item->setFont(gulimche(compact ? 8 : 9));
        data_->setItem(r, c, item);
    }
    data_->setRowHeight(r, twipsToPixels(compact ? 250 : 280));
    data_->setCurrentCell(r, 0);
    data_->scrollToItem(data_->item(r, 0), QAbstractItemView::PositionAtTop);
}

// --- Banner -----------------------------------------------------------------------------------

void frmZMain::tmrBanner_Timer()
{
    const QString file = rotation_.tick();
    // An empty file name or a picture that cannot be loaded keeps the current banner and
    // bannerFile_.
    if (file.isEmpty())
        return;
    const QPixmap picture(file);
    if (picture.isNull())
        return;
    banner_->setPixmap(picture);
    bannerFile_ = file;
}

void frmZMain::restartBannerTimer()
{
    // Stopping and starting again makes the new interval count from now.
    tmrBanner_->stop();
    tmrBanner_->setInterval(normaliseBannerTime());
    tmrBanner_->start();
}

// --- Confirmation message and update client -----------------------------------------------------

void frmZMain::startMsgEnd()
{
    // Restarting on each call makes the panel hide one second after the last call.
    tmrMsgEnd_->stop();
    tmrMsgEnd_->start();
}

void frmZMain::showRemoteReply(const QString& text, bool accepted)
{
    msg_->setText(text);
    // An empty style sheet restores the default colour. Replies that were not accepted show in
    // red.
    msg_->setStyleSheet(accepted ? QString() : QStringLiteral("color: rgb(255, 0, 0);"));
    msg_->show();
    msg_->raise();
    startMsgEnd();
}

void frmZMain::tmrMsgEnd_Timer()
{
    tmrMsgEnd_->stop();
    msg_->hide();
    // The panel is hidden first, then the link layer ends the remote command.
    links::EndRemoteCommand();
}

void frmZMain::tmrUpgrade_Timer()
{
    // Stopping the timer first makes the update client run once only.
    tmrUpgrade_->stop();
    prepareUpdateClient();
}

// --- Tree -------------------------------------------------------------------------------------

void frmZMain::GroupSetting() { treeLogic_->GroupSetting(); }

void frmZMain::GroupSetting_Connect(const QString& termCode, bool connected)
{
    treeLogic_->GroupSetting_Connect(termCode, connected);
}

void frmZMain::rebuildTreeWidgets()
{
    // rows[0] is the root item, and rows 1 to n become its children at index row − 1.
    tree_->clear();
    const QList<TreeRow>& rows = treeLogic_->rows();
    if (rows.isEmpty())
        return;
    auto* root = new QTreeWidgetItem(tree_, {rows.first().text});
    root->setIcon(0, treeIcon(TreeLamp::Root));
    for (int i = 1; i < rows.size(); ++i)
        new QTreeWidgetItem(root, {rows[i].text});
    // Lamps are set after every child exists, because updateLamp finds children by index.
    for (int i = 1; i < rows.size(); ++i)
        updateLamp(i);
    tree_->expandAll();
    tree_->setCurrentItem(root);
}

void frmZMain::updateLamp(int row)
{
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    // Row 0 is the root and has no lamp. Rows outside 1 to childCount are ignored. For example,
    // row 3 maps to child 2.
    if (!root || row < 1 || row > root->childCount())
        return;
    const TreeLamp lamp = treeLogic_->rows()[row].lamp;
    QTreeWidgetItem* item = root->child(row - 1);
    item->setIcon(0, treeIcon(lamp));
    item->setForeground(0, TerminalTree::textColor(lamp));
}

int frmZMain::currentTreeRow() const
{
    QTreeWidgetItem* item = tree_->currentItem();
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    if (!item || !root)
        return -1;
    // The inverse of the row-to-child mapping: the root gives 0, child k gives k + 1, and no
    // current item gives −1.
    return item == root ? 0 : root->indexOfChild(item) + 1;
}

bool frmZMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tree_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Only a right-button release with no other button still held counts. It is consumed even
        // when no menu follows.
        if (me->button() == Qt::RightButton && me->buttons() == Qt::NoButton) {
            if (frmZMenu* menu = VSFGTree_RightClick(me->position().toPoint()))
                menu->popup(me->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

frmZMenu* frmZMain::VSFGTree_RightClick(const QPoint& viewportPos)
{
    // Without an operator grade, nothing happens and the message panel stays where it is.
    if (core::G().gOperatorGrade.isEmpty())
        return nullptr;
    // The confirmation panel comes near the click, whether a menu follows or not.
    const double sx = width() / double(kDesignWidth);
    const double sy = height() / double(kDesignHeight);
    // Converts the click's pixels back to design twips. A zero scale is treated as 1. For example,
    // with a scale of 0.1, x = 50 px gives 500 twips.
    const int x = qRound(viewportPos.x() / (sx > 0 ? sx : 1));
    const int y = qRound(viewportPos.y() / (sy > 0 ? sy : 1));
    const QString& edition = core::G().gEditionName;
    const bool nearer = edition == QLatin1String("VORAN") || edition == QLatin1String("WEX");
    QRect r = places_.value(msg_);
    // The panel's left edge is 200 twips right of the click. Its top is 1000 twips below the click
    // for the two named editions and 2000 otherwise.
    r.moveTopLeft(QPoint(x + 200, kStripHeight + y + (nearer ? 1000 : 2000)));
    place(msg_, r);

    if (!treeLogic_->offersMenu(currentTreeRow()) || !TerminalMenu::popsUp())
        return nullptr;
    // The previous menu is deleted later. menu_ is a QPointer, so it is already null if that menu
    // was deleted.
    if (menu_)
        menu_->deleteLater();
    menu_ = new frmZMenu(this, remoteStart_, [this] {
        const int row = currentTreeRow();
        // The code is read when an item is chosen, not when the menu is made. The root or no
        // current row gives an empty string.
        return row > 0 ? TerminalTree::codeOf(treeLogic_->rows()[row].text) : QString();
    });
    core::trackWindow(menu_);
    return menu_;
}

// --- Buttons ----------------------------------------------------------------------------------

void frmZMain::setLoggedIn(bool loggedIn)
{
    for (int i = 0; i < kTopButtons; ++i)
        top_[i]->setEnabled(topButtonEnabled(i, loggedIn));
    for (int i = 0; i < kWorkButtons; ++i) {
        work_[i]->setEnabled(workButtonEnabled(i, loggedIn));
        // Repainting at once shows the new enabled state without waiting for the event loop.
        work_[i]->repaint();
    }
    // Logging out hides the labels. Only showLoggedIn shows them again.
    if (!loggedIn) {
        loginName_->hide();
        loginDT_->hide();
    }
}

void frmZMain::showLoggedIn(const LastLogin& last)
{
    // Without a last login, the labels keep their current text and visibility, but the buttons
    // still switch to logged in.
    if (last.found) {
        loginName_->setText(last.name);
        loginDT_->setText(last.dateTime);
        loginName_->show();
        loginDT_->show();
    }
    setLoggedIn(true);
}

void frmZMain::showLoggedOut() { setLoggedIn(false); }

void frmZMain::setRemoteStart(TerminalMenu::RemoteStart remoteStart) { remoteStart_ = std::move(remoteStart); }

void frmZMain::setVersionNotesShower(std::function<void()> shower) { versionNotes_ = std::move(shower); }

void frmZMain::SScmdButton_Click(int index) { workButtonAction(index); }

void frmZMain::SScmdTop_Click(int index)
{
    Session* session = Session::current();
    switch (index) {
    case TopLogin:
        // Without a current session, the login and logout buttons do nothing.
        if (session)
            session->requestLogin(Session::Entry::Home);
        break;
    case TopLogout:
        if (session)
            session->logout(Session::Entry::Home);
        break;
    case TopCloseWindows:
        // Every window but the main window and this one.
        if (auto* main = dynamic_cast<SessionView*>(window()))
            main->closeChildWindows(false);
        break;
    default: break;
    }
}

} // namespace shell
