/*
 * Sends publishing requests for a cloud project and runs the dialogs that offer them. Each request
 * is bound to FRequests and answers later, so its handlers hold copies of the arguments; a reply
 * goes through IsComplete before success is reported. The dialogs do not know the request layer:
 * they receive callables from SubmitProc, ContributorsProc and NotifyProc that lead back to this
 * manager. Every dialog is started through RunDialog, whose result decides whether a downloaded
 * revision is passed on.
 */
#include "ui/cloud/UPublishManager.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/cloud/UCloudProjectList.h"
#include "model/cloud/UCloudPublishRequest.h"
#include "platform/rtl/TFreeNotifier.h"
#include "ui/cloud/FormCloudRevisions.h"
#include "ui/htmloptions/UVellDescriptor.h"
#include "ui/sharing/FormReleaseAlert.h"
#include "ui/sharing/FormSendReview.h"

#include <QDialog>
#include <QStringList>

namespace {

// The position in the list is cast to the enum, so the names must stay in the order of
// TVellPlatform: "MtWeb" is at index 2 and gives TVellPlatform(2). An unknown or empty name falls
// back to MtMobile.
TVellPlatform PlatformValue(const QString& name)
{
    static const QStringList names{QStringLiteral("MtMobile"), QStringLiteral("MtPad"), QStringLiteral("MtWeb"),
                                   QStringLiteral("MtDesktop"), QStringLiteral("MtBlank"), QStringLiteral("MtCustom")};
    const int index = names.indexOf(name);
    return index < 0 ? TVellPlatform::MtMobile : TVellPlatform(index);
}

// The request layer's failures and a reply that lacks its code alike.
TCloudPublishRequest::TOnFail FailWith(TPublishManager::TFail fail)
{
    // Adapts a one-argument failure callback to the request layer: the number is dropped, an empty
    // message becomes the general text, and an unset callback is tolerated.
    return [fail = std::move(fail)](const QString& message, int) {
        if (fail)
            fail(message.isEmpty() ? MessageText(TVellMessageID::msgFailedtoSubmitData) : message);
    };
}

} // namespace

// A replacement for RunDialog must return a QDialog result code, because ShowReversionForm
// compares it with QDialog::Accepted.
TPublishManager::TPublishManager(QWidget* parent)
    : RunDialog([](QDialog& dialog) { return dialog.exec(); }), FParent(parent), FRequests(std::make_unique<Rtl::TFreeNotifier>())
{
}

TPublishManager::~TPublishManager() = default;

// Only an object whose code is the integer 0 passes. A reply without a code is a failure, not a
// silent success, and so is one with code 5.
bool TPublishManager::IsComplete(const TJsonReply& reply)
{
    return reply.IsObject() && reply.Member(QStringLiteral("code")).IsInteger() && reply.I(QStringLiteral("code"), -1) == 0;
}

TPublishProjectParam TPublishManager::ParamOf(const TCloudProjectInfo& info)
{
    TPublishProjectParam param = MakePublishProjectParam(info.ID, info.Key, info.ShareURL, PlatformValue(info.Platform), info.Password, info.ShareURL);
    // HasPassword can be set while the password text is empty, so either sign is enough to show
    // the project as protected.
    param.HasPassword = info.HasPassword || !info.Password.isEmpty();
    param.PreviewBuilding = info.PreviewBuilding;
    return param;
}

void TPublishManager::PublishProject(const TCloudProjectInfo& info, const TProjectManager* project, TDone success, TFail fail)
{
    // A project published for the first time looks as the user's preview
    // options say, in the frame of its own run-mode shell.
    const QString defaults = THtmlOptions::OnlineDefaults(project, PlatformValue(info.Platform)).ToJSONString();
    TCloudPublishRequest::Publish(FRequests.get(), info.ID, [info, success, fail](const TJsonReply& reply) {
        // Starts as a copy of the request's info, so what ReadPublishReply does not set keeps its
        // value.
        TCloudProjectInfo published = info;
        QString error;
        // IsComplete is tested first, so a refused reply never reaches ReadPublishReply and error
        // is still empty below. With code 7 and message "queue full" the user reads "queue full".
        // A reply without a code reads as 0 there, is not taken for a refusal, and ends in the
        // incomplete-reply text.
        if (!IsComplete(reply) || !TCloudProjectList::ReadPublishReply(reply, published, error)) {
            // A refusal says why (no preview could be made, the account's
            // previews are queued up): the user reads the service's reason.
            if (error.isEmpty() && reply.IsObject() && reply.I(QStringLiteral("code"), 0) != 0)
                error = reply.S(QStringLiteral("message"));
            if (fail)
                fail(error.isEmpty() ? MessageText(TVellMessageID::msgCloudPublishReplyIncomplete) : error);
            return;
        }
        if (success)
            success(published);
    }, FailWith(fail), defaults);
}

