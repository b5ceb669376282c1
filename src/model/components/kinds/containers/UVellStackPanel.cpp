/*
 * Keeps a stack of child panels in step with one index, FItemIndex, and shows a panel by bringing
 * it to the front. Adding, reordering, link dragging, toolbar actions and run-time switches end in
 * SetItemIndex, which clamps the index, repaints and reports the change in preview. A run-time
 * switch has two stages: SetCurrentCmdParamValue stores the wanted index and has the commands
 * built, then DoBeforeStartInteraction moves FItemIndex. Size and border settings are passed on to
 * the whole stack, while colour goes to the shown panel.
 */
#include "model/components/kinds/containers/UVellStackPanel.h"

#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/components/core/UVellSwitchCommandsIntf.h"

#include <pugixml.hpp>

#include <algorithm>

namespace {

// Null until SetSwitchCommandBuilder is called; ApplyCmdParamValue then builds no commands. The
// pointer is not deleted here, so whoever sets it keeps it alive.
IVellSwitchCommandBuilder* GSwitchCommandBuilder = nullptr;

constexpr float StackSniffSquare = 24;
// The step from one square's left edge to the next, which leaves a gap of 34 - 24 = 10, the same
// as the margin.
constexpr float StackSniffStep = 34;
constexpr float StackSniffMargin = 10;

} // namespace

void SetSwitchCommandBuilder(IVellSwitchCommandBuilder* builder)
{
    GSwitchCommandBuilder = builder;
}

IVellSwitchCommandBuilder* SwitchCommandBuilder()
{
    return GSwitchCommandBuilder;
}

TVellStackPanel::TVellStackPanel(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                 int AZOrder)
    : TVellPanelGroupBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetIsSupportSetAsSource(false);
    SetIsSupportSetAsTarget(true);
}

// Gives null for an index outside the list, so callers test the pointer instead of checking the
// range themselves.
TVellComponent* TVellStackPanel::PanelAt(int index) const
{
    return index >= 0 && index < Items().size() ? Items().at(index) : nullptr;
}

TVellGroup* TVellStackPanel::VisibleItem() const
{
    return AsVellGroup(PanelAt(FItemIndex));
}

void TVellStackPanel::SetItemIndex(int value)
{
    // A negative index or an empty stack leaves the shown panel as it is. An index that is too
    // high is clamped: with 3 panels, 7 becomes 2.
    if (Items().isEmpty() || value < 0)
        return;
    FItemIndex = std::min(value, int(Items().size()) - 1);
    if (TVellComponent* shown = PanelAt(FItemIndex))
        shown->BringToFront();
    RepaintCom();
    // Runs even when the index has not changed, so a preview listener can be told the same index
    // twice.
    DoItemIndexChanged();
}

TVellScrollView* TVellStackPanel::AppendItem()
{
    // While this flag is set, doAfterNewComCreated neither appends a first panel of its own nor
    // jumps to the last one.
    FAddStatus = true;
    const bool forced = IsForceCreateChild();
    SetIsForceCreateChild(true);
    auto* panel = dynamic_cast<TVellScrollView*>(CreateNewCom(QStringLiteral("ScrollView"), QPointF(0, 0), false,
                                                              QString()));
    // The earlier value is put back, not plain false, so a caller that had already forced child
    // creation keeps its setting. This comes before the null test so that a failed creation
    // restores it too.
    SetIsForceCreateChild(forced);
    FAddStatus = false;
    if (!panel)
        return nullptr;
    panel->SetColor(Color());
    panel->SetBorderVisible(BorderVisible());
    panel->SetBorderColor(BorderColor());
    panel->SetHitTest(false);
    panel->SetCaption(QStringLiteral("Panel %1").arg(Items().size()));
    panel->SetBounds(0, 0, Width(), Height());
    panel->SetEditMode(TModeGroupEditMode::emNormal);
    panel->SetIsIgnoreParentGroupEdit(true);
    panel->SetIsSupportSetAsSource(false);
    panel->SetIsSupportSetAsTarget(false);
    FItemCount = int(Items().size());
    SetItemIndex(FItemCount - 1);
    return panel;
}

void TVellStackPanel::MoveToIndex(int index)
{
    TVellComponent* shown = PanelAt(FItemIndex);
    // An index past either end is ignored, not clamped, so ToFrontward on the last panel does
    // nothing.
    if (!shown || index < 0 || index >= Items().size())
        return;
    shown->DoChangeZOrder(index, false);
    // The index is looked up again because the reordering moved the panel; keeping the old number
    // would show a different one.
    SetItemIndex(int(Items().indexOf(shown)));
}

void TVellStackPanel::ToBackward()
{
    MoveToIndex(FItemIndex - 1);
    if (TVellComponent* shown = PanelAt(FItemIndex))
        shown->SetZOrder(std::max(0, shown->ZOrder() - 1));
}

