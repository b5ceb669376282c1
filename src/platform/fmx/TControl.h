#pragma once
// The hand-drawn control tree: plain C++ controls with float bounds, the align
// kinds, opacity, rotation and scale, hit testing, input and painting. A tree
// is shown in a window through a host (TControlHost) or painted into a QImage
// without any window.
#include "platform/fmx/TControlTypes.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/THandler.h"

#include <QChar>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>
#include <vector>

namespace Fmx {

class TCanvas;
class TControl;
class TShadowEffect;

// What a tree needs from the window that shows it. Absolute coordinates are
// those of the root's parent space, i.e. of the host.
class IControlHost {
public:
    virtual ~IControlHost() = default;
    // Asks for the area (absolute coordinates) to be painted again.
    virtual void InvalidateAbsoluteRect(const QRectF& rect) = 0;
    virtual QPointF AbsoluteToScreen(const QPointF& point) const = 0;
    virtual QPointF ScreenToAbsolute(const QPointF& point) const = 0;
    // Mouse capture and keyboard focus; nullptr clears them.
    virtual void SetCaptureControl(TControl* control) = 0;
    virtual TControl* CaptureControl() const = 0;
    virtual void SetFocusControl(TControl* control) = 0;
    virtual TControl* FocusControl() const = 0;
    // A control's cursor changed; the host re-applies the pointer's cursor.
    virtual void ControlCursorChanged(TControl* control) = 0;
    // The control (with its subtree) left the tree: drop every reference to it.
    virtual void ControlRemoved(TControl* control) = 0;
    // The pixel ratio of the screen the tree is shown on.
    virtual qreal DevicePixelRatio() const { return 1; }
};

class TControl : public Rtl::TFreeNotifier {
public:
    using TNotifyEvent = std::function<void(TControl* sender)>;
    using TMouseEvent = std::function<void(TControl* sender, TMouseButton button, TShiftState shift, qreal x, qreal y)>;
    using TMouseMoveEvent = std::function<void(TControl* sender, TShiftState shift, qreal x, qreal y)>;
    using TMouseWheelEvent = std::function<void(TControl* sender, TShiftState shift, int wheelDelta, bool& handled)>;
    using TKeyEvent = std::function<void(TControl* sender, int& key, QChar& keyChar, TShiftState shift)>;
    using TPaintEvent = std::function<void(TControl* sender, TCanvas& canvas, const QRectF& rect)>;

    TControl();
    ~TControl() override;

    // ---- Tree. A parent owns its children; child order is paint order.
    TControl* Parent() const { return FParent; }
    TControl* Root();
    const TControl* Root() const;
    bool IsChildOf(const TControl* ancestor) const;
    // Adds or inserts an unowned control and returns it.
    TControl& AddObject(std::unique_ptr<TControl> child);
    TControl& InsertObject(int index, std::unique_ptr<TControl> child);
    // Creates a control of kind T as the last child.
    template <class T, class... TArgs>
    T& Add(TArgs&&... args)
    {
        auto child = std::make_unique<T>(std::forward<TArgs>(args)...);
        T& ref = *child;
        AddObject(std::move(child));
        return ref;
    }
    // Takes a child out of the tree and hands its ownership back (nullptr when
    // it is not a child).
    std::unique_ptr<TControl> RemoveObject(TControl* child);
    // A snapshot, safe to walk while the tree changes.
    std::vector<TControl*> Children() const;
    int ChildrenCount() const { return int(FChildren.size()); }
    TControl* Child(int index) const;
    int IndexOf(const TControl* child) const;
    int Index() const;
    void SetIndex(int index);
    void BringToFront();
    void SendToBack();

    // The window showing the tree, set on the root by the host.
    IControlHost* Host() const;
    void SetHost(IControlHost* host) { FHost = host; }

    // Frees the control on a later turn of the event loop, so that it may
    // release itself from inside one of its own handlers. Needs a parent.
    void Release();
    bool Released() const { return FReleased; }

    // ---- Geometry, in the parent's coordinates.
    QPointF Position() const { return FBounds.topLeft(); }
    void SetPosition(const QPointF& position);
    qreal Width() const { return FBounds.width(); }
    qreal Height() const { return FBounds.height(); }
    QSizeF Size() const { return FBounds.size(); }
    virtual void SetWidth(qreal value);
    virtual void SetHeight(qreal value);
    virtual void SetSize(const QSizeF& value);
    // Every change of position or size ends here. Sizes below zero are
    // raised to it; values that are no numbers keep the old ones.
    virtual void SetBounds(qreal x, qreal y, qreal width, qreal height);
    QRectF BoundsRect() const { return FBounds; }
    void SetBoundsRect(const QRectF& rect) { SetBounds(rect.x(), rect.y(), rect.width(), rect.height()); }
    QSizeF MinSize() const { return GetMinSize(); }

