#include "platform/fmx/TCanvas.h"

#include "platform/fmx/GuiThreadCache.h"
#include "platform/fmx/TPathData.h"
#include "platform/fmx/TTextWrap.h"

#include <QFontMetricsF>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace Fmx {

namespace {

// Kappa of the cubic Bezier that best approximates a quarter ellipse.
constexpr qreal Kappa = 0.5522847498;

QPaintDevice* TextDevice()
{
    return TextLayoutDevice();
}

// ---- rounded rectangle outline ----

struct TCornerGeometry {
    QPointF A;      // where the incoming side ends
    QPointF B;      // where the outgoing side starts
    QPointF Corner; // the rectangle's corner point
    bool Shaped = false;
};

// The four corners clockwise from top-left, with their tangent points for
// radii rx, ry (already limited to half the rectangle).
std::array<TCornerGeometry, 4> Corners(const QRectF& r, qreal rx, qreal ry, TCorners corners)
{
    const bool round = rx > 0 && ry > 0;
    auto make = [&](TCorner which, QPointF corner, QPointF alongIn, QPointF alongOut) {
        TCornerGeometry g;
        g.Corner = corner;
        g.Shaped = round && corners.testFlag(which);
        g.A = g.Shaped ? corner - QPointF(alongIn.x() * rx, alongIn.y() * ry) : corner;
        g.B = g.Shaped ? corner + QPointF(alongOut.x() * rx, alongOut.y() * ry) : corner;
        return g;
    };
    return {make(TCorner::TopLeft, r.topLeft(), {0, -1}, {1, 0}),
            make(TCorner::TopRight, r.topRight(), {1, 0}, {0, 1}),
            make(TCorner::BottomRight, r.bottomRight(), {0, 1}, {-1, 0}),
            make(TCorner::BottomLeft, r.bottomLeft(), {-1, 0}, {0, -1})};
}

// Adds the corner from g.A to g.B; the path's current point is g.A.
void AddCorner(QPainterPath& path, const TCornerGeometry& g, TCornerType type)
{
    if (!g.Shaped) {
        path.lineTo(g.Corner);
        return;
    }
    const QPointF opposite = g.A + g.B - g.Corner;
    switch (type) {
    case TCornerType::Round:
        path.cubicTo(g.A + (g.Corner - g.A) * Kappa, g.B + (g.Corner - g.B) * Kappa, g.B);
        break;
    case TCornerType::Bevel:
        path.lineTo(g.B);
        break;
    case TCornerType::InnerRound:
        path.cubicTo(g.A + (opposite - g.A) * Kappa, g.B + (opposite - g.B) * Kappa, g.B);
        break;
    case TCornerType::InnerLine:
        path.lineTo(opposite);
        path.lineTo(g.B);
        break;
    }
}

void LimitRadii(const QRectF& rect, float& xRadius, float& yRadius)
{
    xRadius = std::clamp<float>(xRadius, 0, std::abs(rect.width()) / 2);
    yRadius = std::clamp<float>(yRadius, 0, std::abs(rect.height()) / 2);
}

// ---- text layout ----

struct TTextLine {
    QString Text;
    qreal Width = 0;
};

struct TTextBlock {
    std::vector<TTextLine> Lines;
    qreal LineHeight = 0;
    qreal Ascent = 0;
    qreal Height() const { return LineHeight * Lines.size(); }
    qreal Width() const
    {
        qreal width = 0;
        for (const TTextLine& line : Lines)
            width = std::max(width, line.Width);
        return width;
    }
};

QStringList Paragraphs(const QString& text)
{
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normalized.split(QLatin1Char('\n'));
}

// Shortens text until it and an ellipsis fit width: by characters, or by
// whole words (falling back to characters when the first word is too long).
QString Elide(const QString& text, const QFontMetricsF& metrics, qreal width, TTextTrimming trimming, bool force)
{
    const QString ellipsis(QChar(0x2026));
    if (!force && metrics.horizontalAdvance(text) <= width)
        return text;
    if (trimming == TTextTrimming::Word) {
        QString shortened = text;
        while (true) {
            const qsizetype blank = shortened.lastIndexOf(QLatin1Char(' '));
            if (blank <= 0)
                break;
            shortened = TrimTrailingBlanks(shortened.left(blank));
            if (metrics.horizontalAdvance(shortened + ellipsis) <= width)
                return shortened + ellipsis;
        }
    }
    for (qsizetype length = text.size() - (force ? 0 : 1); length > 0; --length) {
        const QString candidate = TrimTrailingBlanks(text.left(length)) + ellipsis;
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return ellipsis;
}

// One line shaped for painting. Its advance is the width the font metrics
// give the same text, so the one shaping serves measuring and painting.
std::unique_ptr<QTextLayout> ShapeLine(const QString& text, const QFont& font, const QTextOption& option)
{
    auto layout = std::make_unique<QTextLayout>(text, font, TextDevice());
    layout->setTextOption(option);
    // A layout is kept to be painted again: without its glyphs cached it
    // drops them after laying out and after every draw, and each paint
    // shapes the line anew.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

qreal Advance(const QTextLayout& layout)
{
    const QTextLine line = layout.lineAt(0);
    return line.isValid() ? line.horizontalAdvance() : 0;
}

// How many lines of one text are shaped for painting while it is measured:
// a long text shapes its first lines so, the rest when they come into view.
constexpr size_t KeptLineLayouts = 256;

// Breaks text into the lines of box. With shaped, the first lines are
// shaped once, with option, for measuring and painting alike, and their
// layouts go there (null for the lines that are not kept); without it the
// lines are only measured.
TTextBlock LayoutText(const QString& text, const QFont& font, const QSizeF& box, bool wordWrap,
                      TTextTrimming trimming, const QTextOption& option,
                      std::vector<std::unique_ptr<QTextLayout>>* shaped = nullptr)
{
    const QFontMetricsF metrics(font, TextDevice());
    const size_t kept = shaped ? KeptLineLayouts : 0;
    TTextBlock block;
    block.LineHeight = metrics.height();
    block.Ascent = metrics.ascent();
    std::vector<QString> texts;
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    for (const QString& paragraph : Paragraphs(text)) {
        if (!wordWrap) {
            texts.push_back(paragraph);
            continue;
        }
        std::unique_ptr<QTextLayout> whole = texts.size() < kept ? ShapeLine(paragraph, font, option) : nullptr;
        // A paragraph that TextWidth says fits stays one line.
        if ((whole ? Advance(*whole) : metrics.horizontalAdvance(paragraph)) <= box.width()) {
            texts.push_back(paragraph);
            layouts.resize(texts.size() - 1);
            layouts.push_back(std::move(whole));
            continue;
        }
        TTextWrap::BreakParagraph(paragraph, font, box.width(), texts);
    }
    if (text.isEmpty())
        texts.clear();
    bool cut = false;
    if (trimming != TTextTrimming::None && block.LineHeight > 0) {
        // Keep the lines that fit the height, at least one.
        const size_t fitting = std::max<size_t>(1, size_t(std::floor(box.height() / block.LineHeight + 1e-6)));
        if (texts.size() > fitting) {
            texts.resize(fitting);
            cut = true;
        }
    }
    layouts.resize(texts.size());
    auto measure = [&](const QString& line, std::unique_ptr<QTextLayout>& layout, size_t i) {
        if (!layout && i < kept)
            layout = ShapeLine(line, font, option);
        return layout ? Advance(*layout) : metrics.horizontalAdvance(line);
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        QString line = texts[i];
        std::unique_ptr<QTextLayout>& layout = layouts[i];
        qreal width = measure(line, layout, i);
        const bool force = i + 1 == texts.size() && cut;
        if (trimming != TTextTrimming::None && (force || width > box.width())) {
            line = Elide(line, metrics, box.width(), trimming, force);
            layout.reset();
            width = measure(line, layout, i);
        }
        block.Lines.push_back({line, width});
    }
    if (shaped)
        *shaped = std::move(layouts);
    return block;
}

// A text painted again in the same box with the same font (every repaint of
// a page) takes its broken lines and their shaped layouts from here:
// breaking and shaping cost many times the drawing itself.
struct TTextKey {
    QString Text;
    QFont Font;
    qreal Width = 0;
    qreal Height = 0;
    bool WordWrap = false;
    TTextTrimming Trimming = TTextTrimming::None;
    bool RightToLeft = false;
    bool operator==(const TTextKey&) const = default;
};

size_t qHash(const TTextKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.Text, key.Font, key.Width, key.Height, key.WordWrap, int(key.Trimming),
                      key.RightToLeft);
}

struct TLaidOutText {
    TTextBlock Block;
    // One layout a line: those made while measuring, the others made when
    // the line is first painted.
    std::vector<std::unique_ptr<QTextLayout>> Layouts;
};

// How painted lines are shaped. Lines are placed by our own alignment;
// inside its layout a line starts at the left whatever its direction, and
// lines are already broken, so the layout must not break them again where
// its measure differs from ours by a hair.
QTextOption LineOption(bool rightToLeft)
{
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

// More texts than a page shows: beyond that the cache starts afresh.
constexpr qsizetype MaxLaidOutTexts = 4096;

using TLaidOutTexts = QHash<TTextKey, std::shared_ptr<TLaidOutText>>;

// Kept for the GUI thread only: shaped layouts hold the application's font
// engines.
TLaidOutTexts* GuiThreadLaidOutTexts()
{
    return GuiThreadCache<TLaidOutTexts>();
}

std::shared_ptr<TLaidOutText> LaidOutText(const TTextKey& key)
{
    TLaidOutTexts* cache = GuiThreadLaidOutTexts();
    if (cache)
        if (const auto found = cache->constFind(key); found != cache->cend())
            return *found;
    auto laidOut = std::make_shared<TLaidOutText>();
    laidOut->Block = LayoutText(key.Text, key.Font, QSizeF(key.Width, key.Height), key.WordWrap, key.Trimming,
                                LineOption(key.RightToLeft), &laidOut->Layouts);
    if (cache) {
        if (cache->size() >= MaxLaidOutTexts)
            cache->clear();
        cache->insert(key, laidOut);
    }
    return laidOut;
}

// The lines of a text as measured, shared with painting: a component is
// measured several times as it is built and read (each setting that can
// change its size asks), and then painted with the same text and font.
// Without trimming, the height of the box plays no part, nor its width
// without wrapping, so they are left out of the key.
std::shared_ptr<TLaidOutText> MeasuredText(const QString& text, const QFont& font, qreal wrapWidth, bool wordWrap)
{
    return LaidOutText({text, font, wordWrap ? wrapWidth : 0, 0, wordWrap, TTextTrimming::None, false});
}

// Paints line i of a laid-out text with its top-left at topLeft. The
// baseline sits at the font's ascent, so every line has the same pitch
// whatever glyphs (of fallback fonts, too) it holds.
void PaintTextLine(QPainter& painter, TLaidOutText& laidOut, size_t i, const QFont& font, const QTextOption& option,
                   QPointF topLeft)
{
    std::unique_ptr<QTextLayout>& layout = laidOut.Layouts[i];
    if (!layout)
        layout = ShapeLine(laidOut.Block.Lines[i].Text, font, option);
    const QTextLine line = layout->lineAt(0);
    if (line.isValid())
        layout->draw(&painter, topLeft + QPointF(0, laidOut.Block.Ascent - line.ascent()));
}

// The lines of a block whose top is at top that can reach the painter's
// clip (or its device): a long text drawn in a small area lays out and
// paints only those. A line may paint a little outside its pitch (tall
// fallback glyphs), so one line more is kept on each side.
std::pair<size_t, size_t> PaintableLines(const QPainter& painter, qreal top, const TTextBlock& block)
{
    const size_t count = block.Lines.size();
    if (block.LineHeight <= 0 || !painter.device())
        return {0, count};
    bool invertible = false;
    const QTransform inverse = painter.worldTransform().inverted(&invertible);
    if (!invertible)
        return {0, count};
    const QPaintDevice* device = painter.device();
    const QRectF visible = painter.hasClipping()
        ? painter.clipBoundingRect()
        : inverse.mapRect(QRectF(0, 0, device->width(), device->height()));
    const qreal firstLine = std::floor((visible.top() - top) / block.LineHeight) - 1;
    const qreal endLine = std::ceil((visible.bottom() - top) / block.LineHeight) + 1;
    if (!std::isfinite(firstLine) || !std::isfinite(endLine))
        return {0, count};
    const auto clampLine = [count](qreal line) { return size_t(std::clamp<qreal>(line, 0, qreal(count))); };
    return {clampLine(firstLine), clampLine(endLine)};
}

// Puts back the pen, brush and opacity a primitive sets for itself. A
// primitive changes nothing else, and this costs a fraction of saving and
// restoring the painter's whole state, which a page does thousands of times.
class TPenBrushOpacity {
public:
    explicit TPenBrushOpacity(QPainter& painter)
        : FPainter(painter), FPen(painter.pen()), FBrush(painter.brush()), FOpacity(painter.opacity())
    {
    }
    TPenBrushOpacity(const TPenBrushOpacity&) = delete;
    TPenBrushOpacity& operator=(const TPenBrushOpacity&) = delete;
    ~TPenBrushOpacity()
    {
        FPainter.setPen(FPen);
        FPainter.setBrush(FBrush);
        FPainter.setOpacity(FOpacity);
    }

private:
    QPainter& FPainter;
    const QPen FPen;
    const QBrush FBrush;
    const qreal FOpacity;
};

qreal AlignOffset(TTextAlign align, qreal space, qreal size)
{
    switch (align) {
    case TTextAlign::Leading:
        return 0;
    case TTextAlign::Center:
        return (space - size) / 2;
    case TTextAlign::Trailing:
        return space - size;
    }
    return 0;
}

TTextAlign Mirrored(TTextAlign align, TFillTextFlags flags)
{
    if (!flags.testFlag(TFillTextFlag::RightToLeft) || align == TTextAlign::Center)
        return align;
    return align == TTextAlign::Leading ? TTextAlign::Trailing : TTextAlign::Leading;
}

} // namespace

// ---- TFont ----

QString TFont::DefaultFamily()
{
    if (QCoreApplication::instance())
        return QGuiApplication::font().family();
    return QStringLiteral("DejaVu Sans");
}

QFont TFont::ToQFont() const
{
    QFont font(Family);
    font.setPointSizeF(std::max(0.1f, Size));
    if (Weight > 0)
        font.setWeight(QFont::Weight(std::clamp(Weight, 1, 1000)));
    else
        font.setBold(Style.testFlag(TFontStyle::Bold));
    font.setItalic(Style.testFlag(TFontStyle::Italic));
    font.setUnderline(Style.testFlag(TFontStyle::Underline));
    font.setStrikeOut(Style.testFlag(TFontStyle::StrikeOut));
    return font;
}

// ---- TCanvas: state ----

TCanvas::TCanvas(QPainter& painter) : FPainter(painter) {}

int TCanvas::SaveState()
{
    FPainter.save();
    FSaved.push_back({FFill, FStroke, FFont});
    return int(FSaved.size()) - 1;
}

void TCanvas::RestoreState(int state)
{
    if (state < 0)
        return;
    while (int(FSaved.size()) > state) {
        TSavedState& saved = FSaved.back();
        FFill.Assign(saved.Fill);
        FStroke.Assign(saved.Stroke);
        FFont = saved.Font;
        FSaved.pop_back();
        FPainter.restore();
    }
}

QTransform TCanvas::Matrix() const
{
    return FPainter.worldTransform();
}

void TCanvas::MultiplyMatrix(const QTransform& matrix)
{
    FPainter.setWorldTransform(matrix, true);
}

void TCanvas::IntersectClipRect(const QRectF& rect)
{
    FPainter.setClipRect(rect, FPainter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void TCanvas::ClearRect(const QRectF& rect, TAlphaColor color)
{
    FPainter.save();
    FPainter.setCompositionMode(QPainter::CompositionMode_Source);
    FPainter.fillRect(rect, AlphaColorToQColor(color));
    FPainter.restore();
}

// ---- TCanvas: painting primitives ----

void TCanvas::PaintFill(const QPainterPath& path, float opacity, const TBrush& brush, const QRectF& bounds)
{
    PaintFillWith([&] { FPainter.drawPath(path); }, opacity, brush, bounds);
}

void TCanvas::PaintStroke(const QPainterPath& path, float opacity, const TStrokeBrush& stroke, const QRectF& bounds)
{
    PaintStrokeWith([&] { FPainter.drawPath(path); }, opacity, stroke, bounds);
}

template <class TDraw>
void TCanvas::PaintFillWith(TDraw draw, float opacity, const TBrush& brush, const QRectF& bounds)
{
    if (!brush.IsVisible() || opacity <= 0)
        return;
    const TPenBrushOpacity kept(FPainter);
    FPainter.setOpacity(FPainter.opacity() * std::min(opacity, 1.0f));
    FPainter.setPen(Qt::NoPen);
    FPainter.setBrush(brush.ToQBrush(bounds));
    draw();
}

void TCanvas::PaintAlignedFill(const QRectF& rect, float opacity, const TBrush& brush)
{
    if (!brush.IsVisible() || opacity <= 0)
        return;
    const qreal keptOpacity = FPainter.opacity();
    FPainter.setOpacity(keptOpacity * std::min(opacity, 1.0f));
    FPainter.fillRect(rect, brush.ToQBrush(rect));
    FPainter.setOpacity(keptOpacity);
}

template <class TDraw>
void TCanvas::PaintStrokeWith(TDraw draw, float opacity, const TStrokeBrush& stroke, const QRectF& bounds)
{
    if (!stroke.IsVisible() || opacity <= 0)
        return;
    const TPenBrushOpacity kept(FPainter);
    FPainter.setOpacity(FPainter.opacity() * std::min(opacity, 1.0f));
    FPainter.setPen(stroke.ToQPen(bounds));
    FPainter.setBrush(Qt::NoBrush);
    draw();
}

// ---- TCanvas: rectangles ----

QPainterPath TCanvas::RectPath(const QRectF& rect, float xRadius, float yRadius, TCorners corners,
                               TCornerType cornerType)
{
    const QRectF r = rect.normalized();
    LimitRadii(r, xRadius, yRadius);
    const auto geometry = Corners(r, xRadius, yRadius, corners);
    QPainterPath path;
    path.moveTo(geometry[0].B);
    for (int i = 1; i <= 4; ++i) {
        const TCornerGeometry& corner = geometry[i % 4];
        path.lineTo(corner.A);
        AddCorner(path, corner, cornerType);
    }
    path.closeSubpath();
    return path;
}

namespace {

// Whether the rectangle's outline is the one QPainter draws as a rounded
// rectangle: all four corners round, with radii (limited as RectPath limits
// them) above zero, on a raster device. QPainter then hands the raster
// engine the same curves RectPath would make, without building and
// converting a path each time, which is much of the cost of drawing a small
// rounded box. Square corners stay with the path: the engine rasterises
// plain rectangles on a path of its own, whose edge pixels may differ. Other
// engines (PDF, SVG) get the path as before, since QPainter builds theirs
// from arcs.
bool IsPlainRoundedRect(QPainter& painter, const QRectF& normalized, float& xRadius, float& yRadius,
                        TCorners corners, TCornerType cornerType)
{
    if (cornerType != TCornerType::Round || corners != AllCorners)
        return false;
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    LimitRadii(normalized, xRadius, yRadius);
    return xRadius > 0 && yRadius > 0;
}

// Whether a fill of the rectangle covers whole device pixels only: square
// corners (no radius left after limiting, or no shaped corner), a solid
// brush, a raster device, a plain offset from the painter to the device and
// edges on pixel boundaries. Every pixel is then either wholly inside or
// wholly outside, and the raster engine's rectangle fill sets the same
// pixels to the same values as filling the path would, without building and
// scan-converting the path (most of the cost of a square box).
bool IsPixelAlignedSquareRect(QPainter& painter, const QRectF& normalized, float xRadius, float yRadius,
                              TCorners corners, const TBrush& brush)
{
    if (brush.Kind() != TBrushKind::Solid)
        return false;
    LimitRadii(normalized, xRadius, yRadius);
    if (xRadius > 0 && yRadius > 0 && corners != TCorners())
        return false;
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    const QTransform toDevice = painter.combinedTransform();
    if (toDevice.type() > QTransform::TxTranslate)
        return false;
    const QRectF device = normalized.translated(toDevice.dx(), toDevice.dy());
    const auto whole = [](qreal v) { return std::isfinite(v) && v == std::round(v); };
    return whole(device.left()) && whole(device.top()) && whole(device.right()) && whole(device.bottom());
}

} // namespace

void TCanvas::FillRect(const QRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity,
                       const TBrush& brush, TCornerType cornerType)
{
    const QRectF r = rect.normalized();
    if (IsPixelAlignedSquareRect(FPainter, r, xRadius, yRadius, corners, brush)) {
        PaintAlignedFill(r, opacity, brush);
        return;
    }
    if (IsPlainRoundedRect(FPainter, r, xRadius, yRadius, corners, cornerType)) {
        PaintFillWith([&] { FPainter.drawRoundedRect(r, xRadius, yRadius); }, opacity, brush, r);
        return;
    }
    PaintFill(RectPath(rect, xRadius, yRadius, corners, cornerType), opacity, brush, r);
}

void TCanvas::DrawRect(const QRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity,
                       const TStrokeBrush& stroke, TCornerType cornerType)
{
    const QRectF r = rect.normalized();
    if (IsPlainRoundedRect(FPainter, r, xRadius, yRadius, corners, cornerType)) {
        PaintStrokeWith([&] { FPainter.drawRoundedRect(r, xRadius, yRadius); }, opacity, stroke, r);
        return;
    }
    PaintStroke(RectPath(rect, xRadius, yRadius, corners, cornerType), opacity, stroke, r);
}

void TCanvas::DrawRectSides(const QRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity,
                            TSides sides, const TStrokeBrush& stroke, TCornerType cornerType)
{
    if (sides == AllSides) {
        DrawRect(rect, xRadius, yRadius, corners, opacity, stroke, cornerType);
        return;
    }
    const QRectF r = rect.normalized();
    LimitRadii(r, xRadius, yRadius);
    const auto geometry = Corners(r, xRadius, yRadius, corners);
    // Side i runs from corner i to corner i + 1, clockwise from the top.
    const TSide order[4] = {TSide::Top, TSide::Right, TSide::Bottom, TSide::Left};
    auto drawn = [&](int side) { return sides.testFlag(order[(side + 4) % 4]); };
    // Start after an undrawn side, so that each run of adjacent sides becomes
    // one figure whose joins are mitred rather than capped.
    int first = 0;
    while (first < 4 && drawn(first - 1))
        ++first;
    QPainterPath path;
    for (int step = 0; step < 4; ++step) {
        const int side = (first + step) % 4;
        if (!drawn(side))
            continue;
        const TCornerGeometry& end = geometry[(side + 1) % 4];
        if (!drawn(side - 1))
            path.moveTo(geometry[side].Corner);
        const bool endCorner = drawn(side + 1);
        path.lineTo(endCorner ? end.A : end.Corner);
        if (endCorner)
            AddCorner(path, end, cornerType);
    }
    PaintStroke(path, opacity, stroke, r);
}

// ---- TCanvas: ellipses, arcs, lines, polygons, paths ----

void TCanvas::FillEllipse(const QRectF& rect, float opacity)
{
    FillEllipse(rect, opacity, FFill);
}

void TCanvas::FillEllipse(const QRectF& rect, float opacity, const TBrush& brush)
{
    QPainterPath path;
    path.addEllipse(rect);
    PaintFill(path, opacity, brush, rect.normalized());
}

void TCanvas::DrawEllipse(const QRectF& rect, float opacity, const TStrokeBrush& stroke)
{
    QPainterPath path;
    path.addEllipse(rect);
    PaintStroke(path, opacity, stroke, rect.normalized());
}

namespace {

QRectF ArcBounds(QPointF center, QPointF radius)
{
    return QRectF(center - radius, center + radius).normalized();
}

// Qt measures arc angles counter-clockwise; ours grow clockwise on screen.
QPainterPath ArcPath(QPointF center, QPointF radius, float startAngle, float sweepAngle)
{
    QPainterPath path;
    const QRectF bounds = ArcBounds(center, radius);
    path.arcMoveTo(bounds, -startAngle);
    path.arcTo(bounds, -startAngle, -sweepAngle);
    return path;
}

} // namespace

void TCanvas::DrawArc(QPointF center, QPointF radius, float startAngle, float sweepAngle, float opacity,
                      const TStrokeBrush& stroke)
{
    PaintStroke(ArcPath(center, radius, startAngle, sweepAngle), opacity, stroke, ArcBounds(center, radius));
}

void TCanvas::DrawLine(QPointF from, QPointF to, float opacity)
{
    DrawLine(from, to, opacity, FStroke);
}

void TCanvas::DrawLine(QPointF from, QPointF to, float opacity, const TStrokeBrush& stroke)
{
    QPainterPath path(from);
    path.lineTo(to);
    PaintStroke(path, opacity, stroke, QRectF(from, to).normalized());
}

void TCanvas::FillPolygon(const QPolygonF& polygon, float opacity, const TBrush& brush)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    PaintFill(path, opacity, brush, polygon.boundingRect());
}

void TCanvas::DrawPolygon(const QPolygonF& polygon, float opacity, const TStrokeBrush& stroke)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    PaintStroke(path, opacity, stroke, polygon.boundingRect());
}

void TCanvas::FillPath(const QPainterPath& path, float opacity, const TBrush& brush)
{
    PaintFill(path, opacity, brush, path.boundingRect());
}

void TCanvas::DrawPath(const QPainterPath& path, float opacity, const TStrokeBrush& stroke)
{
    PaintStroke(path, opacity, stroke, path.boundingRect());
}

void TCanvas::FillPath(const TPathData& path, float opacity, const TBrush& brush)
{
    FillPath(path.Path(), opacity, brush);
}

void TCanvas::DrawPath(const TPathData& path, float opacity, const TStrokeBrush& stroke)
{
    DrawPath(path.Path(), opacity, stroke);
}

// ---- TCanvas: text ----

void TCanvas::FillText(const QRectF& rect, const QString& text, bool wordWrap, float opacity, TFillTextFlags flags,
                       TTextAlign horzAlign, TTextAlign vertAlign, TTextTrimming trimming)
{
    if (text.isEmpty() || opacity <= 0 || !FFill.IsVisible())
        return;
    const QFont& font = PaintFont();
    const bool rightToLeft = flags.testFlag(TFillTextFlag::RightToLeft);
    const std::shared_ptr<TLaidOutText> laidOut =
        LaidOutText({text, font, rect.width(), rect.height(), wordWrap, trimming, rightToLeft});
    const TTextBlock& block = laidOut->Block;
    const TTextAlign horizontal = Mirrored(horzAlign, flags);
    const QTextOption option = LineOption(rightToLeft);

    const TPenBrushOpacity kept(FPainter);
    FPainter.setOpacity(FPainter.opacity() * std::min(opacity, 1.0f));
    FPainter.setPen(QPen(FFill.ToQBrush(rect), 0));
    const qreal top = rect.top() + AlignOffset(vertAlign, rect.height(), block.Height());
    const auto [first, end] = PaintableLines(FPainter, top, block);
    for (size_t i = first; i < end; ++i) {
        const TTextLine& line = block.Lines[i];
        const qreal x = rect.left() + AlignOffset(horizontal, rect.width(), line.Width);
        PaintTextLine(FPainter, *laidOut, i, font, option, QPointF(x, top + block.LineHeight * qreal(i)));
    }
}

// Texts painted one after another mostly share their font (a page's
// captions, a table's cells): the Qt font is made again only when the
// canvas's font changes.
const QFont& TCanvas::PaintFont()
{
    if (!FPaintFontOf || !(*FPaintFontOf == FFont)) {
        FPaintFont = FFont.ToQFont();
        FPaintFontOf = FFont;
    }
    return FPaintFont;
}

float TCanvas::TextWidth(const QString& text) const
{
    return TextWidth(FFont, text);
}

float TCanvas::TextHeight(const QString& text) const
{
    return TextHeight(FFont, text);
}

float TCanvas::TextWidth(const TFont& font, const QString& text)
{
    return float(MeasuredText(text, font.ToQFont(), 0, false)->Block.Width());
}

float TCanvas::TextHeight(const TFont& font, const QString& text)
{
    const QFontMetricsF metrics(font.ToQFont(), TextDevice());
    return metrics.height() * std::max<qsizetype>(1, Paragraphs(text).size());
}

QRectF TCanvas::MeasureText(const TFont& font, const QRectF& rect, const QString& text, bool wordWrap,
                            TFillTextFlags flags, TTextAlign horzAlign, TTextAlign vertAlign)
{
    const std::shared_ptr<TLaidOutText> measured = MeasuredText(text, font.ToQFont(), rect.width(), wordWrap);
    const TTextBlock& block = measured->Block;
    const QSizeF size(block.Width(), block.Height());
    const qreal x = rect.left() + AlignOffset(Mirrored(horzAlign, flags), rect.width(), size.width());
    const qreal y = rect.top() + AlignOffset(vertAlign, rect.height(), size.height());
    return QRectF(QPointF(x, y), size);
}

// ---- TCanvas: bitmaps ----

void TCanvas::DrawBitmap(const QImage& bitmap, const QRectF& source, const QRectF& target, float opacity,
                         bool highSpeed)
{
    if (bitmap.isNull() || opacity <= 0 || source.isEmpty() || target.isEmpty())
        return;
    const qreal keptOpacity = FPainter.opacity();
    const bool keptSmooth = FPainter.testRenderHint(QPainter::SmoothPixmapTransform);
    FPainter.setOpacity(keptOpacity * std::min(opacity, 1.0f));
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform, !highSpeed);
    FPainter.drawImage(target, bitmap, source);
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform, keptSmooth);
    FPainter.setOpacity(keptOpacity);
}

