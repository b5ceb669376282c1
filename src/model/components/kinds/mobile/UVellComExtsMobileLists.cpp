/*
 * Lays out and draws four mobile components that show several text items, and registers them as
 * kinds. New text arrives in DoTextItemsChanged, which calls the base class first, falls back to a
 * default text for an empty value and rebuilds the item links. DrawContent then sizes FItemRects
 * to one entry per item, places the items from FTextItemsList and records the same rectangle as
 * the item's link area, so that links follow what was drawn. FSelectedIndex picks the item that is
 * highlighted. Loading restores saved properties and clamps sizes such as thickness and row height
 * before they are used.
 */
#include "model/components/kinds/mobile/UVellComExtsMobileLists.h"

#include "base/utils/UGraphicUtils.h"
#include "base/utils/UXmlKey.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellLanguageLines.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComPictureModel.h"
#include "model/components/core/UVellInteractionIntf.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws one unwrapped line centred both ways. It leaves its colour in the canvas fill, so later
// text must set its own.
void FillCentredLine(Fmx::TCanvas& canvas, const QRectF& rect, const QString& text, Fmx::TAlphaColor colour)
{
    canvas.Fill() = SolidFill(colour);
    canvas.FillText(rect, text, false, Opaque, {}, Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
}

} // namespace

// ---------------------------------------------------------------- pop-over

TVellControlPopOver::TVellControlPopOver(IVellGroup* AParentGroup, const QString& AComTypeID,
                                         IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    FThumbBmp = ModelPicture(*this, 0);
    FLeftBmp = ModelPicture(*this, 1);
    FCenterBmp = ModelPicture(*this, 2);
    FRightBmp = ModelPicture(*this, 3);
    // The nine-part centre belongs to picture 1, the left end. The size check keeps the index
    // valid when the model holds fewer pictures, and FLeftCentre then keeps its initial value.
    if (TVellComModel* model = PictureModelOf(*this); model && model->ImageAssetData().size() > 1)
        FLeftCentre = model->ImageAssetData()[1]->Scale9();
    // Recoloured once for the component's life: the separator is always white.
    const QImage separator = ModelPicture(*this, 4);
    if (!separator.isNull())
        FSeparatorBmp = RecolorBitmap(separator, 0xFFFFFFFF);
    SetTextColor(0xFFFFFFFF);
    SetSizeModes({TComSizeMode::SmHori});
    SetSize(QSizeF(MobileDockWidth(*this), DefaultBarHeight()));
    ResetTextToTypeID();
    // Called by hand with the default text so that the items and their links exist before the
    // first drawing.
    DoTextItemsChanged(FText);
}

void TVellControlPopOver::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextControlPopOver);
}

// The base class runs first and FText is settled before the links are rebuilt. An empty value
// becomes the default message.
void TVellControlPopOver::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    if (value.isEmpty())
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(1, true);
    // Zero means not measured. BeforeDrawContent measures again when it finds it, so the drawing
    // does not divide by an outdated count.
    FCharacterCount = 0;
    RequestMeasure(true);
    RepaintCom();
}

void TVellControlPopOver::DoTextChanged()
{
    Measure();
}

// Counts the characters of all items and, with auto size on, fits the component to them. An empty
// item counts as one character and is measured as "a", so it keeps a visible width: the items ""
// and "abc" give a count of 4.
void TVellControlPopOver::Measure()
{
    const Fmx::TFont font = TextFont();
    int count = 0;
    float sum = 0;
    for (const QString& item : FTextItemsList) {
        count += std::max<int>(1, int(item.size()));
        sum += PaddedTextWidth(font, item.isEmpty() ? QStringLiteral("a") : item) + 20;
    }
    FCharacterCount = count;
    // The 20 per item and the 40 for the right end match the space DrawContent reserves, so the
    // two must be changed together.
    if (IsAutoSize())
        SetSize(QSizeF(sum + 40, std::round(LineHeight(font)) + 26));
}

