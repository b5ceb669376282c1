#pragma once
// The timer: an invisible component that, once the page has loaded in run
// mode, waits for its interval and then either follows its page link or
// runs its interactions of the load event, once. On the canvas it is the
// small tile of the invisible components.
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellInvisualInteractiveCom.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellPaintedProperty.h"

#include <optional>

class TVellTimer : public TVellInvisualInteractiveCom, public IComponentDelayReleaseNotify {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* Interval READ Interval WRITE SetInterval)
    PLV_TRAITS(Interval, "StyleCopy")
public:
    // The longest wait a stored timer keeps: one day.
    static constexpr float MaxStoredInterval = 86'400'000;

    TVellTimer(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    ~TVellTimer() override;

    TRange* Interval() const { return &FInterval; }
    // Takes the value only; the bounds stay.
    void SetInterval(TRange* value);
    // Reads a stored interval: a whole number of milliseconds up to a day;
    // negative, NaN or non-numeric text gives the default 1000.
    static float IntervalFromText(const QString& text);

    bool IsArmed() const { return FCall != 0; }
    const QString& Trigger() const { return FTrigger; }

    // The run-mode entry point: the page-load event (and the run time's
    // other events) arrive here with the component's first entry.
    void StartInteraction(const QString& eventType, int entryIndex, TVellComponent* rootSource) override;
    void doAfterInteractionFinish(bool isByTerminate) override;
    void FillSupportedEvents(TInteractiveEventList& list) const override;
    void RefreshInspectorPropStates() override;
    // Running, the timer takes no space: its bounds are empty until the run
    // ends or its page is left, when they come back.
    void Open() override;
    void Close() override;
    // A page left in run mode keeps its components a while before freeing
    // them: a timer of that page must not fire on it any more.
    void DelayReleaseNotify() override { Disarm(); }

protected:
    void InitSupportedCommands() override {}
    void DoPreviewChanged(bool value) override;
    void DrawLinkAreasInPreview(Fmx::TCanvas&) override {}
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void Arm();
    void Disarm();
    void Fire();

    mutable TRange FInterval{1000, 0, 100000, 100};
    QString FTrigger;
    Rtl::TScheduler::TCallId FCall = 0;
    // The bounds the timer had before a run emptied them.
    std::optional<QRectF> FBoundsBeforeRun;
};

class TVellComKindRegistry;
void RegisterTimerKinds(TVellComKindRegistry& registry);
