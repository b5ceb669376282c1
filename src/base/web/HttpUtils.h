#pragma once
// Request signing: a random nonce and an MD5 signature over the sorted
// parameters and the shared secret; replies carry a signature over their
// sorted JSON members. The local service uses the same classes to check what
// it receives and to sign what it answers.
#include "base/web/TParamHeaders.h"

#include <QString>

class TMD5Signature {
public:
    // Empty when the source is blank or the secret empty; otherwise MD5 of the
    // UTF-8 of source + "&key=" + secret as 32 upper-case hex digits.
    static QString Signature(const QString& source, const QString& secret);
};

class TSortSignatureSource {
public:
    // Ordinal, UTF-16 code unit by code unit, case-sensitive.
    static bool Less(const QString& a, const QString& b);
    // "name=value" of every pair, both trimmed, not URL-encoded; sorted; "&"-joined.
    static QString SortUriSource(const TParamHeaders& params);
    // The sorted source of a JSON reply. An object's first top-level "sign"
    // member is left out and its text goes to signCode (untouched otherwise).
    // Raises EJsonError for text that is no JSON, EPlainError("UnKnown Error.")
    // for JSON that is neither object nor array.
    virtual QString SortJsonSource(const QString& jsonText, QString& signCode) const;
    virtual ~TSortSignatureSource() = default;
};

class TSignature {
public:
    // A secret of our own; by default the shared one of the service settings.
    explicit TSignature(const QString& secret);
    TSignature();

    // A 10-character nonce from the system's cryptographic random source.
    static QString BuildRandcode();
    QString SignatureURI(const TParamHeaders& params) const;
    bool IsValidSignature(const QString& jsonText) const;
    // A reply signed over its canonical form ("c1:" and the digest of its
    // compact JSON with every object's members sorted by name, the top
    // level's "sign" left out): strings keep their quotes and escapes, so
    // the signature holds for this reply only. Replies the program acts on
    // unasked (the update offer) must carry it.
    bool IsValidCanonicalSignature(const QString& jsonText) const;
    static QString CanonicalSource(const QString& jsonText);
    const QString& Secret() const { return FSecret; }

private:
    QString FSecret;
    TSortSignatureSource FSortSource;
};

// Adds "nonceStr" and "sign" (names from the request settings) to params so
// that the signature covers every final pair except "sign" itself.
void SignParameters(TParamHeaders& params, const TSignature& signature);
