/*
 * Turns each request about a team project into one network call, and its reply into one typed
 * callback. Ordinary calls go through Send, which reports a refused login to the team manager
 * before the caller's own failure handler; the file transfers use TMemoryDownloader and bypass
 * that step. List replies pass through ListReader, which parts a readable list from an unreadable
 * reply. No state is kept between calls: the handlers are captured by value, since a reply arrives
 * after the method has returned. Success and failure handlers may be empty, and each is tested
 * before it is called.
 */
#include "model/team/USyncManager.h"

#include "base/texts/UMessageID.h"
#include "base/web/THTTP.h"
#include "base/web/TMemoryDownloader.h"
#include "base/web/UQuietRequest.h"
#include "base/web/UURLHelper.h"
#include "model/document/UPersonalArchive.h"
#include "model/document/UProjectManager.h"
#include "model/team/UTeamManager.h"

#include <QBuffer>

namespace {

// The wrapper is passed on even when the caller gave no failure handler, so a refused login still
// reaches the team manager. That call comes first: by the time fail runs the manager already
// knows, and fail still gets the same message and the code 1011.
void Send(Rtl::TFreeNotifier* owner, const QString& url, const THeaderParams& params, bool post, THTTP::TOnSuccess success,
          TSyncManager::TFail fail)
{
    TQuietRequest::Send(owner, url, params, post, std::move(success), [fail](const QString& message, int code) {
        if (code == TSyncManager::TokenRefusedCode)
            TTeamManager::Instance().CredentialsRefused();
        if (fail)
            fail(message, code);
    });
}

void FailUnreadable(const TSyncManager::TFail& fail)
{
    if (fail)
        fail(MessageText(TVellMessageID::msgTeamReplyUnreadable), TSyncManager::UnreadableCode);
}

// A list reply: the reader's result, or a failure when it could not read it.
template <class T, class TReader>
THTTP::TOnSuccess ListReader(TReader read, std::function<void(const TTeamList<T>&)> success, TSyncManager::TFail fail)
{
    // An empty optional from the reader means a reply it could not read. An optional that holds a
    // list is a success, even if the list has no items.
    return [read, success, fail](const TJsonReply& reply) {
        const std::optional<TTeamList<T>> list = read(reply);
        if (!list)
            FailUnreadable(fail);
        else if (success)
            success(*list);
    };
}

// The caller gives the key because the calls differ in its spelling: some send ID, others id.
THeaderParams IdParam(const QString& key, const QString& syncID)
{
    return {MakeHeaderParam(key, syncID)};
}

// Takes its own copy because QBuffer needs a non-const array to point at; with Qt's implicit
// sharing the data is not duplicated while it is only read.
bool IsTeamArchive(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return TProjectManager::ValidateEnterpriseFileFormat(&buffer);
}

} // namespace

void TSyncManager::LoadProjectInfoList(Rtl::TFreeNotifier* owner, std::function<void(const TTeamList<TProjectInfo>&)> success, TFail fail)
{
    // A project the service lists is the user's again, whatever it refused before.
    auto listed = [success = std::move(success)](const TTeamList<TProjectInfo>& list) {
        TTeamManager::Instance().ForgetRefusals(list.Items);
        if (success)
            success(list);
    };
    Send(owner, TeamURL.ProjectList(), {}, false, ListReader<TProjectInfo>(&TTeamReplies::Projects, std::move(listed), fail), fail);
}

void TSyncManager::GetProjectDownloadURL(Rtl::TFreeNotifier* owner, const QString& syncID, std::function<void(const QString&)> success,
                                         TFail fail)
{
    Send(owner, TeamURL.ProjectDownloadByID(), IdParam(QStringLiteral("ID"), syncID), false,
         [success, fail](const TJsonReply& reply) {
             const QString url = reply.S(QStringLiteral("payload")).trimmed();
             // The payload must be a JSON string with more than spaces in it. The kind is tested
             // on the member itself, so a number or an object is refused whatever text S gives for
             // it.
             if (url.isEmpty() || !reply.Member(QStringLiteral("payload")).IsString())
                 FailUnreadable(fail);
             else if (success)
                 success(url);
         },
         fail);
}

