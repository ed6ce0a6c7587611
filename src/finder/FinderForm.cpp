/*
 * Holds the finder program's logic that lies outside its widgets. parseOptions reads the port and
 * the broadcast address and notes the PC's own address. ReplyList keeps the list lines and the
 * found-terminal records: newSearch resets both, takeDatagram files each arriving datagram and
 * selects the last line, and choose returns what to fill only when the selection moves to another
 * line.
 */
#include "finder/FinderForm.h"

#include "link/proto/FinderPacket.h"

#include <QCommandLineParser>
#include <QLocale>
#include <QNetworkInterface>

namespace termfinder {

namespace {

std::string text(const QString& s) { return s.toStdString(); }

} // namespace

QString caption(const Version& v)
{
    // Minor and revision are joined without a separator: 1.0.0 gives "Ver 1.00" and 1.2.13 gives
    // "Ver 1.213".
    return QStringLiteral(" VORAN KX1   Finder     Ver %1.%2%3").arg(v.major).arg(v.minor).arg(v.revision);
}

// *error is written on every failure, so error must point somewhere.
std::optional<Options> parseOptions(const QStringList& arguments, QString* error)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Finds KX1 terminals on the LAN and writes their network settings."));
    p.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("UDP port of the finder (23)."),
                                        QStringLiteral("P"), QStringLiteral("23"));
    const QCommandLineOption broadcastOption(QStringLiteral("broadcast"),
                                             QStringLiteral("Address the requests go to (255.255.255.255)."),
                                             QStringLiteral("ADDRESS"), QStringLiteral("255.255.255.255"));
    p.addOption(portOption);
    p.addOption(broadcastOption);
    if (!p.parse(arguments)) {
        *error = p.errorText();
        return std::nullopt;
    }
    Options o;
    // proto::finder::wholeNumber caps the value at 65535; 0 is refused here as well.
    const auto port = proto::finder::wholeNumber(text(p.value(portOption)), 65535);
    if (!port || *port == 0) {
        *error = QStringLiteral("--port: a UDP port from 1 to 65535");
        return std::nullopt;
    }
    o.port = quint16(*port);
    const QString broadcast = p.value(broadcastOption).trimmed();
    // Both checks must accept the text; o.broadcast is filled by the second one.
    if (!proto::finder::parseFullAddress(text(broadcast)) || !o.broadcast.setAddress(broadcast)) {
        *error = QStringLiteral("--broadcast: an IPv4 address");
        return std::nullopt;
    }
    // The own address is read once, when the options are parsed, and is "" when no interface
    // qualifies.
    o.ownAddress = firstOwnAddress();
    return o;
}

QString firstOwnAddress()
{
    // The address the socket layer reports first.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            for (const QNetworkAddressEntry& e : i.addressEntries())
                if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                    return e.ip().toString();
    }
    return {};
}

QString noteLine(qsizetype size)
{
    // "###,###,##0" with the system's group separator.
    QLocale locale = QLocale::system();
    QLocale::NumberOptions options = locale.numberOptions();
    options.setFlag(QLocale::OmitGroupSeparator, false);
    locale.setNumberOptions(options);
    return QStringLiteral("수신된 자료 ") + locale.toString(qlonglong(size)) + QStringLiteral("Bytes 접수하였습니다.");
}

void ReplyList::newSearch()
{
    // Each search replaces the table with kFoundSize empty records.
    FoundRecords.emplace(std::size_t(proto::finder::kFoundSize));
    FoundCount = 0;
    lines_.clear();
    selected_ = -1;
}

std::optional<proto::finder::RecordFill> ReplyList::takeDatagram(proto::ByteView d)
{
    const std::string tag = proto::finder::tag(d);
    if (tag == "AVK") {
        // The finder's own request coming back.
    } else if (tag != "BVK") {
        lines_.append(noteLine(qsizetype(d.size())));
    } else if (d[2] == proto::finder::kSearch) {
        const proto::finder::ReplyRecord record = proto::finder::readReplyRecord(d);
        lines_.append(QString::fromStdString(record.line));
        // Replies beyond the table, or before the first search, are listed without a record.
        if (FoundRecords && FoundCount >= 0 && FoundCount < proto::finder::kFoundSize)
            (*FoundRecords)[std::size_t(FoundCount)] = record.text();
        // The count stops growing at 32767.
        if (FoundCount < 32767)
            ++FoundCount;
    }
    // A new line always has a new index, so choose returns its fill; with an empty list,
    // choose(-1) returns nothing.
    return choose(int(lines_.size()) - 1);
}

std::optional<proto::finder::RecordFill> ReplyList::choose(int row)
{
    // Out-of-range rows count as -1: choose(5) with three lines clears the selection and returns
    // nothing.
    if (row < 0 || row >= lines_.size())
        row = -1;
    if (row == selected_)
        return std::nullopt;
    selected_ = row;
    if (row < 0)
        return std::nullopt;
    // Before the first search there is no table, so ShowFinderRecord gets an empty one.
    static const std::vector<std::string> none;
    return proto::finder::ShowFinderRecord(text(lines_[row]), FoundRecords ? *FoundRecords : none);
}

} // namespace termfinder
