/*
 * Turns a request's token into the key its data is kept under, and brings tables that still hold
 * plain tokens to the same form. Both paths look a token up by its digest in the account_tokens
 * table and fall back when no account is found: to the shared quota key for a request, to the
 * token's digest for a stored row.
 */
#include "UserKey.h"
#include "SqliteSnapshot.h"

#include "PasswordHash.h"

#include <QDateTime>
#include <QStringList>

#include <string>

namespace PlvService {

namespace {

// The empty value counts as a key too, so rows kept without a token stay as they are. Values
// already rewritten are recognised by their prefix, which makes a second run of ReplacePlainTokens
// change nothing.
bool IsKey(const QString& value)
{
    return value.isEmpty() || value == QLatin1String("anonymous") || value.startsWith(QLatin1String("sha256:"))
        || value.startsWith(QLatin1String("account:"));
}

bool HasTokenTable(TSqliteDatabase& db)
{
    // SQLite refuses to prepare a query on a table that does not exist, so callers ask here first.
    TSqliteStatement table(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'account_tokens'");
    return table.Step();
}

} // namespace

QString TUserKey::OfToken(const QString& token)
{
    return token.isEmpty() ? QString() : QStringLiteral("sha256:") + TPasswordHash::TokenDigest(token);
}

QString TUserKey::OfAccount(qint64 account)
{
    return QStringLiteral("account:%1").arg(account);
}

QString TUserKey::QuotaKeyOf(TSqliteDatabase& db, const QString& token)
{
    const TSqliteSnapshot snapshot(db);
    if (!token.isEmpty() && HasTokenTable(db)) {
        // A token whose expiry equals the current second no longer counts as live.
        TSqliteStatement owner(db, "SELECT account_id FROM account_tokens WHERE token_digest = ?1 AND expires > ?2");
        if (owner.Bind(1, TPasswordHash::TokenDigest(token)).Bind(2, int64_t(QDateTime::currentSecsSinceEpoch())).Step())
            return OfAccount(owner.ColumnInt(0));
    }
    return QStringLiteral("anonymous");
}

void TUserKey::ReplacePlainTokens(TSqliteDatabase& db, const char* table, const char* column, bool toAccount)
{
    std::lock_guard guard(db.Lock());
    QStringList plain;
    {
        // The values are gathered first and the statement closed with this block, so no read is
        // open on the table while it is updated.
        TSqliteStatement values(db, ("SELECT DISTINCT " + std::string(column) + " FROM " + table).c_str());
        while (values.Step())
            if (!IsKey(values.ColumnText(0)))
                plain << values.ColumnText(0);
    }
    if (plain.isEmpty())
        return;
    TSqliteTransaction transaction(db);
    for (const QString& token : std::as_const(plain)) {
        QString key = OfToken(token);
        if (toAccount && HasTokenTable(db)) {
            // Expiry is not tested here, unlike in QuotaKeyOf: an expired token still tells whose
            // row it was.
            TSqliteStatement owner(db, "SELECT account_id FROM account_tokens WHERE token_digest = ?1");
            if (owner.Bind(1, TPasswordHash::TokenDigest(token)).Step())
                key = OfAccount(owner.ColumnInt(0));
        }
        // Two tokens of one account become the same key. Where the column is unique, OR REPLACE
        // drops the older row in the way instead of failing. SQL cannot bind table or column
        // names, so those must come from the code itself.
        TSqliteStatement update(db, ("UPDATE OR REPLACE " + std::string(table) + " SET " + column + " = ?1 WHERE " + column + " = ?2").c_str());
        update.Bind(1, key).Bind(2, token).Execute();
    }
    transaction.Commit();
}

} // namespace PlvService
