/*
 * Builds and runs a settings panel that shows a PC side (side 0) and a terminal side (side 1) in
 * twin grids, one Controls set per side. The constructor builds both sides through Builder in tab
 * order, then applies the default layout. applyLayout shows or hides labels, widgets and one
 * command button by family (byte or ASCII), and it refills lists. read and write move one side's
 * values between its widgets and cfg::Side. setLabelColours and labelColour colour the PC side's
 * captions or its advertisement box. eventFilter restyles the five command buttons and emits
 * released for each mouse release.
 */
#include "configuration/ConfigPanel.h"

#include "link/proto/Frames.h"
#include "ui/FieldWidth.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace users {

namespace {

// Option buttons of one group; -1 when none is selected.
struct Options {
    QButtonGroup* group = nullptr;
    QList<QRadioButton*> buttons;
    QWidget* box = nullptr;

    // The button ids are the indices given in options(), so this is the selected option's index,
    // or -1 when none is checked.
    int selected() const { return group->checkedId(); }
    // Any n outside 0..size−1 (for example -1) clears the group. Exclusivity is dropped for this
    // because an exclusive group will not let its checked button be unchecked, and it is restored
    // afterwards.
    void select(int n)
    {
        if (n >= 0 && n < buttons.size()) {
            buttons[n]->setChecked(true);
            return;
        }
        group->setExclusive(false);
        for (QRadioButton* b : buttons)
            b->setChecked(false);
        group->setExclusive(true);
    }
};

// The height of the fields of a settings row, that of an option row: the 23 rows of a side fit
// the tab at the program's font.
constexpr int kRowHeight = 20;

// named("txtIP", 1, 2) gives "txtIPTerm(2)"; named("txtIP", 0) gives "txtIP".
QString named(const char* name, int side, int element = -1)
{
    QString n = QString::fromUtf8(name) + (side == 1 ? QStringLiteral("Term") : QString());
    return element >= 0 ? n + QStringLiteral("(%1)").arg(element) : n;
}

// An index outside the list leaves nothing selected. For example, a stored 5 in a three-entry list
// shows blank.
void setIndex(QComboBox* c, int i) { c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1); }

// A refill always ends with no selection, so an index picked before the refill is lost.
void fill(QComboBox* c, const QStringList& entries)
{
    c->clear();
    c->addItems(entries);
    c->setCurrentIndex(-1);
}

} // namespace

// DTPTime holds the start of mode k at 2k and its end at 2k+1.
struct ConfigPanel::Controls {
    std::array<QLineEdit*, 2> txtMCard{};
    QLineEdit *txtCompCode = nullptr, *txtDeviceID = nullptr;
    QComboBox* txtCurrMode = nullptr;
    QLineEdit* txtBackLight = nullptr;
    QCheckBox* chk아이콘한글 = nullptr;
    Options optSig, optReadType, optReadTime, OptCardRead, optNAND, OptSch, OptAlarm;
    QLineEdit *txtServerIP = nullptr, *txtServerPort = nullptr;
    std::array<QLineEdit*, 3> txtIP{};
    QCheckBox* chkDHCP = nullptr;
    QLineEdit* TDBNTxDelayTime = nullptr;
    QComboBox *cboR1Type = nullptr, *cboR2Type = nullptr;
    QLineEdit *txtR1Time = nullptr, *txtR2Time = nullptr;
    std::array<QLineEdit*, 3> txt광고{};
    QCheckBox* chk광고 = nullptr;
    QComboBox* cbo시간위치 = nullptr;
    QLineEdit* txt시간보정 = nullptr;
    QComboBox* cboCardFNG = nullptr;
    QLineEdit* txtModeTime = nullptr;
    std::array<QLineEdit*, cfg::kModes> txtMenu{};
    std::array<QTimeEdit*, 2 * cfg::kModes> DTPTime{};
    std::array<QCheckBox*, cfg::kModes> chkMenu{};
    QLineEdit* txtPRXkpID = nullptr;
    QComboBox* cbo주장치 = nullptr;
    QCheckBox *chk근태연동 = nullptr, *chk경계그림 = nullptr;
    // The delay field's validator is kept here so that applyLayout can move its top per family.
    QIntValidator* txDelayLimits = nullptr;
};

// build must run before applyLayout, because applyLayout dereferences every control and label that
// build creates.
ConfigPanel::ConfigPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfigPanel"));
    build();
    applyLayout(cfg::layoutFor(QString()));
}

