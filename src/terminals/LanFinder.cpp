/*
 * Runs the LAN finder over one UDP socket. load binds the socket and starts a search, and search
 * broadcasts a request built from the boxes. Each answer that arrives is listed and stored in
 * FoundEntries, and its device number is kept in AnsweredDeviceNos. Choosing a line fills the
 * boxes from its stored record. The two save commands pass stored entries to registerFound, which
 * checks the device numbers. For each entry it then probes for a free address, broadcasts the
 * terminal's new settings and saves its register rows. The tables and lines are reset by each
 * search.
 */
#include "terminals/LanFinder.h"

#include "core/IniFile.h"
#include "core/Install.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/State.h"
#include "link/FrameRouter.h"
#include "link/proto/Crc16.h"
#include "link/proto/FinderRecord.h"
#include "link/proto/Frames.h"
#include "terminals/FinderRegistration.h"
#include "terminals/TerminalRegister.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>

#include <span>

namespace terminals {

namespace {

const QString kFinderSection = QStringLiteral("Finder");
constexpr int kLinePrefix = 3; // the device number at the head of a trimmed list line

std::string text(const QString& s) { return s.toStdString(); }

// The first three parts of a dotted address: "192.168.0".
QString network(const std::string& a)
{
    using proto::finder::GetIPOctet;
    return QString::fromStdString(GetIPOctet(a, 1) + "." + GetIPOctet(a, 2) + "." + GetIPOctet(a, 3));
}

} // namespace

FinderConfig finderConfig()
{
    FinderConfig c;
    const core::IniFile ini(core::installIniPath());
    bool ok = false;
    // A port outside 1 to 65535, or text that is not a number, keeps the FinderConfig default.
    const int port = ini.read(kFinderSection, QStringLiteral("Port")).toInt(&ok);
    if (ok && port > 0 && port <= 65535)
        c.port = quint16(port);
    // Addresses count only in their full dotted form.
    const auto dotted = [&](const QString& key) {
        const QString v = ini.read(kFinderSection, key);
        return proto::finder::parseFullAddress(text(v)) ? QHostAddress(v.trimmed()) : QHostAddress();
    };
    if (const QHostAddress b = dotted(QStringLiteral("Broadcast")); !b.isNull())
        c.broadcast = b;
    const QHostAddress own = dotted(QStringLiteral("LocalAddress"));
    // Without a full LocalAddress, the first usable interface address is taken, which may be
    // empty.
    c.ownAddress = own.isNull() ? firstOwnAddress() : own.toString();
    return c;
}

QString firstOwnAddress()
{
    // Interfaces are tried in the order Qt lists them. The first IPv4 address of the first up,
    // running, non-loopback interface wins, and an empty text means none was found.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
                return e.ip().toString();
    }
    return {};
}

FinderButtons finderButtons()
{
    const QString& edition = core::G().gEditionName;
    // The two named editions hide the search and register one terminal at a time; all others show
    // the search. The pair is {search, oneSave}.
    const bool oneByOne = edition == QLatin1String("QELM") || edition == QLatin1String("Orlev_Comp");
    return {!oneByOne, oneByOne};
}

LanFinder::LanFinder(FinderConfig config, QObject* parent) : QObject(parent), config_(std::move(config))
{
    // The tables are sized here, so every index below kFoundSize is valid before any answer
    // arrives.
    clearTables();
    connect(&Winsock, &QUdpSocket::readyRead, this, &LanFinder::readPending);
}

