#pragma once
// Drawing surface of the hand-drawn control tree: a thin layer over QPainter
// with the fill, stroke, font and text rules the drawn controls rely on.
// Like the framework it replaces, shapes are filled with the canvas's Fill
// brush and outlined with its Stroke brush unless a brush is passed, text is
// painted with the Fill brush, and font sizes are in logical pixels.
#include "platform/fmx/TBrush.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <optional>
#include <vector>

namespace Fmx {

class TPathData;

enum class TCorner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };
Q_DECLARE_FLAGS(TCorners, TCorner)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCorners)
inline constexpr TCorners AllCorners{0xF};

enum class TSide { Top = 1, Left = 2, Bottom = 4, Right = 8 };
Q_DECLARE_FLAGS(TSides, TSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSides)
inline constexpr TSides AllSides{0xF};

// The shape of a corner with radius rx, ry: a quarter ellipse bulging out,
// a straight cut, a quarter ellipse bitten in, or a square notch.
enum class TCornerType { Round, Bevel, InnerRound, InnerLine };

enum class TTextAlign { Leading, Center, Trailing };
enum class TTextTrimming { None, Character, Word };

enum class TFillTextFlag { RightToLeft = 1 };
Q_DECLARE_FLAGS(TFillTextFlags, TFillTextFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFillTextFlags)

enum class TFontStyle { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// A font choice; Size is the em size in logical pixels.
struct TFont {
    // The application's font family.
    static QString DefaultFamily();

    QString Family = DefaultFamily();
    float Size = 12;
    TFontStyles Style;
    // A weight of 100 (thin) to 900 (black), 400 regular and 700 bold;
    // 0 takes it from the Bold style.
    int Weight = 0;

    // The Qt font of this choice, sized for the canvas's 72-dpi text layout
    // (where a point is a logical pixel).
    QFont ToQFont() const;
    bool operator==(const TFont& other) const = default;
};

// Where the drop shadows of the controls now painted may fall while clipping
// controls around them let shadows through (TControl::SetShadowsPassClip),
// in device coordinates: the clip outside the outermost such control (none
// when Outside is empty and OutsideClipped false) and the part of the
// shadowed control's body those controls show (Inside).
struct TShadowPassage {
    QPainterPath Outside;
    bool OutsideClipped = false;
    QPainterPath Inside;
};

class TCanvas {
public:
    explicit TCanvas(QPainter& painter);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    QPainter& Painter() { return FPainter; }

    // The current paint, line and font used when no brush is passed.
    TBrush& Fill() { return FFill; }
    TStrokeBrush& Stroke() { return FStroke; }
    TFont& Font() { return FFont; }

    // ---- state, transform, clip ----
    // A saved state brings back the painter's state and this canvas's
    // brushes and font; states nest like a stack.
    int SaveState();
    void RestoreState(int state);
    QTransform Matrix() const;
    void MultiplyMatrix(const QTransform& matrix);
    void IntersectClipRect(const QRectF& rect);
    // Empty while no clipping control lets the shadows within it through.
    const std::optional<TShadowPassage>& ShadowPassage() const { return FShadowPassage; }
    void SetShadowPassage(std::optional<TShadowPassage> value) { FShadowPassage = std::move(value); }
    // Replaces every pixel of rect with the colour, ignoring opacity and
    // blending.
    void ClearRect(const QRectF& rect, TAlphaColor color = 0);

    // ---- shapes ----
    void FillRect(const QRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity,
                  const TBrush& brush, TCornerType cornerType = TCornerType::Round);
    void DrawRect(const QRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity,
                  const TStrokeBrush& stroke, TCornerType cornerType = TCornerType::Round);
    // Strokes only the chosen sides; a rounded corner is drawn when both of
    // its sides are, otherwise a drawn side runs straight to the corner.
    void DrawRectSides(const QRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity,
                       TSides sides, const TStrokeBrush& stroke, TCornerType cornerType = TCornerType::Round);

    void FillEllipse(const QRectF& rect, float opacity);
    void FillEllipse(const QRectF& rect, float opacity, const TBrush& brush);
    void DrawEllipse(const QRectF& rect, float opacity, const TStrokeBrush& stroke);

    // Angles in degrees, 0 along +x, growing clockwise (y points down).
    void DrawArc(QPointF center, QPointF radius, float startAngle, float sweepAngle, float opacity,
                 const TStrokeBrush& stroke);

    void DrawLine(QPointF from, QPointF to, float opacity);
    void DrawLine(QPointF from, QPointF to, float opacity, const TStrokeBrush& stroke);