// side indexes side_ directly, so only 0 and 1 are meaningful.
QCheckBox* ConfigPanel::advertBox(int side) const { return side_[std::size_t(side)]->chk광고; }

// The builder of the two sides: each side is a panel with labels of its own, the single settings
// in two columns of label and setting (the byte family's settings in the places of the ASCII
// family's that it hides), then the schedule, the ten modes and the keypad across the panel.
// Everything is in view at once, so that the operator reads the two sides row by row. Each part
// below builds one group of rows on both sides, in the order the panel takes them (which is the
// order the Tab key follows).
struct ConfigPanel::Builder {
    explicit Builder(ConfigPanel& panel) : p(panel) {}

    QHBoxLayout* sidePanels();
    void leftColumn();
    void rightColumn();
    void scheduleAndModes();
    void keypad();
    QHBoxLayout* commandRow();

    // A setting's label: ctTextLabel(n) on the PC's side, which the comparison colours, and its
    // twin on the terminal's side, which shows the same caption.
    QLabel* caption(int n, int side, const QString& text);
    // One place of a side's grid: the labels (one shown at a time) in `column`, the widgets
    // made for the side in the next column, across `span` columns.
    void place(int row, int column, const QList<std::pair<int, QString>>& labels,
               const std::function<QList<QWidget*>(int)>& make, int span = 1);

    ConfigPanel& p;
    // The grids are set by sidePanels; every later part places into them, so sidePanels must run
    // first.
    std::array<QGridLayout*, 2> grids{};
};

