#pragma once
// What the run-mode controller asks of the control panel, the navigation
// bar and the page-remark pane, and a stand-in for the panel and the bar
// that answers from the run-mode options where no real panels exist (tests,
// and a run without a window).
#include "base/options/UOptionSectionsEditor.h"
#include "base/options/UPlotvaneOptionsTypes.h"

#include <QString>

class TVellPage;

class IPreviewControlPanel {
public:
    virtual ~IPreviewControlPanel() = default;
    virtual bool IsShowLinkHotArea() const = 0;
    virtual bool IsShowLinkHotAreaWihthHover() const = 0;
    virtual bool IsShowCommentComs() const = 0;
    virtual UPlotvaneOptionsTypes::TShellOS ShellOS() const = 0;
    virtual UPlotvaneOptionsTypes::TShellDrawMode ShellDrawMode() const = 0;
    virtual float ZoomScale() const = 0;
    // The page now shown (its title and its place in the page tree).
    virtual void SelectPage(TVellPage* page) = 0;
    // The page's zoom changed by other means (the wheel): the zoom box follows.
    virtual void SetZoomValue(float value) {}
    // How much of the run's area the panel covers at its left edge.
    virtual int CoveredLeft() const { return 0; }
};

class IPreviewNavigateBar {
public:
    virtual ~IPreviewNavigateBar() = default;
    virtual void SetIsFullScreen(bool value) = 0;
    virtual void SetVisible(bool value) = 0;
};

class IPreviewPageRemark {
public:
    virtual ~IPreviewPageRemark() = default;
    // The remark of the page now shown; the pane opens or stays closed as
    // the user last chose, sliding in unless the run just started.
    virtual void PageChanged(const QString& remark, bool initial) = 0;
    // How much of the run's area the pane covers at its right edge.
    virtual int CoveredRight() const = 0;
};

class TPreviewPanelStandIn : public IPreviewControlPanel, public IPreviewNavigateBar {
public:
    explicit TPreviewPanelStandIn(const TPreviewData& options) : FOptions(options) {}
    bool IsShowLinkHotArea() const override { return FOptions.IsPreviewDisplayLinkArea; }
    bool IsShowLinkHotAreaWihthHover() const override { return FOptions.IsPreviewLinkAreaWhenHover; }
    bool IsShowCommentComs() const override { return FOptions.IsPreviewDisplayCommentComs; }
    UPlotvaneOptionsTypes::TShellOS ShellOS() const override { return FOptions.PreviewShellOS; }
    UPlotvaneOptionsTypes::TShellDrawMode ShellDrawMode() const override { return FOptions.PreviewShellDrawMode; }
    float ZoomScale() const override { return FOptions.PreviewScale > 0 ? FOptions.PreviewScale : 1; }
    void SelectPage(TVellPage* page) override { SelectedPage = page; }
    void SetIsFullScreen(bool value) override { IsFullScreen = value; }
    void SetVisible(bool value) override { Visible = value; }

    TVellPage* SelectedPage = nullptr;
    bool IsFullScreen = false;
    bool Visible = true;

private:
    const TPreviewData& FOptions;
};
