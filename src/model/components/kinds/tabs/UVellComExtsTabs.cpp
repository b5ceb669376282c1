/*
 * Three components whose text items are their entries: a horizontal tab bar, a vertical one and an
 * accordion. A text change falls back to a default text when empty, then rebuilds the item links.
 * Painting does the layout: it computes each item's rectangle, stores it, draws the item if it
 * fits and passes the rectangle to the item's link, so hit-testing follows the last painting. The
 * accordion also handles the mouse itself, because opening a group moves its rows between press
 * and release. The kinds are saved to and loaded from XML and registered at the end.
 */
#include "model/components/kinds/tabs/UVellComExtsTabs.h"
#include "model/components/core/UVellTextDrawing.h"

#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/core/UVellTextSizeMemo.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The inner rectangle less the snapping margin of the page being edited.
QRectF MarginRect(const TVellComponent& com, const QRectF& inner)
{
    IVellPageWorker* worker = com.PageWorker();
    const qreal margin = worker ? worker->SnapAlignMargin() : 0;
    return inner.adjusted(margin, margin, -margin, -margin);
}

// Has the form the shared size memo takes for measuring a text; the height is 0 because only the
// width is read here.
QSizeF TextWidthOnly(const Fmx::TFont& font, const QString& text)
{
    return QSizeF(Fmx::TCanvas::TextWidth(font, text), 0);
}

// The indent of an accordion's sub-items: the width of "DD" in its font,
// the same for every accordion of the font.
float AccordionIndent(const Fmx::TFont& font)
{
    return std::ceil(float(TVellTextSizeMemo::SharedSizeOf(font, QStringLiteral("DD"), &TextWidthOnly).width()));
}

// Takes the given range's value; false when the range already had it.
bool TakeTabRangeValue(TRange& range, const TRange* value)
{
    // Only the value is taken; the range keeps its own limits and step. The argument must not be
    // null.
    if (range.Value() == value->Value())
        return false;
    range.SetValue(value->Value());
    return true;
}

// A radius larger than half the tab's height would bend the sides: the
// height bounds the radius and lowers it when needed.
void TakeTabHeight(TRange& height, TRange& radius, const TRange* value)
{
    // A height of 25 gives a maximum of 12, so a radius of 15 drops to 12. The height has to be
    // taken first, since the limit is computed from it.
    height.CopyFrom(value);
    radius.SetMax(std::trunc(height.Value() / 2));
    if (radius.Value() > radius.Max())
        radius.SetValue(radius.Max());
}

} // namespace

// ---------------------------------------------------------------- tab bar

TVellTabBar::TVellTabBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetComMinSize(QSizeF(10, 10));
    FIsAutoDrawlSkin = false;
    SetBorderColor(0xFF666666);
    // Called on TVellComponent to bypass the override in this class, which would also change the
    // selected colour; that colour is set separately right after.
    TVellComponent::SetColor(0xFFFFFFFF);
    FSelectedColor = Color();
    FTabColor = 0xFFDDDDDD;
    FIsSnapAlignInnerRect = true;
    SetSize(QSizeF(260, 120));
    ResetTextToTypeID();
    RebuildItemLinks(1, true);
}

void TVellTabBar::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextTabBar);
}

void TVellTabBar::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    if (value.isEmpty())
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(1, true);
    RepaintCom();
}

// Also resets the selected tab's colour, so a selected colour of its own has to be set after this
// one.
void TVellTabBar::SetColor(Fmx::TAlphaColor value)
{
    TVellMultiLinksTextComponent::SetColor(value);
    FSelectedColor = value;
}

void TVellTabBar::SetTabHeight(TRange* value)
{
    TakeTabHeight(FTabHeight, FRadius, value);
    RepaintCom();
    // Lowering the height can lower the radius too, so a change is announced for a property the
    // caller did not set.
    NotifyComPropsChanged(*this, {QStringLiteral("Radius")});
}

void TVellTabBar::SetTabEdge(TRange* value)
{
    if (TakeTabRangeValue(FTabEdge, value))
        RepaintCom();
}

void TVellTabBar::SetRadius(TRange* value)
{
    if (TakeTabRangeValue(FRadius, value))
        RepaintCom();
}

void TVellTabBar::SetTabWidth(TRange* value)
{
    if (TakeTabRangeValue(FTabWidth, value))
        RepaintCom();
}

QRectF TVellTabBar::GetSnapAlignInnerRect() const
{
    return MarginRect(*this, TVellMultiLinksTextComponent::GetSnapAlignInnerRect());
}

// A tab width of 0 means fitted to the text. A text 31.6 wide gives 32 + 16 = 48 for a square tab
// and 58 for a lean one, whose sloping side needs more room.
QList<float> TVellTabBar::TabWidths() const
{
    const Fmx::TFont font = TextFont();
    const float extra = FTabStyle == THoriTabBarTabStyle::csSquare ? 16 : 26;
    QList<float> widths;
    for (const QString& item : FTextItemsList)
        widths << (FTabWidth.Value() != 0 ? FTabWidth.Value()
                                          : float(std::nearbyint(Fmx::TCanvas::TextWidth(font, item))) + extra);
    return widths;
}

