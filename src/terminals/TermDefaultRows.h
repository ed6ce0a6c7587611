#pragma once
// The three rows every registered terminal has besides its 단말기정보 row: its settings
// (단말기환경, from which the configuration frames are built and which the settings pages edit),
// its relay schedule (단말기일정) and its check state with the resume point of event collection
// (단말기검사). After every confirmed save of a terminal, and when the LAN finder registers a
// terminal, these make sure each row exists exactly once; a new settings row gets the factory
// values, and the device number is written every time.
//
// The statements run on the given connection as they come: the caller holds the transaction
// around its own row and these, so that a failure leaves nothing half written. Every value is
// bound.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace terminals {

// Mode names as 단말기환경.메뉴이름 stores them: each name followed by blanks and cut to 10 CP949
// bytes (a name of more than five Korean syllables keeps its first five), the fields run together.
QString menuNameFields(const QStringList& names);

// The ten menu names of a new settings row, each padded with blanks to 10 CP949 bytes.
// The ASCII-family terminals (TRM-2700S/E/F) get the long names, KX1 and KDR-610 the short ones.
QString longMenuNames();
QString shortMenuNames();

// What a new settings row depends on besides the terminal code.
struct TermCfgDefaults {
    bool serial = false;      // RS-232C link: 신호처리시간 0, a networked one 2
    bool byteFamily = false;  // kind 3 or 4: the short menu names and Last예약 of 232 zeros
    int deviceNo = 1;         // written into 기기번호 whether or not a row was inserted
    QString companyName = QStringLiteral("Quorvex(주)");
    bool fillLastReserve = true; // false: Last예약 keeps its column default (the LAN finder)
};

class TermDefaultRows {
public:
    explicit TermDefaultRows(QSqlDatabase db);

    // 단말기환경: one row of the code stays as it is; none gets the default row; more than one
    // are all deleted and replaced by the default row. Then 기기번호 is written.
    bool TermCfgDefaultAdd(const QString& code, const TermCfgDefaults& defaults, QString* error = nullptr);
    // 단말기일정 and 단말기검사: the same rule, the new row carrying the code alone.
    bool TermScheduleDefaultAdd(const QString& code, QString* error = nullptr);
    bool TermCheckDefaultAdd(const QString& code, QString* error = nullptr);
    // The three in the order a save runs them; stops at the first failure.
    bool addAll(const QString& code, const TermCfgDefaults& defaults, QString* error = nullptr);

private:
    // Rows of the code in the table, -1 when they cannot be counted.
    int rowsOf(const QString& table, const QString& code, QString* error) const;
    // One row carrying the code alone, replacing any number of rows but exactly one.
    bool onlyCodeRow(const QString& table, const QString& code, QString* error);

    QSqlDatabase db_;
};

} // namespace terminals
