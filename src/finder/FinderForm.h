#pragma once
// What termfinder's window Form1 does, apart from its widgets: the start contents of its
// fields, the request its two buttons send, and the list of what arrives on its socket.
//
// termfinder keeps nothing: no database, no files, no settings, no log, no message boxes. It
// speaks the finder packet on UDP port 23 to 255.255.255.255 unless told otherwise:
//   termfinder [--port P] [--broadcast ADDRESS]
#include "link/proto/FinderRecord.h"

#include <QHostAddress>
#include <QStringList>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace termfinder {

struct Version {
    int major = 1;
    int minor = 0;
    int revision = 0;
};
inline constexpr Version kVersion{1, 0, 0};

// " VORAN KX1   Finder     Ver 1.00" for version 1.0.0: major "." minor revision.
QString caption(const Version& v = kVersion);

// Where the finder speaks, and the PC's own address ("" when it has none).
struct Options {
    quint16 port = 23;
    QHostAddress broadcast{QHostAddress::Broadcast};
    QString ownAddress;
};
// The options of the command line (arguments after the program name included); nothing when
// one is wrong, with the reason in *error.
std::optional<Options> parseOptions(const QStringList& arguments, QString* error);
// The first IPv4 address of an interface that is up and running, not the loopback; "".
QString firstOwnAddress();

// The fields, their start contents and the request built from them are the finder routines of
// link/proto/FinderRecord.h that the main program's finder window uses too.
using proto::finder::FinderFields;
using proto::finder::Field;
using proto::finder::Request;

// The list line of a datagram of another tag: "수신된 자료 12Bytes 접수하였습니다.".
QString noteLine(qsizetype size);

// The list and the found-terminal records of Form1.
class ReplyList {
public:
    // A search: the records made anew (101 empty), the count 0, the list emptied.
    void newSearch();
    // One datagram: its line and record, then the last line is selected. Returns what to fill
    // when that selected a line other than the one selected before.
    std::optional<proto::finder::RecordFill> takeDatagram(proto::ByteView datagram);
    // A line chosen by the user (-1 none): what to fill when it is another line than before.
    std::optional<proto::finder::RecordFill> choose(int row);

    const QStringList& lines() const { return lines_; }
    int selected() const { return selected_; }

    // FoundRecords exists from the first search on.
    std::optional<std::vector<std::string>> FoundRecords;
    int FoundCount = 0;

private:
    QStringList lines_;
    int selected_ = -1;
};

} // namespace termfinder
