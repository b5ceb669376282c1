#pragma once
// Fill and stroke descriptions of the drawn controls. A brush describes paint
// relative to the shape it fills (gradient points and stretched bitmaps follow
// the shape's bounds), so one brush serves shapes of any size; the canvas
// turns it into a QBrush/QPen for a concrete rectangle.
#include <QBrush>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <functional>

namespace Fmx {

// A colour as a 32-bit ARGB value (alpha in the high byte), as colours are
// written throughout the system. QColor(QRgb) would drop the alpha, so
// conversions go through AlphaColorToQColor.
using TAlphaColor = quint32;

QColor AlphaColorToQColor(TAlphaColor color);
TAlphaColor QColorToAlphaColor(const QColor& color);

enum class TBrushKind { None, Solid, Gradient, Bitmap };

enum class TGradientStyle { Linear };

struct TGradientPoint {
    TAlphaColor Color = 0xFF000000;
    float Offset = 0; // 0..1 along the gradient
};

// A gradient runs from StartPosition to StopPosition, in coordinates relative
// to the filled shape's bounds (0,0 top-left, 1,1 bottom-right).
class TGradient {
public:
    TGradient();

    TGradientStyle Style = TGradientStyle::Linear;
    QList<TGradientPoint> Points;
    QPointF StartPosition{0, 0};
    QPointF StopPosition{0, 1};

    // A two-colour gradient in the given direction.
    static TGradient Linear(TAlphaColor from, TAlphaColor to, QPointF start = {0, 0}, QPointF stop = {0, 1});

    bool operator==(const TGradient& other) const;
};

// How a bitmap brush covers the shape.
enum class TWrapMode {
    Tile,         // repeated at its natural size from the shape's top-left
    TileOriginal, // once at its natural size, the rest left empty
    TileStretch   // stretched over the shape's bounds
};

class TBrush {
public:
    explicit TBrush(TBrushKind kind = TBrushKind::Solid, TAlphaColor color = 0xFFFFFFFF);
    TBrush(const TBrush& other);
    TBrush& operator=(const TBrush& other);
    virtual ~TBrush() = default;

    TBrushKind Kind() const { return FKind; }
    void SetKind(TBrushKind kind);
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor color);
    const TGradient& Gradient() const { return FGradient; }
    void SetGradient(const TGradient& gradient);
    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& bitmap);
    TWrapMode BitmapWrap() const { return FBitmapWrap; }
    void SetBitmapWrap(TWrapMode mode);

    // Copies the paint (and, for strokes, the line style) and tells the owner.
    virtual void Assign(const TBrush& source);

    // Whether filling with this brush can leave any paint.
    bool IsVisible() const;

    // The Qt brush that paints this brush over a shape with the given bounds;
    // Qt::NoBrush for None.
    QBrush ToQBrush(const QRectF& bounds) const;

    // Called after every change, so an owning control can repaint.
    std::function<void()> OnChanged;

protected:
    void Changed();

private:
    TBrushKind FKind;
    TAlphaColor FColor;
    TGradient FGradient;
    QImage FBitmap;
    TWrapMode FBitmapWrap = TWrapMode::Tile;
};

enum class TStrokeCap { Flat, Round };
enum class TStrokeJoin { Miter, Round, Bevel };
enum class TStrokeDash { Solid, Dash, Dot, DashDot, DashDotDot };

class TStrokeBrush : public TBrush {
public:
    explicit TStrokeBrush(TBrushKind kind = TBrushKind::Solid, TAlphaColor color = 0xFF000000);
    TStrokeBrush(const TStrokeBrush& other);
    // Assign copies a stroke and tells the owner.
    TStrokeBrush& operator=(const TStrokeBrush& other) = delete;

    float Thickness() const { return FThickness; }
    void SetThickness(float thickness);
    TStrokeCap Cap() const { return FCap; }
    void SetCap(TStrokeCap cap);
    TStrokeJoin Join() const { return FJoin; }
    void SetJoin(TStrokeJoin join);
    TStrokeDash Dash() const { return FDash; }
    void SetDash(TStrokeDash dash);

    void Assign(const TBrush& source) override;

    // Whether stroking can leave any paint (a thickness of 0 draws nothing).
    bool IsVisible() const;

    // The dash and gap lengths of a dash kind in multiples of the thickness;
    // empty for Solid.
    static QList<float> DashPattern(TStrokeDash dash);

    QPen ToQPen(const QRectF& bounds) const;

private:
    float FThickness = 1;
    TStrokeCap FCap = TStrokeCap::Flat;
    TStrokeJoin FJoin = TStrokeJoin::Miter;
    TStrokeDash FDash = TStrokeDash::Solid;
};

} // namespace Fmx
