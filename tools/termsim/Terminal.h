#pragma once
// What a simulated terminal knows and how it answers, apart from any link: one complete
// request in, the replies out. The link (SimulatedTerminal) delivers requests and carries the
// replies, applying the faults the terminal asks for.
//
// Byte command family (KX1, KDR-610, the desk card reader as device 0): poll, version, signal
// request with a queue of pending events, acknowledgement (0x88 or 0x89), clock set, door. ASCII
// command family (TRM-2700 kinds): connect, disconnect, program mode, configuration block read
// and write, version, clock read and write, and the same pending events through "ONLINE" "RDT"
// (answered "EPY" or "DAT" with the event's sequence byte) and "ACK".
// The registration dialogue (users, fingerprints, counts) is answered by its UserMemory, the
// stored events (reads, erase; their number in the counts) by its EventMemory; the byte
// family's configuration block and clock read by the terminal itself. Further commands are
// added as cases of answerByte() / answerAscii() with their state in Terminal's members.
#include "termsim/EventMemory.h"
#include "termsim/UserMemory.h"

#include "link/proto/AsciiConfigBlock.h"
#include "link/proto/BcdClock.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/DoorCommands.h"
#include "link/proto/FinderPacket.h"

#include <QDateTime>

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace termsim {

enum class Family { Byte, Ascii };

// Misbehaviour of a terminal, for one reply or for every reply.
struct Faults {
    bool silent = false;                           // the request is ignored, nothing answers
    bool dropConnection = false;                   // the link is closed instead of answering
    bool corruptCrc = false;                       // the last byte of the reply is flipped
    std::optional<proto::Byte> deviceOverride;     // the reply names this device number
    std::size_t pieceSize = 0;                     // written in pieces of this many bytes (0: at once)
    int pieceGapMs = 5;                            // pause between two pieces
    int delayMs = 0;                               // the reply leaves this long after the request
    bool oneWrite = false;                         // all replies of the answer leave in one write
    std::size_t cutAfterBytes = 0;                 // only this many bytes leave, then the link drops (0: off)
    std::size_t pauseAfterBytes = 0;               // a reply longer than this pauses after its first this many bytes (0: off)
    int pauseMs = 300;                             // that pause
    bool refuse = false;                           // user and fingerprint writes answer with their refusal
};

// A terminal's network settings as the LAN finder reads and writes them.
struct NetworkSettings {
    proto::finder::Address serverAddress{192, 168, 0, 2};
    std::uint16_t serverPort = 1500;
    proto::Byte dhcp = 0;
    proto::finder::Address localAddress{192, 168, 0, 201};
    proto::finder::Address subnet{255, 255, 255, 0};
    proto::finder::Address gateway{192, 168, 0, 1};
    proto::Byte mode = proto::finder::kServerMode;
};

struct Identity {
    Family family = Family::Byte;
    proto::Byte device = 1;
    // Byte-family version reply: version bytes, firmware date (yy, MM, dd packed), module letter.
    proto::Byte versionMajor = 0x01;
    proto::Byte versionMinor = 0x05;
    std::array<proto::Byte, 3> versionDate{0x21, 0x03, 0x15};
    char fingerModule = 'S';
    // ASCII-family version reply, 16 characters each.
    std::string asciiVersion = "TRM-2700 V1.05";
    std::string asciiDate = "2021-03-15";
    // Finder identity.
    std::array<proto::Byte, 6> mac{0x00, 0x1B, 0x3C, 0x0A, 0xFF, 0x01};
    char model = 'D';
};

// An event waiting in the terminal for the signal request, with its sequence byte.
struct PendingEvent {
    proto::StoredEventRecord record;
    proto::Byte sequence = 0;
};

// The replies to one request and the faults their link applies.
struct Answer {
    std::vector<proto::Bytes> replies;
    Faults faults;
    int replyGapMs = 0; // between two replies of one answer
};

class Terminal {
public:
    using ClockSource = std::function<QDateTime()>;

    explicit Terminal(Identity identity = {});

    const Identity& identity() const { return identity_; }
    Family family() const { return identity_.family; }
    proto::Byte device() const { return identity_.device; }
    void setDevice(proto::Byte device);

    // The answer to one complete request frame. A request with a bad CRC, addressed to another
    // device (device 0 addresses every terminal) or of a command the terminal does not know is
    // not answered.
    Answer answer(proto::ByteView request);

    // --- Faults -----------------------------------------------------------------------------
    // Standing faults, for every reply.
    Faults& faults() { return faults_; }
    // Faults for the next request that the terminal would answer (in order when called more
    // than once); afterwards the standing faults apply again.
    void scriptFaults(const Faults& once) { scripted_.push_back(once); }
    // Commands the terminal leaves unanswered, every other request being answered as usual:
    // ASCII names ("CFG_WR"), byte-family command bytes as two upper-case hexadecimal digits
    // ("63"). Such a request takes no scripted fault or answer.
    std::set<std::string>& silentTo() { return silentTo_; }

    // Replies for the next request with a good CRC, whatever it asks (known or not), in place of
    // the terminal's own answer: for replies the terminal does not build itself. In order when
    // called more than once.
    void scriptAnswer(std::vector<proto::Bytes> replies, const Faults& faults = {});

    // --- Pending events (signal request 0x87 or "RDT", acknowledgement 0x88, 0x89 or "ACK") ------
    // Queues an event; without a sequence byte it takes the next one (1 to 255, then 1 again).
    void queueEvent(const proto::StoredEventRecord& record, std::optional<proto::Byte> sequence = {});
    // Events not yet acknowledged, the one sent last included.
    std::size_t pendingEvents() const { return events_.size(); }
    std::size_t acknowledgedEvents() const { return acknowledged_; }
    // Times an unacknowledged event went out again.
    std::size_t resentEvents() const { return resent_; }

    // --- Stored events (count, reads, erase) -----------------------------------------------------
    EventMemory& eventMemory() { return eventMemory_; }
    const EventMemory& eventMemory() const { return eventMemory_; }

    // --- Users and fingerprints (the registration dialogue) -----------------------------------
    UserMemory& userMemory() { return users_; }
    const UserMemory& userMemory() const { return users_; }

    // --- Clock ------------------------------------------------------------------------------
    // Where "now" comes from (the system clock unless set); the terminal keeps its own offset.
    void setClockSource(ClockSource source) { clockSource_ = std::move(source); }
    QDateTime now() const;
    void setClock(const QDateTime& when);

    // --- Door, configuration block, network ---------------------------------------------------
    // The last remote door command of the ASCII family ("ONLINE" + device + "RMT") taken.
    const std::optional<proto::RmtRequest>& lastRmt() const { return lastRmt_; }
    // The last door command taken.
    const std::optional<proto::DoorFrame>& lastDoor() const { return lastDoor_; }
    const proto::AsciiConfigBlock& configBlock() const { return block_; }
    // The block the terminal holds, as a "CFG_WR" would leave it (its device number included).
    void setConfigBlock(const proto::AsciiConfigBlock& block);
    // The byte family's 400-byte configuration block (0x61 reads it, 0x62 writes it); a write
    // is refused (status 0) while refuseConfigWrite is set.
    proto::Bytes& byteConfigBlock() { return byteBlock_; }
    bool refuseConfigWrite = false;
    bool programMode() const { return programMode_; }
    const NetworkSettings& network() const { return network_; }
    void setNetwork(const NetworkSettings& n) { network_ = n; }

    // The finder's view: the answer to a search, and a settings write for this terminal.
    proto::FinderReply finderReply() const;
    // Takes the settings of a write that names this terminal's device number; false otherwise.
    bool takeSettingsWrite(const proto::FinderPacket& write);

private:
    std::optional<proto::Bytes> answerByte(proto::ByteView request, proto::Byte replyDevice);
    std::optional<proto::Bytes> answerAscii(proto::ByteView request, proto::Byte replyDevice);
    proto::Bytes signalReply(proto::Byte replyDevice);
    // The event to send now (the one in flight again, or the next), or nullptr when none waits.
    const PendingEvent* nextEventOut();
    void takeEventInFlight();
    Faults nextFaults();

    Identity identity_;
    Faults faults_;
    std::deque<Faults> scripted_;
    std::deque<Answer> scriptedAnswers_;
    std::set<std::string> silentTo_;

    std::deque<PendingEvent> events_;
    bool eventInFlight_ = false;
    proto::Byte nextSequence_ = 1;
    std::size_t acknowledged_ = 0;
    std::size_t resent_ = 0;

    EventMemory eventMemory_;

    ClockSource clockSource_;
    qint64 clockOffset_ = 0;

    UserMemory users_;
    proto::Bytes byteBlock_ = proto::Bytes(400, 0xFF);

    std::optional<proto::DoorFrame> lastDoor_;
    std::optional<proto::RmtRequest> lastRmt_;
    proto::AsciiConfigBlock block_;
    bool programMode_ = false;
    NetworkSettings network_;
};

} // namespace termsim
