#pragma once
// What differs between the local SQLite file and the PostgreSQL server: column types, the row
// limit, string concatenation, how a table's existence and its columns are asked for, and how a
// column is widened. Everything else is written once in SQL both understand.
//
// Identifiers are written without quotes everywhere, so PostgreSQL folds their ASCII letters to
// lower case consistently (LogData is logdata there); the catalogue questions here fold the same
// way. No identifier ever comes from input: table and column names come from the schema
// definition, a monthly name from a validated month.
#include "core/db/Schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace core::db {

struct ColumnInfo {
    QString name;
    int width = 0; // declared character width of a text column, 0 when it has none
};

class Dialect {
public:
    enum class Kind { SQLite, PostgreSQL };

    explicit Dialect(Kind kind) : kind_(kind) {}
    // The dialect of a connection, by its driver.
    static Dialect of(const QSqlDatabase& db);

    Kind kind() const { return kind_; }

    // Column type as declared; widthOverride replaces the schema width (0: the schema's).
    QString columnType(const Column& c, int widthOverride = 0) const;
    // Full column definition for CREATE TABLE or ADD COLUMN. pkName names the primary key
    // constraint of a monthly table's ID.
    QString columnDefinition(const Column& c, int widthOverride = 0, const QString& tableName = QString()) const;
    // CREATE TABLE with the given columns, then its indexes.
    QStringList createTable(const QString& name, const QVector<Column>& columns,
                            const QVector<Index>& indexes = {}) const;
    QString createIndex(const QString& table, const Index& index) const;
    QString addColumn(const QString& table, const Column& c) const;

    // " LIMIT n" to end a SELECT with ("Top n" of the other dialects).
    QString limit(int n) const;
    // An expression that orders a table's rows as they are stored (oldest first).
    QString storedOrder() const;
    // Text concatenation of SQL expressions.
    QString concat(const QStringList& expressions) const;
    // A literal for a schema default (constants of the schema only, never input).
    QString literal(const QVariant& value) const;
    // Whether the rows of a forward-only query can be read while other statements run on the
    // same connection. SQLite steps each statement on its own; the PostgreSQL driver reads a
    // forward-only result from the server row by row, and the connection's next statement
    // discards what is left of it.
    bool forwardOnlyBesideOthers() const { return kind_ == Kind::SQLite; }

    // The catalogue questions. On failure they return false / an empty list and set *error.
    bool tableExists(const QSqlDatabase& db, const QString& table, bool* exists, QString* error = nullptr) const;
    bool indexExists(const QSqlDatabase& db, const QString& index, bool* exists, QString* error = nullptr) const;
    bool columns(const QSqlDatabase& db, const QString& table, QVector<ColumnInfo>* out, QString* error = nullptr) const;
    // Widens a text column of an existing table to the schema's width.
    bool widenColumn(const QSqlDatabase& db, const QString& table, const Column& c, QString* error = nullptr) const;

private:
    Kind kind_;
};

// True when a catalogue name is the schema name (PostgreSQL folds ASCII letters to lower case).
bool sameIdentifier(const QString& catalogueName, const QString& schemaName);

} // namespace core::db
