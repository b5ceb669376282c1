/*
 * Makes a group whose size and title come from a master looked up in the project through the group
 * worker. On reading, the looked-up size is written into the XML node first, and the base class
 * then reads the node as if that size had been stored there. The remaining overrides switch off
 * inspector properties, make new instances read-only and draw the frames in the master's colour.
 */
#include "model/components/core/UVellMaster.h"

#include "base/core/TextCoding.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TCanvas.h"

namespace {

constexpr Fmx::TAlphaColor MasterFrameColor = 0xFFFF33CC;
constexpr float SelectedTint = 0.1f;

} // namespace

TVellMaster::TVellMaster(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder)
    : TVellCreateChildableGroup(AParentGroup, AComTypeID, APageLayer, AZOrder),
      FMasterName(MessageText(TVellMessageID::msgMaster))
{
    SetSizeModes(TComSizeModes());
    SetIsAllowEmpty(true);
    SetMasterID(NewGUIDText());
}

// With an empty ID, no worker or an unknown master, the node goes to the base class untouched.
void TVellMaster::XMLToProperty(pugi::xml_node comNode)
{
    const QString masterID = QString::fromUtf8(comNode.attribute("masterID").value());
    TVellMasterInfo info;
    IVellGroupPageWorker* worker = GroupWorker();
    if (!masterID.isEmpty() && worker && worker->FindMasterInfo(masterID, info)) {
        FMasterName = info.Title;
        // Changes the caller's node, adding the attribute if it is missing. A side of 5999 stays
        // as it is, while 7500 becomes 6000.
        auto side = [&comNode](const char* name, int value) {
            pugi::xml_attribute attr = comNode.attribute(name);
            if (!attr)
                attr = comNode.append_attribute(name);
            attr.set_value(CapMasterSide(value));
        };
        side("w", info.Width);
        side("h", info.Height);
    }
    // Must come after the sides are set, or the base class would read the old size.
    TVellCreateChildableGroup::XMLToProperty(comNode);
}

QSizeF TVellMaster::GetMinSize() const
{
    return Items().isEmpty() ? QSizeF(10, 10) : TVellCreateChildableGroup::GetMinSize();
}

void TVellMaster::CreateDefaultChildren()
{
    TVellCreateChildableGroup::CreateDefaultChildren();
    SetEditMode(TModeGroupEditMode::emReadonly);
}

void TVellMaster::RefreshInspectorPropStates()
{
    // The base refresh goes first so that it can't undo the states switched off below.
    TVellCreateChildableGroup::RefreshInspectorPropStates();
    for (const char* name : {"SizeLocked", "ExternalURL", "IsCommentCom", "RemarkText"})
        EnablePropInInspector(QString::fromLatin1(name), false);
}

void TVellMaster::DrawSelectionState(Fmx::TCanvas& canvas)
{
    // Names TVellComponent directly to bypass the drawing of the group classes in between.
    TVellComponent::DrawSelectionState(canvas);
}

void TVellMaster::DrawHoverFrame(Fmx::TCanvas& canvas)
{
    DrawFrame(canvas, MasterFrameColor, Fmx::TStrokeDash::Dash);
}

void TVellMaster::DrawSelectedFrame(Fmx::TCanvas& canvas)
{
    // The tint is filled before the frame so that the dashes stay on top of it.
    canvas.FillRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, SelectedTint,
                    Fmx::TBrush(Fmx::TBrushKind::Solid, MasterFrameColor));
    DrawFrame(canvas, MasterFrameColor, Fmx::TStrokeDash::Dash);
}

void RegisterMasterKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Master", TVellMaster);
}
