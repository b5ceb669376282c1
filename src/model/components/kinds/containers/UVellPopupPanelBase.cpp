/*
 * Runs a pop-up made of two children, a full-size background and the content, both found by alias
 * after creation. SetCurrentCmdParamValue records whether to show, hide or toggle and has the
 * registered builder build the matching commands; in preview, Open places the content and raises
 * the panel, and doAfterInteractionFinish either leaves it open or calls Close. Position, paint
 * order and interaction entries are saved before they are changed, and Close or the end of preview
 * puts them back. Building commands and placing the content need both children and stop early
 * without them.
 */
#include "model/components/kinds/containers/UVellPopupPanelBase.h"

#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/kinds/containers/UVellPopupPlacement.h"
#include "model/components/core/UVellRootGroup.h"

#include "base/utils/UAlertService.h"
#include "base/texts/UMessageID.h"

#include <algorithm>
#include <cmath>

namespace {

const QString BackgroundAlias = QStringLiteral("background");

// Replaces the top byte and keeps the colour bits: 0x70000000 with alpha 0 gives 0x00000000. An
// alpha of 300 is clamped to 255; unclamped, the shift would wrap it to 44.
Fmx::TAlphaColor WithAlpha(Fmx::TAlphaColor color, float alpha)
{
    const quint32 a = quint32(std::clamp(std::lround(alpha), 0L, 255L));
    return (color & 0x00FFFFFFu) | (a << 24);
}

// Lets a group that refuses new children take them for a moment.
struct TForceCreateChild {
    explicit TForceCreateChild(TVellGroup& group) : Group(group) { Group.SetIsForceCreateChild(true); }
    ~TForceCreateChild() { Group.SetIsForceCreateChild(false); }
    TVellGroup& Group;
};

} // namespace

