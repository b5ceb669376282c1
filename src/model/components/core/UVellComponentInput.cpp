// What a component does with the mouse, in the editor and in run mode: the
// mouse states, click, double click, right click and long press, page links,
// interactions and the external address.
#include "model/components/core/UVellComponent.h"

#include "base/core/Error.h"
#include "base/core/TextCoding.h"
#include "platform/rtl/TScheduler.h"
#include "platform/rtl/TUrlOpener.h"
#include "model/components/core/UVellComEditorWorkerIntf.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"

#include "base/texts/UMessageID.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <QUrl>

#include <algorithm>

namespace {

// Serves both as the timer's delay and as the limit in HandlePreviewClick, so the moment the long
// press fires and the moment a release stops being a click move together.
constexpr int LongPressMs = 800;
// Puts the following of a page link into a later scheduler call, after the mouse handler that
// asked for it has returned.
constexpr int FollowPageLinkDelayMs = 10;
// Each name is used once to apply a state and once to restore it, so both calls must pass the same
// text or the state stays on.
const QString StateMouseOverName = QStringLiteral("state_mouseOver");
const QString StateMouseDownName = QStringLiteral("state_mouseDown");

bool IsShiftOrCtrl(Fmx::TShiftState shift)
{
    return shift.testFlag(Fmx::TShiftStateFlag::Shift) || shift.testFlag(Fmx::TShiftStateFlag::Ctrl);
}

} // namespace

// ---------------------------------------------------------------- links and entries

namespace {

// Areas hold their left and top edges but not their right and bottom ones,
// so that two areas side by side never both claim a point.
bool AreaHolds(const QRectF& area, const QPointF& point)
{
    // With areas from 0 to 10 and from 10 to 20, x = 10 belongs to the second alone. An empty
    // rectangle holds no point at all, which EditorMouseMove relies on when it resets its last
    // area to QRectF().
    return area.left() <= point.x() && point.x() < area.right() && area.top() <= point.y()
        && point.y() < area.bottom();
}

// The first valid item whose area holds the point: one that leads nowhere
// must not hide a valid one beneath it.
template <class TItems>
int ValidIndexAt(const TItems& items, const QPointF& point)
{
    // Where valid areas overlap, the lowest index wins.
    for (int i = 0; i < items.Count(); ++i)
        if (items.IsValid(i) && AreaHolds(items.AreaRect(i), point))
            return i;
    return -1;
}

} // namespace

// Turns a point in the component's own coordinates into the link and the entry found there. The
// two are looked up apart from each other, so a trigger may carry one, both or neither, and an
// index below zero means none.
TTriggerRecord TVellComponent::FillTrigger(const QPointF& localPoint) const
{
    TTriggerRecord trigger;
    // Links not made yet hold only items that lead nowhere.
    if (!HasLinks())
        return trigger;
    if (IVellComLinks* links = Links())
        trigger.LinkIndex = ValidIndexAt(*links, localPoint);
    if (IVellInteractiveEntries* entries = InteractiveEntries())
        trigger.EntryIndex = ValidIndexAt(*entries, localPoint);
    return trigger;
}

// The upper bound is tested again because triggers are kept between mouse events, in
// FCurHoverTrigger for one, and the list may have become shorter since the trigger was filled.
bool TVellComponent::HasValidPageLink(const TTriggerRecord& trigger) const
{
    return trigger.LinkIndex >= 0 && Links() && trigger.LinkIndex < Links()->Count()
        && Links()->IsValidPageLink(trigger.LinkIndex);
}

// Same test for the entry: a kept index counts only while it is still within the list and the
// entry there is valid.
bool TVellComponent::HasValidEntry(const TTriggerRecord& trigger) const
{
    return trigger.EntryIndex >= 0 && InteractiveEntries() && trigger.EntryIndex < InteractiveEntries()->Count()
        && InteractiveEntries()->IsValid(trigger.EntryIndex);
}

bool TVellComponent::HasPageLinkOrComInteraction(const TTriggerRecord& trigger) const
{
    return HasValidPageLink(trigger) || HasValidEntry(trigger);
}

// Links and entries not made yet lead nowhere and run nothing: entering run
// mode asks every component, and makes none for it.
bool TVellComponent::HasSkipPageLink() const
{
    if (!HasLinks() || !Links())
        return false;
    for (int i = 0; i < Links()->Count(); ++i)
        if (Links()->IsValidPageLink(i))
            return true;
    return false;
}

bool TVellComponent::HasAvailableEntry() const
{
    return HasLinks() && InteractiveEntries() && InteractiveEntries()->HasAvailableEntry();
}

// Leaves the choice to the list's own lookup and adds no validity test, unlike FillTrigger. The
// answer is -1 when there is no list.
int TVellComponent::GetLinkIndexAtPoint(const QPointF& point) const
{
    return Links() ? Links()->IndexAtPoint(point) : -1;
}

