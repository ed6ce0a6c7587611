/*
 * Builds the finder window and runs its UDP exchange. The constructor lays out the reply list
 * beside the settings fields, binds the socket to the configured port and fills in the starting
 * fields. Both buttons go through send, which builds a request from the fields and then either
 * moves focus to a bad field or broadcasts the bytes. Each received datagram goes to replies_.
 * showList then brings the widget in line with replies_.lines(), and fill writes any record taken
 * from the reply into the fields.
 */
#include "finder/Form1.h"

#include "link/proto/Crc16.h"
#include "link/proto/FinderPacket.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QRadioButton>

namespace termfinder {

namespace {

// The list shows this message when the port cannot be bound; %1 takes the port number.
const QString kPortLine = QStringLiteral("UDP %1번 포트를 열 수 없어 검사할 수 없습니다. "
                                         "(다른 프로그램이 사용중이거나, 1024번 아래의 포트를 열 권한이 없습니다.)");

// Screen length of a design length in twips (15 to a pixel at 96 dots an inch).
int twips(int t) { return (t + 7) / 15; }

// Returns a font of the given point size that tries the listed families in order, ending with the
// generic monospace family.
QFont face(double points, bool bold = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("굴림체"), QStringLiteral("NanumGothicCoding"), QStringLiteral("monospace")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

Form1::Form1(const Options& options, QWidget* parent) : QWidget(parent), options_(options)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(caption());
    // Twips are rounded to pixels here: 10185 gives (10185 + 7) / 15 = 679, and 4620 gives 308.
    resize(twips(10185), twips(4620));

    const QFont boxFont = face(9.75);
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setFont(boxFont);
    // A whole line of a found terminal stays readable.
    List->setMinimumWidth(QFontMetrics(boxFont).horizontalAdvance(
                              QStringLiteral(" 000   00:00:00:00:00:00   Ver 1.10 (KX1D)   2000-00-00"))
                          + twips(600));

    const auto box = [&](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setFont(boxFont);
        return e;
    };
    txtID = box(QStringLiteral("txtID"));
    txtIP = box(QStringLiteral("txtIP"));
    txtPort = box(QStringLiteral("txtPort"));
    txtLocalIP = box(QStringLiteral("txtLocalIP"));
    txtLocalSubnet = box(QStringLiteral("txtLocalSubnet"));
    txtLocalGateway = box(QStringLiteral("txtLocalGateway"));

    optMODE = new QButtonGroup(this);
    auto* modes = new QHBoxLayout;
    // Button id 0 is Client Mode and id 1 is Server Mode; fields() and setFields use these ids as
    // the mode value.
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(i == 0 ? QStringLiteral("Client Mode") : QStringLiteral("Server Mode"), this);
        o->setObjectName(QStringLiteral("optMODE(%1)").arg(i));
        o->setFont(boxFont);
        optMODE->addButton(o, i);
        modes->addWidget(o);
    }
    chkDHCP = new QCheckBox(QStringLiteral("Local DHCP"), this);
    chkDHCP->setObjectName(QStringLiteral("chkDHCP"));
    chkDHCP->setFont(boxFont);

    const QFont labelFont = face(11.25);
    const auto label = [&](int index, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(index));
        l->setFont(labelFont);
        return l;
    };
    auto* column = new QGridLayout;
    column->addWidget(label(2, QStringLiteral("기기번호 :")), 0, 0);
    column->addWidget(txtID, 0, 1);
    column->addLayout(modes, 1, 1);
    column->addWidget(label(0, QStringLiteral("Server IP :")), 2, 0);
    column->addWidget(txtIP, 2, 1);
    column->addWidget(label(1, QStringLiteral("Server Port :")), 3, 0);
    column->addWidget(txtPort, 3, 1);
    column->addWidget(chkDHCP, 4, 1);
    column->addWidget(label(3, QStringLiteral("Local IP :")), 5, 0);
    column->addWidget(txtLocalIP, 5, 1);
    column->addWidget(label(4, QStringLiteral("Subnet :")), 6, 0);
    column->addWidget(txtLocalSubnet, 6, 1);
    column->addWidget(label(5, QStringLiteral("Gateway :")), 7, 0);
    column->addWidget(txtLocalGateway, 7, 1);

