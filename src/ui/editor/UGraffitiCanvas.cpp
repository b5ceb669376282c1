/*
 * Lets the user draw freehand strokes on a drawing lying anywhere on the canvas, even turned, with
 * a small bar to clear, cancel or confirm. SetFrame supplies the transform between drawing and
 * widget; mouse points pass through its inverse into the stroke store, and painting goes the other
 * way. Buttons, keys and a press beside the drawing all end in Finish, which records the answer
 * and starts a timer whose timeout raises OnClose. Until then further presses on the canvas are
 * ignored, so the first answer stands.
 */
#include "ui/editor/UGraffitiCanvas.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace {

constexpr QRgb GraffitiShadeColor = 0xFF808080;
constexpr int GraffitiIconSide = 16;
constexpr int GraffitiBarGap = 6;

// The buttons' pictures are drawn here in one line weight, crisp at every
// screen scale.
QIcon GraffitiDrawnIcon(const std::function<void(QPainter&)>& draw)
{
    // The image has twice the icon's side and is marked with a pixel ratio of 2 below, so 32
    // pixels show as 16 units. The painter's scale lets the shapes use coordinates from 0 to 16.
    QImage image(GraffitiIconSide * 2, GraffitiIconSide * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is turned into a pixmap, as an image
        // should not be copied while it is being painted on.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        painter.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        draw(painter);
    }
    image.setDevicePixelRatio(2);
    return QIcon(QPixmap::fromImage(image));
}

QIcon GraffitiIcon(TGraffitiCanvas::TButton button)
{
    switch (button) {
    case TGraffitiCanvas::TButton::Erase:
        return GraffitiDrawnIcon([](QPainter& p) {
            p.drawPolygon(QPolygonF({QPointF(3, 10), QPointF(9, 4), QPointF(14, 9), QPointF(8, 15)}));
            p.drawLine(QPointF(6, 7), QPointF(11, 12));
            p.drawLine(QPointF(8, 15), QPointF(14, 15));
        });
    case TGraffitiCanvas::TButton::Cancel:
        return GraffitiDrawnIcon([](QPainter& p) {
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
        });
    case TGraffitiCanvas::TButton::Ok:
        // The tick is drawn after the switch, so every path returns an icon, even for a value no
        // case names.
        break;
    }
    return GraffitiDrawnIcon([](QPainter& p) {
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4.5)}));
    });
}

} // namespace

TGraffitiCanvas::TGraffitiCanvas(QWidget* parent, QColor color, float thickness)
    : QWidget(parent), FColor(color), FThickness(thickness), FToolbar(new QWidget(this))
{
    setObjectName(QStringLiteral("GraffitiEditor"));
    setFocusPolicy(Qt::StrongFocus);
    // Moves then arrive only while a button is held, which is all that drawing needs.
    setMouseTracking(false);
    FToolbar->setObjectName(QStringLiteral("GraffitiToolbar"));
    // The bar paints its own background; without it the grey shade or the drawing would show
    // through between the buttons.
    FToolbar->setAutoFillBackground(true);
    QPalette palette = FToolbar->palette();
    palette.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    FToolbar->setPalette(palette);
    auto* row = new QHBoxLayout(FToolbar);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(2);
    const struct {
        TButton Button;
        const char* Hint;
        const char* Name;
    } items[] = {{TButton::Erase, "Clear", "Btn_GraffitiErase"},
                 {TButton::Cancel, "Cancel", "Btn_GraffitiCancel"},
                 {TButton::Ok, "OK", "Btn_GraffitiOk"}};
    for (const auto& item : items) {
        auto* button = new QToolButton(FToolbar);
        button->setObjectName(QString::fromLatin1(item.Name));
        button->setIcon(GraffitiIcon(item.Button));
        button->setIconSize(QSize(GraffitiIconSide, GraffitiIconSide));
        button->setToolTip(QString::fromLatin1(item.Hint));
        button->setAutoRaise(true);
        // A click on a button leaves the keyboard with the editor, so Escape and Enter go on
        // working after Clear.
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
        // The button's enum value is its index, and the connections below look it up the same way.
        FButtons[int(item.Button)] = button;
    }
    FToolbar->adjustSize();
    connect(FButtons[int(TButton::Erase)], &QToolButton::clicked, this, [this] {
        FStrokes.Erase();
        update();
    });
    connect(FButtons[int(TButton::Cancel)], &QToolButton::clicked, this, [this] { Finish(false); });
    connect(FButtons[int(TButton::Ok)], &QToolButton::clicked, this, [this] { Finish(true); });
    // OnClose comes from the timer, once for each start, and not from inside the mouse, key or
    // button handler that asked for the end.
    FTimer.setSingleShot(true);
    FTimer.setInterval(CloseDelayMs);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        if (OnClose)
            OnClose(FConfirmed);
    });
}

