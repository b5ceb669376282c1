#include "platform/fmx/TControl.h"
#include "platform/fmx/TShadowEffect.h"

#include <QPaintEngine>

#include <optional>

#include "platform/fmx/TAligner.h"
#include "platform/fmx/TCanvas.h"
#include "platform/rtl/TScheduler.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace Fmx {

namespace {

// Takes the new value, or keeps the old one when the new one is not a number.
// Every change of place or size passes four values through here: the
// test is made in place rather than by a call into the Qt library.
qreal Finite(qreal value, qreal fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Whether two finite values differ by more than Qt's fuzzy comparison ever
// forgives (a relative 1e-12, or 1e-12 near zero): most changed bounds are
// told apart by this alone, without the comparison's own call.
bool Apart(qreal a, qreal b)
{
    return std::abs(a - b) > 1e-12 * std::max({qreal(1), std::abs(a), std::abs(b)});
}

// As QRectF compares them (within a relative 1e-12), with the values that
// are equal outright, as most unchanged bounds are, answered first.
bool SameBounds(const QRectF& a, const QRectF& b)
{
    if (a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height())
        return true;
    if (Apart(a.x(), b.x()) || Apart(a.y(), b.y()) || Apart(a.width(), b.width()) || Apart(a.height(), b.height()))
        return false;
    return a == b;
}

// The same for sizes, as QSizeF compares them.
bool SameSize(const QSizeF& a, const QSizeF& b)
{
    if (a.width() == b.width() && a.height() == b.height())
        return true;
    if (Apart(a.width(), b.width()) || Apart(a.height(), b.height()))
        return false;
    return a == b;
}

// Half-open, so that a point on a shared edge belongs to one neighbour only.
bool InsideSize(const QSizeF& size, qreal x, qreal y)
{
    return x >= 0 && x < size.width() && y >= 0 && y < size.height();
}

} // namespace

TControl::TControl() = default;

TControl::~TControl()
{
    NotifyFreeing();
    // The children die with their parent and must not reach back into it.
    for (auto& child : FChildren)
        child->FParent = nullptr;
    FChildren.clear();
}

// ---------------------------------------------------------------- tree

TControl* TControl::Root()
{
    TControl* root = this;
    while (root->FParent)
        root = root->FParent;
    return root;
}

const TControl* TControl::Root() const
{
    return const_cast<TControl*>(this)->Root();
}

bool TControl::IsChildOf(const TControl* ancestor) const
{
    for (const TControl* c = FParent; c; c = c->FParent)
        if (c == ancestor)
            return true;
    return false;
}

TControl& TControl::AddObject(std::unique_ptr<TControl> child)
{
    return InsertObject(ChildrenCount(), std::move(child));
}

TControl& TControl::InsertObject(int index, std::unique_ptr<TControl> child)
{
    if (!child)
        throw std::invalid_argument("TControl::InsertObject: no control");
    if (child->FParent)
        throw std::logic_error("TControl::InsertObject: the control already has a parent");
    if (child.get() == this || IsChildOf(child.get()))
        throw std::logic_error("TControl::InsertObject: a control cannot contain itself");
    index = std::clamp(index, 0, ChildrenCount());
    TControl& ref = *child;
    ref.FParent = this;
    FChildren.insert(FChildren.begin() + index, std::move(child));
    ChildAdded(&ref);
    if (ref.AffectsParentLayout())
        Realign();
    ref.Repaint();
    return ref;
}

std::unique_ptr<TControl> TControl::RemoveObject(TControl* child)
{
    const int index = IndexOf(child);
    return index < 0 ? nullptr : TakeChild(size_t(index));
}

std::unique_ptr<TControl> TControl::TakeChild(size_t index)
{
    TControl* child = FChildren[index].get();
    ChildRemoving(child);
    child->Repaint();
    if (IControlHost* host = Host())
        host->ControlRemoved(child);
    // The handlers above may have reordered the children.
    const int now = IndexOf(child);
    if (now < 0)
        return nullptr;
    const bool wasAligned = child->AffectsParentLayout();
    std::unique_ptr<TControl> owned = std::move(FChildren[size_t(now)]);
    FChildren.erase(FChildren.begin() + now);
    child->FParent = nullptr;
    if (wasAligned)
        Realign();
    return owned;
}

std::vector<TControl*> TControl::Children() const
{
    std::vector<TControl*> result;
    result.reserve(FChildren.size());
    for (const auto& child : FChildren)
        result.push_back(child.get());
    return result;
}

TControl* TControl::Child(int index) const
{
    return index >= 0 && index < ChildrenCount() ? FChildren[size_t(index)].get() : nullptr;
}

// A control is a child once, so the search may run from the end: clearing
// takes the children from the last, and finds each at once.
int TControl::IndexOf(const TControl* child) const
{
    for (size_t i = FChildren.size(); i-- > 0;)
        if (FChildren[i].get() == child)
            return int(i);
    return -1;
}

int TControl::Index() const
{
    return FParent ? FParent->IndexOf(this) : -1;
}

void TControl::SetIndex(int index)
{
    if (!FParent)
        return;
    auto& siblings = FParent->FChildren;
    const int from = Index();
    index = std::clamp(index, 0, int(siblings.size()) - 1);
    if (from == index)
        return;
    if (from < index)
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + index + 1);
    else
        std::rotate(siblings.begin() + index, siblings.begin() + from, siblings.begin() + from + 1);
    // Ties between children aligned to the same edge follow the child order.
    if (AffectsParentLayout())
        FParent->Realign();
    Repaint();
}

