/*
 * Turns mouse and key input over the layer into a crop rectangle or a split point and reports it
 * through callbacks. Presses choose a state and handle index, DragTo moves the edges, and
 * ClampCropRect passes the result to SetCropRect, which rounds it and rebuilds handles and readout
 * text. Split input goes through SetBreakPoint instead, and a held space bar takes mouse input
 * over before either mode sees it. Set the bitmap rectangle and scale before the crop rectangle or
 * split point, because clamping and readout are computed from them at that moment.
 */
#include "ui/editor/UCropFrame.h"

#include "base/options/UPlotvaneOptions.h"

#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr qreal CropHandleHalf = 6;
constexpr QRgb CropOutlineLight = 0xAAFFFFFF;
constexpr QRgb CropOutlineDark = 0xAA000000;
constexpr QRgb CropHandleFill = 0x88FFFFFF;
constexpr QRgb CropSplitLineColor = 0x66000000;
constexpr QRgb CropReadoutFill = 0x66000000;
constexpr QRgb CropReadoutOutline = 0x44FFFFFF;
constexpr qreal CropReadoutRadius = 6;
constexpr QSizeF CropReadoutSize(90, 40);

// Left and top edges inside, right and bottom outside, as for pixels.
bool CropHolds(const QRectF& r, const QPointF& p)
{
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

// Halves go up for negative values too: -2.5 becomes -2, where std::round would give -3.
qreal CropRoundHalfUp(qreal v)
{
    return std::floor(v + 0.5);
}

QRectF CropRoundedRect(const QRectF& r)
{
    return QRectF(std::round(r.x()), std::round(r.y()), std::round(r.width()), std::round(r.height()));
}

// Handles count clockwise from the top-left, so even indexes are corners, 1 and 5 the middles of
// top and bottom, 3 and 7 those of the sides.
TCropFrame::TState CropStateOfHandle(int index)
{
    switch (index) {
    case 0: case 2: case 4: case 6:
        return TCropFrame::TState::resizeAll;
    case 1: case 5:
        return TCropFrame::TState::resizeH;
    default:
        return TCropFrame::TState::resizeW;
    }
}

Qt::CursorShape CropCursorOfHandle(int index)
{
    switch (index) {
    case 0: case 4:
        return Qt::SizeFDiagCursor;
    case 2: case 6:
        return Qt::SizeBDiagCursor;
    case 1: case 5:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeHorCursor;
    }
}

// Maps a handle to the one across the vertical axis: 0 and 2, 3 and 7, 4 and 6 change places,
// while 1 and 5 stay. Indexes outside 0 to 7, such as MoveIndex or -1, come back unchanged.
int CropMirroredLeftRight(int index)
{
    static constexpr int map[] = {2, 1, 0, 7, 6, 5, 4, 3};
    return index >= 0 && index < 8 ? map[index] : index;
}

int CropMirroredTopBottom(int index)
{
    static constexpr int map[] = {6, 5, 4, 3, 2, 1, 0, 7};
    return index >= 0 && index < 8 ? map[index] : index;
}

// The stored number is checked before the cast, so a value outside 0 to 2 falls back to BmVH.
// Without options the mode is number 0.
UImageCropGeometry::TBreakMode CropStoredBreakMode()
{
    const int stored = AppOption() ? AppOption()->ClipImageBreakMode : 0;
    return stored >= 0 && stored <= 2 ? UImageCropGeometry::TBreakMode(stored) : UImageCropGeometry::TBreakMode::BmVH;
}

} // namespace

TCropFrame::TCropFrame(QWidget* form) : QWidget(form)
{
    setObjectName(QStringLiteral("CropLayer"));
    setAttribute(Qt::WA_NoSystemBackground);
    // Moves must arrive with no button pressed, for the hover cursor and for the split lines that
    // follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    FBreakMode = CropStoredBreakMode();
    // RebuildCtrPoints and the hit tests index eight entries, so they must exist before the first
    // rectangle is set.
    FCtrPoints.resize(8);
    hide();
}

void TCropFrame::SetCropRect(const QRectF& rect)
{
    FCropRect = CropRoundedRect(rect);
    RebuildCtrPoints();
    UpdateCropInfo();
    update();
}

