#pragma once
// Kinds that show one of several stacked layers and switch between them with
// an animation they build as their own interaction: the base, and the
// content panel ("ContentPanel") whose layers are scroll areas that can show
// another page of the project.
#include "model/components/core/UAssistToolbarComIntf.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellMultiPanelIntf.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellPanelGroupBase.h"
#include "model/components/core/UVellRunTimeTargetsIntf.h"

#include <functional>

class TVellContentPanelBase : public TVellPanelGroupBase,
                              public ICompositeCom,
                              public IVellMultiPanelContainer,
                              public IVellSwitchableItems {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(TRange* PlayInterval READ PlayInterval WRITE SetPlayInterval DESIGNABLE false)
    Q_PROPERTY(UVellTypes::TStackPanelAniType AniType READ AniType WRITE SetAniType DESIGNABLE false)

public:
    TVellContentPanelBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                          int AZOrder);

    int SelectedIndex() const { return FSelectedIndex; }
    // Shows layer N; an index outside the layers is ignored.
    void SetSelectedIndex(int value);
    TVellComponent* SelectedItem() const;
    TStackPanelAniType AniType() const { return FAniType; }
    void SetAniType(TStackPanelAniType value) { FAniType = value; }
    int AniDuration() const { return FAniDuration; }
    void SetAniDuration(int value) { FAniDuration = value; }
    TRange* PlayInterval() const { return &FPlayInterval; }
    void SetPlayInterval(TRange* value) { FPlayInterval.CopyFrom(value); }
    std::function<void(int oldIndex, int newIndex)> OnSelectedIndexChange;

    virtual void AddChildPanel() {}
    virtual void DeleteSelectedPanel() {}
    // Removes a layer (null: the shown one) and shows its neighbour.
    void DeleteChildPanel(TVellComponent* layer, bool isAddUndo);
    void Refresh() override;

    void doAfterNewComCreated() override;
    void doAfterInteractionFinish(bool isByTerminate) override;
    void Resize() override;
    bool IsCanEditChildren() const override { return false; }
    bool IsCanTransToPopup() const override { return true; }
    bool IsCanTransToMaster() const override { return true; }

    int SwitchItemCount() const override { return int(Items().size()); }
    int SwitchCurrentIndex() const override { return FSelectedIndex; }
    void SwitchToIndex(int index) override { SetSelectedIndex(index); }
    bool SwitchKeepsRecovery() const override { return true; }
    QString SwitchIndexPropName() const override { return QStringLiteral("SelectedIndex"); }

protected:
    virtual void PrepareIncoming(int index);
    TVellComponent* CreateChildPanel(const QString& typeID);
    virtual void SelectedIndexChanged(int index) {}
    virtual void BuildSwitchInteraction(int from, int to);
    void DoPreviewChanged(bool value) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    void ShowOnlySelected();

    TStackPanelAniType FAniType = TStackPanelAniType::spaNone;
    int FAniDuration = 200;
    mutable TRange FPlayInterval{6000, 1000, 1000000, 500};
    int FSelectedIndex = -1;
};

class TVellContentPanel : public TVellContentPanelBase, public IAssistToolbarCom, public IIncludePage {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::TVellContentLayout ContentLayout READ ContentLayout WRITE SetContentLayout)
    PLV_TRAITS(ContentLayout, "StyleCopy")
    Q_PROPERTY(bool CanHoriScroll READ CanHoriScroll WRITE SetCanHoriScroll)
    Q_PROPERTY(bool CanVertScroll READ CanVertScroll WRITE SetCanVertScroll)
    Q_PROPERTY(bool ShowScrollBars READ ShowScrollBars WRITE SetShowScrollBars)

public:
    TVellContentPanel(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                      int AZOrder);

    TVellContentLayout ContentLayout() const { return FContentLayout; }
    void SetContentLayout(TVellContentLayout value);
    bool CanHoriScroll() const { return FCanHoriScroll; }
    void SetCanHoriScroll(bool value);
    bool CanVertScroll() const { return FCanVertScroll; }
    void SetCanVertScroll(bool value);
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool value);

    void AddChildPanel() override;
    // The shown layer named after the page it includes; an empty title (no
    // such page, or the page the panel lies on) gives it back its prompt
    // and, when it has no alias, its numbered name. Edit mode only.
    void ShowLayerPage(const QString& pageTitle);
    // With a single layer the whole panel goes, as one undo step.
    void DeleteSelectedPanel() override;
    void doCreateNewComChildren() override;
    void doAfterNewComCreated() override;
    void AfterLoadFromXml() override {}
    void RefreshInspectorPropStates() override;
    void FillSupportedEvents(TInteractiveEventList& list) const override;

    TVellComAssistActionKinds GetAssistActionKinds() override;
    void GetAssistActionValue(TVellComAssistActionKind kind, QVariant& value) override;
    void ExecuteAssistAction(TVellComAssistActionKind kind, const QVariant& value) override;

protected:
    void PrepareIncoming(int index) override;
    // In the editor the panel's own first link follows the layer shown, so
    // that it names the page the user sees in the panel.
    void SelectedIndexChanged(int index) override;
    void InitSupportedCommands() override;
    void DoPreviewChanged(bool value) override;
    void DrawLinkAreasInPreview(Fmx::TCanvas&) override {}
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void ApplyToLayers();

    bool FCanSwitch = true;
    TVellContentLayout FContentLayout = TVellContentLayout::clAbsolute;
    bool FCanVertScroll = true;
    bool FCanHoriScroll = true;
    bool FShowScrollBars = true;
};

class TVellComKindRegistry;
void RegisterContentPanelKinds(TVellComKindRegistry& registry);
