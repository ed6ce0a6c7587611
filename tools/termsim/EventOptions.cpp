/*
 * Declares and applies termsim's command-line options for the stored-event memory and the user
 * memory. Each add function only declares options. Its apply function reads them in a fixed order
 * and checks each number against its range through number(). It stops at the first bad value with
 * a message in *error, so options read before it stay applied. The user options can also install a
 * handler that rewrites a dump file after every reply.
 */
#include "termsim/EventOptions.h"

#include "termsim/SimulatedTerminal.h"
#include "termsim/Terminal.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>

namespace termsim {

namespace {

// Declares an option that takes a value, with its name, help text and value name given as Latin-1.
void option(QCommandLineParser& p, const char* name, const char* help, const char* value)
{
    QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help));
    o.setValueName(QString::fromLatin1(value));
    p.addOption(o);
}

// The option's value as a number from low to high; false with *error set otherwise.
bool number(const QCommandLineParser& p, const char* name, int low, int high, int* value, QString* error)
{
    // A value that is not a number fails toInt and gets the same range message as one out of
    // range.
    bool ok = false;
    *value = p.value(QString::fromLatin1(name)).toInt(&ok);
    if (ok && *value >= low && *value <= high)
        return true;
    *error = QStringLiteral("--%1 must be a number from %2 to %3").arg(QLatin1String(name)).arg(low).arg(high);
    return false;
}

} // namespace

void addEventOptions(QCommandLineParser& p)
{
    option(p, "stored", "Keep N stored events (type 81, signal 01, one a minute) for the PC to read.", "N");
    option(p, "page-ms", "An event page reply leaves MS milliseconds after its request (default 5).", "MS");
    option(p, "cut-after", "Send only the first N bytes of a reply, then drop the link.", "N");
    option(p, "cut-every", "With --cut-after: cut only every K-th event page reply.", "K");
}

bool applyEventOptions(const QCommandLineParser& p, Terminal& t, QString* error)
{
    EventMemory& memory = t.eventMemory();
    int n = 0;
    if (p.isSet(QStringLiteral("stored"))) {
        if (!number(p, "stored", 0, 10000000, &n, error))
            return false;
        // The made-up events start thirty days before now, one a minute.
        memory.fill(std::size_t(n), QDateTime::currentDateTime().addDays(-30));
    }
    if (p.isSet(QStringLiteral("page-ms"))) {
        if (!number(p, "page-ms", 0, 600000, &n, error))
            return false;
        memory.setPageMs(n);
    }
    // --cut-after alone cuts every reply through the terminal's faults. With --cut-every it
    // instead cuts only every K-th event page, through the event memory. --cut-every without
    // --cut-after is an error.
    if (p.isSet(QStringLiteral("cut-after"))) {
        int bytes = 0;
        if (!number(p, "cut-after", 1, 100000, &bytes, error))
            return false;
        if (p.isSet(QStringLiteral("cut-every"))) {
            if (!number(p, "cut-every", 1, 100000, &n, error))
                return false;
            memory.cutPageEvery(n, std::size_t(bytes));
        } else {
            t.faults().cutAfterBytes = std::size_t(bytes);
        }
    } else if (p.isSet(QStringLiteral("cut-every"))) {
        *error = QStringLiteral("--cut-every needs --cut-after");
        return false;
    }
    return true;
}

void addUserOptions(QCommandLineParser& p)
{
    option(p, "users", "Hold N made-up users in slots 1 to N (cards from 10000001, names USER<n>).", "N");
    option(p, "user", "Hold a user: SLOT,CARD[,NAME] (slot from 1, card of 8 hexadecimal digits, an ASCII name). Repeatable.", "USER");
    option(p, "fingers", "Give every user held at the start K templates.", "K");
    option(p, "user-capacity", "Keep no user in a slot above N.", "N");
    option(p, "finger-capacity", "Hold at most N templates; a write beyond is \"memory full\".", "N");
    QCommandLineOption refuse(QStringLiteral("refuse"), QStringLiteral("Refuse every user and fingerprint write."));
    p.addOption(refuse);
    option(p, "follow-on-gap", "Unasked replies (format end, read end, next finger) leave MS apart (default 150).", "MS");
    option(p, "dump-users", "After every reply write the users held to PATH: slot, card, name bytes, templates.", "PATH");
}

