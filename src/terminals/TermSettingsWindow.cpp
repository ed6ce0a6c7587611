/*
 * Binds the terminal settings page's widgets to TermSettingsPage: the constructor builds the
 * settings controls, the terminal list and the button bar, then fills the list. rowToFields asks
 * TermSettingsPage::TermCfgView for the current terminal's values and showValues puts them into
 * the controls. values() reads the controls back into a TermCfgValues, and runButton passes it to
 * TermCfgSave or hands a job to startJob. Option groups and lists carry plain indexes, so the
 * index of an option or entry here is the number TermCfgValues holds and the row stores.
 */
#include "terminals/TermSettingsWindow.h"

#include "core/TimeText.h"
#include "core/WindowRegistry.h"
#include "ui/ButtonArray.h"
#include "ui/FieldWidth.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

CHRONAL_REGISTER_WINDOW(terminals::TermSettingsWindow, "frm단말기환경2")

namespace terminals {

namespace {

// A bare number box: no step buttons, right-aligned, and QSpinBox keeps its value inside [low,
// high], so a value set outside the range is cut to the nearer end.
QSpinBox* numberBox(const QString& name, int low, int high, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// Entries are added in order, so an entry's position is the index that TermCfgValues and the row
// keep.
QComboBox* entryList(const QString& name, const QStringList& entries, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(entries);
    return list;
}

// An option group; its buttons are named "<name>(<index>)" and laid out in a row.
QButtonGroup* optionGroup(const QString& name, const QStringList& captions, QHBoxLayout* row, QWidget* parent)
{
    auto* group = new QButtonGroup(parent);
    group->setObjectName(name);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], parent);
        b->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
        // The button id is the caption's position, which is the index that choose sets and chosen
        // reads back.
        group->addButton(b, i);
        row->addWidget(b);
    }
    // The stretch is always the row's last item; the keypad number box is later inserted just
    // before it.
    row->addStretch();
    return group;
}

void choose(QButtonGroup* group, int id)
{
    // An id with no button leaves the group as it was, so whatever option was checked before stays
    // checked.
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

// checkedId is -1 while no button is checked, which is read as option 0.
int chosen(const QButtonGroup* group) { return qMax(0, group->checkedId()); }

} // namespace

// --- HourMinuteBox ------------------------------------------------------------------------------

HourMinuteBox::HourMinuteBox(QWidget* parent) : ui::ValueBox(QStringLiteral("00:00"), parent) {}

QString HourMinuteBox::fullForm(const QString& text) const
{
    // "HH:mm" is a time of day read as HH:mm:00; the box shows its hours and minutes.
    const QString full = core::timeText(text);
    // The text goes through core::timeText, and its first five characters are kept, so "09:30"
    // comes back as "09:30"; text that timeText rejects gives an empty result, the box's no-value
    // state.
    return full.isEmpty() ? QString() : full.left(5);
}

// --- The page -------------------------------------------------------------------------------------

