/*
 * Builds the device-number refusal texts and reads a terminal's stored device number. The result
 * holds the number's text and, when it parses and fits, the byte that frames carry.
 */
#include "link/DeviceNumber.h"

#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "link/LinkErrors.h"
#include "link/proto/Frames.h"

namespace links {

namespace {

const QString kProcedure = QStringLiteral("GetTermDeviceNo");

} // namespace

QString deviceNoRangeText() { return deviceNoRangeText(proto::kDeviceNoMin, proto::kDeviceNoMax); }

QString deviceNoRangeText(long long low, long long high)
{
    return QStringLiteral("기기번호는 %1부터 %2까지만 사용할 수 있습니다.").arg(low).arg(high);
}

QString deviceNoRefusedText(const QString& code, const QString& stored)
{
    return QStringLiteral("단말기 [%1]의 기기번호가 %2입니다. ").arg(code.trimmed(), stored) + deviceNoRangeText()
         + QStringLiteral("\r\n단말기정보에서 기기번호를 변경후 다시 작업을 수행하십시오.");
}

TermDevice termDevice(const QString& code, const QString& object)
{
    bool ok = true;
    TermDevice d;
    d.stored = core::GetTermDeviceNo(code, &ok).trimmed();
    // On a failed read only the log is written. d.stored keeps whatever GetTermDeviceNo returned.
    if (!ok)
        core::WriteErrLog(object, kProcedure, kLinkFailure, QStringLiteral("기기번호: ") + code);
    bool number = false;
    // Text that is not a number, an empty one included, leaves byte empty. So does a number that
    // deviceByte rejects.
    const qlonglong n = d.stored.toLongLong(&number);
    if (number)
        d.byte = proto::deviceByte(n);
    return d;
}

void refuseDevice(const QString& code, const QString& stored, const QString& object)
{
    const QString text = deviceNoRefusedText(code, stored);
    // The same text goes to the error log and to the refusal box.
    core::WriteErrLog(object, kProcedure, kLinkFailure, text);
    core::showCritical(text, kDeviceNoRefusedTitle);
}

} // namespace links
