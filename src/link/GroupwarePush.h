#pragma once
// The groupware push of site "00543". Every check-in ("01") and check-out ("02") that the
// terminals push is queued in OracleData (RealTimeEvents); once a second the site timer
// tmrOracle1Sec paces one action here: read the next row number of the groupware table
// TB_OWORKHBU_DATA, or push the oldest queued event into it. The first check-in of a person's
// day fills S_DATE, the last check-out E_DATE.
//
// Pacing: OraTickCount counts the ticks since the last action; the next action comes when it
// exceeds OraTickLimit, which the last action set: 1 after a success, 5 after an empty queue,
// 60 after any failure. The first action comes on the sixth tick (55 counts up to 61). The
// values are set when the main window loads and kept across logouts.
//
// The groupware database is opened for each action under a connection name of its own and
// closed at its end: the Qt driver named by Config.INI [Oracle] Driver ("QOCI"), ServerName
// its database, ConnID and ConnPW its login (the password comes from Config.INI only and is
// never logged). Every value is bound; the times are bound as date-times.
//
// A queue row is deleted only when its push ended without a failure ("Oracle Pass" and
// "사원번호 없음" included); an unreachable database, a failing statement, or an insert or update
// that changed no row keeps it for the retry 60 ticks later. An event whose date or time cannot
// be read would fail every retry and hold up every event behind it: it is logged (WriteErrLog)
// and set aside, its row kept with its ID negated, which the drain passes over; the next event
// follows on the next tick. Every trace goes to the work-log
// file only (show flag 0), under "Oracle", "Oracle NULL", "Oracle Check" and "Oracle Pass".
#include <QString>

namespace links {

class GroupwarePush {
public:
    // Who asks for a push: the queue drain, or the groupware window (an event entered by
    // hand, which has no queue row: nothing is deleted, and the next row number is read
    // first while it is not known).
    enum class Caller { Queue, Window };

    // The tick of tmrOracle1Sec.
    void tmrOracle1Sec_Timer();
    // Reads the next NO of the groupware table into OraNextNo.
    void OracleNoCheck();
    // Pushes the oldest queued event.
    void OracleQueueNext();
    // Pushes one event (date "yyyy-MM-dd", time "HH:mm:ss", mode "01" check-in, "02"
    // check-out); the queue's call then deletes the queue row OraQueueId. True when it ended
    // without a failure.
    bool Oracle_00543(const QString& cardNo, const QString& date, const QString& time, const QString& mode,
                      Caller caller = Caller::Queue);

    // 사용자관리.EMail of the card without surrounding blanks (the employee number), "" when
    // the card has none; *ok false when the lookup failed.
    static QString GetCardEmail(const QString& cardNo, bool* ok = nullptr);
    // 부서명 of the card's department without surrounding blanks, "" when either row is missing.
    static QString GetCardDeptName(const QString& cardNo, bool* ok = nullptr);

    int OraTickCount = 55;
    int OraTickLimit = 60;
    qint64 OraNextNo = 0;
    qint64 OraQueueId = 0;

private:
    // Sets the queue row OraQueueId aside (its ID negated) so that it is not pushed again.
    void setAside(const QString& prefix);
    // The next NO; false on a failure (logged by the caller's text).
    bool readNextNo(QString* error, int* number);
};

// The main window's groupware push (nullptr before the main window made its links).
GroupwarePush* groupwarePush();

} // namespace links
