#pragma once
// Server side of request signing: the digest of the sorted parameters (or of a
// reply's members) and the secret. Must stay byte-for-byte in step with the
// program's signer.
#include <QString>

#include <rapidjson/document.h>

#include <utility>
#include <vector>

namespace PlvService {

using TFieldPairs = std::vector<std::pair<QString, QString>>;

class TRequestSignature {
public:
    static constexpr const char* KSignKey = "sign";
    static constexpr const char* KNonceKey = "nonceStr";

    explicit TRequestSignature(QString secret) : FSecret(std::move(secret)) {}

    // "name=value" of every pair, both trimmed, sorted by UTF-16 code unit and
    // joined with "&". The caller leaves the "sign" pair out.
    static QString UriSource(const TFieldPairs& pairs);
    // The members of a reply object, "sign" at the top level left out.
    static QString JsonSource(const rapidjson::Value& object);

    // The reply object as compact JSON with every object's members sorted by
    // name (bytes of UTF-8), "sign" at the top level left out: strings keep
    // their quotes and escapes, so no two replies share it.
    static QString CanonicalSource(const rapidjson::Value& object);

    // 32 upper-case hex digits of MD5(source "&key=" secret); empty for a
    // blank source or an empty secret.
    QString Sign(const QString& source) const;
    // "c1:" and the digest of the canonical source.
    QString SignCanonical(const rapidjson::Value& object) const;
    // A present, exactly equal signature over the pairs other than "sign".
    bool Verify(const TFieldPairs& pairs) const;

private:
    QString FSecret;
};

} // namespace PlvService