void TVellComponent::EmptyLink(const QString& linkTargetPageID)
{
    // An empty ID stops here, so it can't be taken for the target of links that have none.
    if (linkTargetPageID.isEmpty() || !Links())
        return;
    Links()->EmptyLink(linkTargetPageID);
    RepaintCom();
}

// A null area stands for the whole component. The result is -1 if the component has no entries
// object.
int TVellComponent::AddEntry(const QRectF* area)
{
    return InteractiveEntries() ? InteractiveEntries()->AddEntry(area ? *area : LocalRect()) : -1;
}

void TVellComponent::ClearInteractiveDatas()
{
    if (!InteractiveEntries())
        return;
    // The default entry is added after the clearing, which would otherwise remove it too; the
    // component so keeps the entry it starts out with.
    InteractiveEntries()->Clear();
    AddDefaultEntry();
}

void TVellComponent::RemoveInteractiveTargetByID(const QString& targetID)
{
    // Asked of every component on the page when one goes: entries not made
    // yet hold no target to remove.
    if (FLinksPending && !LastInteractiveRec.Target) {
        // Returning here keeps InteractiveEntries() from being called while the links are pending.
        // A remembered record that does have a target goes on to the comparison below even then.
        LastInteractiveRec.Clear();
        return;
    }
    IVellInteractiveEntries* entries = InteractiveEntries();
    // The remembered record is dropped if it has lost its target or names the one being removed; a
    // record for another target stays.
    if (!LastInteractiveRec.Target || (entries && entries->RecordTargetID(LastInteractiveRec) == targetID))
        LastInteractiveRec.Clear();
    if (entries)
        entries->RemoveTargetsByID(targetID);
}

TInteractiveRecord TVellComponent::AddInteractiveCmd(int entryIndex, const QString& eventType,
                                                     TVellComponent* targetCom, const QString& cmdName,
                                                     bool isChecked)
{
    // Unlike the quiet bounds checks elsewhere in this class, a null target or an index outside
    // the list throws here, because a record has to be returned and there would be none to give.
    IVellInteractiveEntries* entries = InteractiveEntries();
    if (!targetCom || !entries || entryIndex < 0 || entryIndex >= entries->Count())
        throw EKarvexError(QStringLiteral("A entry parameter must be assigned."));
    return entries->AddInteractiveCmd(entryIndex, eventType, *targetCom, cmdName, isChecked);
}

void TVellComponent::InitSupportedCommands()
{
    IVellInteractiveCommandList* commands = InteractiveCmdsSupported();
    if (!commands)
        return;
    commands->InitVisibilityCmd();
    commands->InitMoveCmd();
    commands->InitScaleCmd();
    commands->InitResizeCmd();
    commands->InitRotateCmd();
    // The colour command starts from the colour the component has at the moment of this call.
    commands->InitSetColorCmd(Color());
}

// Links and entries are paired by index: entry 2 takes the area and shape of link 2. The copy goes
// one way, from link to entry, and is skipped if either list lacks the index.
void TVellComponent::SyncEntryLinkArea(int index)
{
    // Links not made yet come out with each entry in its link's area.
    if (!HasLinks())
        return;
    IVellComLinks* links = Links();
    IVellInteractiveEntries* entries = InteractiveEntries();
    if (!links || !entries || index < 0 || index >= links->Count() || index >= entries->Count())
        return;
    entries->SetAreaRect(index, links->AreaRect(index));
    entries->SetAreaShape(index, links->AreaShape(index));
}

// ---------------------------------------------------------------- events

void TVellComponent::AddDefaultEvents(TInteractiveEventList& list) const
{
    const auto add = [&list](const char* type, TVellMessageID caption) {
        AddSupportedEvent(list, QLatin1String(type), MessageText(caption), TEventCategory::ecBasic, false);
    };
    // A mobile page gets click, long press and load; other pages get click, right click, double
    // click and load. HandlePreviewClick makes the same split when it decides which clicks to
    // raise.
    const bool mobile = IsOnMobilePage();
    add("atClick", TVellMessageID::msgEventClick);
    if (mobile) {
        add("atLongPress", TVellMessageID::msgEventLongPress);
    } else {
        add("atRightClick", TVellMessageID::msgEventRightClick);
        add("atDoubleClick", TVellMessageID::msgEventDoubleClick);
    }
    add("atLoad", TVellMessageID::msgEventLoad);
}

