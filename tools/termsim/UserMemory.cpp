/*
 * Holds a simulated terminal's user records by slot and its fingerprint templates by card number,
 * and answers the registration dialogue of both command families from them. Records sit in a map
 * ordered by slot, so listed() and every page read return them in slot order with empty slots
 * skipped. Templates are kept as a list per card, each padded or cut to the size the family and
 * finger module expect. Answers of several replies go through followOn(), which attaches the
 * memory's gap for the link to apply between them.
 */
#include "termsim/UserMemory.h"

#include "link/proto/AsciiRegReplies.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/Frames.h"
#include "link/proto/RegReplies.h"
#include "link/proto/RegRequests.h"

#include <algorithm>
#include <string>

namespace termsim {

using namespace proto;

namespace {

Bytes sized(ByteView t, std::size_t n)
{
    // Copies, then pads with zeros or cuts to n. Three bytes sized to 5 gain two zeros; 600 bytes
    // sized to 480 lose their last 120.
    Bytes out(t.begin(), t.end());
    out.resize(n, 0);
    return out;
}

} // namespace

// --- Contents ---------------------------------------------------------------------------------

UserRecord UserMemory::makeRecord(std::uint32_t card, const Bytes& name)
{
    return UserRecordBlock{kUserPresent, card, name}.encode();
}

bool UserMemory::store(std::uint32_t slot, const UserRecord& record)
{
    // Whether a slot fits is up to fits(); false means nothing changed. A record without the
    // present flag erases the slot, so writing an empty record deletes a user.
    if (!fits(slot))
        return false;
    if (record[0] == kUserPresent)
        users_[slot] = record;
    else
        users_.erase(slot);
    return true;
}

std::vector<std::string> UserMemory::dump() const
{
    std::vector<std::string> out;
    for (const auto& [slot, record] : users_) {
        // One line per stored user: slot counted from 1, card text, name in hex, and the number of
        // templates under that card.
        const std::uint32_t card = cardAt(record, 1);
        out.push_back(std::to_string(slot + 1) + ' ' + cardTextAt(record, 1) + ' '
                      + hexDump(UserRecordBlock::nameOf(record)) + ' ' + std::to_string(templatesOf(card).size()));
    }
    return out;
}

void UserMemory::putUser(std::uint32_t slot, std::uint32_t card, const Bytes& name)
{
    // Unlike store(), this skips the fits() check and always keeps the user.
    users_[slot] = makeRecord(card, name);
}

const std::vector<Bytes>& UserMemory::templatesOf(std::uint32_t card) const
{
    // The static empty list lets a reference be returned for a card that has no templates.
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
    // Users go into slots 0 to n-1 with consecutive card numbers; n = 2 gives "USER1" in slot 0
    // and "USER2" in slot 1.
    for (std::size_t i = 0; i < n; ++i)
        putUser(std::uint32_t(i), 0x10000001u + std::uint32_t(i), toBytes("USER" + std::to_string(i + 1)));
}

Bytes UserMemory::makeTemplate(std::uint32_t card, int finger, std::size_t size)
{
    // Each byte depends on the card's byte at i % 4, the finger and the index, so the same
    // arguments always give the same template.
    Bytes t(size);
    for (std::size_t i = 0; i < size; ++i)
        t[i] = Byte((card >> (8 * (i % 4))) + std::uint32_t(finger) * 31 + std::uint32_t(i));
    return t;
}

std::vector<UserRecord> UserMemory::listed() const
{
    // Positions in this list are not slot numbers: with users in slots 0 and 5, slot 5 sits at
    // position 1. The byte-family reads index it by position.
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
    // Claims a request by its command byte once it has the shortest frame length; CRC and device
    // were already checked in Terminal::answer().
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

std::optional<UserAnswer> UserMemory::answerByte(ByteView request, Byte device, char fingerModule, bool refuse)
{
    const Byte command = request[2];
    switch (command) {
    case cmd::kCounts:
        // The event count comes from events_, which Terminal sets just before every user answer.
        if (!parsePlainRequest(request, command))
            return std::nullopt;
        return UserAnswer{{MemoryCountReply{device, std::uint32_t(users_.size()), events_,
                                            std::uint32_t(fingerCount())}.build()}};
    case cmd::kUserFormat:
        if (!parsePlainRequest(request, command))
            return std::nullopt;
        users_.clear();
        // Two confirmations, status 0 and then status 1, separated by the memory's gap.
        return followOn({confirmReply(device, command, 0), confirmReply(device, command, 1)});
    case cmd::kUserReadOne:
    case cmd::kUserReadPage: {
        const auto read = UserReadRequest::parse(request);
        if (!read)
            return std::nullopt;
        const std::vector<UserRecord> list = listed();
        // A start at or past the end gets an error naming the requested position; with three
        // users, a read from 3 fails.
        if (read->first >= list.size())
            return UserAnswer{{UserReadError{device, command, read->first}.build()}};
        UserPageReply page{device, command, read->first, {}};
        // A page holds the command's record count or what remains: five users and a page of 10
        // records from position 3 return two records.
        const std::size_t n = std::min(UserPageReply::recordCount(command), list.size() - read->first);
        for (std::size_t i = 0; i < n; ++i)
            page.records.insert(page.records.end(), list[read->first + i].begin(), list[read->first + i].end());
        return UserAnswer{{page.build()}};
    }
    case cmd::kUserWriteOne:
    case cmd::kUserWritePage: {
        const auto write = UserWriteRequest::parse(request);
        if (!write)
            return std::nullopt;
        // The byte family's acknowledgement has no refusal: what does not fit is not kept.
        if (!refuse)
            for (std::size_t k = 0; k < write->records.size(); ++k)
                store(write->first + std::uint32_t(k), write->records[k]);
        // Acknowledged even when refused, and even when some records did not fit and were not
        // kept.
        return UserAnswer{{UserWriteAck{device, command, write->first}.build()}};
    }
    case cmd::kFingerErase: {
        if (!parsePlainRequest(request, command))
            return std::nullopt;
        // With no templates there is one reply with status 0. Otherwise everything is erased and
        // statuses 2 and then 1 follow.
        if (fingerCount() == 0)
            return UserAnswer{{confirmReply(device, command, 0)}};
        templates_.clear();
        return followOn({confirmReply(device, command, 2), confirmReply(device, command, 1)});
    }
    case cmd::kFingerCount:
    case cmd::kFingerDelete: {
        const auto r = CardRequest::parse(request);
        if (!r || r->command != command)
            return std::nullopt;
        if (command == cmd::kFingerCount)
            return UserAnswer{{FingerCountReply{device, r->card, Byte(templatesOf(r->card).size())}.build()}};
        // Erases every template of the card and acknowledges even when it had none.
        templates_.erase(r->card);
        return UserAnswer{{FingerDeleteAck{device, r->card}.build()}};
    }
    case cmd::kFingerRead: {
        const auto r = FingerReadRequest::parse(request);
        if (!r)
            return std::nullopt;
        const auto& list = templatesOf(r->card);
        FingerTemplateReply reply{device, r->card, r->finger, {}};
        // Finger numbers count from 1. One out of range, or a card with no templates, returns the
        // reply with an empty template.
        if (r->finger >= 1 && r->finger <= list.size())
            reply.templ = sized(list[r->finger - 1], fingerTemplateSize(fingerModule));
        return UserAnswer{{reply.build()}};
    }
    case cmd::kFingerWrite: {
        const auto w = FingerWriteRequest::parse(request);
        if (!w)
            return std::nullopt;
        // The reply starts as "full" with the card's current count. A refusal overrides it;
        // otherwise a store raises the count and reports it written.
        FingerWriteReply reply{device, w->card, Byte(templatesOf(w->card).size()), FingerWriteReply::kFull};
        if (refuse) {
            reply.result = FingerWriteReply::kRefused;
        } else if (!full()) {
            templates_[w->card].push_back(sized(w->templ, fingerTemplateSize(fingerModule)));
            reply.stored = Byte(templatesOf(w->card).size());
            reply.result = FingerWriteReply::kWritten;
        }
        return UserAnswer{{reply.build()}};
    }
    default: return std::nullopt;
    }
}

// --- ASCII family -----------------------------------------------------------------------------

bool UserMemory::answersAscii(ByteView request) { return ascii::registrationRequestLength(request).has_value(); }

std::optional<UserAnswer> UserMemory::answerAscii(ByteView request, bool refuse)
{
    using namespace proto::ascii;
    const std::string name = AsciiCommandFrame::name(request);
    const auto length = registrationRequestLength(request);
    // The frame must have exactly the length its registration command takes.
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
    if (const auto page = UserWritePage::parse(request)) {
        // Page p starts at slot p times the records per page.
        const std::uint32_t firstSlot = std::uint32_t(page->pageIndex) * kUserPageRecords;
        // All or nothing: every present record must fit before any is stored, and one misfit
        // answers "FA". Records without the present flag are skipped, not deleted.
        bool fitted = !refuse;
        for (std::size_t k = 0; fitted && k < page->records.size(); ++k)
            if (page->records[k][0] == kUserPresent && !fits(firstSlot + std::uint32_t(k)))
                fitted = false;
        for (std::size_t k = 0; fitted && k < page->records.size(); ++k)
            if (page->records[k][0] == kUserPresent)
                store(firstSlot + std::uint32_t(k), page->records[k]);
        return UserAnswer{{userWriteReply(page->pageWord(), fitted ? "OK" : "FA")}};
    }
    if (const auto one = OneWriteRequest::parse(request)) {
        // The flag: 0x81 adds, anything else deletes.
        UserRecord r = one->record;
        // Any flag other than present is replaced by the empty flag, so store() deletes the slot.
        if (r[0] != kUserPresent)
            r[0] = kUserEmpty;
        // A refusal answers "FA" without touching the memory.
        const bool ok = !refuse && store(one->slot, r);
        return UserAnswer{{oneWriteReply(one->slot, ok ? "OK" : "FA")}};
    }
    if (const auto w = ascii::FingerWriteRequest::parse(request)) {
        // Checked in this order: refusal "FA", then a full memory "FU", then the template is
        // stored and answered "OK".
        if (refuse)
            return UserAnswer{{cardStatusReply(name, w->card, "FA")}};
        if (full())
            return UserAnswer{{cardStatusReply(name, w->card, "FU")}};
        templates_[w->card].push_back(sized(w->templ, asciiTemplateSize_));
        return UserAnswer{{cardStatusReply(name, w->card, "OK")}};
    }
    if (const auto card = parseCardRequest(request, kFingerDelete)) {
        if (refuse)
            return UserAnswer{{cardStatusReply(name, *card, "FA")}};
        templates_.erase(*card);
        return UserAnswer{{cardStatusReply(name, *card, "OK")}};
    }
    if (const auto card = parseCardRequest(request, kFingerRead)) {
        const auto& list = templatesOf(*card);
        // A card without templates gets one reply with total 0 and index 0.
        if (list.empty())
            return UserAnswer{{fingerReadReply(*card, 0, 0, {})}};
        std::vector<Bytes> replies;
        // One reply per template, each with the total and its own index from 1, separated by the
        // gap.
        for (std::size_t i = 0; i < list.size(); ++i)
            replies.push_back(fingerReadReply(*card, Byte(list.size()), Byte(i + 1), sized(list[i], asciiTemplateSize_)));
        return followOn(std::move(replies));
    }
    if (isPlainRequest(request, kUserReadStop))
        return UserAnswer{}; // nothing streams here after the pages: nothing to answer
    if (isPlainRequest(request, kUserReadStart)) {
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
        // With no users only the end marker is sent.
        if (pages.empty())
            return UserAnswer{{userReadEnd()}};
        return followOn({pages, userReadEnd()});
    }
    return std::nullopt;
}

} // namespace termsim