bool LanFinder::load()
{
    // Shared with the other finder program and the simulated terminals of a test; a port that
    // another socket holds for itself alone is refused.
    bound_ = Winsock.bind(QHostAddress::AnyIPv4, config_.port,
                          QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    // The CRC table is prepared before any packet is built or sent.
    proto::Crc16TableInit();
    boxes_ = proto::finder::startFields(text(config_.ownAddress));
    // The boxes are shown even when the bind failed.
    emit boxesChanged();
    if (!bound_) {
        core::showCritical(kFinderPortText.arg(config_.port), kFinderPortTitle);
        return false;
    }
    search();
    return true;
}

void LanFinder::clearTables()
{
    // Both tables keep kFoundSize slots; the counts, not the sizes, say how many are filled.
    FoundEntries.assign(proto::finder::kFoundSize, std::string());
    AnsweredDeviceNos.assign(proto::finder::kFoundSize, std::string());
    FoundCount = 0;
    AnsweredCount = 0;
}

void LanFinder::search()
{
    if (!bound_) {
        core::showCritical(kFinderPortText.arg(config_.port), kFinderPortTitle);
        return;
    }
    clearTables();
    lines_.clear();
    emit linesChanged();
    // Clears the selection and tells the window; the boxes keep their last values.
    selectLine(-1);

    const proto::finder::Request r = proto::finder::buildRequest(boxes_, proto::finder::kSearch);
    // On success the answers arrive later through readPending.
    if (r.ok() && sendBytes(r.bytes))
        return;
    // No request could be built (the PC has no address) or the network refused it.
    if (!r.ok() || Winsock.error() == QAbstractSocket::NetworkError)
        core::showInfo(kHostErrorText, kHostErrorTitle);
    // Emitted on every failure, with or without the message; the finder window closes on it.
    emit sendFailed();
}

bool LanFinder::send(const proto::FinderPacket& packet)
{
    const auto bytes = packet.encode();
    // A packet that cannot be encoded sends nothing and reports false.
    return bytes && sendBytes(*bytes);
}

bool LanFinder::sendBytes(const std::array<proto::Byte, proto::finder::kRequestSize>& bytes)
{
    if (!bound_)
        return false;
    // Broadcast to the same port the socket listens on; a partial write counts as a failure.
    const qint64 n = Winsock.writeDatagram(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()),
                                           config_.broadcast, config_.port);
    return n == qint64(bytes.size());
}

void LanFinder::readPending()
{
    // Drains every queued datagram, since one readyRead can stand for several.
    while (Winsock.hasPendingDatagrams())
        Winsock_DataArrival(Winsock.receiveDatagram().data());
}

void LanFinder::Winsock_DataArrival(const QByteArray& datagram)
{
    const proto::ByteView d(reinterpret_cast<const proto::Byte*>(datagram.constData()), std::size_t(datagram.size()));
    // Answers beyond the tables are ignored; the listed ones are a part of the answered ones.
    if (proto::finder::recognise(d) == proto::finder::Datagram::SearchAnswer
        && AnsweredCount < proto::finder::kFoundSize) {
        const auto reply = proto::FinderReply::decode(d);
        // Only model 'D' answers are listed and stored. FoundCount therefore never exceeds
        // AnsweredCount and stays inside the table.
        if (reply && reply->model == 'D') {
            lines_.append(QString::fromStdString(reply->listLine()));
            FoundEntries[std::size_t(FoundCount++)] = reply->recordText();
            emit linesChanged();
        }
        // An answer too short to list still names its device, which the duplicate test needs.
        AnsweredDeviceNos[std::size_t(AnsweredCount++)] = proto::FinderReply::readPadded(d).deviceText();
    }
    // After every datagram, an answer or not, the last listed line is selected; with no lines this
    // means no selection.
    selectLine(int(lines_.size()) - 1);
}

void LanFinder::selectLine(int row)
{
    // Any out-of-range row means no selection. Repeating the current row does nothing and emits
    // nothing.
    if (row < 0 || row >= lines_.size())
        row = -1;
    if (row == selected_)
        return;
    selected_ = row;
    emit selectionChanged(row);
    if (row < 0)
        return;
    // The boxes change only when the line's record supplied some field.
    const auto fill = proto::finder::ShowFinderRecord(text(lines_[row]), FoundEntries);
    if (!fill.any())
        return;
    proto::finder::applyFill(boxes_, fill);
    emit boxesChanged();
}

// --- Registration ------------------------------------------------------------------------------