// Narrows the component's own events to those the target offers too. If the source has click and
// load, and the target offers click and a must called show, the result is click and show. Without
// a target the source's list is returned whole.
void TVellComponent::QueryInteractiveEventsSupported(TInteractiveEventList& events,
                                                     const TVellComponent* targetCom) const
{
    events.clear();
    FillSupportedEvents(events);
    if (!targetCom)
        return;
    TInteractiveEventList offered;
    targetCom->FillEventsAsTarget(offered);
    // An event the source marks as a must survives without being asked of the target. The others
    // are matched by caption, while the musts added further down are matched by type.
    const auto notOffered = [&offered](const TEventReco& event) {
        if (event.IsMust)
            return false;
        return std::none_of(offered.begin(), offered.end(),
                            [&event](const TEventReco& o) { return o.EventCaption == event.EventCaption; });
    };
    events.erase(std::remove_if(events.begin(), events.end(), notOffered), events.end());
    // A must of the target stays offered though the source lists it not.
    for (const TEventReco& must : offered)
        if (must.IsMust && std::none_of(events.begin(), events.end(), [&must](const TEventReco& e) {
                return e.EventType == must.EventType;
            }))
            events.push_back(must);
}

namespace {

// Fills the "%s" placeholders of a language text in order.
QString FillPlaceholders(QString text, const QStringList& values)
{
    // Each value takes the first placeholder still left: "%s in %s" with A and B gives "A in B".
    // Values beyond the last placeholder are dropped, and placeholders without a value stay in the
    // text.
    for (const QString& value : values) {
        const int at = text.indexOf(QLatin1String("%s"));
        if (at < 0)
            break;
        text.replace(at, 2, value);
    }
    return text;
}

} // namespace

// Returns the message that explains why the target can't be used, or an empty text if nothing
// speaks against it. A null target also gives an empty text.
QString TVellComponent::QueryCanSetAsInteractiveTarget(int entryIndex, const QString& eventType,
                                                       const TVellComponent* targetCom, const QString&) const
{
    if (!targetCom)
        return {};
    QString result;
    if (!targetCom->IsSupportSetAsTarget())
        result = MessageText(TVellMessageID::msgInteractionNotSuportAsTarget);
    const auto* popup = dynamic_cast<const IVellGroup*>(targetCom);
    // Entries not made yet target nothing.
    IVellInteractiveEntries* entries = FLinksPending ? nullptr : InteractiveEntries();
    // The further limit concerns popup containers only: it applies when this entry already has the
    // same target for the same event. In all other cases the result found so far, empty or not, is
    // returned.
    if (!popup || !popup->IsPopupContainer() || !entries || entryIndex < 0 || entryIndex >= entries->Count()
        || !entries->HasTarget(entryIndex, eventType, targetCom->ID()))
        return result;
    // With a single entry the component's name is enough to find the clash; with several, the
    // entry's title is added.
    if (entries->Count() == 1)
        return FillPlaceholders(MessageText(TVellMessageID::msgInteractionNotSupportPopupPanelUnique),
                                {DisplayName()});
    return FillPlaceholders(MessageText(TVellMessageID::msgInteractionNotSupportPopupPanelUniqueEntry),
                            {DisplayName(), entries->Title(entryIndex)});
}

// ---------------------------------------------------------------- external address

QString TVellComponent::NormalizeExternalURL(const QString& value)
{
    // The forms are tried in order: an empty text stays empty, a file address only has its
    // backslashes turned, and the path of an existing file becomes a file address. Only what is
    // left is treated as an address typed by the user.
    if (value.isEmpty())
        return {};
    if (value.startsWith(QLatin1String("file:///")))
        return QString(value).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The answer depends on the disk at the time of the call; a relative path is looked up from
    // the current directory.
    if (QFileInfo::exists(value))
        return QUrl::fromLocalFile(QString(value).replace(QLatin1Char('\\'), QLatin1Char('/'))).toString();
    // The text is kept as the user wrote it, passed once through the URL
    // coding of the page file: the file encodes it when written, so a
    // percent-encoded value would be encoded twice and shown encoded.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    encoder.encode(value);
    if (encoder.hasError())
        return QStringLiteral("http://") + value;
    return URLDecodeSafe(URLEncodeSafe(value));
}

bool TVellComponent::OpenExternalURL() const
{
    // False means either that there is no address, in which case the opener isn't called, or that
    // the opener reported failure.
    return !FExternalURL.isEmpty() && Rtl::UrlOpener().OpenUrl(FExternalURL);
}

// ---------------------------------------------------------------- run mode

bool TVellComponent::IsLayerPreview() const
{
    // Asks the page layer rather than FIsPreview, and a component without a parent group never
    // counts as previewed here.
    return FParentGroup && FPageLayer && FPageLayer->GetIsPreview();
}

void TVellComponent::SetIsPreview(bool value)
{
    // Without this return a second call with true would save the run mode's values over the
    // editor's, and leaving run mode would then restore the wrong ones.
    if (FIsPreview == value)
        return;
    // Set before DoPreviewChanged, because SetHitTest reads it: on leaving run mode the saved
    // value must be applied as it is, without the run mode's visibility condition.
    FIsPreview = value;
    FCurHoverTrigger = {};
    FLinkAreaHoverIndex = -1;
    DoPreviewChanged(value);
}