    void FillPolygon(const QPolygonF& polygon, float opacity, const TBrush& brush);
    void DrawPolygon(const QPolygonF& polygon, float opacity, const TStrokeBrush& stroke);

    void FillPath(const QPainterPath& path, float opacity, const TBrush& brush);
    void DrawPath(const QPainterPath& path, float opacity, const TStrokeBrush& stroke);
    void FillPath(const TPathData& path, float opacity, const TBrush& brush);
    void DrawPath(const TPathData& path, float opacity, const TStrokeBrush& stroke);

    // The outline FillRect/DrawRect use, for hit tests and clips.
    static QPainterPath RectPath(const QRectF& rect, float xRadius, float yRadius, TCorners corners,
                                 TCornerType cornerType = TCornerType::Round);

    // ---- text ----
    // Paints text with the Fill brush inside rect. Lines break at line
    // breaks, and at word boundaries to the rect's width with wordWrap.
    // Trimming shortens the last line that fits (the only line without
    // wrapping) with an ellipsis when the text does not fit. Text that does
    // not fit is aligned all the same and may paint outside rect.
    void FillText(const QRectF& rect, const QString& text, bool wordWrap, float opacity, TFillTextFlags flags,
                  TTextAlign horzAlign, TTextAlign vertAlign = TTextAlign::Center,
                  TTextTrimming trimming = TTextTrimming::None);
    // The advance width of the text on one line, and the line height.
    float TextWidth(const QString& text) const;
    float TextHeight(const QString& text) const;
    // The measures for a given font, without a canvas: the rectangle the
    // text would occupy when filled into rect, placed by the alignments (its
    // width is that of the widest line).
    static float TextWidth(const TFont& font, const QString& text);
    static float TextHeight(const TFont& font, const QString& text);
    static QRectF MeasureText(const TFont& font, const QRectF& rect, const QString& text, bool wordWrap,
                              TFillTextFlags flags, TTextAlign horzAlign, TTextAlign vertAlign = TTextAlign::Center);

    // ---- bitmaps ----
    // Draws the source part of the bitmap into the target rectangle;
    // highSpeed picks the nearest pixel instead of smoothing.
    void DrawBitmap(const QImage& bitmap, const QRectF& source, const QRectF& target, float opacity,
                    bool highSpeed = false);

    // Part flags of DrawNineGridBitmap.
    enum TNineGridPart { ngTop = 1, ngLeft = 2, ngBottom = 4, ngRight = 8, ngAll = 15 };
    // Skins a target with a bitmap whose centre rectangle stretches while its
    // corners keep their size. The centre's left, top, right and bottom are
    // the cut lines in bitmap pixels (QRectF, so right() is left + width).
    void DrawNineGridBitmap(const QImage& bitmap, const QRectF& centre, int parts, bool drawWholeWhenSmaller,
                            bool highSpeed, bool overlap, bool shrinkEdges, bool drawCentre, const QRectF& target,
                            float opacity);
    // Skins a bar with a bitmap cut into two or three slices along its
    // length; see the implementation for the slicing rules.
    void DrawThreeSliceBitmap(const QImage& bitmap, QRectF target, bool anchorAtEnd, float opacity, bool vertical,
                              int cutB, int cutA);

private:
    struct TSavedState {
        TBrush Fill;
        TStrokeBrush Stroke;
        TFont Font;
    };

    void PaintFill(const QPainterPath& path, float opacity, const TBrush& brush, const QRectF& bounds);
    void PaintStroke(const QPainterPath& path, float opacity, const TStrokeBrush& stroke, const QRectF& bounds);
    // Sets the painter up as PaintFill and PaintStroke do, calls draw, and
    // puts the painter back.
    template <class TDraw>
    void PaintFillWith(TDraw draw, float opacity, const TBrush& brush, const QRectF& bounds);
    template <class TDraw>
    void PaintStrokeWith(TDraw draw, float opacity, const TStrokeBrush& stroke, const QRectF& bounds);
    // Fills a rectangle that covers whole device pixels with a solid brush
    // (see IsPixelAlignedSquareRect in the implementation).
    void PaintAlignedFill(const QRectF& rect, float opacity, const TBrush& brush);
    // The Qt font of FFont, made once for as long as FFont stays the same.
    const QFont& PaintFont();

    QPainter& FPainter;
    TBrush FFill{TBrushKind::Solid, 0xFFFFFFFF};
    TStrokeBrush FStroke{TBrushKind::Solid, 0xFF000000};
    TFont FFont;
    std::optional<TFont> FPaintFontOf;
    QFont FPaintFont;
    std::vector<TSavedState> FSaved;
    std::optional<TShadowPassage> FShadowPassage;
};

} // namespace Fmx
