#pragma once
// The 400-byte configuration block of a terminal of the byte command family (KX1, KDR-610). The
// PC sends it in the 405-byte write request ("A", device, 0x62, the block, CRC low, CRC high)
// and the terminal returns it in its 405-byte answer to the read request 0x61 ("B", device,
// 0x61, the block, CRC). Block offset n is frame byte n + 3.
//
// The PC manages only part of the block: a block it sends starts as a copy of a base (the last
// block read from the same terminal, or 400 zero bytes), so the bytes it does not manage go
// back with the values the terminal reported. Texts come as CP949 bytes (the caller converts).
//
//   offset      field                       from the row
//   0           device number               기기번호, a byte
//   1-3         company code                회사코드, 24 bits, most significant byte first
//   4-23        company name                회사명 + 20 blanks, first 20 bytes
//   24-27/28-31 administrator cards         관리자1 / 관리자2, trimmed, hex pairs 1-4
//   32+16k..    mode k: name (8), start and end (BCD hour, minute), condition (4)
//               from 메뉴이름 (first 8 bytes of its 10-byte field), 메뉴시각, 메뉴조건 pairs 1-4
//   192, 194    schedule, manual mode time   메뉴사용, 메뉴수동조작
//   196         card read method            카드읽기방식
//   197-199     card user                   카드사용자 pairs 1-3
//   200-202     relay 1 mode, time, ext.    접점1방식, 접점1시간, 접점1확장 pair 1
//   204-206     relay 2                     접점2방식, 접점2시간, 접점2확장 pair 1
//   208-223     ready text                  준비중문구 + 16 blanks, first 16 bytes
//   224-225     memory policy               메모리 pairs 1-2
//   228, 229, 230 clock correction + 30, -, position   시간 pairs 1-3
//   232, 233    keypad controller, number   방범키패드, 키패드번호
//   234-235     keypad flags                키패드 pairs 1-2
//   236-241     server address (last octet first), port (low byte first)   LAN pairs 1-6
//   244         DHCP                        LAN pair 9
//   248-259     terminal address, mask, gateway (each last octet first)    LAN pairs 13-24
//   260-263     backlight, icon captions, mode switches 0-7, 8-9           화면 pairs 1-4
//   268         volume                      소리 pair 1
//   272         fingerprint                 지문 pair 1
//   276-279     advertisement wait, display, count, while armed           광고 pairs 1-4
// Every other byte (offset 195, 203, 207, 226-227, 231, 242-243, 245-247, 264-267, 269-271,
// 273-275, 280-399) keeps its base value; so does every field whose column is Null or whose
// number does not fit (a byte 0-255, the company code 0-16777215).
#include "link/proto/AsciiConfigBlock.h"

#include <array>
#include <optional>
#include <string>

namespace proto {

// The columns of a 단말기환경 row that the byte block is made of (numbers as decimal text,
// texts as their CP949 bytes, Null as no value).
struct ByteSettingsRow {
    ColumnValue 기기번호, 회사코드, 회사명, 관리자1, 관리자2, 메뉴이름, 메뉴시각, 메뉴조건;
    ColumnValue 메뉴사용, 메뉴수동조작, 카드읽기방식, 카드사용자;
    ColumnValue 접점1방식, 접점1시간, 접점1확장, 접점2방식, 접점2시간, 접점2확장;
    ColumnValue 준비중문구, 메모리, 시간, 방범키패드, 키패드번호, 키패드, LAN, 화면, 소리, 지문, 광고;
};

struct ByteConfigBlock {
    static constexpr std::size_t kSize = 400;
    static constexpr std::size_t kFrameOffset = 3;
    static constexpr std::size_t kFrameSize = 405;
    static constexpr std::size_t kModes = 10;

    std::array<Byte, kSize> bytes{};

    // The block of a row over a base (its first 400 bytes; a shorter base leaves the rest 0).
    static ByteConfigBlock build(const ByteSettingsRow& row, ByteView base = {});
    // The block of a 405-byte read answer (0x61) or write request (0x62); nothing otherwise.
    static std::optional<ByteConfigBlock> fromFrame(ByteView frame);

    // "A", device, 0x62, the block, CRC: the write request.
    Bytes writeFrame(Byte device) const;
    // "B", device, 0x61, the block, CRC: the terminal's answer to a read.
    Bytes readReply(Byte device) const;
};

// What the read-back side of the configuration tab shows of a block, named after its controls.
struct DecodedByteConfig {
    std::string txtDeviceID;                // "001"
    long txtCompCode = 0;                   // the 24-bit value
    std::array<std::string, 2> txtMCard;    // eight upper-case hexadecimal digits
    // Mode names: the 8 bytes of CP949 text up to the first zero byte (a lead byte on the eighth
    // byte takes the first time byte as its second half).
    std::array<std::string, ByteConfigBlock::kModes> txtMenu;
    std::array<std::string, 2 * ByteConfigBlock::kModes> DTPTime; // "HH:mm" from the BCD bytes
    std::array<bool, ByteConfigBlock::kModes> chkMenu{};
    int OptSch = 0;        // 1 when the byte is 1
    int txtModeTime = 0;
    int cboR1Type = 0, txtR1Time = 0, cboR2Type = 0, txtR2Time = 0; // list positions, times
    int cbo주장치 = 0, txtPRXkpID = 0;
    bool chk근태연동 = false, chk경계그림 = false;
    int TDBNTxDelayTime = 0; // volume
    int optNAND = 0;         // 1 when the byte is 1
    int cbo시간위치 = 0;
    int txt시간보정 = 0;     // the byte minus 30
    std::string txtServerIP; // dotted decimal
    int txtServerPort = 0;
    bool chkDHCP = false;
    std::array<std::string, 3> txtIP;
    int txtBackLight = 0;
    bool chk아이콘한글 = false;
    std::array<int, 3> txt광고{};
    bool chk광고 = false;
};

DecodedByteConfig decodeByteConfig(const ByteConfigBlock& block);

} // namespace proto
