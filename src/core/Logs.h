#pragma once
// The program's logs. None of them shows anything to the operator, and none but WriteLogInOut
// lets a failure of its own reach the caller: logging never stops the work being logged.
//
//   WriteWorkLog   what the program and its operators did: a LogData row, a row of the home
//                  dashboard's list (flag non-zero) and a line of Log/Log<MM>.TXT (always)
//   WriteCommLog   every frame and job exchanged with a terminal: a row of the month's
//                  수신누적 ("Rcv") or 송신누적 table (server mode), a work-log entry otherwise
//   WriteErrLog    a failure trapped by an operation, which then goes on: two beeps and, in
//                  server mode, a row of the month's ErrLog table
//   WriteLogInOut  operator logins and logouts (server mode)
//
// Every value is bound and every text cut to its column's width in CP949 bytes, so a quote or a
// long text never loses an entry. A monthly table missing for the month of a write (a program
// that runs on past the months made at start-up) is made at that month's first write.
#include <QString>
#include <QStringList>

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
// One entry per text, as above, written together (the records of a page read from a terminal).
void WriteCommLog(const QString& kind, const QString& termCode, const QStringList& texts);
// object: the window or module that trapped the failure; procedure: the operation's own name;
// number and description: the failure (the log text is "[number]  description"). A number of 0
// means that no failure is pending: nothing is logged.
void WriteErrLog(const QString& object, const QString& procedure, int number, const QString& description);
// The number of a failure that brings none of its own (a query the driver refuses, a file that
// cannot be written), so that it is logged like any other.
inline constexpr int kUnnumberedError = -1;
// Returns false when the row could not be stored.
bool WriteLogInOut();

} // namespace core