    // ---- Layout.
    TAlignLayout Align() const { return FAlign; }
    virtual void SetAlign(TAlignLayout value);
    const TBounds& Margins() const { return FMargins; }
    void SetMargins(const TBounds& value);
    const TBounds& Padding() const { return FPadding; }
    void SetPadding(const TBounds& value);
    // Lays the aligned children out again (deferred while updating).
    void Realign();
    // Nested; layout and repaint wait for the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const;

    // ---- State.
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    // Visible itself and through every parent.
    bool ParentedVisible() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);
    bool HitTest() const { return FHitTest; }
    virtual void SetHitTest(bool value);
    qreal Opacity() const { return FOpacity; }
    virtual void SetOpacity(qreal value);
    qreal AbsoluteOpacity() const;
    qreal RotationAngle() const { return FRotationAngle; }
    virtual void SetRotationAngle(qreal degrees);
    // Relative to the size: (0.5, 0.5) is the middle.
    QPointF RotationCenter() const { return FRotationCenter; }
    void SetRotationCenter(const QPointF& value);
    QPointF Scale() const { return FScale; }
    void SetScale(const QPointF& value);
    bool ClipChildren() const { return FClipChildren; }
    void SetClipChildren(bool value);
    // With ClipChildren: the children's bodies stay within the control but
    // their drop shadows fall past its edge, as far as the clips around
    // the control allow (a repeated component casts its shadow as it would
    // outside its cell).
    void SetShadowsPassClip(bool value);
    bool Locked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }
    bool CanFocus() const { return FCanFocus; }
    void SetCanFocus(bool value) { FCanFocus = value; }
    bool AutoCapture() const { return FAutoCapture; }
    void SetAutoCapture(bool value) { FAutoCapture = value; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);
    // The own cursor, else the nearest parent's that is not Default.
    TCursor EffectiveCursor() const;
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& value) { FHint = value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value) { FShowHint = value; }

    // Free slots for the owner's use; TagObject is not owned.
    int Tag = 0;
    qreal TagFloat = 0;
    QString TagString;
    void* TagObject = nullptr;

    // ---- Coordinates.
    QRectF LocalRect() const { return QRectF(QPointF(0, 0), FBounds.size()); }
    // Bounding box of the local rectangle in the parent's coordinates.
    QRectF ParentedRect() const;
    // Local to parent: scale, rotation about the centre, then position.
    QTransform LocalMatrix() const;
    QTransform AbsoluteMatrix() const;
    QPointF LocalToAbsolute(const QPointF& point) const;
    QPointF AbsoluteToLocal(const QPointF& point) const;
    // Bounding boxes of the mapped corners.
    QRectF LocalToAbsolute(const QRectF& rect) const;
    QRectF AbsoluteToLocal(const QRectF& rect) const;
    QPointF LocalToScreen(const QPointF& point) const;
    QPointF ScreenToLocal(const QPointF& point) const;
    QRectF AbsoluteRect() const { return GetAbsoluteRect(); }
    // What Repaint invalidates: the enlarged absolute rectangle, with the
    // children's areas unless they are clipped, cut by clipping parents
    // (those that let shadows pass only when within one that does not).
    QRectF UpdateRect() const;

    // ---- Hit testing, with absolute points.
    bool PointInObject(const QPointF& absolute) const;
    virtual bool PointInObjectLocal(qreal x, qreal y) const;
    // The topmost visible, enabled, hit-testable control under the point.
    virtual TControl* ObjectAtPoint(const QPointF& absolute);

    // ---- Input, with local coordinates. Overrides call the base to keep the
    // event handlers working.
    virtual void MouseDown(TMouseButton button, TShiftState shift, qreal x, qreal y);
    virtual void MouseMove(TShiftState shift, qreal x, qreal y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, qreal x, qreal y);
    virtual void MouseWheel(TShiftState shift, int wheelDelta, bool& handled);
    virtual void Click();
    virtual void DblClick();
    // Key is a Qt::Key code; setting key and keyChar to 0 consumes the key.
    virtual void KeyDown(int& key, QChar& keyChar, TShiftState shift);
    virtual void KeyUp(int& key, QChar& keyChar, TShiftState shift);
    // Called by the host as the pointer enters and leaves the control.
    void MouseEnter();
    void MouseLeave();
    bool IsMouseOver() const { return FIsMouseOver; }
    void Capture();
    void ReleaseCapture();
    bool IsCaptured() const;
    void SetFocus();
    bool IsFocused() const;

    // Each handler is held as one pointer until it is set: every design
    // component is a control, and few controls get any of these.
    Rtl::THandler<void(TControl* sender, TMouseButton button, TShiftState shift, qreal x, qreal y)> OnMouseDown;
    Rtl::THandler<void(TControl* sender, TShiftState shift, qreal x, qreal y)> OnMouseMove;
    Rtl::THandler<void(TControl* sender, TMouseButton button, TShiftState shift, qreal x, qreal y)> OnMouseUp;
    Rtl::THandler<void(TControl* sender, TShiftState shift, int wheelDelta, bool& handled)> OnMouseWheel;
    Rtl::THandler<void(TControl* sender)> OnMouseEnter;
    Rtl::THandler<void(TControl* sender)> OnMouseLeave;
    Rtl::THandler<void(TControl* sender)> OnClick;
    Rtl::THandler<void(TControl* sender)> OnDblClick;
    Rtl::THandler<void(TControl* sender, int& key, QChar& keyChar, TShiftState shift)> OnKeyDown;
    Rtl::THandler<void(TControl* sender, int& key, QChar& keyChar, TShiftState shift)> OnKeyUp;
    Rtl::THandler<void(TControl* sender)> OnResize;
    // Before and after the control's own Paint, in local coordinates.
    Rtl::THandler<void(TControl* sender, TCanvas& canvas, const QRectF& rect)> OnPainting;
    Rtl::THandler<void(TControl* sender, TCanvas& canvas, const QRectF& rect)> OnPaint;

    // ---- Painting.
    void Repaint();
    // Paints the control with its own transform and opacity onto a canvas
    // that is in the parent's coordinates. Hidden controls paint nothing.
    void PaintInParent(TCanvas& canvas);
    // Paints the control and its subtree onto an image, the control's local
    // origin at offset (in image pixels), every length times scale. The
    // control's own opacity applies, its own position, rotation and scale do
    // not; it is painted even when hidden.
    void PaintTo(QImage& image, qreal scale = 1, const QPointF& offset = QPointF());
    // A transparent image of the control's size times scale, painted by PaintTo.
    QImage MakeScreenshot(qreal scale = 1);

    // ---- Drop shadow. Made on first use; a control without one pays
    // nothing for it when painted.
    TShadowEffect& ShadowEffect();
    bool HasShadow() const;
    // The local rectangle widened by the enabled shadow: what painting the
    // control may cover.
    QRectF LocalRectWithShadow() const;
    // In local units, where the shadows that painting the control casts may
    // fall: its own and, unless it clips its children and their shadows,
    // those of its visible children and theirs, each a pixel wider for the blur's rounding (as
    // the update rectangle has it). Null when nothing casts one.
    QRectF ShadowReach() const;