void LanFinder::cmdAllSave()
{
    // Administrators only; others see kToolbarRefusedText.
    if (!core::requireRight(core::Need::Admin, kToolbarRefusedText))
        return;
    std::vector<int> all;
    // Every listed entry, in arrival order.
    for (int i = 0; i < FoundCount; ++i)
        all.push_back(i);
    registerFound(all);
}

void LanFinder::cmdOneSave()
{
    if (!core::requireRight(core::Need::Admin, kToolbarRefusedText))
        return;
    if (selected_ < 0) {
        core::showInfo(kNoLineText, kChooseTitle);
        return;
    }
    // The device number is the first three characters of the trimmed line. It is matched against
    // the first three of each stored entry, and the first match is registered.
    const std::string device = text(lines_[selected_].trimmed().left(kLinePrefix));
    for (int i = 0; i < FoundCount; ++i) {
        if (FoundEntries[std::size_t(i)].substr(0, kLinePrefix) == device) {
            registerFound({i});
            return;
        }
    }
    core::showInfo(kNoEntryText, kChooseTitle);
}

void LanFinder::registerFound(const std::vector<int>& entries)
{
    // The test covers every answer, listed or not, so one unlisted terminal with the same number
    // stops the whole run.
    if (!ChkDeviceNoDup(std::span<const std::string>(AnsweredDeviceNos.data(), std::size_t(AnsweredCount)))) {
        core::showCritical(kDeviceDupText, kDeviceDupTitle);
        return;
    }
    if (links::refuseWhileClaimed())
        return;
    // Each run starts again at octet 201 and port 10000.
    NextOctet = kFirstOctet;
    NextPort = kFirstServerPort;
    // Shared links are closed before any terminal is written and rebuilt afterwards. This happens
    // even when a failure stopped the loop, so the terminals registered before it still appear.
    closeSharedLinks();
    for (int i : entries)
        if (!registerEntry(FoundEntries[std::size_t(i)]))
            break;
    rebuildTreeAndLinks(false);
    emit registerChanged();
}

bool LanFinder::registerEntry(const std::string& entry)
{
    const QString net = network(boxes_.localAddress);
    // Candidates that answer an echo are skipped, and each probe adds its line to probeLines.
    while (NextOctet <= kLastOctet && ChkIPUsed(net, NextOctet, &probeLines))
        ++NextOctet;
    if (NextOctet > kLastOctet) {
        core::showCritical(kNoFreeAddressText.arg(net), kNoFreeAddressTitle);
        return false;
    }
    txtDeviceID = QString::fromStdString(entry.substr(0, kLinePrefix));
    bool ok = false;
    const int device = txtDeviceID.toInt(&ok);
    // A prefix that is not a number gives deviceByte(-1). When deviceByte yields nothing, no write
    // is sent and the failure message is shown.
    const auto deviceByte = proto::deviceByte(ok ? device : -1);
    const QString address = net + QLatin1Char('.') + QString::number(NextOctet);

    // The new settings make the PC the server at NextPort, with a fixed local address and DHCP
    // off. They keep the subnet and gateway as shown, in server mode.
    proto::FinderPacket write;
    write.command = proto::finder::kSettingsWrite;
    write.device = deviceByte.value_or(0);
    write.serverAddress = text(config_.ownAddress);
    write.serverPort = quint16(NextPort);
    write.dhcp = false;
    write.localAddress = text(address);
    write.subnet = boxes_.subnet;
    write.gateway = boxes_.gateway;
    write.mode = proto::finder::kServerMode;
    if (!deviceByte || !send(write)) {
        core::showCritical(kWriteFailedText, kWriteFailedTitle);
        return false;
    }

    QString error;
    // Only Failed stops the run; a Skipped code still uses up its address and port.
    if (FinderTermSave(txtDeviceID, address, NextPort, device, &error) == FinderSaveOutcome::Failed) {
        core::WriteErrLog(kFinderName, QStringLiteral("FinderTermSave"), core::kUnnumberedError, error);
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return false;
    }
    // Both advance together. With .201 and .202 silent, the first terminal gets .201 and port
    // 10000, and the next is probed from .202 with port 10001.
    ++NextOctet;
    ++NextPort;
    return true;
}

} // namespace terminals
