/*
 * Resizes the panel docked beside a movable bar and reports drags and grip clicks through
 * callbacks. A press records FDownPos and lets StartResize find and measure the panel; each move
 * then runs CalcSplit, ApplySize and FollowPanel, and the release forgets the panel. Pointer
 * positions are local to the bar, so the arithmetic relies on the bar moving along with the
 * panel's edge. FControl stays null after a press that finds no panel, and a later move may then
 * ask the holder to unfold one. The grip is a child widget that forwards hover, clicks and
 * painting to its owner.
 */
#include "ui/controls/TQXSplitter.h"

#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

using A = Fmx::TAlignLayout;

// The grip in the middle of the splitter; the splitter paints it.
class TSplitterGrip : public QWidget {
public:
    explicit TSplitterGrip(TQXSplitter* owner)
        : QWidget(owner), FOwner(owner)
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void enterEvent(QEnterEvent*) override { FOwner->GripHoverChanged(true); }
    void leaveEvent(QEvent*) override { FOwner->GripHoverChanged(false); }
    // Accepting the press keeps it from the splitter underneath, which would start a drag, and
    // brings the matching release to the grip.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Releasing outside the grip cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            FOwner->GripClicked();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FOwner->PaintGrip(painter, QRectF(rect()));
    }

private:
    TQXSplitter* FOwner;
};

bool IsLeftSide(A align) { return align == A::Left || align == A::MostLeft; }
bool IsRightSide(A align) { return align == A::Right || align == A::MostRight; }

QPolygonF ArrowIn(const QRectF& r, TQXSplitter::TArrow arrow)
{
    switch (arrow) {
    case TQXSplitter::TArrow::Left:
        return {{r.left(), r.center().y()}, r.topRight(), r.bottomRight()};
    case TQXSplitter::TArrow::Right:
        return {r.topLeft(), {r.right(), r.center().y()}, r.bottomLeft()};
    case TQXSplitter::TArrow::Up:
        return {{r.center().x(), r.top()}, r.bottomRight(), r.bottomLeft()};
    case TQXSplitter::TArrow::Down:
        return {{r.center().x(), r.bottom()}, r.topLeft(), r.topRight()};
    case TQXSplitter::TArrow::None:
        break;
    }
    return {};
}

} // namespace

TQXSplitter::TQXSplitter(QWidget* parent)
    : QWidget(parent)
    , FGripControl(new TSplitterGrip(this))
{
    resize(5, 5);
    setMouseTracking(true);
    UpdateCursor();
    // A hidden widget gets its resizeEvent when it is shown, so the grip is placed here directly.
    PlaceGrip();
}

bool TQXSplitter::IsHorizontalSplit() const
{
    return FAlign == A::Top || FAlign == A::Bottom;
}

// True when the panel lies to the right of or below the bar, where dragging towards larger
// coordinates shrinks it.
bool TQXSplitter::IsFarSide() const
{
    return IsRightSide(FAlign) || FAlign == A::Bottom;
}

void TQXSplitter::SetAlign(Fmx::TAlignLayout value)
{
    // The shorter side is taken as the thickness before the alignment changes: a 5x300 bar turned
    // to Top becomes 5x5 until the holder stretches it.
    const int thickness = qMin(width(), height());
    FAlign = value;
    UpdateCursor();
    // The holder stretches the long side; only the thickness is ours.
    if (IsHorizontalSplit())
        resize(width(), thickness);
    else
        resize(thickness, height());
    PlaceGrip();
}

void TQXSplitter::UpdateCursor()
{
    setCursor(IsHorizontalSplit() ? Qt::SplitVCursor : Qt::SplitHCursor);
}

void TQXSplitter::PlaceGrip()
{
    // Centred along the splitter, spanning its thickness.
    if (IsHorizontalSplit())
        FGripControl->setGeometry((width() - GripWidth) / 2, 0, GripWidth, height());
    else
        FGripControl->setGeometry(0, (height() - GripHeight) / 2, width(), GripHeight);
    update();
}

void TQXSplitter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceGrip();
}

