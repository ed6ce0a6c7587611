#pragma once
// The 250-byte settings block of a terminal of the ASCII command family. The PC sends it in the
// 258-byte "CFG_WR" frame and the terminal returns the same layout in its reply to "CFG_RD":
// "CFG_WR" / "CFG_RD" at frame bytes 0-5, the block at frame bytes 6-255 (block byte n is frame
// byte n + 6), the CRC-16 at 256-257, high byte first. Positions below are frame positions.
//
// The block is built from the terminal's 단말기환경 row and from nothing else; the first block
// byte is the constant 0x81 and the device number travels inside the block (frame byte 18).
#include "link/proto/Bytes.h"

#include <array>
#include <optional>
#include <string>

namespace proto {

// One column value as text: numbers in their decimal form, Korean text as CP949 bytes (the
// caller converts). Nothing for Null.
using ColumnValue = std::optional<std::string>;

// The columns of a 단말기환경 row that the block is made of.
struct TerminalSettingsRow {
    ColumnValue 카드읽기;      // 7: card reading, 0 card number, 1 employee number
    ColumnValue 관리자1;       // 8-11: administrator card 1, 8 hexadecimal characters
    ColumnValue 관리자2;       // 12-15
    ColumnValue 회사코드;      // 16-17: company code, last four digits packed
    ColumnValue 기기번호;      // 18: device number
    ColumnValue 현설정모드;    // 19: current mode
    ColumnValue 메뉴이름;      // 20-119: ten mode names of 10 CP949 bytes each
    ColumnValue 메뉴시각;      // 140-179: twenty "HH:mm" entries of 5 characters each
    ColumnValue 메뉴사용;      // 180: schedule function
    ColumnValue 출입신호;      // 181: access-control signal
    ColumnValue 카드읽기방식;  // 182: continuous card use
    ColumnValue 카드읽기속도;  // 183: card re-read
    ColumnValue 접점1방식;     // 184: relay 1 mode
    ColumnValue 접점1시간;     // 185: relay 1 time
    ColumnValue 접점2방식;     // 186
    ColumnValue 접점2시간;     // 187
    ColumnValue 방범키패드;    // 248: security keypad
    ColumnValue 키패드번호;    // 249: keypad number
    ColumnValue 신호처리시간;  // 250: signal handling time
    ColumnValue 예약1;         // 251-252: card and fingerprint checking, data storage
};

struct AsciiConfigBlock {
    static constexpr std::size_t kSize = 250;
    static constexpr std::size_t kFrameOffset = 6;
    static constexpr std::size_t kFrameSize = 258;
    static constexpr Byte kMarker = 0x81;
    static constexpr std::size_t kModes = 10;
    static constexpr std::size_t kModeNameSize = 10;
    static constexpr std::size_t kModeTimes = 20;

    std::array<Byte, kSize> bytes{};

    // The block of a 단말기환경 row. A value that cannot be converted (Null, not a number, out
    // of range, a text too short) leaves its bytes 0; the rest is built.
    static AsciiConfigBlock build(const TerminalSettingsRow& row);
    // The block of a "CFG_WR" request or a "CFG_RD" reply of full length; nothing otherwise.
    static std::optional<AsciiConfigBlock> fromFrame(ByteView frame);

    // Byte at a frame position (6-255).
    Byte at(std::size_t framePos) const { return bytes[framePos - kFrameOffset]; }
    Byte& at(std::size_t framePos) { return bytes[framePos - kFrameOffset]; }

    // "CFG_WR", the block, CRC: 258 bytes.
    Bytes writeFrame() const;
    // "CFG_RD", the block, CRC: the terminal's answer.
    Bytes readReply() const;
};

// The settings of a "CFG_RD" reply as the notice window shows them, named after its controls.
// A field is empty when the reply ends before its bytes (its last two bytes are the CRC and
// hold no field).
struct DecodedConfig {
    std::array<std::optional<std::string>, 2> txtMCard;  // administrator cards, "FFFFFFFF"
    std::optional<long> txtCompCode;                     // 0x12 0x34 gives 1234
    std::optional<std::string> txtDeviceID;              // "001"
    std::optional<std::string> txtCurrMode;              // "03"
    std::optional<int> optSig;                           // 0 "저장안함", 1 "저장함"
    std::optional<int> optReadType;                      // 0 "가능함", 1 "버튼선택"
    std::optional<int> optReadTime;                      // 0 "빠름", 1 "보통", 2 "느림"
    std::optional<int> OptCardRead;                      // 0 "카드번호", 1 "사원번호"
    std::optional<std::string> cboR1Type;                // "0:미사용" .. "5:타이머"
    std::optional<std::string> txtR1Time;                // decimal
    std::optional<std::string> cboR2Type;
    std::optional<std::string> txtR2Time;
    std::optional<int> optNAND;                          // 0 "저장함", 1 "저장안함"
    std::optional<int> TDBNTxDelayTime;
    std::optional<int> OptSch;                           // 0 "사용안함", 1 "사용함"
    std::optional<int> OptAlarm;                         // 0 "미사용", 1 "종류1", 2 "종류2"
    std::optional<std::string> txtPRXkpID;               // decimal
    // Mode names as CP949 bytes, up to the first zero byte; trailing blanks kept.
    std::array<std::optional<std::string>, AsciiConfigBlock::kModes> txtMenu;
    // Mode times "HH:mm": entry 2k the start, 2k+1 the end of mode k.
    std::array<std::optional<std::string>, AsciiConfigBlock::kModeTimes> DTPTime;
};

DecodedConfig decodeConfigReply(ByteView frame);

// The relay mode texts of the notice window: "0:미사용", "1:등록카드", "2:미등록카드",
// "3:잔액만족", "4:잔액부족", and "5:타이머" for every other value (UTF-8).
std::string relayModeText(Byte value);

} // namespace proto