namespace {

// Only side 1 is read-only. Several callers pass 1 literally (the server and network fields),
// which makes those fields read-only on both sides.
QLineEdit* lineEdit(const QString& name, int side, int maxLength)
{
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    e->setReadOnly(side == 1);
    e->setFixedHeight(kRowHeight);
    return e;
}

QLineEdit* number(const char* name, int side, int lo, int hi, int element = -1)
{
    QLineEdit* e = lineEdit(named(name, side, element), side, 6);
    // Only the terminal side's txtDeviceID is raised to a bottom of 1; every other field keeps lo.
    e->setValidator(new QIntValidator(side == 1 && QByteArray(name) == "txtDeviceID" ? 1 : lo, hi, e));
    ui::fitToValues(e);
    return e;
}

QComboBox* combo(const char* name, int side, const QStringList& entries = {})
{
    auto* c = new QComboBox;
    c->setObjectName(named(name, side));
    c->setFixedHeight(kRowHeight);
    fill(c, entries);
    return c;
}

QCheckBox* check(const QString& name, const QString& text)
{
    auto* c = new QCheckBox(text);
    c->setObjectName(name);
    return c;
}

// Each button's id is its index, and the group is owned by the box that the row places.
void options(Options& o, const char* name, int side, const QStringList& texts)
{
    o.box = new QWidget;
    auto* h = new QHBoxLayout(o.box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    o.group = new QButtonGroup(o.box);
    for (int i = 0; i < texts.size(); ++i) {
        auto* b = new QRadioButton(texts[i]);
        b->setObjectName(named(name, side, i));
        o.group->addButton(b, i);
        o.buttons << b;
        h->addWidget(b);
    }
    h->addStretch(1);
}

QTimeEdit* timeEdit(int side, int element)
{
    auto* t = new QTimeEdit;
    t->setObjectName(named("DTPTime", side, element));
    t->setFixedHeight(kRowHeight);
    t->setDisplayFormat(QStringLiteral("HH:mm"));
    return t;
}

// The widgets of one place, side by side; those a family hides leave no gap.
QWidget* cell(const QList<QWidget*>& widgets)
{
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    for (QWidget* w : widgets)
        h->addWidget(w);
    h->addStretch(1);
    return box;
}

} // namespace

// The Controls of both sides are created first, because every place lambda writes into side_[s].
void ConfigPanel::build()
{
    for (int s = 0; s < 2; ++s)
        side_[std::size_t(s)] = new Controls;

    Builder b(*this);
    QHBoxLayout* sides = b.sidePanels();
    b.leftColumn();
    b.rightColumn();
    b.scheduleAndModes();
    b.keypad();
    // Label 38 and the card/fingerprint list are hidden here for good: applyLayout never touches
    // them.
    showLabel(38, false);
    for (int s = 0; s < 2; ++s)
        side_[s]->cboCardFNG->hide();
    QHBoxLayout* buttonRow = b.commandRow();
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    // The two sides take all spare height; the command row keeps its natural height.
    v->addLayout(sides, 1);
    v->addLayout(buttonRow);
}

// The two panels C1ElasticPC and C1ElasticTerm side by side, each with its grid and heading.
QHBoxLayout* ConfigPanel::Builder::sidePanels()
{
    auto* sides = new QHBoxLayout;
    sides->setSpacing(6);
    for (int s = 0; s < 2; ++s) {
        auto* panel = new QFrame;
        panel->setObjectName(s == 0 ? QStringLiteral("C1ElasticPC") : QStringLiteral("C1ElasticTerm"));
        panel->setFrameShape(QFrame::StyledPanel);
        QGridLayout* g = grids[std::size_t(s)] = new QGridLayout(panel);
        g->setContentsMargins(4, 2, 4, 2);
        g->setHorizontalSpacing(4);
        g->setVerticalSpacing(0);
        // Column 3 stretches, so spare width goes to the right column's widgets. The heading sits
        // in row 0 across four columns, and settings start at row 1.
        g->setColumnStretch(3, 1);
        g->addWidget(new QLabel(s == 0 ? QStringLiteral("컴퓨터 설정값") : QStringLiteral("단말기 설정값")), 0, 0, 1, 4);
        sides->addWidget(panel, 1);
    }
    return sides;
}

QLabel* ConfigPanel::Builder::caption(int n, int side, const QString& text)
{
    auto* l = new QLabel(text);
    // Only PC-side labels fill their background and go into labels_, which setLabelColours
    // colours. Twins go into twinLabels_ under the same n, so showLabel and captionLabel can reach
    // both.
    if (side == 0) {
        l->setObjectName(QStringLiteral("ctTextLabel(%1)").arg(n));
        l->setAutoFillBackground(true);
        p.labels_.insert(n, l);
    } else {
        l->setObjectName(QStringLiteral("ctTextLabelTerm(%1)").arg(n));
        p.twinLabels_.insert(n, l);
    }
    return l;
}

void ConfigPanel::Builder::place(int row, int column, const QList<std::pair<int, QString>>& labels,
                                 const std::function<QList<QWidget*>(int)>& make, int span)
{
    // make runs once per side, 0 then 1. The labels of a place share one grid cell, so a layout
    // must show only one of them.
    for (int s = 0; s < 2; ++s) {
        QGridLayout* g = grids[std::size_t(s)];
        for (const auto& [n, text] : labels)
            g->addWidget(caption(n, s, text), row, column);
        g->addWidget(cell(make(s)), row, column + 1, 1, span);
    }
}

// The left column of single settings: the managers' cards, the company and device codes, the
// send delay, both relays, the time's place (the card and fingerprint list) and the data mode.
void ConfigPanel::Builder::leftColumn()
{
    auto& side_ = p.side_;
    // The lambdas capture i by reference. This holds because place calls make at once and keeps no
    // copy.
    for (int i = 0; i < 2; ++i)
        place(1 + i, 0, {{36 + i, QStringLiteral("관리자 #%1").arg(i + 1)}}, [&](int s) {
            side_[s]->txtMCard[i] = lineEdit(named("txtMCard", s, i), s, 20);
            ui::fitToValues(side_[s]->txtMCard[i], ui::ValueKind::Card);
            return QList<QWidget*>{side_[s]->txtMCard[i]};
        });
    place(3, 0, {{11, QStringLiteral("회사코드")}}, [&](int s) {
        side_[s]->txtCompCode = number("txtCompCode", s, 1, 9999);
        return QList<QWidget*>{side_[s]->txtCompCode};
    });
    place(4, 0, {{12, QStringLiteral("기기코드")}}, [&](int s) {
        // What a frame carries (the read-back twin from 1); a stored number beyond it is shown as
        // it is, and the store refuses it.
        side_[s]->txtDeviceID = number("txtDeviceID", s, int(proto::kDeviceNoMin), int(proto::kDeviceNoMax));
        return QList<QWidget*>{side_[s]->txtDeviceID};
    });
    place(5, 0, {{31, QString()}}, [&](int s) {
        // Its own validator: the family's layout moves the top.
        side_[s]->TDBNTxDelayTime = lineEdit(named("TDBNTxDelayTime", s), s, 6);
        // The top of 9 holds until applyLayout sets the layout's txDelayMax.
        side_[s]->txDelayLimits = new QIntValidator(0, 9, side_[s]->TDBNTxDelayTime);
        side_[s]->TDBNTxDelayTime->setValidator(side_[s]->txDelayLimits);
        ui::fitToValues(side_[s]->TDBNTxDelayTime);
        return QList<QWidget*>{side_[s]->TDBNTxDelayTime};
    });
    // Relays 1 and 2 sit in rows 6 and 7 with labels 17 and 18.
    for (int r = 1; r <= 2; ++r)
        place(5 + r, 0, {{16 + r, QStringLiteral("%1번 Relay").arg(r)}}, [&](int s) {
            Controls& c = *side_[s];
            // References to the member pointers, so the assignments below fill cboR1Type/txtR1Time
            // or cboR2Type/txtR2Time.
            QComboBox*& type = r == 1 ? c.cboR1Type : c.cboR2Type;
            QLineEdit*& time = r == 1 ? c.txtR1Time : c.txtR2Time;
            type = combo(r == 1 ? "cboR1Type" : "cboR2Type", s, relayTypeEntries());
            time = number(r == 1 ? "txtR1Time" : "txtR2Time", s, 0, 99);
            return QList<QWidget*>{type, time};
        });
    // The card and fingerprint list is out of use on every installation; the byte family shows
    // the time's place and correction there.
    place(8, 0, {{38, QStringLiteral("카드, 지문사용")}, {78, QStringLiteral("시간표시/보정")}}, [&](int s) {
        Controls& c = *side_[s];
        c.cboCardFNG = combo("cboCardFNG", s, cardFingerEntries());
        c.cbo시간위치 = combo("cbo시간위치", s, cfg::timePositionEntries());
        c.txt시간보정 = number("txt시간보정", s, -30, 30);
        return QList<QWidget*>{c.cboCardFNG, c.cbo시간위치, c.txt시간보정};
    });
    place(9, 0, {{39, QStringLiteral("자료처리방식")}}, [&](int s) {
        // Both option texts start empty; applyLayout sets them from nandCaptions.
        options(side_[s]->optNAND, "optNAND", s, {QString(), QString()});
        return QList<QWidget*>{side_[s]->optNAND.box};
    });
}

// The right column of single settings: the current mode with the back light, the signal store
// with the server, the reads with the network addresses, and the advertisement.
void ConfigPanel::Builder::rightColumn()
{
    auto& side_ = p.side_;
    // Labels 13, 14 and 15 start empty and take their captions from the layout.
    place(1, 2, {{13, QString()}}, [&](int s) {
        Controls& c = *side_[s];
        c.txtCurrMode = combo("txtCurrMode", s);
        c.txtBackLight = number("txtBackLight", s, 0, 60);
        c.chk아이콘한글 = check(named("chk아이콘한글", s), QStringLiteral("아이콘 한글표시"));
        return QList<QWidget*>{c.txtCurrMode, c.txtBackLight, c.chk아이콘한글};
    });
    place(2, 2, {{14, QString()}}, [&](int s) {
        Controls& c = *side_[s];
        options(c.optSig, "optSig", s, {QStringLiteral("저장안함"), QStringLiteral("저장함")});
        c.txtServerIP = lineEdit(named("txtServerIP", s), 1, 15);
        c.txtServerPort = lineEdit(named("txtServerPort", s), 1, 5);
        ui::fitToValues(c.txtServerIP, ui::ValueKind::Address);
        ui::fitToValues(c.txtServerPort, ui::ValueKind::Port);
        return QList<QWidget*>{c.optSig.box, c.txtServerIP, c.txtServerPort};
    });
    place(3, 2, {{15, QString()}}, [&](int s) {
        Controls& c = *side_[s];
        options(c.optReadType, "optReadType", s, {QStringLiteral("가능함"), QStringLiteral("버튼선택")});
        c.txtIP[0] = lineEdit(named("txtIP", s, 0), 1, 15);
        ui::fitToValues(c.txtIP[0], ui::ValueKind::Address);
        c.chkDHCP = check(named("chkDHCP", s), QStringLiteral("DHCP"));
        // The DHCP box can be ticked only on the terminal side.
        c.chkDHCP->setEnabled(s == 1);
        return QList<QWidget*>{c.optReadType.box, c.txtIP[0], c.chkDHCP};
    });
    place(4, 2, {{16, QStringLiteral("카드다시읽기")}}, [&](int s) {
        Controls& c = *side_[s];
        options(c.optReadTime, "optReadTime", s, {QStringLiteral("빠름"), QStringLiteral("보통"), QStringLiteral("느림")});
        c.txtIP[1] = lineEdit(named("txtIP", s, 1), 1, 15);
        ui::fitToValues(c.txtIP[1], ui::ValueKind::Address);
        return QList<QWidget*>{c.optReadTime.box, c.txtIP[1]};
    });
    place(5, 2, {{35, QStringLiteral("카드읽기방식")}}, [&](int s) {
        Controls& c = *side_[s];
        options(c.OptCardRead, "OptCardRead", s, {QStringLiteral("카드번호"), QStringLiteral("사원번호")});
        c.txtIP[2] = lineEdit(named("txtIP", s, 2), 1, 15);
        ui::fitToValues(c.txtIP[2], ui::ValueKind::Address);
        return QList<QWidget*>{c.OptCardRead.box, c.txtIP[2]};
    });
    // The three advertisement fields fill rows 6 to 8. The count (i = 2) is limited to 0..20, the
    // other two to 0..255.
    const int advertLabels[] = {40, 73, 74};
    const QString advertCaptions[] = {QStringLiteral("광고대기"), QStringLiteral("광고표시"), QStringLiteral("광고개수")};
    for (int i = 0; i < 3; ++i)
        place(6 + i, 2, {{advertLabels[i], advertCaptions[i]}}, [&](int s) {
            side_[s]->txt광고[i] = number("txt광고", s, 0, i == 2 ? 20 : 255, i);
            return QList<QWidget*>{side_[s]->txt광고[i]};
        });
    // Row 9 has no caption; the box fills the cell next to column 2.
    place(9, 2, {}, [&](int s) {
        side_[s]->chk광고 = check(named("chk광고", s), QStringLiteral("경계시 광고표시"));
        return QList<QWidget*>{side_[s]->chk광고};
    });
}

// Across the panel: the schedule switch with the mode time, then the ten modes, each with its
// text, start, end and switch.
void ConfigPanel::Builder::scheduleAndModes()
{
    auto& side_ = p.side_;
    place(10, 0, {{19, QStringLiteral("스케줄 기능")}}, [&](int s) {
        Controls& c = *side_[s];
        options(c.OptSch, "OptSch", s, {QStringLiteral("사용안함"), QStringLiteral("사용함")});
        c.txtModeTime = number("txtModeTime", s, 0, 20);
        return QList<QWidget*>{c.OptSch.box, c.txtModeTime};
    }, 3);
    for (QGridLayout* g : grids)
        g->addWidget(new QLabel(QStringLiteral("출력내용 / 시작 / 종료")), 11, 1, 1, 3);
    // Mode k sits in row 12 + k with label 21 + k, and captions count from 0. For example, mode 3
    // is in row 15 with times DTPTime(6) and DTPTime(7).
    for (int k = 0; k < cfg::kModes; ++k)
        place(12 + k, 0, {{21 + k, QStringLiteral("%1번 모드").arg(k)}}, [&](int s) {
            Controls& c = *side_[s];
            c.txtMenu[k] = lineEdit(named("txtMenu", s, k), s, 10);
            c.DTPTime[2 * k] = timeEdit(s, 2 * k);
            c.DTPTime[2 * k + 1] = timeEdit(s, 2 * k + 1);
            c.chkMenu[k] = check(named("chkMenu", s, k), QString());
            return QList<QWidget*>{c.txtMenu[k], c.DTPTime[2 * k], c.DTPTime[2 * k + 1], c.chkMenu[k]};
        }, 3);
}

// Across the panel, last: the alarm keypad with its controller, number and links.
void ConfigPanel::Builder::keypad()
{
    auto& side_ = p.side_;
    // The keypad row comes right after the last mode row.
    place(12 + cfg::kModes, 0, {{20, QStringLiteral("방범 키패드")}}, [&](int s) {
        Controls& c = *side_[s];
        options(c.OptAlarm, "OptAlarm", s, {QStringLiteral("미사용"), QStringLiteral("종류1"), QStringLiteral("종류2")});
        c.cbo주장치 = combo("cbo주장치", s, cfg::controllerEntries());
        c.txtPRXkpID = number("txtPRXkpID", s, 1, 2);
        c.chk근태연동 = check(named("chk근태연동", s), QStringLiteral("연동"));
        c.chk경계그림 = check(named("chk경계그림", s), QStringLiteral("그림"));
        return QList<QWidget*>{c.OptAlarm.box, c.cbo주장치, c.txtPRXkpID, c.chk근태연동, c.chk경계그림};
    }, 3);
}

// The command row SScmdConfig under both sides; the panel hands a button's release on.
QHBoxLayout* ConfigPanel::Builder::commandRow()
{
    auto* buttonRow = new QHBoxLayout;
    const QString captions[] = {QStringLiteral("내보내기"), QStringLiteral("불러오기"), QStringLiteral("PG진입"),
                                QStringLiteral("시간설정"), QStringLiteral("저장")};
    // The panel filters each button's events, and the index i stored in buttons_ is the number
    // that released reports. buttons_[2] (PG진입) is the one applyLayout hides for the byte family.
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(captions[i]);
        b->setObjectName(QStringLiteral("SScmdConfig(%1)").arg(i));
        b->installEventFilter(&p);
        b->setAttribute(Qt::WA_Hover);
        p.buttons_[std::size_t(i)] = b;
        buttonRow->addWidget(b);
    }
    return buttonRow;
}

