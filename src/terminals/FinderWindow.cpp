/*
 * Builds the finder window and forwards everything to its LanFinder member. The list's current row
 * goes to selectLine, and the three buttons go to search and the two saves. The finder's signals
 * come back to refresh the list, the read-only setting boxes and the selection. The finder is
 * loaded only after every connection is made, so its first boxes and search results reach the
 * widgets. A send failure closes the window through tmrEnd, and a register change asks an open
 * register window to reread its list.
 */
#include "terminals/FinderWindow.h"

#include "core/WindowRegistry.h"
#include "terminals/TerminalRegister.h"
#include "terminals/TerminalRegisterWindow.h"
#include "ui/FieldOrder.h"
#include "ui/FieldWidth.h"
#include "ui/HostedWindow.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace terminals {

CHRONAL_REGISTER_WINDOW(FinderWindow, "frmFinder", core::WindowKind::OwnWindow)

namespace {

// A read-only box whose object name lets box() find it; the operator can read the settings but not
// edit them.
QLineEdit* displayBox(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

// A bold note label whose colour name goes into a style sheet. The index only sets its object
// name, Label1(index).
QLabel* note(int index, const QString& text, const char* colour, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("Label1(%1)").arg(index));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    return l;
}

} // namespace

FinderWindow::FinderWindow(QWidget* parent) : QWidget(parent)
{
    ui::keepTabOrderByPosition(this);
    setObjectName(kFinderName);
    setWindowTitle(kFinderCaption);
    resize(ui::twipsToPixels(10260), ui::twipsToPixels(7080));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List"));
    QFont fixed = list_->font();
    // The families are tried in order and end in a generic monospace, so the list lines are drawn
    // in a fixed-width font.
    fixed.setFamilies({QStringLiteral("굴림체"), QStringLiteral("NanumGothicCoding"), QStringLiteral("monospace")});
    list_->setFont(fixed);

    id_ = displayBox(QStringLiteral("txtID"), this);
    ip_ = displayBox(QStringLiteral("txtIP"), this);
    port_ = displayBox(QStringLiteral("txtPort"), this);
    localIp_ = displayBox(QStringLiteral("txtLocalIP"), this);
    subnet_ = displayBox(QStringLiteral("txtLocalSubnet"), this);
    gateway_ = displayBox(QStringLiteral("txtLocalGateway"), this);
    // Each box is sized to what it holds: 0 to 255 for the device number, dotted addresses for
    // four boxes, and a port number.
    ui::fitToNumbers(id_, 0, 255);
    for (QLineEdit* address : {ip_, localIp_, subnet_, gateway_})
        ui::fitToValues(address, ui::ValueKind::Address);
    ui::fitToValues(port_, ui::ValueKind::Port);

    mode_ = new QButtonGroup(this);
    auto* modeRow = new QHBoxLayout;
    // The radio ids 0 and 1 are the mode values that showBoxes checks by id. The buttons are
    // disabled because they only display the mode.
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(i == 0 ? QStringLiteral("Client Mode") : QStringLiteral("Server Mode"), this);
        b->setObjectName(QStringLiteral("optMODE(%1)").arg(i));
        b->setEnabled(false);
        mode_->addButton(b, i);
        modeRow->addWidget(b);
    }
    dhcp_ = new QCheckBox(QStringLiteral("Local DHCP"), this);
    dhcp_->setObjectName(QStringLiteral("chkDHCP"));
    dhcp_->setEnabled(false);

    auto* details = new QGridLayout;
    int row = 0;
    // Puts a label in column 0 and the widget in column 1 of the current row, then moves down one
    // row. Rows without a label advance the row by hand.
    const auto add = [&](const QString& label, QWidget* w) {
        details->addWidget(new QLabel(label, this), row, 0);
        details->addWidget(w, row++, 1);
    };
    add(QStringLiteral("기기번호 :"), id_);
    details->addWidget(new QLabel(QStringLiteral("통신방식 :"), this), row, 0);
    details->addLayout(modeRow, row++, 1);
    add(QStringLiteral("Server IP :"), ip_);
    add(QStringLiteral("Server Port :"), port_);
    details->addWidget(dhcp_, row++, 1);
    add(QStringLiteral("Local IP :"), localIp_);
    add(QStringLiteral("Subnet :"), subnet_);
    add(QStringLiteral("Gateway :"), gateway_);
    details->setRowStretch(row, 1);

    search_ = new ui::CommandButton(QStringLiteral("검 사"), this);
    search_->setObjectName(QStringLiteral("Command2"));
    oneSave_ = new ui::CommandButton(QStringLiteral("개별등록"), this);
    oneSave_->setObjectName(QStringLiteral("cmdOneSave"));
    allSave_ = new ui::CommandButton(QStringLiteral("전체등록"), this);
    allSave_->setObjectName(QStringLiteral("cmdAllSave"));
    // finderButtons makes exactly one of search and one-by-one save visible, which is why the two
    // can share one grid cell below.
    const FinderButtons shown = finderButtons();
    search_->setVisible(shown.search);
    oneSave_->setVisible(shown.oneSave);
    auto* buttons = new QGridLayout;
    // "검 사" and "개별등록" share one place; the edition shows one of them.
    buttons->addWidget(search_, 0, 0);
    buttons->addWidget(oneSave_, 0, 0);
    buttons->addWidget(allSave_, 0, 1);
    for (QPushButton* b : {search_, oneSave_, allSave_})
        b->setMinimumHeight(ui::twipsToPixels(600));

    auto* top = new QHBoxLayout;
    top->addWidget(list_, 3);
    auto* right = new QVBoxLayout;
    right->addLayout(details, 1);
    right->addLayout(buttons);
    top->addLayout(right, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(note(6, QStringLiteral("* 해당 작업은 검사된 VORAN KX1을 단말기정보로 자동 등록합니다."), "blue", this));
    layout->addWidget(note(7, QStringLiteral("* 검사된 VORAN KX1의 기기번호가 중복이되면 안됩니다."), "blue", this));
    layout->addWidget(
        note(8, QStringLiteral("* 공유기를 사용하는데 검사가 안된다면 VORAN KX1 Local IP를 자동받기로 설정해 보십시오."), "blue", this));
    layout->addWidget(note(9, QStringLiteral("* 고정 IP를 사용하는 Network 환경에서는 사용 할 수 없습니다."), "red", this));

    tmrEnd.setObjectName(QStringLiteral("tmrEnd"));
    // The timer is started by the finder's sendFailed and stopped in tmrEnd_Timer. The window
    // therefore closes from the event loop 100 ms later, not inside the finder's own call.
    tmrEnd.setInterval(100);
    connect(&tmrEnd, &QTimer::timeout, this, &FinderWindow::tmrEnd_Timer);

    connect(&finder_, &LanFinder::linesChanged, this, &FinderWindow::showLines);
    connect(&finder_, &LanFinder::boxesChanged, this, &FinderWindow::showBoxes);
    connect(&finder_, &LanFinder::selectionChanged, this, &FinderWindow::showSelection);
    connect(&finder_, &LanFinder::sendFailed, this, [this] { tmrEnd.start(); });
    connect(&finder_, &LanFinder::registerChanged, this, [] {
        // With the register window closed there is no list to read again.
        if (auto* reg = qobject_cast<TerminalRegisterWindow*>(core::loadedWindow(kRegisterName)))
            reg->tmrSelect.start();
    });
    // The list's current row drives the finder's selection. The finder answers with
    // selectionChanged, which showSelection passes back only when it differs, so the two never
    // loop.
    connect(list_, &QListWidget::currentRowChanged, &finder_, &LanFinder::selectLine);
    connect(search_, &QPushButton::clicked, &finder_, &LanFinder::search);
    connect(oneSave_, &QPushButton::clicked, &finder_, &LanFinder::cmdOneSave);
    connect(allSave_, &QPushButton::clicked, &finder_, &LanFinder::cmdAllSave);

    // Binds the socket, fills the boxes and starts the first search. It comes last so that every
    // signal above is already connected.
    finder_.load();
}