TermSettingsWindow::TermSettingsWindow(QWidget* parent) : ui::ListEditorWindow(kSettingsPageName, parent)
{
    setWindowTitle(kSettingsPageCaption);
    setSizeTwips(12225, 8355);

    // --- Left column: cards, codes, modes of reading and the relays -------------------------
    for (int i = 0; i < 2; ++i) {
        auto* box = new ui::SelectAllLineEdit(this);
        box->setObjectName(QStringLiteral("txtMCard(%1)").arg(i));
        // The box takes up to 20 characters; the save keeps only the last eight after trimming
        // (adminCardText).
        box->setMaxLength(20);
        ui::fitToValues(box, ui::ValueKind::Card);
        mCard_[i] = box;
    }
    compCode_ = numberBox(QStringLiteral("txtCompCode"), 1, 9999, this);
    // The stored number as it is, also one beyond what the page saves: the save refuses it with
    // the reason, the box never cuts it.
    deviceId_ = numberBox(QStringLiteral("txtDeviceID"), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), this);
    // The first entries come from the default names; showValues rebuilds the list each time a
    // terminal is shown.
    currMode_ = entryList(QStringLiteral("txtCurrMode"), currentModeEntries(TermCfgValues().menu), this);
    r1Type_ = entryList(QStringLiteral("cboR1Type"), relayTypeEntries(), this);
    r2Type_ = entryList(QStringLiteral("cboR2Type"), relayTypeEntries(), this);
    cardFng_ = entryList(QStringLiteral("cboCardFNG"), cardFingerEntries(), this);
    r1Time_ = numberBox(QStringLiteral("txtR1Time"), 0, 99, this);
    r2Time_ = numberBox(QStringLiteral("txtR2Time"), 0, 99, this);
    delay_ = numberBox(QStringLiteral("TDBNTxDelayTime"), 0, 9, this);

    auto* sigRow = new QHBoxLayout;
    sig_ = optionGroup(QStringLiteral("optSig"), {QStringLiteral("저장안함"), QStringLiteral("저장함")}, sigRow, this);
    auto* readTypeRow = new QHBoxLayout;
    readType_ = optionGroup(QStringLiteral("optReadType"), {QStringLiteral("가능함"), QStringLiteral("버튼선택")}, readTypeRow,
                            this);
    auto* readTimeRow = new QHBoxLayout;
    readTime_ = optionGroup(QStringLiteral("optReadTime"),
                            {QStringLiteral("빠름"), QStringLiteral("보통"), QStringLiteral("느림")}, readTimeRow, this);
    auto* cardReadRow = new QHBoxLayout;
    cardRead_ = optionGroup(QStringLiteral("OptCardRead"), {QStringLiteral("카드번호"), QStringLiteral("사원번호")}, cardReadRow,
                            this);
    auto* nandRow = new QHBoxLayout;
    nand_ = optionGroup(QStringLiteral("optNAND"), {QStringLiteral("저장함"), QStringLiteral("저장안함")}, nandRow, this);

    auto* left = new QGridLayout;
    left->setVerticalSpacing(2);
    int r = 0;
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    left->addWidget(label(QStringLiteral("관리자 #1")), r, 0);
    left->addWidget(mCard_[0], r, 1);
    left->addWidget(label(QStringLiteral("회사코드")), r, 2);
    left->addWidget(compCode_, r++, 3);
    left->addWidget(label(QStringLiteral("관리자 #2")), r, 0);
    left->addWidget(mCard_[1], r, 1);
    left->addWidget(label(QStringLiteral("기기코드")), r, 2);
    left->addWidget(deviceId_, r++, 3);
    left->addWidget(label(QStringLiteral("현설정코드")), r, 0);
    left->addWidget(currMode_, r++, 1, 1, 3);
    left->addWidget(label(QStringLiteral("출입통제신호")), r, 0);
    left->addLayout(sigRow, r++, 1, 1, 3);
    left->addWidget(label(QStringLiteral("카드연속사용")), r, 0);
    left->addLayout(readTypeRow, r++, 1, 1, 3);
    left->addWidget(label(QStringLiteral("카드다시읽기")), r, 0);
    left->addLayout(readTimeRow, r++, 1, 1, 3);
    left->addWidget(label(QStringLiteral("카드읽기방식")), r, 0);
    left->addLayout(cardReadRow, r++, 1, 1, 3);
    left->addWidget(label(QStringLiteral("1번 출입문")), r, 0);
    left->addWidget(r1Type_, r, 1);
    left->addWidget(r1Time_, r++, 2);
    left->addWidget(label(QStringLiteral("2번 출입문")), r, 0);
    left->addWidget(r2Type_, r, 1);
    left->addWidget(r2Time_, r++, 2);
    // The card-and-finger choice is loaded and saved, but this page does not offer it.
    QLabel* cardFngLabel = label(QStringLiteral("카드, 지문사용"));
    left->addWidget(cardFngLabel, r, 0);
    left->addWidget(cardFng_, r++, 1, 1, 3);
    cardFngLabel->hide();
    cardFng_->hide();
    left->addWidget(label(QStringLiteral("자료처리방식")), r, 0);
    left->addLayout(nandRow, r++, 1, 1, 3);
    left->addWidget(label(QStringLiteral("신호수신속도")), r, 0);
    left->addWidget(delay_, r++, 1);
    left->setRowStretch(r, 1);

    // --- Right column: the schedule function, the ten modes and the keypad -------------------
    auto* schRow = new QHBoxLayout;
    sch_ = optionGroup(QStringLiteral("OptSch"), {QStringLiteral("사용안함"), QStringLiteral("사용함")}, schRow, this);
    auto* alarmRow = new QHBoxLayout;
    alarm_ = optionGroup(QStringLiteral("OptAlarm"), {QStringLiteral("미사용"), QStringLiteral("종류1"), QStringLiteral("종류2")},
                         alarmRow, this);
    prxKpId_ = numberBox(QStringLiteral("txtPRXkpID"), 1, 2, this);
    // count() - 1 is the position of the trailing stretch that optionGroup added, so the number
    // box lands right after the last option and before the stretch.
    alarmRow->insertWidget(alarmRow->count() - 1, prxKpId_);

    auto* right = new QGridLayout;
    right->setVerticalSpacing(2);
    right->addWidget(label(QStringLiteral("스케줄 기능")), 0, 0);
    right->addLayout(schRow, 0, 1, 1, 3);
    right->addWidget(label(QStringLiteral("출력내용")), 1, 1, Qt::AlignHCenter);
    right->addWidget(label(QStringLiteral("시작")), 1, 2, Qt::AlignHCenter);
    right->addWidget(label(QStringLiteral("종료")), 1, 3, Qt::AlignHCenter);
    for (int i = 0; i < 10; ++i) {
        auto* name = new ui::SelectAllLineEdit(this);
        name->setObjectName(QStringLiteral("txtMenu(%1)").arg(i));
        // Ten characters here, while the row keeps each name as 10 CP949 bytes (menuNamesText).
        name->setMaxLength(10);
        menu_[i] = name;
        right->addWidget(label(QStringLiteral("%1번 모드").arg(i)), 2 + i, 0);
        right->addWidget(name, 2 + i, 1);
        // Mode i owns time boxes 2i and 2i+1, placed in columns 2 (start) and 3 (end); for mode 3,
        // boxes 6 and 7 go to columns 2 and 3 of grid row 5.
        for (int k = 2 * i; k <= 2 * i + 1; ++k) {
            times_[k] = new HourMinuteBox(this);
            times_[k]->setObjectName(QStringLiteral("DTPTime(%1)").arg(k));
            right->addWidget(times_[k], 2 + i, 2 + k - 2 * i);
        }
    }
    right->addWidget(label(QStringLiteral("방범 키패드")), 12, 0);
    right->addLayout(alarmRow, 12, 1, 1, 3);

    auto* settings = new QFrame(this);
    auto* settingsLayout = new QHBoxLayout(settings);
    settingsLayout->setContentsMargins(ui::twipsToPixels(120), ui::twipsToPixels(60), ui::twipsToPixels(120),
                                       ui::twipsToPixels(60));
    settingsLayout->addLayout(left, 1);
    settingsLayout->addLayout(right, 1);

    // --- The list -------------------------------------------------------------------------------
    const Qt::Alignment centre = Qt::AlignHCenter;
    list()->setColumns({{QStringLiteral("단말기코드"), 1400, centre},
                        {QStringLiteral("설 치 장 소"), 3000, Qt::AlignLeft},
                        {QStringLiteral("단말기종류"), 1500, centre},
                        {QStringLiteral("통신규칙"), 3500, Qt::AlignLeft},
                        {QStringLiteral("단말기용도"), 2000, centre}});
    list()->setSortRowLimit(4096);
    list()->setMinimumHeight(ui::twipsToPixels(1200));

    // --- The button bar --------------------------------------------------------------------------
    ui::ButtonArray* b = buttons();
    b->add(SaveButton, QStringLiteral("저장"));
    b->add(CloseButton, QStringLiteral("닫기"));
    const QStringList jobCaptions = {QStringLiteral("전송"), QStringLiteral("확인"), QStringLiteral("PG진입"),
                                     QStringLiteral("시간설정"), QStringLiteral("시간확인")};
    // Button i takes caption i - 2, so button 2 is "전송" and button 6 is "시간확인".
    for (int i = FirstJobButton; i <= LastJobButton; ++i)
        b->add(i, jobCaptions[i - FirstJobButton]);
    // Every button but close is refused to an operator who may only look (grade "2"); index 5
    // is a job here, not the editors' close.
    b->setRights(ui::ButtonArray::Right::Work);
    b->setRight(Close, ui::ButtonArray::Right::Work);
    b->setRight(CloseButton, ui::ButtonArray::Right::Anyone);
    const int side = ui::twipsToPixels(975);
    for (int i : b->indexes())
        b->button(i)->setFixedSize(side, side);
    auto* bottom = new QFrame(this);
    bottom->setFixedHeight(ui::twipsToPixels(1215));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(ui::twipsToPixels(120), 0, ui::twipsToPixels(120), 0);
    // The five job buttons form one group and save and close another.
    bottomLayout->addLayout(b->row({2, 3, 4, 5, 6}, {SaveButton, CloseButton}));

    // The settings and the buttons take their heights; the list takes what the window leaves.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(settings);
    layout->addWidget(list(), 1);
    layout->addWidget(bottom);

    // The list and the first terminal's values are loaded as soon as the page is built.
    TermListView();
}