// The PC label and its twin are shown or hidden together.
void ConfigPanel::showLabel(int n, bool shown)
{
    labels_[n]->setVisible(shown);
    twinLabels_[n]->setVisible(shown);
}

void ConfigPanel::captionLabel(int n, const QString& text)
{
    labels_[n]->setText(text);
    twinLabels_[n]->setText(text);
}

void ConfigPanel::applyLayout(const cfg::Layout& l)
{
    // The layout is kept in layout_ before anything is applied.
    layout_ = l;
    const bool byte = l.byteFamily();
    captionLabel(13, l.row180Caption);
    captionLabel(14, l.row525Caption);
    captionLabel(15, l.row885Caption);
    captionLabel(31, l.txDelayCaption);
    for (int n : {16, 35})
        showLabel(n, !byte);
    for (int n : {40, 73, 74, 78})
        showLabel(n, byte);
    // Program mode is a command of the ASCII family only.
    buttons_[2]->setVisible(!byte);
    for (int s = 0; s < 2; ++s) {
        Controls& c = *side_[s];
        // Refilling clears the relay selections, so a side's values must be written after the
        // layout is applied.
        fill(c.cboR1Type, l.relayEntries);
        fill(c.cboR2Type, l.relayEntries);
        // A missing caption gives an empty text.
        c.optNAND.buttons[0]->setText(l.nandCaptions.value(0));
        c.optNAND.buttons[1]->setText(l.nandCaptions.value(1));
        c.txDelayLimits->setTop(l.txDelayMax);
        // These widgets appear only for the byte family; the next group appears only for the ASCII
        // family.
        for (QWidget* w : std::initializer_list<QWidget*>{c.txtBackLight, c.chk아이콘한글, c.txtServerIP, c.txtServerPort,
                                                          c.txtIP[0], c.txtIP[1], c.txtIP[2], c.chkDHCP, c.txt광고[0],
                                                          c.txt광고[1], c.txt광고[2], c.chk광고, c.cbo시간위치, c.txt시간보정,
                                                          c.cbo주장치, c.chk근태연동, c.chk경계그림, c.txtModeTime})
            w->setVisible(byte);
        for (QWidget* w : std::initializer_list<QWidget*>{c.txtCurrMode, c.optSig.box, c.optReadType.box, c.optReadTime.box,
                                                          c.OptCardRead.box, c.OptAlarm.box})
            w->setVisible(!byte);
        for (QCheckBox* m : c.chkMenu)
            m->setVisible(byte);
        // Mode texts are 101 pixels wide in the byte family and 121 otherwise.
        for (QLineEdit* m : c.txtMenu)
            m->setFixedWidth(byte ? 101 : 121);
    }
    if (byte) {
        // The time-position and controller lists are refilled by a byte-family layout only.
        for (int s = 0; s < 2; ++s) {
            fill(side_[s]->cbo시간위치, cfg::timePositionEntries());
            fill(side_[s]->cbo주장치, cfg::controllerEntries());
        }
    }
}

