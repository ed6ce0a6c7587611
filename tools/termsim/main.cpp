// termsim: a terminal on the bench. See "Terminal simulator" in README.md.
#include "termsim/Concentrator.h"
#include "termsim/EventOptions.h"
#include "termsim/FinderResponder.h"
#include "termsim/SimulatedTerminal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace termsim;

namespace {

// Every option error ends here: it prints the text to stderr after "termsim:" and exits with
// status 2, so a bad option stops the program before any link or port is opened.
[[noreturn]] void fail(const QString& text)
{
    std::fprintf(stderr, "termsim: %s\n", qPrintable(text));
    std::exit(2);
}

bool hostPort(const QString& text, QString* host, quint16* port)
{
    const int colon = text.lastIndexOf(':');
    bool ok = false;
    const uint p = text.mid(colon + 1).toUInt(&ok);
    if (colon <= 0 || !ok || p > 65535)
        return false;
    *host = text.left(colon);
    *port = quint16(p);
    return true;
}

// Both bounds are inclusive, and anything outside them or not a number goes to fail(), so callers
// can cast the result to narrower types.
int number(const QString& text, const char* what, int low, int high)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        fail(QStringLiteral("%1 must be a number from %2 to %3").arg(what).arg(low).arg(high));
    return v;
}

// Reads base 16 and refuses anything above 0xFF, so "5" and "05" both give 0x05, while "100"
// fails.
proto::Byte hexByte(const QString& text, const char* what)
{
    bool ok = false;
    const uint v = text.toUInt(&ok, 16);
    if (!ok || v > 255)
        fail(QStringLiteral("%1: two hexadecimal digits expected, got \"%2\"").arg(what, text));
    return proto::Byte(v);
}

// Hands the six date and time fields to BcdClock::from in year-to-second order.
proto::BcdClock clockOf(const QDateTime& t)
{
    return proto::BcdClock::from({t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                  t.time().minute(), t.time().second()});
}

// "TYPE,CODE,yyyy-MM-dd HH:mm:ss,CARD", type, code and card in hexadecimal.
proto::StoredEventRecord eventOf(const QString& text)
{
    // Exactly four comma-separated fields are required; each field is trimmed before parsing, so
    // spaces after the commas are accepted.
    const QStringList f = text.split(',');
    if (f.size() != 4)
        fail(QStringLiteral("--event wants TYPE,CODE,yyyy-MM-dd HH:mm:ss,CARD, got \"%1\"").arg(text));
    const QDateTime when = QDateTime::fromString(f[2].trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    bool ok = false;
    // The card is read in hexadecimal, like the type and the code, so "10000001" means 0x10000001.
    const uint card = f[3].trimmed().toUInt(&ok, 16);
    if (!when.isValid() || !ok)
        fail(QStringLiteral("--event: bad date or card in \"%1\"").arg(text));
    proto::StoredEventRecord r;
    r.recordType = hexByte(f[0].trimmed(), "event type");
    r.signalCode = hexByte(f[1].trimmed(), "signal code");
    r.clock = clockOf(when);
    r.card = card;
    return r;
}

// Non-ASCII characters are refused so that toLatin1() returns the same single character the user
// typed.
char letter(const QString& text, const char* what)
{
    if (text.size() != 1 || text[0].unicode() > 0x7F)
        fail(QStringLiteral("%1 wants one letter").arg(what));
    return text[0].toLatin1();
}

// Wraps proto::finder::parseAddress and turns its empty result into an exit with the option's
// name.
proto::finder::Address addressOf(const QString& text, const char* what)
{
    const auto a = proto::finder::parseAddress(text.toStdString());
    if (!a)
        fail(QStringLiteral("%1: not a dotted address: \"%2\"").arg(what, text));
    return *a;
}

} // namespace