void TVellStackPanel::SetCurrentCmdParamValue(int value)
{
    // The value is kept for DoBeforeStartInteraction, which moves FItemIndex later. The commands
    // have to be built before that, since ApplyCmdParamValue takes the outgoing panel from the old
    // FItemIndex.
    FCurrentCmdParamValue = value;
    ApplyCmdParamValue(value);
}

void TVellStackPanel::ApplyCmdParamValue(int value)
{
    TVellComponent* incoming = PanelAt(value);
    if (!incoming)
        return;
    TVellSwitchPlan plan;
    plan.Incoming = incoming;
    plan.Outgoing = PanelAt(FItemIndex);
    // Switching to the panel that is already shown gets no animation, as the same panel would have
    // to leave and enter at once.
    plan.AniType = plan.Outgoing == incoming ? TStackPanelAniType::spaNone : FAniType;
    // The starting x is one panel width, which puts the incoming panel just outside the right
    // edge.
    plan.IncomingFromX = incoming->Width();
    if (IVellSwitchCommandBuilder* builder = SwitchCommandBuilder())
        builder->BuildSwitchCommands(*this, plan);
}

void TVellStackPanel::DoBeforeStartInteraction()
{
    TVellPanelGroupBase::DoBeforeStartInteraction();
    // The incoming panel is on top before its commands run.
    SetItemIndex(FCurrentCmdParamValue);
}

void TVellStackPanel::DoItemIndexChanged()
{
    // The callback is tested first because calling an empty std::function throws.
    if (IsPreview() && OnPreviewItemIndexChange)
        OnPreviewItemIndexChange(this);
}

void TVellStackPanel::BeginWhenSnifferLinkTarget()
{
    // A repeated call during one drag must not overwrite the saved index with that of a panel
    // shown for the drag.
    if (FIsBeginSniffer)
        return;
    FOldItemIndex = FItemIndex;
    FIsBeginSniffer = true;
}

void TVellStackPanel::EndWhenSnifferLinkTarget()
{
    // Goes back to the panel shown before the drag, so BeginWhenSnifferLinkTarget has to come
    // first. Clearing the flag lets the next drag save a new index.
    SetItemIndex(FOldItemIndex);
    FIsBeginSniffer = false;
}

QList<QRectF> TVellStackPanel::ChildLaySniffRects() const
{
    QList<QRectF> rects;
    float x = StackSniffMargin, y = StackSniffMargin;
    for (int i = 0; i < FItemCount; ++i) {
        rects << QRectF(x, y, StackSniffSquare, StackSniffSquare);
        x += StackSniffStep;
        // Starts a new row when another square and its right margin would not fit. At width 100
        // the squares start at x 10 and 44; the next x is 78, and 78 + 34 exceeds 100, so the
        // third goes to x 10, y 44. The test follows the placing, so even a very narrow panel gets
        // one square per row.
        if (Width() < x + StackSniffStep) {
            x = StackSniffMargin;
            y += StackSniffStep;
        }
    }
    return rects;
}

void TVellStackPanel::SetColor(Fmx::TAlphaColor value)
{
    TVellPanelGroupBase::SetColor(value);
    // Unlike the border settings, a colour goes to the shown panel alone, so panels can differ in
    // colour.
    if (TVellComponent* shown = PanelAt(FItemIndex))
        shown->SetColor(value);
}

void TVellStackPanel::SetBorderColor(Fmx::TAlphaColor value)
{
    TVellPanelGroupBase::SetBorderColor(value);
    for (TVellComponent* panel : Items())
        panel->SetBorderColor(value);
}

void TVellStackPanel::DoBorderVisibleChanged(bool value)
{
    TVellPanelGroupBase::DoBorderVisibleChanged(value);
    for (TVellComponent* panel : Items())
        panel->SetBorderVisible(value);
}

void TVellStackPanel::Resize()
{
    TVellPanelGroupBase::Resize();
    for (TVellComponent* panel : Items())
        panel->SetSize(Size());
}

void TVellStackPanel::RefreshInspectorPropStates()
{
    // The base sets its states first, so the three properties switched off below stay off.
    TVellPanelGroupBase::RefreshInspectorPropStates();
    for (const char* name : {"IsCommentCom", "ExternalURL", "Color"})
        EnablePropInInspector(QLatin1String(name), false);
}

void TVellStackPanel::doCreateNewComChildren()
{
    TVellPanelGroupBase::doCreateNewComChildren();
    if (Items().isEmpty())
        AppendItem();
}

