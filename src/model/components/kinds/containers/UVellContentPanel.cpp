/*
 * Keeps a stack of equally sized layers of which one is selected, and switches between them. A
 * switch goes through SetSelectedIndex, which prepares the incoming layer, stores the index,
 * raises the layer and, in preview, hands a plan to the command builder for the animation.
 * FSelectedIndex is the shared state: an index into Items(), or -1 when nothing is selected. The
 * derived panel fills the stack with scroll areas, copies its scroll and layout settings to them
 * and serves the assist toolbar. Leaving preview or finishing an animation puts bounds, opacity
 * and visibility back.
 */
#include "model/components/kinds/containers/UVellContentPanel.h"

#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellInteractiveEvents.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/kinds/containers/UVellScrollArea.h"
#include "model/components/core/UVellSwitchCommandsIntf.h"

#include "base/texts/UMessageID.h"

#include <pugixml.hpp>

#include <algorithm>

// --------------------------------------------------------------------- base

TVellContentPanelBase::TVellContentPanelBase(IVellGroup* AParentGroup, const QString& AComTypeID,
                                             IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellPanelGroupBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetBorderVisible(false);
    SetBorderColor(0xFF666666);
}

// Returns null for any index outside the layers, including the -1 left after a deletion, so
// callers test the result.
TVellComponent* TVellContentPanelBase::SelectedItem() const
{
    return FSelectedIndex >= 0 && FSelectedIndex < Items().size() ? Items().at(FSelectedIndex) : nullptr;
}

// An index outside the layers is ignored and the selection stays. Selecting the current layer
// again is allowed and runs all steps but the change callback; doAfterNewComCreated of the content
// panel uses this to raise and load the stored layer.
void TVellContentPanelBase::SetSelectedIndex(int value)
{
    if (value < 0 || value >= Items().size())
        return;
    const int old = FSelectedIndex;
    // Runs before the layer is raised, so that a layer about to fade in is already transparent and
    // its content loaded when it comes to the front.
    PrepareIncoming(value);
    FSelectedIndex = value;
    Items().at(value)->BringToFront();
    // The index has to be stored by now, because the content panel's override reads the new layer
    // through SelectedItem.
    SelectedIndexChanged(value);
    if (IsPreview())
        BuildSwitchInteraction(old, value);
    if (old != value && OnSelectedIndexChange)
        OnSelectedIndexChange(old, value);
    RepaintCom();
}

void TVellContentPanelBase::PrepareIncoming(int index)
{
    TVellComponent* incoming = index >= 0 && index < Items().size() ? Items().at(index) : nullptr;
    // The moves start the incoming layer where they need it; placing it
    // here would be taken for its place on the page when run mode ends.
    if (!IsPreview() || !incoming)
        return;
    // The fade starts from nothing. The opacity goes back to 1 when the interaction finishes or
    // preview ends.
    if (FAniType == TStackPanelAniType::spaFade)
        incoming->SetOpacity(0);
}

TVellComponent* TVellContentPanelBase::CreateChildPanel(const QString& typeID)
{
    // The earlier flag is put back rather than cleared, so a caller that had already set it still
    // finds it set.
    const bool forced = IsForceCreateChild();
    SetIsForceCreateChild(true);
    TVellComponent* layer = CreateNewCom(typeID, QPointF(0, 0), false, QString());
    SetIsForceCreateChild(forced);
    if (layer)
        layer->SetIsShow(true);
    return layer;
}

// A null layer means the selected one. Afterwards the layer that moved into the same place is
// selected, or the last one if the end was removed: deleting index 2 of three layers gives min(2,
// 1) = 1. With no layers left the index stays -1.
void TVellContentPanelBase::DeleteChildPanel(TVellComponent* layer, bool isAddUndo)
{
    if (!layer)
        layer = SelectedItem();
    if (!layer)
        return;
    const int old = FSelectedIndex;
    DeleteCom2(layer, isAddUndo, false, false);
    // Makes the following selection count as a change even if the number is the same: deleting
    // layer 0 reports -1 to 0. It also keeps the deleted layer's index from being taken as the
    // outgoing one.
    FSelectedIndex = -1;
    const int next = std::min(old, int(Items().size()) - 1);
    if (next >= 0)
        SetSelectedIndex(next);
}

