/*
 * Connects a Qt widget to a control tree in both directions. Qt event handlers translate buttons,
 * modifiers and positions, then call the Handle methods, which choose a captured, hovered, pressed
 * or focused control and call it. Those controls' handlers may change or destroy the tree, so the
 * references are kept as TObserved and read again after such calls; ControlRemoved and DetachRoot
 * clear them. Repaint requests travel the other way, from the tree to update(), or into a held
 * area while updates are on hold.
 */
#include "platform/widgethost/TControlHost.h"

#include "platform/fmx/TAligner.h"
#include "platform/fmx/TCanvas.h"
#include "platform/fmx/TCursorShape.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <utility>

namespace Fmx {

namespace {

// False means the tree has no matching button (a back or forward button, say) and `button` is left
// unset; the callers then pass the event to QWidget.
bool ToMouseButton(Qt::MouseButton qtButton, TMouseButton& button)
{
    switch (qtButton) {
    case Qt::LeftButton:
        button = TMouseButton::Left;
        return true;
    case Qt::RightButton:
        button = TMouseButton::Right;
        return true;
    case Qt::MiddleButton:
        button = TMouseButton::Middle;
        return true;
    default:
        return false;
    }
}

// Whether `control` is `root` or lies inside it.
bool Within(const TControl* control, const TControl* root)
{
    return control && (control == root || control->IsChildOf(root));
}

} // namespace

// The pointer and its life token are replaced together. A null control gets an empty token, which
// counts as expired, so Get returns null for it too.
void TControlHost::TObserved::Set(TControl* control)
{
    FControl = control;
    FLife = control ? control->LifeToken() : std::weak_ptr<const void>();
}

TControlHost::TControlHost(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt reports moves only while a button is down, and hover and cursor would
    // not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

TControlHost::~TControlHost()
{
    // Detaching calls into the root, so it has to come before an owned root is deleted.
    DetachRoot();
    FOwnedRoot.reset();
}

TControl& TControlHost::SetRoot(std::unique_ptr<TControl> root)
{
    if (!root)
        throw std::invalid_argument("TControlHost::SetRoot: no control");
    TControl* control = root.get();
    // ShowRoot empties FOwnedRoot, so ownership is stored only afterwards; the other order would
    // delete the new root. If ShowRoot throws, `root` still owns the control and frees it.
    ShowRoot(control);
    FOwnedRoot = std::move(root);
    return *control;
}

void TControlHost::ShowRoot(TControl* root)
{
    // Checked before anything changes, so a throw leaves the current root on show.
    if (root && root->Parent())
        throw std::logic_error("TControlHost::ShowRoot: the control has a parent");
    DetachRoot();
    FOwnedRoot.reset();
    FRoot.Set(root);
    if (root) {
        root->SetHost(this);
        AlignRoot();
    }
    update();
}

void TControlHost::DetachRoot()
{
    // The root may have been given to another host since; only one that still names this host is
    // cut loose.
    if (TControl* root = FRoot.Get())
        if (root->Host() == this)
            root->SetHost(nullptr);
    FHovered.Set(nullptr);
    FCaptured.Set(nullptr);
    FPressed.Set(nullptr);
    FFocused.Set(nullptr);
}

void TControlHost::AlignRoot()
{
    TControl* root = FRoot.Get();
    if (!root || root->Align() == TAlignLayout::None)
        return;
    // The root is arranged as the single item in the widget's whole area. A root with no alignment
    // has returned above and keeps its own bounds.
    std::vector<TAlignItem> items{{root->Align(), root->Margins(), root->MinSize(), root->BoundsRect()}};
    TAligner::Arrange(QSizeF(size()), TBounds(), items);
    root->SetBoundsRect(items.front().Bounds);
}

// ---------------------------------------------------------------- routing

TControl* TControlHost::PointerTarget(const QPointF& pos)
{
    if (TControl* captured = FCaptured.Get())
        return captured;
    UpdateHover(pos);
    return FHovered.Get();
}

void TControlHost::UpdateHover(const QPointF& pos)
{
    TControl* root = FRoot.Get();
    TControl* hit = root ? root->ObjectAtPoint(pos) : nullptr;
    TControl* old = FHovered.Get();
    if (hit == old)
        return;
    // Stored before MouseLeave runs, so that ControlRemoved, if reached from that handler, can
    // clear the new hover as well.
    FHovered.Set(hit);
    if (old)
        old->MouseLeave();
    // The leave handler may have changed the tree; enter only what still lives.
    if (TControl* now = FHovered.Get())
        now->MouseEnter();
}

void TControlHost::HandleMouseMove(TShiftState shift, const QPointF& pos)
{
    // The hover follows the pointer even during a capture, so that a captured
    // control still learns that the pointer has left it.
    UpdateHover(pos);
    // Read only after UpdateHover, whose leave and enter handlers may have changed the capture or
    // the hover.
    TControl* target = FCaptured.Get() ? FCaptured.Get() : FHovered.Get();
    if (target) {
        const QPointF local = target->AbsoluteToLocal(pos);
        target->MouseMove(shift, local.x(), local.y());
    }
    ApplyCursor();
}

void TControlHost::HandleMouseDown(TMouseButton button, TShiftState shift, const QPointF& pos, bool doubleClick)
{
    TControl* target = PointerTarget(pos);
    FPressed.Set(target);
    FPressedDouble = doubleClick;
    if (!target)
        return;
    // Focus goes to the nearest control that can take it, from the target upwards; if none can,
    // the focus stays where it was.
    for (TControl* c = target; c; c = c->Parent()) {
        if (c->CanFocus()) {
            SetFocusControl(c);
            break;
        }
    }
    if (doubleClick)
        shift |= TShiftStateFlag::Double;
    const QPointF local = target->AbsoluteToLocal(pos);
    target->MouseDown(button, shift, local.x(), local.y());
    // MouseDown may have destroyed or removed the target. FPressed then reads as null, and both
    // the double click and the capture are skipped.
    target = FPressed.Get();
    if (target && doubleClick)
        target->DblClick();
    target = FPressed.Get();
    // A capture already in place, perhaps taken by the handler, is left alone. The flag tells
    // HandleMouseUp to end this capture on release.
    if (target && target->AutoCapture() && !FCaptured.Get()) {
        SetCaptureControl(target);
        FAutoCaptured = true;
    }
    ApplyCursor();
}

void TControlHost::HandleMouseUp(TMouseButton button, TShiftState shift, const QPointF& pos)
{
    TObserved target;
    target.Set(PointerTarget(pos));
    // Copied because FPressed is cleared before any handler runs. The copy keeps the life token,
    // so it still reads as null if MouseUp destroys the control.
    const TObserved pressed = FPressed;
    // A double click arrives as press, release, double-click press, release: the first release
    // gives Click, the second press gives DblClick, and the last release gives neither.
    const bool wasDouble = FPressedDouble;
    FPressed.Set(nullptr);
    FPressedDouble = false;
    if (TControl* c = target.Get()) {
        const QPointF local = c->AbsoluteToLocal(pos);
        c->MouseUp(button, shift, local.x(), local.y());
    }
    if (FAutoCaptured)
        SetCaptureControl(nullptr);
    // A click is a press and a release of the left button on one control,
    // with the pointer still on it; the release of a double click is none.
    TControl* clicked = pressed.Get();
    // ControlRemoved cannot clear these local copies, so Within catches a control that MouseUp
    // took out of the tree but left alive.
    if (clicked && clicked == target.Get() && Within(clicked, FRoot.Get()) && button == TMouseButton::Left &&
        !wasDouble && clicked->PointInObject(pos))
        clicked->Click();
    // PointerTarget skips the hover during a capture, and the handlers above may have changed what
    // lies under the pointer.
    UpdateHover(pos);
    ApplyCursor();
}

bool TControlHost::HandleMouseWheel(TShiftState shift, int wheelDelta, const QPointF& pos)
{
    TObserved current;
    current.Set(PointerTarget(pos));
    bool handled = false;
    while (TControl* c = current.Get()) {
        TControl* parent = c->Parent();
        TObserved next;
        // The parent is noted before the handler runs, since the handler may destroy `c`. If the
        // parent dies as well, `next` reads as null and the bubbling ends.
        next.Set(parent);
        c->MouseWheel(shift, wheelDelta, handled);
        if (handled)
            break;
        current = next;
    }
    return handled;
}

void TControlHost::HandlePointerLeft()
{
    // A captured control keeps receiving moves outside the widget, so the hover is left to
    // HandleMouseMove until the capture ends.
    if (FCaptured.Get())
        return;
    TControl* old = FHovered.Get();
    FHovered.Set(nullptr);
    if (old)
        old->MouseLeave();
}

bool TControlHost::HandleKey(bool down, int key, QChar keyChar, TShiftState shift)
{
    TControl* target = FFocused.Get() ? FFocused.Get() : FRoot.Get();
    if (!target)
        return false;
    if (down)
        target->KeyDown(key, keyChar, shift);
    else
        target->KeyUp(key, keyChar, shift);
    // A handler consumes a key by clearing both values. If it clears just one, the key counts as
    // unconsumed and goes on to QWidget.
    return key == 0 && keyChar.isNull();
}

// ---------------------------------------------------------------- IControlHost

void TControlHost::InvalidateAbsoluteRect(const QRectF& rect)
{
    // Rounds outwards so that partly covered pixels are repainted: a span from 10.4 to 20.6
    // becomes 10 to 21.
    const QRect area = rect.toAlignedRect();
    if (FUpdateHolds > 0) {
        FHeldArea |= area;
        return;
    }
    ++FUpdatesAsked;
    update(area);
}

void TControlHost::ReleaseUpdates()
{
    // A release without a hold is ignored. With two holds, the first release takes the count from
    // 2 to 1 and returns; the second reaches 0 and sends the gathered area.
    if (FUpdateHolds == 0 || --FUpdateHolds > 0)
        return;
    const QRect area = std::exchange(FHeldArea, QRect());
    if (area.isEmpty())
        return;
    ++FUpdatesAsked;
    update(area);
}

QPointF TControlHost::AbsoluteToScreen(const QPointF& point) const
{
    return mapToGlobal(point);
}

QPointF TControlHost::ScreenToAbsolute(const QPointF& point) const
{
    return mapFromGlobal(point);
}

void TControlHost::SetCaptureControl(TControl* control)
{
    FCaptured.Set(control);
    // Ending a capture also drops the automatic mark, so that a later explicit capture is not
    // ended by the next mouse release.
    if (!control)
        FAutoCaptured = false;
}

void TControlHost::SetFocusControl(TControl* control)
{
    FFocused.Set(control);
}

void TControlHost::ControlCursorChanged(TControl*)
{
    // The cursor is worked out afresh from the captured or hovered control, so it does not matter
    // which control changed.
    ApplyCursor();
}

// Removing a control takes its whole subtree along, so a reference to any descendant is cleared
// too. This relies on the parent links from the descendant up to `control` still being in place.
void TControlHost::ControlRemoved(TControl* control)
{
    if (Within(FCaptured.Get(), control))
        FCaptured.Set(nullptr);
    if (Within(FPressed.Get(), control))
        FPressed.Set(nullptr);
    if (Within(FFocused.Get(), control))
        FFocused.Set(nullptr);
    if (TControl* hovered = FHovered.Get(); Within(hovered, control)) {
        // Cleared before MouseLeave, so the handler already finds the control no longer hovered.
        FHovered.Set(nullptr);
        hovered->MouseLeave();
    }
}

void TControlHost::ApplyCursor()
{
    TControl* c = FCaptured.Get() ? FCaptured.Get() : FHovered.Get();
    setCursor(ToQtCursor(c ? c->EffectiveCursor() : TCursor::Default));
}

// ---------------------------------------------------------------- Qt events

bool TControlHost::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        TControl* root = FRoot.Get();
        // Looked up at the event's own position rather than taken from the hover. Only the control
        // hit is asked for a hint, not its parents.
        TControl* hit = root ? root->ObjectAtPoint(help->pos()) : nullptr;
        if (hit && hit->ShowHint() && !hit->Hint().isEmpty())
            QToolTip::showText(help->globalPos(), hit->Hint(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void TControlHost::paintEvent(QPaintEvent*)
{
    TControl* root = FRoot.Get();
    if (!root)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    TCanvas canvas(painter);
    root->PaintInParent(canvas);
}

void TControlHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AlignRoot();
}

void TControlHost::mousePressEvent(QMouseEvent* event)
{
    TMouseButton button;
    if (!ToMouseButton(event->button(), button))
        return QWidget::mousePressEvent(event);
    HandleMouseDown(button, ToShiftState(event->modifiers(), event->buttons()), event->position());
}

void TControlHost::mouseDoubleClickEvent(QMouseEvent* event)
{
    TMouseButton button;
    if (!ToMouseButton(event->button(), button))
        return QWidget::mouseDoubleClickEvent(event);
    // Qt sends this event in place of the second press, so it has to do all the work of a press as
    // well.
    HandleMouseDown(button, ToShiftState(event->modifiers(), event->buttons()), event->position(), true);
}

void TControlHost::mouseMoveEvent(QMouseEvent* event)
{
    HandleMouseMove(ToShiftState(event->modifiers(), event->buttons()), event->position());
}

void TControlHost::mouseReleaseEvent(QMouseEvent* event)
{
    TMouseButton button;
    if (!ToMouseButton(event->button(), button))
        return QWidget::mouseReleaseEvent(event);
    // On a release, Qt's buttons() no longer includes the released button, so the shift state
    // passed to MouseUp lacks it.
    HandleMouseUp(button, ToShiftState(event->modifiers(), event->buttons()), event->position());
}

void TControlHost::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // Sideways movement counts only when there is no vertical part: (0, 120) gives 120, (-120, 0)
    // gives -120, and (30, 120) gives 120.
    const int wheelDelta = delta.y() != 0 ? delta.y() : delta.x();
    const bool handled = HandleMouseWheel(ToShiftState(event->modifiers(), event->buttons()), wheelDelta, event->position());
    // An unaccepted wheel event goes on to the parent widget, so an enclosing scroll area can
    // still scroll.
    event->setAccepted(handled);
}

void TControlHost::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Only the first character of the text is passed on; keys that produce no text, such as the
    // arrows, give a null character.
    const bool consumed = HandleKey(true, event->key(), text.isEmpty() ? QChar() : text.front(),
                                    ToShiftState(event->modifiers(), Qt::NoButton));
    if (!consumed)
        QWidget::keyPressEvent(event);
}

void TControlHost::keyReleaseEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool consumed = HandleKey(false, event->key(), text.isEmpty() ? QChar() : text.front(),
                                    ToShiftState(event->modifiers(), Qt::NoButton));
    if (!consumed)
        QWidget::keyReleaseEvent(event);
}

void TControlHost::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    HandlePointerLeft();
    // With the hover gone this restores the default cursor, unless a capture is still active.
    ApplyCursor();
}

// ---------------------------------------------------------------- conversions

TShiftState TControlHost::ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // Double is not set here, as modifiers and buttons cannot show it; HandleMouseDown adds it.
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier)
        shift |= TShiftStateFlag::Shift;
    if (modifiers & Qt::AltModifier)
        shift |= TShiftStateFlag::Alt;
    if (modifiers & Qt::ControlModifier)
        shift |= TShiftStateFlag::Ctrl;
    if (buttons & Qt::LeftButton)
        shift |= TShiftStateFlag::Left;
    if (buttons & Qt::RightButton)
        shift |= TShiftStateFlag::Right;
    if (buttons & Qt::MiddleButton)
        shift |= TShiftStateFlag::Middle;
    return shift;
}

Qt::CursorShape TControlHost::ToQtCursor(TCursor cursor)
{
    return CursorShape(cursor);
}

} // namespace Fmx
