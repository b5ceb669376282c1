#pragma once
// The horizontal and the vertical slider: a thin track with a thumb at a
// progress from 0 to 100, dragged with the mouse in run mode.
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellPaintedProperty.h"

namespace UVellComExtsSlider {
Q_NAMESPACE
// Stored by these names.
enum class TSliderShapeType { SCircle, SIncisive, SSquare };
Q_ENUM_NS(TSliderShapeType)
} // namespace UVellComExtsSlider

using UVellComExtsSlider::TSliderShapeType;

class TVellSliderExBase : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* Progress READ Progress WRITE SetProgress)
    PLV_TRAITS(Progress, "PerState StyleCopy")
    PLV_PROPERTY(Fmx::TAlphaColor, TrackColor, 0xFF666666)
    PLV_TRAITS(TrackColor, "StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, SliderColor, 0xFF666666)
    PLV_TRAITS(SliderColor, "StyleCopy Repaints")
    PLV_PROPERTY(UVellComExtsSlider::TSliderShapeType, SliderShapeType, TSliderShapeType::SIncisive)
    PLV_TRAITS(SliderShapeType, "StyleCopy Repaints")

public:
    TVellSliderExBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                      int AZOrder);

    TRange* Progress() const { return &FProgress; }
    // Copies the range; the value is kept within 0 to 100.
    void SetProgress(TRange* value);
    void SetStatus(TVellComStatus2 value) override;
    bool IsPressed() const { return FPressed; }

    // The drag in run mode, at local points; a move or a release without a
    // press does nothing.
    void SliderMouseDown(qreal x, qreal y);
    void SliderMouseMove(qreal x, qreal y);
    void SliderMouseUp();
    // The thumb's outline as drawn.
    virtual QPolygonF ThumbPolygon() const = 0;

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

protected:
    // The progress a press or a move at the point gives.
    virtual float ProgressAtDown(qreal x, qreal y) const = 0;
    virtual float ProgressAtMove(qreal x, qreal y) const = 0;
    virtual void DrawTrack(Fmx::TCanvas& canvas, const Fmx::TStrokeBrush& stroke) = 0;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

    void SetProgressValue(float value);

    mutable TRange FProgress{30, 0, 100, 10};
    bool FPressed = false;
};

class TVellHSliderEx : public TVellSliderExBase {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellHSliderEx(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    QPolygonF ThumbPolygon() const override;

protected:
    float ProgressAtDown(qreal x, qreal y) const override;
    float ProgressAtMove(qreal x, qreal y) const override;
    void DrawTrack(Fmx::TCanvas& canvas, const Fmx::TStrokeBrush& stroke) override;
};

class TVellVSliderEx : public TVellSliderExBase {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellVSliderEx(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    QPolygonF ThumbPolygon() const override;

protected:
    float ProgressAtDown(qreal x, qreal y) const override;
    float ProgressAtMove(qreal x, qreal y) const override;
    void DrawTrack(Fmx::TCanvas& canvas, const Fmx::TStrokeBrush& stroke) override;
};

class TVellComKindRegistry;
void RegisterSliderKinds(TVellComKindRegistry& registry);
