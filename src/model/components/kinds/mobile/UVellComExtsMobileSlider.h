#pragma once
// The mobile slider, a track with a round thumb dragged in run mode, and the
// A-to-Z letter strip at the edge of a phone list.
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPropertyTraits.h"

class TVellSlider : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* Progress READ Progress WRITE SetProgress)
    PLV_TRAITS(Progress, "PerState StyleCopy")

public:
    TVellSlider(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TRange* Progress() const { return &FProgress; }
    // Copies the range; the value stays within 0 to 100.
    void SetProgress(TRange* value);
    // The thumb's centre for the current progress.
    qreal ThumbCentre() const;
    bool IsDragging() const { return FDragging; }

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
    // Run mode ends with the value the page holds.
    void DoPreviewChanged(bool value) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void SetProgressValue(float value);

    mutable TRange FProgress{30, 0, 100, 10};
    float FStoredProgress = 30;
    bool FDragging = false;
};

class TVellLetterNavigation : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellLetterNavigation(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                          int AZOrder);
    float CellHeight() const { return float(Height()) / 26; }
    float LetterSize() const { return std::round(CellHeight() * 0.75f); }

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
};

class TVellComKindRegistry;
void RegisterMobileSliderKinds(TVellComKindRegistry& registry);
