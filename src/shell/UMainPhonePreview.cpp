/*
 * Runs the mobile preview for the main window: the run action starts it, a change of the project
 * refreshes it, and Stop or the destructor ends it. FModule does the work.
 */
#include "shell/UMainPhonePreview.h"

#include "PCommon/Pages/UProjectManager.h"
#include "PCommon/Sharing/UPreviewProject.h"
#include "editor/UVellPageWorker.h"
#include "shell/FormMain.h"

#include <QAction>

bool TMainPhonePreview::IsPhonePlatform(TVellPlatform platform)
{
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
}

TMainPhonePreview::TMainPhonePreview(TFrm_Main& window) : FWindow(window)
{
    if (QAction* run = window.Action(QStringLiteral("Act_Run")))
        connect(run, &QAction::triggered, this, [this] { Start(); });
}

TMainPhonePreview::~TMainPhonePreview()
{
    FModule.StopMobilePreview();
}

void TMainPhonePreview::Start()
{
    TProjectManager* project = FWindow.ProjectManager();
    TVellPageWorker* worker = FWindow.PageWorker();
    // The run action does nothing here unless a project is open and its platform is MtMobile or
    // MtPad.
    if (!project || !worker || !IsPhonePlatform(worker->ProjectParams().VellPlatform))
        return;
    FModule.StartMobilePreview(&FWindow, std::make_shared<TPreviewProjectOfManager>(*project));
}

void TMainPhonePreview::Stop()
{
    FModule.StopMobilePreview();
}

void TMainPhonePreview::ProjectModifiedChanged()
{
    FModule.RefreshMobilePreview();
}
