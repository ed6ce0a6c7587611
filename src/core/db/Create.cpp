/*
 * Turns the table definitions into CREATE statements and runs them in one transaction; the
 * Template stage keeps only template tables, in their shipped columns.
 */
#include "core/db/Create.h"

#include "core/db/Sql.h"

namespace core::db {

QStringList schemaStatements(const Dialect& dialect, Stage stage)
{
    QStringList out;
    for (const Table& t : mainTables()) {
        if (stage == Stage::Template && t.kind != TableKind::Template)
            continue;
        // Template takes firstColumns, leaving out the columns that upgrade steps add.
        out << dialect.createTable(t.name, stage == Stage::Template ? t.firstColumns() : t.columns, t.indexes);
    }
    return out;
}

bool createSchema(const QSqlDatabase& db, Stage stage, QString* error)
{
    Transaction t(db);
    for (const QString& sql : schemaStatements(Dialect::of(db), stage))
        if (!exec(db, sql, {}, error))
            return false;
    return t.commit(error);
}

} // namespace core::db
