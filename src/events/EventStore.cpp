#include "events/EventStore.h"

#include "core/Cp949.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/State.h"
#include "core/db/Dialect.h"
#include "core/db/EventLog.h"
#include "core/db/Sql.h"
#include "link/proto/ByteCommands.h"

#include <QHash>
#include <QSet>
#include <QStringBuilder>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>


namespace events {

namespace {

const QString kRcv = QStringLiteral("Rcv");

enum class Mode { One, Twenty, AsciiPage };

// The records of a byte-family page.
constexpr qsizetype kRecordsPerPage = 20;

// One record of a batch as decoded, with what is to become of it.
struct Decoded {
    proto::StoredEventRecord record;
    QString type;       // two digits: "81"
    QString code;       // 신호코드
    QString date;       // 발생일자
    QString time;       // 발생시각
    QString card;       // 카드번호
    bool event = false; // to be stored
    QString userName;   // looked up
};

QString qs(const std::string& s) { return QString::fromStdString(s); }

Decoded decode(const QByteArray& bytes)
{
    Decoded d;
    const auto* data = reinterpret_cast<const proto::Byte*>(bytes.constData());
    d.record = *proto::StoredEventRecord::read(proto::ByteView(data, std::size_t(bytes.size())));
    d.type = qs(d.record.recordTypeText());
    d.code = qs(d.record.signalCodeText());
    d.date = qs(d.record.dateText());
    d.time = qs(d.record.timeText());
    d.card = qs(d.record.cardText());
    return d;
}

bool isEvent(const Decoded& d, Mode mode)
{
    if (mode == Mode::AsciiPage)
        return d.type == QLatin1String("81");
    if (d.type == QLatin1String("81") || d.type == QLatin1String("82") || d.type == QLatin1String("83"))
        return true;
    return d.type == QLatin1String("80") && core::G().gAcceptStatus80
        && (d.code == QLatin1String("40") || d.code == QLatin1String("41") || d.code == QLatin1String("51"));
}

// The user names of the cards of a batch, by one query: for each card the name of its first
// row of 사용자관리 (as stored), 미확인 사용자 for a card no user holds. False when the query
// failed (*error set).
bool lookUpUsers(const QStringList& cards, QHash<QString, QString>* names, QString* error)
{
    if (!core::db::signalEventUserNames(cards, names, error))
        return false;
    for (const QString& c : cards)
        if (!names->contains(c))
            names->insert(c, kUnknownUser);
    return true;
}

// The hexadecimal digits of a batch as bytes; a digit that is not hexadecimal reads as 0.
int nibble(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return 0;
}

QByteArray bytesOf(const QString& hex)
{
    QByteArray out(hex.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char(nibble(hex.at(2 * i)) << 4 | nibble(hex.at(2 * i + 1)));
    return out;
}

} // namespace

BatchOutcome& BatchOutcome::operator+=(const BatchOutcome& o)
{
    stored += o.stored;
    present += o.present;
    failed += o.failed;
    skipped += o.skipped;
    if (o.status)
        status = o.status;
    return *this;
}

EventStore::EventStore(QString windowName) : window_(std::move(windowName)) {}

QString EventStore::recordText(const QByteArray& tenBytes)
{
    QString out;
    for (qsizetype i = 0; i < tenBytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(tenBytes.at(i));
        if (b == 0) {
            out += QLatin1Char(' ');
        } else if (b >= 0x80) {
            // The first byte of a two-byte character: decoded with the byte after it (a lone
            // first byte at the end shows as "?").
            out += core::fromAnsi(tenBytes.mid(i, 2));
            ++i;
        } else {
            out += QLatin1Char(char(b));
        }
    }
    return out;
}

namespace {

core::db::SignalEvent signalEvent(const Decoded& d, const QString& termCode)
{
    return {d.date, d.time, termCode, d.code, QStringLiteral(" "), d.card, d.userName};
}

// A byte-family event found stored as "미확인 사용자" takes the name its card has now; the event
// is kept whatever becomes of its name.
void renameIfUnknown(const QString& window, const QString& procedure, Mode mode, const core::db::LoggedEvent& first,
                     const Decoded& d)
{
    QString error;
    if (mode != Mode::AsciiPage && first.userName.trimmed() == kUnknownUser
        && !core::db::renameSignalEventUser(first.id, d.userName, &error))
        core::WriteErrLog(window, procedure, core::kUnnumberedError, error);
}

// The events of a batch by one duplicate test and one insert a page. False, with the failure
// left to the event-by-event way, when a statement failed.
bool writeAtOnce(const QString& window, const QString& procedure, const QString& termCode, const QVector<Decoded>& records,
                 Mode mode, BatchOutcome* out)
{
    QList<core::db::SignalEvent> events;
    QVector<const Decoded*> of;
    for (const Decoded& d : records) {
        if (d.event) {
            events.append(signalEvent(d, termCode));
            of.append(&d);
        }
    }
    QList<core::db::LoggedEvent> firsts;
    if (!core::db::signalEventFirstRows(events, &firsts))
        return false;
    QList<core::db::SignalEvent> fresh;
    QSet<QString> inBatch;
    QVector<qsizetype> renamed;
    BatchOutcome o;
    for (qsizetype k = 0; k < events.size(); ++k) {
        if (firsts.at(k).id != 0) {
            renamed.append(k);
            ++o.present;
            continue;
        }
        // The same event twice in the batch: the second finds the first, stored under the same
        // card's name.
        const QString key = core::db::eventKey(events.at(k));
        if (inBatch.contains(key)) {
            ++o.present;
            continue;
        }
        inBatch.insert(key);
        fresh.append(events.at(k));
        ++o.stored;
    }
    if (!core::db::insertSignalEvents(fresh))
        return false;
    for (const qsizetype k : renamed)
        renameIfUnknown(window, procedure, mode, firsts.at(k), *of.at(k));
    o.skipped = int(records.size() - events.size());
    *out += o;
    return true;
}

// The events of a batch one by one, each refused one logged and counted as failed.
void writeOneByOne(const QString& window, const QString& procedure, const QString& termCode, const QVector<Decoded>& records,
                   Mode mode, bool lookedUp, bool inTransaction, BatchOutcome* out)
{
    // PostgreSQL ends a whole transaction at a failed statement: each event has its savepoint.
    const QSqlDatabase db = core::mainConn();
    const bool savepoints = inTransaction && core::db::Dialect::of(db).kind() == core::db::Dialect::Kind::PostgreSQL;
    for (const Decoded& d : records) {
        if (!d.event) {
            ++out->skipped;
            continue;
        }
        if (!lookedUp) {
            ++out->failed;
            continue;
        }
        std::optional<core::db::Savepoint> sp;
        if (savepoints)
            sp.emplace(db, QStringLiteral("event_record"));
        QString error;
        core::db::LoggedEvent firstRow;
        const auto result = core::db::insertSignalEvent(signalEvent(d, termCode), &error, &firstRow);
        if (result == core::db::EventInsert::Failed) {
            core::WriteErrLog(window, procedure, core::kUnnumberedError, error);
            ++out->failed;
            if (sp)
                sp->undo();
            continue;
        }
        if (result == core::db::EventInsert::Duplicate)
            renameIfUnknown(window, procedure, mode, firstRow, d);
        if (sp)
            sp->keep();
        if (result == core::db::EventInsert::Inserted)
            ++out->stored;
        else
            ++out->present;
    }
}

// The records of a batch: decoded, looked up, then written in one transaction; the byte
// family's log lines and status follow.
BatchOutcome storeBatch(const QString& window, const QString& procedure, const QString& termCode,
                        const QByteArray& bytes, Mode mode, const EventStore::InTransaction& alsoWrite,
                        const QStringList& pageHeadings = {})
{
    BatchOutcome out;
    const int first = mode == Mode::AsciiPage ? 8 : 0;
    constexpr int kSize = int(proto::StoredEventRecord::kSize);
    const int count = mode == Mode::One ? 1 : mode == Mode::AsciiPage ? 12 : int(bytes.size() / kSize);

    QVector<Decoded> records;
    records.reserve(count);
    for (int k = 0; k < count; ++k) {
        const qsizetype at = first + qsizetype(k) * kSize;
        if (at + kSize > bytes.size())
            break;
        Decoded d = decode(bytes.mid(at, kSize));
        d.event = isEvent(d, mode);
        records.append(d);
    }

    // One short transaction for the batch: the users of its cards are looked up, then its events
    // are written; nothing in between waits for the operator or the event loop.
    const QSqlDatabase db = core::mainConn();
    {
        core::db::Transaction transaction(db);
        QStringList cards;
        QSet<QString> seen;
        for (const Decoded& d : records) {
            if (d.event && !seen.contains(d.card)) {
                seen.insert(d.card);
                cards.append(d.card);
            }
        }
        QHash<QString, QString> names;
        QString error;
        const bool lookedUp = lookUpUsers(cards, &names, &error);
        if (!lookedUp)
            core::WriteErrLog(window, procedure, core::kUnnumberedError, error);
        for (Decoded& d : records)
            if (d.event && lookedUp)
                d.userName = names.value(d.card);

        // The whole batch by statements of many; should the database refuse one of its events,
        // the batch is taken back and goes again event by event, so that only that one is lost.
        bool written = false;
        if (lookedUp && transaction.started()) {
            core::db::Savepoint batch(db, QStringLiteral("event_batch"));
            written = writeAtOnce(window, procedure, termCode, records, mode, &out);
            if (written)
                batch.keep();
            else
                batch.undo();
        }
        if (!written)
            writeOneByOne(window, procedure, termCode, records, mode, lookedUp, transaction.started(), &out);
        if (alsoWrite)
            alsoWrite(out);
        if (transaction.started() && !transaction.commit(&error)) {
            core::WriteErrLog(window, procedure, core::kUnnumberedError, error);
            out.failed += out.stored + out.present;
            out.stored = out.present = 0;
        }
    }

    if (mode == Mode::AsciiPage)
        return out;

    // The byte family tells each record in the communication log and the last event in the
    // status line.
    QStringList lines;
    lines.reserve(records.size() + pageHeadings.size());
    const Decoded* lastEvent = nullptr;
    for (qsizetype k = 0; k < records.size(); ++k) {
        const Decoded& d = records.at(k);
        if (k % kRecordsPerPage == 0 && k / kRecordsPerPage < pageHeadings.size())
            lines.append(pageHeadings.at(k / kRecordsPerPage));
        QString tail;
        if (d.event) {
            lastEvent = &d;
            tail = QStringLiteral(" [") % d.code % QLatin1Char(']');
        } else if (d.type == QLatin1String("80")) {
            const auto text = d.record.text;
            tail = QStringLiteral(" [")
                 % EventStore::recordText(QByteArray(reinterpret_cast<const char*>(text.data()), qsizetype(text.size())))
                 % QLatin1Char(']');
        } else if (mode == Mode::Twenty) {
            tail = QStringLiteral(" []");
        } else {
            continue;
        }
        if (mode == Mode::One)
            lines.append(d.date % QLatin1Char('/') % d.time % tail);
        else
            lines.append(d.code % QLatin1Char('/') % d.date % QLatin1Char('/') % d.time % QLatin1Char('/') % d.card
                         % QLatin1Char('/') % d.type % QLatin1Char('/') % tail);
    }
    if (lastEvent)
        out.status = lastEvent->date % QLatin1Char(' ') % lastEvent->time % QLatin1Char(' ') % lastEvent->userName.trimmed()
                   % QStringLiteral(" [") % lastEvent->code % QLatin1Char(']');
    core::WriteCommLog(kRcv, termCode, lines);
    return out;
}

} // namespace

BatchOutcome EventStore::User_EventDataProcKX1(const QString& termCode, const QString& recordsHex,
                                               const QString& countText, const InTransaction& alsoWrite,
                                               const QStringList& pageHeadings)
{
    const Mode mode = countText == QLatin1String("1") ? Mode::One : Mode::Twenty;
    return storeBatch(window_, QStringLiteral("User_EventDataProcKX1"), termCode, bytesOf(recordsHex), mode, alsoWrite,
                      pageHeadings);
}

BatchOutcome EventStore::User_EventDataProc(const QString& termCode, const QString& pageHex)
{
    return storeBatch(window_, QStringLiteral("User_EventDataProc"), termCode, bytesOf(pageHex), Mode::AsciiPage, {});
}

} // namespace events