void TControl::BringToFront()
{
    if (FParent)
        SetIndex(FParent->ChildrenCount() - 1);
}

void TControl::SendToBack()
{
    SetIndex(0);
}

IControlHost* TControl::Host() const
{
    return Root()->FHost;
}

void TControl::Release()
{
    if (FReleased)
        return;
    if (!FParent)
        throw std::logic_error("TControl::Release: a control without a parent is owned elsewhere");
    FReleased = true;
    Rtl::TScheduler::Instance().CallLater(0, [this] {
        if (FParent)
            FParent->RemoveObject(this); // the returned owner frees the control here
    }, this);
}

// ---------------------------------------------------------------- geometry

void TControl::SetPosition(const QPointF& position)
{
    SetBounds(position.x(), position.y(), Width(), Height());
}

void TControl::SetWidth(qreal value)
{
    SetBounds(FBounds.x(), FBounds.y(), value, Height());
}

void TControl::SetHeight(qreal value)
{
    SetBounds(FBounds.x(), FBounds.y(), Width(), value);
}

void TControl::SetSize(const QSizeF& value)
{
    SetBounds(FBounds.x(), FBounds.y(), value.width(), value.height());
}

void TControl::SetBounds(qreal x, qreal y, qreal width, qreal height)
{
    x = Finite(x, FBounds.x());
    y = Finite(y, FBounds.y());
    width = std::max(Finite(width, Width()), qreal(0));
    height = std::max(Finite(height, Height()), qreal(0));
    const QRectF bounds(x, y, width, height);
    if (SameBounds(bounds, FBounds))
        return;
    ApplyBounds(bounds);
}