FinderWindow::~FinderWindow() = default;

// A name that no child carries gives null.
QLineEdit* FinderWindow::box(const QString& name) const { return findChild<QLineEdit*>(name); }

void FinderWindow::tmrEnd_Timer()
{
    // Stopped first so that the window is closed only once.
    tmrEnd.stop();
    ui::closeHostedWindow(this);
}

void FinderWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Each time the window becomes active, it is moved back to its top-left place on the site.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::keepAtTopLeftOnSite(this);
}

void FinderWindow::showLines()
{
    const QStringList& lines = finder_.lines();
    // Lines are only ever added at the end, or all removed by a search.
    if (lines.size() < list_->count())
        list_->clear();
    // Only lines past those already shown are added. With 5 shown and 6 in the finder, just the
    // sixth is added; after a search leaves 0, the list is cleared and nothing is added.
    for (int i = list_->count(); i < lines.size(); ++i)
        list_->addItem(lines[i]);
}

void FinderWindow::showSelection(int row)
{
    if (list_->currentRow() != row)
        list_->setCurrentRow(row);
}

void FinderWindow::showBoxes()
{
    const FinderBoxes& b = finder_.boxes();
    id_->setText(QString::fromStdString(b.id));
    ip_->setText(QString::fromStdString(b.serverAddress));
    port_->setText(QString::fromStdString(b.serverPort));
    localIp_->setText(QString::fromStdString(b.localAddress));
    subnet_->setText(QString::fromStdString(b.subnet));
    gateway_->setText(QString::fromStdString(b.gateway));
    dhcp_->setChecked(b.dhcp);
    // A negative mode means no mode is known. An exclusive group will not let its checked button
    // be cleared, so exclusivity is lifted while all buttons are unchecked, then restored.
    if (b.mode < 0) {
        mode_->setExclusive(false);
        for (QAbstractButton* o : mode_->buttons())
            o->setChecked(false);
        mode_->setExclusive(true);
    } else {
        mode_->button(b.mode)->setChecked(true);
    }
}

} // namespace terminals
