/*
 * Implements the annotation kinds placed on a page: a sticky note, a call-out, two braces with
 * text, and two marks that are only a picture. The text kinds build their shapes from the current
 * size at each draw and then write their text through one shared helper. The note and the braces
 * also save one property of their own after the base class has saved its share, and read it back
 * in the same order. RegisterCommentKinds at the end ties each type name to its class and default
 * properties.
 */
#include "model/components/kinds/shapes/UVellComExtsComments.h"

#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComModelsPictures.h"
#include "model/components/core/UVellPageWorkerLayer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Fmx::TAlphaColor TapeColor = 0xFFF95555;
// The width of the brace strip, and the half width of its tip.
constexpr qreal BraceStrip = 15;
constexpr qreal TipHalf = 6;
// Where the text starts beside the brace.
constexpr qreal BraceTextGap = 18;

// The component's font has to be on the canvas before the text is drawn, since FillText takes no
// font of its own.
void FillWrappedText(Fmx::TCanvas& canvas, const TVellTextComponent& com, const QRectF& rect,
                     Fmx::TTextAlign horz, Fmx::TTextAlign vert)
{
    com.ApplyCanvasFont(canvas);
    canvas.FillText(rect, com.Text(), com.TextWordwrap(), 1, {}, horz, vert);
}

// The line is one pixel thick; the brace paths keep their straight runs on half-pixel coordinates
// so that it covers one row or column of pixels instead of blurring over two.
void StrokeBrace(Fmx::TCanvas& canvas, const QPainterPath& path, Fmx::TAlphaColor color)
{
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, color);
    stroke.SetThickness(1);
    canvas.DrawPath(path, 1, stroke);
}

// Skins whose catalogue entry lists no picture show the wireframe one: these
// marks are nothing but their picture.
void DrawWireframePicture(Fmx::TCanvas& canvas, const QRectF& rect, const QString& name)
{
    // The folder is fixed to the wireframe skin and does not depend on the skin of the component
    // being drawn.
    const QImage picture =
        TryLoadComPicture(ComPicturesFolder(TVellComponentSkinType::McWireframe) + QLatin1Char('/') + name);
    // If the picture cannot be loaded nothing is painted and the area stays as it was.
    if (!picture.isNull())
        canvas.DrawBitmap(picture, QRectF(QPointF(), picture.size()), rect, 1);
}

QString BraceDefaultText()
{
    return MessageText(TVellMessageID::msgComDefaultTextHcurly);
}

} // namespace

// ---------------------------------------------------------------- sticky note

TVellStickyNote::TVellStickyNote(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                 int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Without items there is no selection: the index reads back as -1, so
    // it starts there and a saved component reads back unchanged.
    SetSelectedIndex(SelectedIndex());
    FIsAutoDrawlSkin = false;
    SetColor(0xFFF1C232);
    if (Model()) {
        // Without a page layer there is no document to ask, so the desktop width is measured.
        const int measured = Model()->GetMeasureWidthByPlatform(
            APageLayer ? APageLayer->GetPageDocumentPlatform() : TVellPlatform::MtDesktop);
        // TapeRect divides by FInitialWidth, so a width of zero or less must not replace its
        // starting value.
        if (measured > 0)
            FInitialWidth = float(measured);
    }
    SetSize(QSizeF(109, 123));
    ResetTextToTypeID();
}

void TVellStickyNote::ResetTextToTypeID()
{
    // The display name is used only when the locale is Chinese and a model exists; in every other
    // case the text is the type ID.
    FText = LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese && Model() ? Model()->GetDisplayName()
                                                                                            : TypeID();
}

QRectF TVellStickyNote::TapeRect() const
{
    if (!FIsShowTabBar)
        return {};
    const qreal W = Width();
    // The tape is 43 pixels wide at the initial width and scales with the note. With an initial
    // width of 100 and a note 200 wide it is 86 wide and runs from 57 to 143.
    const qreal t = W * 43 / FInitialWidth;
    // The limits keep the tape inside the note, both when the scaled width is greater than the
    // note's and when the note is lower than 22 pixels.
    return QRectF(QPointF(std::max((W - t) / 2, 0.0), 0), QPointF(std::min((W + t) / 2, W), std::min<qreal>(Height(), 22)));
}

