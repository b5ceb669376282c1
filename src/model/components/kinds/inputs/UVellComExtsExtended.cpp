/*
 * Implements a set of form-like component kinds that paint themselves with plain canvas shapes,
 * text and model pictures. Constructors set the starting state, and every DrawContent here calls
 * its base first and then paints from back to front, so later shapes cover earlier ones. Progress
 * and thickness values pass through ClampedToRange both when set and when loaded, because the
 * drawing code does not check their upper limits again. RegisterExtendedKinds ties the classes to
 * their kind names and lists default values in stored text form, which have to stay in step with
 * the constructors and the XML methods.
 */
#include "model/components/kinds/inputs/UVellComExtsExtended.h"

#include "base/core/Error.h"
#include "base/utils/UXmlHelpers.h"
#include "platform/fmx/TCanvas.h"
#include "platform/rtl/TRounding.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComExtsItemSupport.h"
#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellGroupIntf.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The page's root group size, for kinds that cover the page; fallback when
// the component is not on a page yet.
QSizeF RootGroupSizeOr(TVellComponent& com, QSizeF fallback)
{
    // Looking up the group can throw while the component has no page; that case ends in the
    // fallback, as does a root that has no size yet.
    try {
        const TVellComponent& root = com.GetGroupGroup().GroupCom();
        if (root.Width() > 0 && root.Height() > 0)
            return {root.Width(), root.Height()};
    } catch (const EKarvexError&) {
    }
    return fallback;
}

// A stored number that becomes geometry: never NaN, never outside the range.
float ClampedToRange(float value, const TRange& range)
{
    // This test has to come first, because std::clamp hands a NaN straight back. With TRange(30,
    // 0, 100, 10), 140 becomes 100 and -5 becomes 0, but NaN and both infinities become 30.
    if (!std::isfinite(value))
        return range.Value();
    return std::clamp(value, range.Min(), range.Max());
}

} // namespace

// ---------------------------------------------------------------- hot spot

TVellHotSpot::TVellHotSpot(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                           int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetSize(QSizeF(48, 48));
}

void TVellHotSpot::RefreshInspectorPropStates()
{
    TVellComponent::RefreshInspectorPropStates();
    ShowPropInInspector(QStringLiteral("IsShow"), false, false);
    ShowPropInInspector(QStringLiteral("Alpha100"), false, false);
    ShowPropInInspector(QStringLiteral("IsCommentCom"), false, true);
}

void TVellHotSpot::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    // Only the editor shows where the area lies; running, it is invisible.
    if (IsPreview())
        return;
    // The colour's alpha of 0x20 is about 13 percent, so whatever lies under the hot spot stays
    // visible in the editor.
    canvas.FillRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, Opaque,
                    SolidFill(0x20FF0000));
}

// ---------------------------------------------------------------- link

TVellALink::TVellALink(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSelectedIndex(SelectedIndex());
    // Text, automatic sizing and underline are all set before the FitToText call below, which
    // measures the current text in the current font and does nothing while automatic sizing is
    // off.
    ResetTextToTypeID();
    SetSizeModes({});
    SetIsAutoSize(true);
    SetTextFontStyles(TFontStyle::fsUnderline);
    FitToText();
}

void TVellALink::ResetTextToTypeID()
{
    // Writes the field directly, so this line does not itself refit the link; the constructor
    // calls FitToText afterwards.
    FText = DisplayNameOrTypeID(*this);
}

void TVellALink::FitToText()
{
    if (!IsAutoSize())
        return;
    const Fmx::TFont font = TextFont();
    SetWidth(PaddedTextWidth(font, FText));
    // Rounding up keeps a fractional text height from cutting off the last row: 17.2 becomes 18.
    SetHeight(CeilF(Fmx::TCanvas::TextHeight(font, FText)));
}

void TVellALink::DoTextChanged()
{
    FitToText();
}

void TVellALink::DoAutoSizeChanged(bool value)
{
    TVellTextComponent::DoAutoSizeChanged(value);
    // An auto-sized link takes its size from the text and offers no size modes. Otherwise only the
    // horizontal mode is offered, and a locked link keeps the modes it has.
    if (value)
        SetSizeModes({});
    else if (!SizeLocked())
        SetSizeModes({TComSizeMode::SmHori});
}

