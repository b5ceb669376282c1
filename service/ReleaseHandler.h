#pragma once
// "/software/checkNewerVersionForVellupV2": the newest release above the
// version the program runs, with the notes of every release in between; and
// the package files of the releases.
#include "PackageSigner.h"
#include "ReleaseStore.h"
#include "RequestFields.h"
#include "ServiceReply.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace PlvService {

class TReleaseHandler {
public:
    // baseUrl gives the service's address ("http://host:port/v5").
    TReleaseHandler(TReleaseStore& store, const TPackageSigner& signer, QString packageFolder,
                    std::function<QString()> baseUrl)
        : FStore(store), FSigner(signer), FPackageFolder(std::move(packageFolder)), FBaseUrl(std::move(baseUrl))
    {
    }

    // Query "version": three numbers. No newer release: code 0 without "value".
    // The offered package is announced with its signature when the service
    // has a release key.
    TServiceReply Check(const TRequestFields& fields);
    // The bytes of a release's package; none for a name no release has or
    // a file that is missing.
    std::optional<QByteArray> Package(const QString& fileName);

    static constexpr const char* PackagePath = "/software/package/";

private:
    TReleaseStore& FStore;
    const TPackageSigner& FSigner;
    QString FPackageFolder;
    std::function<QString()> FBaseUrl;
};

} // namespace PlvService
