#include "termsim/UserMemory.h"

#include "link/proto/AsciiRegReplies.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/Frames.h"
#include "link/proto/RegReplies.h"

#include <algorithm>
#include <string>

namespace termsim {

using namespace proto;

namespace {

constexpr std::size_t kRecordSize = kUserRecordSize;

UserRecord recordAt(ByteView frame, std::size_t at)
{
    UserRecord r;
    std::copy_n(frame.begin() + std::ptrdiff_t(at), kRecordSize, r.begin());
    return r;
}

bool isByteRequest(ByteView request, Byte command, std::size_t size)
{
    return request.size() == size && request[0] == ByteCommandFrame::kRequest && request[2] == command;
}

} // namespace

// --- Contents ---------------------------------------------------------------------------------

UserRecord UserMemory::makeRecord(std::uint32_t card, const Bytes& name)
{
    UserRecord r;
    r.fill(0xFF);
    r[0] = kUserPresent;
    Bytes cardBytes(4);
    putCard(cardBytes, 0, card);
    std::copy(cardBytes.begin(), cardBytes.end(), r.begin() + 1);
    std::fill(r.begin() + 5, r.begin() + 15, Byte(' '));
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 10), r.begin() + 5);
    return r;
}

void UserMemory::putUser(std::uint32_t slot, std::uint32_t card, const Bytes& name)
{
    users_[slot] = makeRecord(card, name);
}

const std::vector<Bytes>& UserMemory::templatesOf(std::uint32_t card) const
{
    static const std::vector<Bytes> none;
    const auto it = templates_.find(card);
    return it == templates_.end() ? none : it->second;
}

std::size_t UserMemory::fingerCount() const
{
    std::size_t n = 0;
    for (const auto& [card, list] : templates_)
        n += list.size();
    return n;
}

void UserMemory::fill(std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        putUser(std::uint32_t(i), 0x10000001u + std::uint32_t(i), toBytes("USER" + std::to_string(i + 1)));
}

Bytes UserMemory::makeTemplate(std::uint32_t card, int finger, std::size_t size)
{
    Bytes t(size);
    for (std::size_t i = 0; i < size; ++i)
        t[i] = Byte((card >> (8 * (i % 4))) + std::uint32_t(finger) * 31 + std::uint32_t(i));
    return t;
}

std::vector<UserRecord> UserMemory::listed() const
{
    std::vector<UserRecord> out;
    out.reserve(users_.size());
    for (const auto& [slot, record] : users_)
        out.push_back(record);
    return out;
}

UserAnswer UserMemory::followOn(std::vector<Bytes> replies) const
{
    return UserAnswer{std::move(replies), gapMs_};
}

// --- Byte family ------------------------------------------------------------------------------

bool UserMemory::answersByte(ByteView request)
{
    if (request.size() < ByteCommandFrame::kShortest)
        return false;
    switch (request[2]) {
    case cmd::kCounts:
    case cmd::kUserFormat:
    case cmd::kUserReadOne:
    case cmd::kUserReadPage:
    case cmd::kUserWriteOne:
    case cmd::kUserWritePage:
    case cmd::kFingerErase:
    case cmd::kFingerCount:
    case cmd::kFingerRead:
    case cmd::kFingerWrite:
    case cmd::kFingerDelete: return true;
    default: return false;
    }
}

std::optional<UserAnswer> UserMemory::answerByte(ByteView request, Byte device, char fingerModule)
{
    const Byte command = request[2];
    switch (command) {
    case cmd::kCounts:
        if (request.size() != ByteCommandFrame::kShortest)
            return std::nullopt;
        return UserAnswer{{MemoryCountReply{device, std::uint32_t(users_.size()), events_,
                                            std::uint32_t(fingerCount())}.build()}};
    case cmd::kUserFormat:
        if (request.size() != ByteCommandFrame::kShortest)
            return std::nullopt;
        users_.clear();
        return followOn({confirmReply(device, command, 0), confirmReply(device, command, 1)});
    case cmd::kUserReadOne:
    case cmd::kUserReadPage: {
        if (request.size() != 9)
            return std::nullopt;
        const std::uint32_t first = le32At(request, 3);
        const std::vector<UserRecord> list = listed();
        if (first >= list.size())
            return UserAnswer{{UserReadError{device, command, first}.build()}};
        UserPageReply page{device, command, first, {}};
        const std::size_t n = std::min(UserPageReply::recordCount(command), list.size() - first);
        for (std::size_t i = 0; i < n; ++i)
            page.records.insert(page.records.end(), list[first + i].begin(), list[first + i].end());
        return UserAnswer{{page.build()}};
    }
    case cmd::kUserWriteOne:
    case cmd::kUserWritePage: {
        const std::size_t records = command == cmd::kUserWriteOne ? 1 : UserPageReply::kPageRecords;
        if (request.size() != 7 + records * kRecordSize + 2)
            return std::nullopt;
        const std::uint32_t first = le32At(request, 3);
        for (std::size_t k = 0; k < records; ++k) {
            const UserRecord r = recordAt(request, 7 + k * kRecordSize);
            if (r[0] == kUserPresent)
                users_[first + std::uint32_t(k)] = r;
            else
                users_.erase(first + std::uint32_t(k));
        }
        return UserAnswer{{UserWriteAck{device, command, first}.build()}};
    }
    case cmd::kFingerErase: {
        if (request.size() != ByteCommandFrame::kShortest)
            return std::nullopt;
        if (fingerCount() == 0)
            return UserAnswer{{confirmReply(device, command, 0)}};
        templates_.clear();
        return followOn({confirmReply(device, command, 2), confirmReply(device, command, 1)});
    }
    case cmd::kFingerCount: {
        if (!isByteRequest(request, command, 9))
            return std::nullopt;
        const std::uint32_t card = cardAt(request, 3);
        return UserAnswer{{FingerCountReply{device, card, Byte(templatesOf(card).size())}.build()}};
    }
    case cmd::kFingerRead: {
        if (!isByteRequest(request, command, 10))
            return std::nullopt;
        const std::uint32_t card = cardAt(request, 3);
        const Byte finger = request[7];
        const auto& list = templatesOf(card);
        FingerTemplateReply reply{device, card, finger, {}};
        if (finger >= 1 && finger <= list.size()) {
            reply.templ = list[finger - 1];
            reply.templ.resize(fingerTemplateSize(fingerModule), 0);
        }
        return UserAnswer{{reply.build()}};
    }
    case cmd::kFingerWrite: {
        if (request.size() < 10)
            return std::nullopt;
        const std::uint32_t card = cardAt(request, 3);
        FingerWriteReply reply{device, card, Byte(templatesOf(card).size()), FingerWriteReply::kFull};
        if (!full()) {
            const ByteView t = request.subspan(8, request.size() - 10);
            templates_[card].push_back(Bytes(t.begin(), t.end()));
            reply.stored = Byte(templatesOf(card).size());
            reply.result = FingerWriteReply::kWritten;
        }
        return UserAnswer{{reply.build()}};
    }
    case cmd::kFingerDelete: {
        if (!isByteRequest(request, command, 9))
            return std::nullopt;
        const std::uint32_t card = cardAt(request, 3);
        templates_.erase(card);
        return UserAnswer{{FingerDeleteAck{device, card}.build()}};
    }
    default: return std::nullopt;
    }
}

