/*
 * Maps INI keys onto ProgramState fields through member pointers, so one key list per file drives
 * both reading and writing in the same order. Each list is built at call time from the site code
 * and flags in G(), so which keys a file has depends on the state when the call is made. Readers
 * fill empty keys from a fallback function and report whether the file was complete; writers skip
 * secret keys the file does not already hold. WriteUpdateClientIni stands apart and writes a fixed
 * updater file from the version code.
 */
#include "core/ConfigFiles.h"

#include "core/IniFile.h"
#include "core/Install.h"
#include "core/State.h"
#include "core/Version.h"

#include <QDir>
#include <QSysInfo>
#include <functional>

namespace core {

namespace {

// One INI entry: its section and key, the ProgramState field it fills, how its default is made
// (called only when the key reads empty), and whether it holds a password.
struct IniKey {
    QString section;
    QString key;
    QString ProgramState::*value;
    std::function<QString()> fallback;
    bool secret = false;
};

// Captures the text by value, so the default stays valid after the caller's string is gone.
std::function<QString()> fixed(const QString& v)
{
    return [v] { return v; };
}

// Defers defaultSecret until a key is found empty, so a complete file causes no secret lookup.
std::function<QString()> secretDefault(const QString& name)
{
    return [name] { return defaultSecret(name); };
}

// The database server when Config.INI names none: the installation's server (host[:port])
// where Install.INI gives one, else this computer.
QString serverDefault() { return installValue(QStringLiteral("ServerName"), QSysInfo::machineHostName()); }

QString folder() { return QDir::toNativeSeparators(programFolder()); }

// Reads every key; returns false when any key was empty.
bool readKeys(const QString& file, const QList<IniKey>& keys)
{
    const IniFile ini(programPath(file));
    bool complete = true;
    auto& g = G();
    for (const IniKey& k : keys) {
        const QString v = ini.read(k.section, k.key);
        // A missing key and a blank key both read as empty and take the default. Later keys are
        // still read, so one gap does not stop the rest.
        if (v.isEmpty()) {
            g.*k.value = k.fallback();
            complete = false;
        } else {
            g.*k.value = v;
        }
    }
    return complete;
}

void writeKeys(const QString& file, const QList<IniKey>& keys, bool privateFile)
{
    IniFile ini(programPath(file));
    const auto& g = G();
    for (const IniKey& k : keys) {
        if (k.secret && !ini.hasKey(k.section, k.key))
            continue;
        // Every non-secret key is written, including defaults taken on read, so the next read of
        // the file finds it complete.
        ini.write(k.section, k.key, g.*k.value, privateFile);
    }
}

const QString kConfig = QStringLiteral("Config.INI");
const QString kTimeCfg = QStringLiteral("TimeCfg.INI");
const QString kMaria = QStringLiteral("MariaDB.INI");

QList<IniKey> configKeys()
{
    const QString site = G().gSiteCode;
    QList<IniKey> keys = {
        {"DBConn", "ServerName", &ProgramState::gServerName, serverDefault},
        {"DBConn", "MainDB", &ProgramState::gMainDB, fixed("TimeGenDB")},
        {"DBConn", "CommDB", &ProgramState::gCommDB, fixed("TimeAccDB")},
        {"DBConn", "ConnID", &ProgramState::gConnID, fixed("sa")},
        {"DBConn", "ConnPW", &ProgramState::gConnPW, secretDefault("ConfigConnPW"), true},
    };
    // Only one site branch applies. For example, site "00543" adds five Oracle keys after the five
    // DBConn keys, giving eleven with Banner, which is added last for every site.
    if (site == "80002") {
        keys.append({"ERP", "ERP Text File", &ProgramState::gErpTextFile,
                     [] { return QDir::toNativeSeparators(programPath("Chronal.TXT")); }});
    } else if (site == "00516") {
        keys.append({"Card Read COM Port", "COM Port", &ProgramState::gCardReadPort, fixed("1")});
    } else if (site == "00543") {
        keys.append({"Oracle", "ServerName", &ProgramState::gOraServer,
                     [] { return installValue("OracleServer"); }});
        keys.append({"Oracle", "ConnID", &ProgramState::gOraConnID, fixed("quindolex")});
        keys.append({"Oracle", "ConnPW", &ProgramState::gOraConnPW, secretDefault("OracleConnPW"), true});
        keys.append({"Oracle", "Comm Display", &ProgramState::gOraCommDisplay, fixed("False")});
        keys.append({"Oracle", "Driver", &ProgramState::gOraDriver, fixed("QOCI")});
    } else if (site == "00544") {
        keys.append({"Real Comm", "Comm Display", &ProgramState::gRealCommDisplay, fixed("False")});
    }
    keys.append({"Banner", "Banner Change Time", &ProgramState::gBannerTime, fixed("10")});
    return keys;
}

QList<IniKey> timeCfgKeys()
{
    const auto& g = G();
    QList<IniKey> keys = {
        {"Banner", "Banner Change Time", &ProgramState::gBannerTime, fixed("10")},
    };
    if (g.gSiteCode == "00516")
        keys.append({"Card Read COM Port", "COM Port", &ProgramState::gCardReadPort, fixed("1")});
    if (g.gNeisSite) {
        keys.append({"NEIS", "Kind", &ProgramState::gNeisKind, fixed("1")});
        // Both NEIS paths default to the program folder in native separators.
        keys.append({"NEIS", "Load Path", &ProgramState::gNeisLoadPath, folder});
        keys.append({"NEIS", "Save Path", &ProgramState::gNeisSavePath, folder});
    }
    if (g.gSaeolSiDo)
        keys.append({"SAEOL", "File Name", &ProgramState::gSaeolFileName, fixed(QStringLiteral("초과근무내역파일.txt"))});
    return keys;
}

QList<IniKey> mariaKeys()
{
    return {
        {"DBConn", "Server Name", &ProgramState::gMariaServer, fixed("127.0.0.1")},
        {"DBConn", "Server ID", &ProgramState::gMariaID, fixed("sa")},
        {"DBConn", "Server Password", &ProgramState::gMariaPW, secretDefault("MariaPW"), true},
    };
}

} // namespace

void ReadConfigIni()
{
    // The fields already hold their defaults when readKeys returns false; only the completeness
    // flag is set here.
    if (!readKeys(kConfig, configKeys()))
        G().gIniComplete = false;
}

// The two files that hold passwords (Config.INI and MariaDB.INI) are written with privateFile
// true; TimeCfg.INI is written with false.
void WriteConfigIni() { writeKeys(kConfig, configKeys(), true); }

void ReadFilePathIni()
{
    readKeys(QStringLiteral("FilePath.INI"),
             {{"ERP", "ERP Text File", &ProgramState::gErpTextFile, folder}});
}

void ReadTimeCfgIni()
{
    // An incomplete TimeCfg.INI is rewritten at once with the values just read plus defaults; it
    // has no secret keys, so every key lands in the file.
    if (!readKeys(kTimeCfg, timeCfgKeys()))
        WriteTimeCfgIni();
}

void WriteTimeCfgIni() { writeKeys(kTimeCfg, timeCfgKeys(), false); }

void ReadMariaDbIni()
{
    if (!readKeys(kMaria, mariaKeys()))
        G().gIniComplete = false;
}

void WriteMariaDbIni() { writeKeys(kMaria, mariaKeys(), true); }

void WriteUpdateClientIni()
{
    IniFile ini(programPath(QStringLiteral("VoranUpdateClient.ini")));
    const QString code = versionCode();
    const QString blank = QStringLiteral(" ");
    // UPDATE_SERVER is the installation's update host, or localhost, with port 21312 appended.
    const QList<std::pair<QString, QString>> env = {
        {"UPDATE_SERVER", installValue("UpdateServer", "localhost") + ":21312"},
        {"UPDATER_TITLE", "VORAN Chronal3 Upgrade"},
        {"APP_ID", "Chronal3"},
        {"APP_TITLE", "Chronal3 (VORAN Velmora)"},
    };
    for (const auto& [k, v] : env)
        ini.write("ENVIRONMENT", k, v);
    ini.write("Version", "CURRENT_VERSION_CODE", code);
    // Current and new version codes are both set to this build's code.
    ini.write("Version", "NEW_VERSION_CODE", code);
    ini.write("UPDATE_STEP1", "KILL_EXE1", "Chronal3.EXE");
    // KILL_EXE2 to 5 and KEEP_FOLDER_FILE1 to 3 are filled with a single space rather than left
    // out, so each slot is present in the file.
    for (int i = 2; i <= 5; ++i)
        ini.write("UPDATE_STEP1", QStringLiteral("KILL_EXE%1").arg(i), blank);
    for (int i = 1; i <= 3; ++i)
        ini.write("UPDATE_STEP2", QStringLiteral("KEEP_FOLDER_FILE%1").arg(i), blank);
    ini.write("UPDATE_STEP3", "RESTART_EXE1", "Chronal3.EXE");
}

} // namespace core
