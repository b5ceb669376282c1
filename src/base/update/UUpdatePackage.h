#pragma once
// Where a downloaded update package is kept and whether it is the one the
// service announced. The name comes from the package address, which the
// program does not control: it is cut to a plain, bounded file name so that
// the package always lands inside the update folder, and a package is kept
// only when its size and digest match the announcement and its signature
// holds. The signature is recorded beside the package (its path and ".sig"),
// so that a package kept for later is checked again before it is offered or
// started. Nothing here runs the package.
#include "base/update/UUpdateSignature.h"

#include <QString>

class TUpdatePackage {
public:
    static constexpr int MaxNameLength = 80;

    // "en_" and the last part of the address's path, with every character
    // other than letters, digits, '.', '-' and '_' turned into '_', no
    // leading dots and at most MaxNameLength characters; "en_update" when
    // nothing is left.
    static QString FileName(const QString& url);
    // The package's path inside folder.
    static QString PathIn(const QString& folder, const QString& url);
    // True when the file has the size (when size > 0) and the MD5 digest.
    static bool Matches(const QString& path, const QString& md5, qint64 size);
    // Matches, and otherwise deletes the file: a package that is not the
    // announced one is never left for anyone to run.
    static bool KeepOnlyIfMatching(const QString& path, const QString& md5, qint64 size);

    // Checks the package's signature and records it beside the package;
    // a package whose signature does not hold is deleted.
    static TUpdateSignature::TVerdict KeepOnlyIfSigned(const QString& path, const QString& version,
                                                       const QString& signatureBase64);
    // Checks a kept package again by its record; version is the one signed.
    static TUpdateSignature::TVerdict VerifyRecorded(const QString& path, QString* version = nullptr);
    // The package and its record.
    static void Remove(const QString& path);
    static QString RecordPath(const QString& path) { return path + QStringLiteral(".sig"); }
};