void TPublishManager::UnPublishProject(const TCloudProjectInfo& info, TDone success, TFail fail)
{
    TCloudPublishRequest::Unpublish(FRequests.get(), info.ID, [info, success, fail](const TJsonReply& reply) {
        if (!IsComplete(reply)) {
            if (fail)
                fail(MessageText(TVellMessageID::msgFailedtoSubmitData));
            return;
        }
        // The share address and key end with the publication; the rest, the project ID included,
        // is handed back unchanged.
        TCloudProjectInfo unpublished = info;
        unpublished.PublishedState = false;
        unpublished.ShareURL.clear();
        unpublished.Key.clear();
        if (success)
            success(unpublished);
    }, FailWith(fail));
}

void TPublishManager::SetSharePassword(const QString& cloudId, const QString& password, std::function<void()> success, TFail fail)
{
    TCloudPublishRequest::SetSharePassword(FRequests.get(), cloudId, password, [success, fail](const TJsonReply& reply) {
        if (!IsComplete(reply)) {
            if (fail)
                fail(MessageText(TVellMessageID::msgFailedtoSubmitData));
            return;
        }
        if (success)
            success();
    }, FailWith(fail));
}

// The callable keeps a pointer to this manager, so it must not be called after the manager is
// gone. The success and failure passed to it must be set, since the steps call them without a
// test.
TShareSubmitProc TPublishManager::SubmitProc()
{
    // Logo, then options, then password: a failure ends the chain with its
    // message; the steps before it stay done.
    return [this](const THtmlOptions& options, const QString& projectID, const std::optional<QString>& password,
                  std::function<void()> success, TPublishFailure failure) {
        // The nested handlers copy options, project ID and callbacks because they run after this
        // call has returned. The logo goes first since its address is part of the options JSON
        // that the next step sends.
        TCloudPublishRequest::UploadImage(FRequests.get(), options.BrowserIcon, [=, this](const TJsonReply& logo) {
            if (!IsComplete(logo))
                return failure(MessageText(TVellMessageID::msgFailedtoSubmitData));
            THtmlOptions withLogo = options;
            withLogo.LogoURL = logo.S(QStringLiteral("URL"));
            TCloudPublishRequest::SetHtmlConfig(FRequests.get(), projectID, withLogo.ToJSONString(), [=, this](const TJsonReply& saved) {
                if (!IsComplete(saved))
                    return failure(MessageText(TVellMessageID::msgFailedtoSubmitData));
                // No value means the password is left alone and the chain is finished. An empty
                // string is a value and is still sent.
                if (!password)
                    return success();
                SetSharePassword(projectID, *password, success, failure);
            }, FailWith(failure));
        }, FailWith(failure));
    };
}

TContributorsProc TPublishManager::ContributorsProc()
{
    // The first argument is ignored: the contacts are requested without it, so the answer does not
    // depend on it.
    return [this](const QString&, std::function<void(const QStringList&)> success, TPublishFailure failure) {
        TCloudPublishRequest::Contacts(FRequests.get(), std::move(success), FailWith(std::move(failure)));
    };
}

TNotifyReviewProc TPublishManager::NotifyProc()
{
    return [this](const QString& projectID, const QString& emails, const QString& content, std::function<void()> success,
                  TPublishFailure failure) {
        TCloudPublishRequest::NotifyReview(FRequests.get(), projectID, emails, content, [success, failure](const TJsonReply& reply) {
            if (!IsComplete(reply))
                return failure(MessageText(TVellMessageID::msgFailedtoSubmitData));
            success();
        }, FailWith(failure));
    };
}

void TPublishManager::ShowPublishCompleteForm(const TCloudProjectInfo& info, TProjectManager* project)
{
    TFrm_ReleaseAlert dialog(FParent);
    dialog.ProjectManager = project;
    dialog.SubmitProc = SubmitProc();
    dialog.ContributorsProc = ContributorsProc();
    dialog.NotifyProc = NotifyProc();
    // Hands on the manager's own runner, so a replacement set here reaches this dialog as well.
    dialog.RunDialog = RunDialog;
    dialog.ProjectTitle = info.Name;
    dialog.SetPublication(ParamOf(info));
    RunDialog(dialog);
}

void TPublishManager::ShowReviewForm(const TCloudProjectInfo& info)
{
    TFormSendReview dialog(FParent);
    dialog.Project = {info.ID, info.Name, info.Password, info.ShareURL, false};
    dialog.ContributorsProc = ContributorsProc();
    dialog.NotifyProc = NotifyProc();
    RunDialog(dialog);
}

void TPublishManager::ShowReversionForm(const TCloudProjectInfo& info, std::function<void(const QString& file)> downloaded,
                                        const QString& demoFile)
{
    TFrm_CloudProjectInfoDlg dialog(FParent);
    dialog.SetProject(info.ID, info.Name);
    dialog.SetDemoFile(demoFile);
    // Acceptance alone is not enough: without a file name there is nothing to open, and downloaded
    // is not called.
    if (RunDialog(dialog) == QDialog::Accepted && downloaded && !dialog.ProjectFileName().isEmpty())
        downloaded(dialog.ProjectFileName());
}
