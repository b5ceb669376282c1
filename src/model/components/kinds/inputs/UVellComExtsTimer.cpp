/*
 * Waits once after the page-load event, then follows the first page link or runs the interaction
 * of that event. StartInteraction notes the trigger and arms a scheduler call, and Fire decides
 * what happens when the wait is over. FCall is the one pending call, 0 when there is none;
 * FTrigger is empty when there is no interaction to run, though a link is followed even then.
 * Disarm clears both, and is reached when the interaction finishes, the run ends, the page is left
 * or the timer is destroyed.
 */
#include "model/components/kinds/inputs/UVellComExtsTimer.h"

#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellInteractiveEvents.h"

#include <algorithm>
#include <cmath>

namespace {

const QString LoadEvent = QStringLiteral("atLoad");

} // namespace

TVellTimer::TVellTimer(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder)
    : TVellInvisualInteractiveCom(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetEditMode(TModeGroupEditMode::emReadonly);
    SetIsSupportSetAsTarget(false);
}

TVellTimer::~TVellTimer()
{
    Disarm();
}

void TVellTimer::SetInterval(TRange* value)
{
    if (value)
        FInterval.SetValue(value->Value());
}

float TVellTimer::IntervalFromText(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // A file's interval becomes a wait: a broken one must not fire at once
    // or never.
    if (!ok || !std::isfinite(value) || value < 0)
        return 1000;
    return float(std::min<double>(std::round(value), MaxStoredInterval));
}

void TVellTimer::StartInteraction(const QString& eventType, int entryIndex, TVellComponent*)
{
    if (eventType != LoadEvent)
        return;
    IVellInteractiveEntries* entries = InteractiveEntries();
    // The index is tested before PrepareInteraction is reached, so an entry that does not exist
    // counts as no behaviour.
    const bool hasBehaviour = entries && entryIndex >= 0 && entryIndex < entries->Count()
                              && entries->PrepareInteraction(entryIndex, eventType, *this, nullptr);
    // Without a behaviour the trigger is cleared but the timer is still armed below, since Fire
    // may have a page link to follow.
    if (!hasBehaviour)
        Disarm();
    else if (FTrigger != eventType) {
        Disarm();
        FTrigger = eventType;
    }
    Arm();
}

void TVellTimer::Arm()
{
    // A repeated start drops the pending call and begins the wait anew, so two calls never run
    // side by side.
    if (FCall != 0) {
        Rtl::TScheduler::Instance().Cancel(FCall);
        FCall = 0;
    }
    const int interval = int(std::lround(FInterval.Value()));
    // A zero interval fires inside this very call. Fire may free the timer, so nothing may follow
    // it here or after Arm in StartInteraction.
    if (interval == 0) {
        Fire();
        return;
    }
    // Owned by the component: deleting the timer drops the pending call.
    FCall = Rtl::TScheduler::Instance().CallLater(interval, [this] { Fire(); }, this);
}

void TVellTimer::Disarm()
{
    if (FCall != 0)
        Rtl::TScheduler::Instance().Cancel(FCall);
    FCall = 0;
    FTrigger.clear();
}

void TVellTimer::Fire()
{
    // The scheduled call is already running, so its id is forgotten first and nothing later tries
    // to cancel it.
    FCall = 0;
    // Links not made yet lead nowhere.
    IVellComLinks* links = HasLinks() ? Links() : nullptr;
    if (links && links->Count() > 0 && !links->TargetPageID(0).isEmpty()) {
        // Following the link frees the timer with its page: nothing of this
        // is touched after.
        FollowPageLink(0);
        return;
    }
    if (FTrigger.isEmpty())
        return;
    // The base's start: the timer's own would arm it again.
    TVellComponent::StartInteraction(FTrigger, 0, nullptr);
}

void TVellTimer::doAfterInteractionFinish(bool isByTerminate)
{
    TVellInvisualInteractiveCom::doAfterInteractionFinish(isByTerminate);
    Disarm();
}

void TVellTimer::FillSupportedEvents(TInteractiveEventList& list) const
{
    AddSupportedEvent(list, LoadEvent, MessageText(TVellMessageID::msgEventLoad), TEventCategory::ecBasic, false);
}

void TVellTimer::RefreshInspectorPropStates()
{
    TVellInvisualInteractiveCom::RefreshInspectorPropStates();
    // Fire follows the page link without looking at an event, so there is none to choose.
    EnablePropInInspector(QStringLiteral("LinkEvent"), false);
}

void TVellTimer::Open()
{
    if (!IsPreview()) {
        TVellInvisualInteractiveCom::Open();
        return;
    }
    // Kept on the first opening only; a second one would store the empty bounds in place of the
    // real ones.
    if (!FBoundsBeforeRun)
        FBoundsBeforeRun = BoundsRect();
    SetBoundsRect(QRectF());
}

void TVellTimer::Close()
{
    // The run's empty bounds must never reach the page when it is written.
    if (FBoundsBeforeRun) {
        SetBoundsRect(*FBoundsBeforeRun);
        FBoundsBeforeRun.reset();
    }
    TVellInvisualInteractiveCom::Close();
}

void TVellTimer::DoPreviewChanged(bool value)
{
    TVellInvisualInteractiveCom::DoPreviewChanged(value);
    if (!value)
        Disarm();
}

void TVellTimer::PropertyToXML(pugi::xml_node comNode)
{
    TVellInvisualInteractiveCom::PropertyToXML(comNode);
    WriteXmlPropInt("interval", qint64(std::lround(FInterval.Value())));
}

void TVellTimer::XMLToProperty(pugi::xml_node comNode)
{
    TVellInvisualInteractiveCom::XMLToProperty(comNode);
    // The value passes through IntervalFromText, so a missing or broken one becomes 1000, the same
    // as the registered default.
    FInterval.SetValue(IntervalFromText(ReadXmlPropString("interval")));
}

void RegisterTimerKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Timer", TVellTimer);
    PLV_COM_DEFAULTS(registry, "Timer", {"interval", "1000"}, {"actionCount", "1"});
}