void TCanvas::DrawNineGridBitmap(const QImage& bitmap, const QRectF& centre, int parts, bool drawWholeWhenSmaller,
                                 bool highSpeed, bool overlap, bool shrinkEdges, bool drawCentre,
                                 const QRectF& target, float opacity)
{
    if (bitmap.isNull())
        return;
    const qreal bw = bitmap.width();
    const qreal bh = bitmap.height();
    if (drawWholeWhenSmaller && target.width() < bw && target.height() < bh) {
        DrawBitmap(bitmap, bitmap.rect(), target, opacity, highSpeed);
        return;
    }
    const qreal fx = shrinkEdges && target.width() < bw ? target.width() / bw : 1;
    const qreal fy = shrinkEdges && target.height() < bh ? target.height() / bh : 1;
    // Cut positions: source columns 0 | centre.left | centre.right | width,
    // and where they land in the target.
    const QRectF cuts = centre.normalized();
    const qreal sx[4] = {0, std::clamp<qreal>(cuts.left(), 0, bw), std::clamp<qreal>(cuts.right(), 0, bw), bw};
    const qreal sy[4] = {0, std::clamp<qreal>(cuts.top(), 0, bh), std::clamp<qreal>(cuts.bottom(), 0, bh), bh};
    const qreal dx[4] = {target.left(), target.left() + sx[1] * fx, target.right() - (bw - sx[2]) * fx,
                         target.right()};
    const qreal dy[4] = {target.top(), target.top() + sy[1] * fy, target.bottom() - (bh - sy[2]) * fy,
                         target.bottom()};
    auto cell = [&](int column, int row) {
        const QRectF source(QPointF(sx[column], sy[row]), QPointF(sx[column + 1], sy[row + 1]));
        QRectF destination(QPointF(dx[column], dy[row]), QPointF(dx[column + 1], dy[row + 1]));
        if (overlap) {
            // The centre grows into the four edges, an edge along its length
            // into its corners; the later layer covers the growth, so only
            // the seams of fractional cut positions get filled.
            if (column == 1)
                destination.adjust(-1, 0, 1, 0);
            if (row == 1)
                destination.adjust(0, -1, 0, 1);
        }
        DrawBitmap(bitmap, source, destination, opacity, highSpeed);
    };
    // Stretched parts first, so the unscaled corners stay crisp on top.
    if (drawCentre)
        cell(1, 1);
    if (parts & ngTop)
        cell(1, 0);
    if (parts & ngBottom)
        cell(1, 2);
    if (parts & ngLeft)
        cell(0, 1);
    if (parts & ngRight)
        cell(2, 1);
    if (parts & ngTop) {
        cell(0, 0);
        cell(2, 0);
    }
    if (parts & ngBottom) {
        cell(0, 2);
        cell(2, 2);
    }
}

