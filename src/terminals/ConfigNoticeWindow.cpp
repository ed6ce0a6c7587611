/*
 * Shows a terminal's decoded configuration block in a read-only panel. The constructor builds the
 * header from makePanelFrame and two grids of named read-only boxes, disabled relay combo boxes
 * and radio-button groups recorded in groups_. showConfig and setVersionLine fill them later,
 * finding boxes by object name. showConfig leaves a control untouched when its value is absent.
 * The close button and a single 30-second timer started at construction both close the window.
 */
#include "terminals/ConfigNoticeWindow.h"

#include "core/Cp949.h"
#include "core/WindowRegistry.h"
#include "terminals/PanelFrame.h"
#include "ui/ButtonArray.h"
#include "ui/FieldWidth.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

CHRONAL_REGISTER_WINDOW(terminals::ConfigNoticeWindow, "frmCfg확인", core::WindowKind::Panel)

namespace terminals {

namespace {

// 30000 ms is 30 seconds.
constexpr int kEndMs = 30000;

// Converts the decoder's std::string to a QString through fromStdString.
QString text(const std::string& s) { return QString::fromStdString(s); }

} // namespace

ConfigNoticeWindow::ConfigNoticeWindow(QWidget* parent) : QWidget(parent)
{
    // Header strip: title, terminal, version, close.
    const QString designTexts[] = {QStringLiteral("단말기 환경자료 확인"), QStringLiteral("12345 - 출입문"),
                                   QStringLiteral("Version 정보를 표시함.")};
    const PanelFrame panelFrame = makePanelFrame(this, 12195, 6180, designTexts);
    QFrame* frame = panelFrame.frame;
    std::copy(std::begin(panelFrame.lines), std::end(panelFrame.lines), ctTextMess_);
    buttons_ = panelFrame.buttons;
    auto* layout = new QVBoxLayout(frame);
    // Any released button in the array closes the window.
    connect(buttons_, &ui::ButtonArray::released, this, [this](int) { close(); });
    auto* head = new QHBoxLayout;
    auto* headLines = new QVBoxLayout;
    for (QLabel* l : ctTextMess_)
        headLines->addWidget(l);
    head->addLayout(headLines, 1);
    head->addLayout(buttons_->row({}, {1}));
    layout->addLayout(head);

    // Settings panel: the single settings on the left, the ten modes on the right with the
    // schedule and keypad rows below them, so that both columns fit the panel's height.
    auto* panel = new QHBoxLayout;
    auto* left = new QGridLayout;
    auto* modes = new QGridLayout;
    for (QGridLayout* g : {left, modes})
        g->setVerticalSpacing(3);
    int r = 0;
    // Puts the caption in column 0. With one widget, that widget spans columns 1 and 2; with two,
    // they sit side by side. Each call moves to the next grid row.
    const auto addRow = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) {
        left->addWidget(new QLabel(caption, frame), r, 0);
        left->addWidget(a, r, 1, 1, b ? 1 : 2);
        if (b)
            left->addWidget(b, r, 2);
        ++r;
    };
    // row is filled by each optionGroup call before the next addRow reads it.
    QWidget* row = nullptr;
    addRow(QStringLiteral("관리자 #1"), textBox(QStringLiteral("txtMCard(0)")));
    addRow(QStringLiteral("관리자 #2"), textBox(QStringLiteral("txtMCard(1)")));
    addRow(QStringLiteral("회사코드"), textBox(QStringLiteral("txtCompCode")));
    addRow(QStringLiteral("기기코드"), textBox(QStringLiteral("txtDeviceID")));
    addRow(QStringLiteral("현설정코드"), textBox(QStringLiteral("txtCurrMode")));
    optionGroup(QStringLiteral("optSig"), {QStringLiteral("저장안함"), QStringLiteral("저장함")}, &row);
    addRow(QStringLiteral("출입통제신호"), row);
    optionGroup(QStringLiteral("optReadType"), {QStringLiteral("가능함"), QStringLiteral("버튼선택")}, &row);
    addRow(QStringLiteral("카드연속사용"), row);
    optionGroup(QStringLiteral("optReadTime"), {QStringLiteral("빠름"), QStringLiteral("보통"), QStringLiteral("느림")}, &row);
    addRow(QStringLiteral("카드다시읽기"), row);
    optionGroup(QStringLiteral("OptCardRead"), {QStringLiteral("카드번호"), QStringLiteral("사원번호")}, &row);
    addRow(QStringLiteral("카드읽기방식"), row);
    addRow(QStringLiteral("1번 출입문"), relayBox(QStringLiteral("cboR1Type")), textBox(QStringLiteral("txtR1Time")));
    addRow(QStringLiteral("2번 출입문"), relayBox(QStringLiteral("cboR2Type")), textBox(QStringLiteral("txtR2Time")));
    optionGroup(QStringLiteral("optNAND"), {QStringLiteral("저장함"), QStringLiteral("저장안함")}, &row);
    addRow(QStringLiteral("자료처리방식"), row);
    addRow(QStringLiteral("신호수신속도"), textBox(QStringLiteral("TDBNTxDelayTime")));
    panel->addLayout(left);