// Covers the control less the strip of tabs: with a height of 120 and tabs of 18 on top, the body
// runs from 18 to 120. When the tabs leave no height, nothing is drawn and the scroll bar
// rectangle is not updated.
void TVellTabBar::DrawBody(Fmx::TCanvas& canvas)
{
    const float s = 1;
    const float top = FHTabDirection == TVertDirection::VdTop ? FTabHeight.Value() : 0;
    QRectF body(0, top, Width(), Height() - FTabHeight.Value());
    if (body.height() <= 0)
        return;
    canvas.FillRect(body, 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    if (ShowVerticalScrollBar())
        SetOwnScrollBarRects(QRectF(QPointF(body.right() - ScrollBarSpace() - s, body.top()), body.bottomRight()),
                             QRectF());
    // Moves the outline half a unit inwards, so a stroke of thickness 1 stays inside the body.
    // Without a border only the edge towards the tabs is drawn.
    body.adjust(s / 2, s / 2, -s / 2, -s / 2);
    const Fmx::TStrokeBrush stroke = SolidStroke(BorderColor(), s);
    if (BorderVisible())
        canvas.DrawRect(body, 0, 0, Fmx::AllCorners, Opaque, stroke);
    else if (FHTabDirection == TVertDirection::VdTop)
        canvas.DrawLine(body.topLeft(), body.topRight(), Opaque, stroke);
    else
        canvas.DrawLine(body.bottomLeft(), body.bottomRight(), Opaque, stroke);
}

QPainterPath TVellTabBar::TabPath(const QRectF& rect) const
{
    // Drawn for tabs on top (base at the bottom) and mirrored for tabs below.
    const qreal left = rect.left(), right = rect.right();
    const qreal top = 0, base = rect.height();
    const bool square = FTabStyle == THoriTabBarTabStyle::csSquare;
    // The radius is cut to what the top edge can hold. A lean tab loses 20 to its slope, so one 60
    // wide allows at most 20, a square one 30.
    const qreal r = square ? std::min<qreal>(FRadius.Value(), rect.width() / 2)
                           : std::min<qreal>(FRadius.Value(), (rect.width() - 20) / 2);
    QPainterPath path;
    path.moveTo(left, base);
    path.lineTo(left, top + r);
    path.quadTo(left, top, left + r, top);
    if (square) {
        path.lineTo(right - r, top);
        path.quadTo(right, top, right, top + r);
    } else if (r <= 0) {
        path.lineTo(right - 20, top);
    } else {
        // For a lean tab from 0 to 60 with radius 5, the top edge ends at 37.5, the curve reaches
        // 42.5 at a depth of 2.5, and the slope runs from there to 60 at the base.
        path.lineTo(right - 20 - r / 2, top);
        path.quadTo(right - 20, top, right - 20 + r / 2, top + r / 2);
    }
    path.lineTo(right, base);
    QTransform place;
    // For tabs below, scaling by -1 applies to the points before the shift, so y becomes bottom -
    // y: the base lands on the rectangle's top, against the body.
    if (FHTabDirection == TVertDirection::VdTop)
        place.translate(0, rect.top());
    else
        place.translate(0, rect.bottom()).scale(1, -1);
    return place.map(path);
}

void TVellTabBar::DrawTab(Fmx::TCanvas& canvas, int index, const QRectF& rect, bool selected)
{
    const float s = 1;
    QRectF r = rect.adjusted(s / 2, 0, -s / 2, -s / 2);
    if (FHTabDirection == TVertDirection::VdTop)
        r.translate(0, s / 2);
    const QPainterPath path = TabPath(r);
    canvas.FillPath(path, Opaque, SolidFill(selected ? FSelectedColor : FTabColor));
    canvas.DrawPath(path, Opaque, SolidStroke(BorderColor(), s));
    if (selected) {
        // The selected tab opens into the body.
        const qreal y = FHTabDirection == TVertDirection::VdTop ? rect.bottom() : rect.top() - s;
        // One unit thick and lying on the body's edge line; inset by one unit on both sides, so
        // the tab's own side strokes stay.
        QRectF strip(rect.left() + s, y, rect.width() - 2 * s, s);
        if (FTabStyle == THoriTabBarTabStyle::csLean)
            strip.adjust(-0.5, 0, 0.5, 0);
        // Cleared first, because a translucent colour would let the line underneath show through.
        canvas.ClearRect(strip);
        canvas.FillRect(strip, 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    }
    ApplyCanvasFont(canvas);
    QRectF textRect = rect;
    // Shifts the centred text 7 to the left, away from the slope.
    if (FTabStyle == THoriTabBarTabStyle::csLean)
        textRect.setWidth(textRect.width() - 14);
    canvas.FillText(textRect, FTextItemsList.value(index), false, Opaque, {}, Fmx::TTextAlign::Center,
                    Fmx::TTextAlign::Center);
}

// The body comes first, so the selected tab can paint over its edge line. The tabs are laid out
// from last to first, x being the right edge of the next one to place, so an unselected tab lies
// over its right neighbour.
void TVellTabBar::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    ApplyCanvasFont(canvas);
    DrawBody(canvas);
    const float s = 1;
    const QList<float> widths = TabWidths();
    const int n = int(widths.size());
    const float overlap = FTabStyle == THoriTabBarTabStyle::csSquare ? s : 10;
    float length = 0;
    for (float w : widths)
        length += w;
    length -= std::max(0, n - 1) * overlap;
    // x starts at the right end of the row. Two square tabs of 50 and 60 overlap by 1 and measure
    // 109; aligned left with no edge, the second spans 49 to 109 and the first 0 to 50.
    qreal x = FTabPosition == THoriAlign::HaLeft     ? length + FTabEdge.Value()
              : FTabPosition == THoriAlign::HaCenter ? std::round((Width() + length) / 2)
                                                      : Width() - FTabEdge.Value();
    const qreal y = FHTabDirection == TVertDirection::VdTop ? 0 : Height() - FTabHeight.Value();
    FTabRects = QList<QRectF>(n);
    // A little larger than the control, so rounding does not push out a tab that just fits.
    const QRectF local = LocalRect().adjusted(-0.01, -0.01, 0.01, 0.01);
    int selected = -1;
    for (int q = n - 1; q >= 0; --q) {
        const QRectF tab(x - widths[q], y, widths[q], FTabHeight.Value());
        FTabRects[q] = tab;
        // A tab that does not fit whole is not drawn and gets an empty link area, which leaves
        // nothing to click, yet its rectangle stays in FTabRects.
        const bool inside = local.contains(tab);
        if (q == FSelectedIndex)
            selected = q;
        else if (inside)
            DrawTab(canvas, q, tab, false);
        SetItemLinkArea(q, inside ? tab : QRectF());
        x = x - widths[q] + overlap;
    }
    // Over its neighbours.
    if (selected >= 0 && local.contains(FTabRects[selected]))
        DrawTab(canvas, selected, FTabRects[selected], true);
}

void TVellTabBar::PropertyToXML(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::PropertyToXML(comNode);
    WriteXmlPropString("direction", EnumToText(FHTabDirection));
    WriteXmlPropString("tabPosition", EnumToText(FTabPosition));
    WriteXmlPropString("tabStyle", EnumToText(FTabStyle));
    WriteXmlPropInt("radius", qint64(std::trunc(FRadius.Value())));
    WriteXmlPropInt("tabColor", FTabColor);
    WriteXmlPropInt("tabEdge", std::lround(FTabEdge.Value()));
    WriteXmlPropFloat("tabHeight", FTabHeight.Value());
    WriteXmlPropFloat("tabWidth", FTabWidth.Value());
}

void TVellTabBar::XMLToProperty(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::XMLToProperty(comNode);
    FHTabDirection = EnumOrFirst<TVertDirection>(ReadXmlPropString("direction"));
    FTabPosition = EnumOrFirst<THoriAlign>(ReadXmlPropString("tabPosition"));
    FTabStyle = EnumOrFirst<THoriTabBarTabStyle>(ReadXmlPropString("tabStyle"));
    FRadius.SetValue(float(ReadXmlPropInt64("radius")));
    FTabColor = Fmx::TAlphaColor(ReadXmlPropInt64("tabColor"));
    FTabEdge.SetValue(float(ReadXmlPropInt64("tabEdge")));
    FTabWidth.SetValue(ReadXmlPropFloat("tabWidth"));
    // Last: it bounds the radius.
    TRange height(ReadXmlPropFloat("tabHeight"), FTabHeight.Min(), FTabHeight.Max(),
                  FTabHeight.Frequency());
    // Goes through the setter rather than into the field, so the radius read above is brought
    // under its limit. The temporary range carries the field's own limits and step.
    SetTabHeight(&height);
}

// ---------------------------------------------------------------- vertical tab bar

QString DecodeTabTitle(const QString& title)
{
    // Turns a typed \r or \R into a line break, while a doubled backslash keeps the mark as text:
    // One\rTwo becomes two lines, One\\rTwo is shown as One\rTwo.
    static const QString lower = QStringLiteral("~~~&ebsp&~~~");
    static const QString upper = QStringLiteral("~~~&EBSP&~~~");
    QString text = title;
    // The doubled forms are hidden behind placeholders first, because each contains the single
    // form and would otherwise be broken up by the later replacements. Two placeholders are needed
    // to give back the right letter case.
    text.replace(QStringLiteral("\\\\r"), lower);
    text.replace(QStringLiteral("\\\\R"), upper);
    text.replace(QStringLiteral("\\r"), QStringLiteral("\r\n"));
    text.replace(QStringLiteral("\\R"), QStringLiteral("\r\n"));
    text.replace(lower, QStringLiteral("\\r"));
    text.replace(upper, QStringLiteral("\\R"));
    return text;
}

TVellVerticalTabBar::TVellVerticalTabBar(IVellGroup* AParentGroup, const QString& AComTypeID,
                                         IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetComMinSize(QSizeF(10, 10));
    FIsAutoDrawlSkin = false;
    FTabColor = 0xFFDDDDDD;
    TVellComponent::SetColor(0xFFFFFFFF);
    FSelectedColor = Color();
    FIsSnapAlignInnerRect = true;
    SetSize(QSizeF(200, 240));
    ResetTextToTypeID();
    // Runs the whole text change, not just the link rebuild, because FTitles has to be filled too.
    DoTextItemsChanged(FText);
}

void TVellVerticalTabBar::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextVerticaltab);
}

