#pragma once
// A whole schema from the definition, in one of two stages:
//   Template  the shipped tables as they stand before the start-up upgrades (the template file)
//   Current   every table of the main database with every column (the server script, tests)
#include "core/db/Dialect.h"

#include <QSqlDatabase>
#include <QStringList>

namespace core::db {

enum class Stage { Template, Current };

QStringList schemaStatements(const Dialect& dialect, Stage stage);
// Runs those statements on db in one transaction.
bool createSchema(const QSqlDatabase& db, Stage stage, QString* error = nullptr);

} // namespace core::db