cfg::Side ConfigPanel::read(int side) const
{
    const Controls& c = *side_[std::size_t(side)];
    cfg::Side s;
    for (int i = 0; i < 2; ++i)
        s.txtMCard[i] = c.txtMCard[i]->text();
    s.txtCompCode = c.txtCompCode->text();
    s.txtDeviceID = c.txtDeviceID->text();
    // The current-mode entries are read along with the index, so that write can rebuild the list
    // before selecting from it.
    for (int i = 0; i < c.txtCurrMode->count(); ++i)
        s.txtCurrModeList << c.txtCurrMode->itemText(i);
    s.txtCurrMode = c.txtCurrMode->currentIndex();
    // Each option reads -1 when nothing is checked, and write turns -1 back into no selection.
    s.optSig = c.optSig.selected();
    s.optReadType = c.optReadType.selected();
    s.optReadTime = c.optReadTime.selected();
    s.OptCardRead = c.OptCardRead.selected();
    s.OptSch = c.OptSch.selected();
    s.OptAlarm = c.OptAlarm.selected();
    s.optNAND = c.optNAND.selected();
    s.cboR1Type = c.cboR1Type->currentIndex();
    s.cboR2Type = c.cboR2Type->currentIndex();
    s.txtR1Time = c.txtR1Time->text();
    s.txtR2Time = c.txtR2Time->text();
    for (int k = 0; k < cfg::kModes; ++k) {
        s.txtMenu[k] = c.txtMenu[k]->text();
        s.chkMenu[k] = c.chkMenu[k]->isChecked();
    }
    for (int i = 0; i < 2 * cfg::kModes; ++i)
        s.DTPTime[i] = c.DTPTime[i]->time();
    s.txtPRXkpID = c.txtPRXkpID->text();
    s.TDBNTxDelayTime = c.TDBNTxDelayTime->text();
    s.cboCardFNG = c.cboCardFNG->currentIndex();
    s.txtBackLight = c.txtBackLight->text();
    s.chk아이콘한글 = c.chk아이콘한글->isChecked();
    s.txtServerIP = c.txtServerIP->text();
    s.txtServerPort = c.txtServerPort->text();
    for (int i = 0; i < 3; ++i) {
        s.txtIP[i] = c.txtIP[i]->text();
        s.txt광고[i] = c.txt광고[i]->text();
    }
    s.chkDHCP = c.chkDHCP->isChecked();
    s.chk광고 = c.chk광고->isChecked();
    s.cbo시간위치 = c.cbo시간위치->currentIndex();
    s.txt시간보정 = c.txt시간보정->text();
    s.txtModeTime = c.txtModeTime->text();
    s.cbo주장치 = c.cbo주장치->currentIndex();
    s.chk근태연동 = c.chk근태연동->isChecked();
    s.chk경계그림 = c.chk경계그림->isChecked();
    return s;
}

