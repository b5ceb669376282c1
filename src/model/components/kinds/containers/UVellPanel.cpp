/*
 * Draws and stores a panel whose frame is a separate child component, found by its alias. The
 * panel itself keeps thickness, dash mode, border colour and visibility; the setters pass each
 * change on when the layer exists, and ApplyBorderLayer pushes the whole set once the layer has
 * been created or looked up again. Until then FBorderLayer is null and the setters only record
 * values. The same pointer tells IsEmptyPanel which child not to count, which in turn decides
 * whether DrawContent writes a hint.
 */
#include "model/components/kinds/containers/UVellPanel.h"

#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellStaticComs.h"

#include "base/utils/UColorUtils.h"
#include "base/utils/USysUtils.h"
#include "base/utils/UXmlKey.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace {

const QString PanelBorderAlias = QStringLiteral("borderLayer");
constexpr TXmlKey PanelThicknessName = "thinkness";

} // namespace

TVellPanel::TVellPanel(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder)
    : TVellPanelGroupBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // FBorderLayer is still null here, so these calls reach only the base class; ApplyBorderLayer
    // hands the values to the layer later.
    SetBorderVisible(true);
    SetBorderColor(0xFF666666);
    SetIsAllowEmpty(true);
    SetSize(QSizeF(300, 400));
}

void TVellPanel::SetThickness(TRange* value)
{
    if (!value)
        return;
    FThickness.CopyFrom(value);
    if (FBorderLayer)
        FBorderLayer->SetThickness(FThickness.Value());
    RepaintCom();
}

void TVellPanel::SetDashMode(TVellStrokeDash value)
{
    FDashMode = value;
    if (FBorderLayer)
        FBorderLayer->SetDashMode(value);
    RepaintCom();
}

void TVellPanel::SetBorderColor(Fmx::TAlphaColor value)
{
    TVellPanelGroupBase::SetBorderColor(value);
    if (FBorderLayer)
        FBorderLayer->SetBorderColor(value);
}

void TVellPanel::SetBorderVisible(bool value)
{
    TVellPanelGroupBase::SetBorderVisible(value);
    if (FBorderLayer)
        FBorderLayer->SetBorderVisible(value);
}

// A panel that already has a child with the border alias keeps it, so a second call adds no second
// frame.
void TVellPanel::doCreateNewComChildren()
{
    TVellPanelGroupBase::doCreateNewComChildren();
    if (GetComByAlias(PanelBorderAlias))
        return;
    // The earlier flag is put back rather than cleared, so a caller that had forced creation on
    // still has it on afterwards.
    const bool forced = IsForceCreateChild();
    SetIsForceCreateChild(true);
    CreateNewCom(QStringLiteral("Border"), QPointF(0, 0), false, PanelBorderAlias);
    SetIsForceCreateChild(forced);
    ApplyBorderLayer();
}

void TVellPanel::doAfterNewComCreated()
{
    TVellPanelGroupBase::doAfterNewComCreated();
    ApplyBorderLayer();
}

// Looks the layer up afresh each time; a missing child, or one of another type under that alias,
// leaves FBorderLayer null and the setters then skip it.
void TVellPanel::ApplyBorderLayer()
{
    FBorderLayer = dynamic_cast<TVellBorder*>(GetComByAlias(PanelBorderAlias));
    if (!FBorderLayer)
        return;
    FBorderLayer->SetHitTest(false);
    FBorderLayer->SetCanEdited(false);
    FBorderLayer->SetIsIgnorenalHitTestCheckInPreview(true);
    FBorderLayer->SetIsSupportSetAsSource(false);
    FBorderLayer->SetIsSupportSetAsTarget(false);
    FBorderLayer->SetBorderColor(BorderColor());
    FBorderLayer->SetBorderVisible(BorderVisible());
    FBorderLayer->SetThickness(FThickness.Value());
    FBorderLayer->SetDashMode(FDashMode);
    FBorderLayer->SetAlign(Fmx::TAlignLayout::Client);
}