// The half width and height are rounded to keep the middle handles on whole pixels: a width of 15
// puts them 8 from the left. Each grab area is 12 by 12 around its point, so half of it lies
// outside the rectangle.
void TCropFrame::RebuildCtrPoints()
{
    const QRectF& r = FCropRect;
    const qreal midX = r.left() + std::round(r.width() / 2);
    const qreal midY = r.top() + std::round(r.height() / 2);
    const QPointF points[8] = {{r.left(), r.top()},  {midX, r.top()},      {r.right(), r.top()},
                               {r.right(), midY},    {r.right(), r.bottom()}, {midX, r.bottom()},
                               {r.left(), r.bottom()}, {r.left(), midY}};
    for (int i = 0; i < 8; ++i)
        FCtrPoints[i] = QRectF(points[i] - QPointF(CropHandleHalf, CropHandleHalf), QSizeF(2 * CropHandleHalf, 2 * CropHandleHalf));
}

// Converts layer pixels to image units, measured from the image's corner. With the image at 10,
// the crop at 110 and a scale of 2, x reads 50. A scale of zero or less counts as 1, which avoids
// a division by zero.
void TCropFrame::UpdateCropInfo()
{
    const qreal zoom = FScaleValue > 0 ? FScaleValue : 1;
    auto units = [zoom](qreal v) { return QString::number(std::lround(v / zoom)); };
    FInfo = QStringLiteral("x: ") + units(FCropRect.left() - FBitmapRect.left()) + QStringLiteral("\ty: ") +
            units(FCropRect.top() - FBitmapRect.top()) + QStringLiteral("\r\nw: ") + units(FCropRect.width()) +
            QStringLiteral("\th: ") + units(FCropRect.height());
}

void TCropFrame::SetActivityRect(const QRectF& rect)
{
    FActivityRect = rect;
    // With an empty image rectangle the clamp would shrink the crop to nothing, so it waits until
    // one has been set.
    if (FCropType == TCropType::ctCrop && !FBitmapRect.isEmpty())
        ClampCropRect();
}

void TCropFrame::SetScaleValue(float value)
{
    FScaleValue = value;
    update();
}

void TCropFrame::SetBreakMode(TBreakMode mode)
{
    FBreakMode = mode;
    if (AppOption())
        AppOption()->ClipImageBreakMode = int(mode);
    update();
}

// BmH splits into left and right, so it needs the vertical line. BmV needs the horizontal one and
// BmVH both.
bool TCropFrame::ShowsVertLine() const
{
    return FCropType == TCropType::ctBreak && !FIsSuspended &&
           (FBreakMode == TBreakMode::BmVH || FBreakMode == TBreakMode::BmH);
}

bool TCropFrame::ShowsHortLine() const
{
    return FCropType == TCropType::ctBreak && !FIsSuspended &&
           (FBreakMode == TBreakMode::BmVH || FBreakMode == TBreakMode::BmV);
}

void TCropFrame::SetBreakPoint(const QPointF& point)
{
    const QRectF area = FBitmapRect.intersected(FActivityRect);
    QPointF p(CropRoundHalfUp(point.x()), CropRoundHalfUp(point.y()));
    // The point is kept on the visible part of the image. When image and activity area don't
    // overlap there is no range to clamp to, and the rounded point stays as given.
    if (!area.isEmpty())
        p = QPointF(std::clamp(p.x(), area.left(), area.right()), std::clamp(p.y(), area.top(), area.bottom()));
    FBreakPoint = p;
    const qreal zoom = FScaleValue > 0 ? FScaleValue : 1;
    FInfo = QStringLiteral("x: ") + QString::number(std::lround((p.x() - FBitmapRect.left()) / zoom)) +
            QStringLiteral("\ty: ") + QString::number(std::lround((p.y() - FBitmapRect.top()) / zoom));
    update();
}

void TCropFrame::SetCropType(TCropType type)
{
    FCropType = type;
    update();
}

void TCropFrame::SetIsSuspended(bool value)
{
    FIsSuspended = value;
    update();
}

// In order: no larger than the image, then moved back inside it.
void TCropFrame::ClampCropRect()
{
    // The size is limited first, so the later moves always find room: in an image from 0 to 100, a
    // crop from 90 to 130 moves to 60 to 100. The moves keep the size.
    QRectF r = FCropRect;
    const QRectF& b = FBitmapRect;
    if (r.width() > b.width())
        r.setWidth(b.width());
    if (r.height() > b.height())
        r.setHeight(b.height());
    if (r.left() < b.left())
        r.moveLeft(b.left());
    if (r.top() < b.top())
        r.moveTop(b.top());
    if (r.right() > b.right())
        r.moveRight(b.right());
    if (r.bottom() > b.bottom())
        r.moveBottom(b.bottom());
    SetCropRect(r);
}