void TControl::ApplyBounds(const QRectF& bounds)
{
    const bool resized = !SameSize(bounds.size(), FBounds.size());
    Repaint();
    FBounds = bounds;
    if (resized)
        Realign();
    Repaint();
    if (resized)
        Resize();
    if (AffectsParentLayout() && !FParent->FAligning)
        FParent->Realign();
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

// ---------------------------------------------------------------- layout

bool TControl::AffectsParentLayout() const
{
    return FParent && FVisible && FAlign != TAlignLayout::None;
}

void TControl::ParentLayoutChanged()
{
    if (FParent && !FParent->FAligning)
        FParent->Realign();
}

void TControl::SetAlign(TAlignLayout value)
{
    if (FAlign == value)
        return;
    FAlign = value;
    if (FVisible)
        ParentLayoutChanged();
}

void TControl::SetMargins(const TBounds& value)
{
    if (FMargins == value)
        return;
    FMargins = value;
    if (AffectsParentLayout())
        ParentLayoutChanged();
}

void TControl::SetPadding(const TBounds& value)
{
    if (FPadding == value)
        return;
    FPadding = value;
    Realign();
}

void TControl::Realign()
{
    if (FAligning)
        return;
    if (IsUpdating()) {
        FNeedsRealign = true;
        return;
    }
    FNeedsRealign = false;
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard{FAligning = true};
    DoRealign();
    FLastAlignSize = Size();
}

void TControl::DoRealign()
{
    std::vector<TControl*> aligned;
    std::vector<TAlignItem> items;
    for (const auto& child : FChildren) {
        if (!child->FVisible || child->FAlign == TAlignLayout::None)
            continue;
        aligned.push_back(child.get());
        items.push_back({child->FAlign, child->FMargins, child->MinSize(), child->FBounds});
    }
    if (items.empty())
        return;
    TAligner::Arrange(Size(), FPadding, items, FLastAlignSize);
    for (size_t i = 0; i < aligned.size(); ++i)
        aligned[i]->SetBoundsRect(items[i].Bounds);
}

void TControl::BeginUpdate()
{
    // What was shown before the update must be repainted after it, wherever
    // the children end up.
    if (!IsUpdating() && ParentedVisible() && Host())
        FUpdateStartArea = UpdateRect();
    ++FUpdating;
}

void TControl::EndUpdate()
{
    if (FUpdating == 0)
        return;
    if (--FUpdating > 0 || IsUpdating())
        return;
    RealignPending();
    if (IControlHost* host = Host(); host && !FUpdateStartArea.isEmpty())
        host->InvalidateAbsoluteRect(FUpdateStartArea);
    FUpdateStartArea = QRectF();
    Repaint();
}

bool TControl::IsUpdating() const
{
    for (const TControl* c = this; c; c = c->FParent)
        if (c->FUpdating > 0)
            return true;
    return false;
}

void TControl::RealignPending()
{
    if (FNeedsRealign)
        Realign();
    // By index rather than over a copy: an update over a large tree (a
    // repeater of hundreds of cells) walks every control, and a copy of
    // each child list made that walk cost more than the change itself.
    for (size_t i = 0; i < FChildren.size(); ++i)
        FChildren[i]->RealignPending();
}

// ---------------------------------------------------------------- state

void TControl::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    if (!value)
        Repaint();
    FVisible = value;
    if (value)
        Repaint();
    if (FAlign != TAlignLayout::None)
        ParentLayoutChanged();
}

bool TControl::ParentedVisible() const
{
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible)
            return false;
    return true;
}

void TControl::SetEnabled(bool value)
{
    if (FEnabled == value)
        return;
    FEnabled = value;
    Repaint();
}

void TControl::SetHitTest(bool value)
{
    FHitTest = value;
}

void TControl::SetOpacity(qreal value)
{
    value = std::clamp(Finite(value, FOpacity), qreal(0), qreal(1));
    if (FOpacity == value)
        return;
    FOpacity = value;
    Repaint();
}

qreal TControl::AbsoluteOpacity() const
{
    qreal result = 1;
    for (const TControl* c = this; c; c = c->FParent)
        result *= c->FOpacity;
    return result;
}

void TControl::SetRotationAngle(qreal degrees)
{
    degrees = Finite(degrees, FRotationAngle);
    if (FRotationAngle == degrees)
        return;
    Repaint();
    FRotationAngle = degrees;
    Repaint();
}

void TControl::SetRotationCenter(const QPointF& value)
{
    if (FRotationCenter == value || !qIsFinite(value.x()) || !qIsFinite(value.y()))
        return;
    Repaint();
    FRotationCenter = value;
    Repaint();
}

void TControl::SetScale(const QPointF& value)
{
    if (FScale == value || !qIsFinite(value.x()) || !qIsFinite(value.y()))
        return;
    Repaint();
    FScale = value;
    Repaint();
}

void TControl::SetClipChildren(bool value)
{
    if (FClipChildren == value)
        return;
    Repaint();
    FClipChildren = value;
    Repaint();
}

void TControl::SetShadowsPassClip(bool value)
{
    if (FShadowsPassClip == value)
        return;
    Repaint();
    FShadowsPassClip = value;
    Repaint();
}

void TControl::SetCursor(TCursor value)
{
    if (FCursor == value)
        return;
    FCursor = value;
    if (IControlHost* host = Host())
        host->ControlCursorChanged(this);
}

TCursor TControl::EffectiveCursor() const
{
    for (const TControl* c = this; c; c = c->FParent)
        if (c->FCursor != TCursor::Default)
            return c->FCursor;
    return TCursor::Default;
}