QRectF TVellStickyNote::SheetRect() const
{
    // The sheet begins at 11, half the tape's 22 pixels, so the tape sticks out above its top edge
    // by half. Without a tape the sheet fills the whole control.
    return FIsShowTabBar ? QRectF(QPointF(0, 11), QPointF(Width(), Height())) : LocalRect();
}

QRectF TVellStickyNote::TextRect() const
{
    // With the tape shown, the text starts 10 pixels below its lower end, 22 + 10 = 32; without
    // it, the same 10 pixels are counted from the top.
    return QRectF(QPointF(12, FIsShowTabBar ? 32 : 10), QPointF(Width() - 12, Height() - 6));
}

void TVellStickyNote::DrawContent(Fmx::TCanvas& canvas)
{
    // The order matters: the tape has to cover the upper edge of the sheet, and the text goes on
    // last.
    canvas.FillRect(SheetRect(), 0, 0, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, Color()));
    if (FIsShowTabBar)
        canvas.FillRect(TapeRect(), 0, 0, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, TapeColor));
    FillWrappedText(canvas, *this, TextRect(), HoriAlignToTextAlign(TextHAlign()), Fmx::TTextAlign::Leading);
}

void TVellStickyNote::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    // This key must stay the same as the one in XMLToProperty and in the registered defaults, or
    // saved notes lose the setting.
    WriteXmlPropBool("isShowTabBar", FIsShowTabBar);
}

void TVellStickyNote::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    SetIsShowTabBar(ReadXmlPropBool("isShowTabBar"));
}

// The note is itself the remark: it takes none of its own.
void TVellStickyNote::RefreshInspectorPropStates()
{
    // The base refresh runs first so that switching the remark off has the last word.
    TVellTextComponent::RefreshInspectorPropStates();
    EnablePropInInspector(QStringLiteral("RemarkText"), false);
}

// ---------------------------------------------------------------- call-out

TVellCallOut::TVellCallOut(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                           int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Without items there is no selection: the index reads back as -1, so
    // it starts there and a saved component reads back unchanged.
    SetSelectedIndex(SelectedIndex());
    FIsAutoDrawlSkin = false;
    SetSize(QSizeF(28, 28));
    SetComMinSize(QSizeF(24, 24));
    SetColor(0xFFFFCC00);
    ResetTextToTypeID();
}

void TVellCallOut::DrawContent(Fmx::TCanvas& canvas)
{
    const Fmx::TBrush fill(Fmx::TBrushKind::Solid, Color());
    // The rounded square has corners of radius 12; the other form is an ellipse that touches the
    // bounds, a circle at the default 28 by 28.
    if (IsRoundedSquare())
        canvas.FillRect(LocalRect(), 12, 12, Fmx::AllCorners, 1, fill);
    else
        canvas.FillEllipse(LocalRect(), 1, fill);
    // The text box is inset only at the left and top. At the default size it is 18 by 23 pixels.
    FillWrappedText(canvas, *this, QRectF(QPointF(10, 5), QPointF(Width(), Height())), Fmx::TTextAlign::Leading,
                    Fmx::TTextAlign::Leading);
}

// ---------------------------------------------------------------- horizontal brace

TVellHCurly::TVellHCurly(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Without items there is no selection: the index reads back as -1, so
    // it starts there and a saved component reads back unchanged.
    SetSelectedIndex(SelectedIndex());
    FIsAutoDrawlSkin = false;
    SetComMinSize(QSizeF(10, 10));
    SetTextHAlign(THoriAlign::HaCenter);
    SetColor(0xFF666666);
    SetHeight(DefaultInputHeight() + 12);
    SetWidth(180);
    ResetTextToTypeID();
}

void TVellHCurly::ResetTextToTypeID()
{
    // Despite the method's name, a brace starts with a message in the user's language and not with
    // its type ID.
    FText = BraceDefaultText();
}

