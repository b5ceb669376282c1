/*
 * Provides the decoration-only base kind and the rectangular border built on it. The base
 * constructor switches off hit testing and the source and target support and starts the component
 * locked; the border adds a caption and a stroke drawn after the base content. Its XML methods run
 * the base class first, then handle thickness and dash mode, the latter as the enum's text in both
 * directions.
 */
#include "model/components/core/UVellStaticComs.h"

#include "model/components/core/UVellComKindRegistry.h"

#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"

#include <cmath>

TVellStaticComBase::TVellStaticComBase(IVellGroup* AParentGroup, const QString& AComTypeID,
                                       IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsSupportSetAsSource = false;
    FIsSupportSetAsTarget = false;
    SetHitTest(false);
    FIsLocked = true;
    FHitTestChangedByIsShow = false;
}

TVellBorder::TVellBorder(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder)
    : TVellStaticComBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetBorderVisible(false);
    SetBorderColor(0xFF000000);
    SetCaption(MessageText(TVellMessageID::msgBorder));
}

void TVellBorder::DrawContent(Fmx::TCanvas& canvas)
{
    TVellStaticComBase::DrawContent(canvas);
    if (!BorderVisible())
        return;
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, BorderColor());
    stroke.SetThickness(FThickness);
    stroke.SetDash(StrokeDashToFmx(FDashMode));
    // Insets the path by half the thickness so that the stroke stays inside the control: thickness
    // 3 moves each side in by 1.5.
    const qreal half = FThickness / 2;
    // The control's own opacity is already applied by the painter.
    canvas.DrawRect(LocalRect().adjusted(half, half, -half, -half), 0, 0, Fmx::AllCorners, 1, stroke);
}

void TVellBorder::PropertyToXML(pugi::xml_node comNode)
{
    TVellStaticComBase::PropertyToXML(comNode);
    // Stored as a whole number: 1.5 is written as 1.
    WriteXmlPropInt("thickness", qint64(std::trunc(FThickness)));
    WriteXmlPropString("dashMode", EnumToText(FDashMode));
}

void TVellBorder::XMLToProperty(pugi::xml_node comNode)
{
    TVellStaticComBase::XMLToProperty(comNode);
    SetThickness(float(ReadXmlPropInt64("thickness")));
    SetDashMode(StrToStrokeDash(ReadXmlPropString("dashMode")));
}

TVellStrokeDash StrToStrokeDash(const QString& name)
{
    // Compares with EnumToText, so the names PropertyToXML writes are found here; case matters.
    for (TVellStrokeDash dash : {TVellStrokeDash::SdSolid, TVellStrokeDash::SdDash, TVellStrokeDash::SdDot,
                                 TVellStrokeDash::SdDashDot, TVellStrokeDash::SdDashDotDot})
        if (name == EnumToText(dash))
            return dash;
    return TVellStrokeDash::SdSolid;
}

void RegisterStaticComKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Border", TVellBorder, PLV_SHOWS_BORDER);
    PLV_COM_DEFAULTS(registry, "Border", {"locked", "True"}, {"thickness", "1"}, {"dashMode", "SdSolid"});
}
