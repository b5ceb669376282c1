#pragma once
// Publishing a team project and the dialogs around it: the publication
// dialog with address, QR code and access code, its preview options (logo,
// options, share password in one chain), and the review notice, whose
// addresses start from the project's members and the user's recent
// contacts. Requests are cancelled when the manager goes.
#include "model/team/UTeamProjectInfo.h"
#include "ui/sharing/UPublishTypes.h"

#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QWidget;
class TProjectManager;

namespace Rtl {
class TFreeNotifier;
}

class TTeamPublishManager {
public:
    using TDone = std::function<void(const TProjectInfo& project)>;
    using TFail = std::function<void(const QString& message)>;

    explicit TTeamPublishManager(QWidget* parent);
    ~TTeamPublishManager();

    // Publishes the project, or unpublishes it when it is published.
    // manager: the project when it is the open one, else nullptr.
    void TogglePublished(const TProjectInfo& project, const TProjectManager* manager, TDone success, TFail fail);
    // manager: the published project when it is the open one, else nullptr.
    void ShowPublished(const TProjectInfo& project, TProjectManager* manager);
    void ShowReview(const TProjectInfo& project);

    // What the publishing dialogs call.
    TShareSubmitProc SubmitProc();
    TContributorsProc ContributorsProc();
    TNotifyReviewProc NotifyProc();

    static TPublishProjectParam ParamOf(const TProjectInfo& project);
    // The user's preview options for a project of that platform, which a
    // first publication takes: a phone's frame (of the open project's own
    // run-mode shell when manager is given), the player's tool bar.
    static QString DefaultConfig(int platform, const TProjectManager* manager);

    // Replaced in tests; modal by default.
    std::function<int(QDialog&)> RunDialog;

private:
    QWidget* FParent;
    std::unique_ptr<Rtl::TFreeNotifier> FRequests;
};
