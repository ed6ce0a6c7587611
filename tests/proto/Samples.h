#pragma once
// Sample records for tests.
#include "link/proto/ByteCommands.h"

namespace samples {

// An event record of type 0x80 (an event) for `card`.
inline proto::StoredEventRecord event(std::uint32_t card, proto::Byte signalCode = 0x01,
                                      const proto::CivilTime& when = {2025, 12, 31, 23, 59, 7})
{
    proto::StoredEventRecord r;
    r.recordType = 0x80;
    r.signalCode = signalCode;
    r.clock = proto::BcdClock::from(when);
    r.card = card;
    return r;
}

} // namespace samples