void TVellComponent::DoPreviewChanged(bool value)
{
    if (value) {
        // Saves the value that was asked for, not the one in force, since the latter may have been
        // masked by visibility or by ApplyPreviewHitTest.
        FSavedHitTest = FAskedHitTest;
        FSavedIsShow = FIsShow;
        // Both branches set the base control directly, so FAskedHitTest keeps what was last asked
        // for while the run changes only the effect. A component not shown takes no hits.
        if (FIsShowInParent)
            ApplyPreviewHitTest();
        else
            Fmx::TControl::SetHitTest(false);
        InteractionHasExecuted = true;
        IsToggled = false;
        // Each run records afresh what it changes: values kept from an
        // earlier run may predate the user's later edits.
        FInteractivePropDictionary.clear();
        SaveStateOldValues();
        return;
    }
    // LongPressTimerFired doesn't check the mode, so a timer left running would start an
    // interaction in the editor.
    StopLongPressTimer();
    FIsPreviewPressed = false;
    // Visibility is put back first and carried on to the parent-dependent state; the hit test,
    // changed properties and visual states follow once FIsPreview is already false.
    FIsShow = FSavedIsShow;
    UpdateShowInParent();
    SetHitTest(FSavedHitTest);
    RestorePropsForInteraction();
    RestoreAllStates();
}

void TVellComponent::SetHitTest(bool value)
{
    // The wish is remembered apart from its effect. In run mode, asking for true on a component
    // that isn't shown stores true but gives the control false; in the editor the value is applied
    // unchanged.
    FAskedHitTest = value;
    Fmx::TControl::SetHitTest(FIsPreview ? value && FIsShowInParent : value);
}

void TVellComponent::ApplyPreviewHitTest()
{
    // For these components the hit test stays as it was.
    if (FIsLocked || FIsIgnorenalHitTestCheckInPreview)
        return;
    const bool innerInteractive = dynamic_cast<const IInnerInteractiveCom*>(this) != nullptr;
    // True when the parent is a plain group that itself sits in another group; a plain group
    // without a parent of its own doesn't count.
    const bool nestedPlainGroup = FParentGroup && FParentGroup->GroupCom().TypeID() == QLatin1String("__group__")
                               && FParentGroup->GroupCom().ParentGroup();
    const bool passive = !HasSkipPageLink() && !HasAvailableEntry() && FExternalURL.isEmpty() && !AllStatesChecked();
    // Hits are switched off only if all four conditions hold. A component in a group within a
    // group, with no link, entry, address or checked state, stops taking the mouse; a single valid
    // page link is enough to keep it on.
    const bool off = !IsForceHitTestInPreview && !innerInteractive && nestedPlainGroup && passive;
    Fmx::TControl::SetHitTest(!off);
}

void TVellComponent::RestorePropsForInteraction()
{
    // The loop runs over a copy, so a property setter that touches the dictionary can't disturb
    // the iteration.
    const auto saved = FInteractivePropDictionary;
    for (const TPropNameValue& item : saved)
        if (item.PropName != IgnoreRestorePropName)
            SetComponentPropValue(item.PropName, item.Value);
}

void TVellComponent::HoldPageScroll(bool hold)
{
    if (IVellPageWorker* worker = PageWorker())
        worker->SetStopScrollWhenDrag(hold);
}

// ---------------------------------------------------------------- mouse

void TVellComponent::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    // Without a page worker the press goes to the base class alone, and none of the fields below
    // are set.
    if (!PageWorker()) {
        TVellDispatcherControl::MouseDown(button, shift, x, y);
        return;
    }
    // A disabled component swallows the press: not even the base class sees it.
    if (!Enabled())
        return;
    // The button is kept for TestDoubleClick and the point for the long press, both of which are
    // looked at after this call has ended.
    FIsLeftMouseDown = button == Fmx::TMouseButton::Left;
    FMouseDownPoint = QPointF(x, y);
    if (!FIsPreview && OnComLinkLeave)
        OnComLinkLeave(this, FillTrigger(FMouseDownPoint));
    const auto* self = dynamic_cast<const IVellGroup*>(this);
    const bool isRoot = self && self->IsRootGroup();
    // A double press in the editor takes this path too: it selects the component without
    // forwarding the press to the selection frame. Here selection comes before the base handler;
    // in the other branch the base handler goes first.
    if (shift.testFlag(Fmx::TShiftStateFlag::Double) || FIsPreview) {
        if (!isRoot)
            FIsSelected = true;
        if (FIsPreview && FIsShowInParent)
            PreviewMouseDown();
        TVellDispatcherControl::MouseDown(button, shift, x, y);
    } else {
        TVellDispatcherControl::MouseDown(button, shift, x, y);
        // While the component is being edited a press stays with it, so the selection around it
        // doesn't change.
        if (!FIsEditing && !isRoot)
            EditorMouseDown(button, shift, x, y);
    }
    FIsHovered = false;
    RepaintCom();
}