void TermSettingsWindow::showEvent(QShowEvent* event)
{
    ui::ListEditorWindow::showEvent(event);
    // The page opens centred in the main window's work area.
    if (centred_)
        return;
    // The flag is set before moving, so only the first show centres the frame and later shows keep
    // wherever it was moved. A frame wider than its area is clamped to 0: an area 1000 wide with a
    // frame of 1200 gives -100, which becomes 0.
    centred_ = true;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (QWidget* area = frame->parentWidget())
            frame->move(qMax(0, (area->width() - frame->width()) / 2), qMax(0, (area->height() - frame->height()) / 2));
}

// Any index outside 0-9 gives nullptr.
QLineEdit* TermSettingsWindow::menuBox(int index) const { return index >= 0 && index < 10 ? menu_[index] : nullptr; }

QButtonGroup* TermSettingsWindow::options(const QString& name) const
{
    // A linear search over the seven groups by object name; a name that matches none gives
    // nullptr.
    for (QButtonGroup* g : {sig_, readType_, readTime_, cardRead_, sch_, alarm_, nand_})
        if (g->objectName() == name)
            return g;
    return nullptr;
}

void TermSettingsWindow::TermListView()
{
    list()->setRows(TermSettingsPage::TermListView());
    // With no terminal listed, the controls still have to be reset: rowToFields(-1) shows the
    // defaults, so nothing of a terminal shown earlier remains.
    if (list()->rowCount() == 0) {
        rowToFields(-1);
        return;
    }
    list()->setCurrentRow(0);
    // Rows are sorted by code after the first row is made current; showCurrentRow then shows
    // whichever row is current.
    ui::SortFilledRows(list(), SetColCode, Qt::AscendingOrder);
    showCurrentRow();
}