void TVellControlPopOver::BeforeDrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::BeforeDrawContent(canvas);
    if (FCharacterCount == 0)
        Measure();
}

// Chooses the first background that is available: the stretched left end for item 0, then the
// centre picture, then a plain dark fill. Item 0 also uses the centre picture when the left one is
// missing.
void TVellControlPopOver::DrawItemBackground(Fmx::TCanvas& canvas, int index, const QRectF& item)
{
    if (index == 0 && !FLeftBmp.isNull())
        canvas.DrawNineGridBitmap(FLeftBmp, FLeftCentre, Fmx::TCanvas::ngAll, false, false, false, false, true, item,
                                  Opaque);
    else if (!FCenterBmp.isNull())
        canvas.DrawBitmap(FCenterBmp, QRectF(QPointF(), FCenterBmp.size()), item, Opaque);
    else
        canvas.FillRect(item, 0, 0, Fmx::AllCorners, Opaque, SolidFill(0xFF333333));
}

// Shares the width among the items in proportion to their text length, then fills what is left
// with the right end.
void TVellControlPopOver::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    const int n = int(FTextItemsList.size());
    // Replaced before the early return, so rectangles of an earlier drawing do not survive.
    FItemRects = QList<QRectF>(n);
    if (FCharacterCount == 0 || n == 0)
        return;
    const QRectF R = CalcContentRect();
    // Takes off the fixed space before the rest is shared by character. At a width of 320 with
    // "ab" and "abc" and a separator width of 1, 82 is reserved and each character gets 238 / 5 =
    // 47.6. If the fixed space is larger than the width, the share is 0 and each item is 22 wide.
    const float reserved = 20.0f * n + 40 + n * FSeparatorWidth;
    const float perChar = std::max(0.0f, float(R.width()) - reserved) / FCharacterCount;
    const float itemHeight = std::max(0.0, R.height() - 8);
    float x = float(R.left());
    ApplyCanvasFont(canvas);
    for (int i = 0; i < n; ++i) {
        // The same minimum of one as in Measure, so the lengths add up to FCharacterCount.
        const int len = std::max<int>(1, int(FTextItemsList[i].size()));
        const QRectF item(x, R.top(), len * perChar + 22, itemHeight);
        DrawItemBackground(canvas, i, item);
        if (i == FSelectedIndex && !FThumbBmp.isNull()) {
            const qreal w = FThumbBmp.width();
            // Centres the marker under a wider item and otherwise starts it at the item's left
            // edge: 20 in an item of 60 begins 20 in.
            const qreal left = w >= item.width() ? item.left() : item.left() + (item.width() - w) / 2;
            canvas.DrawBitmap(FThumbBmp, QRectF(QPointF(), FThumbBmp.size()), QRectF(left, R.height() - 9, w, 9),
                              Opaque);
        }
        const QRectF textRect = item.adjusted(10, 6, -10, -6);
        FillCentredLine(canvas, textRect, FTextItemsList[i], TextColor());
        FItemRects[i] = textRect;
        SetItemLinkArea(i, textRect);
        DrawLinkFlag(canvas, i);
        // Steps back 2 so that the separator overlaps the item's edge. An item thus uses its text
        // share plus 20, the amount reserved for it.
        x += float(item.width()) - 2;
        const QRectF separator(x, R.top(), FSeparatorWidth, itemHeight);
        canvas.FillRect(separator, 0, 0, Fmx::AllCorners, Opaque, SolidFill(0xFF000000));
        if (!FSeparatorBmp.isNull())
            canvas.DrawBitmap(FSeparatorBmp, QRectF(0.5, 1.5, FSeparatorBmp.width(), FSeparatorBmp.height()),
                              separator, Opaque);
        x += FSeparatorWidth;
    }
    // Covers from the last separator to the component's edge. In a narrow component the items can
    // reach past that edge, and then there is no width left to draw.
    const QRectF right(x, R.top(), Width() - x, itemHeight);
    if (!FRightBmp.isNull() && right.width() > 0)
        canvas.DrawBitmap(FRightBmp, QRectF(QPointF(), FRightBmp.size()), right, Opaque);
}

