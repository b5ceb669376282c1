/*
 * Paints splitter bars, scroll bars and a group box as flat pictures in the component's own
 * coordinates. The constructors set the start size and, for the bars, the one direction in which
 * they can be resized; the geometry is worked out afresh from the current size. Const methods such
 * as GripSquares, ThumbRect and FramePath give that geometry to callers, so they and the drawing
 * have to stay in step. The vertical scroll bar inherits the horizontal one's progress, its
 * storage and DrawContent, and overrides the thumb and the painter.
 */
#include "model/components/kinds/containers/UVellComExtsLayout.h"

#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/core/UVellTextDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Fmx::TAlphaColor LineColor = 0xFF666666;

Fmx::TStrokeBrush SolidLine()
{
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, LineColor);
    stroke.SetThickness(1);
    return stroke;
}

// Three 2 x 2 squares from p, each step apart, on whole pixels.
QList<QRectF> Grip(QPointF p, QPointF step)
{
    QList<QRectF> squares;
    for (int i = 0; i < 3; ++i) {
        const QPointF at = p + step * i;
        // Halves go to the even neighbour in the default rounding mode, so 84.5 lands on 84 and
        // 89.5 on 90.
        squares << QRectF(std::nearbyint(at.x()), std::nearbyint(at.y()), 2, 2);
    }
    return squares;
}

void FillSquares(Fmx::TCanvas& canvas, const QList<QRectF>& squares)
{
    const Fmx::TBrush fill(Fmx::TBrushKind::Solid, LineColor);
    for (const QRectF& square : squares)
        canvas.FillRect(square, 0, 0, Fmx::AllCorners, 1, fill);
}

} // namespace

// ---------------------------------------------------------------- splitters

TVellHSplitter::TVellHSplitter(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetSize(QSizeF(180, 10));
    SetSizeModes({TComSizeMode::SmHori});
}

QList<QRectF> TVellHSplitter::GripSquares() const
{
    const QRectF r = LocalRect().adjusted(0.5, 1.5, -0.5, -1.5);
    // The three squares span 12 pixels, so starting 6 before the centre puts them in the middle:
    // at 180 x 10 they start at x 84, 89 and 94, with y 4.
    return Grip(r.center() + QPointF(-6, -1), QPointF(5, 0));
}

void TVellHSplitter::DrawContent(Fmx::TCanvas& canvas)
{
    // At height 10 the lines lie at y 1.5 and 8.5, so each one-pixel stroke fills a single pixel
    // row.
    const QRectF r = LocalRect().adjusted(0.5, 1.5, -0.5, -1.5);
    const Fmx::TStrokeBrush stroke = SolidLine();
    canvas.DrawLine(r.topLeft(), r.topRight(), 1, stroke);
    canvas.DrawLine(r.bottomLeft(), r.bottomRight(), 1, stroke);
    FillSquares(canvas, GripSquares());
}

TVellVSplitter::TVellVSplitter(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetSize(QSizeF(10, 180));
    SetSizeModes({TComSizeMode::SmVert});
}

QList<QRectF> TVellVSplitter::GripSquares() const
{
    const QRectF r = LocalRect().adjusted(1.5, 0.5, -1.5, -0.5);
    // The horizontal grip with its axes swapped: 10 x 180 gives x 4 and y 84, 89 and 94.
    return Grip(r.center() + QPointF(-1, -6), QPointF(0, 5));
}

void TVellVSplitter::DrawContent(Fmx::TCanvas& canvas)
{
    const QRectF r = LocalRect().adjusted(1.5, 0.5, -1.5, -0.5);
    const Fmx::TStrokeBrush stroke = SolidLine();
    canvas.DrawLine(r.topLeft(), r.bottomLeft(), 1, stroke);
    canvas.DrawLine(r.topRight(), r.bottomRight(), 1, stroke);
    FillSquares(canvas, GripSquares());
}

// ---------------------------------------------------------------- scroll bars

TVellHorizontalScrollBar::TVellHorizontalScrollBar(IVellGroup* AParentGroup, const QString& AComTypeID,
                                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetComMinSize(QSizeF(44, 14));
    SetWidth(200);
    SetHeight(ComMinSize().height());
    SetSizeModes({TComSizeMode::SmHori});
}

// Takes over the values and not the pointer, which lets XMLToProperty pass a local. A change made
// through the pointer from Progress() does not come by here, nor by this repaint request.
void TVellHorizontalScrollBar::SetProgress(TRange* value)
{
    FProgress.CopyFrom(value);
    RepaintCom();
}

QRectF TVellHorizontalScrollBar::ThumbRect() const
{
    return HorizontalScrollThumb(LocalRect(), FProgress.Value());
}

void TVellHorizontalScrollBar::DrawContent(Fmx::TCanvas& canvas)
{
    DrawScrollBar(canvas, LocalRect(), FProgress.Value(), 1);
}

void TVellHorizontalScrollBar::DrawScrollBar(Fmx::TCanvas& canvas, const QRectF& rect, float progress, float opacity)
{
    DrawHorizontalScrollBar(canvas, rect, progress, opacity);
}

void TVellHorizontalScrollBar::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("progress", FProgress.Value());
}

void TVellHorizontalScrollBar::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    // Only the value is stored in the XML; limits and frequency are kept from the current range.
    TRange progress(ReadXmlPropFloat("progress"), FProgress.Min(), FProgress.Max(),
                    FProgress.Frequency());
    SetProgress(&progress);
}

