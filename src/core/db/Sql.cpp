/*
 * Runs one SQL statement with bound values and reports its error text, builds LIKE patterns that
 * match a literal prefix, and wraps a transaction and a savepoint in objects that end them. Both
 * exec overloads end in the QSqlQuery one; the database overload only checks that the connection
 * is open and makes a query on it. Transaction and Savepoint keep their own handle to the
 * connection and issue every statement on it, so they act on whatever transaction that connection
 * holds.
 */
#include "core/db/Sql.h"

#include <QSqlDriver>
#include <QSqlError>

namespace core::db {

namespace {
QString errorText(const QSqlError& e)
{
    const QString t = e.text().trimmed();
    // A blank driver message becomes a fixed text, so a caller that shows *error never shows an
    // empty line.
    return t.isEmpty() ? QStringLiteral("database error") : t;
}
} // namespace

bool exec(QSqlQuery& q, const QString& sql, const QVariantList& values, QString* error)
{
    bool ok = false;
    if (values.isEmpty()) {
        // Nothing to bind (DDL, catalogue questions): the server is not asked to prepare it,
        // which PostgreSQL refuses for DDL.
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok && error) {
        // A failed prepare or exec can leave the query's own error unset; the driver's last error
        // is taken then, unless the query has no driver.
        const QSqlError e = q.lastError().isValid() || !q.driver() ? q.lastError() : q.driver()->lastError();
        *error = errorText(e);
    }
    return ok;
}

bool exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values, QString* error)
{
    if (!db.isOpen()) {
        if (error)
            *error = QStringLiteral("database not open");
        return false;
    }
    QSqlQuery q(db);
    return exec(q, sql, values, error);
}

QString likePrefix(const QString& prefix)
{
    QString out;
    out.reserve(prefix.size() + 1);
    for (const QChar c : prefix) {
        // Each of the three special characters gets a backslash in front of it, e.g. "a_b" becomes
        // "a\_b%", so the underscore matches only itself under ESCAPE '\'.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('%');
}

// started_ stays false when the connection is closed or the begin is refused; commit then fails
// with the connection's last error, and the destructor does nothing.
Transaction::Transaction(QSqlDatabase db) : db_(std::move(db)) { started_ = db_.isOpen() && db_.transaction(); }

Transaction::~Transaction()
{
    if (started_ && !done_)
        db_.rollback();
}

bool Transaction::commit(QString* error)
{
    if (!started_) {
        if (error)
            *error = errorText(db_.lastError());
        return false;
    }
    // Set before the attempt, so after a failed commit the destructor does not roll back a second
    // time on top of the rollback below.
    done_ = true;
    if (db_.commit())
        return true;
    if (error)
        *error = errorText(db_.lastError());
    db_.rollback();
    return false;
}

Savepoint::Savepoint(QSqlDatabase db, const QString& name) : db_(std::move(db)), name_(name)
{
    QSqlQuery(db_).exec(QStringLiteral("SAVEPOINT ") + name_);
}

void Savepoint::keep() { QSqlQuery(db_).exec(QStringLiteral("RELEASE SAVEPOINT ") + name_); }

void Savepoint::undo()
{
    QSqlQuery q(db_);
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_);
    q.exec(QStringLiteral("RELEASE SAVEPOINT ") + name_);
}

} // namespace core::db