QString TermSettingsWindow::currentCode() const
{
    const int row = list()->currentRow();
    // An empty code means no terminal is current, and startJob and TermCfgSave both treat it as
    // such.
    return row < 0 ? QString() : list()->cell(row, SetColCode);
}

void TermSettingsWindow::rowToFields(int row)
{
    // No terminal current: a single blank, which finds no row and so shows the defaults.
    showValues(TermSettingsPage::TermCfgView(row < 0 ? QStringLiteral(" ") : list()->cell(row, SetColCode)));
}

void TermSettingsWindow::showValues(const TermCfgValues& v)
{
    for (int i = 0; i < 2; ++i)
        mCard_[i]->setText(v.mCard[i]);
    compCode_->setValue(v.compCode);
    deviceId_->setValue(v.deviceId);
    choose(sig_, v.sig);
    choose(readType_, v.readType);
    choose(readTime_, v.readTime);
    choose(cardRead_, v.cardRead);
    r1Type_->setCurrentIndex(v.r1Type);
    r1Time_->setValue(v.r1Time);
    r2Type_->setCurrentIndex(v.r2Type);
    r2Time_->setValue(v.r2Time);
    choose(sch_, v.sch);
    for (int i = 0; i < 10; ++i)
        menu_[i]->setText(v.menu.value(i));
    for (int k = 0; k < 20; ++k)
        times_[k]->setValue(v.times.value(k));
    choose(alarm_, v.alarm);
    prxKpId_->setValue(v.prxKpId);
    delay_->setValue(v.delay);
    cardFng_->setCurrentIndex(v.cardFng);
    choose(nand_, v.nand);
    // The current-mode entries carry the names of the terminal shown.
    currMode_->clear();
    currMode_->addItems(v.modeEntries());
    currMode_->setCurrentIndex(v.currMode);
}

