/*
 * Runs a slide show over the panels of a stack panel while the component is in preview. Start arms
 * one scheduler call, Tick picks the next panel and SwitchTo hands the change to the stack panel's
 * interaction. doAfterInteractionFinish then records the new index and arms the next wait, so the
 * loop turns only as long as switches finish. The indicator layer exists only in preview and feeds
 * picked indexes and passed clicks back through two callbacks. FPlayCall tells whether a wait is
 * pending, and FIsCanStart holds the play back while an enclosing stack panel shows a panel other
 * than the one holding this slider.
 */
#include "model/components/kinds/pictures/UVellImageSlider.h"

#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/core/UVellPageWorkerMessages.h"
#include "platform/rtl/TMessageManager.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/kinds/pictures/UVellSliderIndicator.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace {

// PreparePanel and PictureOf find a panel's picture by this alias, not by its type, so a child
// without it is never treated as the panel's picture.
const QString SliderPictureAlias = QStringLiteral("backgroundImage");
const QString SliderFireEvent = QStringLiteral("atFire");

} // namespace

TVellImageSlider::TVellImageSlider(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                   int AZOrder)
    : TVellStackPanel(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSize(QSizeF(400, 100));
    SetIsSupportSetAsTarget(false);
    // Emptying the canvas stops the play at once, even when the components
    // themselves are freed later.
    FClearSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TClearPageWorkerMessage>(
        [this](const TClearPageWorkerMessage&, const void* sender) {
            // The cast to void yields the address of the complete object, so the comparison holds
            // whichever base the worker pointer has. Messages from other page workers leave this
            // play running.
            if (IVellPageWorker* worker = PageWorker(); worker && dynamic_cast<const void*>(worker) == sender)
                Stop();
        });
}

TVellImageSlider::~TVellImageSlider()
{
    // Both the subscription and a pending call hold a raw this, so both have to go before the
    // object does.
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FClearSubscription);
    Stop();
}

void TVellImageSlider::SetPlayInterval(TRange* value)
{
    FPlayInterval.CopyFrom(value);
}

void TVellImageSlider::SetIndicatorType(TImageSliderIndicatorType value)
{
    FIndicatorType = value;
    if (FSliderIndicator)
        FSliderIndicator->SetIndicatorType(value);
}

void TVellImageSlider::SetIndicatorColor(Fmx::TAlphaColor value)
{
    FIndicatorColor = value;
    if (FSliderIndicator)
        FSliderIndicator->SetIndicatorColor(value);
}

void TVellImageSlider::SetIsAutoPlay(bool value)
{
    // This neither starts nor ends a running play: the flag is read when a switch finishes, when
    // preview begins and when an enclosing panel changes. Turned off during a wait, it still lets
    // that one switch happen.
    FIsAutoPlay = value;
    EnablePropInInspector(QStringLiteral("PlayInterval"), value);
}

void TVellImageSlider::SetIndicatorDirection(TImageSliderIndicatorDirection value)
{
    FIndicatorDirection = value;
    if (FSliderIndicator)
        FSliderIndicator->SetIndicatorDirection(value);
}

// Runs for appended panels and again for the panels present once the component is created, since
// the callback and the flags set here are needed in both cases.
void TVellImageSlider::PreparePanel(TVellComponent* panel)
{
    auto* view = dynamic_cast<TVellScrollView*>(panel);
    if (!view)
        return;
    view->SetCanHoriScroll(false);
    view->SetShowScrollBarInEditing(false);
    view->SetOnComAdded([view](TVellGroup* content, TVellComponent* com, bool) {
        if (content && com)
            PlaceAddedCom(*view, *content, *com);
    });
    if (TVellScrollViewPanelContent* content = view->ContentPanel()) {
        content->SetIsSupportUsesScrollWhenEdit(false);
        for (TVellComponent* child : content->Items())
            if (child->Alias() == SliderPictureAlias) {
                child->SetAlign(Fmx::TAlignLayout::Client);
                // Outside preview the picture takes no hits. DoPreviewChanged flips this for the
                // pictures whenever the mode changes.
                child->SetHitTest(IsPreview());
                child->SetIsLocked(true, false);
            }
    }
}

