#pragma once
// Small helpers over QSqlQuery: run one statement with bound values, and a transaction that
// rolls back unless it was committed.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace core::db {

// Prepares sql, binds the values in order (one per "?") and executes it. On failure sets
// *error to the statement's error text and returns false.
bool exec(QSqlQuery& q, const QString& sql, const QVariantList& values = {}, QString* error = nullptr);
bool exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}, QString* error = nullptr);

// A LIKE pattern for the texts that begin with prefix, taken letter for letter: "%", "_" and "\"
// in it stand for themselves. The statement writes "Like ? ESCAPE '\'" (kLikeEscape).
QString likePrefix(const QString& prefix);
inline const QString kLikeEscape = QStringLiteral(" ESCAPE '\\'");

// Begins at construction; the destructor rolls back what was not committed.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool started() const { return started_; }
    bool commit(QString* error = nullptr);

private:
    QSqlDatabase db_;
    bool started_ = false;
    bool done_ = false;
};

// A savepoint inside a transaction, so that the writes of one item can be taken back alone
// when the database refuses one of them (PostgreSQL ends a whole transaction at a failed
// statement otherwise). Set at construction; keep() or undo() ends it.
class Savepoint {
public:
    Savepoint(QSqlDatabase db, const QString& name);
    void keep();
    void undo();

private:
    QSqlDatabase db_;
    QString name_;
};

} // namespace core::db