void TVellComponent::PreviewMouseDown()
{
    // Tells DoMouseLeave to keep the mouse capture if the pointer moves off during the press;
    // MouseUp clears it.
    FIsPreviewPressed = true;
    StartLongPressTimer();
    const int linkIndex = GetLinkIndexAtPoint(FMousePos);
    if (linkIndex >= 0)
        DoPreviewLinkMouseDown(linkIndex);
    DoPreviewMouseDown();
    DoAfterPreviewMouseDown();
    // MouseUp takes this state off again.
    ApplyState(StateMouseDownName);
}

void TVellComponent::EditorMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    // Shift or Ctrl extends the selection; a press without them may replace it or be handed to
    // something else.
    if (IsShiftOrCtrl(shift))
        AddToParentSelection(QPointF(x, y));
    else
        ForwardEditorMouseDown(button, shift, x, y);
    if (button == Fmx::TMouseButton::Right)
        OpenCurveAdjusterMenu(QPointF(x, y));
}

void TVellComponent::AddToParentSelection(const QPointF& point)
{
    // Nothing is added if the component is already selected, the point misses its selectable
    // shape, it is of the invisible interactive kind, or it has no parent group.
    if (FIsSelected || !DoContainSelectionPoint(point) || IsInvisibleInteractiveKind() || !FParentGroup)
        return;
    // An invisible interactive component selected alone isn't joined by others, just as the test
    // above keeps one from joining a selection.
    const auto& selection = FParentGroup->SelItems();
    if (selection.size() == 1 && selection.first()->IsInvisibleInteractiveKind())
        return;
    FIsSelected = true;
    FParentGroup->AddToSelection(this);
}

namespace {

// Null in means null out, as it does for a worker that handles no groups, so callers need to test
// only the result.
TVellGroup* WorkerActiveGroup(IVellPageWorker* worker)
{
    auto* groupWorker = dynamic_cast<IVellGroupPageWorker*>(worker);
    return groupWorker ? groupWorker->ActiveGroup() : nullptr;
}

// Hands a press on, at an absolute point, in the receiver's coordinates.
void PressAt(Fmx::TControl& receiver, Fmx::TMouseButton button, Fmx::TShiftState shift, const QPointF& absolute)
{
    // Sender and receiver have different origins, so the point travels in absolute coordinates and
    // is converted at the end.
    const QPointF point = receiver.AbsoluteToLocal(absolute);
    receiver.MouseDown(button, shift, point.x(), point.y());
}

} // namespace

// Decides who gets an editor press: the selection frame if the point is on this component,
// otherwise another component at that point, and failing that the curve adjuster or the top layer.
void TVellComponent::ForwardEditorMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    auto* editor = dynamic_cast<IVellComEditorWorker*>(PageWorker());
    if (!editor || !FParentGroup || !editor->SelectFrameHitAvailable(shift))
        return;
    const QPointF point(x, y);
    const QPointF absolute = LocalToAbsolute(point);
    if (DoContainSelectionPoint(point)) {
        TVellGroup* active = WorkerActiveGroup(PageWorker());
        // Only members of the active group can be selected this way. The cast brings both pointers
        // to the same interface type, so that they can be compared.
        if (!active || static_cast<IVellGroup*>(active) != FParentGroup)
            return;
        // Selection comes first, so the frame receives the press with this component already
        // selected and can go on from there.
        FParentGroup->SelOneItem(this);
        if (Fmx::TControl* frame = editor->SelectFrame())
            editor->SelectFrameMouseDownFromCom(button, shift, frame->AbsoluteToLocal(absolute));
        return;
    }
    // Locked children take no editor presses: the one beneath gets it.
    TVellGroup* parent = AsVellGroup(&FParentGroup->GroupCom());
    TVellComponent* top = parent ? parent->GetTopZOrderCom(absolute, true) : nullptr;
    // The test against this prevents endless recursion, since pressing itself would lead straight
    // back to this method.
    if (top && top != this) {
        PressAt(*top, button, shift, absolute);
        return;
    }
    // Nothing else was found at the point, so the selection is cleared. The curve adjuster is
    // asked first, and the top layer gets the press only if it declines.
    FParentGroup->SelNone(true);
    if (editor->CurveAdjusterNotSelfAreaMouseDown(this, button, shift, point))
        return;
    editor->ShowTopLayer();
    if (Fmx::TControl* layer = editor->TopLayer())
        PressAt(*layer, button, shift, absolute);
}