// ---------------------------------------------------------------- scope bar

TVellScopeBar::TVellScopeBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Starts with a radius of 100 percent, the same as the registered default.
    FRadiusObject.InitValue(true, 100);
    FIsAutoDrawlSkin = false;
    SetComMinSize(QSizeF(50, 24));
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    SetBorderColor(0xFF666666);
    // The qualified call runs TVellComponent's own SetColor and bypasses any override. The alpha
    // of 0 makes the background fully transparent.
    TVellComponent::SetColor(0x00FFFFFF);
    SetSize(QSizeF(MobileDockWidth(*this), DefaultBarHeight()));
    ResetTextToTypeID();
    DoTextItemsChanged(FText);
}

void TVellScopeBar::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextScopeBar);
}

void TVellScopeBar::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    if (value.isEmpty())
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(1, true);
    RepaintCom();
}

void TVellScopeBar::SetRadius(TRange* value)
{
    FRadiusObject.SetRadius(value);
    RepaintCom();
}

void TVellScopeBar::SetRadiusIsPercent(bool value)
{
    FRadiusObject.SetIsPercent(value);
    RepaintCom();
}

// Remembers the point even with hovering switched off, but repaints only when the point can change
// the picture.
void TVellScopeBar::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    TVellMultiLinksTextComponent::MouseMove(shift, x, y);
    FHoverPoint = QPointF(x, y);
    if (FShowHover)
        RepaintCom();
}

void TVellScopeBar::Resize()
{
    TVellMultiLinksTextComponent::Resize();
    // Follows the base class's resize, so the radius is checked after that class has dealt with
    // the new size.
    FRadiusObject.VerifyRadius();
}

// Paints the background, then equal segments, then the border. Hovering is drawn only on a segment
// that is not selected.
void TVellScopeBar::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    const int n = int(FTextItemsList.size());
    FItemRects = QList<QRectF>(n);
    if (n == 0)
        return;
    const float radius = FRadiusObject.UsedRadiusValue();
    const float t = Thickness()->Value();
    const QRectF local = LocalRect();
    canvas.FillRect(local, radius, radius, Fmx::AllCorners, Opaque, SolidFill(Color()));
    // Whole-pixel segments avoid blurred joints. A width of 320 with three items gives 106 each,
    // and the last 2 pixels show only the background.
    const float segment = std::trunc(float(Width()) / n);
    ApplyCanvasFont(canvas);
    for (int i = 0; i < n; ++i) {
        const QRectF rect(i * segment, 0, segment, Height());
        // Only the outer corners of the bar are rounded. With a single item both tests hold and it
        // gets all four.
        Fmx::TCorners corners;
        if (i == 0)
            corners |= Fmx::TCorner::TopLeft | Fmx::TCorner::BottomLeft;
        if (i == n - 1)
            corners |= Fmx::TCorner::TopRight | Fmx::TCorner::BottomRight;
        if (i == FSelectedIndex)
            canvas.FillRect(rect.toRect(), radius, radius, corners, Opaque, SolidFill(SelectedColor()));
        else if (FShowHover && IsHovered() && rect.contains(FHoverPoint))
            canvas.FillRect(rect, radius, radius, corners, Opaque, SolidFill(FHoveredColor));
        FillCentredLine(canvas, rect, FTextItemsList[i], i == FSelectedIndex ? SelectedTextColor() : TextColor());
        FItemRects[i] = rect;
        SetItemLinkArea(i, rect);
        DrawLinkFlag(canvas, i);
    }
    // Comes last, so the segment fills do not cover the border.
    if (BorderVisible()) {
        // The line is drawn on the middle of its thickness, so its radius shrinks by half of that:
        // radius 8 and thickness 2 give 7. A radius not above the thickness is used as it is.
        const float r = radius > t ? radius - t / 2 : radius;
        canvas.DrawRect(local.adjusted(t / 2, t / 2, -t / 2, -t / 2), r, r, Fmx::AllCorners, Opaque,
                        SolidStroke(BorderColor(), t));
    }
}

