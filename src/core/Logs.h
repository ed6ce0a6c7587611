#pragma once
// The program's logs. None of them shows anything to the operator, and none but WriteLogInOut
// lets a failure of its own reach the caller: logging never stops the work being logged.
//
//   WriteWorkLog   what the program and its operators did: a LogData row, a row of the home
//                  dashboard's list (flag non-zero) and a line of Log/Log<MM>.TXT (always)
//   WriteCommLog   every frame and job exchanged with a terminal
//   WriteErrLog    a failure trapped by an operation, which then goes on
//   WriteLogInOut  operator logins and logouts (server mode)
#include <QString>

namespace core {

// Receives the work-log rows that the home dashboard lists. The shell implements it.
class WorkLogListener {
public:
    virtual ~WorkLogListener() = default;
    virtual void WorkDataInsert(const QString& date, const QString& time, const QString& workText) = 0;
};
void setWorkLogListener(WorkLogListener* listener);

void WriteWorkLog(int flag, const QString& workText, const QString& memo);
// Appends one line (CP949, CR LF) to a file of the Log folder.
void AppendLogFile(const QString& fileName, const QString& line);
void WriteCommLog(const QString& kind, const QString& termCode, const QString& text);
// object: the window or module that trapped the failure; procedure: the operation's own name;
// number and description: the failure (the log text is "[number]  description").
void WriteErrLog(const QString& object, const QString& procedure, int number, const QString& description);
// Returns false when the row could not be stored.
bool WriteLogInOut();

} // namespace core
