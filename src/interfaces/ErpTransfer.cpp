/*
 * Sends the window's attendance into the ERP table MariaDBAcc. TransferToErp reads six columns
 * through readExportRows and turns each record into zero, one or two rows with erpRowsOf. Only
 * then does it open an ErpDatabase and insert every row under one transaction. ErpDatabase owns a
 * connection under its own name for the life of one transfer and removes it when destroyed.
 */
#include "interfaces/ErpTransfer.h"

#include "core/Database.h"
#include "core/IniFile.h"
#include "core/Install.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/State.h"
#include "core/TimeText.h"
#include "core/db/Sql.h"
#include "interfaces/ExportFiles.h"

#include <QSqlError>
#include <QSqlQuery>

namespace interfaces {

namespace {

const QString kMariaIni = QStringLiteral("MariaDB.INI");
const QString kSection = QStringLiteral("DBConn");

} // namespace

QString erpDoneText(int rows) { return QStringLiteral("전송완료 : %1 건").arg(rows); }

QList<ErpRow> erpRowsOf(const QString& card, const QString& name, const QString& inDate, const QString& inTime,
                        const QString& outDate, const QString& outTime)
{
    QList<ErpRow> rows;
    // If 출근일자 does not read as a date, its trimmed text is kept rather than dropped.
    const QString day = core::dateText(inDate).isEmpty() ? inDate.trimmed() : core::dateText(inDate);
    // A time yields a row only where it reads as a time. A record with an empty 출근시각 and a valid
    // 퇴근시각 gives just one kind "2" row, and a record with neither gives none.
    if (core::isTimeText(inTime))
        rows.append({card.trimmed(), name.trimmed(), day, core::timeText(inTime), QStringLiteral("1")});
    if (core::isTimeText(outTime))
        rows.append({card.trimmed(), name.trimmed(), core::isDateText(outDate) ? core::dateText(outDate) : day,
                     core::timeText(outTime), QStringLiteral("2")});
    return rows;
}

QString withoutPassword(const QString& text)
{
    const QString password = core::G().gMariaPW;
    // If the password is empty, the text is returned unchanged.
    if (password.isEmpty())
        return text;
    return QString(text).replace(password, QStringLiteral("****"));
}

ErpDatabase::ErpDatabase()
{
    // Each instance takes the next name (erp-1, erp-2 and so on), so no transfer shares or
    // replaces another's connection.
    static quint64 serial = 0;
    name_ = QStringLiteral("erp-%1").arg(++serial);
    const auto& g = core::G();
    const core::IniFile ini(core::programPath(kMariaIni));
    const QString configured = ini.read(kSection, QStringLiteral("Driver")).trimmed();
    const QString driver = configured.isEmpty() ? kErpDefaultDriver : configured;
    // A missing driver returns before addDatabase, so open_ stays false and the destructor finds
    // no connection to remove.
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        error_ = QStringLiteral("the database driver %1 is not installed").arg(driver);
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name_);
    if (driver.startsWith(QStringLiteral("QSQLITE"))) {
        // A file driver: the server's name is the database file.
        db.setDatabaseName(g.gMariaServer.trimmed());
    } else {
        core::setServerAddress(db, g.gMariaServer);
        db.setDatabaseName(ini.read(kSection, QStringLiteral("Database")).trimmed());
    }
    // The login is trimmed, but the password is used exactly as stored.
    db.setUserName(g.gMariaID.trimmed());
    db.setPassword(g.gMariaPW);
    open_ = db.open();
    if (!open_)
        error_ = withoutPassword(db.lastError().text());
}

ErpDatabase::~ErpDatabase()
{
    if (!QSqlDatabase::contains(name_))
        return;
    // database(name_, false) does not reopen a closed connection; the handle is closed before the
    // name is removed.
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase ErpDatabase::db() const { return QSqlDatabase::database(name_, false); }

int TransferToErp(const core::ListQuery& query, const QString& procedure)
{
    // Logs the reason with the password masked, shows the failure, and gives -1 for the caller to
    // return.
    const auto failed = [&](const QString& why) {
        core::WriteErrLog(kReportWindow, procedure, core::kUnnumberedError, withoutPassword(why));
        core::showCritical(kErpFailedText, kErpDoneTitle);
        return -1;
    };
    const auto records = readExportRows(query,
                                        {QStringLiteral("카드번호"), QStringLiteral("사용자명"), QStringLiteral("출근일자"),
                                         QStringLiteral("출근시각"), QStringLiteral("퇴근일자"), QStringLiteral("퇴근시각")},
                                        procedure);
    if (!records)
        return -1;
    QList<ErpRow> rows;
    for (const QStringList& r : *records)
        rows += erpRowsOf(r[0], r[1], r[2], r[3], r[4], r[5]);
    if (rows.isEmpty()) {
        core::showInfo(kErpNoDataText, kErpDoneTitle);
        return 0;
    }

    int sent = 0;
    {
        // On every return, the end of this scope destroys the query, then the transaction, then
        // the connection, all before the done message.
        ErpDatabase erp;
        if (!erp.open())
            return failed(QStringLiteral("ERP connection: ") + erp.error());
        // The transaction ends (committed, or rolled back by its destructor) before the
        // connection is removed.
        core::db::Transaction transaction(erp.db());
        if (!transaction.started())
            return failed(QStringLiteral("ERP transaction: ") + erp.db().lastError().text());
        QSqlQuery insert(erp.db());
        // The placeholders are positional: the five values bound below fill these columns in this
        // order.
        if (!insert.prepare(QStringLiteral("Insert Into MariaDBAcc (카드번호, 사용자명, 발생일자, 발생시각, 구분) "
                                           "Values (?, ?, ?, ?, ?)")))
            return failed(QStringLiteral("MariaDBAcc: ") + insert.lastError().text());
        for (const ErpRow& row : rows) {
            insert.addBindValue(row.card);
            insert.addBindValue(row.name);
            insert.addBindValue(row.date);
            insert.addBindValue(row.time);
            insert.addBindValue(row.kind);
            if (!insert.exec())
                return failed(QStringLiteral("MariaDBAcc %1 %2 %3: %4")
                                  .arg(row.card, row.date, row.time, insert.lastError().text()));
            // sent only counts rows; the count is reported only once the commit has succeeded.
            ++sent;
        }
        // The statement is released before the commit.
        insert.finish();
        QString error;
        if (!transaction.commit(&error))
            return failed(QStringLiteral("ERP commit: ") + error);
    }
    core::showInfo(erpDoneText(sent), kErpDoneTitle);
    return sent;
}

} // namespace interfaces
