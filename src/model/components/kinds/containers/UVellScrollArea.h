#pragma once
// The layer of a content panel ("ScrollArea"): one view port child
// ("ScrollViewPort", alias "viewPort") whose children are the layer's
// content, built from the element only when the layer is first shown. A
// layer linked to another page shows that page's components; until then it
// shows a prompt asking for the link.
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellPanelGroupBase.h"
#include "model/components/core/UVellScrollLayOwnerIntf.h"

#include <memory>

class TVellScrollViewPort : public TVellPanelGroupBase {
    Q_GADGET
public:
    TVellScrollViewPort(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                        int AZOrder);

    // Reads the page its link includes again (the link changed); the
    // content is built when the layer is next loaded.
    void ReloadIncludedPage();
    // The page it shows came in from an included page, not from the page
    // being edited.
    bool ShowsIncludedPage() const { return FShowsIncludedPage; }
    // Its content is, or lies in, an included page.
    bool HoldsIncludedContent() const { return FShowsIncludedPage || IsInsideIncludedPage(); }
    bool IsIncludeLimitReached() const { return FIsIncludeLimitReached; }
    // The included page could not be built: the layer shows none, marked.
    void DropIncludedPage();

protected:
    void DoPreviewChanged(bool value) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    // The components of the page the element's link includes, as children
    // to build when the layer is loaded; null when the view port shows no
    // included page. They are shown only, never written back.
    std::unique_ptr<pugi::xml_document> IncludedPageOf(pugi::xml_node comNode);
    // Inside a layer that shows an included page: the pages included in
    // there were expanded with it.
    bool IsInsideIncludedPage() const;

    bool FShowsIncludedPage = false;
    bool FIsIncludeLimitReached = false;
};

class TVellScrollArea : public TVellPanelGroupBase,
                        public ICompositeCom,
                        public IIncludePage,
                        public IVellScrollLayOwner {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(bool CanHoriScroll READ CanHoriScroll WRITE SetCanHoriScroll)
    Q_PROPERTY(bool CanVertScroll READ CanVertScroll WRITE SetCanVertScroll)

public:
    TVellScrollArea(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TVellScrollViewPort* ViewPort() const { return FViewPort; }
    bool CanHoriScroll() const { return FCanHoriScroll; }
    void SetCanHoriScroll(bool value) { FCanHoriScroll = value; }
    bool CanVertScroll() const { return FCanVertScroll; }
    void SetCanVertScroll(bool value) { FCanVertScroll = value; }
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool value) { FShowScrollBars = value; }
    TVellContentLayout ContentLayout() const { return FContentLayout; }
    void SetContentLayout(TVellContentLayout value);
    QString PromptTextWhenEmpty() const { return FPromptTextWhenEmpty; }
    // Empty restores the default prompt.
    void SetPromptTextWhenEmpty(const QString& value);
    // The included pages went deeper or grew larger than a page may show.
    bool IsIncludeLimitReached() const;
    // Shows the page its view port's link now includes.
    void ReloadIncludedPage();

    // Builds the content from the element once; later calls do nothing.
    void LoadContent();
    void ClearContent() {}
    void LayoutContent();
    // The run's scroll layer the editor put over the area, or null.
    Fmx::TControl* OfferedScrollLayer() override { return FindScrollLayer(*this); }

    void doCreateNewComChildren() override;
    void doAfterNewComCreated() override;
    void AfterLoadFromXml() override { LayoutContent(); }
    bool IsCanEditChildren() const override { return false; }
    bool IsCanTransToPopup() const override { return false; }
    bool IsCanTransToMaster() const override { return false; }

protected:
    void DoPreviewChanged(bool value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    TVellScrollViewPort* FViewPort = nullptr;
    bool FCanHoriScroll = false;
    QString FPromptTextWhenEmpty;
    TVellContentLayout FContentLayout = TVellContentLayout::clAbsolute;
    bool FCanVertScroll = true;
    bool FShowScrollBars = true;
    bool FIsIncludeLimitReached = false;
};

// The prompt of a layer that shows no page yet.
QString DefaultContentPanelPrompt();

class TVellComKindRegistry;
void RegisterScrollAreaKinds(TVellComKindRegistry& registry);