void TVellComponent::OpenCurveAdjusterMenu(const QPointF& point)
{
    const auto* connector = dynamic_cast<const IVellCurveAdjustable*>(this);
    IVellCurveAdjuster* adjuster = connector ? connector->CurveAdjuster() : nullptr;
    // Only components that support curve adjustment and have an adjuster open a menu; its position
    // is given in the adjuster control's coordinates.
    if (adjuster)
        adjuster->ShowPopupMenu(adjuster->AdjusterControl().AbsoluteToLocal(LocalToAbsolute(point)));
}

void TVellComponent::StartLongPressTimer()
{
    // Cancelling first leaves at most one call pending, so a second press can't make the long
    // press fire twice.
    StopLongPressTimer();
    Rtl::TScheduler& scheduler = Rtl::TScheduler::Instance();
    // HandlePreviewClick measures the length of the press from this time.
    FMouseDownTime = scheduler.NowMs();
    FLongPressCall = scheduler.CallLater(LongPressMs, [this] { LongPressTimerFired(); }, this);
}

void TVellComponent::StopLongPressTimer()
{
    if (FLongPressCall)
        Rtl::TScheduler::Instance().Cancel(FLongPressCall);
    // Zero stands for no pending call, which makes a repeated stop harmless.
    FLongPressCall = 0;
}

void TVellComponent::LongPressTimerFired()
{
    // The call has already run, so its handle is dropped before the interaction starts. The entry
    // is looked up at the point of the press, even if the pointer has moved since. Going straight
    // to StartInteraction leaves page links out of it.
    FLongPressCall = 0;
    StartInteraction(QStringLiteral("atLongPress"), FillTrigger(FMouseDownPoint).EntryIndex, nullptr);
}

void TVellComponent::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    TVellDispatcherControl::MouseMove(shift, x, y);
    // Stored before the parent check, because other handlers read the last position later.
    FMousePos = QPointF(x, y);
    if (!FParentGroup)
        return;
    FLinkAreaHoverIndex = -1;
    const TTriggerRecord trigger = FillTrigger(FMousePos);
    const bool layerPreview = IsLayerPreview();
    // Only components with several entries are tracked area by area here; DoMouseEnter deals with
    // the component that has a single link.
    if (!layerPreview && EntryCount() > 1)
        EditorMouseMove(trigger);
    // DoMouseLeave uses this trigger, as it gets no point of its own.
    FCurHoverTrigger = trigger;
    if (layerPreview && FIsShowInParent)
        PreviewMouseMove(trigger);
    else if (!layerPreview)
        EditorHover();
}

namespace {

// A group shows one hovered child at a time.
void HoverAlone(TVellComponent& com)
{
    com.SetIsHovered(true);
    if (IVellGroup* group = com.ParentGroup())
        for (TVellComponent* sibling : group->Items())
            if (sibling != &com && sibling->IsHovered())
                sibling->SetIsHovered(false);
}

} // namespace

void TVellComponent::EditorHover()
{
    SetCursor(Fmx::TCursor::Default);
    // With no selection mode there is nothing to highlight, so a repaint is enough.
    if (FSelectionMode == TSelectionMode::None) {
        RepaintCom();
        return;
    }
    if (DoContainSelectionPoint(FMousePos)) {
        HoverAlone(*this);
        return;
    }
    // The pointer is within the bounds but off the selectable shape, so the highlight goes to the
    // topmost component the active group finds at that spot.
    SetIsHovered(false);
    TVellGroup* active = WorkerActiveGroup(PageWorker());
    if (TVellComponent* top = active ? active->GetTopZOrderCom(LocalToAbsolute(FMousePos), false) : nullptr)
        HoverAlone(*top);
}

void TVellComponent::EditorMouseMove(const TTriggerRecord& trigger)
{
    // Moves within the last link's area change nothing and are dropped early. Off the links the
    // kept area is empty, so this test never holds there.
    if (AreaHolds(FLastHoverArea, FMousePos))
        return;
    if (trigger != FLastHoverTrigger) {
        if (OnComLinkEnter)
            OnComLinkEnter(this, trigger);
    } else if (OnComLinkLeave) {
        OnComLinkLeave(this, trigger);
    }
    // Links() needs no test here: FillTrigger gives a link index only after it has found a list.
    FLastHoverArea = trigger.LinkIndex >= 0 ? Links()->AreaRect(trigger.LinkIndex) : QRectF();
    FLastHoverTrigger = trigger;
}