void TVellALink::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    // FillText takes no font argument, so the font has to be on the canvas before the call.
    ApplyCanvasFont(canvas);
    canvas.FillText(LocalRect(), FText, false, Opaque, {}, HoriAlignToTextAlign(TextHAlign()),
                    Fmx::TTextAlign::Center);
}

void TVellALink::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    // Links with a repeat ID and links of fixed size keep the size they were loaded with.
    if (!RepeatID().isEmpty() || !IsAutoSize())
        return;
    // Stored with another font measure, the link keeps its aligned edge.
    const float oldWidth = float(GetXmlAttrInt(comNode, QStringLiteral("w"), 0));
    FitToText();
    // Needs both the old and the new width, so it follows the fit. A right-aligned link stored 100
    // wide that now measures 90 has to move right by 10 to keep its edge.
    KeepAutoSizeTextAnchor(*this, oldWidth);
}

// ---------------------------------------------------------------- modal screen

TVellModalScreen::TVellModalScreen(IVellGroup* AParentGroup, const QString& AComTypeID,
                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Black with an alpha of 0x66, which is 102 of 255 or 40 percent, dims what lies below instead
    // of hiding it.
    SetColor(0x66000000);
    FIsAutoDrawlSkin = false;
    // On mobile and pad pages the screen starts at the size of the page's root group; elsewhere,
    // or when that size cannot be had, it starts at 320 by 240.
    SetSize(IsMobileOrPadPage(*this) ? RootGroupSizeOr(*this, QSizeF(320, 240)) : QSizeF(320, 240));
}

void TVellModalScreen::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    // The see-through effect comes from the alpha in Color() alone, since the fill itself is drawn
    // at full opacity.
    canvas.FillRect(LocalRect(), 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
}

// ---------------------------------------------------------------- progress bar

TVellProgressBar::TVellProgressBar(IVellGroup* AParentGroup, const QString& AComTypeID,
                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetSize(QSizeF(100, 20));
}

void TVellProgressBar::SetProgress(TRange* value)
{
    FProgress.CopyFrom(value);
    // Clamped after the copy and against fixed limits, whatever range the caller's object carries,
    // because DrawContent treats the value as a share of 100.
    FProgress.SetValue(ClampedToRange(FProgress.Value(), TRange(30, 0, 100, 10)));
    RepaintCom();
}

void TVellProgressBar::SetBarStyle(TVellProgressStyle value)
{
    if (FStyle == value)
        return;
    FStyle = value;
    // The style decides which rows the inspector shows, so they are refreshed together with the
    // drawing.
    RefreshInspectorPropStates();
    RepaintCom();
}

void TVellProgressBar::RefreshInspectorPropStates()
{
    TVellComponent::RefreshInspectorPropStates();
    // The stripe style draws a repeated picture and uses neither the progress value nor the
    // indicator colour, so both rows are hidden for it.
    const bool bar = FStyle == TVellProgressStyle::MfBar;
    ShowPropInInspector(QStringLiteral("Progress"), bar, false);
    ShowPropInInspector(QStringLiteral("IndicatorColor"), bar, true);
}

void TVellProgressBar::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    const QRectF local = LocalRect();
    // A visible border takes one pixel on each side, and the fill or stripe must stay inside it.
    const QRectF inner = BorderVisible() ? local.adjusted(1, 1, -1, -1) : local;
    FillBoxBordered(canvas, local, FTrackColor, BorderVisible(), BorderColor());
    if (FStyle == TVellProgressStyle::MfStripe) {
        DrawStripe(canvas, inner);
        return;
    }
    const float value = FProgress.Value();
    // Zero draws no fill at all and 100 ends on the right edge of inner. Without a border, a bar
    // 100 wide at progress 30 is filled up to x = 30.
    if (value > 0)
        canvas.FillRect(QRectF(QPointF(inner.left(), inner.top()), QPointF(value / 100 * inner.right(), inner.bottom())),
                        0, 0, Fmx::AllCorners, Opaque, SolidFill(FIndicatorColor));
}