// ---------------------------------------------------------------- coordinates

QTransform TControl::LocalMatrix() const
{
    QTransform m = QTransform::fromScale(FScale.x(), FScale.y());
    if (FRotationAngle != 0) {
        const QPointF centre(FRotationCenter.x() * Width() * FScale.x(), FRotationCenter.y() * Height() * FScale.y());
        m *= QTransform::fromTranslate(-centre.x(), -centre.y());
        m *= QTransform().rotate(FRotationAngle);
        m *= QTransform::fromTranslate(centre.x(), centre.y());
    }
    m *= QTransform::fromTranslate(FBounds.x(), FBounds.y());
    return m;
}

QTransform TControl::AbsoluteMatrix() const
{
    QTransform m = LocalMatrix();
    for (const TControl* c = FParent; c; c = c->FParent)
        m *= c->LocalMatrix();
    return m;
}

QRectF TControl::ParentedRect() const
{
    return LocalMatrix().mapRect(LocalRect());
}

QPointF TControl::LocalToAbsolute(const QPointF& point) const
{
    return AbsoluteMatrix().map(point);
}

QPointF TControl::AbsoluteToLocal(const QPointF& point) const
{
    bool invertible = false;
    const QTransform inverse = AbsoluteMatrix().inverted(&invertible);
    // A control scaled to nothing has no inside: no point maps into it.
    return invertible ? inverse.map(point) : QPointF(qQNaN(), qQNaN());
}

QRectF TControl::LocalToAbsolute(const QRectF& rect) const
{
    return AbsoluteMatrix().mapRect(rect);
}

QRectF TControl::AbsoluteToLocal(const QRectF& rect) const
{
    bool invertible = false;
    const QTransform inverse = AbsoluteMatrix().inverted(&invertible);
    return invertible ? inverse.mapRect(rect) : QRectF();
}

QPointF TControl::LocalToScreen(const QPointF& point) const
{
    const QPointF absolute = LocalToAbsolute(point);
    const IControlHost* host = Host();
    return host ? host->AbsoluteToScreen(absolute) : absolute;
}

QPointF TControl::ScreenToLocal(const QPointF& point) const
{
    const IControlHost* host = Host();
    return AbsoluteToLocal(host ? host->ScreenToAbsolute(point) : point);
}

QRectF TControl::GetAbsoluteRect() const
{
    return LocalToAbsolute(LocalRect());
}

QRectF TControl::GetUpdateRect() const
{
    const qreal m = UpdateRectMargin();
    const QRectF area = AbsoluteRect().adjusted(-m, -m, m, m);
    if (!HasShadow())
        return area;
    // The blur's soft edge plus a pixel for its rounding.
    return area | LocalToAbsolute(LocalRectWithShadow()).adjusted(-1, -1, 1, 1);
}

QRectF TControl::SubtreeUpdateRect() const
{
    QRectF result = GetUpdateRect();
    if (!FClipChildren || FShadowsPassClip)
        for (const auto& child : FChildren)
            if (child->FVisible)
                result |= child->SubtreeUpdateRect();
    return result;
}

QRectF TControl::UpdateRect() const
{
    QRectF result = SubtreeUpdateRect();
    // Clips that let shadows pass cut nothing until one that keeps them in
    // is met: the clips from there up hold the shadows as well.
    bool kept = false;
    for (const TControl* c = FParent; c; c = c->FParent) {
        if (!c->FClipChildren)
            continue;
        kept = kept || !c->FShadowsPassClip;
        if (kept)
            result &= c->AbsoluteRect().adjusted(-1, -1, 1, 1);
    }
    return result;
}

// ---------------------------------------------------------------- hit testing

bool TControl::PointInObject(const QPointF& absolute) const
{
    const QPointF local = AbsoluteToLocal(absolute);
    return !qIsNaN(local.x()) && PointInObjectLocal(local.x(), local.y());
}

bool TControl::PointInObjectLocal(qreal x, qreal y) const
{
    return InsideSize(Size(), x, y);
}

