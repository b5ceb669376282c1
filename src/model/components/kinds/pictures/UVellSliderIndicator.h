#pragma once
// The marks and arrows an image slider lays over itself in run mode. A
// press on a mark or an arrow, or a swipe, asks the slider for an item; a
// press that is neither is handed back as a click on the picture below.
#include "model/components/kinds/pictures/UVellSlideIndicators.h"
#include "platform/fmx/TControl.h"

#include <QPointF>

#include <functional>

class TVellSliderIndicator : public Fmx::TControl {
public:
    TVellSliderIndicator();

    int Count() const { return FCount; }
    void SetCount(int value);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    void SetIndicatorType(TImageSliderIndicatorType value);
    void SetIndicatorColor(quint32 value);
    void SetIndicatorDirection(TImageSliderIndicatorDirection value);
    const QList<QRectF>& IndicatorRects() const { return FIndicatorRects; }

    std::function<void(int index)> OnIndexChange;
    // A press and release that asked for no item, at a local point.
    std::function<void(const QPointF& point, bool isDown)> OnPassClick;

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    void DoMouseLeave() override;
    void Resize() override;

private:
    void Layout();
    int MarkAt(const QPointF& point) const;

    QRectF FBackRect, FNextRect;
    int FCount = 0;
    int FItemIndex = 0;
    QList<QRectF> FIndicatorRects;
    TImageSliderIndicatorType FIndicatorType = TImageSliderIndicatorType::SiCircle;
    quint32 FIndicatorColor = 0xFFFAFAFA;
    TImageSliderIndicatorDirection FIndicatorDirection = TImageSliderIndicatorDirection::sidBottom;
    bool FIsShowLeftSkip = false;
    bool FIsShowRightSkip = false;
    QPointF FDownPosition;
    bool FCanGest = false;
};