    modes->addWidget(new QLabel(QStringLiteral("출력내용"), frame), 0, 1);
    modes->addWidget(new QLabel(QStringLiteral("시작"), frame), 0, 2);
    modes->addWidget(new QLabel(QStringLiteral("종료"), frame), 0, 3);
    // Ten mode rows start at grid row 1. Mode k uses DTPTime(2k) as its start and DTPTime(2k+1) as
    // its end; for example, mode 3 uses DTPTime(6) and DTPTime(7).
    for (int k = 0; k < 10; ++k) {
        modes->addWidget(new QLabel(QStringLiteral("%1번 모드").arg(k), frame), k + 1, 0);
        modes->addWidget(textBox(QStringLiteral("txtMenu(%1)").arg(k)), k + 1, 1);
        modes->addWidget(textBox(QStringLiteral("DTPTime(%1)").arg(2 * k)), k + 1, 2);
        modes->addWidget(textBox(QStringLiteral("DTPTime(%1)").arg(2 * k + 1)), k + 1, 3);
    }
    optionGroup(QStringLiteral("OptSch"), {QStringLiteral("사용안함"), QStringLiteral("사용함")}, &row);
    modes->addWidget(new QLabel(QStringLiteral("스케줄 기능"), frame), 11, 0);
    modes->addWidget(row, 11, 1, 1, 3);
    optionGroup(QStringLiteral("OptAlarm"), {QStringLiteral("미사용"), QStringLiteral("종류1"), QStringLiteral("종류2")}, &row);
    modes->addWidget(new QLabel(QStringLiteral("방범 키패드"), frame), 12, 0);
    // The alarm options span columns 1 and 2, so the keypad ID box fits in column 3.
    modes->addWidget(row, 12, 1, 1, 2);
    modes->addWidget(textBox(QStringLiteral("txtPRXkpID")), 12, 3);
    panel->addLayout(modes);
    layout->addLayout(panel, 1);

    // What the boxes show, as the terminal's block carries it: cards of four bytes, the company
    // code in four decimal digits, the other numbers in a byte each, times of day.
    const auto box = [this](const QString& name) { return findChild<QLineEdit*>(name); };
    for (int i = 0; i < 2; ++i)
        ui::fitToValues(box(QStringLiteral("txtMCard(%1)").arg(i)), ui::ValueKind::Card);
    // The company code allows 0 to 9999. The one-byte fields below allow 0 to 255.
    ui::fitToNumbers(box(QStringLiteral("txtCompCode")), 0, 9999);
    for (const char* name : {"txtDeviceID", "txtCurrMode", "txtR1Time", "txtR2Time", "TDBNTxDelayTime", "txtPRXkpID"})
        ui::fitToNumbers(box(QString::fromLatin1(name)), 0, 255);
    // 20 times: a start and an end for each of the ten modes.
    for (int e = 0; e < 20; ++e)
        ui::fitToValues(box(QStringLiteral("DTPTime(%1)").arg(e)), ui::ValueKind::HourMinute);

    // The end runs from loading; a refill does not restart it.
    tmrEnd.setInterval(kEndMs);
    tmrEnd.setSingleShot(true);
    // Single-shot and precise. showConfig never restarts it.
    tmrEnd.setTimerType(Qt::PreciseTimer);
    connect(&tmrEnd, &QTimer::timeout, this, &ConfigNoticeWindow::tmrEnd_Timer);
    tmrEnd.start();
}

QLineEdit* ConfigNoticeWindow::textBox(const QString& name)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