void TCropFrame::NotifyCropChanged()
{
    if (OnCropRectChanged)
        OnCropRectChanged();
}

// ---- Mouse.

void TCropFrame::mousePressEvent(QMouseEvent* event)
{
    if (FIsSuspended || !isVisible())
        return;
    const QPointF p = event->position();
    // While space is held no press reaches the crop or split code, whichever button it is.
    if (FSpaceDown) {
        if (event->button() == Qt::LeftButton) {
            FPanPressed = true;
            FPanLast = p;
            setCursor(Qt::ClosedHandCursor);
        }
        return;
    }
    if (FCropType == TCropType::ctBreak) {
        if (event->button() == Qt::LeftButton && CropHolds(FActivityRect, p)) {
            SetBreakPoint(p);
            if (OnBreak)
                OnBreak(FBreakPoint, FBreakMode, true);
        }
        return;
    }
    // The area grows by half a handle so that a press on the outer half of a handle starts a drag
    // as well. Other buttons may still set the state below, but without this flag no drag follows.
    if (event->button() == Qt::LeftButton &&
        CropHolds(FCropRect.adjusted(-CropHandleHalf, -CropHandleHalf, CropHandleHalf, CropHandleHalf), p))
        FIsButtonDown = true;
    FState = TState::none;
    for (int i = 0; i < 8; ++i)
        if (CropHolds(FCtrPoints[i], p)) {
            FState = CropStateOfHandle(i);
            FFocusIndex = i;
        }
    // The inner half of a handle moves the rectangle.
    if (CropHolds(FCropRect, p)) {
        // Runs after the handle search and overrides it. FCanCrop remembers that the press was
        // inside, which a double click needs in order to confirm.
        FState = TState::Cmove;
        FCanCrop = true;
        FStartPoint = p;
        FFocusIndex = MoveIndex;
    } else {
        FCanCrop = false;
    }
}

void TCropFrame::mouseMoveEvent(QMouseEvent* event)
{
    if (FIsSuspended)
        return;
    const QPointF p = event->position();
    if (FPanPressed) {
        const QPointF by = p - FPanLast;
        // The pan is reported in steps since the last move, not as a distance from the press.
        FPanLast = p;
        if (OnPan && !by.isNull())
            OnPan(by);
        return;
    }
    if (FSpaceDown)
        return;
    if (FCropType == TCropType::ctBreak) {
        if (CropHolds(FActivityRect, p)) {
            SetBreakPoint(p);
            setCursor(Qt::CrossCursor);
        } else {
            unsetCursor();
        }
        return;
    }
    // A press just outside the rectangle but on no handle leaves the state at none, so moving then
    // only updates the cursor.
    if (!FIsButtonDown || FState == TState::none) {
        UpdateHoverCursor(p);
        return;
    }
    const bool corner = FFocusIndex == 0 || FFocusIndex == 2 || FFocusIndex == 4 || FFocusIndex == 6;
    DragTo(p, corner && event->modifiers().testFlag(Qt::ShiftModifier));
    NotifyCropChanged();
}

// Tests the handles only outside the rectangle, so the cursor matches what a press there would do.
void TCropFrame::UpdateHoverCursor(const QPointF& p)
{
    for (int i = 0; i < 8; ++i)
        if (CropHolds(FCtrPoints[i], p) && !CropHolds(FCropRect, p)) {
            setCursor(CropCursorOfHandle(i));
            return;
        }
    if (CropHolds(FCropRect, p))
        setCursor(Qt::SizeAllCursor);
    else
        unsetCursor();
}