TVellVerticalScrollbar::TVellVerticalScrollbar(IVellGroup* AParentGroup, const QString& AComTypeID,
                                               IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellHorizontalScrollBar(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Replaces the set-up the base constructor has just made. The minimum comes first because the
    // width below is read from it: the horizontal minimum would give 44 instead of 14.
    SetComMinSize(QSizeF(14, 45));
    SetHeight(200);
    SetWidth(ComMinSize().width());
    SetSizeModes({TComSizeMode::SmVert});
}

QRectF TVellVerticalScrollbar::ThumbRect() const
{
    return VerticalScrollThumb(LocalRect(), FProgress.Value());
}

void TVellVerticalScrollbar::DrawScrollBar(Fmx::TCanvas& canvas, const QRectF& rect, float progress, float opacity)
{
    DrawVerticalScrollBar(canvas, rect, progress, opacity);
}

// ---------------------------------------------------------------- group box

TVellGroupBox::TVellGroupBox(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Without items there is no selection: the index reads back as -1, so
    // it starts there and a saved component reads back unchanged.
    SetSelectedIndex(SelectedIndex());
    FIsAutoDrawlSkin = false;
    FIsSnapAlignInnerRect = true;
    ResetTextToTypeID();
    SetSize(QSizeF(200, 170));
}

// The caption names the kind in every language, unlike most text kinds,
// which show their type id outside Chinese.
void TVellGroupBox::ResetTextToTypeID()
{
    FText = Model() ? Model()->GetDisplayName() : TypeID();
}

QRectF TVellGroupBox::GetSnapAlignInnerRect() const
{
    IVellPageWorker* worker = PageWorker();
    // Without a page worker the base rectangle is used as it is; a margin of 10 takes 20 off its
    // width and height.
    const qreal margin = worker ? worker->SnapAlignMargin() : 0;
    return TVellTextComponent::GetSnapAlignInnerRect().adjusted(margin, margin, -margin, -margin);
}

QSizeF TVellGroupBox::CaptionTextSize() const
{
    const Fmx::TFont font = TextFont();
    return QSizeF(std::ceil(Fmx::TCanvas::TextWidth(font, FText)), std::ceil(Fmx::TCanvas::TextHeight(font, FText)));
}

// For a 200 x 170 box with a caption 60 wide and 17.2 high, d is 8, the top edge lies at y 8.5 and
// the gap runs from 15 to 0.5 + 60 + 21 = 81.5. CaptionRect sets the text from 18 to 78, so the
// 15, 18 and 21 belong together.
QPainterPath TVellGroupBox::FramePath() const
{
    const QSizeF text = CaptionTextSize();
    // The same formula as in DrawContent, from the height before rounding up, so that fill and
    // frame begin together.
    const qreal d = std::floor(Fmx::TCanvas::TextHeight(TextFont(), FText) / 2);
    const QRectF f = QRectF(0, d, Width(), Height() - d).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path(QPointF(15, f.top()));
    path.lineTo(f.left(), f.top());
    path.lineTo(f.left(), f.bottom());
    path.lineTo(f.right(), f.bottom());
    path.lineTo(f.right(), f.top());
    path.lineTo(std::min(f.right(), f.left() + text.width() + 21), f.top());
    return path;
}

QRectF TVellGroupBox::CaptionRect() const
{
    const QSizeF text = CaptionTextSize();
    // In a box 200 wide, a caption of 186 gives 201 and the rectangle ends at 200; one of 60 ends
    // at 78.
    const qreal right = text.width() + 15 > Width() ? Width() : text.width() + 18;
    return QRectF(QPointF(18, 0), QPointF(right, std::min<qreal>(text.height(), Height())));
}

void TVellGroupBox::DrawContent(Fmx::TCanvas& canvas)
{
    const qreal d = std::floor(Fmx::TCanvas::TextHeight(TextFont(), FText) / 2);
    // The fill starts at d, so the upper half of the caption stands above the coloured area.
    canvas.FillRect(QRectF(QPointF(0, d), QPointF(Width(), Height())), 0, 0, Fmx::AllCorners, 1,
                    Fmx::TBrush(Fmx::TBrushKind::Solid, Color()));
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, BorderColor());
    stroke.SetThickness(1);
    canvas.DrawPath(FramePath(), 1, stroke);
    ApplyCanvasFont(canvas);
    // A caption wider than the box is cut at its right edge.
    const int state = canvas.SaveState();
    // The clip lasts until RestoreState, so the caption has to be drawn between the two.
    canvas.IntersectClipRect(LocalRect());
    canvas.FillText(CaptionRect(), FText, false, 1, {}, Fmx::TTextAlign::Leading, Fmx::TTextAlign::Center);
    canvas.RestoreState(state);
}

void RegisterLayoutKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "HSplitter", TVellHSplitter);
    PLV_COM_DEFAULTS(registry, "HSplitter");
    PLV_COM_KIND(registry, "VSplitter", TVellVSplitter);
    PLV_COM_DEFAULTS(registry, "VSplitter");
    PLV_COM_KIND(registry, "HorizontalScrollBar", TVellHorizontalScrollBar);
    // The name must match the one in PropertyToXML, which the vertical kind inherits.
    PLV_COM_DEFAULTS(registry, "HorizontalScrollBar", {"progress", "0"});
    PLV_COM_KIND(registry, "VerticalScrollbar", TVellVerticalScrollbar);
    PLV_COM_DEFAULTS(registry, "VerticalScrollbar", {"progress", "0"});
    PLV_COM_KIND(registry, "GroupBox", TVellGroupBox, "Color", "Text", "BorderColor");
    PLV_COM_DEFAULTS(registry, "GroupBox");
}