void TVellVerticalTabBar::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    if (value.isEmpty())
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(1, true);
    // FTitles runs parallel to FTextItemsList; DrawContent draws no tabs when their sizes differ.
    FTitles.clear();
    for (const QString& item : FTextItemsList)
        FTitles << DecodeTabTitle(item);
    RepaintCom();
}

void TVellVerticalTabBar::SetColor(Fmx::TAlphaColor value)
{
    TVellMultiLinksTextComponent::SetColor(value);
    FSelectedColor = value;
}

void TVellVerticalTabBar::SetTabHeight(TRange* value)
{
    TakeTabHeight(FTabHeight, FRadius, value);
    RepaintCom();
    NotifyComPropsChanged(*this, {QStringLiteral("Radius")});
}

void TVellVerticalTabBar::SetTabWidth(TRange* value)
{
    if (TakeTabRangeValue(FTabWidth, value))
        RepaintCom();
}

void TVellVerticalTabBar::SetTabEdge(TRange* value)
{
    if (TakeTabRangeValue(FTabEdge, value))
        RepaintCom();
}

void TVellVerticalTabBar::SetRadius(TRange* value)
{
    if (TakeTabRangeValue(FRadius, value))
        RepaintCom();
}

// With vertical text the tabs are turned, so their height becomes the strip's width. Otherwise a
// set tab width wins, and 0 fits the strip to the widest line of the titles: 41.3 gives 41 + 16 =
// 57.
float TVellVerticalTabBar::CalcStripWidth() const
{
    if (FTabDirection == TComSizeMode::SmVert)
        return FTabHeight.Value();
    if (FTabWidth.Value() != 0)
        return FTabWidth.Value();
    const Fmx::TFont font = TextFont();
    float widest = 0;
    for (const QString& title : FTitles)
        for (const QString& line : title.split(QStringLiteral("\r\n")))
            widest = std::max(widest, Fmx::TCanvas::TextWidth(font, line));
    return float(std::nearbyint(widest)) + 16;
}

