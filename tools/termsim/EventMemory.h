#pragma once
// The stored-event memory of a simulated terminal: the punches it keeps until the PC reads them
// and erases them. It answers the reads and the erase of both frame families, and the count of
// the ASCII family (the byte family's counts reply 0x66 comes from the user memory, with this
// memory's number of events):
//
//   byte family   0x83 twenty records / 0x82 one record from a record number (a number past the
//                 records: the 10-byte error), 0x81 erase ("started", then "finished" once the
//                 memory is empty)
//   ASCII family  "EVT_CT" count, "EVT_RD" page of twelve records ("EVT_RDEN" past the last
//                 page), "EVT_FM" erase ("EVT_FMST", then "EVT_FMEN")
//
// Page replies leave after the page time (a terminal reading its flash); a page reply can be cut
// after some bytes with the link dropped, every n-th page, to test a read that loses its link.
#include "link/proto/ByteCommands.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace termsim {

// What the memory answers to one request.
struct EventAnswer {
    std::vector<proto::Bytes> replies;
    int delayMs = 0;            // before the first reply
    int gapMs = 0;              // between two replies
    std::size_t cutAfter = 0;   // the reply is cut after this many bytes and the link dropped (0: whole)
};

class EventMemory {
public:
    static constexpr int kDefaultPageMs = 5;
    static constexpr int kDefaultEraseMs = 50;

    // The stored records, oldest first.
    const std::vector<proto::StoredEventRecord>& records() const { return records_; }
    std::size_t count() const { return records_.size(); }
    void store(const proto::StoredEventRecord& record) { records_.push_back(record); }
    // Appends n made-up punches (type 0x81, signal 01), one a minute from `start`, cards
    // cycling through 1000 numbers from 0x10000000.
    void fill(std::size_t n, const QDateTime& start);
    void erase() { records_.clear(); }

    // How long a page reply takes (ms); how long the erase takes between its two replies.
    void setPageMs(int ms) { pageMs_ = ms; }
    int pageMs() const { return pageMs_; }
    void setEraseMs(int ms) { eraseMs_ = ms; }
    // Every n-th page reply from now on (0: none) is cut after `bytes` bytes and the link dropped.
    void cutPageEvery(int n, std::size_t bytes)
    {
        cutEvery_ = n;
        cutBytes_ = bytes;
        pagesSinceCut_ = 0;
    }

    // Page replies sent, erases done.
    std::size_t pagesSent() const { return pagesSent_; }
    std::size_t erases() const { return erases_; }

    // True for the requests the memory answers (by command byte or letters).
    static bool answersByte(proto::ByteView request);
    static bool answersAscii(proto::ByteView request);
    // The answer to one complete request with a good CRC; nothing for other requests.
    std::optional<EventAnswer> answerByte(proto::ByteView request, proto::Byte replyDevice);
    std::optional<EventAnswer> answerAscii(proto::ByteView request);

private:
    EventAnswer pageAnswer(proto::Bytes reply);
    std::vector<proto::StoredEventRecord> slice(std::size_t first, std::size_t n) const;

    std::vector<proto::StoredEventRecord> records_;
    int pageMs_ = kDefaultPageMs;
    int eraseMs_ = kDefaultEraseMs;
    int cutEvery_ = 0;
    std::size_t cutBytes_ = 0;
    int pagesSinceCut_ = 0;
    std::size_t pagesSent_ = 0;
    std::size_t erases_ = 0;
};

} // namespace termsim
