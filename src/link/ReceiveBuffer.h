#pragma once
// The receive buffer of one link (a shared socket or the serial port), over the protocol
// library's frame assembler: bytes are appended as they arrive, in pieces of any size, one byte
// included; a byte-family reply whose expected length is known is complete as soon as that many
// bytes are in, and whatever followed it starts the next frame; anything else is complete after
// three quiet 50 ms ticks. At most 500 bytes wait for one frame.
#include "link/proto/FrameAssembler.h"

#include <QByteArray>
#include <QList>

namespace links {

class ReceiveBuffer {
public:
    ReceiveBuffer();

    struct Arrival {
        QList<QByteArray> frames; // completed by their expected length, in order
        bool overflow = false;    // more than 500 bytes without a frame: the bytes were discarded
    };
    Arrival append(const QByteArray& bytes);
    // One frame-end tick. The third tick in a row without an arrival ends the frame: the
    // collected bytes go to *frame and true is returned.
    bool quietTick(QByteArray* frame);
    // Forgets the collected bytes (User_BuffInitLAN, User_BuffInit232).
    void clear() { assembler_.clear(); }

    int count() const { return static_cast<int>(assembler_.collected().size()); }

private:
    proto::FrameAssembler assembler_;
};

} // namespace links
