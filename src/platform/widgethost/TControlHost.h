#pragma once
// The one widget of the control tree: shows a root control, paints it, routes
// the pointer, wheel and keys to the control concerned (honouring capture),
// applies its cursor and hint, and turns repaint requests into updates.
#include "platform/fmx/TControl.h"

#include <QRect>
#include <QWidget>

#include <memory>

namespace Fmx {

class TControlHost : public QWidget, public IControlHost {
public:
    explicit TControlHost(QWidget* parent = nullptr);
    ~TControlHost() override;

    // Shows a tree that the host owns from now on.
    TControl& SetRoot(std::unique_ptr<TControl> root);
    // Shows a tree owned elsewhere; the host lets go of it when it dies.
    void ShowRoot(TControl* root);
    TControl* Root() const { return FRoot.Get(); }
    // The control under the pointer, as last seen.
    TControl* HoveredControl() const { return FHovered.Get(); }

    // Input in host coordinates. The Qt event handlers end here; tests may
    // call them directly.
    void HandleMouseDown(TMouseButton button, TShiftState shift, const QPointF& pos, bool doubleClick = false);
    void HandleMouseMove(TShiftState shift, const QPointF& pos);
    void HandleMouseUp(TMouseButton button, TShiftState shift, const QPointF& pos);
    // Bubbles from the control under the pointer to its parents until one
    // handles it; returns whether one did.
    bool HandleMouseWheel(TShiftState shift, int wheelDelta, const QPointF& pos);
    void HandlePointerLeft();
    // To the focused control, else the root; returns whether the key was consumed.
    bool HandleKey(bool down, int key, QChar keyChar, TShiftState shift);

    // While held (holds nest), repaint requests gather into one area, asked
    // of Qt as one update when the last hold ends: a page load places
    // thousands of controls, and an update each grew the widget's dirty
    // region by thousands of small rectangles.
    void HoldUpdates() { ++FUpdateHolds; }
    void ReleaseUpdates();
    // The updates asked of Qt so far.
    qint64 UpdatesAsked() const { return FUpdatesAsked; }

    static Qt::CursorShape ToQtCursor(TCursor cursor);
    static TShiftState ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

    // IControlHost
    void InvalidateAbsoluteRect(const QRectF& rect) override;
    QPointF AbsoluteToScreen(const QPointF& point) const override;
    QPointF ScreenToAbsolute(const QPointF& point) const override;
    void SetCaptureControl(TControl* control) override;
    TControl* CaptureControl() const override { return FCaptured.Get(); }
    void SetFocusControl(TControl* control) override;
    TControl* FocusControl() const override { return FFocused.Get(); }
    void ControlCursorChanged(TControl* control) override;
    void ControlRemoved(TControl* control) override;
    qreal DevicePixelRatio() const override { return devicePixelRatioF(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // A control pointer that reads as null once the control starts dying.
    class TObserved {
    public:
        TControl* Get() const { return FLife.expired() ? nullptr : FControl; }
        void Set(TControl* control);

    private:
        TControl* FControl = nullptr;
        std::weak_ptr<const void> FLife;
    };

    void UpdateHover(const QPointF& pos);
    void ApplyCursor();
    void AlignRoot();
    TControl* PointerTarget(const QPointF& pos);
    void DetachRoot();

    std::unique_ptr<TControl> FOwnedRoot;
    TObserved FRoot;
    TObserved FHovered;
    TObserved FCaptured;
    TObserved FPressed;
    TObserved FFocused;
    bool FPressedDouble = false;
    bool FAutoCaptured = false;
    int FUpdateHolds = 0;
    QRect FHeldArea;
    qint64 FUpdatesAsked = 0;
};

} // namespace Fmx
