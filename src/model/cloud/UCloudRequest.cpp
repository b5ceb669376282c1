/*
 * Packs the arguments of each sync call into named form fields and hands them to the request
 * layer, with numbers and times written as decimal text. IDs, versions and diffs are passed on as
 * given, so keeping them consistent between the check and the following push or pull is up to the
 * caller. Download stands apart: it sends no form and collects the file in memory.
 */
#include "model/cloud/UCloudRequest.h"

#include "base/web/UQuietRequest.h"
#include "base/web/THTTP.h"
#include "base/web/TMemoryDownloader.h"
#include "base/web/UURLHelper.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// Counts from the epoch in UTC whatever zone the time is in, so the local file time and the UTC
// clock in GetSyncInfo can be compared. One day after the epoch gives "86400".
QString Seconds(const QDateTime& time)
{
    return QString::number(time.toSecsSinceEpoch());
}

} // namespace

void TCloudRequest::GetSyncInfo(Rtl::TFreeNotifier* owner, const TPreSync& info, TOnReply success, TOnFail fail)
{
    // The file name itself is not sent; it only serves to read the modification time from disk.
    // Edits not yet saved therefore do not show in updateTime. currentTime is this machine's clock
    // at the moment the request is built.
    const THeaderParams params = {
        MakeHeaderParam(QStringLiteral("title"), info.Title),
        MakeHeaderParam(QStringLiteral("index"), info.IndexJson),
        MakeHeaderParam(QStringLiteral("currentTime"), Seconds(QDateTime::currentDateTimeUtc())),
        MakeHeaderParam(QStringLiteral("updateTime"), Seconds(QFileInfo(info.FileName).lastModified())),
        MakeHeaderParam(QStringLiteral("id"), info.ProjectID),
        MakeHeaderParam(QStringLiteral("version"), QString::number(info.Version)),
    };
    TQuietRequest::Send(owner, TURLHelper::SyncPreSyncURL, params, true, std::move(success), std::move(fail));
}

void TCloudRequest::PushPatch(Rtl::TFreeNotifier* owner, const TPush& push, TOnReply success, TOnFail fail,
                              std::function<void(int percent)> progress)
{
    // PatchFile is a path, and FhFile makes the field a file instead of text, so the patch must be
    // fully written before this call.
    const THeaderParams params = {
        MakeHeaderParam(QStringLiteral("title"), push.Title),
        MakeHeaderParam(QStringLiteral("patch"), push.PatchFile, TFormHeaderType::FhFile),
        MakeHeaderParam(QStringLiteral("id"), push.ProjectID),
        MakeHeaderParam(QStringLiteral("diff"), push.DiffJson),
        MakeHeaderParam(QStringLiteral("message"), push.Comment),
        MakeHeaderParam(QStringLiteral("version"), QString::number(push.Version)),
        MakeHeaderParam(QStringLiteral("pageCount"), QString::number(push.PageCount)),
    };
    // The progress handler may be empty, as it is by default, and is passed on in that state too.
    TQuietRequest::Send(owner, TURLHelper::SyncPushURL, params, true, std::move(success), std::move(fail), std::move(progress));
}

void TCloudRequest::PullPatch(Rtl::TFreeNotifier* owner, const QString& title, const QString& projectId, const QString& diffJson,
                              qint64 version, TOnReply success, TOnFail fail)
{
    // The same fields as in a push, less the patch, message and page count: here the diff names
    // what is wanted, and no file goes up.
    const THeaderParams params = {
        MakeHeaderParam(QStringLiteral("title"), title),
        MakeHeaderParam(QStringLiteral("id"), projectId),
        MakeHeaderParam(QStringLiteral("diff"), diffJson),
        MakeHeaderParam(QStringLiteral("version"), QString::number(version)),
    };
    TQuietRequest::Send(owner, TURLHelper::SyncPullURL, params, true, std::move(success), std::move(fail));
}

void TCloudRequest::CheckProjectExist(Rtl::TFreeNotifier* owner, const QString& title, const QString& projectId, TOnReply success,
                                      TOnFail fail)
{
    const THeaderParams params = {MakeHeaderParam(QStringLiteral("title"), title), MakeHeaderParam(QStringLiteral("id"), projectId)};
    TQuietRequest::Send(owner, TURLHelper::SyncExistsURL, params, true, std::move(success), std::move(fail));
}

void TCloudRequest::RequestDownloadURL(Rtl::TFreeNotifier* owner, const QString& cloudId, TOnReply success, TOnFail fail)
{
    TQuietRequest::Send(owner, TURLHelper::SyncDownloadURL, {MakeHeaderParam(QStringLiteral("ID"), cloudId)}, false, std::move(success),
         std::move(fail));
}

void TCloudRequest::Download(Rtl::TFreeNotifier* owner, const QString& url, TOnData success, std::function<void(const QString&)> fail,
                             TOnProgress progress)
{
    // The pointer is not kept and nothing here deletes the object; its lifetime hangs on the owner
    // it is given. The failure handler receives a message only, without the code the other calls
    // report.
    auto* download = new TMemoryDownloader(owner);
    download->Download(url, std::move(success), std::move(fail), std::move(progress));
}