// --- ASCII family -----------------------------------------------------------------------------

bool UserMemory::answersAscii(ByteView request) { return ascii::registrationRequestLength(request).has_value(); }

std::optional<UserAnswer> UserMemory::answerAscii(ByteView request)
{
    using namespace proto::ascii;
    const std::string name = AsciiCommandFrame::name(request);
    const auto length = registrationRequestLength(request);
    if (!length || request.size() != *length)
        return std::nullopt;
    if (name == kUserFormat) {
        users_.clear();
        return followOn({statusReply(name, "ST"), statusReply(name, "EN")});
    }
    if (name == kFingerFormat) {
        templates_.clear();
        return followOn({statusReply(name, "ST"), statusReply(name, "EN")});
    }
    if (name == kUserCount)
        return UserAnswer{{countReply(name, std::uint16_t(users_.size()))}};
    if (name == kFingerCount)
        return UserAnswer{{countReply(name, std::uint16_t(fingerCount()))}};
    if (name == kUserWrite) {
        const std::uint16_t word = std::uint16_t(request[6] << 8 | request[7]);
        const std::uint32_t firstSlot = std::uint32_t(word >= 0x100 ? word - 0x100 : 0) * kUserPageRecords;
        for (std::size_t k = 0; k < kUserPageRecords; ++k) {
            const UserRecord r = recordAt(request, kUserPageRecordsAt + k * kRecordSize);
            if (r[0] == kUserPresent)
                users_[firstSlot + std::uint32_t(k)] = r;
        }
        return UserAnswer{{userWriteReply(word, "OK")}};
    }
    if (name == kOneWrite) {
        const std::uint16_t slot = std::uint16_t(request[6] << 8 | request[7]);
        UserRecord r = recordAt(request, 8);
        if (r[0] == kUserPresent)
            users_[slot] = r;
        else
            users_.erase(slot);
        return UserAnswer{{oneWriteReply(slot, "OK")}};
    }
    if (name == kFingerWrite) {
        const std::uint32_t card = cardAt(request, 6);
        if (full())
            return UserAnswer{{cardStatusReply(name, card, "FU")}};
        const ByteView t = request.subspan(10, request.size() - 12);
        templates_[card].push_back(Bytes(t.begin(), t.end()));
        return UserAnswer{{cardStatusReply(name, card, "OK")}};
    }
    if (name == kFingerDelete) {
        const std::uint32_t card = cardAt(request, 6);
        templates_.erase(card);
        return UserAnswer{{cardStatusReply(name, card, "OK")}};
    }
    if (name == kFingerRead) {
        const std::uint32_t card = cardAt(request, 6);
        const auto& list = templatesOf(card);
        if (list.empty())
            return UserAnswer{{fingerReadReply(card, 0, 0, {})}};
        std::vector<Bytes> replies;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Bytes t = list[i];
            t.resize(asciiTemplateSize_, 0);
            replies.push_back(fingerReadReply(card, Byte(list.size()), Byte(i + 1), t));
        }
        return followOn(std::move(replies));
    }
    if (name == kUserRead) {
        if (request.size() != kUserReadStart.size() + 2)
            return UserAnswer{}; // a stop: nothing streams here, nothing to answer
        // The pages leave back to back in one write; the end follows after the gap.
        const std::vector<UserRecord> list = listed();
        Bytes pages;
        for (std::size_t at = 0; at < list.size(); at += kUserPageRecords) {
            Bytes records;
            for (std::size_t i = at; i < std::min(list.size(), at + kUserPageRecords); ++i)
                records.insert(records.end(), list[i].begin(), list[i].end());
            const Bytes page = userReadPage(records);
            pages.insert(pages.end(), page.begin(), page.end());
        }
        if (pages.empty())
            return UserAnswer{{userReadEnd()}};
        return followOn({pages, userReadEnd()});
    }
    return std::nullopt;
}

} // namespace termsim