void TVellProgressBar::DrawStripe(Fmx::TCanvas& canvas, const QRectF& inner)
{
    const QImage thumb = ModelPicture(*this, 0);
    // Without a picture, or with no room inside the border, only the track painted by DrawContent
    // remains.
    if (thumb.isNull() || inner.width() <= 0 || inner.height() <= 0)
        return;
    const QRectF whole(QPointF(0, 0), thumb.size());
    // Counts the whole thumbs that fit. An inner width of 98 with a 40 wide thumb gives 2 and is
    // tiled; a 60 wide thumb gives 1 and is stretched once over the bar.
    const int n = int(inner.width() / thumb.width());
    if (n <= 1) {
        canvas.DrawBitmap(thumb, whole, inner, Opaque);
        return;
    }
    // One thumb stretched to the bar's height, repeated along it; made again
    // only when the height changes.
    const int height = int(Height());
    if (FTile.isNull() || FTile.height() != height) {
        // At least one row is kept because a QImage of zero height is null and cannot be painted
        // on.
        FTile = QImage(thumb.width(), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before a thumb with transparent
        // parts is drawn over it.
        FTile.fill(Qt::transparent);
        // The painter lives only in this block, so it has finished with FTile before the brush
        // takes the image.
        QPainter painter(&FTile);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), FTile.size()), thumb, whole);
    }
    Fmx::TBrush tiles(Fmx::TBrushKind::Bitmap, 0xFF000000);
    tiles.SetBitmap(FTile);
    tiles.SetBitmapWrap(Fmx::TWrapMode::Tile);
    canvas.FillRect(inner, 0, 0, Fmx::AllCorners, Opaque, tiles);
}

void TVellProgressBar::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("progress", FProgress.Value());
    WriteXmlPropString("barStyle", EnumToText(FStyle));
    // Widening to 64 bits keeps an opaque colour positive: 0xFFFFFFFF is handed on as 4294967295,
    // not as -1.
    WriteXmlPropInt("trackColor", qint64(FTrackColor));
    WriteXmlPropInt("indicatorColor", qint64(FIndicatorColor));
}

void TVellProgressBar::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    // A stored progress outside 0 to 100 would draw past the track.
    FProgress.SetValue(ClampedToRange(ReadXmlPropFloat("progress"), TRange(30, 0, 100, 10)));
    FStyle = EnumOrFirst<TVellProgressStyle>(ReadXmlPropString("barStyle"));
    // The mask keeps the low 32 bits, so a colour stored as a negative number is also understood:
    // -6710887 reads as 0xFF999999.
    SetTrackColor(Fmx::TAlphaColor(quint64(ReadXmlPropInt64("trackColor")) & 0xFFFFFFFFu));
    SetIndicatorColor(Fmx::TAlphaColor(quint64(ReadXmlPropInt64("indicatorColor")) & 0xFFFFFFFFu));
}

// ---------------------------------------------------------------- circular progress bar

TVellCircleProgresser::TVellCircleProgresser(IVellGroup* AParentGroup, const QString& AComTypeID,
                                             IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSelectedIndex(SelectedIndex());
    FIsAutoDrawlSkin = false;
    FIsProportionAlways = true;
}

void TVellCircleProgresser::SetProgress(TRange* value)
{
    FProgress.CopyFrom(value);
    // The sweep in DrawContent is computed straight from this value, so a number above 100 would
    // ask for more than a full circle.
    FProgress.SetValue(ClampedToRange(FProgress.Value(), TRange(70, 0, 100, 10)));
    RepaintCom();
}

void TVellCircleProgresser::SetThickness(TRange* value)
{
    FThickness.CopyFrom(value);
    // Thickness stays between 1 and 16, so 20 becomes 16, and a value that is not finite becomes
    // 5.
    FThickness.SetValue(ClampedToRange(FThickness.Value(), TRange(5, 1, 16, 1)));
    RepaintCom();
}

QString TVellCircleProgresser::Label() const
{
    // Only the label is rounded; the arc uses the exact value. At 72.6 the label reads 73% while
    // the arc covers 261.36 degrees.
    return QString::number(RoundEven(FProgress.Value())) + QLatin1Char('%');
}

void TVellCircleProgresser::RefreshInspectorPropStates()
{
    TVellTextComponent::RefreshInspectorPropStates();
    // The ring shows Label(), which is derived from the progress, so editing the text would change
    // nothing in the drawing.
    ShowPropInInspector(QStringLiteral("Text"), false, true);
}

