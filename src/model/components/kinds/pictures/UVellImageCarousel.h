#pragma once
// The image carousel ("ImageCarousel"): a content-panel kind whose layers are
// image backgrounds ("ImageBackground"). In run mode it plays the images one
// after the other with the base's switch, draws marks and arrows over
// itself and follows clicks on them and sideways swipes; a plain click
// reaches the image shown, which may carry a page link.
#include "model/components/core/UAssistToolbarComIntf.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/kinds/pictures/UVellSlideIndicators.h"
#include "platform/rtl/TMessageManager.h"
#include "platform/rtl/TScheduler.h"

#include <QImage>
#include <QStringList>

class TVellImageBackground : public TVellPanelGroupBase {
    Q_GADGET
public:
    TVellImageBackground(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder);
    QString URL() const { return FURL; }
    void SetURL(const QString& value);
    TImageCarouselFitMode FitMode() const { return FFitMode; }
    void SetFitMode(TImageCarouselFitMode value);
    const QImage& Bitmap() const { return FBitmap; }

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    QString FURL;
    QImage FBitmap;
    bool FIsLoaded = false;
    TImageCarouselFitMode FFitMode = TImageCarouselFitMode::fmAutoFit;
};

class TVellImageCarousel : public TVellContentPanelBase, public IAssistToolbarCom {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(bool IsAutoPlay READ IsAutoPlay WRITE SetIsAutoPlay)
    Q_PROPERTY(bool IsShowIndicator READ IsShowIndicator WRITE SetIsShowIndicator)
    PLV_TRAITS(IsShowIndicator, "StyleCopy")
    PLV_PROPERTY(UGlobalTypes::TImageSliderIndicatorType, IndicatorType, TImageSliderIndicatorType::SiCircle)
    PLV_TRAITS(IndicatorType, "StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, IndicatorColor, 0xFFFFFFFF)
    PLV_TRAITS(IndicatorColor, "PerState StyleCopy Repaints")
    Q_PROPERTY(UGlobalTypes::TImageSliderIndicatorDirection IndicatorDirection READ IndicatorDirection WRITE
                       SetIndicatorDirection)
    PLV_TRAITS(IndicatorDirection, "StyleCopy")
    Q_PROPERTY(UVellTypes::TImageCarouselFitMode FitMode READ FitMode WRITE SetFitMode)
    PLV_TRAITS(FitMode, "StyleCopy")

public:
    TVellImageCarousel(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder);
    ~TVellImageCarousel() override;

    bool IsAutoPlay() const { return FIsAutoPlay; }
    void SetIsAutoPlay(bool value);
    bool IsShowIndicator() const { return FIsShowIndicator; }
    void SetIsShowIndicator(bool value);
    TImageSliderIndicatorDirection IndicatorDirection() const { return FIndicatorDirection; }
    void SetIndicatorDirection(TImageSliderIndicatorDirection value);
    TImageCarouselFitMode FitMode() const { return FFitMode; }
    void SetFitMode(TImageCarouselFitMode value);

    // The images from the picker's list: surplus images go from the end,
    // new entries become images, changed entries load their file. names,
    // where it has a non-empty entry, is the caption of that image (the
    // name of the file the user chose); an image the carousel held keeps
    // its caption wherever the list moved it; any other is captioned by its
    // file's name.
    void ApplyImageList(const QStringList& files, const QStringList& names = {});
    QStringList ImageList() const;
    void AddChildPanel() override;
    void DeleteSelectedPanel() override;

    // Run mode.
    void StartAutoPlay();
    // Ends the play for good (an interaction terminated it).
    void Stop();
    bool IsPlaying() const { return FAutoPlayCall != 0; }
    void GoToImage(int index);
    // The marks' rectangles of the last layout, one per image.
    const QList<QRectF>& IndicatorRects() const { return FIndicatorRects; }
    // Pointer input on the layer over the carousel, in its coordinates.
    void IndicatorMouseDown(const QPointF& point);
    void IndicatorMouseMove(const QPointF& point, bool pressed);
    void IndicatorMouseUp(const QPointF& point);
    Fmx::TControl* IndicatorLayer() const { return FIndicatorLayer; }

    void doAfterNewComCreated() override;
    void doAfterInteractionFinish(bool isByTerminate) override;
    void Resize() override;
    void RefreshInspectorPropStates() override;
    void DoDoubleClickAfterSelected(float mouseX, float mouseY) override;

    TVellComAssistActionKinds GetAssistActionKinds() override;
    void GetAssistActionValue(TVellComAssistActionKind kind, QVariant& value) override;
    void ExecuteAssistAction(TVellComAssistActionKind kind, const QVariant& value) override;
    // Paints marks and arrows (called by the indicator layer).
    void PaintIndicators(Fmx::TCanvas& canvas);

protected:
    void SelectedIndexChanged(int index) override;
    void DoPreviewChanged(bool value) override;
    void DoSetIsShowInParent(bool value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void DrawLinkAreasInPreview(Fmx::TCanvas&) override {}
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    // Asks the picker for the pictures and takes them.
    void PickImages();
    void Tick();
    // Holds the play until it is started again.
    void Pause();
    void JumpTo(int index);
    void ShutDown();
    void LayoutIndicators();
    void PassClickToShownImage(const QPointF& point);

    Rtl::TScheduler::TCallId FAutoPlayCall = 0;
    Rtl::TMessageManager::TSubscriptionId FClearSubscription = 0;
    bool FIsAutoPlay = true;
    bool FIsShowIndicator = true;
    TImageSliderIndicatorDirection FIndicatorDirection = TImageSliderIndicatorDirection::sidBottom;
    Fmx::TControl* FIndicatorLayer = nullptr;
    QList<QRectF> FIndicatorRects;
    QRectF FBackRect, FNextRect;
    bool FShowBack = false, FShowNext = false;
    QPointF FDownPos;
    bool FPress = false;
    bool FCanSkip = true;
    bool FIsStoped = false;
    bool FIsTerminate = false;
    TImageCarouselFitMode FFitMode = TImageCarouselFitMode::fmAutoFit;
};

class TVellComKindRegistry;
void RegisterImageCarouselKinds(TVellComKindRegistry& registry);
