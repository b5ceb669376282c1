/*
 * Turns each team operation into a request through TQuietRequest and its reply into one call of
 * the completion. Pull, merge and push have a second stage: the reply only names a file, and the
 * completion waits until TMemoryDownloader has fetched it or failed. Most request errors pass
 * through Failure, which decides between the service's own message and a fixed text. The
 * completions of Check, GetPages, Merge and Push are called without a test and must be set; the
 * other calls accept an empty one.
 */
#include "model/team/UEnterpriseSync.h"

#include "base/web/UQuietRequest.h"
#include "base/texts/UMessageID.h"
#include "base/web/THTTP.h"
#include "base/web/TMemoryDownloader.h"
#include "base/web/UURLHelper.h"
#include "model/team/UTeamArchive.h"
#include "model/team/UTeamProjectInfo.h"

#include <QDateTime>

namespace {

using TFixedText = TVellMessageID;

// A call that got no reply at all says the service cannot be reached; one
// whose reply was unusable reports code 1 and the operation's text; a reply
// with a code reports that code and its message.
TEnterpriseCallBackInfo Failure(const QString& message, int code, TFixedText fixed)
{
    // Tested first, so a missing connection gives the same text for every operation, whatever
    // message came with it.
    if (code == THTTP::RequestFailedCode)
        return {1, MessageText(TVellMessageID::msgUserNetworkUnreachable)};
    // A reply without a message also loses its code: an error 7 with an empty text is reported as
    // code 1 with the operation's fixed text.
    if (code == THTTP::ReplyParseFailedCode || message.isEmpty())
        return {1, MessageText(fixed)};
    return {code, message};
}

// The pull and merge replies name a patch, or a whole index when the patch is empty.
void DownloadNamed(Rtl::TFreeNotifier* owner, const TJsonReply& reply, TVellEnterpriseSync::TDownloadProc done)
{
    const TJsonReply payload = reply.Member(QStringLiteral("payload"));
    const QString patch = payload.S(QStringLiteral("patch"));
    // The patch wins when both are named. isIndex tells the caller which of the two the bytes are,
    // since the data itself is passed on unexamined.
    const QString url = patch.isEmpty() ? payload.S(QStringLiteral("index")) : patch;
    const bool isIndex = patch.isEmpty();
    // With neither named there is nothing to fetch. That is reported as code 0 with empty data, so
    // a caller must not take code 0 as proof that data came.
    if (url.isEmpty()) {
        done({}, false, {0, QString()});
        return;
    }
    // The second request gets the same owner as the first, because the rule that a dying owner
    // cancels the call silently covers both stages.
    auto* download = new TMemoryDownloader(owner);
    download->Download(
        url,
        [done, isIndex](const QByteArray& data) { done(data, isIndex, {0, MessageText(TVellMessageID::msgEnterpriseProjectSyncSucceedHint)}); },
        [done, isIndex](const QString&) { done({}, isIndex, {1, MessageText(TVellMessageID::msgEnterpriseProjectDownloadFailedHint)}); });
}

// The common part of locking and unlocking, which differ only in address and failure text. The
// completion gets the caller's original pageIDs back, not the cleaned list that was sent.
void SendPages(Rtl::TFreeNotifier* owner, const QString& url, const QString& syncID, const QString& pageIDs,
               TVellEnterpriseSync::TPagesProc done, TFixedText failText)
{
    const std::optional<QStringList> ids = TVellEnterpriseSync::CleanPageIDs(pageIDs);
    // A malformed ID and a list with no IDs at all are both refused. The completion then runs
    // before this function returns, unlike the outcomes of a request, so a caller must be ready
    // for it at once.
    if (!ids || ids->isEmpty()) {
        if (done)
            done(pageIDs, {1, MessageText(failText)});
        return;
    }
    TQuietRequest::Send(owner, url, {MakeHeaderParam(QStringLiteral("id"), syncID), MakeHeaderParam(QStringLiteral("pageIDs"), ids->join(QLatin1Char(',')))},
         true,
         [done, pageIDs](const TJsonReply&) {
             if (done)
                 done(pageIDs, {0, QString()});
         },
         [done, pageIDs, failText](const QString& message, int code) {
             if (done)
                 done(pageIDs, Failure(message, code, failText));
         });
}

} // namespace

