#pragma once
// The link of one terminal job (a connection test, an event read, a card check, the desk card
// reader, a settings exchange, a registration job): whatever the job's terminal needs, and
// nothing of another terminal.
//
//   - a byte-family job on a terminal that has a persistent link of the main window claims that
//     link through the router (one connection and one poller per terminal): the main window
//     completes and checks the frames and hands the good ones to the job; while the claim is
//     held it neither polls nor rebuilds the link;
//   - a byte-family job on a serial terminal claims the main window's serial port, opened on the
//     terminal's own port (LinkSet::openSerial), unless another job holds that port;
//   - every other job opens a link of its own: the serial port of the terminal's COM number
//     (device from Install.INI [Serial]) at the job's speed, a TCP client to 단말기IP:단말기PORT,
//     or a socket listening on 단말기PORT that accepts only a peer from the registered 단말기IP.
//     A listening link whose terminal goes away listens again.
//
// On a link of its own the job's frames are completed here, by the protocol library's frame
// assembler: byte-family replies by ReplyLengthTable, ASCII-family replies by the ASCII reply
// table, anything else after the job's quiet time (never below 20 ms). A frame whose length is
// known waits for its last byte through any pause; the job's reply time-out bounds the wait
// (its next request, or its end, gives the bytes up, and they are logged as "Frame Drop").
// Pieces of any size go in, one byte included; bytes after a complete frame start the next one.
//
// Every end of the job goes through close() (or the destruction of the link): the claim is
// released and the job's own link closed. The connection time-out (tmrConnCheck) ends the job
// the same way before it reports.
//
// Ticks are plain methods: tests call tmrRcvEnd_Timer and tmrConnCheck_Timer instead of waiting.
#include "link/FrameRouter.h"
#include "link/NetLink.h"
#include "link/SerialLink.h"

#include <QObject>
#include <QTimer>

namespace links {

// The frames a job speaks, which choose how its replies are completed and where they go.
enum class LinkFamily { Byte, Ascii };

struct JobLinkSettings {
    static constexpr int kMinQuietMs = 20;

    LinkFamily family = LinkFamily::Ascii;
    // The speed of a serial port of the job's own (the main window's port runs at 115200).
    int baud = 38400;
    // The quiet time, as the job computes it from its tick count and interval, after which a
    // frame of unknown length is complete. Below 20 ms it is 20 ms: a few milliseconds cut the
    // replies that an adapter delivers in pieces.
    int quietMs = kMinQuietMs;
    // A claim on a shared link takes the link's pushed events (signal replies) as well.
    bool takePushedEvents = false;
    // The bytes that may wait for one frame on a link of the job's own; one more empties the
    // buffer (overflow).
    std::size_t capacity = proto::kReceiveCapacity;
};

class JobLink : public QObject, public LinkReceiver, private NetLinkEvents, private SerialLinkEvents {
    Q_OBJECT
public:
    // The quiet time that a computed one gives.
    static int quietTime(int computedMs) { return qMax(computedMs, JobLinkSettings::kMinQuietMs); }

    enum class Path {
        None,
        SharedLink, // a claim on the main window's persistent link of the terminal
        MainSerial, // a claim on the main window's serial port
        OwnSerial,
        OwnClient,
        OwnServer,
    };
    enum class Opened {
        Ok,      // claimed, open, connecting or listening
        Busy,    // another job holds the terminal's link or the serial port: nothing was taken
        NoLink,  // an empty terminal record or a link type other than "0", "1" and "2"
        Failed,  // the port, address or listen could not be set up: nothing is held
        DeviceNo, // the terminal's stored device number fits no frame: refused, told, nothing held
    };

    // owner: the owner name of the job's window (one per window instance).
    explicit JobLink(const QString& owner, QObject* parent = nullptr);
    ~JobLink() override;

    // Opens the link of the terminal of this record (GetTermInfo: 1 code, 3 kind, 4 link type,
    // 5 serial port, 6 address, 7 TCP port). A link the job held before is let go first. A
    // terminal whose stored device number no frame carries is refused here for every job: the
    // operator is told why (DeviceNumber.h) and nothing is opened or claimed.
    Opened open(const QString& termInfo, const JobLinkSettings& settings);
    // A serial device without a terminal record (the desk card reader): COM number or path.
    Opened openPort(const QString& port, const JobLinkSettings& settings);
    // The end of the job, whatever ended it: the claim released, the own link closed, the
    // time-out stopped. Nothing of the main window's is closed.
    void close();