TermCfgValues TermSettingsWindow::values() const
{
    // The result starts from the defaults; v.menu[i] and v.times[k] below need those defaults to
    // hold at least ten names and twenty times.
    TermCfgValues v;
    for (int i = 0; i < 2; ++i)
        v.mCard[i] = mCard_[i]->text();
    v.compCode = compCode_->value();
    v.deviceId = deviceId_->value();
    // -1 (no entry chosen) is saved as entry 0, and the same holds for the relay and card-finger
    // lists.
    v.currMode = qMax(0, currMode_->currentIndex());
    v.sig = chosen(sig_);
    v.readType = chosen(readType_);
    v.readTime = chosen(readTime_);
    v.cardRead = chosen(cardRead_);
    v.r1Type = qMax(0, r1Type_->currentIndex());
    v.r1Time = r1Time_->value();
    v.r2Type = qMax(0, r2Type_->currentIndex());
    v.r2Time = r2Time_->value();
    v.sch = chosen(sch_);
    for (int i = 0; i < 10; ++i)
        v.menu[i] = menu_[i]->text();
    for (int k = 0; k < 20; ++k)
        v.times[k] = times_[k]->hasValue() ? times_[k]->value() : QString();
    v.alarm = chosen(alarm_);
    v.prxKpId = prxKpId_->value();
    v.delay = delay_->value();
    v.cardFng = qMax(0, cardFng_->currentIndex());
    v.nand = chosen(nand_);
    return v;
}

void TermSettingsWindow::runButton(int index)
{
    switch (index) {
    case SaveButton: {
        const int row = list()->currentRow();
        // With no current row, both the code and the place are empty, and the save ends as NoRow
        // without asking.
        if (TermSettingsPage::TermCfgSave(currentCode(), row < 0 ? QString() : list()->cell(row, SetColPlace), values())
            == TermSettingsPage::Outcome::Invalid) {
            // Only a refused device number moves the focus, putting the operator's cursor on the
            // number to correct.
            deviceId_->setFocus();
            deviceId_->selectAll();
        }
        break;
    }
    case CloseButton: closeWindow(); break;
    // Every other button is a job; startJob does nothing for an empty code or an index with no
    // job, and its result is not used.
    default: TermSettingsPage::startJob(index, currentCode()); break;
    }
}

} // namespace terminals