TControl* TControl::ObjectAtPoint(const QPointF& absolute)
{
    if (!FVisible || !FEnabled)
        return nullptr;
    bool testChildren = !FChildren.empty();
    if (testChildren && FClipChildren) {
        const QPointF local = AbsoluteToLocal(absolute);
        testChildren = InsideSize(Size(), local.x(), local.y());
    }
    if (testChildren)
        for (auto it = FChildren.rbegin(); it != FChildren.rend(); ++it)
            if (TControl* hit = (*it)->ObjectAtPoint(absolute))
                return hit;
    return FHitTest && PointInObject(absolute) ? this : nullptr;
}

// ---------------------------------------------------------------- input

void TControl::MouseDown(TMouseButton button, TShiftState shift, qreal x, qreal y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, qreal x, qreal y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, qreal x, qreal y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    if (OnMouseWheel)
        OnMouseWheel(this, shift, wheelDelta, handled);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, keyChar, shift);
}

void TControl::KeyUp(int& key, QChar& keyChar, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, keyChar, shift);
}

void TControl::MouseEnter()
{
    FIsMouseOver = true;
    DoMouseEnter();
}

void TControl::MouseLeave()
{
    FIsMouseOver = false;
    DoMouseLeave();
}

void TControl::DoMouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TControl::DoMouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TControl::Capture()
{
    if (IControlHost* host = Host())
        host->SetCaptureControl(this);
}

void TControl::ReleaseCapture()
{
    IControlHost* host = Host();
    if (host && host->CaptureControl() == this)
        host->SetCaptureControl(nullptr);
}

bool TControl::IsCaptured() const
{
    const IControlHost* host = Host();
    return host && host->CaptureControl() == this;
}

void TControl::SetFocus()
{
    if (IControlHost* host = Host())
        host->SetFocusControl(this);
}

bool TControl::IsFocused() const
{
    const IControlHost* host = Host();
    return host && host->FocusControl() == this;
}

// ---------------------------------------------------------------- painting

void TControl::Repaint()
{
    // Hidden, updating and host, as the three questions would find them,
    // on one walk up the tree: every change of bounds repaints twice.
    IControlHost* host = nullptr;
    for (const TControl* c = this; c; c = c->FParent) {
        if (!c->FVisible || c->FUpdating > 0)
            return;
        if (!c->FParent)
            host = c->FHost;
    }
    if (!host)
        return;
    const QRectF area = UpdateRect();
    if (!area.isEmpty())
        host->InvalidateAbsoluteRect(area);
}

void TControl::Paint(TCanvas&) {}

void TControl::AfterPaint(TCanvas&) {}

namespace {

// The part of the device the painter may still change, in device pixels;
// null when nothing limits it. The system clip a widget's repaint sets is in
// the pixels of the window's backing store (offset by where the widget sits,
// scaled by the pixel ratio), so the painter's own clip goes through the
// device transform, which holds that offset and scale, and not through the
// world transform, which holds neither.
std::optional<QRectF> DeviceClip(QPainter& painter)
{
    std::optional<QRectF> clip;
    if (QPaintEngine* engine = painter.paintEngine(); engine && !engine->systemClip().isEmpty())
        clip = QRectF(engine->systemClip().boundingRect());
    if (painter.hasClipping()) {
        const QRectF own = painter.deviceTransform().mapRect(painter.clipBoundingRect());
        clip = clip ? *clip & own : own;
    }
    return clip;
}

// How much of a control its paint reads from the control object itself: the
// fields of the drawn tree, of the component and of its kind lie within its
// first few kilobytes.
constexpr size_t PaintedObjectBytes = 4096;
constexpr size_t CacheLineBytes = 64;

// Asks the processor for the control's memory without waiting for it. A
// page's components are scattered over the heap and are mostly out of the
// cache by the next repaint (the repaint itself writes megabytes of pixels),
// so painting them one after another waits on memory for each field it
// reads; asking for the next one while this one paints hides most of that
// wait. A prefetch never faults, so reading past a small control's end is
// harmless.
void PrefetchForPaint(const TControl* control)
{
    const char* bytes = reinterpret_cast<const char*>(control);
    for (size_t offset = 0; offset < PaintedObjectBytes; offset += CacheLineBytes)
        __builtin_prefetch(bytes + offset);
}

} // namespace

