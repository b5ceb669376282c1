#pragma once
// The five pop-up kinds and the group that holds what pops up.
#include "model/components/kinds/containers/UVellPopupPanelBase.h"

class TVellAlertWindow : public TVellPopupPanelBase {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellAlertWindow(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    // A content two thirds of the page's shorter side wide, in the page's
    // centre, holding the alert picture.
    TVellComponent* CreateContent() override;
    void doAfterNewComCreated() override;
    void Open() override;
    TVellComponent* Alert() const { return FAlert; }

private:
    TVellComponent* FAlert = nullptr;
};

class TVellPopupMenu : public TVellPopupPanelBase {
    Q_GADGET
public:
    TVellPopupMenu(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    // A list on phone and tablet pages, a menu elsewhere, at the page's top
    // right corner.
    TVellComponent* CreateContent() override;
    void doAfterNewComCreated() override;
    void Open() override;
    TVellComponent* Menu() const { return FMenu; }

private:
    TVellComponent* FMenu = nullptr;
};

class TVellPopupPanel : public TVellPopupPanelBase {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellPopupPanel(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    // An empty content of its empty size in the page's centre.
    TVellComponent* CreateContent() override;
};

class TVellHoverPanel : public TVellPopupPanelBase {
    Q_GADGET
public:
    TVellHoverPanel(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    TVellComponent* CreateContent() override;

protected:
    // Shown while the pointer stays on its source: "Hover" in place of the
    // pop-ups' own command.
    void InitSupportedCommands() override;
    // The pointer coming onto its source and leaving it, where there is a
    // pointer (not on phone and tablet pages). Offered to every source that
    // aims at the panel, which raises it on its own.
    void FillSupportedEvents(TInteractiveEventList& list) const override;
};

class TVellSlidingDrawer : public TVellPopupPanelBase {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::TDrawerSlideDirecton DrawerSlideDirection READ DrawerSlideDirection WRITE
                       SetDrawerSlideDirection)
public:
    TVellSlidingDrawer(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder);
    // A panel four fifths of the page wide and the page's height; raises
    // EPlainError on a page that is not a phone or tablet page.
    TVellComponent* CreateContent() override;
    void doAfterNewComCreated() override;
    void Open() override;
    void RefreshInspectorPropStates() override;
    TDrawerSlideDirecton DrawerSlideDirection() const { return FDrawerSlideDirection; }
    void SetDrawerSlideDirection(TDrawerSlideDirecton value) { FDrawerSlideDirection = value; }

protected:
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    TDrawerSlideDirecton FDrawerSlideDirection = TDrawerSlideDirecton::sdLeft;
};

// What pops up: a group that may stay empty and that the user edits on its
// own. Its showing is the pop-up's business, so its own IsShow changes
// nothing.
class TVellPopupPanelContent : public TVellCanEmptyGroup {
    Q_GADGET
public:
    TVellPopupPanelContent(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                           int AZOrder);
    // The hint an empty content shows, or empty for none: how to fill it
    // while it is edited, how to start editing while it is not (only while
    // it is fully transparent and may be edited).
    QString HintText() const;

protected:
    // Named after the pop-up that shows it, in the outline and the panels: it
    // has no catalogue entry of its own to take a name from.
    QString GetDisplayName() const override;
    void DoSetIsShow(bool) override {}
    void DrawContent(Fmx::TCanvas& canvas) override;
};

class TVellComKindRegistry;
// Registers the kinds of this unit with the component factory.
void RegisterPopupPanelKinds(TVellComKindRegistry& registry);
