#pragma once
// What the run-mode controller asks of the control panel and the navigation
// bar, and a stand-in for both that answers from the run-mode options until
// the real panels exist.
#include "PCommon/Consts/UOptionSectionsEditor.h"
#include "PCommon/Consts/UPlotvaneOptionsTypes.h"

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
};

class IPreviewNavigateBar {
public:
    virtual ~IPreviewNavigateBar() = default;
    virtual void SetIsFullScreen(bool value) = 0;
    virtual void SetVisible(bool value) = 0;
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
