/*
 * Builds the three-tab user registration window and wires it to UserMaster for data and decisions,
 * to a policy object for the site's variations, to the jobs object for terminal work and to the
 * enrolment hooks for the scanner. The constructor builds the tabs, loads codes, users and
 * terminals, and then applies the opening mode. Every tab change, whether from tabChanged,
 * termComboChanged or C1Tab_ReCall, goes through tabSwitch, which ends the jobs or starts the job
 * of the new tab. The flag loading_ keeps list changes from refilling the editor row by row. The
 * flags syncTermCombos_ and termComboReady_ decide when the two terminal combos are copied onto
 * each other and when a combo change starts a switch.
 */
#include "users/UserRegisterWindow.h"

#include "configuration/ConfigPanel.h"
#include "configuration/TermEntry.h"
#include "core/Clock.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Rights.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/WindowRegistry.h"
#include "link/FrameRouter.h"
#include "registration/RegEngine.h"
#include "registration/RegTabButtons.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/FieldOrder.h"
#include "ui/FieldWidth.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"
#include "users/RegisterFace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

CHRONAL_REGISTER_WINDOW(users::UserRegisterWindow, "frm사용자등록2")
CHRONAL_REGISTER_SITE_WINDOW(users::UserRegisterWindow, "frm사용자등록3", "frm사용자등록2", "00516")

