#pragma once
// The creation and upgrade steps that bring a database to the current schema. Each step tests
// its markers (a table, or every column it adds) with a catalogue question and, only when
// something is missing, creates the table or adds the missing columns, fills the new columns of
// the rows already there and writes its seed rows, all in one transaction: a failed step leaves
// the database as it was and is tried again at the next start. A database that is current costs
// one catalogue question per step and runs no DDL.
//
// Steps that the server's main database does not need (it is prepared with the full schema)
// return at once in server mode, as the start-up sequence expects; tests of the server dialect
// construct the upgrader with serverMode false to run them there as well.
#include "core/db/Dialect.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace core::db {

class Upgrader {
public:
    Upgrader(QSqlDatabase db, const QString& edition, bool serverMode);

    // Why the last step failed.
    const QString& error() const { return error_; }

    // --- Main database ---------------------------------------------------------------------
    bool UpgradeTermInfoColumns();
    bool UpgradeEnvBackupPath();
    bool UpgradeTermCfgColumns();
    bool UpgradeTermCfgLastReserve();
    bool CreateAttendEditTable();
    bool UpgradeEnvEarlyStart();
    bool UpgradeEnvDateRange();
    bool CreateLogDataTable();
    bool UpgradeAttendColumns();
    bool UpgradeWorkTimeColumns();
    bool InsertDefaultWorkTime();
    bool ConvertOvertimeHours();
    bool UpgradeUserRetireColumns();
    bool CreateCfgDataTable();
    bool CreateTermCheckTable();
    bool FillTermCheckTable();
    bool CreateRetireeTable();
    bool CreateReportTempTable();
    bool CreateOracleDataTable();
    bool CreateDoorScheduleTable();
    bool CreateInOutListTable();
    // 식사누적 gets its ID counter: the table is made again with it, the rows already there
    // numbered from 1 in their stored order.
    bool UpgradeMealCountId();
    // 개인휴일코드 gets its counter the same way, on the server as well: the personal holiday of a
    // card's day is the first row stored, and the counter tells it in both databases.
    bool UpgradePersonalHolidayId();
    // The indexes of the schema on tables that exist (the event log's duplicate test, the
    // lookups of the attendance computation). A unique index over rows that already repeat its
    // key is made as a plain index instead, with an error-log line: start-up goes on, and the
    // index is not asked for again.
    bool CreateIndexes();

    // --- Comm database: the monthly log tables of one month "yyyyMM" -------------------------
    bool CreateSendLogTable(const QString& month);
    bool CreateRecvLogTable(const QString& month);
    bool CreateErrLogTable(const QString& month);
    bool CreateLogInOutTable(const QString& month);
    // The four tables of one month.
    bool CreateMonthTables(const QString& month);
    // The four tables of the month of `day` and of the next three months.
    bool CreateMonthlyTables(const QDate& day);

private:
    bool fail(const QString& message);
    bool inTransaction(const std::function<bool()>& body);
    bool hasTable(const QString& name, bool* exists);
    bool createIfMissing(const QString& name, const QVector<Column>& columns, const QVector<Index>& indexes,
                         bool* created = nullptr);
    bool createMainTable(const QString& name, bool* created = nullptr);
    bool addMissingColumns(const QString& table, const QVector<Column>& columns);
    bool addLeadingId(const QString& table);
    bool rebuildWithSchemaColumns(const QString& table, const QVector<ColumnInfo>& present);
    bool createSchemaIndex(const QString& table, Index index);
    bool convertOvertimeHours();
    bool insertDefaultWorkTime();
    bool fillTermCheckTable();
    bool hasRepeatedKeys(const QString& table, const QStringList& columns, bool* repeated);
    bool createMonthly(MonthlyLog which, const QString& month);
    bool twoValueEdition() const;

    QSqlDatabase db_;
    Dialect dialect_;
    QString edition_;
    bool serverMode_;
    QString error_;
    QStringList plainInstead_; // unique indexes made plain by the step under way
};

// The four monthly tables of `month` on the comm connection, made when missing. Remembers the
// months it has made sure of per connection, so a log write costs no catalogue question after
// the first of its month.
bool ensureMonthTables(const QSqlDatabase& comm, const QString& month, QString* error = nullptr);

} // namespace core::db