// Children wholly outside what is being repainted are skipped: a small
// repaint of a page of many components then costs little.
void TControl::PaintChildren(TCanvas& canvas)
{
    QPainter& painter = canvas.Painter();
    const std::optional<QRectF> clip = FChildren.size() > 8 ? DeviceClip(painter) : std::nullopt;
    QTransform deviceFromAbsolute;
    if (clip) {
        bool invertible = false;
        const QTransform absoluteToLocal = AbsoluteMatrix().inverted(&invertible);
        deviceFromAbsolute = absoluteToLocal * painter.deviceTransform();
        if (!invertible)
            return PaintAllChildren(canvas);
    }
    for (size_t i = 0; i < FChildren.size(); ++i) {
        TControl* child = FChildren[i].get();
        if (clip && child->FVisible
            && !deviceFromAbsolute.mapRect(child->SubtreeUpdateRect()).intersects(*clip))
            continue;
        // Only beside a child that paints: in a small repaint most children
        // are skipped, and asking for each would cost more than it hides.
        if (i + 1 < FChildren.size())
            PrefetchForPaint(FChildren[i + 1].get());
        child->PaintInParent(canvas);
    }
}

void TControl::PaintAllChildren(TCanvas& canvas)
{
    for (size_t i = 0; i < FChildren.size(); ++i) {
        if (i + 1 < FChildren.size())
            PrefetchForPaint(FChildren[i + 1].get());
        FChildren[i]->PaintInParent(canvas);
    }
}

void TControl::PaintInParent(TCanvas& canvas)
{
    if (!FVisible || FOpacity <= 0)
        return;
    // Painting a control leaves the painter as it found it except for the
    // transform and opacity set here (each part is painted within a saved
    // state of its own), so only those two are put back: a page repaints
    // hundreds of controls, and a whole saved state costs far more.
    QPainter& painter = canvas.Painter();
    const QTransform transform = painter.worldTransform();
    const qreal opacity = painter.opacity();
    painter.setTransform(LocalMatrix(), true);
    PaintSelfAndChildren(canvas);
    painter.setWorldTransform(transform);
    painter.setOpacity(opacity);
}

void TControl::PaintSelfAndChildren(TCanvas& canvas)
{
    QPainter& painter = canvas.Painter();
    painter.setOpacity(painter.opacity() * FOpacity);
    if (HasShadow())
        PaintShadow(canvas);
    PaintBody(canvas);
    painter.save();
    AfterPaint(canvas);
    painter.restore();
}

void TControl::PaintBody(TCanvas& canvas)
{
    QPainter& painter = canvas.Painter();
    const QRectF local = LocalRect();

    painter.save();
    if (OnPainting)
        OnPainting(this, canvas, local);
    Paint(canvas);
    if (OnPaint)
        OnPaint(this, canvas, local);
    painter.restore();

    if (FChildren.empty())
        return;
    if (FClipChildren) {
        PaintClippedChildren(canvas, local);
        return;
    }
    painter.save();
    PaintChildren(canvas);
    painter.restore();
}

namespace {

// A passage through a clip to local (the painter's coordinates) that lets
// shadows through: the outer clip is the one the outermost such clip found.
TShadowPassage PassageThrough(const QPainter& painter, const std::optional<TShadowPassage>& outer,
                              const QRectF& local)
{
    QPainterPath area;
    area.addRect(local);
    area = painter.worldTransform().map(area);
    if (outer) {
        TShadowPassage passage = *outer;
        passage.Inside = passage.Inside.intersected(area);
        return passage;
    }
    TShadowPassage passage;
    passage.OutsideClipped = painter.hasClipping();
    if (passage.OutsideClipped)
        passage.Outside = painter.worldTransform().map(painter.clipPath());
    passage.Inside = area;
    return passage;
}

} // namespace

void TControl::PaintClippedChildren(TCanvas& canvas, const QRectF& local)
{
    QPainter& painter = canvas.Painter();
    std::optional<TShadowPassage> outer = canvas.ShadowPassage();
    // A clip that keeps shadows in holds those of every control within it.
    canvas.SetShadowPassage(FShadowsPassClip ? std::optional(PassageThrough(painter, outer, local)) : std::nullopt);
    painter.save();
    painter.setClipRect(local, Qt::IntersectClip);
    PaintChildren(canvas);
    painter.restore();
    canvas.SetShadowPassage(std::move(outer));
}

