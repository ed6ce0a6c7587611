/*
 * A window for editing the terminal register, built as an editor panel above the terminal list and
 * a button panel below it. A list row becomes a TermEntry through TermRowToFields and is shown by
 * showEntry, while entry() reads the widgets back into a TermEntry for reg_.save. The SaveResult
 * then either updates the list row or moves focus to the field it names. Deleting takes its code
 * from the selected list row, not from the code field. The connection test test_ belongs to this
 * window: changing rows sends its disconnect, and closing the window ends it.
 */
#include "terminals/TerminalRegisterWindow.h"

#include "core/Prompt.h"
#include "core/WindowRegistry.h"
#include "ui/ButtonArray.h"
#include "ui/FieldWidth.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace terminals {

// The name registered here is the same text as kRegisterName, which the constructor also passes to
// the base class.
CHRONAL_REGISTER_WINDOW(TerminalRegisterWindow, "frm단말기정보", core::WindowKind::OwnWindow)

namespace {

// openFinder looks these windows up by name: while frmEvent is loaded, frmFinder is not opened.
const QString kEventWindow = QStringLiteral("frmEvent");
const QString kFinderWindow = QStringLiteral("frmFinder");

// Indexes into fields_, matching the txtField(0..4) object names; these are not the ListColumn
// numbers.
enum Field { CodeField, PlaceField, ComField, AddressField, TcpField };

// The object name reads like "opt통신(2)". The button is added under its id, so checkedId() and
// button(id) find it by that number.
QRadioButton* option(QButtonGroup* group, int id, const QString& caption, const QString& name)
{
    auto* b = new QRadioButton(caption);
    b->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(id));
    group->addButton(b, id);
    return b;
}

// QButtonGroup::checkedId gives -1 when no button is checked; the caller's fallback is returned
// instead, e.g. entry() reads an unchecked use group as 3.
int checkedId(const QButtonGroup* group, int otherwise)
{
    const int id = group->checkedId();
    return id < 0 ? otherwise : id;
}

// An id with no button checks nothing, so an exclusive group keeps whatever was checked before.
void check(QButtonGroup* group, int id)
{
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

} // namespace

// The editor, the list and the buttons must all exist before TermListLoad runs, because it reaches
// showEntry and rmt_ through rowToFields.
TerminalRegisterWindow::TerminalRegisterWindow(QWidget* parent)
    : ui::ListEditorWindow(kRegisterName, parent), test_(ownerName(kRegisterName))
{
    const RegisterFace face = registerFace();
    setWindowTitle(face.caption);
    setSizeTwips(11025, 7155);

    QFrame* top = buildEditor(face);
    buildList();
    QFrame* bottom = buildButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(list(), 1);
    layout->addWidget(bottom);

    // When started, this timer fires once after 10 ms, and its handler empties and reloads the
    // list.
    tmrSelect.setSingleShot(true);
    tmrSelect.setInterval(10);
    connect(&tmrSelect, &QTimer::timeout, this, &TerminalRegisterWindow::tmrSelect_Timer);

    TermListLoad();
}

// --- The editor: the panel above the list --------------------------------------------------------

QFrame* TerminalRegisterWindow::buildEditor(const RegisterFace& face)
{
    // The fields, the option groups and the address controls are created first, because the two
    // halves only place widgets that already exist.
    buildFields();
    QHBoxLayout* kindRow = buildKindRow();
    QHBoxLayout* linkRow = buildLinkRow();
    QGridLayout* useGrid = buildUseGrid(face);
    buildAddressControls();
    QGridLayout* left = buildEditorLeft(kindRow, linkRow);
    QGridLayout* right = buildEditorRight(useGrid);

    auto* top = new QFrame(this);
    top->setFixedHeight(ui::twipsToPixels(1935));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->addLayout(left, 1);
    topLayout->addLayout(right, 1);
    return top;
}

