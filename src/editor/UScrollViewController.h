#pragma once
// Scroll bars over a scroll view whose content is being edited on the
// canvas. The view's content is laid out as one large panel; the controller
// shows which part of it is visible, lets the user scroll it (dragging a
// thumb, clicking a track, the wheel) and resize it (the corner grip), and
// reports each change so that the worker moves or sizes the panel.
//
// Values and sizes are in the units of the controller's parent (the page's).
// The bars are kept at the same thickness on screen whatever the zoom.
#include "PCommon/Consts/UPlotvaneOptionsTypes.h"
#include "Platform/Fmx/TControl.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>

class TScrollViewController : public Fmx::TControl {
public:
    using TScrollEvent = std::function<void(TScrollViewController* sender, float newH, float newV, float oldH,
                                            float oldV)>;
    using TValueEvent = std::function<void(TScrollViewController* sender, float h, float v)>;
    using TContentSizeEvent = std::function<void(TScrollViewController* sender, const QSizeF& size)>;

    TScrollViewController();

    // The visible part of the view, in the parent's coordinates.
    void SetBoundRect(const QRectF& value);
    QSizeF ContentSize() const { return FContentSize; }
    void SetContentSize(const QSizeF& value);
    // Set from outside: kept in range, no event.
    void SetHScrollValue(float value);
    void SetVScrollValue(float value);
    float HScrollValue() const { return FHScrollValue; }
    float VScrollValue() const { return FVScrollValue; }
    float MaxHScrollValue() const;
    float MaxVScrollValue() const;
    void SetScaleValue(float value);
    // Phones and tablets get thin bars, the others ordinary ones.
    void SetProjectPlatform(UPlotvaneOptionsTypes::TVellPlatform value);
    // Whether the view scrolls on that axis at all.
    bool IsShowHScrollBar() const { return FIsShowHScrollBar; }
    void SetIsShowHScrollBar(bool value);
    bool IsShowVScrollBar() const { return FIsShowVScrollBar; }
    void SetIsShowVScrollBar(bool value);

    // A bar is drawn when its axis scrolls and the content is larger than
    // the view on it.
    bool HasHScrollBar() const;
    bool HasVScrollBar() const;
    // In the controller's own coordinates; empty without the bar.
    QRectF HTrackRect() const;
    QRectF VTrackRect() const;
    QRectF HThumbRect() const;
    QRectF VThumbRect() const;
    QRectF GripRect() const;
    float BarThickness() const;

    // A user's scroll by the distances: kept in range; OnScroll tells a change.
    void ScrollBy(float dx, float dy);

    // The values scrolled from and to.
    TScrollEvent OnScroll;
    // The values before a gesture on the bars starts.
    TValueEvent OnScrollStart;
    // The user asked for another content size (the grip).
    TContentSizeEvent OnContentSizeChange;

    // Only the bars and the grip take the mouse: presses elsewhere reach the
    // content being edited below.
    bool PointInObjectLocal(qreal x, qreal y) const override;
    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseWheel(Fmx::TShiftState shift, int wheelDelta, bool& handled) override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;

private:
    enum class TDragPart { None, HThumb, VThumb, Grip };
    void ScrollTo(float h, float v);
    void KeepValuesInRange();
    float ThumbLength(float track, float view, float content) const;

    QSizeF FContentSize;
    float FHScrollValue = 0;
    float FVScrollValue = 0;
    float FScaleValue = 1;
    UPlotvaneOptionsTypes::TVellPlatform FPlatform = UPlotvaneOptionsTypes::TVellPlatform::MtWeb;
    bool FIsShowHScrollBar = true;
    bool FIsShowVScrollBar = true;
    TDragPart FDragPart = TDragPart::None;
    QPointF FDragStart;
    QPointF FDragStartValues;
    QSizeF FDragStartSize;
};
