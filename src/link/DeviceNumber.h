#pragma once
// A terminal's device number (단말기환경.기기번호) as its frames carry it: one byte, 0 to 255, in
// both families (proto::deviceByte). An older database may still hold a larger number; cut to its
// low byte it would address another terminal on a shared line. Such a terminal gets nothing: every
// job link refuses it and says why (JobLink::open), the main window builds it no persistent link
// and sends it no remote command, and the terminal register saves no such number.
#include <QString>

#include <optional>

namespace links {

// "기기번호는 0부터 255까지만 사용할 수 있습니다." (the register's refusal of a typed number), titled
// as every refused input is.
QString deviceNoRangeText();
inline const QString kDeviceNoRangeTitle = QStringLiteral("입력 정보확인");
// The same refusal for a window whose box keeps a narrower range within the frames' (the ASCII
// settings page: 1 to 255).
QString deviceNoRangeText(long long low, long long high);
// The refusal of a job for terminal `code`, whose stored number `stored` no frame carries.
inline const QString kDeviceNoRefusedTitle = QStringLiteral("작업불가");
QString deviceNoRefusedText(const QString& code, const QString& stored);

struct TermDevice {
    QString stored;           // 기기번호 as stored ("0" for a terminal without a settings row)
    std::optional<quint8> byte; // the byte that carries it; nothing when it does not fit one
};
// The stored device number of a terminal (GetTermDeviceNo); a failed read is logged under the
// window or module `object` and gives "0", as a terminal without a settings row does.
TermDevice termDevice(const QString& code, const QString& object);
// Tells the operator why no job starts for the terminal (the refusal box) and writes it to the
// error log under `object`.
void refuseDevice(const QString& code, const QString& stored, const QString& object);

} // namespace links