// Probes one pixel beyond the bar, level with its top left corner, and returns the first child
// that covers it. With a 5 wide bar at x 200, a left panel must cover x 199 and a right one x 205.
// Hidden and disabled children are passed over, so a hidden panel counts as folded away.
QWidget* TQXSplitter::FindPanel() const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    const QRect g = geometry();
    QPoint probe;
    bool towardsStart = true;
    if (FAlign == A::Top) {
        probe = QPoint(g.x(), g.y() - 1);
    } else if (IsLeftSide(FAlign)) {
        probe = QPoint(g.x() - 1, g.y());
    } else if (IsRightSide(FAlign)) {
        // The first pixel past the splitter: the panel's edge, also when it
        // has no width yet.
        probe = QPoint(g.x() + g.width(), g.y());
        towardsStart = false;
    } else if (FAlign == A::Bottom) {
        probe = QPoint(g.x(), g.y() + g.height());
        towardsStart = false;
    } else {
        return nullptr;
    }
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w == this || w->isHidden() || !w->isEnabled() || w->isWindow())
            continue;
        // An empty rectangle contains no point, so it grows by one pixel towards the probe: a left
        // panel of width 0 at x 0 then covers x -1, which is where a bar at x 0 looks.
        QRect bounds = w->geometry();
        // A folded panel still has an edge to find.
        if (bounds.width() <= 0)
            bounds.adjust(towardsStart ? -1 : 0, 0, towardsStart ? 0 : 1, 0);
        if (bounds.height() <= 0)
            bounds.adjust(0, towardsStart ? -1 : 0, 0, towardsStart ? 0 : 1);
        if (bounds.contains(probe))
            return w;
    }
    return nullptr;
}

qreal TQXSplitter::AvailableSpace() const
{
    QWidget* parent = parentWidget();
    if (IsHorizontalSplit())
        return FControl->height() + parent->height() - FMinSize;
    const QMargins padding = parent->contentsMargins();
    // The panel's own width is subtracted in the loop and added back at the end. With a parent 400
    // wide, no margins, FMinSize 20, a panel of 100 and a bar of 5, the result is 400 - 20 - 105 +
    // 100 = 375, which leaves 20 for the rest of the parent.
    qreal space = parent->width() - FMinSize - padding.left() - padding.right();
    // Siblings docked beside the panel take their room; the holder marks
    // them with an "Align" property, as the splitter and the panel are by role.
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isHidden() || w->isWindow())
            continue;
        const auto align = A(w->property("Align").toInt());
        const bool docked = w == this || w == FControl || IsLeftSide(align) || IsRightSide(align);
        if (docked)
            space -= w->width();
    }
    return space + FControl->width();
}

qreal TQXSplitter::PointerAlongAxis(const QPointF& local) const
{
    return IsHorizontalSplit() ? local.y() : local.x();
}

void TQXSplitter::CalcSplit(qreal pointer)
{
    // This is the travel since the bar last moved, not since the press. Pressed at local 2 and
    // dragged 10 right, a left bar sees 12 and adds 10 to the panel; once the bar has followed,
    // the same pointer reads 2 again and adds nothing. FDownPos therefore stays fixed during the
    // drag.
    FSplit = pointer - FDownPos;
    qreal raw = 0;
    if (FAlign == A::Top)
        raw = FControl->height() + FSplit;
    else if (IsLeftSide(FAlign))
        raw = FControl->width() + FSplit;
    else if (IsRightSide(FAlign))
        raw = FControl->width() - FSplit;
    else if (FAlign == A::Bottom)
        raw = FControl->height() - FSplit;
    // The upper limit is applied last here, so a FMaxSize below FMinSize would win; the check
    // further down restores FMinSize as the floor.
    FNewSize = qMin(qMax(raw, FMinSize), FMaxSize);
    if (FNewSize != raw)
        FSplit += IsFarSide() ? raw - FNewSize : FNewSize - raw;
    if (FNewSize <= FMinSize)
        FNewSize = FMinSize;
}

void TQXSplitter::ApplySize()
{
    if (FNewSize == FOldSize)
        return;
    // Panels on the far side keep their outer edge, so their origin moves too: a right panel at x
    // 300 and 100 wide that grows to 120 goes to x 280.
    const QRect g = FControl->geometry();
    const int size = qRound(FNewSize);
    if (FAlign == A::Top)
        FControl->setGeometry(g.x(), g.y(), g.width(), size);
    else if (IsLeftSide(FAlign))
        FControl->setGeometry(g.x(), g.y(), size, g.height());
    else if (IsRightSide(FAlign))
        FControl->setGeometry(g.x() + g.width() - size, g.y(), size, g.height());
    else if (FAlign == A::Bottom)
        FControl->setGeometry(g.x(), g.y() + g.height() - size, g.width(), size);
    FOldSize = FNewSize;
    FollowPanel();
}

// Puts the bar back against the panel's inner edge, moving it along the drag axis alone. Without
// this step CalcSplit would add the same travel again on each move.
void TQXSplitter::FollowPanel()
{
    const QRect p = FControl->geometry();
    if (FAlign == A::Top)
        move(x(), p.y() + p.height());
    else if (IsLeftSide(FAlign))
        move(p.x() + p.width(), y());
    else if (IsRightSide(FAlign))
        move(p.x() - width(), y());
    else if (FAlign == A::Bottom)
        move(x(), p.y() - height());
}

