/*
 * Paints a scale along one edge of the page container and lets guide lines be made, dragged and
 * clicked from it. Painting converts page positions through ToRuler, lays ticks outward from the
 * page origin in both directions, then puts the guide line handles on top. The mouse methods hand
 * a line to the container, which keeps the list and the drag state; the ruler itself remembers
 * just whether a press is waiting to become a new line.
 */
#include "ui/editor/UVellRuler.h"

#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor RulerFill(0xFF, 0xFF, 0xFF);
const QColor TickColor(0xB9, 0xB9, 0xB9);
const QColor OriginColor(0xFF, 0x46, 0x1F);
const QColor LabelColor(0x1A, 0x1A, 0x1A);
const QColor HandleFill(0x41, 0xC7, 0xD6, 178);
const QColor HandleStroke(0x1E, 0x82, 0x8C);
const QColor LockedFill(0xFF, 0x46, 0x1F, 128);
const QColor LockedStroke(0xFF, 0x46, 0x1F);


// A handle on the top ruler points down at its line, one on the left ruler
// points right.
QPainterPath HandlePath(bool isHori, qreal centre)
{
    // Builds a five-point tag 8 wide and 10 deep around the rounded centre. A centre of 100 on the
    // horizontal ruler spans x 96 to 104, with its tip at (100, 10).
    QPainterPath path;
    if (isHori) {
        const qreal x = RoundEven(centre) - 4;
        path.moveTo(x, 0);
        path.lineTo(x + 8, 0);
        path.lineTo(x + 8, 5);
        path.lineTo(x + 4, 10);
        path.lineTo(x, 5);
    } else {
        const qreal y = RoundEven(centre) - 4;
        path.moveTo(0, y);
        path.lineTo(5, y);
        path.lineTo(10, y + 4);
        path.lineTo(5, y + 8);
        path.lineTo(0, y + 8);
    }
    path.closeSubpath();
    return path;
}

} // namespace

TVellRuler::TVellRuler(TVellPageWorkContainer* container, bool isHori)
    : QWidget(container), FContainer(container), FIsHori(isHori)
{
    setObjectName(isHori ? QStringLiteral("HoriRuler") : QStringLiteral("VertRuler"));
    if (isHori)
        setFixedHeight(TVellPageWorkContainer::RulerSize);
    else
        setFixedWidth(TVellPageWorkContainer::RulerSize);
    setCursor(isHori ? Qt::SplitVCursor : Qt::SplitHCursor);
}

// Counts in ticks, not pixels. Outside percent mode a tick is 10 page pixels, so at scale 0.25 the
// result 20 puts a label every 200 page pixels; in percent mode the same scale also gives 20,
// which means every 20 percent.
int TVellRuler::LabelInterval(bool percent, float scale)
{
    if (percent)
        return scale <= 0.1f ? 100 : scale <= 0.2f ? 50 : scale <= 0.6f ? 20 : 10;
    return scale <= 0.1f ? 60 : scale <= 0.2f ? 40 : scale <= 0.3f ? 20 : 10;
}

qreal TVellRuler::ToRuler(qreal contentValue) const
{
    // The value goes in as both x and y, so one conversion serves either direction. Taking off
    // pos() turns container coordinates into the ruler's own.
    const QPointF at = FContainer->ContentToContainer(QPointF(contentValue, contentValue)) - QPointF(pos());
    return FIsHori ? at.x() : at.y();
}

void TVellRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), RulerFill);
    TVellPageWorker* worker = FContainer->Worker();
    if (worker && worker->CurrentPage())
        PaintTicks(painter);
    painter.fillRect(FIsHori ? QRect(0, height() - 1, width(), 1) : QRect(width() - 1, 0, 1, height()), TickColor);
    PaintHandles(painter);
}

void TVellRuler::PaintTicks(QPainter& painter)
{
    TVellPageWorker* worker = FContainer->Worker();
    const float scale = worker->GetScaleValue();
    const bool percent = FContainer->RulerMode() == UPlotvaneOptionsTypes::TVellRulerMode::rmPercent;
    const QSizeF zoomed = worker->Content()->Size() * scale;
    // Screen pixels between two ticks: a hundredth of the zoomed page, or 10 page pixels. At scale
    // 0.5 a page 800 wide gives 4 in percent mode and 5 otherwise.
    const qreal step = percent ? (FIsHori ? zoomed.width() : zoomed.height()) / 100 : scale * 10;
    // With a step of zero the loops below would not advance and would never end.
    if (step <= 0)
        return;
    const int interval = LabelInterval(percent, scale);
    const qreal origin = ToRuler(0);
    const qreal length = FIsHori ? width() : height();
    QFont font = painter.font();
    font.setPixelSize(FIsHori ? 9 : 8);
    font.setBold(false);
    font.setItalic(false);
    painter.setFont(font);
    int i = 0;
    for (qreal p = origin; p <= length; p += step, ++i)
        PaintTick(painter, i, p, origin, step, interval, percent, scale);
    i = 0;
    // Runs back from the origin with i counting up again, so intervals match on both sides. Index
    // 0 is skipped because the first loop painted it, and the loop goes on up to one step before
    // the ruler's start.
    for (qreal p = origin; p > -step; p -= step, ++i)
        if (i > 0)
            PaintTick(painter, i, p, origin, step, interval, percent, scale);
}

