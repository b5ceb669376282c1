#pragma once
// The key under which the service keeps what belongs to the user of a
// request that needs no account (notice reads, upload usage): never the
// token itself, which would let whoever reads the database act as that
// user, but its digest, as the sessions table keeps it; or the account,
// where the request names one, so that a new login keeps what the last had.
#include "SqliteDatabase.h"

#include <QString>

namespace PlvService {

class TUserKey {
public:
    // "sha256:<digest>" of a token; "" for none (requests without a token share it).
    static QString OfToken(const QString& token);
    static QString OfAccount(qint64 account);
    // The key a quota counts under: the account of a live token, else
    // "anonymous", one quota shared by every request without a live token
    // (made-up tokens included).
    static QString QuotaKeyOf(TSqliteDatabase& db, const QString& token);
    // Rewrites the plain tokens an older data folder kept in table.column
    // into their keys: the account's where the token still names one and
    // toAccount is set, else the token's digest.
    static void ReplacePlainTokens(TSqliteDatabase& db, const char* table, const char* column, bool toAccount);
};

} // namespace PlvService