void TQXSplitter::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !parentWidget())
        return;
    // FPressed is set even if no panel is found, so that mouseMoveEvent can still try to unfold
    // one. FDownPos must be known before StartResize, which passes it to CalcSplit.
    FPressed = true;
    FDownPos = PointerAlongAxis(event->position());
    StartResize();
}

bool TQXSplitter::StartResize()
{
    FControl = FindPanel();
    if (!FControl)
        return false;
    FMaxSize = qMin(FMaxSize, AvailableSpace());
    // The panel may have been sized elsewhere since the last drag.
    FOldSize = IsHorizontalSplit() ? FControl->height() : FControl->width();
    // Zero travel sets FNewSize to the current size within the limits; nothing is applied until
    // the pointer moves.
    CalcSplit(FDownPos);
    return true;
}

// A drag out of a folded splitter towards where its panel opens.
bool TQXSplitter::UnfoldTowards(qreal pointer)
{
    const qreal split = pointer - FDownPos;
    // Travel must lead away from the folded side: positive for a left or top bar, negative for a
    // right or bottom one. The handler has to make the panel findable before it returns, because
    // StartResize searches for it at once.
    if (!FOnUnfold || split == 0 || (split > 0) == IsFarSide())
        return false;
    FOnUnfold(this);
    return StartResize();
}

void TQXSplitter::mouseMoveEvent(QMouseEvent* event)
{
    UpdateCursor();
    QWidget::mouseMoveEvent(event);
    // Mouse tracking delivers moves without a button held, and those end here.
    if (!FPressed)
        return;
    const qreal pointer = PointerAlongAxis(event->position());
    if (!FControl && !UnfoldTowards(pointer))
        return;
    CalcSplit(pointer);
    ApplySize();
    if (FOnChange)
        FOnChange(this);
}

void TQXSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    FPressed = false;
    // Forgetting the panel makes the next press search again, as the layout may have changed by
    // then.
    FControl = nullptr;
}

// A double click on the bar folds or unfolds as a click on the grip does.
void TQXSplitter::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler is not called because it would treat the double click as another press and
    // start a drag.
    if (event->button() == Qt::LeftButton)
        GripClicked();
}

// The arrow depends on where the splitter stands.
void TQXSplitter::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    FGripControl->update();
}

void TQXSplitter::SetFillColor(Fmx::TAlphaColor value)
{
    FFillColor = value;
    update();
}

void TQXSplitter::GripHoverChanged(bool hovered)
{
    FGripHover = hovered;
    if (hovered)
        setCursor(Qt::ArrowCursor);
    else
        UpdateCursor();
    FGripControl->update();
}

void TQXSplitter::GripClicked()
{
    if (FOnDblClick)
        FOnDblClick(this);
}

TQXSplitter::TArrow TQXSplitter::GripArrow() const
{
    const QWidget* parent = parentWidget();
    const int parentWidth = parent ? parent->width() : 0;
    const int parentHeight = parent ? parent->height() : 0;
    // Folding is read from the bar's position, with no flag kept: a bar against the parent's edge
    // counts as folded and its arrow points inwards, to where the panel opens. In a parent 400
    // wide, a right bar 5 wide shows Left at x 395 and Right at x 295.
    if (IsLeftSide(FAlign))
        return x() == 0 ? TArrow::Right : TArrow::Left;
    if (IsRightSide(FAlign))
        return x() + width() != parentWidth ? TArrow::Right : TArrow::Left;
    if (FAlign == A::Top)
        return y() == 0 ? TArrow::Down : TArrow::Up;
    if (FAlign == A::Bottom)
        return y() + height() != parentHeight ? TArrow::Down : TArrow::Up;
    return TArrow::None;
}

void TQXSplitter::PaintGrip(QPainter& painter, const QRectF& gripRect) const
{
    // Hovered or not, the grip keeps its colour; the cursor tells the hover.
    painter.fillRect(gripRect, Fmx::AlphaColorToQColor(GripColor));
    // The arrow's square takes its side from the bar's thickness, not from the longer grip. On a 5
    // wide bar it is 5x5, snapped to whole pixels, then trimmed by half a pixel at both ends of
    // the arrow's base, leaving a base of 4.
    const qreal side = qMin(width(), height());
    QRectF square(gripRect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    square = QRectF(square.toRect());
    if (IsHorizontalSplit())
        square.adjust(0.5, 0, -0.5, 0);
    else
        square.adjust(0, 0.5, 0, -0.5);
    const QPolygonF arrow = ArrowIn(square, GripArrow());
    if (arrow.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addPolygon(arrow);
    path.closeSubpath();
    painter.fillPath(path, Qt::white);
}

void TQXSplitter::paintEvent(QPaintEvent*)
{
    // A flat bar without a frame; the grip carries the accent.
    QPainter painter(this);
    painter.fillRect(rect(), Fmx::AlphaColorToQColor(FFillColor));
}
