// The main window's options, backups, replace and feedback dialogs, and its
// help pane.
#include "ui/accounts/UUserManager.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "app/FormAppSetting.h"
#include "app/FormMain.h"
#include "app/FormTextSearchAndReplace.h"
#include "app/FormUserFeedback.h"
#include "app/FrameHelp.h"
#include "app/UMainViewToggles.h"
#include "app/UVellBackupUtils.h"

#include <QAction>
#include <QVBoxLayout>

void TFrm_Main::ShowSettingsDialog()
{
    TFrmAppSetting dialog(this);
    dialog.SetPageWorker(PageWorker());
    dialog.SetProjectManager(ProjectManager());
    dialog.SetPageWorkerContainer(WorkContainer());
    // Cleaning started inside the settings goes through the same method as elsewhere in the
    // window, so its dialog opens while this one is still alive.
    dialog.OnCleanBackup = [this] { ShowCleanBackup(); };
    dialog.ConfirmRestoreDefault = [] {
        return TAlert::YesNo(MessageText(TVellMessageID::msgAppSettingConfirmRestoreDefault)) == mrYes;
    };
    dialog.SwitchAppSetting(TSettingType::StPage);
    RunDialog(dialog);
    // The result of RunDialog is ignored, so the toggles are synced however the dialog was closed.
    if (FViewToggles)
        FViewToggles->SyncWithOptions();
}

void TFrm_Main::ShowProjectBackups()
{
    // A chosen backup comes back as a path and is opened by this window; the second callback lets
    // the helper's dialog run through RunDialog like the window's own.
    TBackupUtils::ShowProjectBackups(
        this, ProjectManager(), [this](const QString& path) { OpenProjectFromFile(path, true); },
        [this](QDialog& dialog) { return RunDialog(dialog); });
}

void TFrm_Main::ShowCleanBackup()
{
    TBackupUtils::ShowCleanBackup(this, ProjectManager(), [this](QDialog& dialog) { return RunDialog(dialog); });
}

void TFrm_Main::CheckBackupDiskSize()
{
    TBackupUtils::CheckBackupDiskSizeAndClean(this, [this](QDialog& dialog) { return RunDialog(dialog); });
}

void TFrm_Main::ShowSearchReplace(bool replace)
{
    Q_UNUSED(replace);
    // Only the two objects are checked: a worker with no current page still gets the dialog.
    if (!PageWorker() || !ProjectManager())
        return;
    TFrm_TextSearchAndReplace dialog(this);
    dialog.SetPageWorker(PageWorker());
    dialog.SetProjectManager(ProjectManager());
    RunDialog(dialog);
}

void TFrm_Main::ShowFeedbackDialog()
{
    TUserManager& users = GetUserManager();
    // The login check comes before CurrentUser is read; if it fails, no dialog is built.
    if (!users.CheckLogin(true))
        return;
    TFrm_UserFeedback dialog(this);
    dialog.SetUserInfo(users.CurrentUser());
    RunDialog(dialog);
}

void TFrm_Main::ShowHelpPanel()
{
    SwitchFuncPanel(TFuncPanelType::fpHelp);
}

void TFrm_Main::CreateHelpPanel(QWidget* parent)
{
    // The layout installs itself on the parent, which must not have one yet. Qt's parent ownership
    // frees both layout and frame.
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(0, 0, 0, 0);
    FHelpFrame = new TFrame_Help(parent);
    column->addWidget(FHelpFrame);
    FHelpFrame->OnClose = [this] {
        // Triggering the action runs whatever is connected to it, but does nothing while it is
        // disabled.
        if (QAction* back = Action(QStringLiteral("Act_Display_ProjectPanel")))
            back->trigger();
    };
}