bool applyUserOptions(const QCommandLineParser& p, SimulatedTerminal& sim, QString* error)
{
    Terminal& t = sim.terminal();
    UserMemory& memory = t.userMemory();
    int n = 0;
    if (p.isSet(QStringLiteral("users"))) {
        if (!number(p, "users", 0, 1000000, &n, error))
            return false;
        memory.fill(std::size_t(n));
    }
    for (const QString& u : p.values(QStringLiteral("user"))) {
        const QStringList f = u.split(QLatin1Char(','));
        bool slotOk = false, cardOk = false;
        // The slot is decimal from 1 and is stored from 0 (slot - 1). The card must be exactly
        // eight hexadecimal digits, so 10000001 becomes card 0x10000001.
        const uint slot = f.value(0).toUInt(&slotOk);
        const uint card = f.value(1).toUInt(&cardOk, 16);
        if (f.size() < 2 || f.size() > 3 || !slotOk || slot < 1 || !cardOk || f[1].size() != 8) {
            *error = QStringLiteral("--user wants SLOT,CARD[,NAME]: %1").arg(u);
            return false;
        }
        // The name is cut to its first ten Latin-1 bytes. A missing third field gives an empty
        // name.
        memory.putUser(slot - 1, card, proto::toBytes(f.value(2).toLatin1().left(10).toStdString()));
    }
    if (p.isSet(QStringLiteral("fingers"))) {
        if (!number(p, "fingers", 0, 10, &n, error))
            return false;
        // For the byte family, the template size follows the finger module; ASCII-family terminals
        // use 384 bytes.
        const std::size_t size = t.family() == Family::Byte ? proto::fingerTemplateSize(t.identity().fingerModule) : 384;
        // Templates go only to the users held at this point, those from --users and --user. Each
        // template is keyed by the card read from the record at position 1.
        for (const auto& [slot, record] : memory.users()) {
            const std::uint32_t card = proto::cardAt(record, 1);
            for (int finger = 1; finger <= n; ++finger)
                memory.putTemplate(card, UserMemory::makeTemplate(card, finger, size));
        }
    }
    if (p.isSet(QStringLiteral("user-capacity"))) {
        if (!number(p, "user-capacity", 1, 10000000, &n, error))
            return false;
        memory.setUserCapacity(std::size_t(n));
    }
    if (p.isSet(QStringLiteral("finger-capacity"))) {
        if (!number(p, "finger-capacity", 1, 10000000, &n, error))
            return false;
        memory.setFingerCapacity(std::size_t(n));
    }
    // --refuse is a flag with no value. When it is absent, any earlier refusal is cleared.
    t.faults().refuse = p.isSet(QStringLiteral("refuse"));
    if (p.isSet(QStringLiteral("follow-on-gap"))) {
        if (!number(p, "follow-on-gap", 0, 600000, &n, error))
            return false;
        memory.setFollowOnGapMs(n);
    }
    if (p.isSet(QStringLiteral("dump-users"))) {
        const QString path = p.value(QStringLiteral("dump-users"));
        // The handler captures sim by reference and uses sim as its connection context, so it is
        // removed when sim is destroyed.
        QObject::connect(&sim, &SimulatedTerminal::replySent, &sim, [&sim, path] {
            // Each reply truncates and rewrites the whole file. If the file cannot be opened, that
            // reply writes nothing.
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return;
            for (const std::string& line : sim.terminal().userMemory().dump())
                f.write(QByteArray::fromStdString(line + '\n'));
        });
    }
    return true;
}

} // namespace termsim
