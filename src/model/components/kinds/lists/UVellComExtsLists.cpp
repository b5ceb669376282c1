/*
 * Draws a text split into items in four ways: as a vertical list, as bread crumbs, as a link bar
 * and as a button bar. In each class a new text goes through DoTextItemsChanged, which falls back
 * to the kind's default text when nothing is given and then rebuilds the item links. DrawContent
 * walks the resulting items, paints them and records each one's rectangle as its link area, so the
 * areas follow the last painting. Bread crumbs and link bar take their size from the measured
 * items, while list and button bar are made with a size of their own and fit the rows or buttons
 * into it. Numbers and colours read from XML are bounded or masked before they are used.
 */
#include "model/components/kinds/lists/UVellComExtsLists.h"

#include "base/core/Error.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComExtsItemSupport.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellTextSizeMemo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int LineItems = 0;
constexpr int CommaItems = 1;

// A stored number that becomes geometry: never NaN, never outside min..max.
float StoredInRange(float value, float fallback, float min, float max)
{
    // The finite test has to come first, because std::clamp hands a NaN back unchanged. Infinity
    // gives the fallback too, not the nearer bound: with 16..200, a value of 300 becomes 200 but
    // infinity becomes the fallback. The fallback itself is not clamped, so callers pass one that
    // lies in their range, and min must not exceed max.
    return std::isfinite(value) ? std::clamp(value, min, max) : fallback;
}

// Keeps the low 32 bits, so a colour stored as a signed number reads the same as an unsigned one:
// -10066330 and 4284900966 both give 0xFF666666.
Fmx::TAlphaColor StoredColour(qint64 value)
{
    return Fmx::TAlphaColor(quint64(value) & 0xFFFFFFFFu);
}

// An item's width and height as the canvas measures them. A bar sizes
// itself from its items when it is made, after it read its element and at
// each change of its text, mostly for the same items in the same font: the
// sizes are remembered per thread, as measuring is a pure function of the
// two.
QSizeF ListsMeasureItem(const Fmx::TFont& font, const QString& item)
{
    return QSizeF(Fmx::TCanvas::TextWidth(font, item), Fmx::TCanvas::TextHeight(font, item));
}

float ListsItemWidth(const Fmx::TFont& font, const QString& item)
{
    // Width and height are looked up with the same measuring function, so one remembered size
    // answers both questions for an item.
    return float(TVellTextSizeMemo::SharedSizeOf(font, item, ListsMeasureItem).width());
}

float ListsItemHeight(const Fmx::TFont& font, const QString& item)
{
    return float(TVellTextSizeMemo::SharedSizeOf(font, item, ListsMeasureItem).height());
}

} // namespace

// ---------------------------------------------------------------- list

TVellList::TVellList(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // The border colour is set before FSeparatorColor copies it below, so separators start in the
    // same grey as the frame. The text colour is copied likewise for the selected row; both are
    // copies and do not follow later changes of their source.
    SetBorderColor(0xFF666666);
    FSelectedTextColor = TextColor();
    SetSize(QSizeF(168, 252));
    SetTextPadding(10);
    FSeparatorColor = BorderColor();
    FInterlaceColor = 0xFFEEEEEE;
    FItemHeight.CopyFromNewDatas(DefaultItemHeight(), 16, 200, 1);
    FIsAutoDrawlSkin = BorderVisible();
    ResetTextToTypeID();
    // FText was assigned directly, without DoTextItemsChanged, so the items have to be built from
    // it here.
    RebuildItemLinks(LineItems, true);
}

void TVellList::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextList);
}

void TVellList::Changed()
{
    // Callers come here last, after the new text, selection or row height is in place, so a
    // handler that reads the list sees the new state. Having no handler is allowed.
    if (OnChange)
        OnChange(this);
}

void TVellList::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    // The list asks IsBlankText here, where the three bars ask only whether the value is empty.
    if (IsBlankText(value))
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(LineItems, true);
    RepaintCom();
    Changed();
}

void TVellList::DoSelectedIndexChanged(int index)
{
    TVellMultiLinksTextComponent::DoSelectedIndexChanged(index);
    RepaintCom();
    Changed();
}

void TVellList::DoBorderVisibleChanged(bool value)
{
    TVellMultiLinksTextComponent::DoBorderVisibleChanged(value);
    // Kept equal to the border's visibility, as the constructor sets it up.
    FIsAutoDrawlSkin = value;
}

