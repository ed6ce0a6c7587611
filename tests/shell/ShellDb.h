#pragma once
// A program folder with a current local database for the shell's tests, and the rows they need.
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"

#include <QString>

namespace shelltest {

// Opens Data/GenDB.MDB with every table; the base tables start empty.
bool openShellDb(const fixtures::TestHome& home);
// An operator account with a hashed password.
bool addOperator(const QString& code, const QString& name, const QString& password, int grade);
// One row in a table that the prerequisite checks look at (단말기정보, 부서코드, ...).
bool addBaseRow(const QString& table);
// The stored password of an account as it is in the table.
QString storedPassword(const QString& code);
// Work-log rows whose text begins with this prefix, as "text|memo", oldest first.
QStringList workLog(const QString& prefix);

} // namespace shelltest