QButtonGroup* ConfigNoticeWindow::optionGroup(const QString& name, const QStringList& captions, QWidget** row)
{
    *row = new QWidget(this);
    auto* layout = new QHBoxLayout(*row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(this);
    group->setObjectName(name);
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions[i], *row);
        // Options are named like "optSig(1)", and each one's button id equals its index, which
        // select() and option() use.
        option->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
        // Shown, not chosen here: the window only displays.
        option->setAttribute(Qt::WA_TransparentForMouseEvents);
        option->setFocusPolicy(Qt::NoFocus);
        group->addButton(option, i);
        layout->addWidget(option);
    }
    groups_.insert(name, group);
    return group;
}

QComboBox* ConfigNoticeWindow::relayBox(const QString& name)
{
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    // Six entries for relay values 0 to 5. showConfig selects by text, so the decoded text must
    // equal one of these captions.
    for (int v = 0; v <= 5; ++v)
        box->addItem(text(proto::relayModeText(proto::Byte(v))));
    box->setEnabled(false);
    return box;
}

void ConfigNoticeWindow::select(const QString& group, const std::optional<int>& value)
{
    // An absent value keeps the group's current choice. An id with no button is ignored.
    if (!value)
        return;
    if (QAbstractButton* b = groups_.value(group)->button(*value))
        b->setChecked(true);
}

int ConfigNoticeWindow::option(const QString& group) const
{
    const QButtonGroup* g = groups_.value(group);
    // An unknown group, or a group with nothing checked, gives −1.
    return g ? g->checkedId() : -1;
}

QString ConfigNoticeWindow::lineText(int index) const { return ctTextMess_[index]->text(); }

void ConfigNoticeWindow::showConfig(const QString& terminalLine, const proto::DecodedConfig& d)
{
    ctTextMess_[1]->setText(terminalLine);
    const auto setText = [this](const QString& name, const std::optional<std::string>& value) {
        if (value)
            findChild<QLineEdit*>(name)->setText(text(*value));
    };
    setText(QStringLiteral("txtMCard(0)"), d.txtMCard[0]);
    setText(QStringLiteral("txtMCard(1)"), d.txtMCard[1]);
    if (d.txtCompCode)
        findChild<QLineEdit*>(QStringLiteral("txtCompCode"))->setText(QString::number(*d.txtCompCode));
    setText(QStringLiteral("txtDeviceID"), d.txtDeviceID);
    setText(QStringLiteral("txtCurrMode"), d.txtCurrMode);
    for (std::size_t k = 0; k < d.txtMenu.size(); ++k)
        if (d.txtMenu[k])
            findChild<QLineEdit*>(QStringLiteral("txtMenu(%1)").arg(k))
                ->setText(core::fromAnsi(QByteArray::fromStdString(*d.txtMenu[k])));
    select(QStringLiteral("optSig"), d.optSig);
    select(QStringLiteral("optReadType"), d.optReadType);
    select(QStringLiteral("optReadTime"), d.optReadTime);
    if (d.cboR1Type)
        findChild<QComboBox*>(QStringLiteral("cboR1Type"))->setCurrentText(text(*d.cboR1Type));
    setText(QStringLiteral("txtR1Time"), d.txtR1Time);
    if (d.cboR2Type)
        findChild<QComboBox*>(QStringLiteral("cboR2Type"))->setCurrentText(text(*d.cboR2Type));
    setText(QStringLiteral("txtR2Time"), d.txtR2Time);
    select(QStringLiteral("OptCardRead"), d.OptCardRead);
    select(QStringLiteral("OptSch"), d.OptSch);
    for (std::size_t e = 0; e < d.DTPTime.size(); ++e)
        setText(QStringLiteral("DTPTime(%1)").arg(e), d.DTPTime[e]);
    select(QStringLiteral("OptAlarm"), d.OptAlarm);
    setText(QStringLiteral("txtPRXkpID"), d.txtPRXkpID);
    if (d.TDBNTxDelayTime)
        findChild<QLineEdit*>(QStringLiteral("TDBNTxDelayTime"))->setText(QString::number(*d.TDBNTxDelayTime));
    select(QStringLiteral("optNAND"), d.optNAND);
}

void ConfigNoticeWindow::setVersionLine(const QString& text) { ctTextMess_[2]->setText(text); }

void ConfigNoticeWindow::tmrEnd_Timer()
{
    // Stopping the timer first makes the close run once.
    tmrEnd.stop();
    close();
}

} // namespace terminals