void TVellList::SetIsInterlace(bool value)
{
    FIsInterlace = value;
    // The colour row is shown only while interlacing is on and the rows are not restricted.
    // Without the second condition, reading a stored list with interlacing would bring back a row
    // that ApplyComboBoxRestriction hides.
    ShowPropInInspector(QStringLiteral("InterlaceColor"), value && !IsRestrictedRows(), true);
    RepaintCom();
}

void TVellList::SetIsInComboBoxChild(bool value)
{
    // The flag is stored before the restriction is applied, because ApplyComboBoxRestriction looks
    // at the list's state through IsRestrictedRows and returns early when that is false. Clearing
    // the flag changes no row here.
    FIsInComboBoxChild = value;
    if (value)
        ApplyComboBoxRestriction();
}

void TVellList::SetIsChangePropInspector(bool value)
{
    FIsChangePropInspector = value;
    if (value)
        ApplyComboBoxRestriction();
}

void TVellList::RefreshInspectorPropStates()
{
    // The restriction runs after the inherited refresh so that it has the last word on the rows
    // both of them touch.
    TVellMultiLinksTextComponent::RefreshInspectorPropStates();
    ApplyComboBoxRestriction();
}

// The combo draws the frame, places the list and sets its text style; rows
// for those would change nothing the user sees, or break the combo.
void TVellList::ApplyComboBoxRestriction()
{
    if (!IsRestrictedRows())
        return;
    for (const char* name : {"Color", "IsShow", "IsCommentCom", "SizeLocked", "ItemHeight", "BorderColor",
                             "IsInterlace", "InterlaceColor", "SeparatorColor", "ShowSeparator"})
        ShowPropInInspector(QString::fromLatin1(name), false, false);
    ShowPropInInspector(QStringLiteral("BorderVisible"), false, true);
    for (const char* name : {"TextFontFamily", "TextSize", "StylesEnum", "TextColor", "TextHAlignEnum",
                             "FontWeightStyle", "X", "Y"})
        EnablePropInInspector(QString::fromLatin1(name), false);
}

void TVellList::SetItemHeight(TRange* value)
{
    FItemHeight.CopyFrom(value);
    // The value is bounded after the copy because DrawContent divides the list's height by it. A
    // value that is not finite becomes 25.
    FItemHeight.SetValue(StoredInRange(FItemHeight.Value(), 25, FItemHeight.Min(), FItemHeight.Max()));
    RepaintCom();
    Changed();
}

