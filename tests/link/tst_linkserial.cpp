// The main window's serial port commMain against simulated terminals on pseudo-terminal pairs:
// remote commands to serial terminals, each on its own port, and the routing of serial frames.
#include "LinkFixture.h"

#include "link/proto/ByteCommands.h"

#include <QSignalSpy>

using linktest::LinkCase;
using linktest::bytes;
using linktest::SerialTerminal;
using linktest::withCrc;

// Each test drives the link's serial side against a SerialTerminal simulator on a pseudo-terminal
// pair and skips itself when socat cannot create that pair, so these checks only run where socat
// works.
class TstLinkSerial : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a remote command name with the exact bytes expected on the wire; withCrc is
    // applied to the whole concatenated body, so the CRC covers the fill bytes and the trailing
    // byte as well.
    void remoteCommandsGoOutOnTheSerialPort_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("DOOR") << "DOOR"
                              << withCrc(bytes({0x41, 0x03, 0x65, 0x05, 0, 0, 0, 0x05, 0, 0, 0}) + QByteArray(11, char(0xFF))
                                         + bytes({0x01}));
        // The test body pins the home clock before sending, so a row whose frame depends on the
        // current time stays fixed from run to run.
        QTest::newRow("RTC") << "RTC" << withCrc(bytes({0x41, 0x03, 0x64, 0x25, 0x12, 0x31, 0x23, 0x59, 0x07}));
    }
    void remoteCommandsGoOutOnTheSerialPort()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, frame);
        LinkCase c;
        // Without this fixed time the expected frames could differ between runs.
        c.home.setNow(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 7)));
        SerialTerminal t;
        // The 7 passed here is the number given as the last argument of addTerminal and the port
        // name checked below; this is how the terminal is tied to this simulator.
        if (!t.start(7, 3))
            QSKIP("socat could not make a pseudo-terminal pair");
        c.addTerminal("S0001", 3, 0, " ", 0, 3, 7);

        // QTRY_COMPARE keeps the event loop running until the simulator has recorded one request
        // or the timeout expires, because the write and the read happen asynchronously.
        c.set->Remote_Start(command, "S0001");
        QTRY_COMPARE(t.requests->size(), 1);
        QCOMPARE(t.received().first(), frame);
        // The port name shows the link opened the port configured for S0001 rather than reusing
        // another one.
        QCOMPARE(c.set->serial().portName(), QString("7"));
        QCOMPARE(c.dash.msgEndStarts, 1);
        // The terminal's answer reaches the confirmation panel, as on a networked link.
        QTRY_COMPARE(c.dash.replies.size(), 1);
    }

    // The port is open for another serial terminal, idle or held by a window's job.
    void aSerialTerminalIsReachedOnItsOwnPort_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("idle") << false;
        QTest::newRow("held by a job") << true;
    }
    // In the held row a window has already claimed S0002, and the serial port is open on S0002's
    // port before the command for S0001 is given.
    void aSerialTerminalIsReachedOnItsOwnPort()
    {
        QFETCH(bool, held);
        LinkCase c;
        SerialTerminal t1, t2;
        if (!t1.start(7) || !t2.start(8))
            QSKIP("socat could not make a pseudo-terminal pair");
        c.addTerminal("S0001", 3, 0, " ", 0, 1, 7);
        c.addTerminal("S0002", 3, 0, " ", 0, 1, 8);
        linktest::ReceiverRecorder window;
        // The window must be registered under its owner name before claim is called for that name.
        links::router().registerReceiver("frm단말기정보", &window);
        if (held)
            QVERIFY(links::router().claim("frm단말기정보", "S0002"));
        // Opening S0002 first puts the link on port 8, so the idle row shows that Remote_Start
        // moves the link to S0001's port 7.
        QVERIFY(c.set->openSerial("S0002"));
        QCOMPARE(c.set->serial().portName(), QString("8"));

        c.set->Remote_Start("DOOR", "S0001");
        if (held) {
            // When held, the command is refused with the busy prompt: the link stays on S0002 and
            // no msgEnd start is counted.
            QCOMPARE(c.prompt.lastText(), links::kTerminalBusyText);
            QCOMPARE(c.set->serial().termCode(), QString("S0002"));
            QCOMPARE(c.dash.msgEndStarts, 0);
        } else {
            QTRY_COMPARE(t1.requests->size(), 1);
            QCOMPARE(c.set->serial().portName(), QString("7"));
            QCOMPARE(c.set->serial().termCode(), QString("S0001"));
        }
        // The 50 ms wait gives a late write time to show up, so the exact counts below also prove
        // that port 8 never receives the command in either row.
        QTest::qWait(50);
        QCOMPARE(t1.requests->size(), held ? 0 : 1);
        QCOMPARE(t2.requests->size(), 0);
    }

    // A reply read from the serial port goes to the window that claimed the terminal, while a
    // reply with a corrupt CRC is discarded.
    void serialFramesGoToTheWindowHoldingTheTerminal()
    {
        LinkCase c;
        SerialTerminal t;
        if (!t.start(7))
            QSKIP("socat could not make a pseudo-terminal pair");
        c.addTerminal("S0001", 3, 0, " ", 0, 1, 7);
        linktest::ReceiverRecorder window;
        links::router().registerReceiver("frm단말기정보", &window);
        QVERIFY(links::router().claim("frm단말기정보", "S0001"));
        QVERIFY(c.set->openSerial("S0001"));

        const QByteArray ask = bytes({0x41, 0x01, 0x67, 0xED, 0x05});
        QVERIFY(c.set->sendSerial(ask));
        QTRY_COMPARE(window.frames.size(), 1);
        QCOMPARE(window.frames.first().size(), 12);
        // The reply begins with 0x42 where the request began with 0x41, and the next two bytes are
        // the same.
        QCOMPARE(window.frames.first().left(3), bytes({0x42, 0x01, 0x67}));

        // A bad frame on the serial port is dropped without a word.
        termsim::Faults bad;
        bad.corruptCrc = true;
        t.sim->terminal().scriptFaults(bad);
        // The spy proves the simulator really sent its corrupted answer, so the checks that follow
        // show the link dropping the frame rather than a reply never arriving.
        QSignalSpy sent(t.sim.get(), &termsim::SimulatedTerminal::replySent);
        QVERIFY(c.set->sendSerial(ask));
        QTRY_COMPARE(sent.size(), 1);
        QTest::qWait(50);
        // An empty buffer means the corrupt bytes are not left behind to be combined with the next
        // frame.
        QCOMPARE(c.set->serial().buffer().count(), 0);
        QCOMPARE(window.frames.size(), 1);
        QCOMPARE(window.recalls, 0);
        // Dropped without a word: there is no recall of the window and no log line containing
        // "CRC".
        QVERIFY(c.logLines("CRC").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstLinkSerial)
#include "tst_linkserial.moc"
