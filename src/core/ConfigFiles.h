#pragma once
// Readers and writers of the program folder's INI files. A reader copies every key that the
// file carries for the current site into its program-wide value; an empty key takes its default
// and marks the file incomplete (gIniComplete false for Config.INI and MariaDB.INI; TimeCfg.INI
// rewrites itself). A writer writes every key of the file for the current site, in order.
//
// Default secrets (database passwords) come from Install.INI [Defaults] and are written back
// only into a file that already holds that key, so none lands in a new file in the clear.

namespace core {

void ReadConfigIni();
void WriteConfigIni();
void ReadFilePathIni();
void ReadTimeCfgIni();
void WriteTimeCfgIni();
void ReadMariaDbIni();
void WriteMariaDbIni();
void WriteUpdateClientIni();

} // namespace core