// One bad ID discards the whole list, so a request never goes out for just some of the pages asked
// for. With valid IDs X and Y, "X, ,Y" gives X and Y; a text of only commas and blanks gives an
// empty list, which is not the same as nothing.
std::optional<QStringList> TVellEnterpriseSync::CleanPageIDs(const QString& pageIDs)
{
    QStringList ids;
    for (const QString& part : pageIDs.split(QLatin1Char(','))) {
        const QString id = part.trimmed();
        if (id.isEmpty())
            continue;
        if (!TTeamArchive::IsNodeID(id))
            return std::nullopt;
        ids << id;
    }
    return ids;
}

// On success the info carries the reply's own message beside code 0, so a text there is no sign of
// failure.
void TVellEnterpriseSync::Check(Rtl::TFreeNotifier* owner, const QString& indexFile, const QString& syncID, TCheckProc done)
{
    TQuietRequest::Send(owner, TURLHelper::CoProjectCheckURL,
         {MakeHeaderParam(QStringLiteral("file"), indexFile, TFormHeaderType::FhFile), MakeHeaderParam(QStringLiteral("id"), syncID)}, true,
         [done](const TJsonReply& reply) { done(reply.Member(QStringLiteral("payload")), {0, reply.S(QStringLiteral("message"))}); },
         [done](const QString& message, int code) {
             // Code 2 goes to the caller as it came, even with an empty message, which Failure
             // would turn into code 1. A caller can therefore tell this answer from the other
             // failures.
             done(TJsonReply(), code == 2 ? TEnterpriseCallBackInfo{2, message}
                                          : Failure(message, code, TVellMessageID::msgEnterpriseProjectCheckSyncInfoFailedHint));
         });
}

// A failure also reports false for hasNewer, so the caller has to look at the info's code before
// taking false as "up to date".
void TVellEnterpriseSync::CheckNewVersion(Rtl::TFreeNotifier* owner, const QString& syncID, int version, TNewVersionProc done)
{
    TQuietRequest::Send(owner, TURLHelper::CoProjectHasNewerVersionURL,
         {MakeHeaderParam(QStringLiteral("id"), syncID), MakeHeaderParam(QStringLiteral("version"), QString::number(version))}, false,
         [done](const TJsonReply& reply) {
             if (done)
                 done(reply.Member(QStringLiteral("payload")).B(QStringLiteral("hasNewerVersion")), {0, QString()});
         },
         [done](const QString& message, int code) {
             if (done)
                 done(false, Failure(message, code, TVellMessageID::msgEnterpriseProjectCheckSyncInfoFailedHint));
         });
}

// The request's success is not yet the caller's: DownloadNamed reads the reply and completes the
// call, possibly after a further download. A failed request reports isIndex as false, which then
// says nothing about the kind of data.
void TVellEnterpriseSync::GetPages(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& comments, const QString& choose,
                                   int baseVersion, const QString& diffFile, TDownloadProc done)
{
    TQuietRequest::Send(owner, TURLHelper::CoProjectPullURL,
         {MakeHeaderParam(QStringLiteral("id"), syncID), MakeHeaderParam(QStringLiteral("message"), comments),
          MakeHeaderParam(QStringLiteral("baseVersion"), QString::number(baseVersion)), MakeHeaderParam(QStringLiteral("choose"), choose),
          MakeHeaderParam(QStringLiteral("diff"), diffFile, TFormHeaderType::FhFile)},
         true, [owner, done](const TJsonReply& reply) { DownloadNamed(owner, reply, done); },
         [done](const QString& message, int code) {
             done({}, false, Failure(message, code, TVellMessageID::msgEnterpriseProjectGetPagesFailedHint));
         });
}

// Works like GetPages, with the patch file sent beside the diff. The two files are told apart by
// their field names, "file" for the patch and "diff" for the diff.
void TVellEnterpriseSync::Merge(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& comments, const QString& choose,
                                int baseVersion, const QString& diffFile, const QString& patchFile, TDownloadProc done)
{
    TQuietRequest::Send(owner, TURLHelper::CoProjectMergeURL,
         {MakeHeaderParam(QStringLiteral("id"), syncID), MakeHeaderParam(QStringLiteral("message"), comments),
          MakeHeaderParam(QStringLiteral("baseVersion"), QString::number(baseVersion)), MakeHeaderParam(QStringLiteral("choose"), choose),
          MakeHeaderParam(QStringLiteral("diff"), diffFile, TFormHeaderType::FhFile),
          MakeHeaderParam(QStringLiteral("file"), patchFile, TFormHeaderType::FhFile)},
         true, [owner, done](const TJsonReply& reply) { DownloadNamed(owner, reply, done); },
         [done](const QString& message, int code) {
             done({}, false, Failure(message, code, TVellMessageID::msgEnterpriseProjectMergeFailedHint));
         });
}