void TVellContentPanelBase::BuildSwitchInteraction(int from, int to)
{
    TVellComponent* incoming = to >= 0 && to < Items().size() ? Items().at(to) : nullptr;
    if (!incoming)
        return;
    // There is no outgoing layer on a first selection, where from is -1, or when a layer is
    // selected again.
    TVellComponent* outgoing = from >= 0 && from < Items().size() && from != to ? Items().at(from) : nullptr;
    for (TVellComponent* layer : {incoming, outgoing})
        if (layer)
            layer->SetBounds(0, 0, Width(), Height());
    // Forwards the new layer comes in from the right, backwards from the left.
    const float w = Width();
    TVellSwitchPlan plan;
    plan.Incoming = incoming;
    plan.Outgoing = outgoing;
    plan.AniType = FAniType;
    // In a panel 300 wide, going from 0 to 1 starts the incoming layer at 300 and going from 2 to
    // 1 starts it at -300.
    plan.IncomingFromX = from < to ? w : -w;
    plan.Duration = FAniDuration;
    // A push moves both layers, and ShowOnlySelected may have hidden either of them after the
    // previous switch.
    if (FAniType == TStackPanelAniType::spaPush && outgoing) {
        incoming->SetIsShow(true);
        outgoing->SetIsShow(true);
    }
    // Without a builder there is no animation, but the switch itself stands, since
    // SetSelectedIndex has already raised the layer.
    if (IVellSwitchCommandBuilder* builder = SwitchCommandBuilder())
        builder->BuildSwitchCommands(*this, plan);
}

void TVellContentPanelBase::ShowOnlySelected()
{
    for (int i = 0; i < Items().size(); ++i) {
        TVellComponent* layer = Items().at(i);
        layer->SetIsShow(i == FSelectedIndex);
        layer->SetBounds(0, 0, Width(), Height());
    }
}

// Repairs an index that no longer fits the layers: an empty panel gets -1, otherwise the last
// layer is selected. A valid index is left alone.
void TVellContentPanelBase::Refresh()
{
    if (Items().isEmpty())
        FSelectedIndex = -1;
    else if (FSelectedIndex >= Items().size() || FSelectedIndex < 0)
        SetSelectedIndex(int(Items().size()) - 1);
    RepaintCom();
}

void TVellContentPanelBase::doAfterNewComCreated()
{
    TVellPanelGroupBase::doAfterNewComCreated();
    // Layers take the mouse in preview alone; while editing, the panel itself is handled and its
    // layers cannot be edited or moved singly.
    for (TVellComponent* layer : Items()) {
        layer->SetHitTest(IsPreview());
        layer->SetCanEdited(false);
        layer->SetCanMove(false);
    }
    // A stored index beyond the layers shows the nearest one.
    if (!Items().isEmpty())
        FSelectedIndex = std::clamp(FSelectedIndex, 0, int(Items().size()) - 1);
}

// An animation may be ended halfway, so opacity is restored for every layer, not just the two
// involved, before the others are hidden and the bounds reset.
void TVellContentPanelBase::doAfterInteractionFinish(bool isByTerminate)
{
    TVellPanelGroupBase::doAfterInteractionFinish(isByTerminate);
    for (TVellComponent* layer : Items())
        layer->SetOpacity(1);
    ShowOnlySelected();
}

// Layers have no size of their own and always fill the panel.
void TVellContentPanelBase::Resize()
{
    TVellPanelGroupBase::Resize();
    for (TVellComponent* layer : Items())
        layer->SetBounds(0, 0, Width(), Height());
}

void TVellContentPanelBase::DoPreviewChanged(bool value)
{
    TVellPanelGroupBase::DoPreviewChanged(value);
    for (TVellComponent* layer : Items())
        layer->SetHitTest(value);
    if (value)
        return;
    // The switches of the run never reach the page.
    for (TVellComponent* layer : Items()) {
        layer->SetBounds(0, 0, Width(), Height());
        layer->SetOpacity(1);
        // ShowOnlySelected hides the other layers during the run. On the page they are all visible
        // again and the stacking decides which one is seen, hence the raise below.
        layer->SetIsShow(true);
    }
    ClearInteractiveDatas();
    if (TVellComponent* shown = SelectedItem())
        shown->BringToFront();
}

void TVellContentPanelBase::PropertyToXML(pugi::xml_node comNode)
{
    TVellPanelGroupBase::PropertyToXML(comNode);
    // An index of -1 is written as 0, since reading accepts nothing negative.
    WriteXmlPropInt("selectedIndex", std::max(0, FSelectedIndex));
    WriteXmlPropString("aniType", EnumToText(FAniType));
    WriteXmlPropInt("playInterval", qint64(FPlayInterval.Value()));
}

