#pragma once
// Asks the service for a newer version and downloads its package. The
// request is signed so that the reply comes signed, and the reply is taken
// only whole (see TUpdateEntity). The package is written through a
// temporary file into the update folder under a sanitised name and kept
// only when its size and digest match the announcement and its signature
// by the release key holds (see TUpdateSignature). Nothing here runs the
// package. Destroying the checker, or CancelDownload, cancels what is
// under way and no callback runs afterwards.
#include "base/update/UUpdateEntity.h"
#include "platform/rtl/TFreeNotifier.h"

#include <QString>

#include <functional>

class TFileDownloader;

class TUpdateChecker : public Rtl::TFreeNotifier {
public:
    // Failed: no answer, or the service refused; Unverified: an answer
    // whose signature does not hold (the connection worked, but the answer
    // cannot be trusted); BadReply: a signed answer that is not well formed.
    enum class TOutcome { UpToDate, Newer, Failed, BadReply, Unverified };
    // The most a package of unannounced size may be.
    static constexpr qint64 MaxPackageBytes = 1024ll * 1024 * 1024;
    struct TCheckResult {
        TOutcome Outcome = TOutcome::Failed;
        // Why, for the log.
        QString Detail;
        // A refusal's own message from the service, if any.
        QString ServiceMessage;
    };
    using TCheckDone = std::function<void(const TCheckResult&)>;
    using TProgress = std::function<void(int percent)>;
    // Why the last download gave no package.
    enum class TFailure { None, Transfer, Mismatch, Unsigned, Forged };
    // ok: path is the verified package; otherwise detail says what failed
    // (for the log; LastFailure says it for the user).
    using TDownloadDone = std::function<void(bool ok, const QString& pathOrDetail)>;

    // url: the update check's address (by default the service's, as the
    // endpoint table gives it at each check).
    explicit TUpdateChecker(QString url = {});
    ~TUpdateChecker() override;

    void Check(const QString& runningVersion, TCheckDone done);
    const TUpdateEntity& Entity() const { return FEntity; }

    void Download(const QString& folder, TProgress progress, TDownloadDone done);
    void CancelDownload();
    bool IsDownloading() const { return FDownloader != nullptr; }
    TFailure LastFailure() const { return FLastFailure; }

    // Tests check replies with their own secret.
    void SetSignatureCheck(TUpdateEntity::TSignatureCheck check) { FSignatureCheck = std::move(check); }

private:
    // Reports a package that matched its announcement once its signature
    // holds; otherwise it is gone and the failure says why.
    void FinishVerified(const QString& target, const TUpdateEntity& announced, const TDownloadDone& done);
    void Fail(TFailure failure, const QString& detail, const TDownloadDone& done);

    QString FURL;
    TUpdateEntity FEntity;
    TUpdateEntity::TSignatureCheck FSignatureCheck;
    TFileDownloader* FDownloader = nullptr;
    TFailure FLastFailure = TFailure::None;
};
