#include "link/ReceiveBuffer.h"

#include "core/State.h"
#include "link/ProtoBridge.h"

namespace links {

namespace {
// The fingerprint-module letter that sizes the fingerprint read reply: the one a terminal last
// reported, read at each arrival.
char fingerModule()
{
    const QString& m = core::G().gFingerModule;
    return m.isEmpty() ? '\0' : m.at(0).toLatin1();
}
} // namespace

ReceiveBuffer::ReceiveBuffer() : assembler_(proto::byteReplyRule(&fingerModule)) {}

ReceiveBuffer::Arrival ReceiveBuffer::append(const QByteArray& bytes)
{
    proto::FrameAssembler::Arrival a = assembler_.push(view(bytes));
    Arrival out;
    out.overflow = a.overflow;
    for (const proto::Bytes& f : a.frames)
        out.frames.append(toQt(f));
    return out;
}

bool ReceiveBuffer::quietTick(QByteArray* frame)
{
    const auto ended = assembler_.tick();
    if (!ended)
        return false;
    *frame = toQt(*ended);
    return true;
}

} // namespace links
