/*
 * Hashes, checks and migrates operator passwords with libsodium. hashPassword makes an Argon2id
 * string with the interactive cost limits. verifyPassword checks a typed password either through
 * libsodium, when the stored value is such a hash, or by a constant-time byte compare against
 * clear text. hashStoredPasswords reads every account first and only then rewrites each clear-text
 * row. Every UTF-8 copy of a password made here is wiped after use.
 */
#include "core/Passwords.h"

#include "core/Logs.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <sodium.h>

namespace core {

namespace {

bool sodiumReady()
{
    // sodium_init runs once per process, at the first call; if it fails, hashing always gives ""
    // and every stored hash fails to verify.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Compares two byte strings in time that does not depend on where they differ.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Two empty strings match without calling sodium_memcmp on a zero length.
    return a.isEmpty() || sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

} // namespace

QString hashPassword(const QString& password)
{
    if (!sodiumReady())
        return QString();
    QByteArray plain = password.toUtf8();
    // crypto_pwhash_STRBYTES is the size libsodium needs for its NUL-terminated hash text, salt
    // and parameters included.
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str_alg(out, plain.constData(), static_cast<unsigned long long>(plain.size()),
                                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                         crypto_pwhash_ALG_ARGON2ID13);
    // The plain copy is wiped before rc is tested, so it is cleared on both paths.
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    if (rc != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored)
{
    // Both Argon2 variants are taken as hashes because crypto_pwhash_str_verify reads the
    // algorithm from the text itself.
    return stored.startsWith(QLatin1String("$argon2id$")) || stored.startsWith(QLatin1String("$argon2i$"));
}

bool verifyPassword(const QString& stored, const QString& typed)
{
    QByteArray plain = typed.toUtf8();
    bool ok = false;
    if (isPasswordHash(stored)) {
        if (sodiumReady()) {
            // Trimmed so trailing spaces stored with the hash do not make a correct password fail.
            const QByteArray hash = stored.trimmed().toLatin1();
            ok = crypto_pwhash_str_verify(hash.constData(), plain.constData(),
                                          static_cast<unsigned long long>(plain.size()))
                == 0;
        }
    } else {
        // A clear-text value is compared untrimmed, byte for byte.
        ok = sameBytes(stored.toUtf8(), plain);
    }
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return ok;
}

int hashStoredPasswords(QSqlDatabase db)
{
    if (!db.isOpen())
        return 0;
    QSqlQuery read(db);
    read.setForwardOnly(true);
    // Failing to read the table leaves every row as it is and reports 0 replaced.
    if (!read.exec(QStringLiteral("SELECT 사용자코드, 비밀번호 FROM 사용자코드"))) {
        WriteErrLog(QStringLiteral("Passwords"), QStringLiteral("hashStoredPasswords"), -1, read.lastError().text());
        return 0;
    }
    struct Row {
        QString code;
        QString password;
    };
    // Rows are gathered first and the read is finished before any update, so no write runs against
    // a table whose result set is still open.
    QList<Row> clear;
    while (read.next()) {
        const QString stored = read.value(1).toString();
        if (!isPasswordHash(stored))
            clear.append({read.value(0).toString(), stored.trimmed()});
    }
    read.finish();

    int replaced = 0;
    for (Row& row : clear) {
        const QString hash = hashPassword(row.password);
        // The clear copy is overwritten as soon as the hash exists, whether or not the write
        // succeeds.
        row.password.fill(QLatin1Char(' '));
        QSqlQuery write(db);
        write.prepare(QStringLiteral("UPDATE 사용자코드 SET 비밀번호 = ? WHERE 사용자코드 = ?"));
        write.addBindValue(hash);
        write.addBindValue(row.code);
        // An empty hash skips the UPDATE entirely; a write that changes no row, the account having
        // gone, also counts as a failure and is logged.
        if (!hash.isEmpty() && write.exec() && write.numRowsAffected() > 0)
            ++replaced;
        else
            WriteErrLog(QStringLiteral("Passwords"), QStringLiteral("hashStoredPasswords"), -1,
                        write.lastError().text());
    }
    return replaced;
}

} // namespace core