void TSyncManager::DownladProject(Rtl::TFreeNotifier* owner, const QString& target, const QString& url,
                                  std::function<void(const QString&)> success, TProgress progress, TFail fail)
{
    auto* download = new TMemoryDownloader(owner);
    download->Download(
        url,
        [target, success, fail](const QByteArray& data) {
            // The whole download is in memory and is checked before the disk is touched, so bytes
            // that are no team project, such as an error page sent in place of the file, leave
            // target as it was.
            if (!IsTeamArchive(data)) {
                if (fail)
                    fail(MessageText(TVellMessageID::msgRequestFileDownloadError), UnreadableCode);
                return;
            }
            // An exception must not leave this callback, as Qt's event loop does not support one
            // passing through it. A failed write therefore becomes an ordinary failure, here with
            // code 1, the same as a failed transfer.
            try {
                TProjectManager::WriteFileSafely(target, data);
            } catch (const std::exception&) {
                if (fail)
                    fail(MessageText(TVellMessageID::msgRequestFileDownloadError), 1);
                return;
            }
            if (success)
                success(target);
        },
        [fail](const QString&) {
            if (fail)
                fail(MessageText(TVellMessageID::msgRequestFileDownloadError), 1);
        },
        std::move(progress));
}

void TSyncManager::GetProjectHistoryVersion(Rtl::TFreeNotifier* owner, const QString& syncID,
                                            std::function<void(const TTeamList<TProjectHistoryVersionInfo>&)> success, TFail fail)
{
    Send(owner, TeamURL.ProjectRevisions(), IdParam(QStringLiteral("ID"), syncID), false,
         ListReader<TProjectHistoryVersionInfo>(&TTeamReplies::Revisions, std::move(success), fail), fail);
}

void TSyncManager::DownloadRevision(Rtl::TFreeNotifier* owner, const QString& url, std::function<void(const QByteArray&)> success,
                                    TProgress progress, TFail fail)
{
    auto* download = new TMemoryDownloader(owner);
    download->Download(
        url,
        [success](const QByteArray& data) {
            if (success)
                success(data);
        },
        [fail](const QString&) {
            if (fail)
                fail(MessageText(TVellMessageID::msgRequestFileDownloadError), 1);
        },
        std::move(progress));
}

// Builds on DownloadRevision and adds the check and the write. The codes tell the three failures
// apart: 1 for the transfer, UnreadableCode for bytes that are no project, NotWrittenCode for the
// disk.
void TSyncManager::DownloadHistoryVersion(Rtl::TFreeNotifier* owner, const QString& target, const QString& url,
                                          std::function<void(const QString&)> success, TProgress progress, TFail fail)
{
    DownloadRevision(
        owner, url,
        [target, success, fail](const QByteArray& data) {
            // Only a readable project is written, as a project of its own.
            const std::optional<QByteArray> personal = TPersonalArchive::PersonalCopy(data);
            if (!personal) {
                if (fail)
                    fail(MessageText(TVellMessageID::msgRequestFileDownloadError), UnreadableCode);
                return;
            }
            try {
                TProjectManager::WriteFileSafely(target, *personal);
            } catch (const std::exception&) {
                if (fail)
                    fail(MessageText(TVellMessageID::msgRequestFileDownloadError), NotWrittenCode);
                return;
            }
            if (success)
                success(target);
        },
        std::move(progress), fail);
}

void TSyncManager::GetContributorsInfo(Rtl::TFreeNotifier* owner, const QString& syncID,
                                       std::function<void(const TTeamList<TEnterpriseMemberInfo>&)> success, TFail fail)
{
    Send(owner, TURLHelper::CoProjectContributorsURL, IdParam(QStringLiteral("id"), syncID), false,
         ListReader<TEnterpriseMemberInfo>(&TTeamReplies::Members, std::move(success), fail), fail);
}

void TSyncManager::GetRecentAddContributorsInfo(Rtl::TFreeNotifier* owner,
                                                std::function<void(const TTeamList<TEnterpriseMemberInfo>&)> success, TFail fail)
{
    Send(owner, TURLHelper::UserContactsURL, {}, false, ListReader<TEnterpriseMemberInfo>(&TTeamReplies::Members, std::move(success), fail),
         fail);
}

void TSyncManager::AddProjectContributor(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& email,
                                         std::function<void(const QString&)> success, TFail fail)
{
    // The reply's content is not read: a success hands back the email that was asked for, so that
    // a caller with several requests under way can tell which one ended.
    Send(owner, TURLHelper::CoProjectAddContributorURL, {MakeHeaderParam(QStringLiteral("id"), syncID), MakeHeaderParam(QStringLiteral("email"), email)},
         true,
         [success, email](const TJsonReply&) {
             if (success)
                 success(email);
         },
         fail);
}

void TSyncManager::RemoveProjectContributor(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& email,
                                            std::function<void(const QString&)> success, TFail fail)
{
    Send(owner, TURLHelper::CoProjectRemoveContributorURL,
         {MakeHeaderParam(QStringLiteral("id"), syncID), MakeHeaderParam(QStringLiteral("email"), email)}, true,
         [success, email](const TJsonReply&) {
             if (success)
                 success(email);
         },
         fail);
}

