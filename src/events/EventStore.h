#pragma once
// The stored-event records a terminal hands over, into the event log 신호누적.
//
// A batch (the twenty records of one or more pages or the one record of a byte-family read,
// twelve of an ASCII page) arrives as hexadecimal text, two digits a byte. The records are
// decoded first; then, in one short transaction, the users of their cards are looked up and the
// events written, a page's worth by one statement: a record already
// in the log (same date, time, signal code and card, whatever the terminal) is not stored
// again, a byte-family record found stored as "미확인 사용자" takes the name its card has now,
// and a record the database refuses is logged and skipped without losing the others. Nothing
// waits for the operator or the event loop while the transaction is open.
//
// Which records are events:
//   type 81, 82, 83     stored (the ASCII family stores only 81)
//   type 80             stored by the byte family only at the site that accepts it (signal
//                       codes 40, 41, 51); otherwise logged with the record's text
//   any other type      no event (an empty slot holds FF)
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace events {

// What became of a batch.
struct BatchOutcome {
    int stored = 0;    // new rows of 신호누적
    int present = 0;   // events the log held already
    int failed = 0;    // events that could not be stored (the database refused them)
    int skipped = 0;   // records that are not events
    // The status line after the batch (byte family: the last event handled), or nothing.
    std::optional<QString> status;

    bool allKept() const { return failed == 0; }
    BatchOutcome& operator+=(const BatchOutcome& o);
};

inline const QString kUnknownUser = QStringLiteral("미확인 사용자");

class EventStore {
public:
    // windowName: the object name failures are logged under.
    explicit EventStore(QString windowName = QStringLiteral("frmEvent"));

    // What the caller writes in the batch's transaction once its records are written (the
    // resume point of a read), told how the records fared.
    using InTransaction = std::function<void(const BatchOutcome&)>;

    // A byte-family batch: countText "1" for the one record of a 0x82 reply, anything else for
    // the records of 0x83 replies (twenty each, one or more replies). Writes one
    // communication-log line per record (the terminal code of the job as its terminal), each
    // reply's twenty after the line of pageHeadings that names that reply, if given.
    BatchOutcome User_EventDataProcKX1(const QString& termCode, const QString& recordsHex, const QString& countText,
                                       const InTransaction& alsoWrite = {}, const QStringList& pageHeadings = {});
    // An ASCII page: the whole 548-digit frame; the twelve records from digit 17. Stores only
    // type 81 and writes no log.
    BatchOutcome User_EventDataProc(const QString& termCode, const QString& pageHex);

    // The text of bytes 12-21 of a record as the log shows it: CP949, a zero byte a blank.
    static QString recordText(const QByteArray& tenBytes);

private:
    QString window_;
};

} // namespace events