void TVellContentPanelBase::XMLToProperty(pugi::xml_node comNode)
{
    TVellPanelGroupBase::XMLToProperty(comNode);
    // Assigned directly because SetSelectedIndex would refuse an index whose layer does not exist
    // yet. The bound here merely keeps the number within int; doAfterNewComCreated fits it to the
    // layers, so a stored 5 with three layers becomes 2.
    FSelectedIndex = int(std::clamp<qint64>(ReadXmlPropInt64("selectedIndex"), 0, 1 << 20));
    FAniType = EnumOrFirst<TStackPanelAniType>(ReadXmlPropString("aniType"));
    FPlayInterval.CopyFromNewDatas(float(ReadXmlPropInt64("playInterval")), 0, 0, 0);
}

// ------------------------------------------------------------ content panel

TVellContentPanel::TVellContentPanel(IVellGroup* AParentGroup, const QString& AComTypeID,
                                     IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellContentPanelBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetColor(0xFFFFFFFF);
    SetEditMode(TModeGroupEditMode::emReadonly);
    // A new panel scrolls sideways unless it is on a mobile page; reading XML replaces this with
    // the stored value.
    FCanHoriScroll = !IsOnMobilePage();
    SetIsSupportSetAsTarget(true);
    SetSize(QSizeF(300, 300));
}

// The panel holds the settings and the layers get copies. This setter and the three after it store
// the value and then push all four settings down again.
void TVellContentPanel::SetContentLayout(TVellContentLayout value)
{
    FContentLayout = value;
    ApplyToLayers();
}

void TVellContentPanel::SetCanHoriScroll(bool value)
{
    FCanHoriScroll = value;
    ApplyToLayers();
}

void TVellContentPanel::SetCanVertScroll(bool value)
{
    FCanVertScroll = value;
    ApplyToLayers();
}

void TVellContentPanel::SetShowScrollBars(bool value)
{
    FShowScrollBars = value;
    ApplyToLayers();
}

// Has to run after layers are added or loaded as well as after a setting changes, or new layers
// keep their own values. Children that are not scroll areas are skipped.
void TVellContentPanel::ApplyToLayers()
{
    for (TVellComponent* child : Items())
        if (auto* area = dynamic_cast<TVellScrollArea*>(child)) {
            area->SetCanHoriScroll(FCanHoriScroll);
            area->SetCanVertScroll(FCanVertScroll);
            area->SetShowScrollBars(FShowScrollBars);
            area->SetContentLayout(FContentLayout);
        }
}

// While editing, the panel's first link follows the page included by the selected layer. Preview
// leaves the link alone, so switches made in a run do not change it.
void TVellContentPanel::SelectedIndexChanged(int index)
{
    TVellContentPanelBase::SelectedIndexChanged(index);
    auto* layer = dynamic_cast<TVellScrollArea*>(SelectedItem());
    if (IsPreview() || !layer || !layer->ViewPort() || LinkCount() == 0 || !Links())
        return;
    // A layer that includes no page leaves the panel's link without one.
    const IVellComLinks* included = layer->ViewPort()->LinkCount() > 0 ? layer->ViewPort()->Links() : nullptr;
    const bool hasPage = included && included->Count() > 0;
    Links()->SetTarget(0, hasPage ? included->TargetPageID(0) : QString(),
                       hasPage ? included->LinkTitle(0) : QString());
}

void TVellContentPanel::AddChildPanel()
{
    TVellComponent* layer = CreateChildPanel(QStringLiteral("ScrollArea"));
    if (!layer)
        return;
    // The new layer is already counted here, so the third layer gets the number 3.
    const QString name = MessageText(TVellMessageID::msgLayer) + QStringLiteral(" %1").arg(Items().size());
    layer->SetBounds(0, 0, Width(), Height());
    layer->SetHitTest(false);
    layer->SetAlias(name);
    layer->SetCaption(name);
    layer->SetBorderVisible(false);
    layer->SetIsSupportSetAsTarget(false);
    layer->SetCanMove(false);
    if (TVellGroup* group = AsVellGroup(layer))
        group->SetEditMode(TModeGroupEditMode::emReadonly);
    // Comes before the selection, because selecting loads the layer's content and the scroll
    // settings should be in place by then.
    ApplyToLayers();
    SetSelectedIndex(int(Items().size()) - 1);
}

