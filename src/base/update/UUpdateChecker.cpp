/*
 * Asks the update service for a release and fetches its package in two separate steps that share
 * FEntity. Check stores the verified reply there, and Download refuses to start until a check has
 * left a version and a web address in it. A fetched or already present package passes the size and
 * digest test first and the signature test in FinishVerified second. The results arrive through
 * the callbacks, and FDownloader is set just while a transfer is under way.
 */
#include "base/update/UUpdateChecker.h"

#include "base/update/UUpdatePackage.h"
#include "base/update/UUpdateSignature.h"
#include "base/web/TFileDownloader.h"
#include "base/web/THttpRequest.h"
#include "base/web/UURLHelper.h"

#include <QDir>
#include <QSysInfo>

TUpdateChecker::TUpdateChecker(QString url) : FURL(std::move(url))
{
}

TUpdateChecker::~TUpdateChecker()
{
    // Requests tied to this object are cancelled by its free notification.
    CancelDownload();
    NotifyFreeing();
}

void TUpdateChecker::Check(const QString& runningVersion, TCheckDone done)
{
    // The service's address is read at each check: the endpoint table is
    // built (and may be rebuilt) after the checker is made.
    auto* request = new THttpRequest(FURL.isEmpty() ? TURLHelper::CheckNewerVersionURL : FURL);
    request->SetSignatureMode(TSignatureMode::smSignParameterAndContent);
    request->AddParameter(QStringLiteral("name"), QStringLiteral("Plotvane"));
    request->AddParameter(QStringLiteral("version"), runningVersion);
    request->AddParameter(QStringLiteral("platform"), QStringLiteral("linux"));
    request->AddParameter(QStringLiteral("clientversion"), runningVersion);
    // "x86_64" contains "64" and is sent as x64; "i386" does not and is sent as x86.
    request->AddParameter(QStringLiteral("architecture"),
                          QSysInfo::currentCpuArchitecture().contains(QLatin1String("64")) ? QStringLiteral("x64")
                                                                                             : QStringLiteral("x86"));
    request->AddFreeNotifySelf(this);
    request->SetOnLoadSuccess([this, runningVersion, done](const QString& body) {
        // ParseWebSource tests the signature as well, but reports a mismatch as a plain false.
        // Testing it here first is what separates Unverified from BadReply.
        if (!TUpdateEntity::SignatureHolds(body, FSignatureCheck)) {
            done({TOutcome::Unverified, QStringLiteral("reply signature does not match"), {}});
            return;
        }
        QString detail;
        QString refusal;
        // Parsed into a local entity, so a refused or malformed reply leaves the release of an
        // earlier check in FEntity.
        TUpdateEntity reply;
        if (!reply.ParseWebSource(body, detail, &refusal, FSignatureCheck)) {
            done({refusal.isEmpty() ? TOutcome::BadReply : TOutcome::Failed, detail, refusal});
            return;
        }
        FEntity = reply;
        // A reply that offers nothing has an empty Version, which IsNewerThan answers with false,
        // so it ends as UpToDate.
        done({FEntity.IsNewerThan(runningVersion) ? TOutcome::Newer : TOutcome::UpToDate, {}, {}});
    });
    request->SetOnLoadFailed([request, done](THttpError) {
        done({request->ReplyUnverified() ? TOutcome::Unverified : TOutcome::Failed, request->ErrorText(), {}});
    });
    request->Start();
}

void TUpdateChecker::Download(const QString& folder, TProgress progress, TDownloadDone done)
{
    // One transfer at a time: a new call drops the one under way before it resets the failure.
    CancelDownload();
    FLastFailure = TFailure::None;
    if (FEntity.Version.isEmpty() || !TUpdateEntity::IsWebAddress(FEntity.DownloadURL)) {
        Fail(TFailure::Transfer, QStringLiteral("no verified release to download"), done);
        return;
    }
    QDir().mkpath(folder);
    const QString target = TUpdatePackage::PathIn(folder, FEntity.DownloadURL);
    // An earlier download of the same package is used as it is.
    if (TUpdatePackage::Matches(target, FEntity.MD5, FEntity.Size)) {
        FinishVerified(target, FEntity, done);
        return;
    }
    auto* downloader = new TFileDownloader(FEntity.DownloadURL);
    downloader->SetSavePath(target);
    // A name of our own choosing, never another one the download picks.
    downloader->SetAutoRename(false);
    // The announced size bounds what is written: a server that sends more
    // is stopped at once instead of filling the disk.
    downloader->SetMaxReplyBytes(FEntity.Size > 0 ? FEntity.Size : MaxPackageBytes);
    downloader->AddFreeNotifySelf(this);
    FDownloader = downloader;
    // A copy, because a Check that finishes during the transfer may replace FEntity; the file has
    // to be judged by the release it was requested for.
    const TUpdateEntity announced = FEntity;
    downloader->SetOnProgressProc([progress](int percent) {
        if (progress)
            progress(percent);
    });
    downloader->SetOnComplete([this, target, announced, done](TDownloader&) {
        // Cleared before the result is reported, so that IsDownloading is already false inside the
        // callback and a new Download from there does not cancel this finished one.
        FDownloader = nullptr;
        if (TUpdatePackage::KeepOnlyIfMatching(target, announced.MD5, announced.Size))
            FinishVerified(target, announced, done);
        else
            Fail(TFailure::Mismatch, QStringLiteral("the package does not match its size and digest; it was deleted"),
                 done);
    });
    downloader->SetOnFailed([this, done](TDownloader&) {
        FDownloader = nullptr;
        Fail(TFailure::Transfer, QStringLiteral("the download failed"), done);
    });
    downloader->Start();
}

void TUpdateChecker::FinishVerified(const QString& target, const TUpdateEntity& announced, const TDownloadDone& done)
{
    switch (TUpdatePackage::KeepOnlyIfSigned(target, announced.Version, announced.Signature)) {
    case TUpdateSignature::TVerdict::Valid:
        done(true, target);
        return;
    case TUpdateSignature::TVerdict::Unsigned:
        Fail(TFailure::Unsigned, QStringLiteral("the package came without a signature; it was deleted"), done);
        return;
    case TUpdateSignature::TVerdict::Forged:
        Fail(TFailure::Forged, QStringLiteral("the package's signature does not hold; it was deleted"), done);
        return;
    // A file that cannot be read back says nothing about its signature, so it counts as a failed
    // transfer and not as a forgery.
    case TUpdateSignature::TVerdict::Unreadable:
        Fail(TFailure::Transfer, QStringLiteral("the package could not be read back; it was deleted"), done);
        return;
    }
}

void TUpdateChecker::Fail(TFailure failure, const QString& detail, const TDownloadDone& done)
{
    // Set before the callback runs, because the callback may ask LastFailure for the reason.
    FLastFailure = failure;
    done(false, detail);
}

void TUpdateChecker::CancelDownload()
{
    if (FDownloader) {
        TFileDownloader* downloader = FDownloader;
        // The member is cleared before Cancel, so code that runs during the cancelling no longer
        // sees a download in progress.
        FDownloader = nullptr;
        downloader->Cancel();
    }
}