// Paints in layers: the box, the row backgrounds, the separators and then the texts. Backgrounds
// and separators fill the whole height whether or not there are items for them; the last loop runs
// over the items instead, and also over those that no longer fit, so that their link areas are
// renewed.
void TVellList::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    const QRectF local = LocalRect();
    FillBoxBordered(canvas, local, Color(), BorderVisible(), BorderColor());
    const QRectF R = BorderVisible() ? local.adjusted(1, 1, -1, -1) : local;
    const qreal h = FItemHeight.Value();
    // Only the texts give way to the scroll bar; row backgrounds and separators keep the full
    // width.
    const qreal s = ShowVerticalScrollBar() ? ScrollBarSpace() : 0;
    // Rounded up so that a partly visible last row is painted too. A list 252 high without a
    // border and with rows of 25 gives 10.08, so 11 rows, the last cut to 2 by the std::min below.
    // With the border 250 remain, which is exactly 10 rows.
    const int n = int(std::ceil(R.height() / h));
    qreal y = R.top();
    for (int i = 0; i < n; ++i, y += h) {
        const QRectF row(R.left(), y, R.width(), std::min(h, R.bottom() - y));
        // The list never shows a head row: the odd rows take the interlace.
        if (i == FSelectedIndex)
            canvas.FillRect(row, 0, 0, Fmx::AllCorners, Opaque, SolidFill(SelectedColor()));
        else if (FIsInterlace && i % 2 == 1)
            canvas.FillRect(row, 0, 0, Fmx::AllCorners, Opaque, SolidFill(FInterlaceColor));
    }
    if (FShowSeparator)
        for (int k = 1; k <= n; ++k) {
            const qreal line = R.top() + k * h;
            // A separator that would fall on the bottom edge is left out. In a bordered list 252
            // high with rows of 25, the tenth line would lie at 1 + 250 = 251, which is Height() -
            // 1, so nine are drawn.
            if (line >= Height() - 1)
                break;
            DrawCrispHLine(canvas, R.left(), R.right(), line, FSeparatorColor);
        }
    // Rows are single lines of one font: one measure serves them all.
    const qreal th = Fmx::TCanvas::TextHeight(TextFont(), QStringLiteral("^p"));
    ApplyCanvasFont(canvas);
    y = R.top();
    for (int i = 0; i < FTextItemsList.size(); ++i, y += h) {
        canvas.Fill().SetColor(i == FSelectedIndex ? FSelectedTextColor : TextColor());
        const QString& item = FTextItemsList.at(i);
        QRectF row(R.left(), y, R.width(), h);
        // Shrinks the row to the height of the text, centred: with h 25 and th 15 it takes 5 off
        // the top and 5 off the bottom. The check below then asks whether the text itself fits,
        // not the whole row.
        QRectF text = row.adjusted(FTextPadding, (h - th) / 2, -FTextPadding - s, -(h - th) / 2);
        // A text that would reach the bottom edge is not drawn at all, yet the visible part of its
        // row still becomes a link area.
        if (Height() > text.bottom())
            canvas.FillText(text, item, false, Opaque, {}, HoriAlignToTextAlign(TextHAlign()), Fmx::TTextAlign::Center);
        row.setBottom(std::min<qreal>(row.bottom(), Height()));
        // An item wholly below the edge gets an empty area, which replaces the one it may have had
        // when the list was taller.
        if (Height() <= row.top())
            row = QRectF();
        SetItemLinkArea(i, row);
        DrawLinkFlag(canvas, i);
    }
}

void TVellList::PropertyToXML(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("itemHeight", FItemHeight.Value());
    WriteXmlPropBool("isInterlace", FIsInterlace);
    // The colours are widened to 64 bits, so an opaque colour is passed as a positive number;
    // StoredColour turns it back when read.
    WriteXmlPropInt("interlaceColor", qint64(FInterlaceColor));
    WriteXmlPropInt("separatorColor", qint64(FSeparatorColor));
    WriteXmlPropBool("showSeparator", FShowSeparator);
    WriteXmlPropInt("selectedTextColor", qint64(FSelectedTextColor));
}

void TVellList::XMLToProperty(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::XMLToProperty(comNode);
    // The stored height is read against the range the list already has, and SetItemHeight then
    // bounds it. That call also reports through OnChange, before the colours below are read.
    TRange height(ReadXmlPropFloat("itemHeight"), FItemHeight.Min(), FItemHeight.Max(),
                  FItemHeight.Frequency());
    SetItemHeight(&height);
    FSelectedTextColor = StoredColour(ReadXmlPropInt64("selectedTextColor"));
    SetIsInterlace(ReadXmlPropBool("isInterlace"));
    SetInterlaceColor(StoredColour(ReadXmlPropInt64("interlaceColor")));
    SetSeparatorColor(StoredColour(ReadXmlPropInt64("separatorColor")));
    SetShowSeparator(ReadXmlPropBool("showSeparator"));
}

// ---------------------------------------------------------------- bread crumbs

TVellBreadCrumbs::TVellBreadCrumbs(IVellGroup* AParentGroup, const QString& AComTypeID,
                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // The order matters from here on: the default text must be set before the items are built from
    // it, and the items must exist before ItemsSize can measure them.
    FIsAutoDrawlSkin = false;
    SetSizeModes({});
    ResetTextToTypeID();
    RebuildItemLinks(CommaItems, true);
    SetSize(ItemsSize());
}

void TVellBreadCrumbs::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextBreadCrumbs);
}

void TVellBreadCrumbs::DoTextItemsChanged(const QString& value)
{
    TVellTextComponent::DoTextItemsChanged(value);
    if (value.isEmpty())
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(CommaItems, true);
    RepaintCom();
}

void TVellBreadCrumbs::SetGap(TRange* value)
{
    FGap.CopyFrom(value);
    FGap.SetValue(StoredInRange(FGap.Value(), 12, FGap.Min(), FGap.Max()));
    // The gap is part of the width, so a new gap asks for a new measure as well as a repaint.
    RequestMeasure(true);
    RepaintCom();
}

