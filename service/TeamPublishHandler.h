#pragma once
// Publishing team projects: "/coprojectsync/publish", "unpublish",
// "setpassword" and "config". A team project is published the way a cloud
// project is (the same share addresses, access codes, password digests and
// previews) and keeps its publication in the same table; its row there is
// the negated team project row, so it never meets a cloud project's. Every
// member of the project may publish it and change its publication.
#include "AccountStore.h"
#include "PreviewBuilder.h"
#include "PublishHandler.h"
#include "PublishStore.h"
#include "RequestFields.h"
#include "ServiceReply.h"
#include "TeamProjectHandler.h"
#include "TeamStore.h"

#include <optional>
#include <variant>

namespace PlvService {

class TTeamPublishHandler {
public:
    TTeamPublishHandler(TTeamStore& teams, TTeamProjectHandler& teamProjects, TAccountStore& accounts, TPublishStore& publications,
                        TPreviewBuilder& previews, TPublishHandler& cloud);

    static qint64 PublicationRow(qint64 teamRow) { return -teamRow; }

    TServiceReply Publish(const TRequestFields& fields);
    TServiceReply Unpublish(const TRequestFields& fields);
    TServiceReply SetPassword(const TRequestFields& fields);
    TServiceReply Config(const TRequestFields& fields);

    // After a member's merge made a new revision: a published project's
    // preview follows it, and the reply tells the preview's state beside it.
    // The merge never waits for the export: a sync is no publication.
    void Refresh(const TTeamProject& project, TServiceReply& reply);

    // For the project list and review notices.
    TTeamListedPublication Listed(qint64 teamRow);
    std::optional<qint64> MemberPublicationRow(const TRequestFields& fields, qint64 account);
    // The project is gone: so are its publication, preview and notices.
    void Forget(qint64 teamRow);

private:
    using TMember = std::variant<TTeamProject, TServiceReply>;
    TMember MemberProject(const TRequestFields& fields, const QString& idKey);
    // wait: as the service's --preview-wait says; else only queued.
    std::optional<QString> BuildPreview(const TTeamProject& project, bool wait = true);
    void AddPublication(TServiceReply& reply, const TPublication& publication);

    TTeamStore& FTeams;
    TTeamProjectHandler& FTeamProjects;
    TAccountStore& FAccounts;
    TPublishStore& FPublications;
    TPreviewBuilder& FPreviews;
    TPublishHandler& FCloud;
};

} // namespace PlvService