void ConfigPanel::write(int side, const cfg::Side& s)
{
    Controls& c = *side_[std::size_t(side)];
    for (int i = 0; i < 2; ++i)
        c.txtMCard[i]->setText(s.txtMCard[i]);
    c.txtCompCode->setText(s.txtCompCode);
    c.txtDeviceID->setText(s.txtDeviceID);
    // The list is rebuilt from the stored entries before the index is set, so that the index
    // refers to the same entries.
    c.txtCurrMode->clear();
    c.txtCurrMode->addItems(s.txtCurrModeList);
    setIndex(c.txtCurrMode, s.txtCurrMode);
    c.optSig.select(s.optSig);
    c.optReadType.select(s.optReadType);
    c.optReadTime.select(s.optReadTime);
    c.OptCardRead.select(s.OptCardRead);
    c.OptSch.select(s.OptSch);
    c.OptAlarm.select(s.OptAlarm);
    c.optNAND.select(s.optNAND);
    setIndex(c.cboR1Type, s.cboR1Type);
    setIndex(c.cboR2Type, s.cboR2Type);
    c.txtR1Time->setText(s.txtR1Time);
    c.txtR2Time->setText(s.txtR2Time);
    for (int k = 0; k < cfg::kModes; ++k) {
        c.txtMenu[k]->setText(s.txtMenu[k]);
        c.chkMenu[k]->setChecked(s.chkMenu[k]);
    }
    for (int i = 0; i < 2 * cfg::kModes; ++i)
        if (s.DTPTime[i].isValid())
            c.DTPTime[i]->setTime(s.DTPTime[i]);
    c.txtPRXkpID->setText(s.txtPRXkpID);
    c.TDBNTxDelayTime->setText(s.TDBNTxDelayTime);
    setIndex(c.cboCardFNG, s.cboCardFNG);
    c.txtBackLight->setText(s.txtBackLight);
    c.chk아이콘한글->setChecked(s.chk아이콘한글);
    c.txtServerIP->setText(s.txtServerIP);
    c.txtServerPort->setText(s.txtServerPort);
    for (int i = 0; i < 3; ++i) {
        c.txtIP[i]->setText(s.txtIP[i]);
        c.txt광고[i]->setText(s.txt광고[i]);
    }
    c.chkDHCP->setChecked(s.chkDHCP);
    c.chk광고->setChecked(s.chk광고);
    setIndex(c.cbo시간위치, s.cbo시간위치);
    c.txt시간보정->setText(s.txt시간보정);
    c.txtModeTime->setText(s.txtModeTime);
    setIndex(c.cbo주장치, s.cbo주장치);
    c.chk근태연동->setChecked(s.chk근태연동);
    c.chk경계그림->setChecked(s.chk경계그림);
}