// May destroy this panel when it holds fewer than two layers, so callers must not touch its
// members afterwards.
void TVellContentPanel::DeleteSelectedPanel()
{
    if (Items().size() < 2) {
        // The panel never stands empty: the last layer takes the panel along.
        if (auto* parent = dynamic_cast<TVellGroup*>(ParentGroup())) {
            parent->SelOneItem(this);
            parent->DeleteSelComs(true);
        }
        return;
    }
    DeleteChildPanel(nullptr, true);
}

void TVellContentPanel::doCreateNewComChildren()
{
    TVellContentPanelBase::doCreateNewComChildren();
    // A new panel starts with one layer; children that already exist are kept.
    if (Items().isEmpty())
        AddChildPanel();
}

void TVellContentPanel::doAfterNewComCreated()
{
    TVellContentPanelBase::doAfterNewComCreated();
    // Gives existing layers the same restrictions that AddChildPanel sets on a new one.
    for (TVellComponent* layer : Items()) {
        if (TVellGroup* group = AsVellGroup(layer))
            group->SetEditMode(TModeGroupEditMode::emReadonly);
        layer->SetIsSupportSetAsTarget(false);
        layer->SetBorderVisible(false);
    }
    ApplyToLayers();
    // The base class has already fitted the index to the layers. Selecting it again raises the
    // layer, loads its content and updates the link.
    if (!Items().isEmpty())
        SetSelectedIndex(std::max(0, FSelectedIndex));
}

// Loads the content of the incoming layer at the moment it is selected, while editing too; the
// base part acts in preview alone.
void TVellContentPanel::PrepareIncoming(int index)
{
    TVellContentPanelBase::PrepareIncoming(index);
    if (auto* area = index >= 0 && index < Items().size() ? dynamic_cast<TVellScrollArea*>(Items().at(index)) : nullptr)
        area->LoadContent();
}

void TVellContentPanel::RefreshInspectorPropStates()
{
    TVellContentPanelBase::RefreshInspectorPropStates();
    ShowPropInInspector(QStringLiteral("Color"), false, false);
    ShowPropInInspector(QStringLiteral("Alpha100"), false, false);
    ShowPropInInspector(QStringLiteral("SelectedIndex"), false, false);
}

void TVellContentPanel::FillSupportedEvents(TInteractiveEventList& list) const
{
    AddSupportedEvent(list, QStringLiteral("atClick"), MessageText(TVellMessageID::msgEventClick),
                      TEventCategory::ecBasic, false);
    AddSupportedEvent(list, QStringLiteral("atLoad"), MessageText(TVellMessageID::msgEventLoad),
                      TEventCategory::ecBasic, false);
}

// The command is created first and then given parameters under the same name. These names are
// plain text keys, so they have to be kept exactly as spelled.
void TVellContentPanel::InitSupportedCommands()
{
    IVellInteractiveCommandList* commands = InteractiveCmdsSupported();
    if (!commands)
        return;
    const QString name = QStringLiteral("Switch Stack Panel");
    commands->doCreateCommandInit(name);
    commands->AssignParam(name, QStringLiteral("SelecedIndex"), QString(), 0);
    commands->AssignParam(name, QStringLiteral("AniInterpolation"), QString(), 0);
}

void TVellContentPanel::DoPreviewChanged(bool value)
{
    TVellContentPanelBase::DoPreviewChanged(value);
    // Runs in both directions, so the layers match the panel's settings on entering preview and on
    // leaving it.
    ApplyToLayers();
    if (!value)
        return;
    // The layer shown first was not switched to, so PrepareIncoming has not run for it in this
    // preview; its content is loaded here and its opacity set to full.
    if (auto* area = dynamic_cast<TVellScrollArea*>(SelectedItem()))
        area->LoadContent();
    for (TVellComponent* layer : Items())
        layer->SetBounds(0, 0, Width(), Height());
    if (TVellComponent* shown = SelectedItem())
        shown->SetOpacity(1);
}

TVellComAssistActionKinds TVellContentPanel::GetAssistActionKinds()
{
    using K = TVellComAssistActionKind;
    return {K::asList, K::asAdd, K::asColor, K::asDelete, K::asUp, K::asDown};
}

