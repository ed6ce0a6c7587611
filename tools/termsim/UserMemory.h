#pragma once
// The user and fingerprint memory of a simulated terminal: the users in their slots and the
// fingerprint templates of each card. It answers the registration dialogue of both frame
// families:
//
//   byte family   0x66 counts (users, events, fingerprints), 0x71 user format ("started", then
//                 "finished"), 0x72 / 0x73 user reads of one or twenty records from a record
//                 number (past the users: the 10-byte error), 0x75 / 0x76 user writes of one
//                 slot or a page of twenty, 0x91 fingerprint erase ("started", then "finished",
//                 or "nothing to erase"), 0x92 a card's fingerprint count, 0x93 one template,
//                 0x94 a template written (refused when the memory is full), 0x95 a card's
//                 fingerprints deleted
//   ASCII family  "USE_FM" ("ST", then "EN"), "USE_WR" pages of twelve, "USE_CT",
//                 "USE_RDSTART" (the pages back to back, then "USE_RDEN"), "FNG_CT", "FNG_FM",
//                 "FNG_WR", "FNG_DE", "FNG_RD" (one reply per finger, or the 14-byte form),
//                 "ONE_WR" (one slot added or deleted)
//
// Replies that follow unasked (the second format reply, the end of a read, the next finger)
// leave after the follow-on gap, longer than the PC's quiet time, so each is a frame of its own.
// Reads return the users in slot order, without the empty slots. A memory with a user capacity
// keeps no user in a slot beyond it (an ASCII write answers "FA"); a refusing memory (the fault
// `refuse`) stores nothing and answers "FA", or result 0 to a 0x94. Templates written are kept
// in the size of the terminal's module (S 384, N 400, D 480; the ASCII family 384 or 480).
#include "link/proto/Bytes.h"
#include "link/proto/RegRequests.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace termsim {

using proto::UserRecord;

// What the memory answers to one request.
struct UserAnswer {
    std::vector<proto::Bytes> replies;
    int gapMs = 0; // between two replies
};

class UserMemory {
public:
    static constexpr int kDefaultFollowOnGapMs = 150;

    // --- Contents -----------------------------------------------------------------------------
    // A user in a slot (from 0): card and name (CP949 bytes, at most ten).
    void putUser(std::uint32_t slot, std::uint32_t card, const proto::Bytes& name = {});
    void putRecord(std::uint32_t slot, const UserRecord& record) { users_[slot] = record; }
    const std::map<std::uint32_t, UserRecord>& users() const { return users_; }
    std::size_t userCount() const { return users_.size(); }
    // The next template of a card (finger numbers from 1).
    void putTemplate(std::uint32_t card, const proto::Bytes& templ) { templates_[card].push_back(templ); }
    const std::vector<proto::Bytes>& templatesOf(std::uint32_t card) const;
    std::size_t fingerCount() const;
    // Fingerprints the memory holds at most (0: no limit); a write beyond is "memory full".
    void setFingerCapacity(std::size_t n) { fingerCapacity_ = n; }
    // Slots the memory holds (0: no limit).
    void setUserCapacity(std::size_t n) { userCapacity_ = n; }
    // Events the counts reply reports.
    void setEventCount(std::uint32_t n) { events_ = n; }

    void setFollowOnGapMs(int ms) { gapMs_ = ms; }
    // Templates of the ASCII family: 384 bytes, or 480 (a terminal whose version carries "(KX1").
    void setAsciiTemplateSize(std::size_t n) { asciiTemplateSize_ = n; }

    // Made-up users: n users in slots 0 .. n-1, cards from 0x10000001, names "USER<n>".
    void fill(std::size_t n);
    // A template of `size` bytes made from the card and the finger.
    static proto::Bytes makeTemplate(std::uint32_t card, int finger, std::size_t size);
    static UserRecord makeRecord(std::uint32_t card, const proto::Bytes& name);
    // One line a user, in slot order: slot (from 1), card, name bytes in hexadecimal, templates.
    std::vector<std::string> dump() const;

    // --- Answers ------------------------------------------------------------------------------
    static bool answersByte(proto::ByteView request);
    static bool answersAscii(proto::ByteView request);
    // The answer to one complete request with a good CRC; nothing for other requests.
    std::optional<UserAnswer> answerByte(proto::ByteView request, proto::Byte replyDevice, char fingerModule,
                                         bool refuse = false);
    std::optional<UserAnswer> answerAscii(proto::ByteView request, bool refuse = false);

private:
    std::vector<UserRecord> listed() const;
    UserAnswer followOn(std::vector<proto::Bytes> replies) const;
    bool full() const { return fingerCapacity_ > 0 && fingerCount() >= fingerCapacity_; }
    bool fits(std::uint32_t slot) const { return userCapacity_ == 0 || slot < userCapacity_; }
    // Stores or empties a slot (a record without 0x81 empties it); false beyond the capacity.
    bool store(std::uint32_t slot, const UserRecord& record);

    std::map<std::uint32_t, UserRecord> users_;
    std::map<std::uint32_t, std::vector<proto::Bytes>> templates_;
    std::size_t fingerCapacity_ = 0;
    std::size_t userCapacity_ = 0;
    std::uint32_t events_ = 0;
    int gapMs_ = kDefaultFollowOnGapMs;
    std::size_t asciiTemplateSize_ = 384;
};

} // namespace termsim