void TCropFrame::DragTo(QPointF p, bool square)
{
    const QRectF& b = FBitmapRect;
    // The pointer is limited to the image, so an edge can't be pulled past it. The std::max keeps
    // the upper bound from falling below the lower one, which std::clamp requires.
    p = QPointF(std::clamp(p.x(), b.left(), std::max(b.left(), b.right())),
                std::clamp(p.y(), b.top(), std::max(b.top(), b.bottom())));
    qreal left = FCropRect.left(), top = FCropRect.top(), right = FCropRect.right(), bottom = FCropRect.bottom();
    switch (FFocusIndex) {
    case 0: left = p.x(); top = p.y(); break;
    case 1: top = p.y(); break;
    case 2: right = p.x(); top = p.y(); break;
    case 3: right = p.x(); break;
    case 4: right = p.x(); bottom = p.y(); break;
    case 5: bottom = p.y(); break;
    case 6: left = p.x(); bottom = p.y(); break;
    case 7: left = p.x(); break;
    default: break;
    }
    // Dragged inside out: the handle under the pointer becomes its mirror.
    if (left > right) {
        // Example: with edges 50 and 100, handle 0 dragged to 120 gives left 120 and right 100.
        // They are swapped to 100 and 120 and the drag goes on as handle 2, so the next move
        // changes the right edge.
        FFocusIndex = CropMirroredLeftRight(FFocusIndex);
        std::swap(left, right);
    }
    if (top > bottom) {
        FFocusIndex = CropMirroredTopBottom(FFocusIndex);
        std::swap(top, bottom);
    }
    QRectF r(QPointF(left, top), QPointF(right, bottom));
    if (square) {
        // The longer side wins, and the corner opposite the dragged handle stays in place: 30 by
        // 50 at handle 4 becomes 50 by 50 from the same top-left. This must follow the mirroring,
        // which may have changed the handle.
        const qreal side = std::max(r.width(), r.height());
        switch (FFocusIndex) {
        case 0: r.setTopLeft(r.bottomRight() - QPointF(side, side)); break;
        case 2: r = QRectF(r.left(), r.bottom() - side, side, side); break;
        case 4: r.setSize(QSizeF(side, side)); break;
        case 6: r = QRectF(r.right() - side, r.top(), side, side); break;
        default: break;
        }
    }
    // In a move the index is MoveIndex, so no edge changed above and the whole rectangle shifts by
    // the step since the last event.
    if (FState == TState::Cmove) {
        r.translate(p - FStartPoint);
        FStartPoint = p;
    }
    FCropRect = r;
    ClampCropRect();
}

void TCropFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The end of a pan returns early, so it isn't reported as the end of a crop drag.
    if (FPanPressed) {
        FPanPressed = false;
        if (FSpaceDown)
            setCursor(Qt::OpenHandCursor);
        return;
    }
    // Kept before the reset, so that OnCropMouseUp runs with the drag state already cleared.
    const bool wasDown = FIsButtonDown;
    FIsButtonDown = false;
    FState = TState::none;
    FFocusIndex = -1;
    update();
    if (wasDown && FCropType == TCropType::ctCrop && OnCropMouseUp)
        OnCropMouseUp();
}

void TCropFrame::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (FIsSuspended || FSpaceDown || FCropType != TCropType::ctCrop || !FCanCrop ||
        event->button() != Qt::LeftButton)
        return;
    FIsButtonDown = false;
    if (OnEndCrop)
        OnEndCrop(FCropRect, true);
}

void TCropFrame::wheelEvent(QWheelEvent* event)
{
    if (OnWheel)
        OnWheel(event);
    // Accepted even without a handler, so the wheel event doesn't go on to the parent widget.
    event->accept();
}

void TCropFrame::leaveEvent(QEvent*)
{
    unsetCursor();
}

// The key-up of a space held while the tool ends never reaches a hidden
// layer: the next start must not begin in panning.
void TCropFrame::hideEvent(QHideEvent*)
{
    FSpaceDown = false;
    FPanPressed = false;
}

// ---- Keys: the window's own key commands rest while the layer is up.

// Space down and up switch panning; a drag under way ends with the key.
bool TCropFrame::PanKey(QKeyEvent* event, bool down)
{
    // Returns true when the key is dealt with and the caller must stop. The keypad flag is
    // ignored; with another modifier the key isn't taken for panning.
    if (event->key() != Qt::Key_Space || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // A held key sends repeated presses and releases. They are swallowed here, or the repeats
    // would end the pan again and again.
    if (event->isAutoRepeat() || FIsSuspended)
        return true;
    FSpaceDown = down;
    if (!down)
        FPanPressed = false;
    if (down)
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
    return true;
}

void TCropFrame::keyPressEvent(QKeyEvent* event)
{
    // Accepted before any check, so that keys the layer doesn't use don't travel up to the parent
    // either.
    event->accept();
    if (PanKey(event, true))
        return;
    if (FCropType != TCropType::ctCrop || FIsSuspended)
        return;
    const qreal step = event->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
    QPointF by;
    switch (event->key()) {
    case Qt::Key_Left: by = QPointF(-step, 0); break;
    case Qt::Key_Right: by = QPointF(step, 0); break;
    case Qt::Key_Up: by = QPointF(0, -step); break;
    case Qt::Key_Down: by = QPointF(0, step); break;
    default: break;
    }
    // Other keys leave the step at zero, so the rectangle stays and no change is reported. Steps
    // are layer pixels, not image units.
    FCropRect.translate(by);
    ClampCropRect();
    if (!by.isNull())
        NotifyCropChanged();
}

void TCropFrame::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    if (PanKey(event, false))
        return;
    if (event->isAutoRepeat() || FIsSuspended)
        return;
    // Enter and Escape act on release and share one path: the flag passed on is true for Enter and
    // false for Escape.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((!enter && event->key() != Qt::Key_Escape) || mods != Qt::NoModifier)
        return;
    if (FCropType == TCropType::ctBreak) {
        if (OnBreak)
            OnBreak(FBreakPoint, FBreakMode, enter);
    } else if (OnEndCrop) {
        OnEndCrop(FCropRect, enter);
    }
}