// Uses the strip width of the last painting, as DrawContent stores it, and leaves 2 units free on
// each side.
QRectF TVellVerticalTabBar::CalcContentRect() const
{
    const float w = FStripWidth;
    if (FVTabDirection == THoriDirection::HdLeft)
        return QRectF(QPointF(w + 2, 2), QPointF(Width() - 2, Height() - 2));
    return QRectF(QPointF(2, 2), QPointF(Width() - w - 2, Height() - 2));
}

QRectF TVellVerticalTabBar::GetSnapAlignInnerRect() const
{
    QRectF inner = MarginRect(*this, TVellMultiLinksTextComponent::GetSnapAlignInnerRect());
    if (ShowVerticalScrollBar())
        inner.setRight(inner.right() - ScrollBarSpace());
    return inner;
}

// The outline is drawn before the fill, so the fill has to be shrunk past the stroke or it would
// cover it. With a border, a strip of 57 on the left and a width of 200, the stroke runs along
// 57.5 and 199.5, and the fill spans 58 to 199.
void TVellVerticalTabBar::DrawBody(Fmx::TCanvas& canvas, float w)
{
    const float s = 1;
    QRectF body = FVTabDirection == THoriDirection::HdLeft ? QRectF(w, 0, Width() - w, Height())
                                                       : QRectF(0, 0, Width() - w, Height());
    if (body.width() <= 0)
        return;
    body.adjust(s / 2, s / 2, -s / 2, -s / 2);
    const Fmx::TStrokeBrush stroke = SolidStroke(BorderColor(), s);
    if (BorderVisible()) {
        canvas.DrawRect(body, 0, 0, Fmx::AllCorners, Opaque, stroke);
        body.adjust(s / 2, s / 2, -s / 2, -s / 2);
    } else if (FVTabDirection == THoriDirection::HdLeft) {
        canvas.DrawLine(body.topLeft(), body.bottomLeft(), Opaque, stroke);
        body.adjust(s / 2, -s / 2, 0, s / 2);
    } else {
        canvas.DrawLine(body.topRight(), body.bottomRight(), Opaque, stroke);
        body.adjust(0, -s / 2, -s / 2, s / 2);
    }
    canvas.FillRect(body, 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    if (ShowVerticalScrollBar())
        SetOwnScrollBarRects(QRectF(QPointF(body.right() - ScrollBarSpace() - s, body.top()), body.bottomRight()),
                             QRectF());
}

void TVellVerticalTabBar::DrawTab(Fmx::TCanvas& canvas, int index, const QRectF& rect)
{
    const bool left = FVTabDirection == THoriDirection::HdLeft;
    const bool selected = index == FSelectedIndex;
    const Fmx::TCorners corners =
        left ? Fmx::TCorners(Fmx::TCorner::TopLeft) | Fmx::TCorner::BottomLeft
             : Fmx::TCorners(Fmx::TCorner::TopRight) | Fmx::TCorner::BottomRight;
    const float radius = FRadius.Value();
    canvas.FillRect(rect, radius + 1, radius + 1, corners, Opaque, SolidFill(selected ? FSelectedColor : FTabColor));
    if (selected) {
        // The selected tab opens into the body.
        QRectF strip(left ? rect.right() : rect.left() - 1, rect.top(), 1, rect.height());
        // Widened to 3 units across the joint, to cover both the tab's edge and the body's line,
        // and shortened by one at each end to leave the outline's top and bottom strokes.
        strip.adjust(-1, 1, 1, -1);
        canvas.ClearRect(strip);
        canvas.FillRect(strip, 0, 0, Fmx::AllCorners, Opaque, SolidFill(FSelectedColor));
    }
    ApplyCanvasFont(canvas);
    const QString title = FTitles.value(index);
    if (FTabDirection == TComSizeMode::SmHori) {
        canvas.FillText(rect, title, false, Opaque, {}, Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
    } else {
        FillTurnedText(canvas, rect, title, left, Opaque);
    }
    const QRectF outline = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const Fmx::TSides sides = left ? Fmx::TSides(Fmx::TSide::Top) | Fmx::TSide::Left | Fmx::TSide::Bottom
                                   : Fmx::TSides(Fmx::TSide::Top) | Fmx::TSide::Bottom | Fmx::TSide::Right;
    canvas.DrawRectSides(outline, radius, radius, corners, Opaque, sides, SolidStroke(BorderColor()));
}

void TVellVerticalTabBar::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    ApplyCanvasFont(canvas);
    const float s = 1;
    const float w = CalcStripWidth();
    FStripWidth = w;
    DrawBody(canvas, w);
    const int n = int(FTextItemsList.size());
    FTabRects = QList<QRectF>(n);
    if (FTitles.size() != n)
        return;
    const Fmx::TFont font = TextFont();
    qreal y = FTabEdge.Value();
    const qreal x = FVTabDirection == THoriDirection::HdLeft ? 0 : Width() - w;
    const QRectF local = LocalRect().adjusted(-0.01, -0.01, 0.01, 0.01);
    for (int p = 0; p < n; ++p) {
        float h = FTabHeight.Value();
        // For turned text the tab width is measured along the strip and becomes the height, 0
        // again meaning fitted to the title.
        if (FTabDirection == TComSizeMode::SmVert)
            h = FTabWidth.Value() != 0 ? FTabWidth.Value()
                                       : float(std::nearbyint(Fmx::TCanvas::TextWidth(font, FTitles[p]))) + 16;
        const QRectF tab(x, y, w, h);
        FTabRects[p] = tab;
        const bool inside = local.contains(tab);
        if (inside)
            DrawTab(canvas, p, tab);
        SetItemLinkArea(p, inside ? tab : QRectF());
        // Neighbours share one line: with no edge, tabs 25 high start at 0, 24 and 48.
        y = tab.bottom() - s;
    }
}

void TVellVerticalTabBar::PropertyToXML(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::PropertyToXML(comNode);
    WriteXmlPropString("direction", EnumToText(FVTabDirection));
    WriteXmlPropFloat("tabHeight", FTabHeight.Value());
    WriteXmlPropString("tabDirection", EnumToText(FTabDirection));
    WriteXmlPropInt("tabEdge", std::lround(FTabEdge.Value()));
    WriteXmlPropInt("radius", std::lround(FRadius.Value()));
    WriteXmlPropInt("tabColor", FTabColor);
    WriteXmlPropFloat("tabWidth", FTabWidth.Value());
}

void TVellVerticalTabBar::XMLToProperty(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::XMLToProperty(comNode);
    FVTabDirection = EnumOrFirst<THoriDirection>(ReadXmlPropString("direction"));
    FTabDirection = EnumOrFirst<TComSizeMode>(ReadXmlPropString("tabDirection"));
    FTabEdge.SetValue(float(ReadXmlPropInt64("tabEdge")));
    FRadius.SetValue(float(ReadXmlPropInt64("radius")));
    FTabColor = Fmx::TAlphaColor(ReadXmlPropInt64("tabColor"));
    FTabWidth.SetValue(ReadXmlPropFloat("tabWidth"));
    TRange height(ReadXmlPropFloat("tabHeight"), FTabHeight.Min(), FTabHeight.Max(),
                  FTabHeight.Frequency());
    SetTabHeight(&height);
}

// ---------------------------------------------------------------- accordion

TVellAccordion::TVellAccordion(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    if (TVellComModel* model = Model()) {
        const rapidjson::Value& data = model->Data();
        // The model's height counts only when it is a number above 0; otherwise FItemHeight keeps
        // its starting value.
        if (data.HasMember("itemHeight") && data["itemHeight"].IsNumber() && data["itemHeight"].GetDouble() > 0)
            FItemHeight = float(data["itemHeight"].GetDouble());
    }
    // Read before the sizes below are set, so these are the sizes the base constructor left;
    // DoTextChanged uses them as the least auto size.
    FDefaultWidth = Width();
    FDefaultHeight = Height();
    SetBorderColor(0xFF666666);
    FSeparatorColor = 0xFF666666;
    FShowSeparator = true;
    SetWidth(150);
    SetHeight(245);
    FPressedItem = -1;
    ResetTextToTypeID();
    RebuildItemLinks(0, true);
    FIndent = AccordionIndent(TextFont());
}

void TVellAccordion::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextAccordion);
}

