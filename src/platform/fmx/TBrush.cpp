/*
 * Holds what a shape is filled or outlined with and turns it into Qt's brush and pen. Setters
 * store a value and then call Changed, which passes the news to OnChanged if one is set. ToQBrush
 * picks the branch for the current kind and fits gradients and bitmaps to the bounds it is given,
 * so such a brush suits only those bounds. The stroke variant adds thickness, cap, join and
 * dashes; its ToQPen wraps the same brush in a pen, or gives no pen when nothing would show.
 */
#include "platform/fmx/TBrush.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Fmx {

QColor AlphaColorToQColor(TAlphaColor color)
{
    // Uses fromRgba because constructing a QColor from the plain number would ignore the alpha
    // byte: 0x80FF0000 must stay half transparent.
    return QColor::fromRgba(color);
}

TAlphaColor QColorToAlphaColor(const QColor& color)
{
    return color.rgba();
}

// ---- TGradient ----

TGradient::TGradient() : Points{{0xFF000000, 0}, {0xFFFFFFFF, 1}} {}

TGradient TGradient::Linear(TAlphaColor from, TAlphaColor to, QPointF start, QPointF stop)
{
    TGradient gradient;
    gradient.Points = {{from, 0}, {to, 1}};
    gradient.StartPosition = start;
    gradient.StopPosition = stop;
    return gradient;
}

// The order of the points counts, even where Stops would sort both gradients into the same result.
bool TGradient::operator==(const TGradient& other) const
{
    if (Points.size() != other.Points.size())
        return false;
    for (qsizetype i = 0; i < Points.size(); ++i)
        if (Points[i].Color != other.Points[i].Color || Points[i].Offset != other.Points[i].Offset)
            return false;
    return Style == other.Style && StartPosition == other.StartPosition && StopPosition == other.StopPosition;
}

