/*
 * Draws two kinds of page dots and registers them. The second keeps a link and an interactive
 * entry for its dots. Changing the count, the size or the gap recomputes the width, and changing
 * the count also matches the links to the dots. Until links exist, titles and areas are collected
 * in FUnmadeLinks and handed over by DoLinksMade. Painting works out the clickable area of each
 * dot, so the areas follow the last painting.
 */
#include "model/components/kinds/tabs/UVellComExtsPageControl.h"

#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellTextComponent.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- fixed dots

TVellPageControl::TVellPageControl(IVellGroup* AParentGroup, const QString& AComTypeID,
                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSizeModes({});
    // Five dots of 12 at a pitch of 17, as DrawContent paints them: 4 * 17 + 12 = 80.
    SetSize(QSizeF(80, 12));
}

void TVellPageControl::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    for (int i = 0; i < 5; ++i) {
        const Fmx::TBrush fill(Fmx::TBrushKind::Solid, i == 3 ? 0xFF41C7D6 : 0xFFDDDDDD);
        canvas.FillEllipse(QRectF(i * 17, 0, 12, 12), 1, fill);
    }
}

// ---------------------------------------------------------------- configurable dots

TVellPageControl2::TVellPageControl2(IVellGroup* AParentGroup, const QString& AComTypeID,
                                     IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Only the height is left to resize, since CalcWidth derives the width from the dots.
    SetSizeModes({TComSizeMode::SmVert});
    SetColor(0xFF999999);
    SetBorderVisible(false);
    FSelectedColor = 0xFF41C7DB;
    FSelectedIndex = 3;
    SetHeight(40);
    CalcWidth();
    SyncLinks();
    SetClipChildren(false);
}

QStringList TVellPageControl2::Items() const
{
    QStringList items;
    for (int i = 1; i <= DotCount(); ++i)
        items << QString::number(i);
    return items;
}

void TVellPageControl2::SetColumnCount(TRange* value)
{
    if (!value)
        return;
    FColumnCount.SetValue(value->Value());
    // Lowering the count pulls the selection back to the last dot: with index 4 and a new count of
    // 3 it becomes 2.
    if (FSelectedIndex >= DotCount())
        FSelectedIndex = DotCount() - 1;
    SyncLinks();
    CalcWidth();
}

void TVellPageControl2::SetGap(TRange* value)
{
    if (!value || value->Value() == FGap.Value())
        return;
    FGap.SetValue(value->Value());
    CalcWidth();
}

// Being named SetSize, this hides the base overload that takes a QSizeF for calls made through
// this class.
void TVellPageControl2::SetSize(TRange* value)
{
    if (!value || value->Value() == FSize.Value())
        return;
    FSize.SetValue(value->Value());
    CalcWidth();
}

void TVellPageControl2::CalcWidth()
{
    const int n = DotCount();
    const float s = FSize.Value(), g = FGap.Value();
    // With the defaults, 5 dots of 10 and 4 gaps of 30 make 170; the margins below add 30 and
    // start the first dot at 15, for a width of 200.
    float width = n * s + (n - 1) * g;
    FStartLeft = 0;
    // Small dots get half a gap on either side, so the ends stay clickable.
    if (s < 40) {
        FStartLeft = g / 2;
        width += g;
    }
    SetWidth(width);
    // The height grows to hold a dot but is not lowered when the dots get smaller.
    SetHeight(std::max(Height(), s));
    NotifyComPropsChanged(*this, {QStringLiteral("Width"), QStringLiteral("Height")});
    RepaintCom();
}

void TVellPageControl2::SyncLinks()
{
    // Dots rarely lead anywhere: until something asks for their links, only
    // what the links would hold is noted.
    if (!HasLinks()) {
        FUnmadeLinks.Match(Items());
        return;
    }
    const int n = DotCount();
    if (IVellComLinks* links = Links()) {
        auto* titled = dynamic_cast<IVellTitledItems*>(links);
        // Surplus links go from the end, so the remaining dots keep theirs.
        while (titled && links->Count() > n)
            titled->DeleteItem(links->Count() - 1);
        // A refused link ends the loop, which would otherwise never reach the count.
        while (links->Count() < n)
            if (links->AddLink(QString(), QRectF()) < 0)
                break;
        for (int i = 0; titled && i < links->Count(); ++i)
            titled->SetItemTitle(i, QString::number(i + 1));
    }
    if (IVellInteractiveEntries* entries = InteractiveEntries()) {
        auto* titled = dynamic_cast<IVellTitledItems*>(entries);
        while (titled && entries->Count() > n)
            titled->DeleteItem(entries->Count() - 1);
        while (entries->Count() < n)
            if (entries->AddEntry(QRectF()) < 0)
                break;
        for (int i = 0; titled && i < entries->Count(); ++i)
            titled->SetItemTitle(i, QString::number(i + 1));
    }
}

void TVellPageControl2::DoLinksMade()
{
    FUnmadeLinks.ApplyTo(Links(), InteractiveEntries());
    // Emptied once handed over, so the noted titles and areas are not applied twice.
    FUnmadeLinks = {};
}