// Slices run along the bitmap's width (its height when vertical); each is
// drawn with the fast interpolation:
// - cutA == -1: the whole bitmap stretched into the target;
// - cutA < cutB: [0, A) at natural size at the start, [B, end) at natural
//   size at the end, [A, B) stretched between them overlapping each by one
//   pixel;
// - cutA >= cutB: two slices cut at A; the one at the anchored end keeps its
//   natural size and the other stretches over the rest.
// An empty target width or height takes the bitmap's.
void TCanvas::DrawThreeSliceBitmap(const QImage& bitmap, QRectF target, bool anchorAtEnd, float opacity,
                                   bool vertical, int cutB, int cutA)
{
    if (bitmap.isNull())
        return;
    if (target.width() == 0)
        target.setWidth(bitmap.width());
    if (target.height() == 0)
        target.setHeight(bitmap.height());
    if (cutA == -1) {
        DrawBitmap(bitmap, bitmap.rect(), target, opacity, true);
        return;
    }
    const qreal length = vertical ? bitmap.height() : bitmap.width();
    const qreal a = std::clamp<qreal>(cutA, 0, length);
    const qreal b = std::clamp<qreal>(cutB, 0, length);
    const qreal start = vertical ? target.top() : target.left();
    const qreal end = vertical ? target.bottom() : target.right();
    // Draws source [from, to) along the length into target [at, until).
    auto slice = [&](qreal from, qreal to, qreal at, qreal until) {
        if (to <= from || until <= at)
            return;
        const QRectF source = vertical ? QRectF(0, from, bitmap.width(), to - from)
                                       : QRectF(from, 0, to - from, bitmap.height());
        const QRectF destination = vertical ? QRectF(target.left(), at, target.width(), until - at)
                                            : QRectF(at, target.top(), until - at, target.height());
        DrawBitmap(bitmap, source, destination, opacity, true);
    };
    if (a < b) {
        slice(a, b, start + a - 1, end - (length - b) + 1);
        slice(0, a, start, start + a);
        slice(b, length, end - (length - b), end);
    } else if (anchorAtEnd) {
        slice(0, a, start, end - (length - a));
        slice(a, length, end - (length - a), end);
    } else {
        slice(a, length, start + a, end);
        slice(0, a, start, start + a);
    }
}

} // namespace Fmx
