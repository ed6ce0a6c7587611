/*
 * Splits a byte stream into frames. push() appends each byte to one pending buffer and cuts off a
 * frame as soon as the length rule's expected length is reached. tick() counts quiet ticks only
 * while that length is unknown, and flush() and clear() empty the buffer and reset the quiet
 * count.
 */
#include "link/proto/FrameAssembler.h"

#include <utility>

namespace proto {

LengthRule byteReplyRule(std::function<char()> fingerModule)
{
    // The lambda owns the callback and calls it on every evaluation, so a changed module letter
    // takes effect at the next byte; an empty callback passes '\0'.
    return [module = std::move(fingerModule)](ByteView collected) {
        return ReplyLengthTable::arrival(collected, module ? module() : '\0');
    };
}

LengthRule asciiReplyRule()
{
    return [](ByteView collected) { return AsciiReplyTable::arrival(collected); };
}

LengthRule byteRequestRule() { return &RequestLengthTable::byteFamily; }

LengthRule asciiRequestRule() { return &RequestLengthTable::asciiFamily; }

FrameAssembler::FrameAssembler(LengthRule rule, std::size_t capacity, int quietTicks)
    : rule_(std::move(rule)), capacity_(capacity), quietTicks_(quietTicks)
{
    pending_.reserve(64);
}

FrameAssembler::Arrival FrameAssembler::push(ByteView piece)
{
    Arrival out;
    if (piece.empty())
        return out;
    quiet_ = 0;
    for (Byte b : piece) {
        pending_.push_back(b);
        // Tested before the rule, so the buffer never keeps more than capacity bytes, and the
        // bytes of the piece after the overflowing one are never looked at.
        if (pending_.size() > capacity_) {
            pending_.clear();
            out.overflow = true;
            return out;
        }
        if (!rule_)
            continue;
        const auto expected = rule_(pending_);
        if (expected && pending_.size() >= *expected) {
            out.frames.push_back(std::move(pending_));
            pending_ = Bytes();
            pending_.reserve(64);
        }
    }
    return out;
}

bool FrameAssembler::lengthKnown() const
{
    if (!rule_ || pending_.empty())
        return false;
    const auto expected = rule_(pending_);
    // A length above capacity could only end in overflow, so such a frame is left to quiet time.
    return expected && *expected <= capacity_;
}

std::optional<Bytes> FrameAssembler::tick()
{
    if (pending_.empty() || lengthKnown()) {
        quiet_ = 0;
        return std::nullopt;
    }
    if (++quiet_ < quietTicks_)
        return std::nullopt;
    return flush();
}

std::optional<Bytes> FrameAssembler::flush()
{
    quiet_ = 0;
    if (pending_.empty())
        return std::nullopt;
    Bytes frame = std::move(pending_);
    pending_ = Bytes();
    return frame;
}

Bytes FrameAssembler::clear()
{
    Bytes dropped = std::move(pending_);
    pending_ = Bytes();
    pending_.reserve(64);
    quiet_ = 0;
    return dropped;
}

} // namespace proto