void TVellImageSlider::PlaceAddedCom(TVellComponent& panel, TVellGroup& content, TVellComponent& com)
{
    if (dynamic_cast<TVellImage*>(&com)) {
        com.SetBounds(0, 0, panel.Width(), panel.Height());
        com.SetAlign(Fmx::TAlignLayout::Client);
    } else {
        content.SelOneItem(&com);
    }
}

TVellScrollView* TVellImageSlider::AppendItem()
{
    TVellScrollView* panel = TVellStackPanel::AppendItem();
    PreparePanel(panel);
    return panel;
}

TVellComponent* TVellImageSlider::PictureOf(int index) const
{
    const auto* panel = index >= 0 && index < Items().size() ? dynamic_cast<TVellScrollView*>(Items()[index]) : nullptr;
    return panel && panel->ContentPanel() ? panel->ContentPanel()->GetComByAlias(SliderPictureAlias) : nullptr;
}

void TVellImageSlider::Start()
{
    // A pending call makes a second Start harmless: the first wait runs on and no second timer
    // chain begins. The interval is read here, so a new value counts from the next wait.
    if (Items().size() < 2 || FPlayCall)
        return;
    const int interval = int(std::lround(FPlayInterval.Value()));
    FPlayCall = Rtl::TScheduler::Instance().CallLater(interval, [this] { Tick(); }, this);
}

void TVellImageSlider::Pause()
{
    if (FPlayCall)
        Rtl::TScheduler::Instance().Cancel(FPlayCall);
    FPlayCall = 0;
}

void TVellImageSlider::Stop()
{
    Pause();
}

void TVellImageSlider::Tick()
{
    // The call has fired, so its id must be cleared; otherwise Start would take it for a pending
    // wait and the play would end after one switch. With three panels the index goes 0, 1, 2 and
    // then back to 0, as 2 + 1 is not below 3.
    FPlayCall = 0;
    // The next wait starts when this switch has finished.
    SwitchTo(FItemIndex + 1 < Items().size() ? FItemIndex + 1 : 0);
}

void TVellImageSlider::SwitchTo(int index)
{
    if (Items().size() <= 1)
        return;
    // The target index has to be set before the interaction starts, because
    // doAfterInteractionFinish reads it back as the new item index. FItemIndex is not changed
    // here.
    SetCurrentCmdParamValue(index);
    StartInteraction(SliderFireEvent, 0, nullptr);
    if (FSliderIndicator)
        FSliderIndicator->BringToFront();
}

void TVellImageSlider::IndicatorAsked(int index)
{
    if (index == -1 || index == FItemIndex)
        return;
    // Dropping the pending wait keeps the timer from asking for another switch on top of this one.
    // The finished switch arms a full new interval. Asking for the panel already shown returns
    // earlier and leaves the wait untouched.
    Pause();
    SwitchTo(index);
}

// A press between the marks belongs to what the shown panel has under it:
// a component placed on the panel (a button) before the panel's picture.
TVellComponent* TVellImageSlider::ClickTargetAt(const QPointF& point) const
{
    TVellComponent* panel = FItemIndex >= 0 && FItemIndex < Items().size() ? Items()[FItemIndex] : nullptr;
    TVellComponent* picture = PictureOf(FItemIndex);
    if (!panel)
        return picture;
    const auto* view = dynamic_cast<const TVellScrollView*>(panel);
    const TVellComponent* content = view ? view->ContentPanel() : nullptr;
    // The control hit may be an inner part of a component, so the walk climbs to the nearest
    // component. Reaching the scroll content or the slider itself means nothing else lies there,
    // and the picture is returned, which may be null.
    for (Fmx::TControl* at = panel->ObjectAtPoint(LocalToAbsolute(point)); at && at != panel; at = at->Parent()) {
        auto* com = dynamic_cast<TVellComponent*>(at);
        if (!com)
            continue;
        return com == content || com == this ? picture : com;
    }
    return picture;
}