// The sync ID handed to the completion shows how far a failed push came. It is empty when the
// request failed or its reply was unusable, and filled when the service took the project but the
// index could not be downloaded.
void TVellEnterpriseSync::Push(Rtl::TFreeNotifier* owner, const QString& comments, const QString& projectFile, TPushProc done)
{
    // Shared by the failures after the request itself has succeeded; there is no service message
    // for them, so the fixed text is used.
    const auto failed = [done](const QString& syncID) {
        done(syncID, {}, {1, MessageText(TVellMessageID::msgEnterpriseProjectUploadFailedHint)});
    };
    TQuietRequest::Send(owner, TURLHelper::CoProjectPushURL,
         {MakeHeaderParam(QStringLiteral("file"), projectFile, TFormHeaderType::FhFile), MakeHeaderParam(QStringLiteral("message"), comments)},
         true,
         [owner, done, failed](const TJsonReply& reply) {
             const TJsonReply payload = reply.Member(QStringLiteral("payload"));
             const QString syncID = payload.S(QStringLiteral("projectID"));
             const QString url = payload.S(QStringLiteral("indexURL"));
             // Without the index the upload cannot be finished here: a failure, never silence.
             if (url.isEmpty() || !TTeamArchive::IsNodeID(syncID)) {
                 // The ID is withheld even if only the address is missing, so the caller does not
                 // see this as a push that got as far as the download.
                 failed(QString());
                 return;
             }
             auto* download = new TMemoryDownloader(owner);
             download->Download(
                 url,
                 [done, syncID](const QByteArray& data) {
                     done(syncID, data, {0, MessageText(TVellMessageID::msgEnterpriseProjectSyncSucceedHint)});
                 },
                 [failed, syncID](const QString&) { failed(syncID); });
         },
         [done](const QString& message, int code) {
             done(QString(), {}, Failure(message, code, TVellMessageID::msgEnterpriseProjectUploadFailedHint));
         });
}

// On any failure the completion gets no list at all. That means the locks are unknown, and must
// not be read as no page being locked.
void TVellEnterpriseSync::GetPagesLockInfo(Rtl::TFreeNotifier* owner, const QString& syncID, TLocksProc done)
{
    TQuietRequest::Send(owner, TURLHelper::CoProjectGetLocksURL, {MakeHeaderParam(QStringLiteral("id"), syncID)}, false,
         [done](const TJsonReply& reply) {
             const std::optional<QList<TEnterprisePageLockInfo>> locks = TTeamReplies::Locks(reply);
             if (!locks) {
                 if (done)
                     done(std::nullopt, Failure(QString(), THTTP::ReplyParseFailedCode,
                                                TVellMessageID::msgEnterpriseProjectGetLockInfoFailedHint));
                 return;
             }
             if (done)
                 done(*locks, {0, QString()});
         },
         [done](const QString& message, int code) {
             if (done)
                 done(std::nullopt, Failure(message, code, TVellMessageID::msgEnterpriseProjectGetLockInfoFailedHint));
         });
}

// The list is checked in SendPages, so a refused one completes before this returns.
void TVellEnterpriseSync::LockPage(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& pageIDs, TPagesProc done)
{
    SendPages(owner, TURLHelper::CoProjectLockURL, syncID, pageIDs, std::move(done), TVellMessageID::msgEnterpriseProjectLockPageFailedHint);
}

void TVellEnterpriseSync::UnLockPage(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& pageIDs, TPagesProc done)
{
    SendPages(owner, TURLHelper::CoProjectFreeLockURL, syncID, pageIDs, std::move(done),
              TVellMessageID::msgEnterpriseProjectUnLockPageFailedHint);
}

// Sends only the project's sync ID and no page IDs, so there is no list to clean and the
// completion cannot tell which pages were freed.
void TVellEnterpriseSync::FreeUserAllLockPages(Rtl::TFreeNotifier* owner, const QString& syncID, TInfoProc done)
{
    TQuietRequest::Send(owner, TURLHelper::CoProjectFreeAllURL, {MakeHeaderParam(QStringLiteral("id"), syncID)}, true,
         [done](const TJsonReply&) {
             if (done)
                 done({0, QString()});
         },
         [done](const QString& message, int code) {
             if (done)
                 done({1, message});
         });
}