void TVellAccordion::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    if (IsBlankText(value))
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(0, true);
    RequestMeasure(true);
}

// The open group is the one holding the selected item: its header is the last one at or before the
// selection. For A, a1, a2, B, b1 with a1, a2 and b1 as sub-items, selection 4 gives 3 and
// selection 1 gives 0. A negative selection counts as 0, and -1 means no header was found.
int TVellAccordion::OpenHeader() const
{
    const int count = int(FTextItemsList.size());
    int header = -1;
    for (int i = 0; i < count && i <= std::max(0, FSelectedIndex); ++i)
        if (!IsSubItem(FTextItemsList[i]))
            header = i;
    return header;
}

// A header always takes a row, a sub-item only when nothing but sub-items stands between it and
// the open header. For A, a1, a2, B, b1 that is 4 rows with A open and 3 with B open.
int TVellAccordion::VisibleRows() const
{
    const int open = OpenHeader();
    int rows = 0;
    for (int i = 0; i < FTextItemsList.size(); ++i) {
        if (!IsSubItem(FTextItemsList[i]))
            ++rows;
        else if (open >= 0 && i > open) {
            bool inOpen = true;
            for (int j = open + 1; j < i; ++j)
                inOpen = inOpen && IsSubItem(FTextItemsList[j]);
            rows += inOpen ? 1 : 0;
        }
    }
    return rows;
}