void TVellCircleProgresser::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    const float thickness = FThickness.Value();
    // Centre and radius come from the width alone, so the ring fits only while the height equals
    // the width.
    const qreal r = RoundEven(Width() / 2);
    const QPointF centre(r, r);
    // The stroke is centred on its path, so the path lies half a thickness inside the edge. With a
    // width of 100 and a thickness of 5 the path radius is 47.5 and the stroke covers 45 to 50.
    const QPointF radius(r - thickness / 2, r - thickness / 2);
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, FTrackColor);
    stroke.SetThickness(thickness);
    stroke.SetCap(Fmx::TStrokeCap::Round);
    // The full track goes first; the indicator then covers part of it along the same path, with
    // the same thickness and caps.
    canvas.DrawArc(centre, radius, 0, 360, Opaque, stroke);
    stroke.SetColor(FIndicatorColor);
    // One percent is 3.6 degrees, so 70 sweeps 252 degrees and 100 closes the circle.
    canvas.DrawArc(centre, radius, 270, FProgress.Value() * 3.6f, Opaque, stroke);
    const qreal w = Width();
    ApplyCanvasFont(canvas);
    // The label gets the middle three quarters of the square, 12.5 to 87.5 on each axis at a width
    // of 100.
    canvas.FillText(QRectF(0.125 * w, 0.125 * w, 0.75 * w, 0.75 * w), Label(), false, Opaque, {},
                    Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
}

void TVellCircleProgresser::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    // The progress is stored as "value" here but as "progress" by the plain bar. The reader below
    // and the registered defaults rely on the same name.
    WriteXmlPropFloat("value", FProgress.Value());
    WriteXmlPropFloat("thickness", FThickness.Value());
    WriteXmlPropInt("indicatorColor", qint64(FIndicatorColor));
    WriteXmlPropInt("trackColor", qint64(FTrackColor));
}

void TVellCircleProgresser::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    // Stored values outside their ranges would draw past the ring.
    FProgress.SetValue(ClampedToRange(ReadXmlPropFloat("value"), TRange(70, 0, 100, 10)));
    FThickness.SetValue(ClampedToRange(ReadXmlPropFloat("thickness"), TRange(5, 1, 16, 1)));
    SetIndicatorColor(Fmx::TAlphaColor(quint64(ReadXmlPropInt64("indicatorColor")) & 0xFFFFFFFFu));
    SetTrackColor(Fmx::TAlphaColor(quint64(ReadXmlPropInt64("trackColor")) & 0xFFFFFFFFu));
}

// ---------------------------------------------------------------- colour picker

TVellColorPicker::TVellColorPicker(IVellGroup* AParentGroup, const QString& AComTypeID,
                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetSize(QSizeF(24, 24));
    SetColor(0xFF2B78E4);
}

void TVellColorPicker::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    // Length of the two short sides of the corner mark, and of the corner cut from the colour area
    // to make room for it.
    constexpr qreal c = 6;
    constexpr Fmx::TAlphaColor grey = 0xFF666666;
    const QRectF outline = LocalRect().adjusted(0.5, 0.5, -0.5, -0.5);
    canvas.DrawRect(outline, 0, 0, Fmx::AllCorners, Opaque, SolidStroke(grey));
    // At 24 by 24, R runs from 1 to 23 on both axes, and the mark is the triangle (23, 17), (23,
    // 23), (17, 23).
    const QRectF R = outline.adjusted(0.5, 0.5, -0.5, -0.5);
    canvas.FillPolygon(QPolygonF({{R.right(), R.bottom() - c}, R.bottomRight(), {R.right() - c, R.bottom()}}), Opaque,
                       SolidFill(grey));
    // One pixel inside the mark's diagonal, so that a thin gap shows.
    const QRectF S = R.adjusted(1, 1, -1, -1);
    // The colour area is a square without its lower right corner. At 24 by 24, S runs from 2 to 22
    // and the cut goes from (22, 16) to (16, 22), parallel to the mark's long side and about 1.4
    // pixels away from it.
    canvas.FillPolygon(QPolygonF({S.topLeft(), S.topRight(), {S.right(), S.bottom() - c}, {S.right() - c, S.bottom()},
                                  S.bottomLeft()}),
                       Opaque, SolidFill(Color()));
}

// ---------------------------------------------------------------- numeric stepper

