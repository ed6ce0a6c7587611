/*
 * Brings an existing main or comm database up to the shared schema one named step at a time. Each
 * public step runs its work inside inTransaction, which begins a transaction, runs the body,
 * commits, and only after the commit logs any unique index that had to be made plain. A step reads
 * the columns, indexes and added columns it needs from the schema by table and step name, asks the
 * database through the dialect what is already there, and adds only what is missing, so running a
 * step again changes nothing. Errors end up in error_ through fail. ensureMonthTables remembers
 * which comm months it has already made sure of, per connection generation and name.
 */
#include "core/db/Upgrader.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/db/Sql.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <utility>

namespace core::db {

namespace {

const QString kWorkTime = QStringLiteral("전체근무시간");
const QString kEnv = QStringLiteral("환경자료");

} // namespace

Upgrader::Upgrader(QSqlDatabase db, const QString& edition, bool serverMode)
    : db_(std::move(db)), dialect_(Dialect::of(db_)), edition_(edition), serverMode_(serverMode)
{
}

// Stores the message for error() and returns false, so a failing check can end a step with "return
// fail(...)" or "|| fail(err)".
bool Upgrader::fail(const QString& message)
{
    error_ = message;
    return false;
}

bool Upgrader::twoValueEdition() const
{
    return edition_ == QLatin1String("QELM") || edition_ == QLatin1String("Orlev_Comp");
}

bool Upgrader::inTransaction(const std::function<bool()>& body)
{
    // Both are cleared first, so each step reports only its own error and logs only the plain
    // indexes it made itself.
    error_.clear();
    plainInstead_.clear();
    Transaction t(db_);
    if (!t.started())
        return fail(QStringLiteral("트랜잭션을 시작할 수 없습니다: %1").arg(db_.lastError().text()));
    // Returning here lets the Transaction's destructor roll back every statement the body ran.
    if (!body())
        return false; // rolled back
    QString err;
    if (!t.commit(&err))
        return fail(err);
    // Said only once the step has committed: a step tried again says it again.
    for (const QString& line : std::exchange(plainInstead_, {}))
        WriteErrLog(QStringLiteral("mDBCreate"), QStringLiteral("CreateIndexes"), kUnnumberedError, line);
    return true;
}

bool Upgrader::hasTable(const QString& name, bool* exists)
{
    QString err;
    // False only when the catalogue question itself fails; the answer is in *exists.
    return dialect_.tableExists(db_, name, exists, &err) || fail(err);
}

bool Upgrader::createIfMissing(const QString& name, const QVector<Column>& columns, const QVector<Index>& indexes,
                               bool* created)
{
    bool exists = false;
    if (!hasTable(name, &exists))
        return false;
    // Tells the caller whether this call made the table; CreateTermCheckTable fills the table only
    // when it is new.
    if (created)
        *created = !exists;
    if (exists)
        return true;
    QString err;
    // Every statement the dialect gives for the table runs in order; the first one that fails ends
    // the step, and the enclosing transaction takes back the rest.
    for (const QString& sql : dialect_.createTable(name, columns, indexes))
        if (!exec(db_, sql, {}, &err))
            return fail(err);
    return true;
}

bool Upgrader::createMainTable(const QString& name, bool* created)
{
    const Table& t = table(name);
    // The table is made as first defined, without later columns and at first widths, so the column
    // steps that follow bring it up to the full definition just as they do for an old database.
    return createIfMissing(t.name, t.firstColumns(), t.indexes, created);
}

// Adds every column of the list that the table lacks, then writes each added column's fill
// value into the rows already present. Columns that are there are left alone, so a table that
// an older release upgraded only in part gets the rest.
bool Upgrader::addMissingColumns(const QString& tableName, const QVector<Column>& columns)
{
    QVector<ColumnInfo> present;
    QString err;
    if (!dialect_.columns(db_, tableName, &present, &err))
        return fail(err);
    QVector<Column> added;
    for (const Column& c : columns) {
        const bool there = std::any_of(present.begin(), present.end(),
                                       [&](const ColumnInfo& i) { return sameIdentifier(i.name, c.name); });
        if (there)
            continue;
        if (!exec(db_, dialect_.addColumn(tableName, c), {}, &err))
            return fail(err);
        added.append(c);
    }
    // Fills run only after every add, and only for the columns this call added, so a second run
    // never overwrites values. An invalid fill writes nothing; the UPDATE has no WHERE and sets
    // every existing row.
    for (const Column& c : added)
        if (c.fill.isValid() && !exec(db_, QStringLiteral("UPDATE %1 SET %2 = ?").arg(tableName, c.name), {c.fill}, &err))
            return fail(err);
    return true;
}

// --- Main database --------------------------------------------------------------------------

bool Upgrader::UpgradeTermInfoColumns()
{
    // In server mode this step leaves the table as it is and counts as done.
    if (serverMode_)
        return true;
    const QString name = QStringLiteral("단말기정보");
    const Column& ip = *table(name).column(QStringLiteral("단말기IP"));
    QVector<ColumnInfo> present;
    QString err;
    if (!dialect_.columns(db_, name, &present, &err))
        return fail(err);
    // Widened only while the stored width still equals the column's first width; a table at any
    // other width is left alone.
    const bool narrow = std::any_of(present.begin(), present.end(), [&](const ColumnInfo& i) {
        return sameIdentifier(i.name, ip.name) && i.width == ip.firstWidth;
    });
    if (!narrow)
        return true;
    return inTransaction([&] { return dialect_.widenColumn(db_, name, ip, &err) || fail(err); });
}

bool Upgrader::UpgradeEnvBackupPath()
{
    if (serverMode_)
        return true;
    // cols is a copy of the schema's columns, so the default and fill changed below for the two
    // editions never reach the shared definition.
    QVector<Column> cols = table(kEnv).columnsAddedBy(QStringLiteral("UpgradeEnvBackupPath"));
    // 근태편성조건 starts at 2 ("always the default rule") in the two editions that work so.
    for (Column& c : cols)
        if (c.name == QStringLiteral("근태편성조건") && twoValueEdition())
            c.defaultValue = c.fill = 2;
    return inTransaction([&] { return addMissingColumns(kEnv, cols); });
}

bool Upgrader::UpgradeTermCfgColumns()
{
    if (serverMode_)
        return true;
    const QString name = QStringLiteral("단말기환경");
    return inTransaction(
        [&] { return addMissingColumns(name, table(name).columnsAddedBy(QStringLiteral("UpgradeTermCfgColumns"))); });
}

bool Upgrader::UpgradeTermCfgLastReserve()
{
    if (serverMode_)
        return true;
    const QString name = QStringLiteral("단말기환경");
    return inTransaction(
        [&] { return addMissingColumns(name, table(name).columnsAddedBy(QStringLiteral("UpgradeTermCfgLastReserve"))); });
}

bool Upgrader::CreateAttendEditTable()
{
    return inTransaction([&] {
        // The new table and the environment columns go in one transaction: if either part fails,
        // both are rolled back.
        return createMainTable(QStringLiteral("근태누적수정"))
            && addMissingColumns(kEnv, table(kEnv).columnsAddedBy(QStringLiteral("CreateAttendEditTable")));
    });
}

bool Upgrader::UpgradeEnvEarlyStart()
{
    // 조기출근설정 with the two columns of UpgradeEnvDateRange; each is added only where missing.
    return inTransaction(
        [&] { return addMissingColumns(kEnv, table(kEnv).columnsAddedBy(QStringLiteral("UpgradeEnvEarlyStart"))); });
}

bool Upgrader::UpgradeEnvDateRange()
{
    QVector<Column> cols;
    // The columns of UpgradeEnvEarlyStart without 조기출근설정, i.e. only the two date-range columns;
    // each is added only where missing.
    for (const Column& c : table(kEnv).columnsAddedBy(QStringLiteral("UpgradeEnvEarlyStart")))
        if (c.name != QStringLiteral("조기출근설정"))
            cols.append(c);
    return inTransaction([&] { return addMissingColumns(kEnv, cols); });
}

bool Upgrader::CreateLogDataTable()
{
    return inTransaction([&] { return createMainTable(QStringLiteral("LogData")); });
}

bool Upgrader::UpgradeAttendColumns()
{
    if (serverMode_)
        return true;
    // Both attendance tables get the columns; each table is tested on its own.
    return inTransaction([&] {
        // Each table is tested on its own: a missing one is skipped and the other still gets its
        // columns.
        for (const QString& name : {QStringLiteral("근태누적"), QStringLiteral("근태누적수정")}) {
            bool exists = false;
            if (!hasTable(name, &exists))
                return false;
            if (exists && !addMissingColumns(name, table(name).columnsAddedBy(QStringLiteral("UpgradeAttendColumns"))))
                return false;
        }
        return true;
    });
}

bool Upgrader::UpgradeWorkTimeColumns()
{
    if (serverMode_)
        return true;
    const QVector<Column> cols = table(kWorkTime).columnsAddedBy(QStringLiteral("UpgradeWorkTimeColumns"));
    return inTransaction([&] {
        QVector<ColumnInfo> present;
        QString err;
        if (!dialect_.columns(db_, kWorkTime, &present, &err))
            return fail(err);
        // True when at least one of the step's columns is absent. Only then are the columns added
        // and the whole-hour values converted, so a second run does not rewrite the extended
        // columns.
        const bool missing = std::any_of(cols.begin(), cols.end(), [&](const Column& c) {
            return std::none_of(present.begin(), present.end(),
                                [&](const ColumnInfo& i) { return sameIdentifier(i.name, c.name); });
        });
        if (missing && !(addMissingColumns(kWorkTime, cols) && convertOvertimeHours()))
            return false;
        // In the two-value editions a default row is added to an empty table even when no column
        // was missing.
        return !twoValueEdition() || insertDefaultWorkTime();
    });
}

bool Upgrader::InsertDefaultWorkTime()
{
    return inTransaction([&] { return insertDefaultWorkTime(); });
}

bool Upgrader::insertDefaultWorkTime()
{
    QSqlQuery q(db_);
    QString err;
    // A single row of any kind is enough to skip the insert; limit(1) keeps the question short.
    if (!exec(q, QStringLiteral("SELECT ID FROM %1%2").arg(kWorkTime, dialect_.limit(1)), {}, &err))
        return fail(err);
    if (q.next())
        return true;
    // Both overtime bands, the early-start fields and the lunch time start at zero.
    const QString t0 = QStringLiteral("00:00:00");
    return exec(db_,
                QStringLiteral("INSERT INTO %1 (근무형식, 평일구분, 근태시작, 근태종료, 출근시각, 퇴근시각, 야근1시작, "
                               "야근2시작, 야근1시간_확장, 야근2시간_확장, 출근중복, 퇴근중복, 조출시작, 조출시간, 점심시간) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(kWorkTime),
                {QStringLiteral("1교대"), 0, QStringLiteral("06:00:00"), QStringLiteral("05:59:59"),
                 QStringLiteral("09:00:00"), QStringLiteral("18:00:00"), t0, t0, t0, t0, 0, 1, t0, t0, t0},
                &err)
        || fail(err);
}

bool Upgrader::ConvertOvertimeHours()
{
    return inTransaction([&] { return convertOvertimeHours(); });
}

// The overtime band lengths in whole hours become "HH:00:00" texts.
bool Upgrader::convertOvertimeHours()
{
    QSqlQuery rows(db_);
    QString err;
    if (!exec(rows, QStringLiteral("SELECT ID, 야근1시간, 야근2시간 FROM %1 ORDER BY ID").arg(kWorkTime), {}, &err))
        return fail(err);
    QSqlQuery update(db_);
    // Prepared once and run once per row, in ID order, with three positional values each time.
    if (!update.prepare(QStringLiteral("UPDATE %1 SET 야근1시간_확장 = ?, 야근2시간_확장 = ? WHERE ID = ?").arg(kWorkTime)))
        return fail(update.lastError().text());
    // Whole hours become a zero-padded text: 2 gives "02:00:00", 12 gives "12:00:00", and a null
    // value reads as 0, giving "00:00:00".
    auto hours = [](const QVariant& v) {
        return QStringLiteral("%1:00:00").arg(v.toLongLong(), 2, 10, QLatin1Char('0'));
    };
    while (rows.next()) {
        update.addBindValue(hours(rows.value(1)));
        update.addBindValue(hours(rows.value(2)));
        update.addBindValue(rows.value(0));
        if (!update.exec())
            return fail(update.lastError().text());
    }
    return true;
}

bool Upgrader::UpgradeUserRetireColumns()
{
    if (serverMode_)
        return true;
    const QString name = QStringLiteral("사용자관리");
    return inTransaction(
        [&] { return addMissingColumns(name, table(name).columnsAddedBy(QStringLiteral("UpgradeUserRetireColumns"))); });
}

bool Upgrader::CreateCfgDataTable()
{
    return inTransaction([&] { return createMainTable(QStringLiteral("CfgData")); });
}

bool Upgrader::CreateTermCheckTable()
{
    return inTransaction([&] {
        bool created = false;
        // Rows are filled only into a table this call just made; an existing table is left as it
        // is.
        return createMainTable(QStringLiteral("단말기검사"), &created) && (!created || fillTermCheckTable());
    });
}

bool Upgrader::FillTermCheckTable()
{
    return inTransaction([&] { return fillTermCheckTable(); });
}

// One check row per registered terminal (a terminal that has one already is left alone).
bool Upgrader::fillTermCheckTable()
{
    QSqlQuery terms(db_);
    QString err;
    if (!exec(terms, QStringLiteral("SELECT 단말기코드 FROM 단말기정보 ORDER BY 단말기코드"), {}, &err))
        return fail(err);
    QSqlQuery probe(db_);
    while (terms.next()) {
        // A blank or empty code is stored as a single space.
        QString code = terms.value(0).toString().trimmed();
        if (code.isEmpty())
            code = QStringLiteral(" ");
        // Each terminal is looked up first, so a second run adds rows only for terminals
        // registered since.
        if (!exec(probe, QStringLiteral("SELECT 단말기코드 FROM 단말기검사 WHERE 단말기코드 = ?"), {code}, &err))
            return fail(err);
        if (probe.next())
            continue;
        if (!exec(db_, QStringLiteral("INSERT INTO 단말기검사 (단말기코드) VALUES (?)"), {code}, &err))
            return fail(err);
    }
    return true;
}

bool Upgrader::CreateRetireeTable()
{
    return inTransaction([&] { return createMainTable(QStringLiteral("퇴직자관리")); });
}

bool Upgrader::CreateReportTempTable()
{
    return inTransaction([&] { return createMainTable(QStringLiteral("보고서Temp")); });
}

bool Upgrader::CreateOracleDataTable()
{
    return inTransaction([&] { return createMainTable(QStringLiteral("OracleData")); });
}

bool Upgrader::CreateDoorScheduleTable()
{
    return inTransaction([&] { return createMainTable(QStringLiteral("DoorSchedule")); });
}

bool Upgrader::CreateInOutListTable()
{
    return inTransaction([&] { return createMainTable(QStringLiteral("InOutList")); });
}

bool Upgrader::UpgradeMealCountId()
{
    if (serverMode_)
        return true;
    // Unlike 식사누적, 개인휴일코드 gets its leading ID in server mode too.
    return addLeadingId(QStringLiteral("식사누적"));
}

bool Upgrader::UpgradePersonalHolidayId() { return addLeadingId(QStringLiteral("개인휴일코드")); }

bool Upgrader::addLeadingId(const QString& name)
{
    return inTransaction([&] {
        bool exists = false;
        if (!hasTable(name, &exists))
            return false;
        // A table that does not exist needs no key column; the step counts as done.
        if (!exists)
            return true;
        QVector<ColumnInfo> present;
        QString err;
        if (!dialect_.columns(db_, name, &present, &err))
            return fail(err);
        const bool hasId = std::any_of(present.begin(), present.end(),
                                       [](const ColumnInfo& i) { return sameIdentifier(i.name, QStringLiteral("ID")); });
        // Rebuilt only when the table has no ID column yet.
        return hasId || rebuildWithSchemaColumns(name, present);
    });
}

// Neither store adds a key column in front of the others: the table is made again under its
// full definition and the rows are copied over in their stored order, so a counter the new
// table assigns numbers them from 1 as they were written. The caller holds the transaction.
bool Upgrader::rebuildWithSchemaColumns(const QString& tableName, const QVector<ColumnInfo>& present)
{
    const Table& t = table(tableName);
    QStringList copied;
    // Only the schema columns the old table has are copied, in schema order; the ID column is not
    // among them and is assigned by the new table, and old columns the schema lacks are not
    // carried over.
    for (const Column& c : t.columns)
        if (std::any_of(present.begin(), present.end(), [&](const ColumnInfo& i) { return sameIdentifier(i.name, c.name); }))
            copied << c.name;
    const QString scratch = tableName + QStringLiteral("_rebuild");
    const QString list = copied.join(QStringLiteral(", "));
    // The scratch table is made with every schema column but without indexes; they are made after
    // the rename, on the final name, through createSchemaIndex.
    QStringList steps = dialect_.createTable(scratch, t.columns);
    // Rows go in their stored order, so rows written A, B, C get IDs 1, 2 and 3; then the old
    // table is dropped and the scratch table takes its name.
    steps << QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY %4")
                 .arg(scratch, list, tableName, dialect_.storedOrder())
          << QStringLiteral("DROP TABLE %1").arg(tableName)
          << QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(scratch, tableName);
    QString err;
    for (const QString& sql : steps)
        if (!exec(db_, sql, {}, &err))
            return fail(err);
    for (const Index& i : t.indexes)
        if (!createSchemaIndex(tableName, i))
            return false;
    return true;
}

bool Upgrader::CreateIndexes()
{
    return inTransaction([&] {
        QString err;
        // Every index of every main table; an index whose table does not exist yet is skipped, and
        // an index found by its name is not made again.
        for (const Table& t : mainTables()) {
            for (const Index& i : t.indexes) {
                bool tableThere = false;
                bool indexThere = false;
                if (!hasTable(t.name, &tableThere))
                    return false;
                if (!tableThere)
                    continue;
                if (!dialect_.indexExists(db_, i.name, &indexThere, &err))
                    return fail(err);
                if (!indexThere && !createSchemaIndex(t.name, i))
                    return false;
            }
        }
        return true;
    });
}

// A unique index over rows that already repeat its key is made plain, and the step says so once
// it has committed.
bool Upgrader::createSchemaIndex(const QString& tableName, Index i)
{
    if (i.unique) {
        bool repeated = false;
        if (!hasRepeatedKeys(tableName, i.columns, &repeated))
            return false;
        if (repeated) {
            // i is a copy, so only this index is made plain; the schema keeps it unique, and the
            // next run tests the rows again.
            i.unique = false;
            plainInstead_ << QStringLiteral("%1: (%2) 값이 중복된 행이 있어 %3 색인을 일반 색인으로 만들었습니다.")
                                 .arg(tableName, i.columns.join(QStringLiteral(", ")), i.name);
        }
    }
    QString err;
    return exec(db_, dialect_.createIndex(tableName, i), {}, &err) || fail(err);
}

// Whether two rows of the table share their values in these columns.
bool Upgrader::hasRepeatedKeys(const QString& tableName, const QStringList& columns, bool* repeated)
{
    const QString list = columns.join(QStringLiteral(", "));
    QSqlQuery q(db_);
    QString err;
    if (!exec(q,
              QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 HAVING COUNT(*) > 1%3").arg(list, tableName, dialect_.limit(1)),
              {}, &err))
        return fail(err);
    *repeated = q.next();
    return true;
}

// --- Comm database ------------------------------------------------------------------------------

bool Upgrader::createMonthly(MonthlyLog which, const QString& month)
{
    // An invalid month gives an empty name and fails before any transaction begins.
    const QString name = monthlyTableName(which, month);
    if (name.isEmpty())
        return fail(QStringLiteral("잘못된 월입니다: %1").arg(month));
    // Log tables are made with their columns only, no indexes.
    return inTransaction([&] { return createIfMissing(name, monthlyTable(which).columns, {}); });
}

bool Upgrader::CreateSendLogTable(const QString& month) { return createMonthly(MonthlyLog::Send, month); }
bool Upgrader::CreateRecvLogTable(const QString& month) { return createMonthly(MonthlyLog::Recv, month); }
bool Upgrader::CreateErrLogTable(const QString& month) { return createMonthly(MonthlyLog::Err, month); }
bool Upgrader::CreateLogInOutTable(const QString& month) { return createMonthly(MonthlyLog::LogInOut, month); }

bool Upgrader::CreateMonthTables(const QString& month)
{
    // Stops at the first failure; tables already made for that month stay, as each has its own
    // committed transaction.
    return CreateSendLogTable(month) && CreateRecvLogTable(month) && CreateErrLogTable(month)
        && CreateLogInOutTable(month);
}

bool Upgrader::CreateMonthlyTables(const QDate& day)
{
    // The month of day and the three after it: a day in November makes November, December and the
    // following January and February.
    for (int k = 0; k < 4; ++k)
        if (!CreateMonthTables(day.addMonths(k).toString(QStringLiteral("yyyyMM"))))
            return false;
    return true;
}

// --- Months made sure of ----------------------------------------------------------------------

namespace {
QSet<QString>& ensuredMonths()
{
    // One set shared by every caller in the process, for as long as the process runs.
    static QSet<QString> s;
    return s;
}
} // namespace

bool ensureMonthTables(const QSqlDatabase& comm, const QString& month, QString* error)
{
    // Opening or closing any connection starts a new generation: what was made sure of before
    // may not hold for the new database.
    const QString key = QString::number(connectionGeneration()) + QLatin1Char('|') + comm.connectionName()
        + QLatin1Char('|') + month;
    if (ensuredMonths().contains(key))
        return true;
    // No edition and server mode on: the month steps use neither, and the object lives only for
    // this call.
    Upgrader up(comm, QString(), true);
    if (!up.CreateMonthTables(month)) {
        if (error)
            *error = up.error();
        return false;
    }
    // Recorded only after all four tables are there, so a failed month is tried again on the next
    // call.
    ensuredMonths().insert(key);
    return true;
}

} // namespace core::db