void TVellAccordion::DoTextChanged()
{
    const Fmx::TFont font = TextFont();
    FIndent = AccordionIndent(font);
    if (IsAutoSize()) {
        float width = 0;
        for (const QString& line : FTextItemsList)
            width = std::max(width, std::ceil(Fmx::TCanvas::TextWidth(font, line)));
        SetWidth(std::max(width, FDefaultWidth));
        // Two rows more than are visible: 4 rows of 29 give 6 * 29 = 174, unless the default
        // height is larger.
        SetHeight(std::max((VisibleRows() + 2) * FItemHeight, FDefaultHeight));
        SetSizeModes({});
    } else if (!SizeLocked()) {
        SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    }
    RepaintCom();
}

void TVellAccordion::DoAutoSizeChanged(bool value)
{
    TVellMultiLinksTextComponent::DoAutoSizeChanged(value);
    RequestMeasure(true);
}

void TVellAccordion::DoBorderVisibleChanged(bool value)
{
    TVellMultiLinksTextComponent::DoBorderVisibleChanged(value);
    FIsAutoDrawlSkin = value;
}

void TVellAccordion::DoPreviewChanged(bool value)
{
    TVellMultiLinksTextComponent::DoPreviewChanged(value);
    // A press left over from before the switch must not block the next one.
    FPressHasTrigger = false;
}

// Asks the link areas, which SetItemArea fills while painting, so the answer reflects the rows as
// last drawn.
int TVellAccordion::ItemAt(const QPointF& point) const
{
    IVellComLinks* links = Links();
    return links ? links->IndexAtPoint(point) : -1;
}

void TVellAccordion::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    FClickStartedAtPress = -1;
    if (IsPreview() && IsShow()) {
        const QPointF point(x, y);
        FPressedItem = ItemAt(point);
        IVellComLinks* links = Links();
        const bool isHeader = FPressedItem >= 0 && links && !IsSubItem(FTextItemsList.value(FPressedItem));
        // A header that leads to a page navigates instead of opening its group.
        FPressHasTrigger = isHeader && !links->TargetPageID(FPressedItem).isEmpty();
        // The pressed item, the trigger flag and the early click are settled before the base
        // handler runs, while the rows still stand where the user pressed.
        if (isHeader && !FPressHasTrigger)
            StartHeaderClickAtPress(point);
    }
    TVellMultiLinksTextComponent::MouseDown(button, shift, x, y);
}