// txtField 0-4 (code, place, COM port, address, TCP port) and the device number txtDeviceID.
void TerminalRegisterWindow::buildFields()
{
    // Five line edits in Field order: code, place, COM port, address and TCP port.
    for (int i = 0; i < 5; ++i) {
        fields_[i] = new ui::SelectAllLineEdit(this);
        fields_[i]->setObjectName(QStringLiteral("txtField(%1)").arg(i));
    }
    fields_[CodeField]->setMaxLength(5);
    fields_[PlaceField]->setMaxLength(30);
    fields_[ComField]->setMaxLength(10);
    fields_[AddressField]->setMaxLength(30);
    fields_[TcpField]->setMaxLength(10);
    // Any typing is taken and set right when the field is left (1 to 10, a port).
    ui::fitToNumbers(fields_[ComField], 1, 10);
    ui::fitToValues(fields_[AddressField], ui::ValueKind::Address);
    ui::fitToValues(fields_[TcpField], ui::ValueKind::Port);
    connect(fields_[ComField], &QLineEdit::editingFinished, this,
            [this] { fields_[ComField]->setText(comPortAfterLeave(fields_[ComField]->text())); });
    connect(fields_[TcpField], &QLineEdit::editingFinished, this,
            [this] { fields_[TcpField]->setText(tcpPortAfterLeave(fields_[TcpField]->text())); });

    deviceNo_ = new QSpinBox(this);
    deviceNo_->setObjectName(QStringLiteral("txtDeviceID"));
    // The stored number as it is, also one an older database holds beyond what frames carry:
    // the save refuses it with the reason, the box never cuts it silently.
    deviceNo_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// The terminal kinds opt단말기.
QHBoxLayout* TerminalRegisterWindow::buildKindRow()
{
    kind_ = new QButtonGroup(this);
    auto* kindRow = new QHBoxLayout;
    // All five kind buttons are created so that check(kind_, e.kind) can mark any stored option
    // 0..4. A stored kind other than 3 thus stays checked on a hidden button and is read back by
    // entry() unchanged.
    for (int i = 0; i < 5; ++i) {
        QRadioButton* b = option(kind_, i, kindCaption(i), QStringLiteral("opt단말기"));
        // Only the KX1 is offered; the other kinds are kept for the rows that carry them.
        b->setVisible(i == 3);
        if (i == 3) {
            b->setFixedWidth(ui::twipsToPixels(1275));
            kindRow->addWidget(b);
        }
    }
    kindRow->addStretch();
    return kindRow;
}

// The link types opt통신; a click lays out the address and port boxes for it.
QHBoxLayout* TerminalRegisterWindow::buildLinkRow()
{
    link_ = new QButtonGroup(this);
    auto* linkRow = new QHBoxLayout;
    // The ids 0..2 equal the stored LinkType values, so the captions read RS-232C, Client and
    // Server.
    for (int i = 0; i < 3; ++i)
        linkRow->addWidget(option(link_, i, linkTypeText(i), QStringLiteral("opt통신")));
    linkRow->addStretch();
    // idClicked fires only on a click, not on setChecked, which is why showEntry calls applyLayout
    // itself.
    connect(link_, &QButtonGroup::idClicked, this, &TerminalRegisterWindow::applyLayout);
    return linkRow;
}

// The uses opt용도, captioned by the site and the edition.
QGridLayout* TerminalRegisterWindow::buildUseGrid(const RegisterFace& face)
{
    use_ = new QButtonGroup(this);
    auto* useGrid = new QGridLayout;
    QList<QRadioButton*> uses;
    // value(i) gives an empty caption if the face lists fewer than four uses.
    for (int i = 0; i < 4; ++i)
        uses << option(use_, i, face.useCaptions.value(i), QStringLiteral("opt용도"));
    // Use 3 stays in the grid even when disabled; at site 00263 use 0 is placed in the same cell
    // over it.
    uses[3]->setEnabled(face.useOption3Enabled);
    useGrid->addWidget(uses[1], 1, 0);
    useGrid->addWidget(uses[2], 1, 1);
    useGrid->addWidget(uses[3], 1, 2);
    // At site 00263 "식수전용" stands where "퇴근전용" stood, over the disabled option.
    if (face.useOption0Lowered)
        useGrid->addWidget(uses[0], 1, 2);
    else
        useGrid->addWidget(uses[0], 0, 2);
    return useGrid;
}

// The captions of the address and the two ports, and the COM port's stepper UpDown.
void TerminalRegisterWindow::buildAddressControls()
{
    // The three captions are kept as members so that applyLayout can show or hide them together
    // with their fields.
    comLabel_ = new QLabel(QStringLiteral("Com Port번호"), this);
    addressLabel_ = new QLabel(QStringLiteral("단말기 IP"), this);
    tcpLabel_ = new QLabel(QStringLiteral("단말기 Port"), this);
    upDown_ = new QWidget(this);
    upDown_->setObjectName(QStringLiteral("UpDown"));
    auto* l = new QVBoxLayout(upDown_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* up = new QToolButton(upDown_);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(upDown_);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down})
        b->setFixedSize(ui::twipsToPixels(255), ui::twipsToPixels(150));
    l->addWidget(up);
    l->addWidget(down);
    // Both arrows go through stepComPort, which keeps the COM port between 1 and 10.
    connect(up, &QToolButton::clicked, this, [this] { stepComPort(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepComPort(-1); });
}

// The editor's left half: code and device number, place, kind, link type.
QGridLayout* TerminalRegisterWindow::buildEditorLeft(QHBoxLayout* kindRow, QHBoxLayout* linkRow)
{
    auto* left = new QGridLayout;
    left->addWidget(new QLabel(QStringLiteral("단말기코드"), this), 0, 0);
    left->addWidget(fields_[CodeField], 0, 1);
    left->addWidget(new QLabel(QStringLiteral("기기코드"), this), 0, 2);
    left->addWidget(deviceNo_, 0, 3);
    left->addWidget(new QLabel(QStringLiteral("설치장소"), this), 1, 0);
    // The place field spans the three columns that the code field and the device number share in
    // the row above.
    left->addWidget(fields_[PlaceField], 1, 1, 1, 3);
    left->addWidget(new QLabel(QStringLiteral("단말기종류"), this), 2, 0);
    left->addLayout(kindRow, 2, 1, 1, 3);
    left->addWidget(new QLabel(QStringLiteral("통신방식"), this), 3, 0);
    left->addLayout(linkRow, 3, 1, 1, 3);
    return left;
}

// The editor's right half: the use, the address and the port of the link type.
QGridLayout* TerminalRegisterWindow::buildEditorRight(QGridLayout* useGrid)
{
    auto* right = new QGridLayout;
    right->addWidget(new QLabel(QStringLiteral("단말기설정"), this), 0, 0);
    right->addLayout(useGrid, 0, 1, 1, 2);
    right->addWidget(addressLabel_, 1, 0);
    right->addWidget(fields_[AddressField], 1, 1, 1, 2);
    // The COM port and the TCP port share one place; the link type shows one of them.
    right->addWidget(comLabel_, 2, 0);
    right->addWidget(tcpLabel_, 2, 0);
    right->addWidget(fields_[ComField], 2, 1);
    right->addWidget(fields_[TcpField], 2, 1);
    // The stepper sits beside the shared port cell and is shown only together with the COM port.
    right->addWidget(upDown_, 2, 2, Qt::AlignLeft);
    return right;
}

// --- The list and the connection test's notice over it -------------------------------------------

void TerminalRegisterWindow::buildList()
{
    // The last four columns are flagged hidden. They carry the COM port, address, TCP port and use
    // to the editor through TermRowToFields.
    const Qt::Alignment centre = Qt::AlignHCenter;
    list()->setColumns({{QStringLiteral("단말기코드"), 2000, centre},
                        {QStringLiteral("설 치 장 소"), 3000, Qt::AlignLeft},
                        {QStringLiteral("단말기종류"), 2000, centre},
                        {QStringLiteral("통신구분"), 2000, centre},
                        {QStringLiteral("Com Port"), 2000, centre, true},
                        {QStringLiteral("IP Address"), 2000, centre, true},
                        {QStringLiteral("IP Port"), 2000, centre, true},
                        {QStringLiteral("단말기용도"), 2000, centre, true}});

    // The notice is a child of the list. It is re-centred on each change because the list may have
    // been resized since it was built, and raise() keeps it above the list's contents.
    notice_ = new QLabel(kConnectingText, list());
    notice_->setObjectName(QStringLiteral("C1ConnTest"));
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setFrameShape(QFrame::Box);
    notice_->setAutoFillBackground(true);
    notice_->resize(ui::twipsToPixels(4500), ui::twipsToPixels(900));
    notice_->hide();
    connect(&test_, &ConnectionTest::noticeChanged, this, [this](bool shown) {
        notice_->move((list()->width() - notice_->width()) / 2, (list()->height() - notice_->height()) / 2);
        notice_->setVisible(shown);
        notice_->raise();
    });
    // The test can ask for the window to close, and it goes through the same closeWindow as the
    // close button.
    connect(&test_, &ConnectionTest::closeRequested, this, &TerminalRegisterWindow::closeWindow);
}

// --- The panel below the list: "연결Test" and the toolbar SScmdButton ----------------------------

QFrame* TerminalRegisterWindow::buildButtons()
{
    ui::ButtonArray* b = buttons();
    b->add(New, QStringLiteral("신규"));
    b->add(kFinderButton, QStringLiteral("자동등록"));
    b->add(Save, QStringLiteral("저장"));
    b->add(Excel, QStringLiteral("Excel"));
    b->add(Delete, QStringLiteral("삭제"));
    b->add(Close, QStringLiteral("닫기"));
    // Every toolbar button needs the Admin right and shows kToolbarRefusedText otherwise. Close is
    // then opened to anyone.
    b->setRights(ui::ButtonArray::Right::Admin, kToolbarRefusedText);
    b->setRight(Close, ui::ButtonArray::Right::Anyone);
    rmt_ = new ui::ButtonArray(QStringLiteral("SScmdRmt"), this);
    rmt_->add(0, QStringLiteral("연결Test"));
    rmt_->setRights(ui::ButtonArray::Right::Work);
    // The test starts for the code in the selected row's code cell; with no row selected the click
    // does nothing.
    connect(rmt_, &ui::ButtonArray::released, this, [this](int) {
        const int row = list()->currentRow();
        if (row >= 0)
            test_.start(list()->cell(row, ColCode));
    });
    // All seven buttons are squares 855 twips wide.
    const int side = ui::twipsToPixels(855);
    for (int i : b->indexes())
        b->button(i)->setFixedSize(side, side);
    rmt_->button(0)->setFixedSize(side, side);

    auto* bottom = new QFrame(this);
    bottom->setFixedHeight(ui::twipsToPixels(1095));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(ui::twipsToPixels(120), 0, ui::twipsToPixels(120), 0);
    bottomLayout->addWidget(rmt_->button(0));
    auto* line = new QFrame(bottom);
    line->setFrameShape(QFrame::VLine);
    bottomLayout->addWidget(line);
    // New and the finder form one group, and Save, Excel, Delete and Close another.
    bottomLayout->addLayout(b->row({New, kFinderButton}, {Save, Excel, Delete, Close}), 1);
    return bottom;
}

TerminalRegisterWindow::~TerminalRegisterWindow() = default;

// Any index outside 0..4 gives nullptr rather than reading past fields_.
QLineEdit* TerminalRegisterWindow::field(int index) const { return index >= 0 && index < 5 ? fields_[index] : nullptr; }

QWidget* TerminalRegisterWindow::connectingNotice() const { return notice_; }

void TerminalRegisterWindow::closeEvent(QCloseEvent* event)
{
    // Only this window's own test ends: another window's job keeps its link.
    test_.end();
    ui::ListEditorWindow::closeEvent(event);
}

// --- List and editor ----------------------------------------------------------------------------

void TerminalRegisterWindow::TermListLoad()
{
    // An empty list puts the new-entry defaults into the editor. Otherwise the rows are sorted by
    // code and the first one is selected.
    list()->setRows(reg_.TermListLoad());
    if (list()->rowCount() == 0) {
        rowToFields(-1);
        return;
    }
    ui::SortFilledRows(list(), ColCode, Qt::AscendingOrder);
    list()->setCurrentRow(0);
}

void TerminalRegisterWindow::tmrSelect_Timer()
{
    // The rows are cleared before the reload, so the list holds only what TermListLoad reads now.
    tmrSelect.stop();
    list()->setRows({});
    TermListLoad();
}

void TerminalRegisterWindow::rowToFields(int row)
{
    // A test on a link of the window's own says goodbye to its terminal first.
    test_.UserDisconnectSend();
    // Row -1 (no row) shows the defaults. The test button is enabled only on the path for a real
    // row.
    if (row < 0) {
        showEntry(TerminalRegister::TermNewEntry());
        return;
    }
    rmt_->button(0)->setEnabled(true);
    showEntry(TerminalRegister::TermRowToFields(list()->gridModel()->row(row)));
}

// The device number arrives as text: "1" shows 1, and text that is not a number shows 0 through
// toInt. applyLayout runs last so the visible fields match the link type just checked.
void TerminalRegisterWindow::showEntry(const TermEntry& e)
{
    fields_[CodeField]->setText(e.code);
    fields_[PlaceField]->setText(e.place);
    fields_[ComField]->setText(e.comPort);
    fields_[AddressField]->setText(e.address);
    fields_[TcpField]->setText(e.tcpPort);
    check(kind_, e.kind);
    check(link_, e.linkType);
    check(use_, e.use);
    deviceNo_->setValue(e.deviceNo.toInt());
    applyLayout(e.linkType);
}

// An option group with nothing checked falls back to kind 4, the Server link and use 3. The spin
// box value goes back as decimal text.
TermEntry TerminalRegisterWindow::entry() const
{
    TermEntry e;
    e.code = fields_[CodeField]->text();
    e.place = fields_[PlaceField]->text();
    e.comPort = fields_[ComField]->text();
    e.address = fields_[AddressField]->text();
    e.tcpPort = fields_[TcpField]->text();
    e.kind = checkedId(kind_, 4);
    e.linkType = checkedId(link_, kServerLink);
    e.use = checkedId(use_, 3);
    e.deviceNo = QString::number(deviceNo_->value());
    return e;
}

// Labels, fields and the stepper are switched together so that a hidden field never leaves its
// caption behind.
void TerminalRegisterWindow::applyLayout(int linkType)
{
    const FieldLayout l = fieldLayout(linkType);
    comLabel_->setVisible(l.comPort);
    fields_[ComField]->setVisible(l.comPort);
    upDown_->setVisible(l.comPort);
    addressLabel_->setVisible(l.address);
    fields_[AddressField]->setVisible(l.address);
    tcpLabel_->setVisible(l.tcpPort);
    fields_[TcpField]->setVisible(l.tcpPort);
}

// The text is normalised first, then stepped and bounded. For example, "abc" becomes 1 and steps
// to 2, "10" plus 1 stays 10, and "1" minus 1 stays 1.
void TerminalRegisterWindow::stepComPort(int by)
{
    const int now = comPortAfterLeave(fields_[ComField]->text()).toInt();
    fields_[ComField]->setText(QString::number(qBound(1, now + by, 10)));
}

// A hidden widget is not focused, e.g. Focus::ComPort while a Client link hides the COM field.
void TerminalRegisterWindow::focusField(TerminalRegister::Focus focus)
{
    QWidget* w = nullptr;
    switch (focus) {
    case TerminalRegister::Focus::Code: w = fields_[CodeField]; break;
    case TerminalRegister::Focus::ComPort: w = fields_[ComField]; break;
    case TerminalRegister::Focus::TcpPort: w = fields_[TcpField]; break;
    case TerminalRegister::Focus::DeviceNo: w = deviceNo_; break;
    case TerminalRegister::Focus::None: break;
    }
    if (w && w->isVisible())
        w->setFocus();
}

// --- Toolbar ---------------------------------------------------------------------------------

void TerminalRegisterWindow::runButton(int index)
{
    // New only fills the editor with defaults; the list and its selection are left as they were.
    switch (index) {
    case New:
        showEntry(TerminalRegister::TermNewEntry());
        fields_[CodeField]->setFocus();
        break;
    case Save: save(); break;
    case Excel: reg_.ExportList(); break;
    case Delete: deleteSelected(); break;
    case Close: closeWindow(); break;
    case kFinderButton: openFinder(); break;
    default: break;
    }
}

// Inserted appends the returned cells and selects the new row.
void TerminalRegisterWindow::save()
{
    const TerminalRegister::SaveResult r = reg_.save(entry());
    if (r.outcome == TerminalRegister::Outcome::Inserted) {
        list()->setCurrentRow(list()->appendRow(r.cells));
        return;
    }
    if (r.outcome == TerminalRegister::Outcome::Updated) {
        // The row of the saved code, which is the current one unless the code was retyped.
        int row = list()->currentRow();
        for (int i = 0; i < list()->rowCount(); ++i)
            if (list()->cell(i, ColCode) == r.cells.value(ColCode))
                row = i;
        if (row >= 0) {
            list()->setRow(row, r.cells);
            if (row != list()->currentRow()) {
                list()->setCurrentRow(row);
                return;
            }
        }
    }
    // Declined, Skipped and an Updated row that stayed selected reload the editor from the current
    // row. Invalid, PortTaken, Failed, Busy and Nothing move focus to the field the result names.
    if (r.reloadFields())
        rowToFields(list()->currentRow());
    else
        focusField(r.focus);
}

// With no selected row nothing is asked. The code comes from the list row, and the place field
// only titles the question.
void TerminalRegisterWindow::deleteSelected()
{
    const int row = list()->currentRow();
    if (row < 0)
        return;
    // The list changes only when the delete reports Deleted; any other outcome leaves the row in
    // place.
    if (reg_.deleteTerminal(list()->cell(row, ColCode), fields_[PlaceField]->text()) != TerminalRegister::Outcome::Deleted)
        return;
    list()->removeRow(row);
    // Once the last row is removed, the editor shows the new-entry defaults.
    if (list()->rowCount() == 0)
        rowToFields(-1);
}

void TerminalRegisterWindow::openFinder()
{
    // While the frmEvent window is loaded, it is brought forward, the operator is told why, and
    // the finder stays closed.
    if (core::IsFormLoaded(kEventWindow)) {
        core::ShowChildForm(kEventWindow);
        core::showInfo(kFinderBlockedText, kFinderBlockedTitle);
        return;
    }
    core::ShowChildForm(kFinderWindow);
}

} // namespace terminals