    // Writes a frame, after forgetting the bytes collected so far (the reply starts afresh).
    // False, and nothing is written, when the link is not up.
    bool send(const QByteArray& frame);
    // Forgets the bytes collected so far on a link of the job's own: the next reply starts afresh.
    void clearReceived();

    // The port is open, or the socket connected (for a claim: the main window's link).
    bool isUp() const;
    // The socket state by its number (SocketState.h); a serial port counts as connected (7)
    // while it is open.
    int state() const;
    Path path() const { return path_; }
    // The main window's link index of a claimed persistent link, else kNoLink (999).
    int linkIndex() const;
    QString owner() const { return owner_; }
    QString termCode() const { return termCode_; }
    // The device byte of the terminal opened (its stored 기기번호, which fits one byte).
    quint8 device() const { return device_; }
    const JobLinkSettings& settings() const { return settings_; }
    int quietMs() const { return quietTime(settings_.quietMs); }
    void setQuietTime(int computedMs);
    // A rule of the job's own in place of its family's on its own link (a read that streams
    // pages cuts every page's length); an empty rule puts the family's back. The bytes collected
    // so far are forgotten.
    void setLengthRule(proto::LengthRule rule);
    // Bytes collected for the frame now arriving.
    int receivedCount() const;

    // --- Ticks ---------------------------------------------------------------------------
    // The frame end: the link has been quiet for the quiet time; what was collected is a frame.
    void tmrRcvEnd_Timer();
    // The connection time-out: started by the job, stopped by the reply it waits for. Its tick
    // ends the job (close) and reports timedOut.
    void startTimeout(int ms);
    void stopTimeout() { tmrConnCheck.stop(); }
    void tmrConnCheck_Timer();

    QTimer tmrConnCheck;

signals:
    // A complete frame. Byte family: a reply whose first byte, length and CRC are right (the
    // main window checked it on a claimed link). ASCII family: every frame as completed; its CRC
    // is for the job to check.
    void frameReceived(const QByteArray& frame);
    // A byte-family frame that failed the check (the frame; empty when the main window found it
    // on a claimed link): the job may ask again.
    void badFrame(const QByteArray& frame);
    // An own client connected, or an own listening link accepted its terminal.
    void linkUp();
    // The terminal closed an own socket (a listening link then listens again).
    void linkDown();
    // A peer from another address than the terminal's was turned away.
    void refused(const QString& peer);
    // More bytes than the capacity came without a frame; they were discarded.
    void overflow();
    // The serial port failed (the job's own, or the main window's it had claimed); the job's
    // link is closed and its claim released.
    void failed();
    // The connection time-out ended the job.
    void timedOut();

private:
    // LinkReceiver: a claimed link's frames, from the main window.
    void MainSockRcvProc(const QByteArray& frame) override;
    void ReCall() override;
    void linkFailed() override;
    // NetLinkEvents
    void linkConnected(int index) override;
    void linkAccepted(int index, const QString& peer) override;
    void linkRefused(int index, const QString& peer) override;
    void linkClosed(int index) override;
    void linkData(int index, const QByteArray& bytes) override;
    void pollTick(int) override {}
    void frameEndTick(int) override { tmrRcvEnd_Timer(); }
    // SerialLinkEvents
    void serialData(const QByteArray& bytes) override;
    void serialFailed() override;
    void serialFrameEndTick() override { tmrRcvEnd_Timer(); }

    Opened claim(bool serial);
    Opened openOwnSerial(const QString& port);
    void useSettings(const JobLinkSettings& settings);
    void useRule(proto::LengthRule rule);
    void arrive(ReceiveBuffer& buffer, QTimer& frameEnd, const QByteArray& bytes);
    void deliver(const QByteArray& frame);
    ReceiveBuffer* ownBuffer();
    QTimer* ownFrameEnd();

    QString owner_;
    QString termCode_;
    quint8 device_ = 0;
    JobLinkSettings settings_;
    Path path_ = Path::None;
    bool claimed_ = false;
    quint64 epoch_ = 0; // counts the ends: frames of an ended job are not delivered
    quint16 listenPort_ = 0;
    QString peerFilter_;
    NetLink net_;
    SerialLink serial_;
};

} // namespace links
