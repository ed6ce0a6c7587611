#pragma once
// Collects the bytes of a link into frames. Bytes arrive in pieces of any size; a frame is
// complete as soon as it reaches the length its length rule expects, or, when the rule knows
// no length, once the link has been quiet for a number of ticks. A frame whose length is known
// is never ended by quiet time, however long a pause inside it: a reply that arrives in two
// segments with a resend delay between them is one frame. What bounds the wait for its rest is
// its owner: the next request discards the bytes collected (clear(), which hands them back for
// the log), and the job's reply time-out sends that request or ends the job. Bytes after a
// complete frame in the same piece start the next frame; no arrived byte is dropped except by
// an overflow or by clear().
//
// The owner of the link calls push() with every piece that arrives and tick() from its
// frame-end timer (50 ms on the main window's links, the job's quiet time on a job link) while
// endsByQuiet() is true.
#include "link/proto/Bytes.h"
#include "link/proto/ReplyLength.h"

#include <functional>
#include <optional>
#include <vector>

namespace proto {

// The expected total length of the frame that begins the bytes collected so far, or nothing
// while it is not known.
using LengthRule = std::function<std::optional<std::size_t>(ByteView collected)>;

// Byte-family replies at their arrival (ReplyLengthTable::arrival); `fingerModule` is asked
// each time, so that it follows the letter the program last learned.
LengthRule byteReplyRule(std::function<char()> fingerModule);
// ASCII-family replies (AsciiReplyTable).
LengthRule asciiReplyRule();
// Requests as a terminal receives them (RequestLengthTable).
LengthRule byteRequestRule();
LengthRule asciiRequestRule();

class FrameAssembler {
public:
    static constexpr int kQuietTicks = 3;

    // `rule` may be empty: every frame then ends by quiet time.
    explicit FrameAssembler(LengthRule rule, std::size_t capacity = kReceiveCapacity, int quietTicks = kQuietTicks);

    struct Arrival {
        std::vector<Bytes> frames; // completed by their length, in order of arrival
        // More than `capacity` bytes without a complete frame: the collected bytes and the rest
        // of this piece were discarded.
        bool overflow = false;
    };
    Arrival push(ByteView piece);

    // One tick of the frame-end timer. Every piece resets the quiet count; at the tick that
    // makes it reach `quietTicks` the collected bytes are the frame, unless its length is known.
    std::optional<Bytes> tick();
    // Ends the frame being collected now (nothing when no byte is collected).
    std::optional<Bytes> flush();
    // Discards the collected bytes (before a new request, so that its reply starts afresh) and
    // returns them.
    Bytes clear();

    bool collecting() const { return !pending_.empty(); }
    ByteView collected() const { return pending_; }
    // The rule knows the length of the frame being collected, and a buffer of this capacity can
    // hold it: only that length ends it.
    bool lengthKnown() const;
    // Bytes are collected for a frame that quiet time ends.
    bool endsByQuiet() const { return collecting() && !lengthKnown(); }

private:
    LengthRule rule_;
    std::size_t capacity_;
    int quietTicks_;
    int quiet_ = 0;
    Bytes pending_;
};

} // namespace proto