// Press and release arrive as separate calls, so the target is kept between them together with its
// life token. If the component is freed in between, the token expires and the release is dropped,
// as is a release without a press.
void TVellImageSlider::PassClick(const QPointF& point, bool isDown)
{
    TVellComponent* target = nullptr;
    if (isDown) {
        target = ClickTargetAt(point);
        FPressTarget = target;
        FPressTargetLife = target ? target->LifeToken() : std::weak_ptr<const void>();
    } else if (!FPressTargetLife.expired()) {
        // The release goes where the press went, so that the two make a click.
        target = FPressTarget;
    }
    if (!isDown) {
        FPressTarget = nullptr;
        FPressTargetLife.reset();
    }
    if (!target)
        return;
    // The point arrives in the slider's coordinates and passes through absolute ones into those of
    // the target.
    const QPointF local = target->AbsoluteToLocal(LocalToAbsolute(point));
    if (isDown)
        target->MouseDown(Fmx::TMouseButton::Left, {}, local.x(), local.y());
    else
        target->MouseUp(Fmx::TMouseButton::Left, {}, local.x(), local.y());
}

void TVellImageSlider::doAfterNewComCreated()
{
    TVellStackPanel::doAfterNewComCreated();
    for (TVellComponent* panel : Items()) {
        PreparePanel(panel);
        panel->SetAlign(Fmx::TAlignLayout::Client);
    }
}

void TVellImageSlider::doAfterInteractionFinish(bool isByTerminate)
{
    TVellStackPanel::doAfterInteractionFinish(isByTerminate);
    SetItemIndex(CurrentCmdParamValue());
    if (FSliderIndicator)
        FSliderIndicator->SetItemIndex(FItemIndex);
    if (isByTerminate)
        Stop();
    else if (FIsAutoPlay && FIsCanStart)
        Start();
}

TVellStackPanel* TVellImageSlider::EnclosingStackPanel() const
{
    // Climbs to the nearest stack panel around the slider, which may itself be a slider, and stops
    // at the root group.
    for (IVellGroup* up = ParentGroup(); up && !up->IsRootGroup(); up = up->GroupCom().ParentGroup())
        if (auto* stack = dynamic_cast<TVellStackPanel*>(&up->GroupCom()))
            return stack;
    return nullptr;
}

void TVellImageSlider::EnclosingShowedAnother(TVellStackPanel* enclosing)
{
    // Cleared first, so that a switch still under way cannot restart the timer when it finishes
    // after the slider was hidden.
    FIsCanStart = false;
    const int shown = enclosing->CurrentCmdParamValue();
    TVellComponent* panel = shown >= 0 && shown < enclosing->Items().size() ? enclosing->Items()[shown] : nullptr;
    if (!panel || !IsChildOf(panel) || Items().size() < 2) {
        Pause();
        SetItemIndex(0);
        if (FSliderIndicator)
            FSliderIndicator->SetItemIndex(0);
    } else if (FIsAutoPlay) {
        FIsCanStart = true;
        Start();
    }
}