void TVellScopeBar::PropertyToXML(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("thickness", Thickness()->Value());
    WriteXmlPropFloat("radius", FRadiusObject.Radius()->Value());
    WriteXmlPropBool("radiusIsPercent", FRadiusObject.IsPercent());
    WriteXmlPropBool("showHover", FShowHover);
    WriteXmlPropInt("hoveredColor", FHoveredColor);
    WriteXmlPropInt("selectedTextColor", SelectedTextColor());
}

void TVellScopeBar::XMLToProperty(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::XMLToProperty(comNode);
    // A local object that lives only for this call, so SetThickness must copy the value and not
    // keep the pointer. The clamp holds it between 1 and 16: a saved 40 becomes 16.
    TRange thickness(ReadXmlPropFloat("thickness"), 1, 16, 1);
    thickness.SetValue(std::clamp(thickness.Value(), 1.0f, 16.0f));
    SetThickness(&thickness);
    // Flag and number are handed over together because the number means nothing without its unit.
    FRadiusObject.InitValue(ReadXmlPropBool("radiusIsPercent"),
                            ReadXmlPropFloat("radius"));
    FShowHover = ReadXmlPropBool("showHover");
    // Read as 64 bits because an opaque colour such as 0xFF666666 lies above the signed 32-bit
    // range.
    FHoveredColor = Fmx::TAlphaColor(ReadXmlPropInt64("hoveredColor"));
    SetSelectedTextColor(Fmx::TAlphaColor(ReadXmlPropInt64("selectedTextColor")));
}

// ---------------------------------------------------------------- table view

TTableViewRow ParseTableViewRow(const QString& line)
{
    // Positions of the pictures in the catalogue entry: CheckMark, DocEmpty,
    // Folder, Pencil, Plus, RightTriangle, Gt.
    static const struct {
        // Each mark is two characters long, which the cut by 2 below relies on. A longer mark
        // would leave part of itself in the label.
        const char* mark;
        int icon;
    } marks[] = {{"->", 6}, {"-p", 1}, {"-n", 3}, {"-+", 4}, {"-f", 2}, {"-r", 5}, {"-v", 0}};
    // Trimmed first, so blanks after a mark do not hide it.
    const QString trimmed = line.trimmed();
    // Only one mark is taken off, in either case of letter. "Files -F" gives the label "Files "
    // and icon 2, a row of just "->" gives an empty label and icon 6, and a row without a mark
    // keeps its whole text with icon -1.
    for (const auto& m : marks)
        if (trimmed.endsWith(QLatin1String(m.mark), Qt::CaseInsensitive))
            return {trimmed.left(trimmed.size() - 2), m.icon};
    return {trimmed, -1};
}

TVellTableView::TVellTableView(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIconSize.SetMax(FItemHeight.Value());
    SetBorderColor(0xFF666666);
    FSelectedColor = 0xFF41C7DB;
    ResetTextToTypeID();
    DoTextItemsChanged(FText);
    // Follows the text, since the number of rows sets the height. Five rows of 36 give 5 * 36.5 =
    // 182.5, cut to 182.
    SetSize(QSizeF(340, std::trunc(FTextItemsList.size() * (FItemHeight.Value() + 0.5f))));
}

void TVellTableView::ResetTextToTypeID()
{
    FText = LanguageLines(MessageText(TVellMessageID::msgComDefaultTextTableView));
}

void TVellTableView::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    // Tests for a blank text and not just an empty one, unlike the other kinds here.
    if (IsBlankText(value))
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(0, true);
    RepaintCom();
}