QPainterPath TVellHCurly::BracePath() const
{
    const qreal W = Width(), H = Height();
    const bool top = FHCurlyDirection == TVellHCurlyDir::DrTop;
    // The brace takes a strip of at most 15 pixels along the top or bottom. The half-pixel inset
    // keeps the one pixel line inside the control.
    const QRectF s = (top ? QRectF(QPointF(0, 0), QPointF(W, std::min(H, BraceStrip)))
                          : QRectF(QPointF(0, std::max(H - BraceStrip, 0.0)), QPointF(W, H)))
                         .adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal h = s.height(), cx = s.center().x();
    // The middle line on a pixel's centre, half a pixel towards the edge.
    const qreal m = std::nearbyint(s.center().y()) + (top ? -0.5 : 0.5);
    // The ends of the brace lie on the outer edge of the control and the tip points inwards,
    // towards the text.
    const qreal edge = top ? s.top() : s.bottom();
    const qreal tip = top ? s.bottom() : s.top();
    QPainterPath path(QPointF(s.left(), edge));
    // Each end is a quarter bend with its control point in the corner. At full strip height h is
    // 14, so the bend is 7 pixels long on either axis.
    path.quadTo(QPointF(s.left(), m), QPointF(s.left() + h / 2, m));
    path.lineTo(cx - TipHalf, m);
    // The tip is a plain triangle: at width 180 the line leaves the middle at 84, reaches the tip
    // at 90 and returns at 96.
    path.lineTo(cx, tip);
    path.lineTo(cx + TipHalf, m);
    path.lineTo(s.right() - h / 2, m);
    path.quadTo(QPointF(s.right(), m), QPointF(s.right(), edge));
    return path;
}

QRectF TVellHCurly::TextRect() const
{
    // The text keeps 18 pixels clear: the 15 of the brace strip and a gap of 3.
    if (FHCurlyDirection == TVellHCurlyDir::DrTop)
        return QRectF(QPointF(0, BraceTextGap), QPointF(Width(), Height()));
    return QRectF(QPointF(0, 0), QPointF(Width(), Height() - BraceTextGap));
}

void TVellHCurly::DrawContent(Fmx::TCanvas& canvas)
{
    StrokeBrace(canvas, BracePath(), Color());
    // The text is set against the brace's side, at the top below a top brace and at the bottom
    // above a bottom one. Horizontally it is centred whatever TextHAlign says.
    FillWrappedText(canvas, *this, TextRect(), Fmx::TTextAlign::Center,
                    FHCurlyDirection == TVellHCurlyDir::DrTop ? Fmx::TTextAlign::Leading : Fmx::TTextAlign::Trailing);
}

void TVellHCurly::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropString("direction", EnumToText(FHCurlyDirection));
}

void TVellHCurly::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    // The local starts at the same direction that RegisterCommentKinds gives as the default; keep
    // the two in step.
    TVellHCurlyDir direction = TVellHCurlyDir::DrTop;
    EnumFromText(ReadXmlPropString("direction"), direction);
    SetHCurlyDirection(direction);
}

// ---------------------------------------------------------------- vertical brace

TVellVCurly::TVellVCurly(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Without items there is no selection: the index reads back as -1, so
    // it starts there and a saved component reads back unchanged.
    SetSelectedIndex(SelectedIndex());
    FIsAutoDrawlSkin = false;
    SetComMinSize(QSizeF(10, 10));
    SetColor(0xFF666666);
    SetTextHAlign(THoriAlign::HaCenter);
    SetSize(QSizeF(100, 180));
    ResetTextToTypeID();
}

void TVellVCurly::ResetTextToTypeID()
{
    FText = BraceDefaultText();
}

QPainterPath TVellVCurly::BracePath() const
{
    const qreal W = Width(), H = Height();
    const bool left = FVCurlyDirection == TVellVCurlyDir::DrLeft;
    // This is the horizontal brace with the axes swapped: the strip of at most 15 pixels lies
    // along the left or right side and the tip points sideways to the text. A change to one
    // BracePath usually belongs in the other as well.
    const QRectF s = (left ? QRectF(QPointF(0, 0), QPointF(std::min(W, BraceStrip), H))
                           : QRectF(QPointF(std::max(W - BraceStrip, 0.0), 0), QPointF(W, H)))
                         .adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal w = s.width(), cy = s.center().y();
    // On a control 100 wide, a left brace has its long line at x = 7.5 and its tip at 14.5; a
    // right brace has them at 92.5 and 85.5.
    const qreal m = std::nearbyint(s.center().x()) + (left ? -0.5 : 0.5);
    const qreal edge = left ? s.left() : s.right();
    const qreal tip = left ? s.right() : s.left();
    QPainterPath path(QPointF(edge, s.top()));
    path.quadTo(QPointF(m, s.top()), QPointF(m, s.top() + w / 2));
    path.lineTo(m, cy - TipHalf);
    path.lineTo(tip, cy);
    path.lineTo(m, cy + TipHalf);
    path.lineTo(m, s.bottom() - w / 2);
    path.quadTo(QPointF(m, s.bottom()), QPointF(edge, s.bottom()));
    return path;
}

