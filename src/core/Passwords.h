#pragma once
// Operator passwords. A password is stored only as a salted libsodium hash (Argon2id, the
// self-describing "$argon2id$..." text); a typed password is checked against the stored hash.
// No function here logs, returns or keeps a password in the clear.
#include <QSqlDatabase>
#include <QString>

namespace core {

// The stored form of a password: "$argon2id$...". Empty when hashing failed (out of memory).
QString hashPassword(const QString& password);
// True when the stored value is a hash this program made.
bool isPasswordHash(const QString& stored);
// True when the typed password matches the stored value. A value that is not a hash is a
// password an older installation left in the clear (one the start-up could not replace): it
// matches only the very same text.
bool verifyPassword(const QString& stored, const QString& typed);

// Replaces every clear-text password of 사용자코드 by its hash, each row in place. Returns the
// number of rows replaced; a row that cannot be written keeps its value and is reported to the
// error log. The clear text is trimmed first, as the accounts window stores it.
int hashStoredPasswords(QSqlDatabase db);

} // namespace core
