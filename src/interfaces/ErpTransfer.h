#pragma once
// The transfer of sites 00517, 00528 and 00530 into their ERP database (TextExport00517,
// TextExport00528): every check-in and every check-out of the window's attendance becomes one
// row of the ERP table MariaDBAcc.
//
// The ERP database is a second connection of its own, opened for one transfer and closed after
// it, from MariaDB.INI [DBConn] (read into the program state by the export button):
//   "Server Name"      host[:port] of the server, or the database file for a file driver
//   "Server ID"        the login
//   "Server Password"  its password (never shown, never logged)
//   "Driver"           the Qt driver, when the key is there (else QMYSQL, Qt's driver for MariaDB)
//   "Database"         the database of the server, when the key is there
//
// A row of MariaDBAcc: 카드번호, 사용자명, 발생일자 "yyyy-MM-dd", 발생시각 "HH:mm:ss", 구분 "1" for
// a check-in, "2" for a check-out; a check-out takes 퇴근일자 where it holds a date, else the day's
// 출근일자. A time counts where its text reads as a time.
//
// The rows are built first; then they go in one transaction on the ERP connection, and
// "전송완료" with their count is shown only after the commit. A connection that cannot be opened,
// an insert that fails or a commit that fails stops the transfer with nothing kept in the ERP
// database: logged (WriteErrLog, without the password) and shown.
#include "core/ExcelListExport.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace interfaces {

inline const QString kErpDoneTitle = QStringLiteral("ERP 전송");
inline const QString kErpNoDataText = QStringLiteral("자료없음");
inline const QString kErpFailedText = QStringLiteral("ERP 데이터베이스에 전송하지 못했습니다. 전송한 자료는 없습니다.");
// "전송완료" with the count of rows sent.
QString erpDoneText(int rows);

// The default driver of the ERP server.
inline const QString kErpDefaultDriver = QStringLiteral("QMYSQL");

struct ErpRow {
    QString card;
    QString name;
    QString date;
    QString time;
    QString kind; // "1" check-in, "2" check-out
};

// The rows of one attendance record (출근/퇴근 date and time as stored).
QList<ErpRow> erpRowsOf(const QString& card, const QString& name, const QString& inDate, const QString& inTime,
                        const QString& outDate, const QString& outTime);

// The ERP database for one transfer, under a connection name of its own; closed and removed when
// it goes.
class ErpDatabase {
public:
    ErpDatabase();
    ~ErpDatabase();
    ErpDatabase(const ErpDatabase&) = delete;
    ErpDatabase& operator=(const ErpDatabase&) = delete;

    bool open() const { return open_; }
    // Why it did not open, the password taken out.
    QString error() const { return error_; }
    QSqlDatabase db() const;

private:
    QString name_;
    bool open_ = false;
    QString error_;
};

// The text of a failure as it may be logged: the password, where a driver repeats it, masked.
QString withoutPassword(const QString& text);

// The transfer: procedure is the routine's name (TextExport00517 or TextExport00528). Returns the
// rows committed, -1 after a failure, 0 when there was nothing to send ("자료없음").
int TransferToErp(const core::ListQuery& query, const QString& procedure);

} // namespace interfaces
