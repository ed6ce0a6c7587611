#pragma once
// Frames whose bytes the communication log never shows: those that carry fingerprint templates,
// user records or administrator cards. For them the log holds the command, the length and the
// verdict of the CRC check instead of a dump.
#include "link/proto/Bytes.h"

#include <string>

namespace proto {

// Byte family ("A" or "B" first): the configuration block (0x61, 0x62, with the administrator
// cards), user records (0x72, 0x73, 0x75, 0x76) and fingerprint templates (0x93, 0x94).
// ASCII family: the groups "CFG", "USE", "FNG" and "ONE".
bool carriesPrivateData(ByteView frame);

// "Cmd=73 Len=449 CRC OK", "Cmd=USE_RD Len=274 CRC Fail": the command byte in hexadecimal or the
// six letters of the name, the length in bytes, and the CRC check in the frame's family order.
std::string privateFrameSummary(ByteView frame);

// What the communication log shows of a frame: its dump, or the summary of a private frame.
std::string frameLogDetail(ByteView frame);

} // namespace proto