void TSyncManager::SetContributorName(Rtl::TFreeNotifier* owner, const QString& syncID, const TEnterpriseMemberInfo& member,
                                      std::function<void(const TEnterpriseMemberInfo&)> success, TFail fail)
{
    // Only the email, which names the member, and the new name are sent. On success the caller
    // gets back the member as passed in, not a record read from the reply.
    Send(owner, TeamURL.SetMemberName(),
         {MakeHeaderParam(QStringLiteral("id"), syncID), MakeHeaderParam(QStringLiteral("email"), member.FEmail),
          MakeHeaderParam(QStringLiteral("name"), member.FName)},
         true,
         [success, member](const TJsonReply&) {
             if (success)
                 success(member);
         },
         fail);
}

void TSyncManager::PublishedProject(Rtl::TFreeNotifier* owner, const TProjectInfo& project,
                                    std::function<void(const TProjectInfo&)> success, TFail fail, const QString& defaultConfig)
{
    // The direction follows the flag in the caller's project, not the service's state: with
    // IsPublished true the call unpublishes, with false it publishes. The lambda below tests its
    // own captured copy, so the reply is judged by the request that was sent.
    const QString url = project.IsPublished ? TeamURL.ProjectUnPublishe() : TeamURL.ProjectPublishe();
    THeaderParams params = IdParam(QStringLiteral("id"), project.ID);
    if (!project.IsPublished && !defaultConfig.isEmpty())
        params.append(MakeHeaderParam(QStringLiteral("config"), defaultConfig));
    Send(owner, url, params, true,
         [project, success, fail](const TJsonReply& reply) {
             const QString shareURL = reply.S(QStringLiteral("ShareURL")).trimmed();
             // Taking a project offline needs no address, so only a publication is refused for
             // lack of one.
             if (!project.IsPublished && shareURL.isEmpty())
                 return FailUnreadable(fail);
             // A service that does not say is taken as one whose preview is ready.
             const QString preview = reply.S(QStringLiteral("previewState"));
             // This comes before any setter runs, so a failed preview leaves the project's views
             // showing the state they had.
             if (!project.IsPublished && preview == QLatin1String("failed")) {
                 if (fail)
                     fail(MessageText(TVellMessageID::msgCloudPublishPreviewFailed), UnreadableCode);
                 return;
             }
             // Every view of the project follows each change (the copy
             // shares the project's events).
             TProjectInfo changed = project;
             changed.QRCodeURL = reply.S(QStringLiteral("URL"));
             // Either sign is enough: a reply with a Password but no HasPassword still counts as
             // protected, and so does one with HasPassword alone, though no password text is known
             // then.
             changed.HasPassword = reply.B(QStringLiteral("HasPassword")) || !reply.S(QStringLiteral("Password")).isEmpty();
             changed.SetIsPublished(!project.IsPublished);
             changed.SetKey(reply.S(QStringLiteral("Key")));
             changed.SetShareURL(shareURL);
             changed.SetPassword(reply.S(QStringLiteral("Password")));
             // Stays false after an unpublish whatever the reply says, and after a publication
             // whose reply has no previewState.
             changed.PreviewBuilding = !project.IsPublished && preview == QLatin1String("building");
             if (success)
                 success(changed);
         },
         fail);
}

void TSyncManager::ChangeSharePassword(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& password, TDone success,
                                       TFail fail)
{
    Send(owner, TeamURL.ProjectSetSharePassword(),
         {MakeHeaderParam(QStringLiteral("id"), syncID), MakeHeaderParam(QStringLiteral("password"), password)}, true,
         [success](const TJsonReply&) {
             if (success)
                 success();
         },
         fail);
}

// configJson is passed on as text without being parsed, so its form is up to the caller.
void TSyncManager::SetHTMLConfig(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& configJson, TDone success, TFail fail)
{
    Send(owner, TeamURL.ProjectOnlineConfig(),
         {MakeHeaderParam(QStringLiteral("ID"), syncID), MakeHeaderParam(QStringLiteral("config"), configJson)}, true,
         [success](const TJsonReply&) {
             if (success)
                 success();
         },
         fail);
}

void TSyncManager::RemoveCloudProject(Rtl::TFreeNotifier* owner, const QString& syncID, TDone success, TFail fail)
{
    Send(owner, TeamURL.ProjectDelete(), IdParam(QStringLiteral("id"), syncID), true,
         [success](const TJsonReply&) {
             if (success)
                 success();
         },
         fail);
}