// The skin flag follows the border setting and is what PropertyToXML stores as borderStyle.
void TVellTableView::DoBorderVisibleChanged(bool value)
{
    TVellMultiLinksTextComponent::DoBorderVisibleChanged(value);
    FIsAutoDrawlSkin = value;
}

// The row height is also the upper limit of the icon size, so lowering it may shrink the icon:
// from 36 to 20 an icon of 24 becomes 20. The notice lets listeners pick up the icon size that
// changed along with it.
void TVellTableView::SetItemHeight(TRange* value)
{
    FItemHeight.CopyFrom(value);
    FIconSize.SetMax(FItemHeight.Value());
    if (FIconSize.Value() > FIconSize.Max())
        FIconSize.SetValue(FIconSize.Max());
    NotifyComPropsChanged(*this, {QStringLiteral("IconSize")});
    RepaintCom();
}

void TVellTableView::SetIconSize(TRange* value)
{
    FIconSize.CopyFrom(value);
    // CopyFrom may bring in the other range's limits, so the maximum is tied to the row height
    // again before the value is clamped.
    FIconSize.SetMax(FItemHeight.Value());
    FIconSize.SetValue(std::clamp(FIconSize.Value(), 1.0f, FItemHeight.Value()));
    RepaintCom();
}

void TVellTableView::SetIconColor(Fmx::TAlphaColor value)
{
    if (FIconColor == value)
        return;
    FIconColor = value;
    // The cached pictures carry the old colour. An empty list makes BeforeDrawContent build them
    // again.
    FIcons.clear();
    RepaintCom();
}

void TVellTableView::BeforeDrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::BeforeDrawContent(canvas);
    if (!FIcons.isEmpty())
        return;
    for (int i = 0; i < 7; ++i) {
        const QImage picture = ModelPicture(*this, i);
        // A missing picture still adds a null entry. This keeps the positions equal to the icon
        // numbers of ParseTableViewRow and the list non-empty, so it is not rebuilt at each
        // repaint.
        FIcons << (picture.isNull() ? QImage() : RecolorBitmap(picture, FIconColor));
    }
}

// Draws one row at y and records its area. A row crossing the bottom edge is cut there, and its
// label and icon are left out unless they fit above the edge. In a table 100 high with a border
// and rows of 36, the third row runs from 73 to 100 without its label, and a fourth at 109 is not
// drawn.
void TVellTableView::DrawRow(Fmx::TCanvas& canvas, int index, const QRectF& inner, float y)
{
    const float h = FItemHeight.Value();
    const float s = FIconSize.Value();
    const qreal bottom = Height();
    QRectF row(inner.left(), y, inner.width(), h);
    if (row.bottom() > bottom)
        row.setBottom(bottom);
    if (row.top() >= bottom) {
        // Clears the rectangle and the link area, so a row that is out of sight cannot be hit
        // where it used to be.
        FItemRects[index] = QRectF();
        SetItemLinkArea(index, QRectF());
        return;
    }
    if (index == FSelectedIndex)
        canvas.FillRect(row, 0, 0, Fmx::AllCorners, Opaque, SolidFill(SelectedColor()));
    const TTableViewRow parsed = ParseTableViewRow(FTextItemsList[index]);
    const QRectF text(row.left() + 10, y, row.width() - std::min(h, 200.0f), h);
    if (text.bottom() < bottom) {
        canvas.Fill() = SolidFill(TextColor());
        const Fmx::TTextAlign align = TextHAlign() == THoriAlign::HaCenter  ? Fmx::TTextAlign::Center
                                      : TextHAlign() == THoriAlign::HaRight ? Fmx::TTextAlign::Trailing
                                                                            : Fmx::TTextAlign::Leading;
        canvas.FillText(text, parsed.Label, false, Opaque, {}, align, Fmx::TTextAlign::Center);
    }
    // The gap on the right is a quarter of the row height. With a width of 340, a row of 36 and an
    // icon of 24, the icon starts at 307 and lies 6 below the row's top; toRect puts it on whole
    // pixels.
    const QRectF icon = QRectF(Width() - s - h / 4, y + (h - s) / 2, s, s).toRect();
    // An icon number of -1 means that the row has no mark. A picture may be null too, and an icon
    // that would touch the border or stick out is skipped.
    if (parsed.Icon >= 0 && parsed.Icon < FIcons.size() && !FIcons[parsed.Icon].isNull() && icon.bottom() < bottom &&
        icon.right() < inner.right() && icon.left() >= 0)
        canvas.DrawBitmap(FIcons[parsed.Icon], QRectF(QPointF(), FIcons[parsed.Icon].size()), icon, Opaque);
    FItemRects[index] = row;
    SetItemLinkArea(index, row);
    DrawLinkFlag(canvas, index);
}

