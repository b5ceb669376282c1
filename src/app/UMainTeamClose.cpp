#include "app/UMainTeamClose.h"

#include "app/UMainDocumentHost.h"
#include "app/UMainProjectHost.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UDialogTypes.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/team/UTeamProjectSync.h"
#include "ui/controls/UToast.h"

#include <QEventLoop>
#include <QPointer>

// One close waiting for its synchronisation. Shared with the closures the
// synchronisation keeps, which may outlive the wait.
struct TMainTeamClose::TWait {
    bool Finished = false;
    bool Synced = false;
    QPointer<QEventLoop> Loop;

    void End()
    {
        Finished = true;
        if (Loop)
            Loop->quit();
    }
};

TMainTeamClose::TMainTeamClose(IMainProjectHost& project, IMainDocumentHost& document, TSyncOf syncOf)
    : FProject(project), FDocument(document), FSyncOf(std::move(syncOf))
{
    FProject.SetTeamCloseHook([this] { return MayClose(); });
}

TMainTeamClose::~TMainTeamClose()
{
    FProject.SetTeamCloseHook(nullptr);
    ProjectGone();
}

bool TMainTeamClose::MayClose()
{
    TProjectManager* manager = FDocument.ProjectManager();
    TTeamProjectSync* sync = FSyncOf();
    if (!manager || !sync || !manager->Document())
        return true;
    // Closing now would drop the running synchronisation halfway; the
    // project stays open until it ended (a close already waiting for it
    // goes on by itself).
    if (FWait || sync->SyncOperationState() == TEnterpriseProjectSyncOperation::psoSync) {
        if (!FWait)
            TToast::ShowToast(MessageText(TVellMessageID::msgTeamSyncAlreadyRunning));
        return false;
    }
    const TVellEnterpriseParam& team = manager->Document()->EnterpriseParams();
    if (team.SyncID().isEmpty()) {
        if (!AskUser(MessageText(TVellMessageID::msgEnterpriseProjectClosePushQuery)))
            return true;
        // The upload runs on with the project open: its first upload makes
        // the user the holder of every page, which closing would undo.
        sync->EnterpriseSync();
        return false;
    }
    if (!team.IsModified() || !AskUser(MessageText(TVellMessageID::msgEnterpriseProjectCloseSyncQuery)))
        return true;
    return SyncAndWait(*manager, *sync);
}

void TMainTeamClose::ProjectGone()
{
    if (FWait)
        FWait->End();
}

bool TMainTeamClose::AskUser(const QString& text) const
{
    bool promptAgain = AppOption()->IsPromptSyncWithClose;
    if (!promptAgain)
        return false;
    const int answer = TAlert::PromptAgain(TDialogButtonTypes{TDialogButtonType::BtYes, TDialogButtonType::BtNo}, text,
                                           promptAgain, QString(), QString());
    if (AppOption()->IsPromptSyncWithClose != promptAgain) {
        AppOption()->IsPromptSyncWithClose = promptAgain;
        AppOption()->Save();
    }
    return answer == mrYes;
}

// The synchronisation runs its close procedure, in place of reloading the
// project, only when it succeeded; the window's close goes on from here
// then, so that quitting, opening or creating another project follow it.
bool TMainTeamClose::SyncAndWait(TProjectManager& manager, TTeamProjectSync& sync)
{
    auto wait = std::make_shared<TWait>();
    FWait = wait;
    manager.SetCloseProc([wait] { wait->Synced = true; });
    // Whoever waited on the synchronisation's end before is still told.
    std::function<void()> before = sync.OnFinished;
    sync.OnFinished = [before, wait] {
        if (before)
            before();
        wait->End();
    };
    QEventLoop loop;
    wait->Loop = &loop;
    if (!sync.EnterpriseSync())
        wait->End();
    if (!wait->Finished)
        loop.exec();
    FWait.reset();
    // A project kept open synchronises later as usual, reloaded afterwards.
    if (FDocument.ProjectManager() == &manager)
        manager.SetCloseProc(nullptr);
    return wait->Synced;
}