void TVellComponent::PreviewMouseMove(const TTriggerRecord& trigger)
{
    // The external address belongs to the whole component, so it gives the hand cursor at every
    // point, while links and entries do so only inside their areas.
    const bool active = HasPageLinkOrComInteraction(trigger) || !FExternalURL.isEmpty();
    SetCursor(active ? Fmx::TCursor::HandPoint : Fmx::TCursor::Default);
    FLinkAreaHoverIndex = trigger.LinkIndex >= 0 ? trigger.LinkIndex : trigger.EntryIndex;
    RepaintCom();
    if (!IsOnMobilePage() && EntryCount() > 1)
        TriggerInteraction(QStringLiteral("atMouseLeave"), FLastHoverTrigger);
}

void TVellComponent::DoMouseEnter()
{
    TVellDispatcherControl::DoMouseEnter();
    if (!FParentGroup)
        return;
    SetIsHovered(true);
    // Components with several links leave it to MouseMove to find the one under the pointer. With
    // a single link the trigger is taken at its area's top left corner, which counts as inside, so
    // it doesn't matter where the pointer came in.
    if (LinkCount() != 1)
        return;
    // Hovering makes no links: until they are made the one link leads nowhere.
    const TTriggerRecord trigger = HasLinks() ? FillTrigger(Links()->AreaRect(0).topLeft()) : TTriggerRecord{};
    if (FIsPreview && FIsShow) {
        if (!IsOnMobilePage()) {
            TriggerInteraction(QStringLiteral("atMouseEnter"), trigger);
            TriggerInteraction(QStringLiteral("atMouseHovered"), trigger);
        }
        // A press begun on another component holds the pointer until its
        // release; taking it here would leave that one dragging for ever.
        const Fmx::IControlHost* host = Host();
        if (!host || !host->CaptureControl())
            Capture();
        ApplyState(StateMouseOverName);
    } else if (!FIsPreview && OnComLinkEnter) {
        OnComLinkEnter(this, trigger);
    }
}

void TVellComponent::DoMouseLeave()
{
    TVellDispatcherControl::DoMouseLeave();
    FLinkAreaHoverIndex = -1;
    if (!FParentGroup)
        return;
    SetIsHovered(false);
    // The trigger is the one MouseMove stored last. The hovered event is raised on leaving as well
    // as on entering, so it marks both ends of a hover.
    if (FIsPreview && FIsShow) {
        if (!IsOnMobilePage()) {
            TriggerInteraction(QStringLiteral("atMouseLeave"), FCurHoverTrigger);
            TriggerInteraction(QStringLiteral("atMouseHovered"), FCurHoverTrigger);
        }
        RestoreState(StateMouseOverName);
    }
    // The capture taken on entering only kept the hover; past the edge it
    // would take the next press from the component now under the pointer.
    // A press begun here keeps it until its release.
    if (FIsPreview && !FIsPreviewPressed)
        ReleaseCapture();
    // Told in both modes, with a default trigger, since nothing is under the pointer any more.
    if (OnComLinkLeave)
        OnComLinkLeave(this, {});
}

void TVellComponent::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    const auto* self = dynamic_cast<const IVellGroup*>(this);
    if (self && self->IsRootGroup())
        return;
    FMousePos = QPointF(x, y);
    TVellDispatcherControl::MouseUp(button, shift, x, y);
    // Cleared before the mode is checked, so the mark can't outlast the press even if the rest is
    // skipped.
    FIsPreviewPressed = false;
    if (!FIsPreview || !FIsShowInParent)
        return;
    ReleaseCapture();
    // The pressed look is taken off before the hover look is put on, and both happen before the
    // click, so an interaction starts from the released state.
    RestoreState(StateMouseDownName);
    ApplyState(StateMouseOverName);
    if (!IsStopTriggerInteractionByMouseUp)
        HandlePreviewClick(button);
    else
        StopLongPressTimer(); // a release that clicks nothing ends the press all the same
    FIsSelected = false;
}

void TVellComponent::HandlePreviewClick(Fmx::TMouseButton button)
{
    // The click counts for what lies under the point of release, not under the point of the press.
    FCurHoverTrigger = FillTrigger(FMousePos);
    if (IsOnMobilePage()) {
        // With this flag set the release is a click however long the press lasted. It holds for
        // one click and is cleared afterwards.
        if (IsIgnoreLongPress) {
            StopLongPressTimer();
            PreviewClick(false);
            IsIgnoreLongPress = false;
            return;
        }
        // Released after the long press fired: that was no click.
        if (Rtl::TScheduler::Instance().NowMs() - FMouseDownTime > LongPressMs - 1)
            return;
        StopLongPressTimer();
        PreviewClick(false);
        return;
    }
    // Pages other than mobile ones offer no long press: the timer must not
    // outlive the click.
    StopLongPressTimer();
    if (button == Fmx::TMouseButton::Right) {
        TriggerInteraction(QStringLiteral("atRightClick"), FCurHoverTrigger);
        return;
    }
    if (button != Fmx::TMouseButton::Left)
        return;
    PreviewClick(TestDoubleClick());
}