namespace {

// Maps fractions of the bounds to coordinates: (0.5, 1) in a 100 x 40 rectangle at (10, 20) gives
// (60, 60).
QPointF Relative(const QRectF& bounds, QPointF point)
{
    return {bounds.left() + point.x() * bounds.width(), bounds.top() + point.y() * bounds.height()};
}

QGradientStops Stops(const TGradient& gradient)
{
    QGradientStops stops;
    // Clamping comes before sorting, so points at 1 and 1.5 both land on 1 and keep their written
    // order.
    for (const TGradientPoint& point : gradient.Points)
        stops.append({std::clamp<qreal>(point.Offset, 0, 1), AlphaColorToQColor(point.Color)});
    // QGradient wants stops sorted by position; a stable sort keeps the
    // order of equal offsets, so a hard colour edge stays as written.
    std::stable_sort(stops.begin(), stops.end(), [](const QGradientStop& a, const QGradientStop& b) {
        return a.first < b.first;
    });
    return stops;
}

QBrush GradientBrush(const TGradient& gradient, const QRectF& bounds)
{
    QLinearGradient linear(Relative(bounds, gradient.StartPosition), Relative(bounds, gradient.StopPosition));
    linear.setStops(Stops(gradient));
    return QBrush(linear);
}

QBrush BitmapBrush(const QImage& bitmap, TWrapMode wrap, const QRectF& bounds)
{
    // A null bitmap or empty bounds leave nothing to fill, and the stretch below would divide by
    // the bitmap's size.
    if (bitmap.isNull() || bounds.width() <= 0 || bounds.height() <= 0)
        return Qt::NoBrush;
    QImage texture = bitmap;
    QTransform transform;
    // Puts the texture's corner at the corner of the bounds; otherwise tiling would start at the
    // painter's origin. The scale added below applies before this shift, so it does not move the
    // corner.
    transform.translate(bounds.left(), bounds.top());
    if (wrap == TWrapMode::TileStretch) {
        // A bitmap 50 wide in bounds 200 wide is scaled by 4, so one copy spans the bounds
        // exactly.
        transform.scale(bounds.width() / bitmap.width(), bounds.height() / bitmap.height());
    } else if (wrap == TWrapMode::TileOriginal) {
        // One copy surrounded by transparency large enough that the tiling
        // never repeats inside the shape.
        const int w = std::max(bitmap.width(), int(std::ceil(bounds.width())));
        const int h = std::max(bitmap.height(), int(std::ceil(bounds.height())));
        // The extra pixel keeps a transparent column and row even where the bitmap is the larger
        // one. A bitmap 16 wide in bounds 100.5 wide gives a texture of 102.
        texture = QImage(w + 1, h + 1, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it must be cleared before drawing.
        texture.fill(Qt::transparent);
        // The painter ends with this block, before the brush takes the texture.
        QPainter painter(&texture);
        painter.drawImage(0, 0, bitmap);
    }
    QBrush brush(texture);
    brush.setTransform(transform);
    return brush;
}

} // namespace

// ---- TBrush ----

TBrush::TBrush(TBrushKind kind, TAlphaColor color) : FKind(kind), FColor(color) {}

// OnChanged is left out, so a copy does not take over the source's listener.
TBrush::TBrush(const TBrush& other)
    : FKind(other.FKind), FColor(other.FColor), FGradient(other.FGradient), FBitmap(other.FBitmap),
      FBitmapWrap(other.FBitmapWrap)
{
}

TBrush& TBrush::operator=(const TBrush& other)
{
    // Assign leaves this brush's own OnChanged in place and reports the change to it.
    Assign(other);
    return *this;
}

void TBrush::Assign(const TBrush& source)
{
    if (&source == this)
        return;
    FKind = source.FKind;
    FColor = source.FColor;
    FGradient = source.FGradient;
    FBitmap = source.FBitmap;
    FBitmapWrap = source.FBitmapWrap;
    // One report after the last field is set, so the listener never sees a half-copied brush. It
    // comes even when the values were equal.
    Changed();
}

void TBrush::SetKind(TBrushKind kind)
{
    // An unchanged value is not reported, so a listener that sets the same kind again does not
    // start an endless round.
    if (FKind == kind)
        return;
    FKind = kind;
    Changed();
}

void TBrush::SetColor(TAlphaColor color)
{
    if (FColor == color)
        return;
    FColor = color;
    Changed();
}

void TBrush::SetGradient(const TGradient& gradient)
{
    if (FGradient == gradient)
        return;
    FGradient = gradient;
    Changed();
}

void TBrush::SetBitmap(const QImage& bitmap)
{
    // Has no equality check, as comparing images can mean going through their pixels; setting the
    // same bitmap again reports a change.
    FBitmap = bitmap;
    Changed();
}

void TBrush::SetBitmapWrap(TWrapMode mode)
{
    if (FBitmapWrap == mode)
        return;
    FBitmapWrap = mode;
    Changed();
}

bool TBrush::IsVisible() const
{
    // Looks only at the data the current kind uses. A gradient counts as visible once it has a
    // point, even if its colours are transparent.
    switch (FKind) {
    case TBrushKind::None:
        return false;
    case TBrushKind::Solid:
        return qAlpha(FColor) != 0;
    case TBrushKind::Gradient:
        return !FGradient.Points.isEmpty();
    case TBrushKind::Bitmap:
        return !FBitmap.isNull();
    }
    return false;
}

QBrush TBrush::ToQBrush(const QRectF& bounds) const
{
    switch (FKind) {
    case TBrushKind::None:
        return Qt::NoBrush;
    case TBrushKind::Solid:
        return QBrush(AlphaColorToQColor(FColor));
    case TBrushKind::Gradient:
        return GradientBrush(FGradient, bounds);
    case TBrushKind::Bitmap:
        return BitmapBrush(FBitmap, FBitmapWrap, bounds);
    }
    return Qt::NoBrush;
}

void TBrush::Changed()
{
    if (OnChanged)
        OnChanged();
}

// ---- TStrokeBrush ----

TStrokeBrush::TStrokeBrush(TBrushKind kind, TAlphaColor color) : TBrush(kind, color) {}

TStrokeBrush::TStrokeBrush(const TStrokeBrush& other)
    : TBrush(other), FThickness(other.FThickness), FCap(other.FCap), FJoin(other.FJoin), FDash(other.FDash)
{
}

void TStrokeBrush::Assign(const TBrush& source)
{
    if (&source == this)
        return;
    // A plain brush has no line settings, so this one keeps its own. They are copied before the
    // base call because that sends the change report.
    if (auto stroke = dynamic_cast<const TStrokeBrush*>(&source)) {
        FThickness = stroke->FThickness;
        FCap = stroke->FCap;
        FJoin = stroke->FJoin;
        FDash = stroke->FDash;
    }
    TBrush::Assign(source);
}

void TStrokeBrush::SetThickness(float thickness)
{
    // Clamped before the comparison, so setting -3 on a brush of thickness 0 changes and reports
    // nothing.
    thickness = std::max(0.0f, thickness);
    if (FThickness == thickness)
        return;
    FThickness = thickness;
    Changed();
}

void TStrokeBrush::SetCap(TStrokeCap cap)
{
    if (FCap == cap)
        return;
    FCap = cap;
    Changed();
}

void TStrokeBrush::SetJoin(TStrokeJoin join)
{
    if (FJoin == join)
        return;
    FJoin = join;
    Changed();
}

void TStrokeBrush::SetDash(TStrokeDash dash)
{
    if (FDash == dash)
        return;
    FDash = dash;
    Changed();
}

bool TStrokeBrush::IsVisible() const
{
    // The thickness test matters to ToQPen: Qt draws a pen of width 0 as a one-pixel line instead
    // of nothing.
    return FThickness > 0 && TBrush::IsVisible();
}

// Dash and gap lengths alternate, in multiples of the line thickness as QPen expects. An empty
// list means an unbroken line.
QList<float> TStrokeBrush::DashPattern(TStrokeDash dash)
{
    switch (dash) {
    case TStrokeDash::Dash:
        return {3, 1};
    case TStrokeDash::Dot:
        return {1, 1};
    case TStrokeDash::DashDot:
        return {3, 1, 1, 1};
    case TStrokeDash::DashDotDot:
        return {3, 1, 1, 1, 1, 1};
    case TStrokeDash::Solid:
        break;
    }
    return {};
}

QPen TStrokeBrush::ToQPen(const QRectF& bounds) const
{
    if (!IsVisible())
        return Qt::NoPen;
    QPen pen(ToQBrush(bounds), FThickness);
    pen.setCapStyle(FCap == TStrokeCap::Round ? Qt::RoundCap : Qt::FlatCap);
    switch (FJoin) {
    case TStrokeJoin::Miter:
        pen.setJoinStyle(Qt::MiterJoin);
        break;
    case TStrokeJoin::Round:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    case TStrokeJoin::Bevel:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    }
    const QList<float> pattern = DashPattern(FDash);
    if (!pattern.isEmpty()) {
        // Round caps grow every dash by half the thickness at both ends; take
        // that from the dash and give it to the gap so dots stay dots.
        const qreal capGrowth = FCap == TStrokeCap::Round ? 1 : 0;
        QList<qreal> qtPattern;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            // Even entries are dashes, odd ones gaps. With round caps {3, 1} becomes {2, 2}, and
            // the caps bring it back to 3 drawn and 1 free.
            const qreal length = i % 2 == 0 ? pattern[i] - capGrowth : pattern[i] + capGrowth;
            // A round dot comes down to length 0; the floor keeps a tiny dash for the caps to grow
            // from.
            qtPattern.append(std::max<qreal>(length, 1e-3));
        }
        pen.setDashPattern(qtPattern);
    }
    return pen;
}

} // namespace Fmx