TShadowEffect& TControl::ShadowEffect()
{
    if (!FShadowEffect)
        FShadowEffect = std::make_unique<TShadowEffect>();
    return *FShadowEffect;
}

bool TControl::HasShadow() const
{
    return FShadowEffect && FShadowEffect->Enabled();
}

QRectF TControl::LocalRectWithShadow() const
{
    const QRectF local = LocalRect();
    return HasShadow() ? local | FShadowEffect->ShadowRect(local) : local;
}

QRectF TControl::ShadowReach() const
{
    QRectF reach;
    if (HasShadow())
        reach = FShadowEffect->ShadowRect(LocalRect()).adjusted(-1, -1, 1, 1);
    if (FClipChildren && !FShadowsPassClip)
        return reach;
    for (const auto& child : FChildren)
        if (child->FVisible)
            if (const QRectF inner = child->ShadowReach(); !inner.isNull())
                reach |= child->LocalMatrix().mapRect(inner);
    return reach;
}

namespace {

// The part of the device a picture of area (in the painter's logical
// coordinates) would land on; the rest would be painted for nothing.
QRectF VisiblePart(const QPainter& painter, const QRectF& area, qreal reach)
{
    QRectF visible = area;
    if (const QPaintDevice* device = painter.device())
        visible &= QRectF(-reach, -reach, device->width() + 2 * reach, device->height() + 2 * reach);
    return visible;
}

} // namespace

// The shadow is cast by what the control and its children paint, not by the
// editor's marks drawn after them (frames, link flags).
void TControl::PaintShadow(TCanvas& canvas)
{
    QPainter& painter = canvas.Painter();
    const std::optional<TShadowPassage>& passage = canvas.ShadowPassage();
    const QTransform world = painter.worldTransform();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const qreal unit = std::sqrt(std::abs(world.determinant()));
    const int radius = int(std::lround(FShadowEffect->BlurRadius() * unit * ratio));
    const QPointF offset = world.map(FShadowEffect->Offset()) - world.map(QPointF(0, 0));
    const qreal reach = radius / ratio + std::abs(offset.x()) + std::abs(offset.y());
    const QRectF area = VisiblePart(painter, world.mapRect(LocalRect()), reach).adjusted(-1, -1, 1, 1);
    const QSize pixels = (area.size() * ratio).toSize();
    if (pixels.isEmpty() || unit <= 0)
        return;
    QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
    if (shape.isNull())
        return;
    shape.fill(Qt::transparent);
    {
        QPainter shapePainter(&shape);
        shapePainter.setRenderHints(painter.renderHints());
        shapePainter.scale(ratio, ratio);
        shapePainter.translate(-area.topLeft());
        // Only the part of the body that the clips around it show casts
        // the shadow that passes them.
        if (passage)
            shapePainter.setClipPath(passage->Inside);
        shapePainter.setTransform(world, true);
        TCanvas shapeCanvas(shapePainter);
        PaintBody(shapeCanvas);
    }
    QImage shadow = FShadowEffect->MakeShadow(shape, radius);
    shadow.setDevicePixelRatio(ratio);
    painter.save();
    painter.resetTransform();
    if (passage && passage->OutsideClipped)
        painter.setClipPath(passage->Outside, Qt::ReplaceClip);
    else if (passage)
        painter.setClipping(false);
    painter.setOpacity(painter.opacity() * FShadowEffect->Opacity());
    painter.drawImage(area.topLeft() + offset - QPointF(radius, radius) / ratio, shadow);
    painter.restore();
}

void TControl::PaintTo(QImage& image, qreal scale, const QPointF& offset)
{
    if (image.isNull())
        return;
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.translate(offset);
    painter.scale(scale, scale);
    TCanvas canvas(painter);
    PaintSelfAndChildren(canvas);
}

QImage TControl::MakeScreenshot(qreal scale)
{
    // A hair below the next whole pixel still rounds down: 0.1 * 30 is 3 pixels.
    const int w = qCeil(Width() * scale - 1e-6);
    const int h = qCeil(Height() * scale - 1e-6);
    if (w <= 0 || h <= 0)
        return QImage();
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    PaintTo(image, scale);
    return image;
}

} // namespace Fmx