    Command2 = new QPushButton(QStringLiteral("검 사"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("설 정"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command2, Command1}) {
        b->setFont(face(12, true));
        // twips(500) is (500 + 7) / 15 = 33 pixels.
        b->setMinimumHeight(twips(500));
        buttons->addWidget(b);
    }

    auto* right = new QVBoxLayout;
    right->addLayout(column);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    // With stretch 3 to 2, the list takes three fifths of any extra width and the field column two
    // fifths.
    layout->addWidget(List, 3);
    layout->addLayout(right, 2);

    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    // Any change of current row, including the one showList makes with setCurrentRow, passes the
    // row to replies_.choose, and whatever record it returns fills the fields.
    connect(List, &QListWidget::currentRowChanged, this, [this](int row) { fill(replies_.choose(row)); });
    connect(&Winsock, &QUdpSocket::readyRead, this, &Form1::readPending);

    // Shared with the main program's finder window, which may listen on the same port.
    bound_ = Winsock.bind(QHostAddress::AnyIPv4, options_.port,
                          QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    // The CRC table is set up once here, before the starting fields or any request are built.
    proto::Crc16TableInit();
    setFields(proto::finder::startFields(options_.ownAddress.toStdString()));
    // If the port is not bound, the list holds only this message and both buttons send nothing.
    if (!bound_)
        List->addItem(kPortLine.arg(options_.port));
}

// Maps a field enum to its line edit; Field::None gives nullptr.
QLineEdit* Form1::field(Field f) const
{
    switch (f) {
    case Field::ID: return txtID;
    case Field::IP: return txtIP;
    case Field::Port: return txtPort;
    case Field::LocalIP: return txtLocalIP;
    case Field::Subnet: return txtLocalSubnet;
    case Field::Gateway: return txtLocalGateway;
    case Field::None: break;
    }
    return nullptr;
}

FinderFields Form1::fields() const
{
    FinderFields f;
    f.id = txtID->text().toStdString();
    // checkedId() is -1 when neither mode button is checked.
    f.mode = optMODE->checkedId();
    f.serverAddress = txtIP->text().toStdString();
    f.serverPort = txtPort->text().toStdString();
    f.dhcp = chkDHCP->isChecked();
    f.localAddress = txtLocalIP->text().toStdString();
    f.subnet = txtLocalSubnet->text().toStdString();
    f.gateway = txtLocalGateway->text().toStdString();
    return f;
}

void Form1::setFields(const FinderFields& f)
{
    txtID->setText(QString::fromStdString(f.id));
    // Any other mode, such as -1, leaves both buttons unchecked. An exclusive group will not
    // uncheck its checked button, so exclusivity is turned off for the clear and restored
    // afterwards.
    if (f.mode == 0 || f.mode == 1) {
        optMODE->button(f.mode)->setChecked(true);
    } else {
        optMODE->setExclusive(false);
        for (QAbstractButton* o : optMODE->buttons())
            o->setChecked(false);
        optMODE->setExclusive(true);
    }
    txtIP->setText(QString::fromStdString(f.serverAddress));
    txtPort->setText(QString::fromStdString(f.serverPort));
    chkDHCP->setChecked(f.dhcp);
    txtLocalIP->setText(QString::fromStdString(f.localAddress));
    txtLocalSubnet->setText(QString::fromStdString(f.subnet));
    txtLocalGateway->setText(QString::fromStdString(f.gateway));
}

void Form1::Command2_Click() { send(proto::finder::kSearch); }

void Form1::Command1_Click() { send(proto::finder::kSettingsWrite); }

void Form1::send(proto::Byte command)
{
    // Without its port the finder would hear no answer: the buttons send nothing.
    if (!bound_)
        return;
    const Request r = proto::finder::buildRequest(fields(), command);
    if (!r.ok()) {
        // Nothing leaves with wrong bytes: the field to mend takes the focus, its text selected.
        QLineEdit* e = field(r.bad);
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        return;
    }
    // A search empties the replies before the broadcast, so only answers to this search are
    // listed; a settings write leaves the list as it is.
    if (command == proto::finder::kSearch) {
        replies_.newSearch();
        showList();
    }
    // The request goes to the broadcast address from the options, on the same port the socket is
    // bound to.
    Winsock.writeDatagram(reinterpret_cast<const char*>(r.bytes.data()), qint64(r.bytes.size()), options_.broadcast,
                          options_.port);
}

void Form1::readPending()
{
    // Reads every waiting datagram in one call, because readyRead is not raised again for
    // datagrams already queued.
    while (Winsock.hasPendingDatagrams())
        Winsock_DataArrival(Winsock.receiveDatagram().data());
}

void Form1::Winsock_DataArrival(const QByteArray& datagram)
{
    // This is a view over the datagram's bytes and is valid for this call only.
    const proto::ByteView d(reinterpret_cast<const proto::Byte*>(datagram.constData()), std::size_t(datagram.size()));
    const auto filled = replies_.takeDatagram(d);
    showList();
    fill(filled);
}

void Form1::showList()
{
    const QStringList& lines = replies_.lines();
    if (lines.size() < List->count())
        List->clear();
    for (int i = List->count(); i < lines.size(); ++i)
        List->addItem(lines[i]);
    if (List->currentRow() != replies_.selected())
        List->setCurrentRow(replies_.selected());
}

void Form1::fill(const std::optional<proto::finder::RecordFill>& f)
{
    // If there is no record, or an empty one, the fields stay as the user typed them.
    if (!f || !f->any())
        return;
    // The fields are read back, changed by applyFill and written back whole, so any field the
    // record leaves alone keeps its text.
    FinderFields now = fields();
    proto::finder::applyFill(now, *f);
    setFields(now);
}

} // namespace termfinder