void ConfigPanel::setLabelColours(const QMap<int, QColor>& colours)
{
    for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
        // The key cfg::kAdvertBox colours the PC side's advertisement check box. Any other key
        // names a PC-side caption, and keys with no label are skipped.
        QWidget* w = it.key() == cfg::kAdvertBox ? static_cast<QWidget*>(side_[0]->chk광고) : labels_.value(it.key());
        if (!w)
            continue;
        QPalette p = w->palette();
        p.setColor(QPalette::Window, it.value());
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
}

QColor ConfigPanel::labelColour(int n) const
{
    const QWidget* w = n == cfg::kAdvertBox ? static_cast<QWidget*>(side_[0]->chk광고) : labels_.value(n);
    // An unknown n gives an invalid QColor.
    return w ? w->palette().color(QPalette::Window) : QColor();
}

bool ConfigPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only the five command buttons are handled; any other watched object goes straight to the
    // base class.
    const auto it = std::find(buttons_.begin(), buttons_.end(), watched);
    if (it == buttons_.end())
        return QWidget::eventFilter(watched, event);
    QPushButton* b = *it;
    // bold sets the font weight. role, when given, sets the text colour to the button's highlight
    // colour or back to the application's ButtonText.
    auto look = [b](bool bold, std::optional<QPalette::ColorRole> role) {
        QFont f = b->font();
        f.setBold(bold);
        b->setFont(f);
        if (role) {
            QPalette p = b->palette();
            p.setColor(QPalette::ButtonText, role == QPalette::Highlight ? b->palette().color(QPalette::Highlight)
                                                                           : QApplication::palette().color(QPalette::ButtonText));
            b->setPalette(p);
        }
    };
    switch (event->type()) {
    // Focus or hover makes the text bold. Space, Return, Enter or a left press turns it to the
    // highlight colour, and a key release or left release restores it.
    case QEvent::FocusIn:
    case QEvent::Enter: look(true, std::nullopt); break;
    case QEvent::FocusOut:
    case QEvent::Leave: look(false, std::nullopt); break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
            look(true, QPalette::Highlight);
        break;
    }
    // Any key release restores the text colour and keeps the current weight.
    case QEvent::KeyRelease: look(b->font().bold(), QPalette::ButtonText); break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            look(b->font().bold(), QPalette::Highlight);
        break;
    case QEvent::MouseButtonRelease: {
        const auto* m = static_cast<QMouseEvent*>(event);
        // The mouse button is coded 1 for left, 2 for right and 4 for any other; a middle release
        // reports 4.
        const int button = m->button() == Qt::LeftButton ? 1 : m->button() == Qt::RightButton ? 2 : 4;
        if (button == 1)
            look(b->font().bold(), QPalette::ButtonText);
        const QPoint at = m->position().toPoint();
        // The position is in the button's own coordinates, and it is sent with the button's size.
        emit released(int(it - buttons_.begin()), button, at.x(), at.y(), b->width(), b->height());
        break;
    }
    default: break;
    }
    // The base class's answer is returned, so the events still reach the button.
    return QWidget::eventFilter(watched, event);
}

} // namespace users