void TGraffitiCanvas::SetFrame(const QTransform& toCanvas, const QSizeF& size)
{
    bool invertible = false;
    const QTransform back = toCanvas.inverted(&invertible);
    // A transform without an inverse, such as a scale of zero, would leave mouse points without a
    // place in the drawing. Both directions then fall back to identity together, so they always
    // match.
    FToCanvas = invertible ? toCanvas : QTransform();
    FToDrawing = invertible ? back : QTransform();
    FSize = size;
    // The outline is made from the transform and the size, so both have to be set before this, and
    // the toolbar is placed only after it.
    FSurface = SurfaceOutline().boundingRect();
    FStrokes.SetArea(QRectF(QPointF(0, 0), size));
    PlaceToolbar();
    update();
}

QPolygonF TGraffitiCanvas::SurfaceOutline() const
{
    // A polygon and not a rectangle, because a turned drawing has slanted sides on the canvas.
    return FToCanvas.map(QPolygonF(QRectF(QPointF(0, 0), FSize)));
}

bool TGraffitiCanvas::IsOnSurface(const QPointF& point) const
{
    // Testing in the drawing's own frame works at any angle. With a plain shift of (100, 50) and a
    // size of 200 by 80, the point (150, 60) becomes (50, 10) and is inside, while (320, 60)
    // becomes (220, 10) and is not.
    return QRectF(QPointF(0, 0), FSize).contains(ToDrawing(point));
}

// Right-aligned a few pixels under the drawing; kept inside the editor when
// the drawing reaches its bottom.
void TGraffitiCanvas::PlaceToolbar()
{
    const QSize size = FToolbar->sizeHint();
    int x = int(FSurface.right()) - size.width();
    int y = int(FSurface.bottom()) + GraffitiBarGap;
    // With the drawing from y 100 to 200 and a bar 28 high, the bar goes to 206. In an editor 220
    // high it would end at 234, so it moves above the drawing to 66.
    if (y + size.height() > height())
        y = std::max(0, int(FSurface.top()) - GraffitiBarGap - size.height());
    // The inner maximum keeps the upper limit from falling below zero when the editor is narrower
    // than the bar, since std::clamp needs its limits in order.
    x = std::clamp(x, 0, std::max(0, width() - size.width()));
    FToolbar->setGeometry(QRect(QPoint(x, y), size));
    FToolbar->raise();
}

QPointF TGraffitiCanvas::ToDrawing(const QPointF& point) const
{
    return FToDrawing.map(point);
}

void TGraffitiCanvas::Finish(bool ok)
{
    // The first answer wins: an Escape during the closing delay cannot undo a confirmation.
    if (FFinishing)
        return;
    FFinishing = true;
    FConfirmed = ok;
    // Ends a stroke still being drawn, so later mouse moves no longer add to it.
    FStrokes.Release();
    FTimer.start();
}

// The window's shortcuts rest while the editor has the keys.
bool TGraffitiCanvas::event(QEvent* event)
{
    // Accepting this event makes Qt deliver the key as an ordinary key press instead of triggering
    // a shortcut, so it reaches keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Resize)
        PlaceToolbar();
    return QWidget::event(event);
}

// Everything but the drawing is greyed; the drawing is white and shows the
// strokes in its own frame, turned as it lies on the page.
void TGraffitiCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPolygonF outline = SurfaceOutline();
    QPainterPath shade;
    // The outline lies inside the widget's rectangle and is thus counted twice, which leaves it
    // out of the grey fill.
    shade.setFillRule(Qt::OddEvenFill);
    shade.addRect(rect());
    shade.addPolygon(outline);
    painter.fillPath(shade, QColor::fromRgba(GraffitiShadeColor));
    QPainterPath surface;
    surface.addPolygon(outline);
    painter.fillPath(surface, Qt::white);
    // Switched on after both fills, so the edge they share is not blended; only the strokes are
    // smoothed.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(FToCanvas);
    // Set after the transform, so the clip is in the drawing's frame and turns with it. The pen is
    // scaled as well: a thickness of 3 shows 6 pixels wide at a zoom of 2.
    painter.setClipRect(QRectF(QPointF(0, 0), FSize));
    painter.setPen(QPen(FColor, FThickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    TVellGraffiti::StrokePoints(painter, FStrokes.Points());
}

void TGraffitiCanvas::mousePressEvent(QMouseEvent* event)
{
    if (FFinishing || event->button() != Qt::LeftButton)
        return;
    // A press beside the drawing confirms it, just as OK does.
    if (!IsOnSurface(event->position())) {
        Finish(true);
        return;
    }
    FStrokes.Press(ToDrawing(event->position()));
    update();
}

void TGraffitiCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!FStrokes.IsDrawing())
        return;
    // The point is passed on even when it lies outside the drawing; painting clips whatever falls
    // there.
    FStrokes.MoveTo(ToDrawing(event->position()));
    update();
}

void TGraffitiCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FStrokes.Release();
}

void TGraffitiCanvas::wheelEvent(QWheelEvent* event)
{
    if (OnWheel)
        OnWheel(event);
    else
        QWidget::wheelEvent(event);
}

void TGraffitiCanvas::keyPressEvent(QKeyEvent* event)
{
    // Every key is accepted, also those with no meaning here, so none travels on to the parent
    // widget.
    event->accept();
    switch (event->key()) {
    case Qt::Key_Escape: Finish(false); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: Finish(true); break;
    default: break;
    }
}
