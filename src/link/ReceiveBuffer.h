#pragma once
// The receive buffer of one link (a shared socket, the serial port or a job link), over the
// protocol library's frame assembler: bytes are appended as they arrive, in pieces of any size,
// one byte included; a reply whose expected length is known (byte-family replies unless another
// rule is set) is complete as soon as that many bytes are in, however long a pause inside it,
// and whatever followed it starts the next frame; anything else is complete after three quiet
// ticks (of 50 ms on the shared links), or as many as the owner sets. At most 500 bytes wait for
// one frame. The bytes of a frame that has not completed when the next request goes out are
// discarded then, and handed back so that the owner logs them.
#include "link/proto/FrameAssembler.h"

#include <QByteArray>
#include <QList>

namespace links {

// The fingerprint-module letter that sizes the fingerprint read reply: the one a terminal last
// reported (gFingerModule), or 0.
char currentFingerModule();
// Byte-family replies by ReplyLengthTable, under the current fingerprint-module letter.
proto::LengthRule byteReplyRule();

// The check of a completed byte-family reply: "B" first and at least five bytes, then its length
// and CRC (ReplyLengthTable::completedFrameOk).
enum class ByteReplyCheck { Ok, NotAReply, CrcFail };
ByteReplyCheck checkByteReply(const QByteArray& frame);

// Logs the bytes that a clear of the buffer of termCode's link discarded ("Frame Drop"), if any:
// the start of a reply whose rest never came, given up when the next request went out or the
// link ended.
void logDropped(const QString& termCode, const QByteArray& bytes);

class ReceiveBuffer {
public:
    ReceiveBuffer();

    // Another length rule, quiet-tick count and capacity (the bytes that may wait for one
    // frame); the collected bytes are forgotten.
    void setRule(proto::LengthRule rule, int quietTicks, std::size_t capacity = proto::kReceiveCapacity);

    struct Arrival {
        QList<QByteArray> frames; // completed by their expected length, in order
        bool overflow = false;    // more than the capacity without a frame: the bytes were discarded
    };
    Arrival append(const QByteArray& bytes);
    // One frame-end tick. The third tick in a row without an arrival ends a frame whose length
    // is not known: the collected bytes go to *frame and true is returned.
    bool quietTick(QByteArray* frame);
    // Forgets the collected bytes (User_BuffInitLAN, User_BuffInit232) and returns them.
    QByteArray clear();

    int count() const { return static_cast<int>(assembler_.collected().size()); }
    // Bytes wait for a frame that only quiet time ends: the frame-end timer is needed.
    bool endsByQuiet() const { return assembler_.endsByQuiet(); }

private:
    proto::FrameAssembler assembler_;
};

} // namespace links