TVellPopupPanelBase::TVellPopupPanelBase(IVellGroup* AParentGroup, const QString& AComTypeID,
                                         IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellInvisualInteractiveCom(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetEditMode(TModeGroupEditMode::emCreateDeleteChildDeny);
    SetIsSupportSetAsSource(false);
    SetBorderVisible(false);
    // Black at alpha 0x70, or 112 of 255. The qualified call goes straight to the base, past this
    // class's own SetColor.
    TVellComponent::SetColor(0x70000000);
}

void TVellPopupPanelBase::InitSupportedCommands()
{
    InitPopupCommand(QStringLiteral("Popup State Change"));
}

void TVellPopupPanelBase::InitPopupCommand(const QString& cmdName)
{
    IVellInteractiveCommandList* commands = InteractiveCmdsSupported();
    if (!commands)
        return;
    commands->doCreateCommandInit(cmdName);
    // 2 toggles: one button both shows the pop-up and hides it again.
    commands->AssignParam(cmdName, QStringLiteral("Value"), QString(), 2);
    commands->AssignParam(cmdName, QStringLiteral("AniType"), QString(), int(FAniType_Mobile));
    commands->AssignParam(cmdName, QStringLiteral("AniInterpolation"), QString(), 0);
}

QSizeF TVellPopupPanelBase::RootSize() const
{
    const TVellRootGroup* root = const_cast<TVellPopupPanelBase*>(this)->RootGroup();
    return root ? QSizeF(root->Width(), root->Height()) : QSizeF(Width(), Height());
}

bool TVellPopupPanelBase::IsLandscapeRoot() const
{
    const QSizeF size = RootSize();
    return size.width() > size.height();
}

TVellComponent* TVellPopupPanelBase::CreateChild(const QString& typeID, const QString& alias)
{
    return CreateNewCom(typeID, QPointF(0, 0), false, alias);
}

TVellComponent* TVellPopupPanelBase::CreateCentredContent(const QSizeF& size)
{
    TVellComponent* content = CreateChild(QStringLiteral("PopupPanelContent"), PopupContentAlias);
    if (!content)
        return nullptr;
    const QSizeF root = RootSize();
    content->SetSize(size);
    // Whole pixels, so that a centred pop-up never lands between two.
    content->SetPoisition(float(std::lround(root.width() / 2 - size.width() / 2)),
                          float(std::lround(root.height() / 2 - size.height() / 2)));
    content->SetColor(0x00FFFFFF);
    content->SetBorderVisible(false);
    content->SetIsLocked(true, false);
    return content;
}

// CreateContent has to give its component PopupContentAlias, as CreateCentredContent does;
// doAfterNewComCreated finds the content by that alias alone.
void TVellPopupPanelBase::doCreateNewComChildren()
{
    TForceCreateChild force(*this);
    CreateChild(QStringLiteral("Panel"), BackgroundAlias);
    CreateContent();
}

void TVellPopupPanelBase::doAfterNewComCreated()
{
    TVellInvisualInteractiveCom::doAfterNewComCreated();
    FBackground = GetComByAlias(BackgroundAlias);
    FContent = GetComByAlias(PopupContentAlias);
    if (FBackground && FContent)
        PrepareBackground();
}

void TVellPopupPanelBase::PrepareBackground()
{
    const QSizeF root = RootSize();
    FBackground->SetBounds(0, 0, root.width(), root.height());
    FBackground->SetBorderVisible(false);
    FBackground->SetSizeModes({});
    FBackground->SetCanMove(false);
    if (TVellGroup* group = AsVellGroup(FBackground))
        group->SetEditMode(TModeGroupEditMode::emReadonly);
    FBackground->SetIsSupportSetAsTarget(false);
    FBackground->SetIsLocked(true, false);
    FBackground->SetCanEdited(false);
    FBackground->SetVisible(false);
    FBackground->SetColor(FIsShowBackground ? WithAlpha(Color(), FOldBackgroundAlpha) : WithAlpha(Color(), 0));
    FBackground->IgnoreRestorePropName = QStringLiteral("Visible");
    FContent->IgnoreRestorePropName = QStringLiteral("Visible");
    FContent->SetCanEdited(false);
}

void TVellPopupPanelBase::SetColor(Fmx::TAlphaColor value)
{
    TVellInvisualInteractiveCom::SetColor(value);
    // A background that is switched off takes the new colour with alpha 0, so a colour change does
    // not make it appear.
    if (FBackground)
        FBackground->SetColor(FIsShowBackground ? value : WithAlpha(value, 0));
}

void TVellPopupPanelBase::SetIsShowBackground(bool value)
{
    FIsShowBackground = value;
    if (!FBackground)
        return;
    if (value) {
        FBackground->SetColor(WithAlpha(Color(), FOldBackgroundAlpha));
    } else {
        // Read before the next line clears it: hiding 0x70000000 keeps 112, which showing the
        // background again turns back into 0x70.
        FOldBackgroundAlpha = float(FBackground->Color() >> 24);
        FBackground->SetColor(WithAlpha(Color(), 0));
    }
}

void TVellPopupPanelBase::SetDelayBeforePopup(TRange* value)
{
    if (value)
        FDelayBeforePopup.SetValue(value->Value());
}

void TVellPopupPanelBase::SetAniDuration(TRange* value)
{
    FAniDuration.CopyFrom(value);
}

void TVellPopupPanelBase::SetPositionMargin(TRange* value)
{
    if (value)
        FPositionMargin.SetValue(value->Value());
}

bool TVellPopupPanelBase::IsBlankProject() const
{
    return PageLayer() && PageLayer()->GetPageDocumentPlatform() == TVellPlatform::MtBlank;
}

void TVellPopupPanelBase::SetPositionPolicy(TPopupPanelPositionPolicy value)
{
    ApplyPositionPolicy(value, true);
}

// Refuses a fixed screen position on a blank project, leaving the old policy in place. Any other
// value is stored and the inspector rows are refreshed to match.
void TVellPopupPanelBase::ApplyPositionPolicy(TPopupPanelPositionPolicy value, bool tellUser)
{
    if (value == TPopupPanelPositionPolicy::ppScreenFix && IsBlankProject()) {
        if (!tellUser)
            return;
        if (FPopupTipsCount == 0) {
            TAlertMessageRequest request;
            request.Buttons = TDialogButtonTypes{TDialogButtonType::BtOk};
            request.Text = MessageText(TVellMessageID::msgComPopupPanelPositionPolicyIsIllegal);
            AlertService().ShowMessage(request);
        }
        // Flips between 0 and 1, so of two refusals in a row one shows the message and the other
        // passes without it.
        FPopupTipsCount = 1 - FPopupTipsCount;
        if (PageLayer() && PageLayer()->GetWorkerEditor())
            PageLayer()->GetWorkerEditor()->NotifyPropertiesChange(this, {QStringLiteral("PositionPolicy")});
        return;
    }
    FPositionPolicy = value;
    RefreshInspectorPropStates();
}

// Free placement offers animation, duration and delay; the other policies offer the margin
// instead. On a mobile page with ppFree, AniType_Mobile, AniDuration and DelayBeforePopup are on
// and the other four are off.
void TVellPopupPanelBase::RefreshInspectorPropStates()
{
    TVellInvisualInteractiveCom::RefreshInspectorPropStates();
    const bool mobile = IsOnMobilePage();
    const bool free = FPositionPolicy == TPopupPanelPositionPolicy::ppFree;
    EnablePropInInspector(QStringLiteral("AniType"), !mobile && free);
    EnablePropInInspector(QStringLiteral("AniType_Mobile"), mobile && free);
    EnablePropInInspector(QStringLiteral("PositionMargin"), !free);
    EnablePropInInspector(QStringLiteral("PositionScreenMode"),
                          FPositionPolicy == TPopupPanelPositionPolicy::ppScreenFix);
    EnablePropInInspector(QStringLiteral("PositionComMode"), FPositionPolicy == TPopupPanelPositionPolicy::ppSourceCom);
    EnablePropInInspector(QStringLiteral("AniDuration"), free);
    EnablePropInInspector(QStringLiteral("DelayBeforePopup"), free);
}

void TVellPopupPanelBase::doSetIsEditing(bool value)
{
    TVellInvisualInteractiveCom::doSetIsEditing(value);
    if (value && FContent) {
        FContent->SetIsShow(true);
        if (FBackground)
            FBackground->SetIsShow(true);
    }
}

void TVellPopupPanelBase::FixContentFirstChild()
{
    const TVellGroup* content = FContent ? AsVellGroup(FContent) : nullptr;
    if (!content || content->Items().isEmpty())
        return;
    TVellComponent* first = content->Items().first();
    first->SetIsSupportSetAsTarget(false);
    first->SetIsCanTransToOtherCom(false);
}

namespace {

// A failed conversion gives the fallback, whatever EnumFromText may have left in value, so text
// that names no known value still loads as a defined setting.
template <class E>
E EnumOr(const QString& text, E fallback)
{
    E value = fallback;
    return EnumFromText(text, value) ? value : fallback;
}

} // namespace

void TVellPopupPanelBase::PropertyToXML(pugi::xml_node comNode)
{
    TVellInvisualInteractiveCom::PropertyToXML(comNode);
    WriteXmlPropBool("isBackgroundFade", FIsBackgroundFade);
    WriteXmlPropString("aniType_Mobile", EnumToText(FAniType_Mobile));
    WriteXmlPropString("aniType", EnumToText(FAniType));
    WriteXmlPropString("closeByClickMode", EnumToText(FCloseByClickMode));
    WriteXmlPropBool("isShowBackground", FIsShowBackground);
    WriteXmlPropFloat("delayBeforePopup", FDelayBeforePopup.Value());
    WriteXmlPropFloat("aniDuration", FAniDuration.Value());
    WriteXmlPropString("positionPolicy", EnumToText(FPositionPolicy));
    WriteXmlPropFloat("positionMargin", FPositionMargin.Value());
    WriteXmlPropString("positionScreenMode", EnumToText(FPositionScreenMode));
    WriteXmlPropString("positionComMode", EnumToText(FPositionComMode));
}

void TVellPopupPanelBase::XMLToProperty(pugi::xml_node comNode)
{
    TVellInvisualInteractiveCom::XMLToProperty(comNode);
    FIsBackgroundFade = ReadXmlPropBool("isBackgroundFade");
    FAniType_Mobile = EnumOr(ReadXmlPropString("aniType_Mobile"), UVellPopupPanels::TPopupPanelAniType_Mobile::aniNone);
    FAniType = EnumOr(ReadXmlPropString("aniType"), UVellPopupPanels::TPopupPanelAniType::dnNone);
    FCloseByClickMode =
            EnumOr(ReadXmlPropString("closeByClickMode"), TPopupPanelCloseByClickMode::cmNone);
    SetIsShowBackground(ReadXmlPropBool("isShowBackground"));
    FDelayBeforePopup.SetValue(ReadXmlPropFloat("delayBeforePopup"));
    FAniDuration.SetValue(ReadXmlPropFloat("aniDuration"));
    // A blank page refuses a fixed position also when it is read, silently:
    // reading a page never stops for a message box.
    ApplyPositionPolicy(
            EnumOr(ReadXmlPropString("positionPolicy"), TPopupPanelPositionPolicy::ppFree), false);
    FPositionMargin.SetValue(ReadXmlPropFloat("positionMargin"));
    FPositionScreenMode =
            EnumOr(ReadXmlPropString("positionScreenMode"), TPopupPositoinScreenMode::psTop);
    FPositionComMode = EnumOr(ReadXmlPropString("positionComMode"), TPopupPositoinComMode::pcTop);
}

namespace {

IVellPopupCommandBuilder*& BuilderSlot()
{
    static IVellPopupCommandBuilder* builder = nullptr;
    return builder;
}

} // namespace

// The pointer is kept but not owned, so the builder must outlive its use here. Null is allowed:
// SetCurrentCmdParamValue then updates its state and builds nothing.
void SetPopupCommandBuilder(IVellPopupCommandBuilder* builder)
{
    BuilderSlot() = builder;
}

IVellPopupCommandBuilder* PopupCommandBuilder()
{
    return BuilderSlot();
}

// Value 0 shows, 1 hides, and any other value toggles from the last state. This only prepares the
// commands; starting them is a separate step, as in CloseByClick.
void TVellPopupPanelBase::SetCurrentCmdParamValue(int value, TVellComponent* source)
{
    FCurrentCmdParamValue = value;
    FSource = source;
    // The weak token lets InteractionSource notice that the source has been destroyed, so the raw
    // pointer is not handed out after that. A null source gives an empty token, which counts as
    // expired.
    FSourceLife = source ? source->LifeToken() : std::weak_ptr<const void>();
    if (!FBackground || !FContent)
        return;
    int build = value;
    if (value == 0) {
        IsToggled = true;
    } else if (value == 1) {
        IsToggled = false;
    } else {
        // Read before the flip: with IsToggled false the first toggle builds 0, show, and leaves
        // it true; the next builds 1, hide, and leaves it false.
        build = IsToggled ? 1 : 0;
        IsToggled = !IsToggled;
    }
    IVellPopupCommandBuilder* builder = PopupCommandBuilder();
    if (!builder)
        return;
    // Saved once, before the first build; a later export could capture entries the builder has
    // already changed. DoPreviewChanged imports this copy when preview ends.
    if (!FEntriesRebuilt && InteractiveEntries()) {
        FEntriesBeforeRun.reset();
        InteractiveEntries()->ExportXml(FEntriesBeforeRun.append_child("interactiveData"), ID());
        FEntriesRebuilt = true;
    }
    builder->BuildPopupCommands(*this, build);
}

// For a toggle this looks at IsToggled after SetCurrentCmdParamValue has flipped it, so true means
// the run just built was a show.
bool TVellPopupPanelBase::IsPopupShown() const
{
    return FCurrentCmdParamValue == 0 || (FCurrentCmdParamValue == 2 && IsToggled);
}

TVellComponent* TVellPopupPanelBase::InteractionSource() const
{
    return FSourceLife.expired() ? nullptr : FSource;
}

void TVellPopupPanelBase::Open()
{
    TVellInvisualInteractiveCom::Open();
    if (!IsPreview() || !FBackground || !FContent)
        return;
    SetHitTest(false);
    // The background takes clicks only while it is switched on; otherwise an unseen sheet would
    // block what lies below.
    FBackground->SetHitTest(FIsShowBackground);
    TPopupPlacementInput in;
    in.Policy = FPositionPolicy;
    in.ScreenMode = FPositionScreenMode;
    in.ComMode = FPositionComMode;
    in.Margin = FPositionMargin.Value();
    in.Content = FContent->BoundsRect();
    in.IsMobileOrPad = IsOnMobilePage();
    in.Screen = RootSize();
    IVellPageWorker* worker = PageWorker();
    // On a mobile or pad page the project's screen size, unless empty, replaces the root size as
    // the area to place within.
    if (const QSizeF screen = worker ? worker->ProjectScreenSize() : QSizeF(); in.IsMobileOrPad && !screen.isEmpty())
        in.Screen = screen;
    if (TVellComponent* source = InteractionSource()) {
        in.Source = AbsoluteToLocal(source->LocalToAbsolute(source->LocalRect()));
        if (worker)
            in.SourceClipAreaScroll = worker->ClipAreaScrollOf(source);
    }
    const QPointF target = TVellPopupPlacement::Place(in);
    // A second Open without a Close must not save the placed position as the original, so it is
    // saved only on the first move.
    if (!FContentPosChanged)
        FOldContentPosition = FContent->Position();
    FContent->SetPoisition(float(target.x()), float(target.y()));
    FContentPosChanged = true;
    FBackground->SetBounds(0, 0, Width(), Height());
    // A negative index means the panel has not been raised, so opening twice keeps the first index
    // rather than the front one.
    if (Parent() && FPaintIndexBeforeOpen < 0) {
        FPaintIndexBeforeOpen = Index();
        BringToFront();
    }
}

void TVellPopupPanelBase::RestorePaintIndex()
{
    // Siblings may have gone while the pop-up was open: index 5 saved with 4 children left becomes
    // 3.
    if (FPaintIndexBeforeOpen >= 0 && Parent())
        SetIndex(std::min(FPaintIndexBeforeOpen, Parent()->ChildrenCount() - 1));
    FPaintIndexBeforeOpen = -1;
}

void TVellPopupPanelBase::Close()
{
    FWatchingClicks = false;
    RestorePaintIndex();
    if (FContent && IsPreview() && FContentPosChanged) {
        FContent->SetPoisition(float(FOldContentPosition.x()), float(FOldContentPosition.y()));
        FContentPosChanged = false;
    }
    TVellInvisualInteractiveCom::Close();
}

// A show that ran to its end leaves the panel open; a hide, or any run that was cut short, closes
// it.
void TVellPopupPanelBase::doAfterInteractionFinish(bool isByTerminate)
{
    TVellInvisualInteractiveCom::doAfterInteractionFinish(isByTerminate);
    if (!isByTerminate && IsPopupShown()) {
        // Stays open until something hides it, a click among them.
        FWatchingClicks = IsPreview() && FBackground && FContent;
        return;
    }
    Close();
}

// Follows the same path as a hide command: value 1 builds the hiding run, atFire starts it, and
// Close comes once it finishes.
void TVellPopupPanelBase::CloseByClick()
{
    FWatchingClicks = false;
    if (!FBackground || !FContent)
        return;
    SetCurrentCmdParamValue(1, nullptr);
    StartInteraction(QStringLiteral("atFire"), 0, nullptr);
}

// Entering preview records the content's bounds. On leaving, paint order and a moved position go
// back before the base class is told; the saved entries and the full bounds follow after it.
void TVellPopupPanelBase::DoPreviewChanged(bool value)
{
    FWatchingClicks = false;
    if (!value)
        RestorePaintIndex();
    if (value && FContent)
        FContentOldRect = FContent->BoundsRect();
    if (!value && FContent && FContentPosChanged) {
        FContent->SetPoisition(float(FOldContentPosition.x()), float(FOldContentPosition.y()));
        FContentPosChanged = false;
    }
    TVellInvisualInteractiveCom::DoPreviewChanged(value);
    if (!value && FEntriesRebuilt && InteractiveEntries()) {
        InteractiveEntries()->ImportXml(FEntriesBeforeRun.child("interactiveData"), ID());
        FEntriesRebuilt = false;
    }
    // A null rectangle has neither width nor height, so nothing is restored from it. Value 1 with
    // IsToggled false means hidden, so the next toggle shows the pop-up.
    if (!value && FContent && !FContentOldRect.isNull()) {
        FContent->SetBoundsRect(FContentOldRect);
        FCurrentCmdParamValue = 1;
        IsToggled = false;
    }
}