// Counts releases in pairs. The first sets the count to 1 and returns false; a second one soon
// enough sets it to 0 and returns true, so a third begins a new pair. If the second comes too
// late, it becomes the first of the next pair.
bool TVellComponent::TestDoubleClick()
{
    const qint64 now = Rtl::TScheduler::Instance().NowMs();
    if (FMouseUpCount == 1) {
        FMouseUpCount = 0;
        // The span must be taken before the stored time is overwritten on the next line.
        const qint64 span = now - FLastMouseUpTime;
        FLastMouseUpTime = now;
        if (IsDoubleClickSpan(span))
            return true;
        FMouseUpCount = 1;
        return false;
    }
    if (FIsLeftMouseDown) {
        FLastMouseUpTime = now;
        FMouseUpCount = 1;
    }
    return false;
}

// The first release already raises atClick, so a full double click gives atClick twice and
// atDoubleClick once. If atClick has scheduled a page link, atDoubleClick is left out.
void TVellComponent::PreviewClick(bool isDoubleClick)
{
    if (HasPageLinkOrComInteraction(FCurHoverTrigger)) {
        const bool linkScheduled = TriggerInteraction(QStringLiteral("atClick"), FCurHoverTrigger);
        if (!linkScheduled && isDoubleClick)
            TriggerInteraction(QStringLiteral("atDoubleClick"), FCurHoverTrigger);
    }
    // The address is handled in addition to links and entries, and on each click.
    if (!FExternalURL.isEmpty() && OnTriggerExternalLinkEvent)
        OnTriggerExternalLinkEvent(this);
}

// Returns true only if a page link was scheduled. Without a link, or when forced, the entry's
// interaction is started instead and the result is false.
bool TVellComponent::TriggerInteraction(const QString& eventType, const TTriggerRecord& trigger,
                                        bool isForceExecInteraction)
{
    // Nothing is started while the page is still loading its content panel data.
    if (IVellPageWorker* worker = PageWorker(); worker && worker->IsLoadingContentPanelData())
        return false;
    IVellComLinks* links = trigger.LinkIndex >= 0 ? Links() : nullptr;
    const bool hasLink = links && trigger.LinkIndex < links->Count();
    if (!hasLink || isForceExecInteraction) {
        StartInteraction(eventType, trigger.EntryIndex, nullptr);
        return false;
    }
    const TPageLinkEventType linkEvent = links->EventType();
    // A link follows just the one event type it is set to; a link set to double click ignores
    // atClick.
    const bool answers = (eventType == QLatin1String("atClick") && linkEvent == TPageLinkEventType::AtClick)
                      || (eventType == QLatin1String("atRightClick") && linkEvent == TPageLinkEventType::AtRightClick)
                      || (eventType == QLatin1String("atDoubleClick")
                          && linkEvent == TPageLinkEventType::AtDoubleClick);
    // Entering and leaving start the entry's interaction even where there is a link, since no link
    // answers to these events.
    if (eventType == QLatin1String("atMouseEnter") || eventType == QLatin1String("atMouseLeave"))
        StartInteraction(eventType, trigger.EntryIndex, nullptr);
    if (!answers || dynamic_cast<const IIncludePage*>(this))
        return false;
    // The index is copied because the trigger is only a reference, which may no longer exist when
    // the delayed call runs.
    const int linkIndex = trigger.LinkIndex;
    Rtl::TScheduler::Instance().CallLater(
        FollowPageLinkDelayMs,
        [this, linkIndex] {
            FollowPageLink(linkIndex);
        },
        this);
    return true;
}

void TVellComponent::FollowPageLink(int linkIndex)
{
    // The handler runs from a copy, and the page is taken before it is told.
    if (const auto handler = OnTriggerLinkEvent) {
        // An assigned handler replaces the page's own handling; the two are never both told.
        handler(this, linkIndex);
        return;
    }
    if (IVellPageWorker* page = PageWorker())
        page->LinkTriggered(this, linkIndex);
}

void TVellComponent::StartInteraction(const QString& eventType, int entryIndex, TVellComponent* rootSource)
{
    // A trigger that found no entry ends here, so callers can pass its index on unchecked.
    if (entryIndex < 0)
        return;
    IVellInteractiveEntries* entries = InteractiveEntries();
    if (!entries || entryIndex >= entries->Count())
        return;
    try {
        // Preparation can refuse, and then neither the hook nor the start runs. OnInteractionStart
        // is told only after a start that reported success.
        if (!entries->PrepareInteraction(entryIndex, eventType, *this, rootSource))
            return;
        DoBeforeStartInteraction();
        if (entries->StartInteraction(entryIndex, eventType, *this, rootSource) && OnInteractionStart)
            OnInteractionStart(this);
    } catch (const std::exception&) {
        // A broken interaction must not break the user's click.
    }
}
