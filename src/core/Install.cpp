/*
 * Finds the program folder and paths below it, and reads Install.INI afresh on each call; nothing
 * is cached. loadInstallation copies four [Install] values into the global state, using defaults
 * where they are missing. serialDevice turns a COM port name into a device path.
 */
#include "core/Install.h"

#include "core/IniFile.h"
#include "core/State.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace core {

QString programFolder()
{
    // An empty variable counts as unset.
    const QString home = qEnvironmentVariable("CHRONAL3_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString programPath(const QString& relative) { return QDir(programFolder()).filePath(relative); }

QString installIniPath() { return programPath(QStringLiteral("Install.INI")); }

QString installValue(const QString& key, const QString& fallback)
{
    const QString v = IniFile(installIniPath()).read(QStringLiteral("Install"), key);
    // An empty value and a missing key both give the fallback.
    return v.isEmpty() ? fallback : v;
}

QString defaultSecret(const QString& key)
{
    return IniFile(installIniPath()).read(QStringLiteral("Defaults"), key);
}

void loadInstallation()
{
    auto& g = G();
    g.gSiteCode = installValue(QStringLiteral("SiteCode"));
    g.gEditionName = installValue(QStringLiteral("Edition"), QStringLiteral("VORAN"));
    g.gDBKind = installValue(QStringLiteral("DBKind"), QStringLiteral("MDB"));
    g.gOfficeMode = installValue(QStringLiteral("OfficeMode"), QStringLiteral("Jisa"));
}

QString serialDevice(const QString& port)
{
    const QString p = port.trimmed();
    if (p.startsWith(QLatin1Char('/')))
        return p;
    // "com3" and "3" both give n = 3, which is looked up as [Serial] COM3, or else becomes
    // "/dev/ttyS2". "COM0" with no mapping and text such as "COMx" give an empty path.
    static const QRegularExpression re(QStringLiteral("^(?:COM)?(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(p);
    if (!m.hasMatch())
        return QString();
    const int n = m.captured(1).toInt();
    const QString mapped = IniFile(installIniPath()).read(QStringLiteral("Serial"), QStringLiteral("COM%1").arg(n));
    if (!mapped.isEmpty())
        return mapped;
    return n >= 1 ? QStringLiteral("/dev/ttyS%1").arg(n - 1) : QString();
}

} // namespace core
