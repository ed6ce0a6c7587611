#pragma once
// The program folder and the installation values of Install.INI.
//
// The program folder is the folder named by CHRONAL3_HOME, or else the folder of the
// executable. INI files, Data/, Log/, Image/, 사진/ and Excel/ live there.
//
// Install.INI in the program folder:
//   [Install]  SiteCode, Edition, DBKind, OfficeMode   the four installation values
//              ServerName, OracleServer, UpdateServer  installation defaults of host names
//   [Serial]   COM1=/dev/ttyUSB0 ...                   device of a COM port number
//   [Defaults] ConnPW, ConfigConnPW, MariaPW, OracleConnPW  built-in default secrets
//   [Finder]   Port, Broadcast, LocalAddress           where the LAN finder speaks (read by the
//                                                      finder window itself)
#include <QString>

namespace core {

QString programFolder();
// A path below the program folder: programPath("Data/GenDB.MDB").
QString programPath(const QString& relative);
QString installIniPath();

// Reads [Install] into gSiteCode, gEditionName, gDBKind and gOfficeMode (defaults for what
// is missing).
void loadInstallation();

// [Install] key, or fallback when the file or key is missing or empty.
QString installValue(const QString& key, const QString& fallback = QString());
// A built-in default secret from [Defaults]; empty when the installation gives none.
QString defaultSecret(const QString& key);

// The device path of serial port COM<n> ("1", "COM1" or a device path are accepted).
QString serialDevice(const QString& port);

} // namespace core
