/*
 * Answers the stored-event requests of both frame families from a vector of records, and can fill
 * that vector with made-up records. answerByte and answerAscii check a request, then turn it into
 * replies plus timing. An erase gives two replies with gapMs between them. Every read reply goes
 * through pageAnswer, which adds the page delay, counts the page and decides whether to cut it.
 * The page counters and the cut schedule persist across requests, so the order of reads decides
 * which page is cut.
 */
#include "termsim/EventMemory.h"

#include "link/proto/EventFrames.h"
#include "link/proto/Frames.h"

#include <algorithm>
#include <limits>

namespace termsim {

using namespace proto;

void EventMemory::fill(std::size_t n, const QDateTime& start)
{
    records_.reserve(records_.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        // The time comes from the running record count, not from i, so a second fill continues the
        // minute sequence: with 5 records already held, the first new one is start plus 300
        // seconds.
        const QDateTime t = start.addSecs(qint64(records_.size()) * 60);
        StoredEventRecord r;
        r.recordType = 0x81;
        r.signalCode = 0x01;
        r.clock = BcdClock::from({t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                  t.time().minute(), t.time().second()});
        // Cards cycle through 1000 values, so record 1003 gets 0x10000003.
        r.card = 0x10000000u + std::uint32_t(records_.size() % 1000);
        records_.push_back(r);
    }
}

bool EventMemory::answersByte(ByteView request)
{
    // Short requests are rejected before the command byte at index 2 is read.
    if (request.size() < ByteCommandFrame::kShortest)
        return false;
    switch (request[2]) {
    case cmd::kEventErase:
    case cmd::kEventReadOne:
    case cmd::kEventReadPage: return true;
    default: return false;
    }
}

bool EventMemory::answersAscii(ByteView request)
{
    return ascii::eventRequestLength(AsciiCommandFrame::name(request)).has_value();
}

std::vector<StoredEventRecord> EventMemory::slice(std::size_t first, std::size_t n) const
{
    if (first >= records_.size())
        return {};
    // The end is clamped to the record count, so a page near the end is short: from record 20 of
    // 25 with n 20, five records come back.
    const std::size_t end = std::min(records_.size(), first + n);
    return {records_.begin() + std::ptrdiff_t(first), records_.begin() + std::ptrdiff_t(end)};
}

EventAnswer EventMemory::pageAnswer(Bytes reply)
{
    EventAnswer a;
    a.replies.push_back(std::move(reply));
    a.delayMs = pageMs_;
    ++pagesSent_;
    // With cutEvery_ 3, pages 3, 6, 9 and so on are cut. The counter restarts after each cut and
    // whenever cutPageEvery is called.
    if (cutEvery_ > 0 && ++pagesSinceCut_ >= cutEvery_) {
        pagesSinceCut_ = 0;
        // A cut length of 0 still cuts after one byte, because cutAfter 0 would mean the whole
        // reply.
        a.cutAfter = std::max<std::size_t>(1, cutBytes_);
    }
    return a;
}

std::optional<EventAnswer> EventMemory::answerByte(ByteView request, Byte replyDevice)
{
    if (!answersByte(request))
        return std::nullopt;
    EventAnswer a;
    switch (request[2]) {
    case cmd::kEventErase:
        // An erase frame of any other length gets no answer.
        if (request.size() != ByteCommandFrame::kShortest)
            return std::nullopt;
        erase();
        ++erases_;
        a.replies.push_back(EventEraseReply{replyDevice, EventEraseReply::kStarted}.build());
        a.replies.push_back(EventEraseReply{replyDevice, EventEraseReply::kFinished}.build());
        a.gapMs = eraseMs_;
        return a;
    default: break;
    }
    const auto read = EventReadRequest::parse(request);
    if (!read)
        return std::nullopt;
    // A start past the records gets the error reply, but that reply still counts as a page and can
    // be cut.
    if (read->first >= records_.size())
        return pageAnswer(EventReadError{replyDevice, read->command, read->first}.build());
    if (read->command == cmd::kEventReadOne)
        return pageAnswer(EventReadReply::one(replyDevice, read->first, records_[read->first]).build());
    return pageAnswer(
        EventReadReply::page(replyDevice, read->first, slice(read->first, EventReadReply::kPageRecords)).build());
}

std::optional<EventAnswer> EventMemory::answerAscii(ByteView request)
{
    const std::string name = AsciiCommandFrame::name(request);
    const auto length = ascii::eventRequestLength(name);
    if (!length || request.size() != *length)
        return std::nullopt;
    EventAnswer a;
    if (name == ascii::kEventCount) {
        // The count reply holds 16 bits, so more than 65535 records report 65535.
        const auto n = std::min<std::size_t>(records_.size(), std::numeric_limits<std::uint16_t>::max());
        a.replies.push_back(ascii::eventCountReply(std::uint16_t(n)));
        return a;
    }
    if (name == ascii::kEventFormat) {
        erase();
        ++erases_;
        a.replies.push_back(ascii::eventStatusReply(ascii::kEventFormat, "ST"));
        a.replies.push_back(ascii::eventStatusReply(ascii::kEventFormat, "EN"));
        a.gapMs = eraseMs_;
        return a;
    }
    const auto page = ascii::parseEventRead(request);
    if (!page)
        return std::nullopt;
    const int index = *page;
    // The page index times the page size gives the first record: index 2 with twelve-record pages
    // starts at record 24. A negative index is clamped only for the multiplication; the next test
    // still answers it with the end status.
    const std::size_t first = std::size_t(std::max(0, index)) * ascii::EventPageReply::kRecords;
    if (index < 0 || first >= records_.size())
        return pageAnswer(ascii::eventStatusReply(ascii::kEventRead, "EN"));
    return pageAnswer(
        ascii::EventPageReply::of(std::uint32_t(index), slice(first, ascii::EventPageReply::kRecords)).build());
}

} // namespace termsim