// Opening the header's group moves the rows under the pointer, so the
// release may land on another item; the header's click interaction runs on
// the press instead, and the release does not run it a second time.
void TVellAccordion::StartHeaderClickAtPress(const QPointF& point)
{
    const TTriggerRecord trigger = FillTrigger(point);
    // Below 0 there is no entry to run at this point, and nothing is recorded, so the release is
    // not held back.
    if (trigger.EntryIndex < 0)
        return;
    // Calls the base version, so the filter in StartInteraction does not apply; the index is then
    // kept for that filter to catch the repeat on release.
    TVellMultiLinksTextComponent::StartInteraction(QStringLiteral("atClick"), trigger.EntryIndex, nullptr);
    FClickStartedAtPress = trigger.EntryIndex;
}

void TVellAccordion::StartInteraction(const QString& eventType, int entryIndex, TVellComponent* rootSource)
{
    // Only the click of the entry already run is dropped; other events and other entries pass
    // through.
    if (FClickStartedAtPress >= 0 && entryIndex == FClickStartedAtPress && eventType == QLatin1String("atClick"))
        return;
    TVellMultiLinksTextComponent::StartInteraction(eventType, entryIndex, rootSource);
}

void TVellAccordion::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    const int pressed = FPressedItem;
    FPressedItem = -1;
    // The press may have opened another group and moved the rows: a release
    // that is no longer on the pressed item is no click of anything.
    const bool offThePressedItem = IsPreview() && pressed >= 0 && ItemAt(QPointF(x, y)) != pressed;
    const bool stopped = IsStopTriggerInteractionByMouseUp;
    // Raised only for the base call and then put back, so a stop that was set before stays set and
    // none is left behind.
    IsStopTriggerInteractionByMouseUp = stopped || offThePressedItem;
    TVellMultiLinksTextComponent::MouseUp(button, shift, x, y);
    IsStopTriggerInteractionByMouseUp = stopped;
    // Cleared after the base call, which may still start the click that has to be dropped.
    FClickStartedAtPress = -1;
}

void TVellAccordion::DoPreviewLinkMouseDown(int linkIndex)
{
    // A header that leads to a page must not open its group, so the press stops here.
    if (IsPreview() && IsShow() && FPressHasTrigger)
        return;
    TVellMultiLinksTextComponent::DoPreviewLinkMouseDown(linkIndex);
    RepaintCom();
}

void TVellAccordion::SetItemArea(int index, const QRectF& row)
{
    while (FItemRects.size() <= index)
        FItemRects << QRectF();
    FItemRects[index] = row;
    SetItemLinkArea(index, row);
}

