/*
 * Connects a link's Qt byte arrays to the protocol library's frame assembler. append pushes the
 * arrived bytes and turns each completed frame back into a QByteArray. quietTick advances the
 * assembler's quiet count and hands out a frame it ended. clear returns the discarded bytes so the
 * owner can pass them to logDropped. The byte-family rule gets currentFingerModule as a function
 * rather than a letter, so it can size the fingerprint reply by the letter current at that time.
 */
#include "link/ReceiveBuffer.h"

#include "core/Logs.h"
#include "core/State.h"
#include "link/ProtoBridge.h"
#include "link/proto/Frames.h"

namespace links {

char currentFingerModule()
{
    const QString& m = core::G().gFingerModule;
    // An empty gFingerModule gives 0; otherwise only its first character counts, taken as Latin-1.
    return m.isEmpty() ? '\0' : m.at(0).toLatin1();
}

proto::LengthRule byteReplyRule() { return proto::byteReplyRule(&currentFingerModule); }

ByteReplyCheck checkByteReply(const QByteArray& frame)
{
    // The first byte and the minimum length are tested before the table, so a short or foreign
    // frame is NotAReply rather than a CRC failure.
    if (byteAt(frame, 0) != proto::ByteCommandFrame::kReply || frame.size() < qsizetype(proto::ByteCommandFrame::kShortest))
        return ByteReplyCheck::NotAReply;
    if (!proto::ReplyLengthTable::completedFrameOk(view(frame), currentFingerModule()))
        return ByteReplyCheck::CrcFail;
    return ByteReplyCheck::Ok;
}

void logDropped(const QString& termCode, const QByteArray& bytes)
{
    if (!bytes.isEmpty())
        core::WriteCommLog(QStringLiteral("Rcv"), termCode, QStringLiteral("Frame Drop||") + frameLogDetail(bytes));
}

ReceiveBuffer::ReceiveBuffer() : assembler_(byteReplyRule()) {}

void ReceiveBuffer::setRule(proto::LengthRule rule, int quietTicks, std::size_t capacity)
{
    // A new assembler replaces the old one, so the bytes it held are dropped without being
    // returned for logDropped.
    assembler_ = proto::FrameAssembler(std::move(rule), capacity, quietTicks);
}

ReceiveBuffer::Arrival ReceiveBuffer::append(const QByteArray& bytes)
{
    proto::FrameAssembler::Arrival a = assembler_.push(view(bytes));
    Arrival out;
    out.overflow = a.overflow;
    for (const proto::Bytes& f : a.frames)
        out.frames.append(toQt(f));
    return out;
}

QByteArray ReceiveBuffer::clear() { return toQt(assembler_.clear()); }

bool ReceiveBuffer::quietTick(QByteArray* frame)
{
    // An empty result means no frame ended on this tick, and *frame is left untouched.
    const auto ended = assembler_.tick();
    if (!ended)
        return false;
    *frame = toQt(*ended);
    return true;
}

} // namespace links
