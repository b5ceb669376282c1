/*
 * Reading copies the whole element into a document of the component's own and takes z-order and
 * bounds from it; writing empties the target element and refills it from that copy. The current id
 * is then laid over the result, while z-order and bounds follow only where they differ from the
 * values kept at reading. Drawing uses the live bounds and type id, not the copy.
 */
#include "model/components/core/UVellUnknownCom.h"

#include "base/utils/UXmlHelpers.h"
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TCanvas.h"

#include <cmath>

namespace {

constexpr Fmx::TAlphaColor StandInLine = 0xFF9E9E9E;
constexpr Fmx::TAlphaColor StandInFill = 0x14000000;
constexpr Fmx::TAlphaColor StandInText = 0xFF757575;

} // namespace

TVellUnknownCom::TVellUnknownCom(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                 int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
}

std::unique_ptr<TVellComponent> TVellUnknownCom::Make(IVellGroup* AParentGroup, const QString& AComTypeID,
                                                      IPageWorkerLayer* APageLayer, int AZOrder)
{
    return Construct<TVellUnknownCom>(AParentGroup, AComTypeID, APageLayer, AZOrder);
}

void TVellUnknownCom::XMLToProperty(pugi::xml_node comNode)
{
    // StoredElement() takes the first child, so without this a second read would append behind the
    // old element and the old one would still be written.
    FStored.reset();
    FStored.append_copy(comNode);
    // Everything the element holds is written back from the copy: nothing
    // is left for the component's keeping of names it does not read.
    for (pugi::xml_attribute attr : comNode.attributes())
        MarkXmlNameUsed(QString::fromUtf8(attr.name()));
    for (pugi::xml_node child : comNode.children())
        if (child.type() == pugi::node_element)
            MarkXmlNameUsed(QString::fromUtf8(child.name()));
    FReadZOrder = GetXmlAttrInt(comNode, QStringLiteral("zOrder"), 0);
    SetZOrder(FReadZOrder);
    // A stored w of -5 becomes 0 here and in SetBounds alike, so an untouched component compares
    // equal on writing and keeps its text "-5".
    FReadBounds = QRectF(GetXmlAttrInt(comNode, QStringLiteral("x"), 0), GetXmlAttrInt(comNode, QStringLiteral("y"), 0),
                         std::max(0, GetXmlAttrInt(comNode, QStringLiteral("w"), 0)),
                         std::max(0, GetXmlAttrInt(comNode, QStringLiteral("h"), 0)));
    SetBounds(FReadBounds.x(), FReadBounds.y(), FReadBounds.width(), FReadBounds.height());
    RepaintCom();
}

void TVellUnknownCom::PropertyToXML(pugi::xml_node comNode)
{
    // append_attribute does not look for an existing name, so whatever stayed in the target would
    // be there twice.
    while (comNode.first_attribute())
        comNode.remove_attribute(comNode.first_attribute());
    while (comNode.first_child())
        comNode.remove_child(comNode.first_child());
    const pugi::xml_node stored = StoredElement();
    for (pugi::xml_attribute attr : stored.attributes())
        comNode.append_attribute(attr.name()).set_value(attr.value());
    for (pugi::xml_node child : stored.children())
        comNode.append_copy(child);
    // Must follow the copying, which brings back the id that was read.
    SetXmlAttrText(comNode, QStringLiteral("controlID"), ID());
    // An element without zOrder reads as 0 and gains no attribute while the order stays 0.
    if (ZOrder() != FReadZOrder)
        SetXmlAttrInt(comNode, QStringLiteral("zOrder"), ZOrder());
    const QRectF now(X(), Y(), Width(), Height());
    // One changed value rewrites all four, rounded with halves away from zero: 10.5 becomes 11.
    if (now != FReadBounds) {
        SetXmlAttrInt(comNode, QStringLiteral("x"), int(std::lround(now.x())));
        SetXmlAttrInt(comNode, QStringLiteral("y"), int(std::lround(now.y())));
        SetXmlAttrInt(comNode, QStringLiteral("w"), int(std::lround(now.width())));
        SetXmlAttrInt(comNode, QStringLiteral("h"), int(std::lround(now.height())));
    }
}

void TVellUnknownCom::DrawContent(Fmx::TCanvas& canvas)
{
    // Half a unit inward, so that a line one unit wide, centred on the edge, stays within the
    // component.
    const QRectF box = LocalRect().adjusted(0.5, 0.5, -0.5, -0.5);
    Fmx::TBrush fill(Fmx::TBrushKind::Solid, StandInFill);
    canvas.FillRect(box, 0, 0, Fmx::AllCorners, 1, fill);
    Fmx::TStrokeBrush line(Fmx::TBrushKind::Solid, StandInLine);
    line.SetDash(Fmx::TStrokeDash::Dash);
    canvas.DrawRect(box, 0, 0, Fmx::AllCorners, 1, line);
    const int state = canvas.SaveState();
    // Keeps a long type id inside the box; restoring the state lifts the clip.
    canvas.IntersectClipRect(box);
    canvas.Fill().SetColor(StandInText);
    canvas.FillText(box, TypeID() + QStringLiteral(" ?"), true, 1, {}, Fmx::TTextAlign::Center);
    canvas.RestoreState(state);
}

QString TVellUnknownCom::GetDisplayName() const
{
    return TypeID();
}