void TVellTableView::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    QRectF inner = LocalRect();
    FillRoundRectBordered(canvas, inner, BorderColor(), BorderVisible(), Color(), Opaque, 0);
    // Rows are drawn after the frame, so they are moved inwards by 1 to leave the border visible.
    if (BorderVisible())
        inner.adjust(1, 1, -1, -1);
    ApplyCanvasFont(canvas);
    const int n = int(FTextItemsList.size());
    FItemRects = QList<QRectF>(n);
    float y = float(inner.top());
    for (int i = 0; i < n; ++i) {
        DrawRow(canvas, i, inner, y);
        y += FItemHeight.Value();
        // Separators go between rows only, not after the last one, and stop at the bottom edge.
        // For y = 37 the line lies at 37.5, on a single pixel row.
        if (FShowSeparator && i < n - 1 && y < Height()) {
            const qreal line = std::floor(y) + 0.5;
            canvas.DrawLine(QPointF(inner.left() + 6, line), QPointF(inner.right() - 6, line), Opaque,
                            SolidStroke(FSeparatorColor));
        }
    }
}

void TVellTableView::PropertyToXML(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::PropertyToXML(comNode);
    WriteXmlPropBool("borderStyle", FIsAutoDrawlSkin);
    WriteXmlPropFloat("itemHeight", FItemHeight.Value());
    // Saved as a whole number, so an icon size of 23.6 is read back as 24.
    WriteXmlPropInt("iconSize", std::lround(FIconSize.Value()));
    WriteXmlPropInt("separatorColor", FSeparatorColor);
    WriteXmlPropBool("showSeparator", FShowSeparator);
    WriteXmlPropInt("iconColor", FIconColor);
}

void TVellTableView::XMLToProperty(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::XMLToProperty(comNode);
    FIsAutoDrawlSkin = ReadXmlPropBool("borderStyle");
    // Sizes from a file stay within the ranges, so no row is drawn at a
    // nonsensical height.
    float height = ReadXmlPropFloat("itemHeight");
    // Must come before the clamp, because std::clamp returns NaN unchanged.
    if (!std::isfinite(height))
        height = 36;
    TRange itemHeight(std::clamp(height, FItemHeight.Min(), FItemHeight.Max()), FItemHeight.Min(),
                      FItemHeight.Max(), 1);
    SetItemHeight(&itemHeight);
    // Read after the row height, which limits it. In the other order a saved icon size would be
    // clamped to the old height.
    TRange iconSize(float(ReadXmlPropInt64("iconSize")), 1, FItemHeight.Value(), 1);
    SetIconSize(&iconSize);
    SetSeparatorColor(Fmx::TAlphaColor(ReadXmlPropInt64("separatorColor")));
    SetShowSeparator(ReadXmlPropBool("showSeparator"));
    SetIconColor(Fmx::TAlphaColor(ReadXmlPropInt64("iconColor")));
}

// ---------------------------------------------------------------- tabs

