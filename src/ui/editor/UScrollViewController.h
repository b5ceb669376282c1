#pragma once
// Scroll bars over a scroll view whose content is being edited on the
// canvas. The view's content is laid out as one large panel; the controller
// shows which part of it is visible, lets the user scroll it (dragging a
// thumb, clicking a track, the wheel) and resize it (the corner grip), and
// reports each change so that the worker moves or sizes the panel.
// A minus and a plus button beyond the ends of each bar shorten or lengthen
// the content while held, and a label above the view tells its size.
//
// Values and sizes are in the units of the controller's parent (the page's).
// The bars are kept at the same thickness on screen whatever the zoom.
#include "base/options/UPlotvaneOptionsTypes.h"
#include "platform/fmx/TControl.h"
#include "platform/rtl/TScheduler.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class TScrollViewController : public Fmx::TControl {
public:
    enum class TSizeButton { None, Left, Right, Top, Bottom };
    // A held button steps once at the press, again after the first delay,
    // then at the shorter one until it is released.
    static constexpr int FirstRepeatMs = 300;
    static constexpr int NextRepeatMs = 5;
    // The content never grows past this many units of the page, at any zoom.
    static constexpr float MaxContentSize = 6000;

    using TScrollEvent = std::function<void(TScrollViewController* sender, float newH, float newV, float oldH,
                                            float oldV)>;
    using TValueEvent = std::function<void(TScrollViewController* sender, float h, float v)>;
    using TContentSizeEvent = std::function<void(TScrollViewController* sender, const QSizeF& size)>;

    TScrollViewController();
    ~TScrollViewController() override;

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
    // The minus (Left, Top) and plus (Right, Bottom) buttons sit just outside
    // the view, beyond the ends of their bar; they are there whenever their
    // axis scrolls, so that content that fits can still be lengthened.
    QRectF ButtonRect(TSizeButton button) const;
    TSizeButton ButtonAt(const QPointF& local) const;
    TSizeButton HeldButton() const { return FHeldButton; }
    // The largest content allowed and the view's own size as the smallest:
    // what a button or the grip may ask for.
    QSizeF ClampContentSize(const QSizeF& size) const;
    // The content size in page units, e.g. "w : 320  h : 1200", and where
    // its text goes: above the view, or below it at the top of the canvas.
    QString InfoText() const;
    QRectF InfoRect() const;
    // Where the run's own scroll bars will appear (pages shown in a browser
    // or a window only): strips along the right and bottom inside edges of
    // the view while the content overflows it, and the corner between them.
    bool ShowsScrollBarMarks() const;
    QRectF VMarkRect() const;
    QRectF HMarkRect() const;
    QRectF MarkCornerRect() const;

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
    // Hiding lets go of a held button.
    void SetVisible(bool value) override;
    void KeyDown(int& key, QChar& keyChar, Fmx::TShiftState shift) override;
    void KeyUp(int& key, QChar& keyChar, Fmx::TShiftState shift) override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    void DoMouseLeave() override;
    // The buttons and the label lie outside the view.
    QRectF GetUpdateRect() const override;

private:
    enum class TDragPart { None, HThumb, VThumb, Grip };
    void ScrollTo(float h, float v);
    void KeepValuesInRange();
    float ThumbLength(float track, float view, float content) const;
    float ButtonSide() const;
    void ShowButtonHint(TSizeButton button);
    void PressButton(TSizeButton button, Fmx::TShiftState shift);
    void ReleaseButton();
    void StepContent();
    void PaintButtons(Fmx::TCanvas& canvas);
    void PaintInfo(Fmx::TCanvas& canvas);
    void PaintScrollBarMarks(Fmx::TCanvas& canvas);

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
    TSizeButton FHeldButton = TSizeButton::None;
    int FStep = 1;
    int FDelay = FirstRepeatMs;
    Rtl::TScheduler::TCallId FRepeatCall = 0;
    // Where the keyboard was before a hold took it, for Ctrl.
    Fmx::TControl* FFocusBefore = nullptr;
    std::weak_ptr<const void> FFocusBeforeLife;
};