// Each width is rounded up on its own and a gap is added between neighbours: items of 50.2 and 30
// with a gap of 12 give 51 + 30 + 12 = 93. DrawContent steps by the same rounded widths, so the
// last item ends at the right edge; change the rounding in both places or in neither.
QSizeF TVellBreadCrumbs::ItemsSize() const
{
    const Fmx::TFont font = TextFont();
    const float th = CeilF(ListsItemHeight(font, FTextItemsList.value(0)));
    qreal width = 0;
    for (const QString& item : FTextItemsList)
        width += CeilF(ListsItemWidth(font, item));
    // The lower bound of 0 keeps an empty item list from taking one gap off the width.
    width += std::max<qsizetype>(0, FTextItemsList.size() - 1) * FGap.Value();
    // The separator picture may be taller than the text, so the higher of the two decides.
    return {width, std::max<qreal>(th, SharedPicture(TSharedPicture::Separator).height())};
}

void TVellBreadCrumbs::DoTextChanged()
{
    SetSize(ItemsSize());
}

void TVellBreadCrumbs::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    const QImage arrow = SharedPicture(TSharedPicture::Separator);
    const Fmx::TFont font = TextFont();
    const float th = CeilF(Fmx::TCanvas::TextHeight(font, FTextItemsList.value(0)));
    const qreal gap = FGap.Value();
    qreal x = 0;
    const int count = int(FTextItemsList.size());
    for (int i = 0; i < count; ++i) {
        // Applied anew for each item, because the underline below is added to the canvas font and
        // would otherwise carry over to the last item.
        ApplyCanvasFont(canvas);
        const bool last = i == count - 1;
        // The current place is plain black; the way back is underlined.
        if (last)
            canvas.Fill().SetColor(0xFF000000);
        else
            canvas.Font().Style |= Fmx::TFontStyle::Underline;
        const QString& item = FTextItemsList.at(i);
        const qreal w = CeilF(Fmx::TCanvas::TextWidth(font, item));
        const QRectF rect(x, std::floor((Height() - th) / 2), w, th);
        canvas.FillText(rect, item, false, Opaque, {}, Fmx::TTextAlign::Leading, Fmx::TTextAlign::Center);
        // The picture is centred in the gap at its own size: an item ending at 51 with a gap of 12
        // puts the centre at 57. The gap does not grow with the picture, and without a picture the
        // space stays empty.
        if (!last && !arrow.isNull()) {
            const QPointF centre(rect.right() + gap / 2, Height() / 2);
            const QRectF target(centre - QPointF(arrow.width() / 2.0, arrow.height() / 2.0), arrow.size());
            canvas.DrawBitmap(arrow, QRectF(QPointF(0, 0), arrow.size()), target, Opaque);
        }
        // The area covers the item's text only, so the gap with the separator belongs to no item.
        SetItemLinkArea(i, rect);
        DrawLinkFlag(canvas, i);
        x += w + gap;
    }
}

void TVellBreadCrumbs::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("gap", FGap.Value());
}

void TVellBreadCrumbs::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    // Reads the gap with a range of 12 to 40 in steps of 4; a value that is not finite becomes 12
    // in SetGap.
    TRange gap(ReadXmlPropFloat("gap"), 12, 40, 4);
    SetGap(&gap);
}

// ---------------------------------------------------------------- link bar

TVellLinkBar::TVellLinkBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                           int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetSizeModes({});
    SetColor(0xFF666666);
    ResetTextToTypeID();
    // As with the bread crumbs, items are built after the text and before the size is taken from
    // them.
    RebuildItemLinks(CommaItems, true);
    SetSize(ItemsSize());
}

void TVellLinkBar::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextLinkBar);
}

void TVellLinkBar::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    if (value.isEmpty())
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(CommaItems, true);
    // The bar's width depends on its items, so a new text needs a new measure too.
    RequestMeasure(true);
    RepaintCom();
}

void TVellLinkBar::SetGap(TRange* value)
{
    FGap.CopyFrom(value);
    FGap.SetValue(StoredInRange(FGap.Value(), 12, FGap.Min(), FGap.Max()));
    RequestMeasure(true);
    RepaintCom();
}

