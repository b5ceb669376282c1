#pragma once
// The team service's calls around synchronisation: the user's team
// projects, members and contacts, revisions, downloads and removal. Each is
// asynchronous and reports exactly one outcome on the main thread, unless
// its owner dies first, which cancels it silently. A failure carries the
// service's message and code; a reply that cannot be read fails with code
// UnreadableCode. A refused login (1011) is also told to the team manager.
#include "model/team/UTeamProjectInfo.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace Rtl {
class TFreeNotifier;
}

class TSyncManager {
public:
    static constexpr int UnreadableCode = -2;
    // The download arrived but its file could not be written.
    static constexpr int NotWrittenCode = -3;
    static constexpr int TokenRefusedCode = 1011;

    using TFail = std::function<void(const QString& message, int code)>;
    using TProgress = std::function<void(int percent)>;
    using TDone = std::function<void()>;

    static void LoadProjectInfoList(Rtl::TFreeNotifier* owner, std::function<void(const TTeamList<TProjectInfo>&)> success, TFail fail);
    static void GetProjectDownloadURL(Rtl::TFreeNotifier* owner, const QString& syncID, std::function<void(const QString& url)> success,
                                      TFail fail);
    // Downloads a team project archive into target: written beside it under
    // a temporary name, checked to be a team project, then renamed, so that
    // a failed or foreign download never replaces a file.
    static void DownladProject(Rtl::TFreeNotifier* owner, const QString& target, const QString& url,
                               std::function<void(const QString& fileName)> success, TProgress progress, TFail fail);
    static void GetProjectHistoryVersion(Rtl::TFreeNotifier* owner, const QString& syncID,
                                         std::function<void(const TTeamList<TProjectHistoryVersionInfo>&)> success, TFail fail);
    // Downloads a revision of a team project into target as a personal
    // project of its own (a new project ID, no team data), written through a
    // temporary file: a failed download, bytes that are no project
    // (UnreadableCode) or a failed write (NotWrittenCode) leave target as
    // it was.
    static void DownloadHistoryVersion(Rtl::TFreeNotifier* owner, const QString& target, const QString& url,
                                       std::function<void(const QString& fileName)> success, TProgress progress, TFail fail);
    // The bytes as they come; the caller checks them.
    static void DownloadRevision(Rtl::TFreeNotifier* owner, const QString& url, std::function<void(const QByteArray&)> success,
                                 TProgress progress, TFail fail);
    static void GetContributorsInfo(Rtl::TFreeNotifier* owner, const QString& syncID,
                                    std::function<void(const TTeamList<TEnterpriseMemberInfo>&)> success, TFail fail);
    static void GetRecentAddContributorsInfo(Rtl::TFreeNotifier* owner, std::function<void(const TTeamList<TEnterpriseMemberInfo>&)> success,
                                             TFail fail);
    static void AddProjectContributor(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& email,
                                      std::function<void(const QString& email)> success, TFail fail);
    static void RemoveProjectContributor(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& email,
                                         std::function<void(const QString& email)> success, TFail fail);
    // The member's display name in that project.
    static void SetContributorName(Rtl::TFreeNotifier* owner, const QString& syncID, const TEnterpriseMemberInfo& member,
                                   std::function<void(const TEnterpriseMemberInfo&)> success, TFail fail);
    static void RemoveCloudProject(Rtl::TFreeNotifier* owner, const QString& syncID, TDone success, TFail fail);

    // Unpublishes a published project, publishes any other. On success the
    // project's published flag is turned over and its address, access code
    // and password are the reply's; a publication without an address is
    // an unreadable reply. A publication tells a preview still being made
    // (PreviewBuilding) from a ready one, and one the service could not make
    // is a failure. defaultConfig: the user's preview options, which a
    // project published for the first time takes.
    static void PublishedProject(Rtl::TFreeNotifier* owner, const TProjectInfo& project,
                                 std::function<void(const TProjectInfo&)> success, TFail fail,
                                 const QString& defaultConfig = QString());
    // An empty password removes the protection.
    static void ChangeSharePassword(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& password, TDone success,
                                    TFail fail);
    // The published preview's options, as the JSON object the export reads.
    static void SetHTMLConfig(Rtl::TFreeNotifier* owner, const QString& syncID, const QString& configJson, TDone success, TFail fail);
};
