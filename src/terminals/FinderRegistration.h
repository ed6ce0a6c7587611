#pragma once
// Registering terminals that the LAN finder found: the duplicate test of the answered device
// numbers, the probe for a free address, and the register rows of one terminal.
//
// The probe pings each candidate address once (core::PingHost, at most 200 ms) on the network
// of the finder's Local IP box. Tests replace the ping with a scripted one.
#include "core/Ping.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <string>

namespace terminals {

inline const QString kDeviceDupText =
    QStringLiteral("검사된 정보중 기기번호가 중복된 자료가 존재합니다. 기기번호를 변경후 다시 작업을 수행하십시오.");
inline const QString kDeviceDupTitle = QStringLiteral("기기번호 중복");
inline const QString kNoFreeAddressText =
    QStringLiteral("%1.201 부터 %1.254 까지 사용하지 않는 IP 주소가 없어 단말기를 등록할 수 없습니다.\r\n\r\n"
                   "네트워크의 IP 사용현황을 확인후 다시 작업을 수행하십시오.");
inline const QString kNoFreeAddressTitle = QStringLiteral("IP 주소 확인");

// The first candidate and the last one for a terminal's last octet, and the first server port.
inline constexpr int kFirstOctet = 201;
inline constexpr int kLastOctet = 254;
inline constexpr int kFirstServerPort = 10000;

// True when no two answers share a device number (the first three characters of each);
// always true with fewer than two.
bool ChkDeviceNoDup(std::span<const std::string> answeredDeviceNos);

// The ping of the address probe: PingHost's form (round-trip time, or minus the status).
using PingFunction = std::function<int(const QString& address, core::PingReply& reply)>;
// Installs the ping the probe uses; an empty function restores core::PingHost.
void setPingFunction(PingFunction ping);

// True when <network>.<n> answers an echo with success ("ip success" in its status text).
// network is the first three parts of an address ("192.168.1"). The diagnostic line of the
// probe (status text, the answering address, time, data size, data, the candidate) is appended
// to diagnostics when given.
bool ChkIPUsed(const QString& network, int n, QStringList* diagnostics = nullptr);

enum class FinderSaveOutcome {
    Inserted, // a new 단말기정보 row with its settings rows
    Updated,  // the one row of the code changed, its place kept
    Skipped,  // the code stands more than once in the register: nothing written
    Failed,   // the database refused; nothing of this terminal written (error set)
};

// The register rows of one found terminal, in one transaction: the 단말기정보 row of code
// (a networked KX1 to which the PC connects, at address:port) and its settings rows, the
// 단말기환경 row with the company '(주)QELM' and 기기번호 = deviceNo.
FinderSaveOutcome FinderTermSave(const QString& code, const QString& address, int port, int deviceNo,
                                 QString* error = nullptr);

} // namespace terminals
