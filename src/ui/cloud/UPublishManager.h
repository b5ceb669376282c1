#pragma once
// Publishing a personal cloud project and the dialogs around it: the
// publish-complete dialog with address, QR code and access code, the preview
// options (logo, options, share password in one chain), the review notice
// and the revision history. Replies are read strictly: a publication,
// password change or notice whose reply is incomplete is a failure.
#include "model/cloud/UCloudProjectInfo.h"
#include "ui/sharing/UPublishTypes.h"

#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QWidget;
class TJsonReply;
class TProjectManager;

namespace Rtl {
class TFreeNotifier;
}

class TPublishManager {
public:
    using TDone = std::function<void(const TCloudProjectInfo& info)>;
    using TFail = std::function<void(const QString& message)>;

    explicit TPublishManager(QWidget* parent);
    ~TPublishManager();

    // project: the published project when it is the open one, else nullptr.
    void PublishProject(const TCloudProjectInfo& info, const TProjectManager* project, TDone success, TFail fail);
    void UnPublishProject(const TCloudProjectInfo& info, TDone success, TFail fail);
    void SetSharePassword(const QString& cloudId, const QString& password, std::function<void()> success, TFail fail);
    // project: the published project when it is the open one, else nullptr.
    void ShowPublishCompleteForm(const TCloudProjectInfo& info, TProjectManager* project);
    void ShowReviewForm(const TCloudProjectInfo& info);
    // downloaded: the file of a revision the user chose to open.
    // demoFile: the open project is the built-in demo installed there.
    void ShowReversionForm(const TCloudProjectInfo& info, std::function<void(const QString& file)> downloaded,
                           const QString& demoFile = QString());

    // What the publishing dialogs call.
    TShareSubmitProc SubmitProc();
    TContributorsProc ContributorsProc();
    TNotifyReviewProc NotifyProc();

    // Replaced in tests; modal by default.
    std::function<int(QDialog&)> RunDialog;
    // A reply that says success and holds what success means.
    static bool IsComplete(const TJsonReply& reply);
    static TPublishProjectParam ParamOf(const TCloudProjectInfo& info);

private:
    QWidget* FParent;
    std::unique_ptr<Rtl::TFreeNotifier> FRequests;
};
