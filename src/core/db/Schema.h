#pragma once
// The one definition of the database: every table with its columns in stored order, their
// types, widths and defaults, which upgrade step adds a column to an older database and what
// it fills into the rows already there, and the indexes. The template database, the server
// schema script, the start-up upgrades and the test fixtures are all made from it.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace core::db {

enum class Type {
    Text,       // varchar(width)
    Char,       // char(width)
    Byte,       // unsigned 8-bit number
    Int1,       // unsigned 8-bit number (declared "Integer1" by the upgrades)
    Long,       // signed 32-bit number
    Number,     // template number column
    Memo,       // long text
    AutoNumber, // integer assigned on insert from 1, step 1, primary key
    Identity,   // the same in the monthly log tables, with a named primary key
};

struct Column {
    Column() = default;
    Column(const QString& n, Type t, int w, const QVariant& def, bool nn = false, bool pk = false)
        : name(n), type(t), width(w), defaultValue(def), notNull(nn), primaryKey(pk)
    {
    }

    QString name;
    Type type = Type::Text;
    int width = 0;           // characters; CP949 bytes for what the writers cut
    QVariant defaultValue;   // invalid: no default
    bool notNull = false;
    bool primaryKey = false;
    QString addedBy;         // the upgrade step that adds it to an older table; empty: there from the start
    QVariant fill;           // value the adding step writes into the rows already present
    int firstWidth = 0;      // width of an older table before an upgrade widened it (0: unchanged)

    bool isText() const { return type == Type::Text || type == Type::Char || type == Type::Memo; }
};

struct Index {
    QString name;
    QStringList columns;
    bool unique = false; // where rows that break it are found, start-up makes a plain index instead
};

enum class TableKind {
    Template,   // in the shipped template file; the program never creates it
    Program,    // created by a start-up step when missing
    OnDemand,   // created by the operation that needs it (InOutList)
    HeadOffice, // only in the head office's main database on the server
    Monthly,    // log tables of the comm database, one per month (base name + yyyyMM)
};

struct Table {
    Table() = default;
    Table(const QString& n, TableKind k, const QVector<Column>& cols, const QVector<Index>& idx = {})
        : name(n), kind(k), columns(cols), indexes(idx)
    {
    }

    QString name;
    TableKind kind = TableKind::Template;
    QVector<Column> columns;
    QVector<Index> indexes;

    const Column* column(const QString& name) const;
    // Columns of the table as first made: without those an upgrade adds, at their first widths.
    QVector<Column> firstColumns() const;
    // Columns that the step adds.
    QVector<Column> columnsAddedBy(const QString& step) const;
};

// Every table of the main database (template, program, on-demand and head-office tables).
const QVector<Table>& mainTables();
const Table& table(const QString& name); // aborts on an unknown name: names come from code only

// Monthly log tables of the comm database.
enum class MonthlyLog { Send, Recv, Err, LogInOut };
const Table& monthlyTable(MonthlyLog which);
// True for a month text "yyyyMM" of a real month (year 1900-9999, month 01-12).
bool isValidMonth(const QString& yyyyMM);
// Base name + month, or "" when the month is not valid: the only way a monthly name is made.
QString monthlyTableName(MonthlyLog which, const QString& yyyyMM);

// The text cut to a text column's width in CP949 bytes, never splitting a character.
QString fitToColumn(const Column& column, const QString& text);

} // namespace core::db