void TVellImageSlider::DoPreviewChanged(bool value)
{
    TVellStackPanel::DoPreviewChanged(value);
    TVellStackPanel* enclosing = EnclosingStackPanel();
    // The callback captures this, so it is taken off on every mode change and set again only on
    // entering preview.
    if (enclosing)
        enclosing->OnPreviewItemIndexChange = nullptr;
    if (value) {
        if (enclosing) {
            enclosing->OnPreviewItemIndexChange = [this](TVellStackPanel* sender) { EnclosingShowedAnother(sender); };
            TVellGroup* shown = enclosing->VisibleItem();
            FIsCanStart = shown && IsChildOf(shown);
        } else {
            FIsCanStart = true;
        }
        SetItemIndex(0);
        if (!FSliderIndicator) {
            FSliderIndicator = &Add<TVellSliderIndicator>();
            FSliderIndicator->SetBounds(0, 0, Width(), Height());
        }
        // The layer is new in each preview and the setters forward only while it exists, so the
        // stored values are handed over here.
        FSliderIndicator->SetIndicatorType(FIndicatorType);
        FSliderIndicator->SetIndicatorColor(FIndicatorColor);
        FSliderIndicator->SetIndicatorDirection(FIndicatorDirection);
        FSliderIndicator->SetCount(int(Items().size()));
        FSliderIndicator->SetItemIndex(FItemIndex);
        FSliderIndicator->BringToFront();
        FSliderIndicator->OnIndexChange = [this](int index) { IndicatorAsked(index); };
        FSliderIndicator->OnPassClick = [this](const QPointF& point, bool isDown) { PassClick(point, isDown); };
        if (FIsAutoPlay && FIsCanStart)
            Start();
    } else {
        Stop();
        FIsCanStart = false;
        SetItemIndex(0);
        if (FSliderIndicator) {
            // The local pointer takes ownership and frees the layer at the end of this block,
            // after the member has been set to null.
            std::unique_ptr<Fmx::TControl> gone = RemoveObject(FSliderIndicator);
            FSliderIndicator = nullptr;
        }
    }
    for (int i = 0; i < Items().size(); ++i)
        if (TVellComponent* picture = PictureOf(i))
            picture->SetHitTest(value);
}

void TVellImageSlider::PropertyToXML(pugi::xml_node comNode)
{
    TVellStackPanel::PropertyToXML(comNode);
    // The fraction is cut off here while Start rounds: 3000.7 is saved as 3000 but waits 3001.
    WriteXmlPropInt("playInterval", qint64(std::trunc(FPlayInterval.Value())));
    WriteXmlPropString("indicatorType", EnumToText(FIndicatorType));
    WriteXmlPropString("indicatorDirection", EnumToText(FIndicatorDirection));
    WriteXmlPropString("animate", EnumToText(AniType()));
    WriteXmlPropBool("isAutoPlay", FIsAutoPlay);
}

void TVellImageSlider::XMLToProperty(pugi::xml_node comNode)
{
    TVellStackPanel::XMLToProperty(comNode);
    const float interval = float(ReadXmlPropInt64("playInterval"));
    // A stored interval outside the range takes the nearer bound.
    FPlayInterval.SetValue(std::clamp(interval, FPlayInterval.Min(), FPlayInterval.Max()));
    FIndicatorType = EnumOrFirst<TImageSliderIndicatorType>(ReadXmlPropString("indicatorType"));
    FIndicatorDirection =
            EnumOrFirst<TImageSliderIndicatorDirection>(ReadXmlPropString("indicatorDirection"));
    // The second copy of the animation decides.
    SetAniType(EnumOrFirst<TStackPanelAniType>(ReadXmlPropString("animate")));
    // Going through the setter also updates whether PlayInterval is enabled in the inspector.
    SetIsAutoPlay(ReadXmlPropBool("isAutoPlay"));
}

void RegisterImageSliderKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "ImageSlider", TVellImageSlider);
    // These values differ from the member initialisers, for instance 6000 against 3000 for the
    // interval and auto play off against on, so a change to one set does not carry over to the
    // other.
    PLV_COM_DEFAULTS(registry, "ImageSlider", {"isAbandon", "True"}, {"aniType", "spaNone"},
                     {"playInterval", "6000"}, {"indicatorType", "SiRectangle"}, {"indicatorDirection", "sidTop"},
                     {"animate", "spaNone"}, {"isAutoPlay", "False"});
}