TVellAndroidTabs::TVellAndroidTabs(IVellGroup* AParentGroup, const QString& AComTypeID,
                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetIsAutoSize(false);
    SetBorderColor(0xFF666666);
    TVellComponent::SetColor(0x00FFFFFF);
    FSelectedColor = 0xFF41C7DB;
    SetSize(QSizeF(MobileDockWidth(*this), DefaultBarHeight()));
    // Both values are taken after SetSize and serve as the least size when auto size is on.
    FDefaultWidth = float(Width());
    FDefaultHeight = float(Height());
    ResetTextToTypeID();
    DoTextItemsChanged(FText);
}

void TVellAndroidTabs::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextAndroidTabs);
}

void TVellAndroidTabs::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    if (value.isEmpty())
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(1, true);
    RepaintCom();
}

// Fits the tabs to their text when auto size is on, with 12 extra for each item, but not below the
// starting size. Four tabs with a text 200 wide ask for 248; if the starting width is 320, it
// stays 320.
void TVellAndroidTabs::DoTextChanged()
{
    if (!IsAutoSize())
        return;
    const Fmx::TFont font = TextFont();
    const float width = PaddedTextWidth(font, FText) + 12.0f * FTextItemsList.size();
    const float height = std::ceil(TextBlockHeight(font, FText));
    SetSize(QSizeF(std::max(width, FDefaultWidth), std::max(height, FDefaultHeight)));
}

// Draws the background, the base line and then the equal tabs with indicator, divider and label.
// Labels are centred in the height above the base line, while link areas use the full height.
void TVellAndroidTabs::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    const QRectF R = CalcContentRect();
    const float t = Thickness()->Value();
    const float h = float(R.height()) - t;
    canvas.FillRect(R, 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    if (BorderVisible())
        canvas.DrawLine(QPointF(t / 2, R.bottom() - t / 2), QPointF(R.width() - t / 2, R.bottom() - t / 2), Opaque,
                        SolidStroke(BorderColor(), t));
    const int n = int(FTextItemsList.size());
    FItemRects = QList<QRectF>(n);
    // Emptied before the early return, so no divider positions of an earlier drawing remain.
    FDividerXs.clear();
    if (n == 0)
        return;
    const float w = float(R.width()) / n;
    float x = float(R.left());
    ApplyCanvasFont(canvas);
    for (int i = 0; i < n; ++i) {
        // Leaves out the divider's width, so a click on the divider belongs to no tab.
        const QRectF tab(x, R.top(), w - FDividerWidth, R.height());
        if (i == FSelectedIndex) {
            // The indicator is a percentage of the tab, centred in it: at 320 wide with four tabs,
            // 50 percent gives 40, starting 20 into the tab. Its height is limited to that of the
            // component.
            const float iw = std::round(w * IndicatorPercentWidth()->Value() / 100);
            const float ih = std::min(float(R.height()), IndicatorHeight()->Value());
            canvas.FillRect(QRectF(std::round((w - iw) / 2 + x), R.bottom() - ih, iw, ih), 0, 0, Fmx::AllCorners,
                            Opaque, SolidFill(SelectedColor()));
        }
        x += w;
        const float d = DividerPercentHeight()->Value() * h / 100;
        // Dividers stand between tabs only, and a height of 0 percent switches them off. With h =
        // 47 and 50 percent, d is 23.5 and the line runs from 12.5 to 34.5.
        if (d > 0 && i < n - 1) {
            const qreal dx = std::round(x) - 0.5;
            canvas.DrawLine(QPointF(dx, std::round(h / 2 - d / 2) + 0.5), QPointF(dx, std::round(h / 2 + d / 2) - 0.5),
                            Opaque, SolidStroke(DividerColor(), FDividerWidth));
            FDividerXs << dx;
        }
        FillCentredLine(canvas, QRectF(tab.left(), tab.top(), tab.width(), h), FTextItemsList[i],
                        i == FSelectedIndex ? SelectedTextColor() : TextColor());
        FItemRects[i] = tab;
        SetItemLinkArea(i, tab);
        DrawLinkFlag(canvas, i);
    }
}