void TVellRuler::PaintTick(QPainter& painter, int index, qreal pos, qreal origin, qreal step, int interval,
                           bool percent, float scale)
{
    const qreal thickness = TVellPageWorkContainer::RulerSize;
    // Holds where the tick starts across the ruler: 0 is a full-depth labelled tick, larger values
    // are shorter ticks, and -1 means no tick. Ticks at multiples of 5 drop out at smaller scales
    // than the ones between them, so the ruler thins out as the page shrinks.
    qreal from = -1;
    if (index % interval == 0)
        from = 0;
    else if (index % 5 != 0) {
        if (FIsHori && ((percent && scale > 0.6f) || (!percent && scale > 0.3f)))
            from = 14.5;
        else if (!FIsHori && scale > 0.3f)
            from = 15;
    } else if (FIsHori && percent) {
        from = scale > 0.6f ? 9.5 : scale > 0.3f ? 14.5 : -1;
    } else {
        from = scale > 0.2f ? 9.5 : scale > 0.1f ? 14.5 : -1;
    }
    // One pixel on whole pixels: the pixel left of (above) the rounded spot.
    const int at = RoundEven(pos) - 1;
    const QColor color = index == 0 ? OriginColor : TickColor;
    if (from >= 0) {
        const int start = int(std::floor(from));
        painter.fillRect(FIsHori ? QRect(at, start, 1, int(thickness) - start) : QRect(start, at, int(thickness) - start, 1),
                         color);
    }
    if (index == 0 || index % interval != 0)
        return;
    // Percent labels use the index; the others undo the zoom. A tick 50 pixels before the origin
    // at scale 0.5 gives -100, shown as 100, since labels carry no sign.
    const QString text = percent ? QString::number(index) : QString::number(std::abs(RoundEven((pos - origin) / scale)));
    painter.setPen(LabelColor);
    if (FIsHori) {
        // A label is left out when fewer than two steps remain before the right end, where it
        // could be cut off.
        if (width() >= pos + 2 * step)
            painter.drawText(QRectF(pos + 2, 0, 100, thickness), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    } else {
        painter.drawText(QRectF(0, pos - 10, thickness, 100), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, text);
    }
}

void TVellRuler::PaintHandles(QPainter& painter)
{
    if (!FContainer->IsShowGuideLines())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const TGuideLineValue& line : FContainer->GuideLineList()) {
        // A line with IsHori set is placed by an x value, so its handle sits on the horizontal
        // ruler; the other lines are placed by y and belong to the vertical one.
        if (line.IsHori != FIsHori || !FContainer->IsInsideContentArea(line))
            continue;
        const QPainterPath path = HandlePath(FIsHori, ToRuler(line.Value));
        painter.fillPath(path, line.IsLocked ? LockedFill : HandleFill);
        painter.setPen(QPen(line.IsLocked ? LockedStroke : HandleStroke, 1));
        painter.drawPath(path);
    }
}

int TVellRuler::HandleAt(const QPointF& point) const
{
    if (!FContainer->IsShowGuideLines())
        return -1;
    const QList<TGuideLineValue>& lines = FContainer->GuideLineList();
    // Searched from the last to the first: PaintHandles draws later lines over earlier ones, so
    // where handles overlap the topmost one is hit.
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        if (lines[i].IsHori != FIsHori || !FContainer->IsInsideContentArea(lines[i]))
            continue;
        if (HandlePath(FIsHori, ToRuler(lines[i].Value)).boundingRect().adjusted(-1, -1, 1, 1).contains(point))
            return i;
    }
    return -1;
}

void TVellRuler::mousePressEvent(QMouseEvent* event)
{
    const QPointF inContainer = event->position() + QPointF(pos());
    const int handle = HandleAt(event->position());
    if (handle >= 0) {
        if (event->button() == Qt::RightButton)
            FContainer->PopupGuideLineMenu(handle, event->globalPosition().toPoint());
        else if (event->button() == Qt::LeftButton)
            FContainer->BeginLineDrag(handle, inContainer);
        return;
    }
    // The press creates nothing yet; it arms mouseMoveEvent, and only for the left button on an
    // unlocked container that has a current page.
    FIsDrag = event->button() == Qt::LeftButton && !FContainer->IsLocked() && FContainer->Worker() &&
              FContainer->Worker()->CurrentPage();
}

// The first move out of the ruler makes a line across it, which follows the
// pointer until the release.
void TVellRuler::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF inContainer = event->position() + QPointF(pos());
    if (FContainer->IsDraggingLine()) {
        FContainer->DragLineTo(inContainer);
        return;
    }
    if (!FIsDrag)
        return;
    // Disarmed before the line is made, so one press yields one line; later moves take the
    // dragging branch above.
    FIsDrag = false;
    const QPointF content = FContainer->ContainerToContent(inContainer);
    TGuideLineValue line;
    // The new line is of the opposite kind to this ruler: from the horizontal ruler it is placed
    // by y, so it runs across the page and its handle appears on the vertical ruler.
    line.IsHori = !FIsHori;
    line.IsLocked = false;
    line.Value = float(line.IsHori ? content.x() : content.y());
    FContainer->SetIsShowGuideLines(true);
    FContainer->AddGuideLine(line);
    // The last index is taken for the new line, which relies on AddGuideLine appending to the
    // list.
    FContainer->BeginLineDrag(int(FContainer->GuideLineList().size()) - 1, inContainer);
}

void TVellRuler::mouseReleaseEvent(QMouseEvent* event)
{
    FIsDrag = false;
    if (FContainer->IsDraggingLine())
        FContainer->EndLineDrag(event->position() + QPointF(pos()));
}
