#pragma once
// Run mode's three frames over the page area: the control panel, the
// navigation bar and the page-remark pane. The set makes them on the area
// for one run, hands them to the controller and carries their events to it;
// it keeps them placed when the area is resized. The copy buttons' events
// are left to whoever copies text.
#include "base/options/UPlotvaneOptionsTypes.h"

#include <QObject>
#include <QPointer>

class QWidget;
class TExportData;
class TFrame_PreviewControllerPanel;
class TFrame_navigateBar;
class TFrm_PageRemark;
class TPreviewData;
class TProjectManager;
class TVellPreviewController;

struct TPreviewPanelSetup {
    QWidget* Host = nullptr; // the page area the frames lie over
    TPreviewData* Options = nullptr;
    TExportData* ExportOptions = nullptr;
    TProjectManager* ProjectManager = nullptr;
    QString ProjectName;
    UPlotvaneOptionsTypes::TVellPlatform Platform = UPlotvaneOptionsTypes::TVellPlatform::MtWeb;
    UPlotvaneOptionsTypes::TShellOS ProjectShellOS = UPlotvaneOptionsTypes::TShellOS::SoIOS;
    bool IsPlayer = false;
    // The stand-alone player's project may hide the panel or the bar.
    bool ShowControllerPanel = true;
    bool ShowNavigateBar = true;
};

class TPreviewPanelSet : public QObject {
public:
    // The controller must outlive the set.
    TPreviewPanelSet(const TPreviewPanelSetup& setup, TVellPreviewController& controller);
    ~TPreviewPanelSet() override;

    // Slides the control panel in or out (the bar's toggle, the key W).
    void ToggleControllerPanel();
    // Opens or closes the page remark (the bar's button, the key P).
    void TogglePageRemark();
    // The run ended: the frames go out of sight until the set is freed.
    void HideAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WirePanel();
    void WireNavigateBar();
    void PlaceFrames();
    void BringOverlaysToFront();

    // The host owns the frames as its children; a host that goes first
    // takes them along.
    QPointer<QWidget> FHost;
    TPreviewData& FOptions;
    TVellPreviewController& FController;
    QPointer<TFrame_PreviewControllerPanel> FLeftPanel;
    QPointer<TFrame_navigateBar> FNavigateBar;
    QPointer<TFrm_PageRemark> FPageRemark;
};
