/*
 * Puts the synchronisation's messages, questions, waiting state and transfer dialog on the
 * desktop. ShowProgress ties the manager and the dialog together for one modal run: the dialog's
 * callbacks drive the manager, and the manager reports back through its progress view. The main
 * window and the wait panel are held by QPointer, so either reads as null once deleted elsewhere.
 */
#include "ui/cloud/UCloudSyncDisplay.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UDialogTypes.h"
#include "model/cloud/UCloudProjectSyncManager.h"
#include "ui/cloud/FormCloudProgress.h"

#include <QLabel>

void TCloudSyncDisplay::ShowMessage(const QString& text)
{
    TAlert::Ok(text);
}

bool TCloudSyncDisplay::Ask(const QString& text, bool* promptAgain)
{
    int answer = 0;
    if (promptAgain)
        answer = TAlert::PromptAgain(TDialogButtonTypes{TDialogButtonType::BtYes, TDialogButtonType::BtNo}, text, *promptAgain,
                                     QString(), QString());
    else
        answer = TAlert::YesNo(text);
    // Both mrYes and mrOk count as agreement; every other answer is a no.
    return answer == mrYes || answer == mrOk;
}

void TCloudSyncDisplay::ShowWait(bool visible)
{
    if (!visible) {
        // Hiding twice does no harm, as deleting null does nothing. The QPointer clears itself,
        // which lets the next ShowWait(true) build a new panel.
        delete FWaitPanel.data();
        return;
    }
    if (FWaitPanel || !FMainForm)
        return;
    // A veil over the whole window with the checking text, until the reply comes.
    auto* panel = new QLabel(MessageText(TVellMessageID::msgEnterpriseProjectCheckHint), FMainForm);
    panel->setObjectName(QStringLiteral("CloudSyncWaitPanel"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 90); color: white; font-size: 16px;"));
    panel->setGeometry(FMainForm->rect());
    panel->show();
    panel->raise();
    FWaitPanel = panel;
}

void TCloudSyncDisplay::ShowProgress(TCloudProjectSyncManager& manager, TCloudCheckedState state)
{
    TForm_CloudProgress form(FMainForm);
    form.SetCheckedState(state);
    form.SetCloudProjectInfo(manager.ProjectInfo());
    form.SetLocalProjectInfo(manager.LocalInfo());
    // Publishing uploads at once; a download or a conflict is the user's to decide.
    form.SetAutoStart(manager.SyncTrigger() == TSyncTrigger::stPublish && state == TCloudCheckedState::csPush);
    form.OnPull = [&manager] { manager.DoPull(); };
    form.OnPush = [&manager](const QString& comment) { manager.DoPush(comment); };
    form.OnCancelTransfer = [&manager] { manager.CancelTransfer(); };
    manager.SetProgressView(&form);
    FProgressForm = &form;
    form.exec();
    // The form lives on the stack, so both pointers to it are cleared before it goes out of scope.
    FProgressForm = nullptr;
    manager.SetProgressView(nullptr);
}
