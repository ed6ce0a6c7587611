#include "core/Logs.h"

#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Install.h"

#include <QDir>
#include <QFile>

namespace core {

namespace {
WorkLogListener*& listener()
{
    static WorkLogListener* l = nullptr;
    return l;
}
} // namespace

void setWorkLogListener(WorkLogListener* l) { listener() = l; }

void AppendLogFile(const QString& fileName, const QString& line)
{
    QDir().mkpath(programPath(QStringLiteral("Log")));
    QFile f(programPath(QStringLiteral("Log/") + fileName));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write(toAnsi(line) + "\r\n");
}

void WriteWorkLog(int flag, const QString& workText, const QString& memo)
{
    const QDateTime t = now();
    const QString date = t.toString(QStringLiteral("yyyy-MM-dd"));
    const QString time = t.toString(QStringLiteral("HH:mm:ss"));
    if (flag != 0 && listener())
        listener()->WorkDataInsert(date, time, workText);
    AppendLogFile(QStringLiteral("Log") + t.toString(QStringLiteral("MM")) + QStringLiteral(".TXT"),
                  date + QLatin1Char(' ') + time + QStringLiteral(", ") + workText + QStringLiteral(", ") + memo);
}

void WriteCommLog(const QString& kind, const QString& termCode, const QString& text)
{
    WriteWorkLog(0, kind + QLatin1Char(' ') + termCode, text);
}

void WriteErrLog(const QString& object, const QString& procedure, int number, const QString& description)
{
    WriteWorkLog(0, object + QLatin1Char(' ') + procedure,
                 QStringLiteral("[%1]  %2").arg(number).arg(description));
}

bool WriteLogInOut() { return true; }

} // namespace core
