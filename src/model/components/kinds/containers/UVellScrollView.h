#pragma once
// The scroll view ("ScrollView"): a window onto a larger content group
// ("ScrollViewContentPanel", alias "contentPanel") that is moved inside the
// view to scroll it, with a "Border" child ("borderLayer") drawing the frame
// on top. In the editor the content is edited after a double click and
// scrolled by the wheel; in run mode a scroll layer scrolls it.
#include "model/components/core/UScrollViewEditContentIntf.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellPanelGroupBase.h"
#include "model/components/core/UVellRunTimeTargetsIntf.h"
#include "model/components/core/UVellScrollLayOwnerIntf.h"

#include <functional>

class TVellBorder;
class TVellScrollView;

class TVellScrollViewPanelContent : public TVellPanelGroupBase, public IScrollViewEditContent {
    Q_GADGET
public:
    TVellScrollViewPanelContent(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                int AZOrder);

    TVellScrollView* View() const;
    bool IsSupportUsesScrollWhenEdit() const override { return FIsSupportUsesScrollWhenEdit; }
    void SetIsSupportUsesScrollWhenEdit(bool value) { FIsSupportUsesScrollWhenEdit = value; }
    bool CanHoriScroll() const override;
    bool CanVertScroll() const override;
    QRectF ViewAbsoluteRect() const override;
    // The part of the content shown at the view's top-left: the content's
    // position, negated.
    QPointF ScrollPosition() const override { return QPointF(-X(), -Y()); }
    void SetScrollPosition(const QPointF& value) override;
    QRectF GetContentAbsoluteBounds() const override { return ViewAbsoluteRect(); }
    // Keeps the content around its children (see TVellScrollView).
    void AdjustChildRect() override;
    // The hint an empty content shows, empty for none.
    QString HintText() const;
    // Told of every component created in the content, so that the kind
    // owning the view places it as it needs.
    TVellOnComCreated OnComAdded;

protected:
    void doSetIsEditing(bool value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    QString GetDisplayName() const override;

private:
    void ComCreated(TVellCustomMessage& message);

    bool FIsSupportUsesScrollWhenEdit = true;
};

class TVellScrollView : public TVellPanelGroupBase,
                        public ICompositeCom,
                        public IVellVertScrollable,
                        public IVellScrollLayOwner {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(bool ShowScrollBars READ ShowScrollBars WRITE SetShowScrollBars)
    Q_PROPERTY(bool CanHoriScroll READ CanHoriScroll WRITE SetCanHoriScroll)
    Q_PROPERTY(bool CanVertScroll READ CanVertScroll WRITE SetCanVertScroll)
    // Published for the run time, which puts it back when run mode ends; it
    // is neither stored nor shown in the property panel.
    Q_PROPERTY(float VertPosition READ VertPosition WRITE SetVertPosition)

public:
    TVellScrollView(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    // The group edits go into: the content, also when asked through any group
    // (nil until the view has made its children).
    TVellScrollViewPanelContent* ContentPanel() override { return FContentPanel; }
    TVellScrollViewPanelContent* ContentPanel() const { return FContentPanel; }
    TVellBorder* BorderLayer() const { return FBorderLayer; }
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool value);
    bool CanHoriScroll() const { return FCanHoriScroll; }
    void SetCanHoriScroll(bool value);
    bool CanVertScroll() const override { return FCanVertScroll; }
    void SetCanVertScroll(bool value);
    bool ShowScrollBarInEditing() const { return FShowScrollBarInEditing; }
    void SetShowScrollBarInEditing(bool value) { FShowScrollBarInEditing = value; }
    bool IsClipArea() const { return FIsClipArea; }
    // The vertical offset the scroll command sets: finite, from 0 to the
    // content's height less the view's. In run mode it scrolls the content.
    float VertPosition() const override { return FVertPosition; }
    void SetVertPosition(float value) override;
    // The view scrolled in run mode (by the user or a command); what lies
    // over the page follows it.
    std::function<void(TVellScrollView* sender)> OnScrollChange;
    // Passed on to the content, which calls it for every component created
    // in it.
    const TVellOnComCreated& OnComAdded() const { return FOnComAdded; }
    void SetOnComAdded(TVellOnComCreated value);
    float VertMaxValue() const override { return float(MaxValue().height()); }
    float VertViewportHeight() const override { return Height(); }
    QSizeF ViewPortSize() const { return Size(); }
    QSizeF MaxValue() const;
    void SetBorderColor(Fmx::TAlphaColor value) override;
    void SetBorderVisible(bool value) override;

    // The editor's wheel while the content is being edited and the mouse is
    // over the view: moves the content by half the delta, sideways with
    // Shift, and keeps it inside the view. True when the wheel was taken
    // (the page must then not scroll).
    bool WheelScroll(int wheelDelta, bool shift, const QPointF& absoluteMouse);
    // The run's scroll layer the editor put over the view, or null.
    Fmx::TControl* OfferedScrollLayer() override;

    void doCreateNewComChildren() override;
    void doAfterNewComCreated() override;
    TVellGroup* GetChildGroupIfIgnoreSelfEdit() const override;
    bool IsCanEditChildren() const override { return true; }
    bool IsCanTransToPopup() const override { return true; }
    bool IsCanTransToMaster() const override { return true; }
    void RefreshInspectorPropStates() override;
    void Resize() override;

protected:
    void InitSupportedCommands() override;
    void DoPreviewChanged(bool value) override;
    void doSetIsEditing(bool value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void FindChildren();
    void LayoutBorderLayer();

    bool FShowScrollBarInEditing = true;
    bool FShowScrollBars = true;
    TVellScrollViewPanelContent* FContentPanel = nullptr;
    TVellBorder* FBorderLayer = nullptr;
    bool FCanHoriScroll = true;
    bool FIsClipArea = false;
    float FVertPosition = 0;
    bool FCanVertScroll = true;
    // Where the content stood when run mode began; it goes back there.
    QPointF FContentPosBeforeRun;
    TVellOnComCreated FOnComAdded;
};

class TVellComKindRegistry;
void RegisterScrollViewKinds(TVellComKindRegistry& registry);
