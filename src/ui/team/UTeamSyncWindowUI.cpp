/*
 * Puts the questions, progress and messages of a synchronisation in front of the user, over
 * FWindow where a parent is needed. The two sync questions go through ShowDialog, which shares one
 * flag between them, and they fill their output arguments only after OK. Progress is a sequence:
 * ShowProgress makes the overlay, OfferCancel can then give it a cancel action, and HideProgress
 * takes it off the screen.
 */
#include "ui/team/UTeamSyncWindowUI.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "ui/controls/UFullScreenAlertWindow.h"
#include "ui/controls/UToast.h"
#include "ui/team/FormEnterpriseSyncDlg.h"

#include <QApplication>
#include <QCoreApplication>

TTeamSyncWindowUI::TTeamSyncWindowUI(QWidget* window) : FWindow(window)
{
}

TTeamSyncWindowUI::~TTeamSyncWindowUI() = default;

int TTeamSyncWindowUI::ShowDialog(TFrm_EnterpriseSyncDlg& dialog)
{
    // One copy at a time.
    if (FDialogOpen)
        return mrCancel;
    // Set before exec, which runs its own event loop in which another question can arrive. That
    // second one gets mrCancel without being shown, so its caller sees it as cancelled.
    FDialogOpen = true;
    const int result = dialog.exec();
    FDialogOpen = false;
    return result;
}

bool TTeamSyncWindowUI::AskPush(const QString& projectName, QString& comments)
{
    TFrm_EnterpriseSyncDlg dialog(FWindow);
    dialog.SetSyncState(TEnterpriseSyncState::ssPush);
    dialog.SetProjectName(projectName);
    if (ShowDialog(dialog) != mrOk)
        return false;
    comments = dialog.SyncComments();
    return true;
}

bool TTeamSyncWindowUI::AskSync(const TSyncCheckInfo& info, const QString& projectName, bool& keepMine, QString& comments)
{
    // The dialog is set to the ssSync state and given the check result before it is shown;
    // keepMine is read from it only after OK.
    TFrm_EnterpriseSyncDlg dialog(FWindow);
    dialog.SetSyncState(TEnterpriseSyncState::ssSync);
    dialog.SetSyncCheckInfo(info);
    dialog.SetProjectName(projectName);
    if (ShowDialog(dialog) != mrOk)
        return false;
    keepMine = dialog.IsMineChecked();
    comments = dialog.SyncComments();
    return true;
}

bool TTeamSyncWindowUI::AskYesNo(const QString& text)
{
    return TAlert::YesNo(text) == mrYes;
}

void TTeamSyncWindowUI::ShowProgress(const QString& text)
{
    // A new overlay replaces the previous one, and an earlier cancel action goes with it. User
    // input is left out of the event processing below, so clicks and keys are not handled in the
    // middle of this call.
    FOverlay = std::make_unique<TFullScreenAlertWindow>(FWindow);
    FOverlay->SetPrompt(text, QString());
    FOverlay->setVisible(true);
    // Painted before the long step starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TTeamSyncWindowUI::OfferCancel(std::function<void()> cancel)
{
    if (!FOverlay)
        return;
    FOverlay->OnCancel = std::move(cancel);
    // Tests the stored function, because cancel has been moved from. An empty function switches
    // cancelling off.
    FOverlay->SetCanCancel(bool(FOverlay->OnCancel));
}

void TTeamSyncWindowUI::HideProgress()
{
    // Only hidden: the overlay object stays until the next ShowProgress replaces it.
    if (FOverlay)
        FOverlay->setVisible(false);
}

// On the box still open, else on the window the synchronisation belongs
// to: a toast right after the sync dialog or the typed confirmation closed
// would otherwise land on the box that just went.
void TTeamSyncWindowUI::Toast(const QString& text)
{
    if (text.isEmpty())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    // A modal box that is already hidden is passed over in favour of the window. If that is gone
    // too, the toast is shown without a parent.
    QWidget* on = modal && modal->isVisible() ? modal : FWindow.data();
    if (!on) {
        TToast::ShowToast(text);
        return;
    }
    auto* toast = new TToast(on, text, true, 0);
    toast->show();
    toast->raise();
}

void TTeamSyncWindowUI::Alert(const QString& text)
{
    TAlert::Ok(text);
}

void TTeamSyncWindowUI::ExplainHolding(bool held)
{
    // A reference, so the assignment at the end changes the option itself. Each hint has its own
    // option, and turning one off leaves the other on.
    bool& ask = held ? AppOption()->IsPromptLockPage : AppOption()->IsPromptUnLockPage;
    if (!ask)
        return;
    bool askAgain = true;
    TAlert::PromptAgain(TDialogButtonTypes{TDialogButtonType::BtOk},
                        MessageText(held ? TVellMessageID::msgEnterpriseProjectHelperPageStartEditHint
                                         : TVellMessageID::msgEnterpriseProjectHelperPageEndEditHint),
                        askAgain, QString(), QString());
    // The option is on at this point, so the two differ only when the user turned the hint off.
    // Only then are the options saved.
    if (askAgain == ask)
        return;
    ask = askAgain;
    AppOption()->Save();
}