void TVellPanel::doSetIsEditing(bool value)
{
    if (!FBorderLayer) {
        TVellPanelGroupBase::doSetIsEditing(value);
        return;
    }
    // While edited the frame must not cover what the user clicks on.
    if (value) {
        FBorderLayer->SendToBackSelf();
        TVellPanelGroupBase::doSetIsEditing(value);
    } else {
        TVellPanelGroupBase::doSetIsEditing(value);
        FBorderLayer->BringtoFrontSelf();
    }
}

void TVellPanel::DoSetIsShow(bool value)
{
    TVellPanelGroupBase::DoSetIsShow(value);
    if (!FIsRecursionSetChildIsShow && FBorderLayer)
        FBorderLayer->SetIsShow(value);
}

// The frame does not count as content: the border alone still means empty, while the border and
// one dropped button give a count of 2 and mean filled.
bool TVellPanel::IsEmptyPanel() const
{
    const int count = int(Items().size());
    return count == 0 || (count == 1 && FBorderLayer && Items().front() == FBorderLayer);
}

// The first matching state wins: preview or content silences the hint, editing asks for a drop,
// read-only silences it again, and only then does hover or a lone selection offer the double-click
// text.
QString TVellPanel::HintText() const
{
    if (IsPreview() || !IsEmptyPanel())
        return {};
    if (IsEditing())
        return MessageText(TVellMessageID::msgComInteractiveDragComForEdit);
    if (EditMode() == TModeGroupEditMode::emReadonly)
        return {};
    const IVellGroup* parent = ParentGroup();
    const bool selectedAlone = parent && parent->SelItems().size() == 1 && parent->SelItems().front() == this;
    if (IsPanelHovered() || selectedAlone)
        return MessageText(TVellMessageID::msgComInteractiveInfoDbClickToEdit);
    return {};
}

void TVellPanel::DrawContent(Fmx::TCanvas& canvas)
{
    TVellPanelGroupBase::DrawContent(canvas);
    const QString hint = HintText();
    if (hint.isEmpty())
        return;
    canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, IsLightColor(Color()) ? 0xFF000000 : 0xFFFFFFFF);
    canvas.Font().Size = 12;
    canvas.Font().Family = GetSystemFontFamily();
    canvas.FillText(LocalRect(), QString(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), false,
                    float(AbsoluteOpacity()), {}, Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
}

void TVellPanel::PropertyToXML(pugi::xml_node comNode)
{
    TVellPanelGroupBase::PropertyToXML(comNode);
    // Stored files spell the border width this way.
    WriteXmlPropFloat(PanelThicknessName, FThickness.Value());
    WriteXmlPropString("dashMode", EnumToText(FDashMode));
}

void TVellPanel::XMLToProperty(pugi::xml_node comNode)
{
    TVellPanelGroupBase::XMLToProperty(comNode);
    // A missing or unreadable width is the new panel's 1; stored and new
    // panels take the same range.
    bool ok = false;
    const float stored = ReadXmlPropString(PanelThicknessName).toFloat(&ok);
    // A stored 40 becomes 16 and 0.2 becomes 1. The finite test matters because std::clamp would
    // let a NaN through unchanged.
    const float value = ok && std::isfinite(stored) ? std::clamp(stored, 1.0f, MaxThickness) : 1.0f;
    TRange range(value, 1, MaxThickness, 1);
    SetThickness(&range);
    SetDashMode(StrToStrokeDash(ReadXmlPropString("dashMode")));
}

void RegisterPanelKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Panel", TVellPanel, PLV_SHOWS_BORDER, "Thickness");
    // These defaults match the initial values of FThickness and FDashMode, so change both places
    // together.
    PLV_COM_DEFAULTS(registry, "Panel", {"thickness", "1"}, {"dashMode", "SdSolid"});
}