// Headers up to the open one stack from the top, its sub-items follow, and the later headers stand
// at the bottom. Sub-items of closed groups get an empty rectangle, which leaves nothing to click.
void TVellAccordion::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    const QRectF local = LocalRect();
    canvas.FillRect(local, 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    if (BorderVisible())
        canvas.DrawRect(local.adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, Opaque,
                        SolidStroke(BorderColor()));
    const QRectF inner = local.adjusted(1, 1, -1, -1);
    const float ih = FItemHeight;
    const float space = ShowVerticalScrollBar() ? ScrollBarSpace() : 0;
    const int open = OpenHeader();
    const int visible = VisibleRows();
    const int count = int(FTextItemsList.size());
    FItemRects = QList<QRectF>(count);
    ApplyCanvasFont(canvas);
    const Fmx::TTextAlign align = HoriAlignToTextAlign(TextHAlign());
    const Fmx::TStrokeBrush separator = SolidStroke(FSeparatorColor);
    qreal y = inner.top();
    bool inOpenGroup = false, afterOpen = false;
    qreal groupTop = -1, nextHeaderTop = -1;
    for (int i = 0; i < count; ++i) {
        const QString& item = FTextItemsList[i];
        QRectF row;
        if (IsSubItem(item)) {
            if (inOpenGroup) {
                // A row is drawn only when it fits whole; y moves on either way, so a skipped row
                // still takes its place.
                if (inner.height() >= y - inner.top() + ih) {
                    row = QRectF(inner.left(), y + 1, inner.width() - space, ih - 2);
                    if (groupTop < 0)
                        groupTop = row.top();
                    if (i == FSelectedIndex)
                        canvas.FillRect(row, 0, 0, Fmx::AllCorners, Opaque, SolidFill(SelectedColor()));
                    // The first character marks a sub-item and is not shown.
                    ApplyCanvasFont(canvas);
                    canvas.FillText(row.adjusted(FIndent, 0, 0, 0), item.mid(1), false, Opaque, {}, align);
                }
                y += ih;
            }
        } else {
            if (inOpenGroup) {
                // The remaining headers stand at the bottom.
                const qreal rest = inner.height() - ih * visible;
                // With an inner area from 1 to 244, rows of 29 and the visible rows A, a1, a2 and
                // B, rest is 243 - 116 = 127 and y goes from 88 to 186. B is then drawn one row
                // lower, from 215 to 244, exactly at the inner bottom.
                y += rest > 0 ? rest - ih : inner.height() - ih * std::round(inner.height() / ih);
                inOpenGroup = false;
                afterOpen = true;
            }
            if (inner.height() >= y - inner.top() + ih) {
                row = QRectF(inner.left(), afterOpen ? y + ih : y, inner.width(), ih);
                if (!BorderVisible())
                    row.adjust(1, 0, -1, 0);
                if (i == open)
                    canvas.FillRect(row, 0, 0, Fmx::AllCorners, Opaque, SolidFill(SelectedColor()));
                if (FShowSeparator) {
                    // Headers at the bottom have their line above them, the others below.
                    const qreal line = afterOpen ? row.top() : row.bottom();
                    canvas.DrawLine(QPointF(inner.left(), line), QPointF(inner.right(), line), Opaque, separator);
                }
                if (afterOpen && nextHeaderTop < 0)
                    nextHeaderTop = row.top();
                ApplyCanvasFont(canvas);
                canvas.FillText(row.adjusted(5, 0, -5, 0), item, false, Opaque, {}, align);
            }
            y += ih;
            if (i == open)
                inOpenGroup = true;
        }
        // Keeps the clickable area inside the control; a row that starts below it becomes empty.
        if (row.top() >= inner.bottom())
            row = QRectF();
        else if (!row.isEmpty())
            row.setBottom(std::min(row.bottom(), inner.bottom()));
        SetItemArea(i, row);
    }
    // The scroll bar spans the open group only, from its first drawn row to the next header, or to
    // the bottom when none follows. Without a drawn sub-item it is not placed.
    if (ShowVerticalScrollBar() && groupTop >= 0)
        SetOwnScrollBarRects(QRectF(QPointF(inner.right() - space, groupTop - 1),
                                    QPointF(inner.right(), nextHeaderTop >= 0 ? nextHeaderTop : inner.bottom())),
                             QRectF());
}

void TVellAccordion::PropertyToXML(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("itemHeight", FItemHeight);
    WriteXmlPropInt("separatorColor", FSeparatorColor);
    WriteXmlPropBool("showSeparator", FShowSeparator);
}

void TVellAccordion::XMLToProperty(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::XMLToProperty(comNode);
    const float height = ReadXmlPropFloat("itemHeight");
    // A zero height would stack every row on one line.
    FItemHeight = height > 0 ? height : 29;
    FSeparatorColor = Fmx::TAlphaColor(ReadXmlPropInt64("separatorColor"));
    FShowSeparator = ReadXmlPropBool("showSeparator");
}

void RegisterTabComKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Tab", TVellTabBar,
                 PLV_SHOWS_BORDER, "Color", "SelectedIndex", "ShowVerticalScrollBar", "Text",
                 "Radius", "VScrollProgress");
    // The defaults are given as text under the properties' XML names, so a property renamed in
    // PropertyToXML and XMLToProperty has to be renamed here as well. A tab width of 0 stands for
    // tabs fitted to their text.
    PLV_COM_DEFAULTS(registry, "Tab", {"textVAlign", "VaTop"}, {"selectedColor", "0xFFFFFFFF"},
                     {"direction", "VdTop"}, {"tabPosition", "HaLeft"}, {"tabStyle", "csSquare"}, {"radius", "0"},
                     {"tabColor", "0xFFDDDDDD"}, {"tabEdge", "0"}, {"tabHeight", "18"}, {"tabWidth", "0"});
    PLV_COM_KIND(registry, "VerticalTabBar", TVellVerticalTabBar,
                 PLV_SHOWS_BORDER, "ShowVerticalScrollBar", "Color", "SelectedIndex", "Text",
                 "Radius", "VScrollProgress");
    PLV_COM_DEFAULTS(registry, "VerticalTabBar", {"textVAlign", "VaTop"}, {"selectedColor", "0xFFFFFFFF"},
                     {"direction", "HdLeft"}, {"tabDirection", "SmHori"}, {"radius", "0"},
                     {"tabColor", "0xFFDDDDDD"}, {"tabEdge", "0"}, {"tabHeight", "25"}, {"tabWidth", "0"});
    PLV_COM_KIND(registry, "Accordion", TVellAccordion,
                 PLV_SHOWS_BORDER, "SelectedIndex", "IsAutoSize", "ShowVerticalScrollBar", "Color", "SelectedColor",
                 "TextHAlignEnum", "MultilineText", "VScrollProgress");
    PLV_COM_DEFAULTS(registry, "Accordion", {"textVAlign", "VaTop"}, {"itemHeight", "29"},
                     {"separatorColor", "0xFF666666"}, {"showSeparator", "True"});
}
