/*
 * Connects the publishing and review dialogs with the requests behind them. The three Proc methods
 * return functions that the dialogs call; each starts its requests with FRequests as their owner
 * and reports through the callbacks it was given. ShowPublished and ShowReview build a dialog,
 * give it those functions and run it through RunDialog. The returned functions hold a pointer to
 * this manager, so they must not be called after it is gone.
 */
#include "ui/team/UTeamPublishManager.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/cloud/UCloudPublishRequest.h"
#include "model/team/USyncManager.h"
#include "platform/rtl/TFreeNotifier.h"
#include "ui/htmloptions/UVellDescriptor.h"
#include "ui/sharing/FormReleaseAlert.h"
#include "ui/sharing/FormSendReview.h"

#include <QDialog>
#include <QStringList>

namespace {

// Drops the error code and passes on the message, or a general text when the message is empty, so
// the receiver has something to show. Without a receiver the failure passes silently.
TCloudPublishRequest::TOnFail PublishFailWith(TPublishFailure fail)
{
    return [fail = std::move(fail)](const QString& message, int) {
        if (fail)
            fail(message.isEmpty() ? MessageText(TVellMessageID::msgFailedtoSubmitData) : message);
    };
}

// The same treatment as PublishFailWith, for requests that go through TSyncManager.
TSyncManager::TFail TeamFailWith(TPublishFailure fail)
{
    return [fail = std::move(fail)](const QString& message, int) {
        if (fail)
            fail(message.isEmpty() ? MessageText(TVellMessageID::msgFailedtoSubmitData) : message);
    };
}

// A number outside the range from 0 to MtCustom becomes 0, so -1 and MtCustom + 1 both end up as
// the platform with value 0.
TVellPlatform TeamPlatform(int platform)
{
    return TVellPlatform(platform >= 0 && platform <= int(TVellPlatform::MtCustom) ? platform : 0);
}

} // namespace

TTeamPublishManager::TTeamPublishManager(QWidget* parent)
    : RunDialog([](QDialog& dialog) { return dialog.exec(); }), FParent(parent), FRequests(std::make_unique<Rtl::TFreeNotifier>())
{
}

// Defined here because the header only forward-declares Rtl::TFreeNotifier, and deleting FRequests
// needs the complete type.
TTeamPublishManager::~TTeamPublishManager() = default;

TPublishProjectParam TTeamPublishManager::ParamOf(const TProjectInfo& project)
{
    TPublishProjectParam param =
        MakePublishProjectParam(project.ID, project.Key, project.ShareURL, TeamPlatform(project.Platform), project.Password, project.ShareURL);
    param.IsTeamProject = true;
    // Either sign is enough: a password text without the flag counts, and so does the flag when
    // the text itself is empty.
    param.HasPassword = project.HasPassword || !project.Password.isEmpty();
    param.PreviewBuilding = project.PreviewBuilding;
    return param;
}

QString TTeamPublishManager::DefaultConfig(int platform, const TProjectManager* manager)
{
    return THtmlOptions::OnlineDefaults(manager, TeamPlatform(platform)).ToJSONString();
}

// Does not look at whether the project is published now; the default options go along in either
// direction.
void TTeamPublishManager::TogglePublished(const TProjectInfo& project, const TProjectManager* manager, TDone success, TFail fail)
{
    TSyncManager::PublishedProject(FRequests.get(), project, std::move(success), TeamFailWith(std::move(fail)),
                                   DefaultConfig(project.Platform, manager));
}

TShareSubmitProc TTeamPublishManager::SubmitProc()
{
    // Logo, then options, then password: a failure ends the chain with its
    // message; the steps before it stay done.
    return [this](const THtmlOptions& options, const QString& projectID, const std::optional<QString>& password,
                  std::function<void()> success, TPublishFailure failure) {
        // The inner functions copy the options, password and callbacks, because the replies may
        // come after this call has returned and its arguments are gone.
        TCloudPublishRequest::UploadImage(FRequests.get(), options.BrowserIcon, [=, this](const TJsonReply& logo) {
            THtmlOptions withLogo = options;
            // The options are sent only after the upload, because they have to contain the address
            // the upload returned.
            withLogo.LogoURL = logo.S(QStringLiteral("URL"));
            TSyncManager::SetHTMLConfig(FRequests.get(), projectID, withLogo.ToJSONString(), [=, this] {
                // An untouched password field leaves the publication's password as it is.
                if (!password)
                    return success();
                TSyncManager::ChangeSharePassword(FRequests.get(), projectID, *password, success, TeamFailWith(failure));
            }, TeamFailWith(failure));
        }, PublishFailWith(failure));
    };
}

TContributorsProc TTeamPublishManager::ContributorsProc()
{
    // The project's members first, then the user's recent contacts.
    return [this](const QString& projectID, std::function<void(const QStringList&)> success, TPublishFailure failure) {
        TSyncManager::GetContributorsInfo(FRequests.get(), projectID, [=, this](const TTeamList<TEnterpriseMemberInfo>& members) {
            QStringList emails;
            // Duplicates are found regardless of case and the first spelling stays: after a member
            // "Ann", a contact "ann" is not added. Members therefore win over contacts.
            for (const TEnterpriseMemberInfo& member : members.Items)
                if (!emails.contains(member.FEmail, Qt::CaseInsensitive))
                    emails << member.FEmail;
            // The list is copied into the callback, which is mutable so that it can append the
            // contacts. If this second request fails, only the failure is reported and the members
            // already gathered are not delivered.
            TCloudPublishRequest::Contacts(FRequests.get(), [emails, success](const QStringList& contacts) mutable {
                for (const QString& email : contacts)
                    if (!emails.contains(email, Qt::CaseInsensitive))
                        emails << email;
                if (success)
                    success(emails);
            }, PublishFailWith(failure));
        }, TeamFailWith(failure));
    };
}

TNotifyReviewProc TTeamPublishManager::NotifyProc()
{
    return [this](const QString& projectID, const QString& emails, const QString& content, std::function<void()> success,
                  TPublishFailure failure) {
        TCloudPublishRequest::NotifyReview(FRequests.get(), projectID, emails, content, [success](const TJsonReply&) {
            if (success)
                success();
        }, PublishFailWith(failure));
    };
}

void TTeamPublishManager::ShowPublished(const TProjectInfo& project, TProjectManager* manager)
{
    TFrm_ReleaseAlert dialog(FParent);
    dialog.ProjectManager = manager;
    dialog.SubmitProc = SubmitProc();
    dialog.ContributorsProc = ContributorsProc();
    dialog.NotifyProc = NotifyProc();
    // Passed on so that dialogs opened from this one are run the same way, including a replacement
    // set by a test.
    dialog.RunDialog = RunDialog;
    dialog.ProjectTitle = project.Title;
    dialog.SetPublication(ParamOf(project));
    RunDialog(dialog);
}

void TTeamPublishManager::ShowReview(const TProjectInfo& project)
{
    TFormSendReview dialog(FParent);
    dialog.Project = {project.ID, project.Title, project.Password, project.ShareURL, true};
    dialog.ContributorsProc = ContributorsProc();
    dialog.NotifyProc = NotifyProc();
    // The dialog is a local object, so RunDialog has to return only when the dialog is finished
    // with.
    RunDialog(dialog);
}