TVellNumericStepper::TVellNumericStepper(IVellGroup* AParentGroup, const QString& AComTypeID,
                                         IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSelectedIndex(SelectedIndex());
    FIsAutoDrawlSkin = false;
    ResetTextToTypeID();
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    // The minimum width of 10 is less than the 20 that DrawContent reserves for the arrows, so the
    // drawing has to cope with having no text box.
    SetComMinSize(QSizeF(10, 16));
    SetSize(QSizeF(75, DefaultInputHeight()));
}

void TVellNumericStepper::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    // Width of the arrow strip at the right edge.
    constexpr qreal b = 20;
    const QRectF local = LocalRect();
    // White covers the whole component first; Color() is then laid over the text box only, so the
    // arrow strip stays white.
    canvas.FillRect(local, 0, 0, Fmx::AllCorners, Opaque, SolidFill(0xFFFFFFFF));
    // At 20 wide or less nothing is left for the box, and the drawing ends with the white ground
    // alone.
    const QRectF box = local.adjusted(0, 0, -b, 0);
    if (box.width() <= 0)
        return;
    canvas.FillRect(box, 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    if (BorderVisible()) {
        const QRectF shrunk = local.adjusted(0.5, 0.5, -0.5, -0.5);
        const Fmx::TStrokeBrush stroke = SolidStroke(BorderColor());
        canvas.DrawRect(shrunk, 0, 0, Fmx::AllCorners, Opaque, stroke);
        // The divider stands at the left side of the arrow strip: at a width of 75, shrunk ends at
        // 74.5 and the line is at 54.5. It is drawn only with the border.
        const qreal x = shrunk.right() - b;
        canvas.DrawLine(QPointF(x, shrunk.top() + 1), QPointF(x, shrunk.bottom() - 1), Opaque, stroke);
    }
    const QRectF text = box.adjusted(3, 3, -3, -3);
    // A box too small for the 3 pixel padding loses its text, but the arrows below are still
    // drawn.
    if (text.width() > 0 && text.height() > 0) {
        ApplyCanvasFont(canvas);
        canvas.FillText(text, FText, false, Opaque, {}, Fmx::TTextAlign::Trailing, Fmx::TTextAlign::Center);
    }
    // A 10 by 12 area centred in the arrow strip. At a width of 75 the strip runs from 55 to 75
    // and the arrows from 60 to 70.
    const QRectF G(Width() - (10 + b) / 2, (Height() - 12) / 2, 10, 12);
    if (G.left() <= 0)
        return;
    const qreal cx = G.center().x(), cy = G.center().y();
    const Fmx::TBrush arrow = SolidFill(0xFF666666);
    // Each arrow is 10 wide and 5 high, and stopping one pixel short of the middle leaves a gap of
    // two between them.
    canvas.FillPolygon(QPolygonF({{cx, G.top()}, {G.right(), cy - 1}, {G.left(), cy - 1}}), Opaque, arrow);
    canvas.FillPolygon(QPolygonF({{G.left(), cy + 1}, {G.right(), cy + 1}, {cx, G.bottom()}}), Opaque, arrow);
}

// ---------------------------------------------------------------- date-time picker

TVellDateTimePicker::TVellDateTimePicker(IVellGroup* AParentGroup, const QString& AComTypeID,
                                         IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSelectedIndex(SelectedIndex());
    FIsAutoDrawlSkin = false;
    ResetTextToTypeID();
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    SetComMinSize(QSizeF(10, 24));
    // Starts four times as wide as high, which leaves about three quarters of the width for the
    // text.
    SetSize(QSizeF(4 * DefaultInputHeight(), DefaultInputHeight()));
}

