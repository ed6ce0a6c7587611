// Random bytes into every parser of the protocol library and into frame assembly. Besides
// what the sanitizers catch, it checks that assembly neither loses nor invents a byte and that
// a frame completed by its length is exactly that long.
#include "link/proto/AsciiCommands.h"
#include "link/proto/AsciiConfigBlock.h"
#include "link/proto/AsciiRegReplies.h"
#include "link/proto/BcdClock.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/Crc16.h"
#include "link/proto/DoorCommands.h"
#include "link/proto/FinderPacket.h"
#include "link/proto/FinderRecord.h"
#include "link/proto/FrameAssembler.h"
#include "link/proto/Frames.h"
#include "link/proto/PrivateFrames.h"
#include "link/proto/RegReplies.h"
#include "link/proto/RegRequests.h"
#include "link/proto/ReplyLength.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace proto;

namespace {

// Ends the run with a trap when a property fails, so the fuzzer records the input as a crash;
// unlike assert it does not depend on NDEBUG.
void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// Keeps the optimiser from dropping a result.
template <typename T>
void use(const T& value)
{
    // The empty asm takes the value's address as input and clobbers memory, so the compiler must
    // assume the value is read and cannot drop the call that produced it.
    asm volatile("" : : "r"(&value) : "memory");
}

// Runs every parser and classifier over the same bytes. Results are only kept alive, except for
// the request round trips checked through `same`.
void parsers(ByteView d)
{
    use(Crc16Calc(d));
    use(frameLogDetail(d));
    use(AsciiReplyTable::arrival(d));
    use(crcOk(d, CrcOrder::HighFirst));
    use(crcOk(d, CrcOrder::LowFirst));
    // Each length table is asked with every module letter the library is fed elsewhere, plus '\0'
    // as a letter none of them is.
    for (char module : {'S', 'D', 'N', 'X', '\0'}) {
        use(ReplyLengthTable::arrival(d, module));
        use(ReplyLengthTable::completion(d, module));
        use(ReplyLengthTable::completedFrameOk(d, module));
    }
    use(RequestLengthTable::byteFamily(d));
    use(RequestLengthTable::asciiFamily(d));
    use(ByteCommandFrame::data(d));
    use(AsciiCommandFrame::name(d));

    if (const auto v = VersionReply::parse(d)) {
        use(v->linkVersionText());
        use(v->dateText());
    }
    if (const auto e = RealTimeEventFrame::parse(d); e && e->record) {
        use(e->record->cardText());
        use(e->record->dateText());
        use(e->record->timeText());
        use(e->record->encode());
    }
    if (const auto r = StoredEventRecord::read(d))
        use(r->signalCodeText());
    use(SignalAck::parse(d));
    use(ClockSetFrame::parse(d));
    use(DoorFrame::parse(d));
    use(IsDoorReplyOk(d));
    // The first byte is passed as the expected source so the check can match; empty input passes
    // 0.
    use(IsRmtReplyFrom(d, d.empty() ? 0 : d.front()));
    use(parseRmtFrame(d));
    use(onlineRequestLength(d));
    if (const auto c = BcdClock::read(d)) {
        use(c->toCivil());
        use(c->dateText());
    }

    // The registration dialogue.
    use(MemoryCountReply::parse(d));
    use(UserPageReply::parse(d));
    use(UserReadError::parse(d));
    use(UserWriteAck::parse(d));
    use(FingerCountReply::parse(d));
    for (char module : {'S', 'D', 'N', '\0'})
        use(FingerTemplateReply::parse(d, module));
    use(FingerWriteReply::parse(d));
    use(FingerDeleteAck::parse(d));
    if (const auto c = ClockReadReply::parse(d))
        use(c->clock.dateTimeText());
    for (Byte command : {Byte(0x62), Byte(0x64), Byte(0x71), Byte(0x91)})
        use(parseStatusReply(d, command));
    // Fixed offsets are read whatever the input's length, so inputs of three bytes or fewer reach
    // these readers too.
    use(cardTextAt(d, 3));
    use(le32At(d, 3));
    if (const auto r = ascii::parseFingerRead(d))
        use(hexDump(r->templ));
    use(ascii::fingerReadLength(d));
    use(ascii::registrationRequestLength(d));
    use(ascii::countAt6(d));
    use(ascii::replyOperation(d));
    use(ascii::lettersAt(d, 8));
    // Its requests, parsed and built again the same.
    const auto same = [](const auto& parsed, ByteView frame) {
        if (parsed) {
            const Bytes again = parsed->build();
            check(std::equal(again.begin(), again.end() - 2, frame.begin(), frame.end() - 2));
        }
    };
    same(UserReadRequest::parse(d), d);
    same(UserWriteRequest::parse(d), d);
    same(CardRequest::parse(d), d);
    same(FingerReadRequest::parse(d), d);
    use(FingerWriteRequest::parse(d)); // a 396-byte frame is rebuilt with bytes 392-393 at 0
    same(ascii::UserWritePage::parse(d), d);
    same(ascii::OneWriteRequest::parse(d), d);
    use(ascii::FingerWriteRequest::parse(d));
    use(ascii::parseCardRequest(d, ascii::kFingerDelete));
    use(parsePlainRequest(d, cmd::kCounts));
    use(UserRecordBlock::nameOf(UserRecordBlock::read(d)));
    use(bytesFromHexText(toText(d), 12));
    use(cardFilled(toText(d)));
    use(cardInTextOrder(toText(d)));

    use(ascii::classifyReply(d));
    use(ascii::parseNetReply(d));
    use(ascii::parseVersionReply(d));
    use(ascii::parseClockReply(d));
    use(AsciiConfigBlock::fromFrame(d));
    const DecodedConfig cfg = decodeConfigReply(d);
    use(cfg);

    use(finder::recognise(d));
    if (const auto r = FinderReply::decode(d)) {
        use(r->macText());
        use(r->versionText());
        use(r->localAddressText());
        use(r->encode());
    }
    if (const auto p = FinderPacket::decode(d))
        use(p->encode());
    use(finder::parseAddress(toText(d)));
    // The finder routines over an answer of any length, and over the input as texts.
    const finder::ReplyRecord record = finder::readReplyRecord(d);
    use(record.text());
    const std::string text = toText(d);
    const std::vector<std::string> entries{record.text(), text};
    use(finder::ShowFinderRecord(record.line, entries).any());
    use(finder::ShowFinderRecord(text, entries).any());
    // The field index runs 0 to 11 and the octet index 0 to 5, both taken from the input length.
    // The third argument is the text's first character, or an empty view when there is none.
    use(finder::GetRecordField(text, int(d.size() % 12), d.empty() ? std::string_view() : text.substr(0, 1)));
    use(finder::GetIPOctet(text, int(d.size() % 6)));
    finder::FinderFields fields = finder::startFields(text);
    // Fields started from arbitrary text must still go through request building without a crash.
    use(finder::buildRequest(fields, finder::kSettingsWrite).ok());
}

// A 단말기환경 row cut from the input: each column a slice, the slice lengths from the input.
void configBuilder(ByteView d)
{
    // Each column is cut as a length byte n = byte % 120 followed by up to n bytes. For example,
    // 05 'a' 'b' 'c' 'd' 'e' gives the first column "abcde". When the input runs out, the
    // remaining columns stay at their defaults.
    TerminalSettingsRow row;
    ColumnValue* columns[] = {&row.카드읽기, &row.관리자1, &row.관리자2, &row.회사코드, &row.기기번호,
                              &row.현설정모드, &row.메뉴이름, &row.메뉴시각, &row.메뉴사용, &row.출입신호,
                              &row.카드읽기방식, &row.카드읽기속도, &row.접점1방식, &row.접점1시간,
                              &row.접점2방식, &row.접점2시간, &row.방범키패드, &row.키패드번호,
                              &row.신호처리시간, &row.예약1};
    std::size_t at = 0;
    for (ColumnValue* c : columns) {
        if (at >= d.size())
            break;
        const std::size_t n = d[at++] % 120;
        if (n == 119)
            continue; // Null
        const std::size_t take = std::min(n, d.size() - at);
        *c = toText(d.subspan(at, take));
        at += take;
    }
    const AsciiConfigBlock block = AsciiConfigBlock::build(row);
    const Bytes frame = block.writeFrame();
    // Whatever the row holds, the write frame must have the block's fixed size and a correct CRC.
    // The read reply it produces is then decoded.
    check(frame.size() == AsciiConfigBlock::kFrameSize && AsciiCommandFrame::crcOk(frame));
    use(decodeConfigReply(block.readReply()));
}

// The input fed to an assembler in pieces whose sizes come from the input itself, with quiet
// ticks between some of them.
void assembly(ByteView d, int which)
{
    // The low two bits of `which` pick the module letter, and the bits above them, modulo 5, pick
    // the rule. For example, which = 13 gives 'D' and case 3, the ASCII reply rule. Case 4 leaves
    // no rule, so only quiet ticks and the final flush can end a frame.
    const char module = "SDNX"[which & 3];
    LengthRule rule;
    std::size_t capacity = kReceiveCapacity;
    switch ((which >> 2) % 5) {
    case 0: rule = byteReplyRule([module] { return module; }); break;
    case 1: rule = byteRequestRule(); capacity = 1024; break;
    case 2: rule = asciiRequestRule(); capacity = 1024; break;
    case 3: rule = asciiReplyRule(); break;
    default: break; // quiet time only
    }
    FrameAssembler a(rule, capacity);
    // `in` counts bytes pushed, `out` bytes that left as frames, and `discarded` bytes an overflow
    // dropped. At the end they must balance.
    std::size_t in = 0, out = 0, discarded = 0;
    std::size_t at = 0;
    // The first piece is one byte. Each later size comes from the previous piece's last byte, % 37
    // + 1, so sizes run from 1 to 37.
    std::size_t step = 1;
    while (at < d.size()) {
        const std::size_t n = std::min(step, d.size() - at);
        const ByteView piece = d.subspan(at, n);
        const std::size_t before = a.collected().size();
        const auto arrival = a.push(piece);
        in += n;
        std::size_t framed = 0;
        for (const Bytes& f : arrival.frames) {
            // A frame returned by push must have been completed by the rule at exactly the rule's
            // length. With no rule, any frame returned here fails the check.
            const auto expected = rule ? rule(f) : std::nullopt;
            check(expected && f.size() == *expected);
            framed += f.size();
        }
        out += framed;
        // Bytes neither framed nor still collected were dropped, which only an overflow does:
        // then more than the capacity went, and nothing is left collected.
        const std::size_t dropped = before + n - framed - a.collected().size();
        check(arrival.overflow ? dropped > capacity && !a.collecting() : dropped == 0);
        discarded += dropped;
        check(a.collected().size() <= capacity);
        // An odd first byte in a piece triggers between 0 and 7 ticks, the count taken from that
        // byte's top three bits.
        if (piece[0] & 1)
            for (int t = 0; t < (piece[0] >> 5); ++t) {
                // Quiet time ends only a frame whose length is not known.
                const bool known = a.lengthKnown();
                if (const auto f = a.tick()) {
                    check(!known);
                    out += f->size();
                }
            }
        at += n;
        step = (piece[n - 1] % 37) + 1;
    }
    // Flush hands back whatever is still collected, after which nothing may remain collecting.
    if (const auto rest = a.flush())
        out += rest->size();
    check(!a.collecting());
    check(in == out + discarded);
}

} // namespace

// The whole input goes through the parsers once. When the input is not empty, its first byte
// selects the assembly set-up, and the remaining bytes are fed to every routine.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ByteView all(data, size);
    parsers(all);
    if (size == 0)
        return 0;
    const ByteView rest = all.subspan(1);
    parsers(rest);
    configBuilder(rest);
    assembly(rest, data[0]);
    return 0;
}