void TVellAndroidTabs::PropertyToXML(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("thickness", Thickness()->Value());
    WriteXmlPropFloat("indicatorPercentWidth", IndicatorPercentWidth()->Value());
    WriteXmlPropFloat("indicatorHeight", IndicatorHeight()->Value());
    WriteXmlPropFloat("dividerPercentHeight", DividerPercentHeight()->Value());
    WriteXmlPropInt("dividerColor", DividerColor());
    WriteXmlPropInt("selectedTextColor", SelectedTextColor());
}

void TVellAndroidTabs::XMLToProperty(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::XMLToProperty(comNode);
    // Each value is kept inside its range, whatever a file holds.
    const auto read = [this](const TXmlKey& name, TRange* range, void (TVellAndroidTabs::*set)(TRange*)) {
        float value = ReadXmlPropFloat(name);
        // std::clamp would pass NaN through. Infinity also ends at the minimum here, not at the
        // maximum.
        if (!std::isfinite(value))
            value = range->Min();
        // A temporary copy with the range's own limits and step. It ends with the call, so the
        // setter must copy from it and not keep the pointer.
        TRange copy(std::clamp(value, range->Min(), range->Max()), range->Min(), range->Max(), range->Frequency());
        (this->*set)(&copy);
    };
    read("thickness", Thickness(), &TVellAndroidTabs::SetThickness);
    read("indicatorPercentWidth", IndicatorPercentWidth(), &TVellAndroidTabs::SetIndicatorPercentWidth);
    read("indicatorHeight", IndicatorHeight(), &TVellAndroidTabs::SetIndicatorHeight);
    read("dividerPercentHeight", DividerPercentHeight(), &TVellAndroidTabs::SetDividerPercentHeight);
    SetDividerColor(Fmx::TAlphaColor(ReadXmlPropInt64("dividerColor")));
    SetSelectedTextColor(Fmx::TAlphaColor(ReadXmlPropInt64("selectedTextColor")));
}

// Registers the four kinds under their names with the properties they offer and their defaults.
// The default keys have to match those used for saving; the pop-over gives no defaults of its own.
void RegisterMobileListKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Control PopOver", TVellControlPopOver, "SelectedIndex", "Text");
    PLV_COM_DEFAULTS(registry, "Control PopOver");
    PLV_COM_KIND(registry, "ScopeBar", TVellScopeBar,
                 PLV_SHOWS_BORDER, "SelectedIndex", "Color", "SelectedColor", "Text", "Radius", "RadiusIsPercent", "Thickness");
    PLV_COM_DEFAULTS(registry, "ScopeBar", {"textVAlign", "VaTop"}, {"thickness", "1"}, {"radius", "100"},
                     {"radiusIsPercent", "True"}, {"showHover", "False"}, {"hoveredColor", "0x4041C7D6"},
                     {"selectedTextColor", "0xFF000000"});
    PLV_COM_KIND(registry, "TableView", TVellTableView,
                 PLV_SHOWS_BORDER, "SelectedIndex", "Color", "SelectedColor", "MultilineText");
    PLV_COM_DEFAULTS(registry, "TableView", {"textVAlign", "VaTop"}, {"borderStyle", "True"}, {"itemHeight", "36"},
                     {"iconSize", "24"}, {"separatorColor", "0xFF666666"}, {"showSeparator", "True"},
                     {"iconColor", "0xFF666666"});
    PLV_COM_KIND(registry, "Tabs", TVellAndroidTabs,
                 PLV_SHOWS_BORDER, "SelectedIndex", "Color", "SelectedColor", "Text", "Thickness");
    PLV_COM_DEFAULTS(registry, "Tabs", {"color", "0x00FFFFFF"}, {"textVAlign", "VaTop"}, {"thickness", "1"},
                     {"indicatorPercentWidth", "100"}, {"indicatorHeight", "3"}, {"dividerPercentHeight", "50"},
                     {"dividerColor", "0xFF666666"}, {"selectedTextColor", "0xFF000000"});
}
