/*
 * Builds the three frames laid over the host widget, the control panel, the navigation bar and the
 * remark pane, and ties them to the preview controller. User actions travel from a frame's
 * callback to the controller or to a toggle here; host resizes arrive through an event filter,
 * which places the frames before the page is laid out. The options object is shared with the
 * frames and must outlive this set. The controller is given plain access to the frames, so the
 * destructor withdraws them before deleting them.
 */
#include "ui/previewviews/UPreviewPanelSet.h"

#include "base/options/UOptionSectionsEditor.h"
#include "base/options/UOptionSectionsGeneral.h"
#include "ui/preview/UVellPreviewController.h"
#include "ui/previewviews/FormPageRemark.h"
#include "ui/previewviews/FrameNavigateBar.h"
#include "ui/previewviews/FramePreviewControllerPanel.h"

#include <QEvent>
#include <QWidget>

TPreviewPanelSet::TPreviewPanelSet(const TPreviewPanelSetup& setup, TVellPreviewController& controller)
    : FHost(setup.Host), FOptions(*setup.Options), FController(controller)
{
    FLeftPanel = new TFrame_PreviewControllerPanel(FHost, FOptions, *setup.ExportOptions);
    FLeftPanel->SetVellPlatform(setup.Platform);
    FLeftPanel->SetProjectName(setup.ProjectName);
    FLeftPanel->SetProjectManager(setup.ProjectManager);
    FLeftPanel->InitSelectShellOS(setup.ProjectShellOS);
    // Both must agree: a panel left closed in the stored options stays hidden even when the setup
    // allows it.
    FLeftPanel->setVisible(FOptions.IsShowControllerPanel && setup.ShowControllerPanel);
    // Wired after the panel is filled, so the setup steps above cannot reach the controller or
    // overwrite IsShowControllerPanel through these callbacks.
    WirePanel();
    FNavigateBar = new TFrame_navigateBar(FHost, FOptions, setup.IsPlayer);
    FNavigateBar->setVisible(setup.ShowNavigateBar);
    WireNavigateBar();
    FPageRemark = new TFrm_PageRemark(FHost, FOptions);
    FPageRemark->OnPositionChanged = [this] { FController.LayoutPage(); };
    // Uses all three frames without a null check, so it has to wait until the last one exists.
    PlaceFrames();
    FNavigateBar->PlaceInParent();
    BringOverlaysToFront();
    FController.SetControlPanel(FLeftPanel);
    FController.SetNavigateBar(FNavigateBar);
    FController.SetPageRemark(FPageRemark);
    // Installed last for the same reason: a resize handled earlier would place frames not yet
    // created.
    FHost->installEventFilter(this);
}

TPreviewPanelSet::~TPreviewPanelSet()
{
    // The filter goes first, then the controller's references, then the frames; otherwise a resize
    // or a controller call during teardown could reach a deleted frame.
    if (FHost)
        FHost->removeEventFilter(this);
    FController.SetControlPanel(nullptr);
    FController.SetNavigateBar(nullptr);
    FController.SetPageRemark(nullptr);
    delete FPageRemark.data();
    delete FNavigateBar.data();
    delete FLeftPanel.data();
}

void TPreviewPanelSet::HideAll()
{
    // Only hides: the frames stay alive and registered with the controller. A frame that is
    // already gone is skipped.
    for (QWidget* frame : {static_cast<QWidget*>(FLeftPanel.data()), static_cast<QWidget*>(FNavigateBar.data()),
                           static_cast<QWidget*>(FPageRemark.data())})
        if (frame)
            frame->hide();
}

void TPreviewPanelSet::WirePanel()
{
    FLeftPanel->OnRunConfigChange = [this] { FController.ApplyRunConfig(); };
    FLeftPanel->OnZoomChange = [this](float scale) { FController.ApplyPanelZoom(scale); };
    FLeftPanel->OnOpenPageChange = [this](TVellPage* page) { FController.OpenPage(page); };
    FLeftPanel->OnPositionChange = [this](QPointF position) {
        // Counts as shown only when fully out at exactly 0; halfway, at -130, the option is stored
        // as false. The page is laid out anew at each reported position.
        FOptions.IsShowControllerPanel = position.x() == 0 && FLeftPanel->isVisible();
        FController.LayoutPage();
    };
}

void TPreviewPanelSet::WireNavigateBar()
{
    FNavigateBar->OnNavigate = [this](TNavigateType type) { FController.doNavigate(type); };
    FNavigateBar->OnShowControllerPanel = [this] { ToggleControllerPanel(); };
    FNavigateBar->OnDisplayPageRemark = [this] { TogglePageRemark(); };
    FNavigateBar->OnExitPreview = [this] { FController.Stop(); };
    FNavigateBar->OnCopyAllText = [this] { FController.CopyAllText(); };
    FNavigateBar->OnCopySelText = [this] { FController.BeginCopySelectedText(); };
    FNavigateBar->OnFullScreenChange = [this](bool on) {
        // Looked up at the time of the call, so the handler may be set later or not at all;
        // calling an empty std::function would throw.
        if (FController.OnFullScreenChange)
            FController.OnFullScreenChange(on);
    };
}

void TPreviewPanelSet::ToggleControllerPanel()
{
    // A hidden panel or one even partly off the left edge slides in. Pressed while it is sliding
    // out, at x = -130, this turns it back; only a visible panel at 0 slides out.
    FLeftPanel->SetControllerPanelVisible(!FLeftPanel->isVisible() || FLeftPanel->x() < 0);
}

void TPreviewPanelSet::TogglePageRemark()
{
    // The stored option, not the pane's visibility, decides the direction.
    FOptions.IsPreviewDisplayPageRemark = !FOptions.IsPreviewDisplayPageRemark;
    if (FOptions.IsPreviewDisplayPageRemark)
        FPageRemark->ShowPageRemark(true);
    else
        FPageRemark->HidePageRemark();
}

void TPreviewPanelSet::PlaceFrames()
{
    // x is kept, so a resize neither pulls out a panel that is slid away nor makes one jump in
    // mid-slide; only the height follows the host.
    FLeftPanel->setGeometry(FLeftPanel->x(), 0, TFrame_PreviewControllerPanel::PanelWidth, FHost->height());
    FPageRemark->ParentResized();
    FNavigateBar->KeepInsideParent();
}

// Bottom to top: the page, the control panel, the remark pane, the bar.
void TPreviewPanelSet::BringOverlaysToFront()
{
    FLeftPanel->raise();
    FPageRemark->raise();
    // Each raise puts its widget above its siblings, so the last one called ends on top.
    FNavigateBar->raise();
}

bool TPreviewPanelSet::eventFilter(QObject* watched, QEvent* event)
{
    // The host already has its new size when this event arrives, so PlaceFrames reads the right
    // height. The event is then passed on, and the host still handles it itself.
    if (watched == FHost && event->type() == QEvent::Resize) {
        PlaceFrames();
        FController.LayoutPage();
    }
    return QObject::eventFilter(watched, event);
}
