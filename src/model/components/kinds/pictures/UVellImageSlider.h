#pragma once
// The image slider ("ImageSlider"): a stack panel whose panels each show a
// picture. In run mode it plays its panels one after the other on a timer,
// each switch played by the stack panel's own commands, and lays marks and
// arrows over itself; marks, arrows and sideways swipes pick a panel.
#include "model/components/kinds/pictures/UVellSlideIndicators.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/kinds/containers/UVellStackPanel.h"
#include "platform/rtl/TMessageManager.h"
#include "platform/rtl/TScheduler.h"

#include <QStringList>

#include <memory>

class TVellSliderIndicator;

class TVellImageSlider : public TVellStackPanel {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* PlayInterval READ PlayInterval WRITE SetPlayInterval)
    Q_PROPERTY(UGlobalTypes::TImageSliderIndicatorType IndicatorType READ IndicatorType WRITE SetIndicatorType)
    PLV_TRAITS(IndicatorType, "StyleCopy")
    Q_PROPERTY(Fmx::TAlphaColor IndicatorColor READ IndicatorColor WRITE SetIndicatorColor)
    PLV_TRAITS(IndicatorColor, "PerState StyleCopy")
    Q_PROPERTY(bool IsAutoPlay READ IsAutoPlay WRITE SetIsAutoPlay)
    Q_PROPERTY(UGlobalTypes::TImageSliderIndicatorDirection IndicatorDirection READ IndicatorDirection WRITE
                       SetIndicatorDirection)
    PLV_TRAITS(IndicatorDirection, "StyleCopy")

public:
    TVellImageSlider(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    ~TVellImageSlider() override;

    TRange* PlayInterval() const { return &FPlayInterval; }
    void SetPlayInterval(TRange* value);
    TImageSliderIndicatorType IndicatorType() const { return FIndicatorType; }
    void SetIndicatorType(TImageSliderIndicatorType value);
    Fmx::TAlphaColor IndicatorColor() const { return FIndicatorColor; }
    void SetIndicatorColor(Fmx::TAlphaColor value);
    bool IsAutoPlay() const { return FIsAutoPlay; }
    void SetIsAutoPlay(bool value);
    TImageSliderIndicatorDirection IndicatorDirection() const { return FIndicatorDirection; }
    void SetIndicatorDirection(TImageSliderIndicatorDirection value);

    TVellScrollView* AppendItem() override;
    // The picture of a panel, or null.
    TVellComponent* PictureOf(int index) const;

    // Auto play: only with more than one panel.
    void Start();
    void Pause();
    void Stop();
    bool IsPlaying() const { return FPlayCall != 0; }
    bool IsCanStart() const { return FIsCanStart; }
    TVellSliderIndicator* Indicator() const { return FSliderIndicator; }
    // Shows an item through the switch commands (timer, marks, swipes).
    void SwitchTo(int index);

    void doAfterNewComCreated() override;
    void doAfterInteractionFinish(bool isByTerminate) override;

protected:
    void DoPreviewChanged(bool value) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:

    void Tick();
    void IndicatorAsked(int index);
    void PassClick(const QPointF& point, bool isDown);
    // The topmost component of the shown panel under a point, else its picture.
    TVellComponent* ClickTargetAt(const QPointF& point) const;
    void EnclosingShowedAnother(TVellStackPanel* enclosing);
    TVellStackPanel* EnclosingStackPanel() const;
    void PreparePanel(TVellComponent* panel);
    // A component the user adds to a panel: a picture fills the panel, any
    // other component is selected alone there.
    static void PlaceAddedCom(TVellComponent& panel, TVellGroup& content, TVellComponent& com);

    bool FIsAutoPlay = true;
    TVellSliderIndicator* FSliderIndicator = nullptr;
    Rtl::TScheduler::TCallId FPlayCall = 0;
    Rtl::TMessageManager::TSubscriptionId FClearSubscription = 0;
    TImageSliderIndicatorType FIndicatorType = TImageSliderIndicatorType::SiCircle;
    Fmx::TAlphaColor FIndicatorColor = 0xFFFFFFFF;
    TImageSliderIndicatorDirection FIndicatorDirection = TImageSliderIndicatorDirection::sidBottom;
    bool FIsCanStart = false;
    // Where the last passed press went, for its release.
    TVellComponent* FPressTarget = nullptr;
    std::weak_ptr<const void> FPressTargetLife;
    mutable TRange FPlayInterval{3000, 1000, 1000000, 500};
};

class TVellComKindRegistry;
void RegisterImageSliderKinds(TVellComKindRegistry& registry);