// Widths are rounded to the nearest whole number here, not up as in the bread crumbs, and
// DrawContent rounds the same way. The two must agree, or the last item would miss the right edge.
QSizeF TVellLinkBar::ItemsSize() const
{
    const Fmx::TFont font = TextFont();
    qreal width = 0;
    for (const QString& item : FTextItemsList)
        width += std::round(ListsItemWidth(font, item));
    width += std::max<qsizetype>(0, FTextItemsList.size() - 1) * FGap.Value();
    return {width, CeilF(ListsItemHeight(font, FTextItemsList.value(0)))};
}

void TVellLinkBar::DoTextChanged()
{
    SetSize(ItemsSize());
}

void TVellLinkBar::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    const Fmx::TFont font = TextFont();
    const QRectF local = LocalRect();
    const qreal gap = FGap.Value();
    Fmx::TStrokeBrush bar = SolidStroke(Color(), 2);
    qreal x = 0;
    const int count = int(FTextItemsList.size());
    for (int i = 0; i < count; ++i) {
        ApplyCanvasFont(canvas);
        // The selected item takes the colour of the dividing bars, the others the text colour.
        canvas.Fill().SetColor(i == FSelectedIndex ? Color() : TextColor());
        const QString& item = FTextItemsList.at(i);
        const qreal w = std::round(Fmx::TCanvas::TextWidth(font, item));
        const QRectF rect(x, local.top(), w, local.height());
        canvas.FillText(rect, item, false, Opaque, {}, Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
        SetItemLinkArea(i, rect);
        DrawLinkFlag(canvas, i);
        if (i < count - 1) {
            // With an item from 0 to 50 and a gap of 12, the line lies at 50 - 1 + 6 = 55. Being 2
            // wide, it covers 54 to 56, just left of the middle of the gap.
            const qreal bx = x + w - 1 + gap / 2;
            canvas.DrawLine(QPointF(bx, local.top() + 1), QPointF(bx, local.bottom() - 1), Opaque, bar);
        }
        x += w + gap;
    }
}

void TVellLinkBar::PropertyToXML(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("gap", FGap.Value());
}

void TVellLinkBar::XMLToProperty(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::XMLToProperty(comNode);
    // A stored bar offers the bread crumbs' bounds from then on, yet keeps a
    // gap of 10 it was saved with.
    FGap.CopyFromNewDatas(StoredInRange(ReadXmlPropFloat("gap"), 12, 10, 40), 12, 40, 4);
    // SetGap is bypassed above because it clamps to the range's minimum and would lift a stored 10
    // to 12. The measure and repaint that it would have asked for are therefore requested here.
    RequestMeasure(true);
    RepaintCom();
}

// ---------------------------------------------------------------- button bar

TVellButtonBar::TVellButtonBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetBorderColor(0xFF666666);
    SetColor(0x00FFFFFF);
    FSelectedTextColor = TextColor();
    qreal width = 340;
    // On a mobile or pad page the bar starts as wide as the component of the surrounding group. If
    // asking for it throws EKarvexError, the assignment never happens and the width stays 340.
    if (IsMobileOrPadPage(*this))
        try {
            width = GetGroupGroup().GroupCom().Width();
        } catch (const EKarvexError&) {
        }
    SetSize(QSizeF(width, DefaultButtonHeight()));
    ResetTextToTypeID();
    RebuildItemLinks(CommaItems, true);
}

void TVellButtonBar::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextButtonBar);
}

void TVellButtonBar::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    if (value.isEmpty())
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(CommaItems, true);
    RepaintCom();
}

void TVellButtonBar::SetThickness(TRange* value)
{
    FThickness.CopyFrom(value);
    // The bounds are written out, so the thickness stays within 1 to 16 whatever range the
    // caller's TRange carries.
    FThickness.SetValue(StoredInRange(FThickness.Value(), 1, 1, 16));
    RepaintCom();
}

// Divides the width into equal buttons, inset by half the border so that a line centred on the
// edge stays inside the bar. With a width of 340, three items and a thickness of 2, w is 113 and
// the buttons run 1 to 114, 114 to 227 and 227 to 339. Neighbours share an edge, so their borders
// fall on one line.
QList<QRectF> TVellButtonBar::ButtonRects() const
{
    QList<QRectF> rects;
    const int count = int(FTextItemsList.size());
    // Returns before the division by the number of items below.
    if (count == 0)
        return rects;
    const QRectF local = LocalRect();
    const qreal w = std::round(local.width() / count);
    const qreal t = BorderVisible() ? FThickness.Value() : 0;
    for (int i = 0; i < count; ++i) {
        const qreal x = i * w + t / 2;
        QRectF button(x, local.top() + t / 2, w, local.height() - t);
        // The last button is stretched or cut to the bar's edge and so takes up what rounding left
        // over, here 112 instead of 113.
        if (i == count - 1)
            button.setRight(local.right() - t / 2);
        rects << button;
    }
    return rects;
}