namespace users {

namespace {

// Every design size in this file is given in twips and passes through here, so the layout follows
// the screen's pixel density.
int px(int twips) { return ui::twipsToPixels(twips); }

const QString kDesignCaption = QStringLiteral("카드사용자 및 단말기 환경설정");
const QString kTermComboHint = QStringLiteral(" 단말기를 선택합니다.");

// The indexes of the buttons in their row, left to right.
const QList<int> kButtonOrder{0, 1, 6, 7, 8, 9, 2, 3, 4};

// The object name matters because widgets are looked up by name; configCombo, for one, finds its
// combo by name with findChild.
QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Only the point size changes; the header keeps its family and weight because its own font is
// copied first.
void headerFontSize(ui::ListGrid* grid, int points)
{
    QFont f = grid->horizontalHeader()->font();
    f.setPointSize(points);
    grid->horizontalHeader()->setFont(f);
}

// Gives a combo the entry text, adding it (in place of an entry added before) when the combo
// lacks it: a code that its table lacks is shown and saved as it stands.
void setComboEntry(QComboBox* combo, const QString& text)
{
    // Example: a combo holding "001-총무부" is given "999-". findText fails, so any entry added
    // earlier (item data true) is removed, "999-" is added with data true and becomes current. The
    // next unknown code replaces it, so at most one added entry stands at a time. Removing from
    // the last index down keeps the remaining indexes valid. An empty text selects the first
    // entry, or none in an empty combo.
    int i = combo->findText(text, Qt::MatchExactly);
    if (i < 0) {
        for (int k = combo->count() - 1; k >= 0; --k)
            if (combo->itemData(k).toBool())
                combo->removeItem(k);
        if (text.isEmpty()) {
            combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
            return;
        }
        combo->addItem(text, true);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
}

} // namespace

UserRegisterWindow::UserRegisterWindow(const QString& systemName, QWidget* parent)
    : ui::ListEditorWindow(systemName, parent)
{
    // 1. Size; the tabs' captions come with the face (step 6).
    setSizeTwips(14895, 9345);
    setWindowTitle(kDesignCaption);
    // The policy must exist before the tabs are built, because buildAllUsersTab reads
    // boundUserList, listName and styleList from it. The lambdas connected during the build call
    // jobs_ and enrolment_.
    policy_ = makeRegisterPolicy(systemName);
    jobs_ = makeRegisterJobs(*this);
    enrolment_ = makeEnrolmentHooks(*this);
    // With this flag true, a tab switch copies the other tab's terminal choice onto the combo of
    // the tab being shown.
    syncTermCombos_ = true;

    // 3, 4. The grids and the fixed lists of the tabs.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("C1Tab"));
    auto* page0 = new QWidget;
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    buildAllUsersTab(page0);
    buildRegistrationTab(page1);
    buildConfigurationTab(page2);
    // The captions stay empty until applyFace sets them from the register face.
    tabs_->addTab(page0, QString());
    tabs_->addTab(page1, QString());
    tabs_->addTab(page2, QString());

    ctTextJob_ = makeLabel(QStringLiteral("ctTextJob"), QString(), this);
    ctTextMsg_ = makeLabel(QStringLiteral("ctTextMsg"), QString(), this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    root->addWidget(tabs_, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(ctTextJob_, 1);
    foot->addWidget(ctTextMsg_, 1);
    root->addLayout(foot);

    // 5. Tab 0 is current.
    tabs_->setCurrentIndex(AllUsersTab);
    // The signal is connected only after tab 0 is made current, so building the window runs no tab
    // switch.
    connect(tabs_, &QTabWidget::currentChanged, this, &UserRegisterWindow::tabChanged);
    // 6. Editor defaults, site and edition.
    applyFace();
    // 7. Codes, the list of every user, the terminals.
    master_.loadCodes();
    // Combo 0 takes the department entries and combo 1 the position entries. Both are read in code
    // order by loadCodes just above.
    for (int i = 0; i < 2; ++i) {
        const QStringList& entries = i == 0 ? master_.deptEntries() : master_.dutyEntries();
        cboField_[i]->addItems(entries);
    }
    // With search false the card and name boxes are no criterion, so every user is listed.
    User_ListView(false);
    fillTermCombos();
    // 8. The scanner.
    enrolment_->setUp();
    // Buttons 7 and 8 depend on gFingerScanner, so they are placed after the scanner set-up, which
    // may change that value. They are placed again after the opening mode.
    placeFingerButtons();
    // 9.
    ctTextJob_->clear();
    ctTextMsg_->clear();
    // From here on, changing a terminal combo runs a tab switch; termComboChanged returns at once
    // while this flag is false.
    termComboReady_ = true;
    // 10, 11.
    applyOpenMode();
    placeFingerButtons();

    // The timer repeats. startTabLock starts it at 1 ms, and its first tick stretches the interval
    // to 500 ms.
    tmrTabVisible.setSingleShot(false);
    connect(&tmrTabVisible, &QTimer::timeout, this, &UserRegisterWindow::tmrTabVisible_Timer);
}

UserRegisterWindow::~UserRegisterWindow()
{
    // The unload: this window's jobs end and its claims go; the links of the main window stay.
    endJobs();
    // endJobs releases the job owner's claims on the router, and this line releases the card
    // check's claims. Other owners' links are left alone.
    links::router().release(cardCheckOwner());
}

// --- Building ------------------------------------------------------------------------------------

void UserRegisterWindow::buildAllUsersTab(QWidget* page)
{
    // The limits follow UserFields::box order: card 8, name 20, the two telephones 20 each, 주민번호
    // 14, EMail 50, address 100, note 100. applyFace later overrides box 5's limit.
    static const int kMaxLength[8] = {8, 20, 20, 20, 14, 50, 100, 100};
    for (int i = 0; i < 11; ++i)
        labels_.append(makeLabel(QStringLiteral("ctTextLabel(%1)").arg(i), QString(), page));
    for (int i = 0; i < 8; ++i) {
        txtField_[i] = new ui::SelectAllLineEdit(page);
        txtField_[i]->setObjectName(QStringLiteral("txtField(%1)").arg(i));
        txtField_[i]->setMaxLength(kMaxLength[i]);
        // The filter handles FocusOut: box 0 is padded to 8 digits, and boxes 2 to 7 turn an empty
        // text into one blank.
        txtField_[i]->installEventFilter(this);
    }
    // Box 2 is sized as a phone box only in applyFace, and not at the student layout, where it
    // holds the student number.
    ui::fitToValues(txtField_[0], ui::ValueKind::Card);
    ui::fitToValues(txtField_[3], ui::ValueKind::Phone);
    for (int i = 0; i < 2; ++i) {
        cboField_[i] = new QComboBox(page);
        cboField_[i]->setObjectName(QStringLiteral("cboField(%1)").arg(i));
    }
    tdbDate_ = new ui::DateBox(page);
    tdbDate_->setObjectName(QStringLiteral("TDBDate"));
    tdbDateOut_ = new ui::DateBox(page);
    tdbDateOut_->setObjectName(QStringLiteral("TDBDateOut"));
    c1Elastic6_ = new QWidget(page);
    c1Elastic6_->setObjectName(QStringLiteral("C1Elastic6"));
    auto* sexRow = new QHBoxLayout(c1Elastic6_);
    sexRow->setContentsMargins(0, 0, 0, 0);
    auto* sexGroup = new QButtonGroup(c1Elastic6_);
    for (int i = 0; i < 2; ++i) {
        optSex_[i] = new QRadioButton(i == 0 ? QStringLiteral("남") : QStringLiteral("여"), c1Elastic6_);
        optSex_[i]->setObjectName(QStringLiteral("Opt성별(%1)").arg(i));
        sexGroup->addButton(optSex_[i], i);
        sexRow->addWidget(optSex_[i]);
    }
    sexRow->addStretch();
    chkOut_ = new QCheckBox(QStringLiteral("퇴사일자"), page);
    chkOut_->setObjectName(QStringLiteral("chkOut"));
    chkDoor_ = new QCheckBox(QStringLiteral("출입통제만 사용"), page);
    chkDoor_->setObjectName(QStringLiteral("chkDoor"));
    chkAutoTime_ = new QCheckBox(QStringLiteral("자유 출.퇴근 사용"), page);
    chkAutoTime_->setObjectName(QStringLiteral("chkAutoTime"));
    // clicked, unlike toggled, is not emitted by setChecked, so showFields filling the editor
    // never runs retireClicked.
    connect(chkOut_, &QCheckBox::clicked, this, &UserRegisterWindow::retireClicked);
    imageUser_ = new QLabel(page);
    imageUser_->setObjectName(QStringLiteral("ImageUser"));
    // The photo box is 1700 by 2100 twips, and every picture is scaled to fill it.
    imageUser_->setFixedSize(px(1700), px(2100));
    imageUser_->setScaledContents(true);
    imageUser_->setFrameShape(QFrame::Box);

    vsfgCard_ = new ui::ListGrid(page);
    vsfgCard_->setObjectName(QStringLiteral("VSFGCard"));
    vsfgCard_->setColumns(
        {{QStringLiteral("순번"), 1000}, ui::GridColumn{QStringLiteral("카드번호"), 1500}.showing(ui::ValueKind::Card)});
    vsfgCard_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsfgCard_->setFixedWidth(px(2900));
    // A double click on a captured card loads that card's user into the editor, or starts a new
    // user with that card (cardGridDoubleClicked).
    connect(vsfgCard_, &QAbstractItemView::doubleClicked, this, &UserRegisterWindow::cardGridDoubleClicked);
    chkCardRead_ = new QCheckBox(QStringLiteral("카드정보"), page);
    chkCardRead_->setObjectName(QStringLiteral("chkCardRead"));
    connect(chkCardRead_, &QCheckBox::clicked, this, [this](bool ticked) { enrolment_->chkCardRead_Click(ticked); });
    ctTextSignal_ = makeLabel(QStringLiteral("ctTextSignal"), QString(), page);
    fingerPanel_ = new QWidget(page);
    fingerPanel_->setObjectName(QStringLiteral("C1Image"));

    // The list: seven columns, multi-row selection for the delete.
    list()->setColumns({ui::GridColumn{QString(), 1200}.showing(ui::ValueKind::Card),
                        {QString(), 2000, Qt::AlignLeft | Qt::AlignVCenter},
                        {QString(), 1500, Qt::AlignLeft | Qt::AlignVCenter},
                        {QString(), 1500, Qt::AlignLeft | Qt::AlignVCenter},
                        ui::GridColumn{QString(), 1500, Qt::AlignLeft | Qt::AlignVCenter}.showing(ui::ValueKind::Phone),
                        ui::GridColumn{QString(), 1500, Qt::AlignLeft | Qt::AlignVCenter}.showing(ui::ValueKind::Phone),
                        ui::GridColumn{QString(), 1200}.showing(ui::ValueKind::Date)});
    // Extended selection lets the delete button act on several rows. The bound list goes back to
    // single selection below.
    list()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (policy_->boundUserList()) {
        // TDBGData: the joined list bound by field name, read-only, one row at a time, always in
        // card order (no header sort).
        list()->setColumns(BoundUserList::columns());
        list()->setSelectionMode(QAbstractItemView::SingleSelection);
        list()->setHeaderSorting(false);
    }
    // The policy names and styles the list after its columns are set, so both kinds of list get
    // the site's look.
    list()->setObjectName(policy_->listName());
    policy_->styleList(list());
    list()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list()->setFixedWidth(px(10935));

    // The buttons: square, in the row 0, 1, 6, 7, 8, 9, 2, 3, 4 and close at the right.
    const QStringList captions{QStringLiteral("신규"), QStringLiteral("검색"),     QStringLiteral("저장"),
                               QStringLiteral("엑셀"), QStringLiteral("삭제"),     QStringLiteral("종료"),
                               QStringLiteral("전체보기"), QStringLiteral("지문등록"), QStringLiteral("지문삭제"),
                               QStringLiteral("지문변경")};
    // A button's index is its caption's position: 0 신규, 1 검색, 2 저장, 3 엑셀, 4 삭제, 5 종료, 6 전체보기, 7
    // 지문등록, 8 지문삭제, 9 지문변경. runButton and placeFingerButtons address buttons by these indexes.
    for (int i = 0; i < captions.size(); ++i)
        buttons()->add(i, captions[i])->setFixedSize(px(855), px(855));

    editorGrid_ = new QGridLayout;
    editorGrid_->setHorizontalSpacing(px(120));
    editorGrid_->setVerticalSpacing(px(60));
    // The photo with the card check's switch under it, the editor beside them.
    auto* photoColumn = new QVBoxLayout;
    photoColumn->addWidget(imageUser_);
    photoColumn->addWidget(chkCardRead_);
    photoColumn->addStretch(1);
    auto* editorRow = new QHBoxLayout;
    editorRow->addLayout(photoColumn);
    editorRow->addLayout(editorGrid_, 1);
    // The list, with the captured cards beside it while the card check runs.
    auto* cardColumn = new QVBoxLayout;
    cardColumn->addWidget(vsfgCard_, 1);
    cardColumn->addWidget(ctTextSignal_);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(list());
    listRow->addLayout(cardColumn);
    listRow->addStretch(1);

    auto* left = new QVBoxLayout;
    // kButtonOrder arranges the buttons 0, 1, 6, 7, 8, 9, 2, 3, 4 from left to right, and Close is
    // placed apart at the right.
    left->addLayout(buttons()->row(kButtonOrder, {Close}));
    left->addLayout(editorRow);
    left->addLayout(listRow, 1);
    // The fingerprint pictures beside all of it, from the top of the page.
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(4, 4, 4, 4);
    h->addLayout(left, 1);
    h->addWidget(fingerPanel_, 0, Qt::AlignTop);
}

void UserRegisterWindow::buildRegistrationTab(QWidget* page)
{
    tdbgSeek_ = new ui::ListGrid(page);
    tdbgSeek_->setObjectName(QStringLiteral("TDBGSeek"));
    // The columns follow SeekColumn. 퇴사구분 and the plain name have width 0 and are hidden, but they
    // stay in each row so sortSeekRows can sort by them.
    tdbgSeek_->setColumns({ui::GridColumn{QStringLiteral("카드번호"), 1100}.showing(ui::ValueKind::Card),
                           {QStringLiteral("사용자명"), 2000, Qt::AlignLeft | Qt::AlignVCenter},
                           {QStringLiteral("지문"), 600},
                           {QStringLiteral("퇴사구분"), 0, Qt::AlignHCenter, true},
                           {QStringLiteral("사용자명"), 0, Qt::AlignHCenter, true}});
    tdbgSeek_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tdbgSeek_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Its headers sort the shared user rows their own way.
    tdbgSeek_->setHeaderSorting(false);
    // Sections are made clickable explicitly, so header clicks still emit sectionClicked now that
    // the grid's own sorting is off.
    tdbgSeek_->horizontalHeader()->setSectionsClickable(true);
    connect(tdbgSeek_->horizontalHeader(), &QHeaderView::sectionClicked, this, &UserRegisterWindow::seekHeaderClicked);
    connect(tdbgSeek_, &QAbstractItemView::doubleClicked, this, &UserRegisterWindow::seekDoubleClicked);
    tdbgSeek_->installEventFilter(this);
    auto* seekCaption = makeLabel(QStringLiteral("TDBGSeekCaption"), QStringLiteral("전체 사용자 현황"), page);

    vsfgDataCard_ = new ui::ListGrid(page);
    vsfgDataCard_->setObjectName(QStringLiteral("VSFGDataCard"));
    vsfgDataCard_->setColumns({{QStringLiteral("등록"), 600},
                               ui::GridColumn{QStringLiteral("카드번호"), 1000}.showing(ui::ValueKind::Card),
                               {QStringLiteral("사용자명"), 1600, Qt::AlignLeft | Qt::AlignVCenter},
                               {QStringLiteral("상태"), 1000},
                               {QStringLiteral("색"), 0, Qt::AlignHCenter, true}});
    // The hidden 색 column, index 4 here and index 3 in VSFGTermCard, is the one handed to
    // setColourColumn.
    vsfgDataCard_->setColourColumn(4);
    vsfgTermCard_ = new ui::ListGrid(page);
    vsfgTermCard_->setObjectName(QStringLiteral("VSFGTermCard"));
    vsfgTermCard_->setColumns({{QStringLiteral("등록"), 600},
                               ui::GridColumn{QStringLiteral("카드번호"), 1000}.showing(ui::ValueKind::Card),
                               {QStringLiteral("사용자명"), 1400, Qt::AlignLeft | Qt::AlignVCenter},
                               {QStringLiteral("색"), 0, Qt::AlignHCenter, true}});
    vsfgTermCard_->setColourColumn(3);
    for (ui::ListGrid* g : {vsfgDataCard_, vsfgTermCard_}) {
        headerFontSize(g, 9);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionMode(QAbstractItemView::ExtendedSelection);
        g->installEventFilter(this);
    }

    cboTerm_[0] = new QComboBox(page);
    cboTerm_[0]->setObjectName(QStringLiteral("cboTerm(0)"));
    ctTextVersion_ = makeLabel(QStringLiteral("ctTextVersion"), QString(), page);
    ctTextCount_ = makeLabel(QStringLiteral("ctTextCount"), QString(), page);
    picConn_ = new QFrame(page);
    picConn_->setObjectName(QStringLiteral("picConn"));
    picConn_->setFrameShape(QFrame::Panel);
    connProgress_ = new QProgressBar(picConn_);
    connProgress_->setTextVisible(false);
    (new QHBoxLayout(picConn_))->addWidget(connProgress_);
    // The connection bar starts hidden. Its visibility is what tmrTabVisible_Timer reads to lock
    // the tabs.
    picConn_->hide();
    pgbSig_ = new QProgressBar(page);
    pgbSig_->setObjectName(QStringLiteral("pgbSig"));
    pgbSig_->setTextVisible(false);
    c1Per_ = makeLabel(QStringLiteral("C1Per"), QStringLiteral("0 %"), page);

    auto* left = new QVBoxLayout;
    left->addWidget(seekCaption);
    left->addWidget(tdbgSeek_, 1);
    auto* right = new QVBoxLayout;
    auto* termRow = new QHBoxLayout;
    termRow->addWidget(cboTerm_[0], 1);
    termRow->addWidget(ctTextVersion_);
    termRow->addWidget(ctTextCount_);
    right->addLayout(termRow);
    right->addWidget(picConn_);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(pgbSig_, 1);
    progressRow->addWidget(c1Per_);
    right->addLayout(progressRow);
    // SScmdRmt: 0 and 1 toward the PC list, 2 to 5 between the lists, 6 to 8 below them.
    sscmdRmt_ = makeRegTabButtons(
        page, [this](const QString& hint) { ctTextJob_->setText(hint); },
        [this](int index) {
            if (jobs_)
                jobs_->SScmdRmt_Release(index);
        });
    // Each column centres buttons first to last between two stretches. For example, column(2, 5)
    // stacks buttons 2 to 5 between the two lists.
    const auto column = [this](int first, int last) {
        auto* v = new QVBoxLayout;
        v->addStretch();
        for (int i = first; i <= last; ++i)
            v->addWidget(sscmdRmt_->button(i));
        v->addStretch();
        return v;
    };
    auto* lists = new QHBoxLayout;
    lists->addLayout(column(0, 1));
    lists->addWidget(vsfgDataCard_, 1);
    lists->addLayout(column(2, 5));
    lists->addWidget(vsfgTermCard_, 1);
    right->addLayout(lists, 1);
    auto* below = new QHBoxLayout;
    below->addStretch();
    below->addWidget(sscmdRmt_->button(6));
    below->addStretch();
    below->addWidget(sscmdRmt_->button(7));
    below->addWidget(sscmdRmt_->button(8));
    right->addLayout(below);
    auto* h = new QHBoxLayout(page);
    h->addLayout(left, 1);
    h->addLayout(right, 2);
}

void UserRegisterWindow::buildConfigurationTab(QWidget* page)
{
    cboTerm_[1] = new QComboBox(page);
    cboTerm_[1]->setObjectName(QStringLiteral("cboTerm(1)"));
    ctTextRTC_ = makeLabel(QStringLiteral("ctTextRTC"), QString(), page);
    picConnCfg_ = new QFrame(page);
    picConnCfg_->setObjectName(QStringLiteral("picConnCfg"));
    picConnCfg_->setFrameShape(QFrame::Panel);
    cfgProgress_ = new QProgressBar(picConnCfg_);
    cfgProgress_->setTextVisible(false);
    (new QHBoxLayout(picConnCfg_))->addWidget(cfgProgress_);
    picConnCfg_->hide();

    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);
    auto* termRow = new QHBoxLayout;
    termRow->addWidget(cboTerm_[1], 1);
    termRow->addWidget(makeLabel(QStringLiteral("lblRTC"), QStringLiteral("단말기 현재시각"), page));
    termRow->addWidget(ctTextRTC_);
    v->addLayout(termRow);
    v->addWidget(picConnCfg_);
    configPanel_ = new ConfigPanel(page);
    v->addWidget(configPanel_, 1);
    // The configuration panel's mouse-up passes through unchanged, index, button and geometry, to
    // the jobs object.
    connect(configPanel_, &ConfigPanel::released, this, [this](int index, int button, int x, int y, int w, int h) {
        jobs_->SScmdConfig_MouseUp(index, button, x, y, w, h);
    });

    // Both terminal combos share the focus hints of eventFilter and the handler termComboChanged.
    for (QComboBox* c : cboTerm_) {
        c->installEventFilter(this);
        connect(c, &QComboBox::currentIndexChanged, this, &UserRegisterWindow::termComboChanged);
    }
}

// The lookup runs under the configuration page only and returns null when no combo there has that
// object name.
QComboBox* UserRegisterWindow::configCombo(const QString& name) const
{
    return tabs_->widget(ConfigurationTab)->findChild<QComboBox*>(name);
}

// The captions, limits and places of the site and the edition.
void UserRegisterWindow::applyFace()
{
    // Tab captions, labels and box sizes all come from one RegisterFace value, so the site and
    // edition decide them together.
    const RegisterFace f = registerFace();
    for (int i = 0; i < 3; ++i)
        tabs_->setTabText(i, f.tabCaptions[i]);
    // Only the unbound list takes the face's headers; the bound list keeps the columns of
    // BoundUserList.
    if (!policy_->boundUserList()) {
        QList<ui::GridColumn> columns = list()->gridModel()->columns();
        for (int c = 0; c < ListColumns; ++c)
            columns[c].caption = f.listHeaders[c];
        list()->setColumns(columns);
    }
    for (int i = 0; i < labels_.size(); ++i)
        labels_[i]->setText(f.labels[i]);
    if (policy_->keepsIssueDateCaption())
        labels_[6]->setText(QStringLiteral("발급일자"));
    // labels_ has 11 entries, indexes 0 to 10. Index 8 labels box 5 and index 6 labels the issue
    // date.
    labels_[8]->setVisible(f.label8Shown);
    // The first telephone box holds the student number at the student layout.
    if (!f.studentNumberLayout)
        ui::fitToValues(txtField_[2], ui::ValueKind::Phone);
    txtField_[5]->setMaxLength(f.box5MaxLength);
    txtField_[5]->setFixedWidth(px(f.box5WidthTwips));
    txtField_[6]->setFixedWidth(px(f.box6WidthTwips));
    chkOut_->setVisible(f.retireShown);
    tdbDateOut_->setVisible(f.retireShown);
    chkDoor_->setVisible(f.doorShown);
    chkAutoTime_->setVisible(f.autoTimeShown);
    c1Elastic6_->setVisible(!f.studentNumberLayout);

    // The editor's rows: label and box pairs in two columns, the long boxes below.
    QGridLayout* g = editorGrid_;
    // Column col of the editor uses grid columns col*2 for the label and col*2+1 for the box. For
    // example, pair(labels_[4], cboField_[0], 0, 1) puts the department label at row 0, column 2,
    // and its combo at column 3.
    auto pair = [g](QLabel* l, QWidget* w, int row, int col) {
        g->addWidget(l, row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    if (f.studentNumberLayout) {
        pair(labels_[0], txtField_[0], 0, 0);
        pair(labels_[4], cboField_[0], 0, 1);
        pair(labels_[1], txtField_[1], 1, 0);
        pair(labels_[2], txtField_[2], 1, 1);
        pair(labels_[7], txtField_[4], 2, 0);
        pair(labels_[3], txtField_[3], 2, 1);
        pair(labels_[6], tdbDate_, 3, 0);
        pair(labels_[5], cboField_[1], 3, 1);
        g->addWidget(c1Elastic6_, 4, 3);
        // This layout names its own Tab order for these seven.
        ui::setFixedTabOrder(this, {txtField_[0], txtField_[1], txtField_[4], txtField_[3], cboField_[0], txtField_[2],
                                    cboField_[1]});
    } else {
        pair(labels_[0], txtField_[0], 0, 0);
        pair(labels_[1], txtField_[1], 0, 1);
        pair(labels_[4], cboField_[0], 1, 0);
        pair(labels_[5], cboField_[1], 1, 1);
        pair(labels_[2], txtField_[2], 2, 0);
        pair(labels_[3], txtField_[3], 2, 1);
        pair(labels_[6], tdbDate_, 3, 0);
        g->addWidget(c1Elastic6_, 3, 3);
        pair(labels_[7], txtField_[4], 4, 0);
    }
    g->addWidget(labels_[8], 5, 0);
    // With the retirement controls shown, box 5 spans one column, leaving columns 2 and 3 to
    // chkOut and TDBDateOut. Without them it spans three columns.
    g->addWidget(txtField_[5], 5, 1, 1, f.retireShown ? 1 : 3, Qt::AlignLeft);
    g->addWidget(chkOut_, 5, 2, Qt::AlignRight);
    g->addWidget(tdbDateOut_, 5, 3);
    g->addWidget(labels_[9], 6, 0);
    // The door flag frees columns 2 and 3 in the same way; box 6 spans three columns when chkDoor
    // is hidden.
    g->addWidget(txtField_[6], 6, 1, 1, f.doorShown ? 1 : 3, Qt::AlignLeft);
    g->addWidget(chkDoor_, 6, 2);
    g->addWidget(chkAutoTime_, 6, 3);
    g->addWidget(labels_[10], 7, 0);
    g->addWidget(txtField_[7], 7, 1, 1, 3);
}

void UserRegisterWindow::placeFingerButtons()
{
    // Capture and fingerprint delete (7 and 8) are shown only for scanner 1 or 2, and the move
    // button 9 only at site code "00516".
    const int scanner = core::G().gFingerScanner;
    for (int i : {7, 8})
        buttons()->button(i)->setVisible(scanner == 1 || scanner == 2);
    buttons()->button(9)->setVisible(core::G().gSiteCode == QLatin1String("00516"));
}

// --- Terminal combos and the opening mode --------------------------------------------------------

void UserRegisterWindow::fillTermCombos()
{
    const QStringList entries = termComboEntries();
    // When there are no terminal entries, both combos keep whatever they held, and termCode reads
    // from that.
    if (entries.isEmpty())
        return;
    // Both combos receive the same list in the same order, which lets copyTermSelection copy by
    // index.
    for (QComboBox* c : cboTerm_) {
        c->clear();
        c->addItems(entries);
        c->setCurrentIndex(0);
    }
}

QString UserRegisterWindow::termCode(int index) const { return termCodeOfEntry(cboTerm_[index]->currentText()); }

void UserRegisterWindow::selectTermCode(QComboBox* combo, const QString& code)
{
    // The entries are chosen one after another from the first; the search stops at the code,
    // or leaves the last entry chosen.
    for (int i = 0; i < combo->count(); ++i) {
        combo->setCurrentIndex(i);
        // Each setCurrentIndex emits currentIndexChanged. applyOpenMode clears termComboReady_
        // before calling this, so the search starts no tab switch. An empty combo is left
        // unchanged.
        if (termCodeOfEntry(combo->itemText(i)) == code)
            return;
    }
}

void UserRegisterWindow::copyTermSelection(QComboBox* from, QComboBox* to)
{
    // Copying a selection is no choice of the operator's: it runs no tab switch of its own.
    const QSignalBlocker block(to);
    // Copying by index relies on both combos holding the same entries, which fillTermCombos
    // ensures.
    to->setCurrentIndex(from->currentIndex());
}

void UserRegisterWindow::applyOpenMode()
{
    const OpenMode mode = OpenMode::parse(core::G().gRegOpenMode);
    // The all-tabs mode keeps the construction's state: tab 0 current, every tab enabled and the
    // design caption.
    if (mode.kind == OpenMode::Kind::AllTabs)
        return;
    // With both flags false, the selections below start no switch, and the switch that
    // setCurrentIndex runs does not copy one combo over the other.
    syncTermCombos_ = false;
    termComboReady_ = false;
    if (mode.kind == OpenMode::Kind::Registration) {
        // At the registration opening, the configuration combo follows the registration combo's
        // chosen terminal.
        selectTermCode(cboTerm_[0], mode.termCode);
        copyTermSelection(cboTerm_[0], cboTerm_[1]);
    } else if (mode.kind == OpenMode::Kind::Configuration) {
        selectTermCode(cboTerm_[1], mode.termCode);
    }
    // The tab first (its switch runs), then the tabs out of use: Qt would move the current tab
    // off a tab that goes out of use.
    tabs_->setCurrentIndex(mode.firstTab());
    for (int t : mode.tabsOutOfUse())
        tabs_->setTabEnabled(t, false);
    // Making the current tab current once more runs no switch; the switch's last step stands.
    syncTermCombos_ = true;
    termComboReady_ = true;
    setWindowTitle(mode.caption());
}

void UserRegisterWindow::termComboChanged()
{
    if (!termComboReady_)
        return;
    // Clearing the flag keeps the operator's choice in this combo. Otherwise tabSwitch would copy
    // the other combo over it. tabSwitch sets the flag again at its end.
    syncTermCombos_ = false;
    tabSwitch();
}

// --- The tab switch --------------------------------------------------------------------------

void UserRegisterWindow::tabChanged(int index)
{
    // While a job holds the tabs, any other tab is switched back. The signal is blocked so the
    // return neither calls this slot again nor runs a switch.
    if (tabsLocked_ && index != shownTab_) {
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(shownTab_);
        return;
    }
    shownTab_ = index;
    tabSwitch();
}

void UserRegisterWindow::C1Tab_ReCall()
{
    // The tab asks its own terminal again: only the operator chooses another one, so the
    // registration tab's terminal is not copied over the configuration tab's.
    syncTermCombos_ = false;
    tabSwitch();
}

void UserRegisterWindow::endJobs()
{
    // This ends the terminal job first and then releases the job owner's router claims. Both the
    // destructor and the all-users tab rely on it.
    jobs_->endJob();
    links::router().release(jobOwner());
}

void UserRegisterWindow::tabSwitch()
{
    // Each tab refreshes its own data. The all-users tab ends any job and reloads every user. The
    // registration tab copies the terminal from the configuration combo, fills the user list,
    // clears both card lists, loads the terminal's list and sorts by card. The configuration tab
    // copies the other way and reads its view.
    const int tab = tabs_->currentIndex();
    if (tab == AllUsersTab) {
        endJobs();
        User_ListView(false);
        // The scanner-2 fingerprint pictures are shown on the all-users tab only when
        // gFingerScanner is 2.
        enrolment_->showDigentPictures(core::G().gFingerScanner == 2);
    } else if (tab == RegistrationTab) {
        if (syncTermCombos_)
            copyTermSelection(cboTerm_[1], cboTerm_[0]);
        User_FNGUserList();
        jobs_->resetRegistrationJob();
        vsfgDataCard_->setRows({});
        vsfgTermCard_->setRows({});
        jobs_->User_RegListView(termCode(0));
        seekHeaderClicked(SeekCard);
        enrolment_->showDigentPictures(false);
    } else {
        if (syncTermCombos_)
            copyTermSelection(cboTerm_[0], cboTerm_[1]);
        jobs_->User_CfgView(termCode(1));
        enrolment_->showDigentPictures(false);
    }
    // The flag is restored whatever suppressed it, so the next switch copies the combos again.
    syncTermCombos_ = true;
    jobs_->stopTermClock();

    // The registration tab starts a version check on its terminal and the configuration tab an
    // environment read. The all-users tab starts no job.
    if (tab == RegistrationTab) {
        ctTextVersion_->setText(QStringLiteral("Version Checking..."));
        ctTextCount_->clear();
        startJob(QStringLiteral("버전확인"), termCode(0));
    } else if (tab == ConfigurationTab) {
        // Only at site code "00543" is gSignalRequest cleared and the extra timer started before
        // the configuration read.
        if (core::G().gSiteCode == QLatin1String("00543")) {
            core::G().gSignalRequest = false;
            jobs_->start00543Timer();
        }
        ctTextRTC_->setText(QStringLiteral("Date/Time Checking..."));
        startJob(QStringLiteral("환경읽기"), termCode(1));
    }
}

void UserRegisterWindow::startJob(const QString& jobName, const QString& code)
{
    bool termOk = true;
    bool deviceOk = true;
    bool sigOk = true;
    // job_ is reset first, so no value from an earlier job carries into this one.
    job_ = JobStart();
    job_.jobName = jobName;
    job_.termInfo = core::GetTermInfo(code, &termOk);
    job_.deviceNo = core::GetTermDeviceNo(code, &deviceOk).toInt();
    // The frame-end interval and its tick count both come from the terminal's signal time, through
    // frameEndTiming.
    const FrameEndTiming timing = frameEndTiming(core::GetTermSigTime(code, &sigOk));
    job_.frameEndIntervalMs = timing.intervalMs;
    job_.frameEndTicks = timing.ticks;
    if (!termOk || !deviceOk || !sigOk) {
        // A terminal that cannot be read: the window's own job ends; the switch goes on.
        core::WriteErrLog(kRegisterWindowName, QStringLiteral("C1Tab_Click"), core::kUnnumberedError,
                          QStringLiteral("terminal ") + code + QStringLiteral(" could not be read"));
        endJobs();
    }
    // User_CommOpen runs in every case, including after a failed read, with job_ as filled above.
    jobs_->User_CommOpen(job_);
}

void UserRegisterWindow::showJobDisplay(const RegDisplay& d)
{
    ctTextMsg_->setText(d.ctTextMsg);
    ctTextVersion_->setText(d.ctTextVersion);
    ctTextCount_->setText(d.ctTextCount);
    ctTextRTC_->setText(d.ctTextRTC);
    // A maximum of at least 1 keeps the bar's range valid when the job reports 0, and the value is
    // clamped into that range.
    pgbSig_->setMaximum(qMax(1, d.pgbSigMax));
    pgbSig_->setValue(qBound(0, d.pgbSigValue, pgbSig_->maximum()));
    c1Per_->setText(d.C1Per);
    // The fraction becomes a rounded percentage, clamped to 0..100. For example, barFraction 0.375
    // gives 37.5 + 0.5 = 38.0, so 38. Both connection bars show the same value.
    const int fraction = qBound(0, int(d.barFraction * 100 + 0.5), 100);
    connProgress_->setValue(fraction);
    cfgProgress_->setValue(fraction);
    picConn_->setVisible(d.connBarShown);
    picConnCfg_->setVisible(d.cfgBarShown);
}

// --- The tab lock ----------------------------------------------------------------------------------

void UserRegisterWindow::startTabLock()
{
    // Only sites whose policy locks tabs during a job start the watch. start(1) makes the first
    // check run almost at once.
    if (policy_->locksTabsDuringJob())
        tmrTabVisible.start(1);
}

void UserRegisterWindow::tmrTabVisible_Timer()
{
    tmrTabVisible.setInterval(500);
    // isHidden reports only an explicit hide. The lock therefore holds while the bar is shown,
    // even when its page is not the current one. The timer stops once the bar is hidden.
    tabsLocked_ = !picConn_->isHidden();
    if (!tabsLocked_)
        tmrTabVisible.stop();
}

// --- Tab 0: list and editor ---------------------------------------------------------------------

void UserRegisterWindow::User_ListView(bool search)
{
    if (policy_->boundUserList()) {
        // The bound list: one statement, its rows as they come; a statement that fails (logged)
        // leaves list and editor as they are.
        QSqlQuery q;
        if (!boundList_.User_UserListView(q, search, txtField_[0]->text(), txtField_[1]->text()))
            return;
        loading_ = true;
        list()->load(q);
        // The first row becomes current, or none when the statement returned no row.
        list()->setCurrentRow(list()->rowCount() > 0 ? 0 : -1);
        loading_ = false;
        User_EditFromList();
        return;
    }
    // The rows of the criteria in the boxes; a list that cannot be read (logged) leaves the list
    // and the editor as they are. The editor is filled once, at the end.
    bool ok = true;
    // The boxes are passed raw; UserMaster trims them. With ok false, the list and the editor keep
    // their rows and values.
    QList<QStringList> rows = master_.User_ListView(search, txtField_[0]->text(), txtField_[1]->text(), &ok);
    if (!ok)
        return;
    loading_ = true;
    // loading_ stops rowToFields from refilling the editor for every row change during the load
    // and sort.
    list()->setRows(std::move(rows));
    if (list()->rowCount() > 0) {
        list()->setCurrentRow(0);
        // The rows are sorted by card after the first row is made current, so the current row is
        // whichever one sorting leaves current.
        ui::SortFilledRows(list(), ColCard, Qt::AscendingOrder);
    } else {
        User_EditClear();
    }
    loading_ = false;
    User_EditFromList();
}

void UserRegisterWindow::User_ListRequery(const QString& mode)
{
    // The editor's card is read before the reload so its row can be found again in the new rows.
    const QString card = txtField_[0]->text().trimmed();
    loading_ = true;
    if (mode == QLatin1String("DELETE")) {
        // DELETE removes only the current row from the grid and does not query again. Any other
        // mode runs the bound statement again.
        if (list()->currentRow() >= 0)
            list()->removeRow(list()->currentRow());
    } else {
        QSqlQuery q;
        if (boundList_.requery(q))
            list()->load(q);
    }
    list()->setCurrentRow(BoundUserList::positionOf(*list()->gridModel(), card));
    loading_ = false;
    User_EditFromList();
}

// On the bound list, a fingerprint change reloads the whole list. The unbound list updates only
// the current row.
void UserRegisterWindow::fingerprintsChanged()
{
    if (policy_->boundUserList()) {
        User_ListRequery(QStringLiteral("Requery"));
        return;
    }
    const int row = list()->currentRow();
    if (row < 0)
        return;
    // Only the name cell changes, because it carries the count text. With scanner 1 or 2 that cell
    // is the name padded and cut to 16 CP949 bytes, followed by the two-character count.
    const QStringList cells = master_.listRow(list()->cell(row, ColCard));
    if (!cells.isEmpty())
        list()->setCell(row, ColName, cells[ColName]);
}

void UserRegisterWindow::rowToFields(int row)
{
    (void)row;
    // The row argument is unused: the editor always follows the list's current row, except while a
    // load runs.
    if (!loading_)
        User_EditFromList();
}

void UserRegisterWindow::User_EditClear()
{
    showFields(master_.User_EditClear());
    txtField_[0]->setFocus();
}

void UserRegisterWindow::User_EditFromList()
{
    const int row = list()->currentRow();
    if (row < 0) {
        User_EditClear();
    } else {
        UserFields f;
        // The list's department and position cells decide the combo entries, so the editor shows
        // what the list shows.
        if (master_.readUser(list()->cell(row, ColCard), &f, list()->cell(row, ColDept), list()->cell(row, ColDuty))) {
            showFields(f);
            showPhoto(f.box[1], true);
        } else {
            User_EditClear();
            showPhoto(QString(), false);
        }
        // These record the card and name last loaded. saveUser hands loadedCardNo_ to
        // User_UserSave. They are updated only when a row is current.
        loadedCardNo_ = txtField_[0]->text().trimmed();
        loadedUserName_ = txtField_[1]->text().trimmed();
    }
    // The fingerprint pictures follow the editor after every fill, including a cleared one.
    enrolment_->User_FNGImageShow();
}

void UserRegisterWindow::showPhoto(const QString& userName, bool found)
{
    // The box is cleared first, so a missing or unreadable picture leaves it empty rather than
    // showing the previous user.
    imageUser_->clear();
    if (!found)
        return;
    const QString file = photoFile(userName);
    QPixmap picture;
    if (!file.isEmpty() && picture.load(file))
        imageUser_->setPixmap(picture);
}

UserFields UserRegisterWindow::fields() const
{
    UserFields f;
    // The texts are taken as typed. UserFields::card and name trim them, and User_UserSave applies
    // its own checks.
    for (int i = 0; i < 8; ++i)
        f.box[i] = txtField_[i]->text();
    f.dept = cboField_[0]->currentText();
    f.duty = cboField_[1]->currentText();
    f.issueDate = tdbDate_->value();
    f.sex = optSex_[1]->isChecked() ? 1 : 0;
    f.retired = chkOut_->isChecked();
    f.retireDate = tdbDateOut_->value();
    f.door = chkDoor_->isChecked();
    f.autoTime = chkAutoTime_->isChecked();
    return f;
}

void UserRegisterWindow::showFields(const UserFields& f)
{
    for (int i = 0; i < 8; ++i)
        txtField_[i]->setText(f.box[i]);
    setComboEntry(cboField_[0], f.dept);
    setComboEntry(cboField_[1], f.duty);
    tdbDate_->setValue(f.issueDate);
    // Any sex value other than 0 selects "여".
    optSex_[f.sex == 0 ? 0 : 1]->setChecked(true);
    chkOut_->setChecked(f.retired);
    tdbDateOut_->setValue(f.retireDate);
    // The retirement date can be edited only while the retirement box is ticked, matching
    // retireClicked.
    tdbDateOut_->setEnabled(f.retired);
    chkDoor_->setChecked(f.door);
    chkAutoTime_->setChecked(f.autoTime);
}

void UserRegisterWindow::retireClicked(bool ticked)
{
    if (ticked) {
        tdbDateOut_->setEnabled(true);
        // Ticking shows today's date, unless the card is already retired in the database; then its
        // stored date replaces it. For example, "1||<date>" gives field 1 "1" and field 2 the
        // date.
        tdbDateOut_->setDate(core::now().date());
        // The retirement of the card in the editor, the user being edited.
        const QString info = UserMaster::User_RetireInfo(txtField_[0]->text().trimmed());
        if (core::GetField(info, 1) == QLatin1String("1"))
            tdbDateOut_->setValue(core::GetField(info, 2));
    } else {
        tdbDateOut_->setEnabled(false);
        // Unticking restores "2000-01-01", which stands for no retirement date.
        tdbDateOut_->setValue(kNoRetireDate);
    }
}

void UserRegisterWindow::cardGridDoubleClicked()
{
    const int row = vsfgCard_->currentRow();
    if (row < 0)
        return;
    // Column 1 of VSFGCard holds the card number; column 0 is the sequence number.
    const QString card = vsfgCard_->cell(row, 1);
    UserFields f;
    // A stored card fills the editor from the database. An unknown card clears the editor and
    // keeps the card in box 0, ready for a new user.
    if (master_.readUser(card, &f)) {
        f.box[0] = card;
        showFields(f);
    } else {
        User_EditClear();
        txtField_[0]->setText(card);
    }
}

bool UserRegisterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 8; ++i) {
            if (watched != txtField_[i])
                continue;
            if (i == 0) {
                // Padding happens on every FocusOut: "1234" becomes "00001234", and a blank text
                // stays as it is. At site code "00516" leaving the card box also stops the desk
                // reader.
                txtField_[0]->setText(padCardNumber(txtField_[0]->text()));
                if (core::G().gSiteCode == QLatin1String("00516"))
                    enrolment_->stopDeskReader();
            } else if (i >= 2) {
                // Box 1, the name, is left as typed. Boxes 2 to 7 turn an empty text into one
                // blank.
                txtField_[i]->setText(blankToSpace(txtField_[i]->text()));
            }
        }
        // Leaving the seek list or a list of cards leaves one blank in the hint line. Leaving a
        // terminal combo empties it.
        if (watched == tdbgSeek_ || watched == cboTerm_[0] || watched == cboTerm_[1])
            ctTextJob_->setText(watched == tdbgSeek_ ? QStringLiteral(" ") : QString());
        if (watched == vsfgDataCard_ || watched == vsfgTermCard_)
            ctTextJob_->setText(QStringLiteral(" "));
    } else if (event->type() == QEvent::FocusIn) {
        if (watched == vsfgDataCard_)
            ctTextJob_->setText(QStringLiteral(" 선택된 단말기에 저장된 사용자 정보를 확인합니다."));
        else if (watched == vsfgTermCard_)
            ctTextJob_->setText(QStringLiteral(" 선택된 단말기에 저장된 내용을 표시합니다. PC 사용자 현황의 정보와 비교하십시오."));
        else if (watched == tdbgSeek_)
            ctTextJob_->setText(kSeekHint);
        else if (watched == cboTerm_[0] || watched == cboTerm_[1])
            ctTextJob_->setText(kTermComboHint);
    }
    // Every event still reaches the base class, so these focus handlers never consume one.
    return ui::ListEditorWindow::eventFilter(watched, event);
}

// --- Tab 0: buttons -----------------------------------------------------------------------------

void UserRegisterWindow::runButton(int index)
{
    switch (index) {
    case New:
        if (policy_->startsDeskReader())
            enrolment_->startDeskReader();
        User_EditClear();
        break;
    case Search:
    // 전체보기 (6) and 검색 share the list load: only 검색 applies the card and name boxes as criteria.
    case 6: User_ListView(index == Search); break;
    case Save: saveUser(); break;
    // The Excel list comes from the bound list's own query, or from the query of the last load
    // that UserMaster kept.
    case Excel:
        if (policy_->boundUserList())
            boundList_.exportList();
        else
            master_.exportList();
        break;
    case Delete: deleteUsers(); break;
    case Close: closeWindow(); break;
    case 7: captureFingerprint(); break;
    case 8: deleteFingerprints(); break;
    case 9: moveFingerprints(); break;
    default: break;
    }
}

void UserRegisterWindow::saveUser()
{
    UserFields f = fields();
    const UserMaster::SaveResult r = master_.User_UserSave(f, loadedCardNo_);
    // The save may turn empty phone boxes into one blank in f, so the boxes take f's values
    // whatever the outcome.
    txtField_[2]->setText(f.box[2]);
    txtField_[3]->setText(f.box[3]);
    if (r.outcome == UserMaster::Outcome::Invalid) {
        txtField_[0]->setFocus();
        return;
    }
    // Duplicates and failures leave the editor as typed so the operator can correct it.
    if (!r.reloadEditor())
        return;
    if (policy_->boundUserList()) {
        if (r.outcome == UserMaster::Outcome::Inserted || r.outcome == UserMaster::Outcome::Updated)
            User_ListRequery(QStringLiteral("Requery"));
        else
            User_EditFromList();
        return;
    }
    loading_ = true;
    const int current = list()->currentRow();
    // An insert adds a row. An update with no current row also adds one, and otherwise replaces
    // the current row. Declined and Ambiguous change no row, but the refill below replaces unsaved
    // edits with stored values.
    if (r.outcome == UserMaster::Outcome::Inserted || (r.outcome == UserMaster::Outcome::Updated && current < 0)) {
        list()->setCurrentRow(list()->appendRow(r.cells));
    } else if (r.outcome == UserMaster::Outcome::Updated) {
        list()->setRow(current, r.cells);
    }
    loading_ = false;
    User_EditFromList();
}

QList<int> UserRegisterWindow::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : list()->selectionModel()->selectedRows())
        rows << i.row();
    // Sorting ascending lets deleteUsers remove rows from the last to the first.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void UserRegisterWindow::deleteUsers()
{
    QList<int> rows = policy_->deletesSelectedRows() ? selectedRows() : QList<int>();
    // Several rows count only when the policy allows multi-row delete and at least two are
    // selected. Otherwise the current row alone is deleted.
    if (rows.size() < 2) {
        rows.clear();
        if (list()->currentRow() >= 0)
            rows << list()->currentRow();
    }
    if (rows.isEmpty())
        return;
    QStringList cards;
    for (int r : rows)
        cards << list()->cell(r, ColCard);
    // UserMaster asks the questions and writes the data. Any outcome other than Deleted leaves the
    // grid untouched.
    if (master_.deleteUsers(cards) != UserMaster::Outcome::Deleted)
        return;
    if (policy_->boundUserList()) {
        User_ListRequery(QStringLiteral("DELETE"));
        return;
    }
    loading_ = true;
    // Removing from the highest index keeps the lower indexes valid. For example, rows 2, 5 and 7
    // go in the order 7, 5, 2, and row min(2, rowCount-1) becomes current. An emptied list gives
    // -1, and the editor is cleared.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        list()->removeRow(*it);
    list()->setCurrentRow(qMin(rows.first(), list()->rowCount() - 1));
    loading_ = false;
    User_EditFromList();
}

void UserRegisterWindow::deleteFingerprints()
{
    const int row = list()->currentRow();
    if (row < 0)
        return;
    const QString card = list()->cell(row, ColCard);
    if (master_.deleteFingerprints(card) != UserMaster::Outcome::Deleted)
        return;
    // The grid's count text and the pictures are refreshed only after a delete that went through.
    fingerprintsChanged();
    enrolment_->User_FNGImageShow();
}

void UserRegisterWindow::captureFingerprint()
{
    const int row = list()->currentRow();
    if (row < 0)
        return;
    // captureSlot has already shown "지문개수 초과" when it returns -1, that is, when the card holds 8
    // or more fingerprints.
    const int slot = UserMaster::captureSlot(list()->cell(row, ColCard));
    if (slot < 0)
        return;
    // Scanner 1 extracts a template without a slot. Scanner 2 captures into the card's next slot.
    // Any other scanner value does nothing.
    if (core::G().gFingerScanner == 1)
        enrolment_->ExtractTemplate();
    else if (core::G().gFingerScanner == 2)
        enrolment_->User_FNGCaptureDigent(slot);
}

void UserRegisterWindow::moveFingerprints()
{
    // An empty target means Cancel, or a wrong card already reported by askMoveTarget, so nothing
    // moves.
    const QString target = UserMaster::askMoveTarget(txtField_[0]->text(), txtField_[1]->text());
    if (!target.isEmpty())
        enrolment_->User_FNGMove(target);
}

// --- Tab 1: the users with their fingerprint counts ----------------------------------------------

void UserRegisterWindow::User_FNGUserList() { tdbgSeek_->setRows(UserMaster::User_FNGUserList()); }

void UserRegisterWindow::seekHeaderClicked(int column)
{
    QList<QStringList> rows;
    for (int r = 0; r < tdbgSeek_->rowCount(); ++r)
        rows << tdbgSeek_->gridModel()->row(r);
    // Columns other than 0 and 1 sort nothing, and an empty list is left as it is. After a sort
    // the first row becomes current.
    if (!UserMaster::sortSeekRows(rows, column) || rows.isEmpty())
        return;
    tdbgSeek_->setRows(std::move(rows));
    tdbgSeek_->setCurrentRow(0);
}

void UserRegisterWindow::seekDoubleClicked()
{
    // Adding the chosen users to the registration lists needs the work right. Without it the
    // double click does nothing.
    if (!core::requireRight(core::Need::Work))
        return;
    jobs_->User_RegDataAdd(1);
}

// --- Closing ------------------------------------------------------------------------------------

void UserRegisterWindow::closeEvent(QCloseEvent* event)
{
    // The close request is always granted: the scanner goes, then the stored settings come back
    // (also gFingerScanner after a probe lowered it).
    enrolment_->release();
    QString error;
    // A settings reload that fails is only logged; the window still closes.
    if (!core::LoadSettings(&error))
        core::WriteErrLog(kRegisterWindowName, QStringLiteral("Form_QueryUnload"), core::kUnnumberedError, error);
    ui::ListEditorWindow::closeEvent(event);
}

} // namespace users