void TVellPageControl2::SetDotArea(int index, const QRectF& area)
{
    if (!HasLinks()) {
        FUnmadeLinks.SetArea(index, area);
        return;
    }
    // There may be fewer links than dots when an add was refused, hence the index check.
    if (IVellComLinks* links = Links(); links && index < links->Count())
        links->SetAreaRect(index, area);
    if (IVellInteractiveEntries* entries = InteractiveEntries(); entries && index < entries->Count())
        entries->SetAreaRect(index, area);
}

// Link i belongs to dot i, so the pressed link's index is the new selection; an index past the
// dots leaves the selection alone.
void TVellPageControl2::DoPreviewLinkMouseDown(int linkIndex)
{
    TVellComponent::DoPreviewLinkMouseDown(linkIndex);
    if (linkIndex >= 0 && linkIndex < DotCount())
        SetSelectedIndex(linkIndex);
}

void TVellPageControl2::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    const QRectF local = LocalRect();
    const float s = FSize.Value(), g = FGap.Value();
    qreal x = local.left() + FStartLeft;
    // Centred on whole units: a height of 40 and a size of 10 give 15. Dots taller than the
    // control start at 0.
    const qreal y = std::max(0.0, std::nearbyint((double(Height()) - s) / 2));
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, BorderColor());
    stroke.SetThickness(1);
    for (int i = 0; i < DotCount(); ++i) {
        const Fmx::TBrush fill(Fmx::TBrushKind::Solid, i == FSelectedIndex ? FSelectedColor : Color());
        const QRectF dot(x, y, s, s);
        if (FPageContrlShape == TVellPageControlShape::stRound)
            canvas.FillEllipse(dot, 1, fill);
        else
            canvas.FillRect(dot, 0, 0, Fmx::AllCorners, 1, fill);
        // Half a unit in, so the border of thickness 1 stays within the dot.
        const QRectF inner = dot.adjusted(0.5, 0.5, -0.5, -0.5);
        if (BorderVisible()) {
            if (FPageContrlShape == TVellPageControlShape::stRound)
                canvas.DrawEllipse(inner, 1, stroke);
            else
                canvas.DrawRect(inner, 0, 0, Fmx::AllCorners, 1, stroke);
        }
        // Each dot's area spans the full height and is at least a finger
        // wide (up to 40), so small dots stay easy to hit.
        QRectF area(inner.left(), 0, inner.width(), Height());
        // With size 10 and gap 30, a dot at 15 has an inner width of 9 and grows by 15.5 on each
        // side to span 0 to 40; the next one, at 55, spans 40 to 80, so the areas meet without
        // overlapping.
        const qreal least = std::min<qreal>(g + s, 40);
        if (area.width() < least) {
            const qreal grow = (least - area.width()) / 2;
            area = QRectF(QPointF(std::nearbyint(area.left() - grow), area.top()),
                          QPointF(std::nearbyint(area.right() + grow), area.bottom()));
        }
        SetDotArea(i, area);
        x += s + g;
    }
}

void TVellPageControl2::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    // Gap and size are stored as whole numbers; a fraction is dropped.
    WriteXmlPropInt("gap", qint64(std::trunc(FGap.Value())));
    WriteXmlPropInt("size", qint64(std::trunc(FSize.Value())));
    WriteXmlPropInt("columnCount", DotCount());
    WriteXmlPropInt("selectedIndex", FSelectedIndex);
    WriteXmlPropString("shapeType", EnumToText(FPageContrlShape));
    WriteXmlPropInt("selectedColor", qint64(FSelectedColor));
}

void TVellPageControl2::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    // Values outside their bounds are taken back to them: a dot count of 0
    // or a gap of 1000 would leave nothing to click or a page-wide control.
    const auto bounded = [](const TRange& range, qint64 value) {
        return std::clamp(float(value), range.Min(), range.Max());
    };
    FGap.SetValue(bounded(FGap, ReadXmlPropInt64("gap")));
    FSize.SetValue(bounded(FSize, ReadXmlPropInt64("size")));
    FColumnCount.SetValue(bounded(FColumnCount, ReadXmlPropInt64("columnCount")));
    FSelectedIndex = int(ReadXmlPropInt64("selectedIndex"));
    FSelectedColor = Fmx::TAlphaColor(quint64(ReadXmlPropInt64("selectedColor")) & 0xFFFFFFFFu);
    TVellPageControlShape shape = TVellPageControlShape::stRound;
    EnumFromText(ReadXmlPropString("shapeType"), shape);
    FPageContrlShape = shape;
    // Comes after gap, size and count are read, because the width is derived from them; SyncLinks
    // needs the count as well.
    CalcWidth();
    SyncLinks();
}

void RegisterPageControlKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "PageControl", TVellPageControl);
    PLV_COM_DEFAULTS(registry, "PageControl");
    PLV_COM_KIND(registry, "PageControlEx", TVellPageControl2, PLV_SHOWS_BORDER, "Color");
    // These texts repeat the starting values of the constructor and the fields under their XML
    // names, so a changed default has to be changed in both places.
    PLV_COM_DEFAULTS(registry, "PageControlEx", {"color", "0xFF999999"}, {"borderVisible", "False"}, {"gap", "30"},
                     {"size", "10"}, {"columnCount", "5"}, {"selectedIndex", "3"}, {"shapeType", "stRound"},
                     {"selectedColor", "0xFF41C7DB"});
}