void TVellDateTimePicker::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    const QImage calendar = ModelPicture(*this, 0);
    // Everything below depends on the picture, so without it neither the box nor the text is drawn
    // here.
    if (calendar.isNull())
        return;
    const QRectF local = LocalRect();
    // The button is a square as high as the component, up to 64. At a height of 100 it is 64 high
    // and centred, from 18 to 82.
    const qreal s = std::min<qreal>(Height(), 64);
    QRectF button(QPointF(local.right() - s, (local.bottom() - s) / 2), QPointF(local.right(), (local.bottom() + s) / 2));
    // In a component narrower than the button the left edge stops at 0 and the picture is squeezed
    // into what is left.
    button.setLeft(std::max<qreal>(0, button.left()));
    // Lies under the picture, so transparent parts of the picture show white.
    canvas.FillRect(button.adjusted(1, 1, -1, -1), 0, 0, Fmx::AllCorners, Opaque, SolidFill(0xFFFFFFFF));
    canvas.DrawBitmap(calendar, QRectF(QPointF(0, 0), calendar.size()), button, Opaque);
    // Two pixels stay free between box and button: at 120 by 30 the box ends at 88 and the button
    // starts at 90.
    QRectF box(local.topLeft(), QPointF(local.right() - s - 2, local.bottom()));
    // In a narrow component the right edge would fall left of the left one; the box then shrinks
    // to zero width instead of turning inside out.
    box.setRight(std::max(box.left(), box.right()));
    canvas.FillRect(box, 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    // The frame is drawn without asking BorderVisible(), unlike the one of the numeric stepper.
    canvas.DrawRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, Opaque, SolidStroke(BorderColor()));
    // The side padding grows with the height: at 120 by 30 it is 7.5, and the text runs from 7.5
    // to 82.5.
    const qreal quarter = Height() / 4;
    ApplyCanvasFont(canvas);
    canvas.FillText(QRectF(QPointF(local.left() + quarter, local.top()), QPointF(local.right() - s - quarter, local.bottom())),
                    FText, false, Opaque, {}, Fmx::TTextAlign::Leading, Fmx::TTextAlign::Center);
}

void RegisterExtendedKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "HotSpot", TVellHotSpot);
    PLV_COM_DEFAULTS(registry, "HotSpot");
    // The defaults for automatic sizing and underline repeat what the TVellALink constructor sets,
    // so the two have to change together.
    PLV_COM_KIND(registry, "Link", TVellALink, "IsAutoSize", "TextHAlignEnum", "Text");
    PLV_COM_DEFAULTS(registry, "Link", {"isAutoSize", "True"}, {"textStyles", "[fsUnderline]"},
                     {"textVAlign", "VaTop"}, {"textColor", "0xFF0E6C9C"});
    PLV_COM_KIND(registry, "ModalScreen", TVellModalScreen, "Color");
    PLV_COM_DEFAULTS(registry, "ModalScreen", {"color", "0x66000000"});
    PLV_COM_KIND(registry, "ProgressBar", TVellProgressBar, PLV_SHOWS_BORDER);
    // The bar is no text component, but its files have always been written
    // against the text base's defaults as well as its own.
    PLV_COM_DEFAULTS(registry, "ProgressBar", {"textFontFamily", ""}, {"useDefaultTextSize", "True"},
                     {"textStyles", "[]"}, {"textAlign", "HaLeft"}, {"textVAlign", "VaMiddle"},
                     {"textColor", "0xFF000000"}, {"textSize", "12"}, {"selectedIndex", "0"},
                     {"selectedColor", "0xFF41C7DB"}, {"lineSpacingMultiple", "1"}, {"text", ""},
                     {"textWordWrap", "True"}, {"textPadding", "0"}, {"progress", "30"}, {"barStyle", "MfBar"},
                     {"indicatorColor", "0xFF999999"}, {"trackColor", "0xFFFFFFFF"});
    // The defaults 70 and 5 are also the values that ClampedToRange falls back to for this kind
    // when a number is not finite.
    PLV_COM_KIND(registry, "CircleProgressBar", TVellCircleProgresser, "Text", "Thickness");
    PLV_COM_DEFAULTS(registry, "CircleProgressBar", {"textVAlign", "VaTop"}, {"value", "70"}, {"thickness", "5"},
                     {"indicatorColor", "0xFF41C7DB"}, {"trackColor", "0xFFDDDDDD"});
    PLV_COM_KIND(registry, "ColorPicker", TVellColorPicker, "Color");
    PLV_COM_DEFAULTS(registry, "ColorPicker", {"color", "0xFF2B78E4"});
    PLV_COM_KIND(registry, "NumericStepper", TVellNumericStepper, PLV_SHOWS_BORDER, "Color", "Text");
    PLV_COM_DEFAULTS(registry, "NumericStepper", {"textVAlign", "VaTop"});
    PLV_COM_KIND(registry, "DateTimePicker", TVellDateTimePicker, "Color", "BorderColor", "Text");
    PLV_COM_DEFAULTS(registry, "DateTimePicker", {"textVAlign", "VaTop"});
}
