// The main window's side of run mode: the run command and what the run
// needs of the window (UMainRunMode).
#include "app/FormMain.h"
#include "app/UMainPhonePreview.h"
#include "app/UMainRunMode.h"
#include "app/UMainSideLayout.h"
#include "app/UStandalonePlayer.h"
#include "ui/controls/TQXSplitter.h"

#include <QMenuBar>

void TFrm_Main::CreateRunMode()
{
    TMainRunModeHost host;
    host.Window = this;
    host.Worker = [this] { return FPageWorker.get(); };
    host.Container = [this] { return Lay_WorkContainer; };
    host.Document = [this]() -> TVellAbstractDocument* {
        return FProjectManager ? FProjectManager->Document() : nullptr;
    };
    host.ProjectManager = [this] { return FProjectManager.get(); };
    host.ToggleFullScreen = [this] { ToggleFullScreen(); };
    host.Chrome = [this] {
        return QList<QWidget*>{Rect_LeftPanel, &Lay_MainPanels->LeftSplitter(), Lay_RightPanel,
                               &Lay_MainPanels->RightSplitter(), menuBar(),
                               findChild<QWidget*>(QStringLiteral("Rect_StatusBar"))};
    };
    // A run takes the whole window: the phone preview's card goes.
    host.OnRunStarts = [this] { StopPhonePreview(); };
    FRunMode = std::make_unique<TMainRunMode>(std::move(host));
    FPhonePreview = std::make_unique<TMainPhonePreview>(*this, *this, *this, *this);
    OnAction("Act_Preview", [this] { FRunMode->Execute(); });
    // The stand-alone player opens its project straight into run mode.
    SetPlayerRunModeEntry([this](const QString&) { FRunMode->Execute(); });
}

void TFrm_Main::StopPhonePreview()
{
    if (FPhonePreview)
        FPhonePreview->Stop();
}