// Three modes, checked in this order. The concentrator returns before any terminal is built. The
// finder-only mode returns after the terminal and its faults and events are set up. Otherwise
// exactly one link is opened, plus an optional finder port.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Simulated terminal.\n"
        "  termsim --family byte|ascii (--listen HOST:PORT | --connect HOST:PORT | --serial PATH) --device N [options]\n"
        "  termsim --finder --port P [--device N] [finder options]\n"
        "  termsim --concentrator --port P"));
    p.addHelpOption();
    // Only options given a value name take an argument; the rest are flags that are read with
    // isSet().
    const auto opt = [&](const char* name, const char* help, const char* value = nullptr) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help));
        if (value)
            o.setValueName(QString::fromLatin1(value));
        p.addOption(o);
    };
    opt("family", "Frame family: byte (KX1, KDR-610) or ascii (TRM-2700).", "byte|ascii");
    opt("listen", "Wait for the PC on HOST:PORT (link type 1).", "HOST:PORT");
    opt("connect", "Connect to the PC on HOST:PORT, again after every loss (link type 2).", "HOST:PORT");
    opt("serial", "Answer on a serial device.", "PATH");
    opt("device", "Device number (default 1).", "N");
    opt("firmware", "Byte family: version bytes as MAJOR.MINOR in hexadecimal (default 1.05).", "X.YY");
    opt("firmware-date", "Firmware date (default 2021-03-15).", "yyyy-MM-dd");
    opt("module", "Fingerprint-module letter of the version reply (default S).", "LETTER");
    opt("ascii-version", "ASCII family: version text of APP_VR.", "TEXT");
    opt("event", "Queue an event: TYPE,CODE,yyyy-MM-dd HH:mm:ss,CARD (hexadecimal type, code, card). Repeatable.", "EVENT");
    opt("events", "Queue N made-up events (type 80, signal 01, one second apart from now).", "N");
    opt("silent", "Answer nothing.");
    opt("silent-to", "Leave this command unanswered, answer the others: an ASCII name (CFG_WR) or a byte-family "
                     "command in hexadecimal (63). Repeatable.", "COMMAND");
    opt("corrupt-crc", "Send every reply with a wrong CRC.");
    opt("wrong-device", "Name this device number in every reply.", "N");
    opt("split", "Write every reply in pieces of N bytes.", "N");
    opt("delay", "Hold every reply back by MS milliseconds.", "MS");
    opt("pause-after", "Pause every reply longer than N bytes after its first N bytes.", "N");
    opt("pause-ms", "The pause of --pause-after (default 300).", "MS");
    opt("drop-after", "Close the link instead of answering the N-th request.", "N");
    opt("finder", "Answer the LAN finder on UDP --port.");
    opt("finder-port", "Also answer the LAN finder on this UDP port.", "P");
    opt("concentrator", "Be the real-time concentrator: listen on TCP --port and log what arrives.");
    opt("port", "Port of --finder or --concentrator.", "P");
    opt("mac", "Finder: MAC address, six hexadecimal bytes joined by ':'.", "MAC");
    opt("model", "Finder: model letter (default D).", "LETTER");
    opt("local-address", "Finder: the terminal's address (default 192.168.0.201).", "A.B.C.D");
    opt("server-address", "Finder: the server address (default 192.168.0.2).", "A.B.C.D");
    opt("server-port", "Finder: the server port (default 1500).", "P");
    opt("quiet", "Log nothing.");
    // These add the event and user options to the same parser; they must run before process(), or
    // those options would be unknown to it.
    addEventOptions(p);
    addUserOptions(p);
    p.process(app);

    QTextStream out(stdout);
    // A default-constructed Logger is used under --quiet. Otherwise each line goes to stdout and
    // is flushed by Qt::endl.
    const Logger logger = p.isSet("quiet") ? Logger() : Logger([&out](const QString& line) {
        out << line << Qt::endl;
    });

    // The concentrator uses only --port and ignores family, device and fault options.
    if (p.isSet("concentrator")) {
        if (!p.isSet("port"))
            fail(QStringLiteral("--concentrator needs --port"));
        auto* c = new Concentrator(&app);
        c->setLogger(logger);
        if (!c->listen(QHostAddress::Any, quint16(number(p.value("port"), "--port", 1, 65535))))
            fail(QStringLiteral("cannot listen on port %1").arg(p.value("port")));
        return app.exec();
    }

    Identity id;
    const QString family = p.value("family");
    // Leaving --family out, or giving "byte", keeps the Identity's default family; any other text
    // fails.
    if (family == "ascii")
        id.family = Family::Ascii;
    else if (!family.isEmpty() && family != "byte")
        fail(QStringLiteral("--family is byte or ascii"));
    if (p.isSet("device"))
        id.device = proto::Byte(number(p.value("device"), "--device", 0, 255));
    if (p.isSet("firmware")) {
        // "--firmware 1.05" splits into "1" and "05" and yields major 0x01 and minor 0x05.
        const QStringList v = p.value("firmware").split('.');
        if (v.size() != 2)
            fail(QStringLiteral("--firmware wants MAJOR.MINOR"));
        id.versionMajor = hexByte(v[0], "--firmware");
        id.versionMinor = hexByte(v[1], "--firmware");
    }
    if (p.isSet("firmware-date")) {
        const QDate d = QDate::fromString(p.value("firmware-date"), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            fail(QStringLiteral("--firmware-date wants yyyy-MM-dd"));
        // One date sets both forms: BCD bytes for the version reply and ISO text for the ASCII
        // family.
        id.versionDate = {proto::bcdByte(d.year()), proto::bcdByte(d.month()), proto::bcdByte(d.day())};
        id.asciiDate = d.toString(Qt::ISODate).toStdString();
    }
    if (p.isSet("module"))
        id.fingerModule = letter(p.value("module"), "--module");
    if (p.isSet("ascii-version"))
        id.asciiVersion = p.value("ascii-version").toStdString();
    if (p.isSet("model"))
        id.model = letter(p.value("model"), "--model");
    if (p.isSet("mac")) {
        const QStringList m = p.value("mac").split(':');
        if (m.size() != 6)
            fail(QStringLiteral("--mac wants six bytes joined by ':'"));
        for (int i = 0; i < 6; ++i)
            id.mac[std::size_t(i)] = hexByte(m[i], "--mac");
    }

    // The network settings are copied out, changed only where an option was given, and written
    // back, so unset options keep the terminal's own values.
    auto* sim = new SimulatedTerminal(id, &app);
    sim->setLogger(logger);
    Terminal& t = sim->terminal();
    NetworkSettings net = t.network();
    if (p.isSet("local-address"))
        net.localAddress = addressOf(p.value("local-address"), "--local-address");
    if (p.isSet("server-address"))
        net.serverAddress = addressOf(p.value("server-address"), "--server-address");
    if (p.isSet("server-port"))
        net.serverPort = quint16(number(p.value("server-port"), "--server-port", 0, 65535));
    t.setNetwork(net);

    QString eventError;
    // Both functions share one error text. Because of short-circuit evaluation, user options are
    // not applied once the event options fail.
    if (!applyEventOptions(p, t, &eventError) || !applyUserOptions(p, *sim, &eventError))
        fail(eventError);
    // A reference to the terminal's own faults, so the assignments below change the running
    // simulation directly.
    Faults& f = t.faults();
    f.silent = p.isSet("silent");
    for (const QString& command : p.values("silent-to")) {
        const QString c = command.trimmed();
        // A byte-family command must be two hexadecimal digits; an ASCII command must be six
        // characters and is upper-cased, so "cfg_wr" matches CFG_WR.
        if (id.family == Family::Byte) {
            if (c.size() != 2)
                fail(QStringLiteral("--silent-to: a byte-family command is two hexadecimal digits, got \"%1\"").arg(c));
            t.silentTo().insert(proto::hex2(hexByte(c, "--silent-to")));
        } else {
            if (c.size() != 6)
                fail(QStringLiteral("--silent-to: an ASCII command is six letters, got \"%1\"").arg(c));
            t.silentTo().insert(c.toUpper().toStdString());
        }
    }
    f.corruptCrc = p.isSet("corrupt-crc");
    if (p.isSet("wrong-device"))
        f.deviceOverride = proto::Byte(number(p.value("wrong-device"), "--wrong-device", 0, 255));
    if (p.isSet("split"))
        f.pieceSize = std::size_t(number(p.value("split"), "--split", 1, 1000));
    if (p.isSet("delay"))
        f.delayMs = number(p.value("delay"), "--delay", 0, 600000);
    if (p.isSet("pause-after"))
        f.pauseAfterBytes = std::size_t(number(p.value("pause-after"), "--pause-after", 1, 100000));
    if (p.isSet("pause-ms")) {
        if (!p.isSet("pause-after"))
            fail(QStringLiteral("--pause-ms needs --pause-after"));
        f.pauseMs = number(p.value("pause-ms"), "--pause-ms", 0, 600000);
    }
    // Scripts n-1 requests with the current faults and then one that closes the link. For example,
    // 3 gives two normal answers, and the third request drops the connection. This block must stay
    // after every other fault option, or the scripted copies would miss those settings.
    if (p.isSet("drop-after")) {
        const int n = number(p.value("drop-after"), "--drop-after", 1, 100000);
        for (int i = 1; i < n; ++i)
            t.scriptFaults(f);
        // The drop entry is a copy of f, so it keeps every other fault and only adds the dropped
        // connection.
        Faults drop = f;
        drop.dropConnection = true;
        t.scriptFaults(drop);
    }
    for (const QString& e : p.values("event"))
        t.queueEvent(eventOf(e));
    // Made-up events start from the current time and step one second apart. "--events 3" queues
    // cards 0x10000000, 0x10000001 and 0x10000002, all of type 0x80 with signal 0x01.
    if (p.isSet("events")) {
        const int n = number(p.value("events"), "--events", 1, 100000);
        const QDateTime start = QDateTime::currentDateTime();
        for (int i = 0; i < n; ++i) {
            proto::StoredEventRecord r;
            r.recordType = 0x80;
            r.signalCode = 0x01;
            r.clock = clockOf(start.addSecs(i));
            r.card = 0x10000000u + uint(i);
            t.queueEvent(r);
        }
    }

    // Each call builds its own responder for this terminal, bound on every IPv4 address; a port
    // that cannot be bound ends the program.
    const auto startFinder = [&](const QString& portText) {
        auto* finder = new FinderResponder(&app);
        finder->setLogger(logger);
        finder->add(sim);
        if (!finder->bind(QHostAddress::AnyIPv4, quint16(number(portText, "finder port", 1, 65535))))
            fail(QStringLiteral("cannot bind UDP port %1").arg(portText));
    };

    // The finder mode opens no TCP or serial link and only answers UDP on --port.
    if (p.isSet("finder")) {
        if (!p.isSet("port"))
            fail(QStringLiteral("--finder needs --port"));
        startFinder(p.value("port"));
        return app.exec();
    }

    // Counts the link options so that giving none, or two at once, is rejected with one message.
    const int links = int(p.isSet("listen")) + int(p.isSet("connect")) + int(p.isSet("serial"));
    if (links != 1)
        fail(QStringLiteral("give one of --listen, --connect, --serial (or --finder, --concentrator); see --help"));
    QString host;
    quint16 port = 0;
    if (p.isSet("listen")) {
        if (!hostPort(p.value("listen"), &host, &port))
            fail(QStringLiteral("--listen wants HOST:PORT"));
        if (!sim->listen(QHostAddress(host), port))
            fail(QStringLiteral("cannot listen on %1").arg(p.value("listen")));
    } else if (p.isSet("connect")) {
        if (!hostPort(p.value("connect"), &host, &port))
            fail(QStringLiteral("--connect wants HOST:PORT"));
        // Unlike listen and openSerial, connectTo reports no failure here; the help text says it
        // connects again after every loss.
        sim->connectTo(host, port);
    } else {
        QString error;
        if (!sim->openSerial(p.value("serial"), &error))
            fail(QStringLiteral("cannot open %1: %2").arg(p.value("serial"), error));
    }
    // Unlike --finder, this runs the finder beside the link that was opened above.
    if (p.isSet("finder-port"))
        startFinder(p.value("finder-port"));
    return app.exec();
}