protected:
    // The minimum that layout respects; kinds with their own minimum rules
    // override it (SetBounds clamps to the stored minimum only).
    virtual QSizeF GetMinSize() const { return QSizeF(0, 0); }
    virtual QRectF GetAbsoluteRect() const;
    // The absolute rectangle grown by UpdateRectMargin.
    virtual QRectF GetUpdateRect() const;
    // Room around the control that its painting may use (antialiasing,
    // shadows, frames).
    virtual qreal UpdateRectMargin() const { return 1; }

    // Paint draws the control itself in local coordinates; PaintChildren
    // paints the visible children (clipped when ClipChildren); AfterPaint
    // draws on top of the children, unclipped.
    virtual void Paint(TCanvas& canvas);
    virtual void PaintChildren(TCanvas& canvas);
    virtual void AfterPaint(TCanvas& canvas);

    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    // After the size changed (children already laid out).
    virtual void Resize();
    // Lays the children out; layouts with their own rules override it.
    virtual void DoRealign();
    // A child was added or is about to be removed.
    virtual void ChildAdded(TControl* child) {}
    virtual void ChildRemoving(TControl* child) {}

private:
    void PaintSelfAndChildren(TCanvas& canvas);
    // The control's own picture and its children, without AfterPaint.
    void PaintBody(TCanvas& canvas);
    void PaintShadow(TCanvas& canvas);
    // The children painted within the control's clip, their shadows let
    // through it when it says so.
    void PaintClippedChildren(TCanvas& canvas, const QRectF& local);
    void PaintAllChildren(TCanvas& canvas);
    void ApplyBounds(const QRectF& bounds);
    void ParentLayoutChanged();
    bool AffectsParentLayout() const;
    void RealignPending();
    QRectF SubtreeUpdateRect() const;
    void RepaintAll();
    std::unique_ptr<TControl> TakeChild(size_t index);

    TControl* FParent = nullptr;
    std::vector<std::unique_ptr<TControl>> FChildren;
    IControlHost* FHost = nullptr;
    std::unique_ptr<TShadowEffect> FShadowEffect;

    QRectF FBounds;
    TAlignLayout FAlign = TAlignLayout::None;
    TBounds FMargins;
    TBounds FPadding;
    QSizeF FLastAlignSize;
    int FUpdating = 0;
    QRectF FUpdateStartArea;
    bool FAligning = false;
    bool FNeedsRealign = false;

    bool FVisible = true;
    bool FEnabled = true;
    bool FHitTest = true;
    qreal FOpacity = 1;
    qreal FRotationAngle = 0;
    QPointF FRotationCenter{0.5, 0.5};
    QPointF FScale{1, 1};
    bool FClipChildren = false;
    bool FShadowsPassClip = false;
    bool FLocked = false;
    bool FCanFocus = false;
    bool FAutoCapture = false;
    bool FIsMouseOver = false;
    bool FReleased = false;
    TCursor FCursor = TCursor::Default;
    QString FName;
    QString FHint;
    bool FShowHint = false;
};

} // namespace Fmx