// ---- Painting.

void TCropFrame::paintEvent(QPaintEvent*)
{
    if (FIsSuspended)
        return;
    QPainter painter(this);
    if (FCropType == TCropType::ctBreak) {
        QPen pen(QColor::fromRgba(CropSplitLineColor), 1, Qt::DashLine);
        painter.setPen(pen);
        // The half pixel puts a line one pixel wide on the pixel's centre instead of across two
        // rows.
        if (ShowsHortLine())
            painter.drawLine(QPointF(FActivityRect.left(), FBreakPoint.y() + 0.5),
                             QPointF(FActivityRect.right(), FBreakPoint.y() + 0.5));
        if (ShowsVertLine())
            painter.drawLine(QPointF(FBreakPoint.x() + 0.5, FActivityRect.top()),
                             QPointF(FBreakPoint.x() + 0.5, FActivityRect.bottom()));
        return;
    }
    const QRectF outline = FCropRect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor::fromRgba(CropOutlineLight), 1));
    painter.drawRect(outline);
    // Dark dashes over the light solid line keep the outline visible on both bright and dark
    // pictures.
    painter.setPen(QPen(QColor::fromRgba(CropOutlineDark), 1, Qt::DashLine));
    painter.drawRect(outline);
    painter.setPen(QPen(QColor::fromRgba(CropOutlineDark), 1));
    painter.setBrush(QColor::fromRgba(CropHandleFill));
    // Draws 7 by 7 of the 12 by 12 grab area, so a handle is easier to hit than it looks.
    for (const QRectF& handle : std::as_const(FCtrPoints))
        painter.drawRect(handle.adjusted(2.5, 2.5, -2.5, -2.5));
    if (FIsButtonDown)
        PaintReadout(painter);
}

// The position and size in the picture's own pixels, in a box at the
// rectangle's bottom-right corner, or beside or below a rectangle too small
// to hold it, so that the drag never hides it under the pointer's handle.
void TCropFrame::PaintReadout(QPainter& painter) const
{
    QString text = FInfo;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\t'), QLatin1String("  "));
    const QRectF box = ReadoutBox(FCropRect, CropReadoutSize);
    // Large numbers in a large system font still fit the box.
    QFont small = font();
    // Shrinks the font by half a point until the text fits 84 by 38, or stops at 6 points. A font
    // set in pixels reports a point size of -1 and leaves the loop at once.
    for (;;) {
        const QRect needed = QFontMetrics(small).boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignCenter, text);
        if ((needed.width() <= box.width() - 6 && needed.height() <= box.height() - 2) || small.pointSizeF() <= 6)
            break;
        small.setPointSizeF(small.pointSizeF() - 0.5);
    }
    painter.setFont(small);
    painter.setPen(QPen(QColor::fromRgba(CropReadoutOutline), 1));
    painter.setBrush(QColor::fromRgba(CropReadoutFill));
    painter.drawRoundedRect(box, CropReadoutRadius, CropReadoutRadius);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
}

// Each axis is decided alone: a crop narrower than 110 puts the box to its right, one lower than
// 60 puts it below. For a 200 by 50 crop at the origin the box starts at 100, 55.
QRectF TCropFrame::ReadoutBox(const QRectF& crop, const QSizeF& size)
{
    const qreal inset = 10;
    QPointF at(crop.right() - inset - size.width(), crop.bottom() - inset - size.height());
    if (crop.width() < size.width() + 2 * inset)
        at.setX(crop.right() + 5);
    if (crop.height() < size.height() + 2 * inset)
        at.setY(crop.bottom() + 5);
    return QRectF(at, size);
}