void TVellStackPanel::doAfterNewComCreated()
{
    TVellPanelGroupBase::doAfterNewComCreated();
    // A stored stack panel without panels gets its first one again.
    if (Items().isEmpty() && !FAddStatus)
        AppendItem();
    for (TVellComponent* child : Items()) {
        // Panels take the mouse in preview only; while editing, hits go to the stack panel itself.
        child->SetHitTest(IsPreview());
        if (TVellGroup* group = AsVellGroup(child)) {
            group->SetIsIgnoreParentGroupEdit(true);
            group->SetEditMode(TModeGroupEditMode::emNormal);
        }
    }
    FItemCount = int(Items().size());
    // Outside AppendItem the last panel is shown: a stack loaded with 3 panels opens at index 2.
    // During AppendItem the index is kept, and AppendItem picks the new panel itself.
    SetItemIndex(FAddStatus ? FItemIndex : FItemCount - 1);
}

TVellComponent* TVellStackPanel::DoFindTopInteractiveTargetCom(TVellComponent* selCom, const QPointF& absolutePos)
{
    TVellGroup* shown = VisibleItem();
    // The search goes into the shown panel, so components on covered panels are not found. With no
    // shown group the base search is used.
    return shown ? shown->DoFindTopInteractiveTargetCom(selCom, absolutePos)
                 : TVellPanelGroupBase::DoFindTopInteractiveTargetCom(selCom, absolutePos);
}

void TVellStackPanel::DoPreviewChanged(bool value)
{
    TVellPanelGroupBase::DoPreviewChanged(value);
    for (TVellComponent* child : Items())
        child->SetHitTest(value);
    if (value)
        return;
    // The switches of the run are undone and never reach the page.
    for (TVellComponent* panel : Items()) {
        // A switch may have left panels moved, hidden or faded, so position, visibility and
        // opacity are reset on the whole stack, not just on the shown panel.
        panel->SetPoisition(0, 0);
        panel->SetIsShow(true);
        panel->SetOpacity(1);
    }
    ClearInteractiveDatas();
}

void TVellStackPanel::InitSupportedCommands()
{
    IVellInteractiveCommandList* commands = InteractiveCmdsSupported();
    if (!commands)
        return;
    const QString name = QStringLiteral("Switch Stack Panel");
    commands->doCreateCommandInit(name);
    commands->AssignParam(name, QStringLiteral("SelecedIndex"), QString(), 0);
    commands->AssignParam(name, QStringLiteral("AniInterpolation"), QString(), 0);
}

TVellComAssistActionKinds TVellStackPanel::GetAssistActionKinds()
{
    return {TVellComAssistActionKind::asList, TVellComAssistActionKind::asUp, TVellComAssistActionKind::asDown};
}

void TVellStackPanel::GetAssistActionValue(TVellComAssistActionKind kind, QVariant& value)
{
    // For other kinds the value stays as the caller passed it.
    if (kind == TVellComAssistActionKind::asList)
        value = FItemIndex;
    else if (kind == TVellComAssistActionKind::asColor)
        value = PanelAt(FItemIndex) ? uint(PanelAt(FItemIndex)->Color()) : uint(Color());
}

void TVellStackPanel::ExecuteAssistAction(TVellComAssistActionKind kind, const QVariant& value)
{
    switch (kind) {
    case TVellComAssistActionKind::asAdd:
        return;
    case TVellComAssistActionKind::asList:
        // A value that does not convert to a number becomes 0 and shows the first panel.
        SetItemIndex(value.toInt());
        break;
    case TVellComAssistActionKind::asColor:
        if (TVellComponent* shown = PanelAt(FItemIndex))
            shown->SetColor(Fmx::TAlphaColor(value.toUInt()));
        break;
    case TVellComAssistActionKind::asUp:
        ToFrontward();
        break;
    case TVellComAssistActionKind::asDown:
        ToBackward();
        break;
    default:
        return;
    }
    // Reached after the handled actions, since the shown index or colour may have changed. Without
    // a page layer or worker the refresh is skipped.
    if (IPageWorkerLayer* layer = PageLayer())
        if (IVellPageWorker* worker = layer->GetPageWorker())
            worker->updateAssistToolbar();
}

void TVellStackPanel::PropertyToXML(pugi::xml_node comNode)
{
    TVellPanelGroupBase::PropertyToXML(comNode);
    WriteXmlPropString("aniType", EnumToText(FAniType));
}

void TVellStackPanel::XMLToProperty(pugi::xml_node comNode)
{
    TVellPanelGroupBase::XMLToProperty(comNode);
    FAniType = EnumOrFirst<TStackPanelAniType>(ReadXmlPropString("aniType"));
}

void RegisterStackPanelKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "StackPanel", TVellStackPanel);
    // The default matches the initial value of FAniType, so the two have to change together.
    PLV_COM_DEFAULTS(registry, "StackPanel", {"aniType", "spaNone"});
}