void TVellButtonBar::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    canvas.FillRect(LocalRect(), 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    const QList<QRectF> rects = ButtonRects();
    const qreal t = BorderVisible() ? FThickness.Value() : 0;
    for (int i = 0; i < rects.size(); ++i) {
        const QRectF& button = rects[i];
        if (i == FSelectedIndex)
            canvas.FillRect(button, 0, 0, Fmx::AllCorners, Opaque, SolidFill(SelectedColor()));
        // Drawn after the highlight, which would otherwise cover the inner half of the line. The
        // next button draws the shared edge again after its own fill.
        if (BorderVisible())
            canvas.DrawRect(button, 0, 0, Fmx::AllCorners, Opaque, SolidStroke(BorderColor(), float(t)));
        // Applied for each button, since the selected one changes the fill colour and the others
        // draw with what this call leaves.
        ApplyCanvasFont(canvas);
        if (i == FSelectedIndex)
            canvas.Fill().SetColor(FSelectedTextColor);
        canvas.FillText(button, FTextItemsList.at(i), false, Opaque, {}, Fmx::TTextAlign::Center,
                        Fmx::TTextAlign::Center);
        SetItemLinkArea(i, button);
        DrawLinkFlag(canvas, i);
    }
}

void TVellButtonBar::PropertyToXML(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("thickness", FThickness.Value());
    WriteXmlPropInt("selectedTextColor", qint64(FSelectedTextColor));
}

void TVellButtonBar::XMLToProperty(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::XMLToProperty(comNode);
    TRange thickness(ReadXmlPropFloat("thickness"), 1, 16, 1);
    SetThickness(&thickness);
    SetSelectedTextColor(StoredColour(ReadXmlPropInt64("selectedTextColor")));
}

// Registers each class under its type name, with its properties and default values. The keys of
// the defaults are the names used in the XML, and several values repeat what the code above sets,
// such as the list's padding of 10 and its interlace colour 0xFFEEEEEE, so a change to one belongs
// in the other as well.
void RegisterListKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "List", TVellList,
                 PLV_SHOWS_BORDER, "Color", "SelectedColor", "ShowVerticalScrollBar", "VScrollProgress", "SelectedIndex",
                 "TextHAlignEnum", "TextPadding", "MultilineText");
    PLV_COM_DEFAULTS(registry, "List", {"textVAlign", "VaTop"}, {"textPadding", "10"}, {"itemHeight", "25"},
                     {"isInterlace", "False"}, {"interlaceColor", "0xFFEEEEEE"}, {"separatorColor", "0xFF666666"},
                     {"selectedTextColor", "0xFF000000"}, {"showSeparator", "False"});
    PLV_COM_KIND(registry, "BreadCrumbs", TVellBreadCrumbs, "Text");
    PLV_COM_DEFAULTS(registry, "BreadCrumbs", {"textVAlign", "VaTop"}, {"textColor", "0xFF256BA9"}, {"gap", "12"});
    PLV_COM_KIND(registry, "LinkBar", TVellLinkBar, "Color", "SelectedIndex", "Text");
    PLV_COM_DEFAULTS(registry, "LinkBar", {"color", "0xFF666666"}, {"textVAlign", "VaTop"},
                     {"textColor", "0xFF085394"}, {"gap", "12"});
    PLV_COM_KIND(registry, "ButtonBar", TVellButtonBar,
                 PLV_SHOWS_BORDER, "SelectedIndex", "Color", "SelectedColor", "Text", "Thickness");
    PLV_COM_DEFAULTS(registry, "ButtonBar", {"color", "0x00FFFFFF"}, {"textVAlign", "VaTop"}, {"thickness", "1"},
                     {"showHover", "False"}, {"hoveredColor", "0x4041C7D6"}, {"selectedTextColor", "0xFF000000"});
}