// The colour is that of the selected layer, not of the panel. For other kinds, or without a
// selection, value is left as it came.
void TVellContentPanel::GetAssistActionValue(TVellComAssistActionKind kind, QVariant& value)
{
    if (kind == TVellComAssistActionKind::asList)
        value = FSelectedIndex;
    else if (kind == TVellComAssistActionKind::asColor && SelectedItem())
        value = uint(SelectedItem()->Color());
}

void TVellContentPanel::ExecuteAssistAction(TVellComAssistActionKind kind, const QVariant& value)
{
    using K = TVellComAssistActionKind;
    // Fetched before the action, since asDelete may destroy the panel and PageLayer() could not be
    // called on it then.
    IPageWorkerLayer* layer = PageLayer();
    switch (kind) {
    case K::asList:
        SetSelectedIndex(value.toInt());
        break;
    case K::asAdd:
        AddChildPanel();
        break;
    case K::asColor:
        if (TVellComponent* shown = SelectedItem())
            shown->SetColor(Fmx::TAlphaColor(value.toUInt()));
        break;
    case K::asDelete:
        DeleteSelectedPanel();
        // The panel itself may be gone now.
        if (layer && layer->GetPageWorker())
            layer->GetPageWorker()->updateAssistToolbar();
        return;
    case K::asUp:
    case K::asDown:
        if (TVellComponent* shown = SelectedItem()) {
            // Up means a higher index: layer 1 of three goes to 2. At either end the target falls
            // outside the layers and nothing moves.
            const int to = FSelectedIndex + (kind == K::asUp ? 1 : -1);
            if (to >= 0 && to < Items().size()) {
                shown->DoChangeZOrder(to, true);
                // The position is looked up anew after the move, so that the selection follows the
                // layer rather than the old number.
                SetSelectedIndex(int(Items().indexOf(shown)));
            }
        }
        break;
    default:
        return;
    }
    if (layer && layer->GetPageWorker())
        layer->GetPageWorker()->updateAssistToolbar();
}

void TVellContentPanel::PropertyToXML(pugi::xml_node comNode)
{
    TVellContentPanelBase::PropertyToXML(comNode);
    WriteXmlPropString("contentLayout", EnumToText(FContentLayout));
    WriteXmlPropBool("canHoriScroll", FCanHoriScroll);
    WriteXmlPropBool("canVertScroll", FCanVertScroll);
    WriteXmlPropBool("showScrollBars", FShowScrollBars);
}

void TVellContentPanel::XMLToProperty(pugi::xml_node comNode)
{
    TVellContentPanelBase::XMLToProperty(comNode);
    FContentLayout = EnumOrFirst<TVellContentLayout>(ReadXmlPropString("contentLayout"));
    FCanHoriScroll = ReadXmlPropBool("canHoriScroll");
    FCanVertScroll = ReadXmlPropBool("canVertScroll");
    FShowScrollBars = ReadXmlPropBool("showScrollBars");
    // Reaches the layers that exist by now; doAfterNewComCreated applies the settings again for
    // those that come later.
    ApplyToLayers();
}

// Names the selected layer after the page it shows. With an empty title the layer keeps its alias,
// or gets a numbered one if it has none: index 1 becomes number 2. Nothing happens in preview or
// without a selected scroll area.
void TVellContentPanel::ShowLayerPage(const QString& pageTitle)
{
    auto* layer = dynamic_cast<TVellScrollArea*>(SelectedItem());
    if (IsPreview() || !layer)
        return;
    layer->SetPromptTextWhenEmpty(pageTitle);
    if (!pageTitle.isEmpty()) {
        layer->SetAlias(pageTitle);
        layer->SetCaption(pageTitle);
    } else if (layer->Alias().isEmpty()) {
        layer->SetAlias(MessageText(TVellMessageID::msgLayer) +
                        QStringLiteral(" %1").arg(Items().indexOf(layer) + 1));
    }
}

void RegisterContentPanelKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "ContentPanel", TVellContentPanel, "AniType");
    // The defaults are text in the form XMLToProperty reads, under the same names; enum values are
    // given by their identifiers.
    PLV_COM_DEFAULTS(registry, "ContentPanel", {"borderVisible", "False"}, {"selectedIndex", "0"},
                     {"aniType", "spaNone"}, {"playInterval", "6000"}, {"contentLayout", "clAbsolute"},
                     {"canHoriScroll", "False"}, {"canVertScroll", "True"}, {"showScrollBars", "True"});
}