QRectF TVellVCurly::TextRect() const
{
    // Only the brace's side gives up the 18 pixels; the text may run to the opposite edge of the
    // control.
    if (FVCurlyDirection == TVellVCurlyDir::DrLeft)
        return QRectF(QPointF(BraceTextGap, 0), QPointF(Width(), Height()));
    return QRectF(QPointF(0, 0), QPointF(Width() - BraceTextGap, Height()));
}

void TVellVCurly::DrawContent(Fmx::TCanvas& canvas)
{
    StrokeBrace(canvas, BracePath(), Color());
    // The text is drawn towards the brace and centred in height, level with the tip. The centred
    // TextHAlign set in the constructor plays no part in this drawing.
    FillWrappedText(canvas, *this, TextRect(),
                    FVCurlyDirection == TVellVCurlyDir::DrLeft ? Fmx::TTextAlign::Leading : Fmx::TTextAlign::Trailing,
                    Fmx::TTextAlign::Center);
}

void TVellVCurly::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropString("direction", EnumToText(FVCurlyDirection));
}

void TVellVCurly::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    // As with the horizontal brace, the starting value repeats the registered default, here
    // DrLeft.
    TVellVCurlyDir direction = TVellVCurlyDir::DrLeft;
    EnumFromText(ReadXmlPropString("direction"), direction);
    SetVCurlyDirection(direction);
}

// ---------------------------------------------------------------- pictures

TVellRedX::TVellRedX(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSize(QSizeF(120, 120));
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
}

void TVellRedX::DrawPlainSkin(Fmx::TCanvas& canvas)
{
    // The picture is drawn into the full bounds, so its proportions follow the size of the
    // component.
    DrawWireframePicture(canvas, LocalRect(), QStringLiteral("redx"));
}

TVellScratchOut::TVellScratchOut(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                 int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSize(QSizeF(265, 132));
}

void TVellScratchOut::DrawPlainSkin(Fmx::TCanvas& canvas)
{
    DrawWireframePicture(canvas, LocalRect(), QStringLiteral("scratchout"));
}

void RegisterCommentKinds(TVellComKindRegistry& registry)
{
    // The type names and property keys are stored as text, so renaming one breaks the link to
    // components already saved under it. The colours and HaCenter listed below repeat what the
    // constructors set, and both places have to change together.
    PLV_COM_KIND(registry, "StickyNote", TVellStickyNote, PLV_SHOWS_TEXT_BLOCK, "TextHAlignEnum");
    PLV_COM_DEFAULTS(registry, "StickyNote", {"color", "0xFFF1C232"}, {"isCommentCom", "True"},
                     {"textVAlign", "VaTop"}, {"isShowTabBar", "True"});
    PLV_COM_KIND(registry, "CallOut", TVellCallOut, PLV_SHOWS_TEXT_BLOCK);
    PLV_COM_DEFAULTS(registry, "CallOut", {"isCommentCom", "True"}, {"textVAlign", "VaTop"});
    PLV_COM_KIND(registry, "HCurly", TVellHCurly, PLV_SHOWS_TEXT_BLOCK);
    PLV_COM_DEFAULTS(registry, "HCurly", {"color", "0xFF666666"}, {"isCommentCom", "True"},
                     {"textAlign", "HaCenter"}, {"textVAlign", "VaTop"}, {"direction", "DrTop"});
    PLV_COM_KIND(registry, "VCurly", TVellVCurly, PLV_SHOWS_TEXT_BLOCK);
    PLV_COM_DEFAULTS(registry, "VCurly", {"color", "0xFF666666"}, {"isCommentCom", "True"},
                     {"textAlign", "HaCenter"}, {"textVAlign", "VaTop"}, {"direction", "DrLeft"});
    // The two picture marks derive from TVellComponent directly and have no text, so they are
    // registered without the text block option.
    PLV_COM_KIND(registry, "RedX", TVellRedX);
    PLV_COM_DEFAULTS(registry, "RedX", {"isCommentCom", "True"});
    PLV_COM_KIND(registry, "ScratchOut", TVellScratchOut);
    PLV_COM_DEFAULTS(registry, "ScratchOut", {"isCommentCom", "True"});
}
