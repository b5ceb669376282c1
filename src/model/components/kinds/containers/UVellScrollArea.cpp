/*
 * Shows a layer of a content panel: an area holding one view port, whose children are the layer's
 * own components or those of a page its link includes. Reading the XML leaves those children
 * unbuilt; LoadContent later builds them, and LayoutContent then sizes the port around them. When
 * the link names a page, the port fetches that page into a separate document and swaps it in for
 * its stored children, and saving leaves the fetched copy out. A flag for included pages that hit
 * the limit travels from the XML or the fetched page to the prompt drawn in the editor.
 */
#include "model/components/kinds/containers/UVellScrollArea.h"

#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellGroupWorkerIntf.h"

#include "base/utils/UColorUtils.h"
#include "base/options/UAppRuntimeOptions.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"

#include <pugixml.hpp>

#include <algorithm>

namespace {

const QString AreaViewPortAlias = QStringLiteral("viewPort");
// A plain char string because pugixml takes attribute names in that form; MarkXmlNameUsed needs a
// QString, hence the fromLatin1 calls below.
const char* const AreaIncludeLimitAttr = "includeLimitReached";

} // namespace

QString DefaultContentPanelPrompt()
{
    return MessageText(TVellMessageID::msgLinkDragContentPanelPrompt);
}

// ---------------------------------------------------------------- view port

TVellScrollViewPort::TVellScrollViewPort(IVellGroup* AParentGroup, const QString& AComTypeID,
                                         IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellPanelGroupBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // The content waits in the element until the layer is shown.
    SetImmediatelyResolveChildNodes(false);
    SetIsSupportSetAsSource(false);
    SetIsSupportSetAsTarget(false);
    SetColor(0);
    SetBorderVisible(false);
}

void TVellScrollViewPort::XMLToProperty(pugi::xml_node comNode)
{
    // Has to run before the base class reads the element: when a page is included, it removes the
    // stored children from comNode, so the base never sees them. The fetched ones are handed over
    // afterwards, still unbuilt.
    std::unique_ptr<pugi::xml_document> included = IncludedPageOf(comNode);
    TVellPanelGroupBase::XMLToProperty(comNode);
    if (included)
        ReplaceChildrenUnbuilt(std::move(included));
    else
        FIsIncludeLimitReached = bool(comNode.attribute(AreaIncludeLimitAttr));
    MarkXmlNameUsed(QString::fromLatin1(AreaIncludeLimitAttr));
}

void TVellScrollViewPort::PropertyToXML(pugi::xml_node comNode)
{
    TVellPanelGroupBase::PropertyToXML(comNode);
    // The included page is read again whenever the layer is: a copy kept
    // here would be a second, stale page inside this one.
    if (FShowsIncludedPage)
        comNode.remove_child("groupChildrenDescriptors");
}

// Null means "keep what the element has": no link, no worker, a port already inside an included
// page, or a page that could not be fetched. In those cases comNode is left untouched. The caller
// owns the returned document.
std::unique_ptr<pugi::xml_document> TVellScrollViewPort::IncludedPageOf(pugi::xml_node comNode)
{
    // Cleared first so that every early return leaves the port marked as showing its own content.
    // Callers that need the old value must save it before the call.
    FShowsIncludedPage = false;
    const QString pageID = IncludedPageIDOf(comNode);
    IVellGroupPageWorker* worker = GroupWorker();
    if (pageID.isEmpty() || !worker || IsInsideIncludedPage())
        return nullptr;
    // The page is built in a document of its own, whose first element then
    // holds the children: the components are copied once on their way in.
    auto included = std::make_unique<pugi::xml_document>();
    pugi::xml_node scratch = included->append_child("control");
    if (!worker->IncludePageContent(pageID, scratch))
        return nullptr;
    FShowsIncludedPage = true;
    FIsIncludeLimitReached = bool(scratch.attribute(AreaIncludeLimitAttr));
    pugi::xml_node children = scratch.child("groupChildrenDescriptors");
    // A page without components still yields an empty child list, so the result counts as an
    // included page with nothing in it and not as a failure.
    if (!children)
        children = scratch.append_child("groupChildrenDescriptors");
    // The child list is moved out of the scratch element before that element is deleted; in the
    // other order it would be destroyed with it.
    included->prepend_move(children);
    included->remove_child(scratch);
    // What an older file kept below the link is no longer the page.
    comNode.remove_child("groupChildrenDescriptors");
    return included;
}

bool TVellScrollViewPort::IsInsideIncludedPage() const
{
    // Starts at the parent, so the port's own flag plays no part. A port nested at any depth finds
    // the including port and does not fetch its page a second time.
    for (IVellGroup* up = ParentGroup(); up; up = up->GroupCom().ParentGroup())
        if (auto* port = dynamic_cast<const TVellScrollViewPort*>(&up->GroupCom()); port && port->ShowsIncludedPage())
            return true;
    return false;
}

void TVellScrollViewPort::DropIncludedPage()
{
    // FShowsIncludedPage is not reset here, so a port that included the page itself still leaves
    // its child list out when saved, and a later reload still knows a page was shown.
    FIsIncludeLimitReached = true;
    ReplaceChildrenUnbuilt(nullptr);
    ResolveChildNodes();
}

void TVellScrollViewPort::ReloadIncludedPage()
{
    // Saved now because IncludedPageOf clears the flag. There are three outcomes: a new page
    // replaces the children; a page that is gone leaves the port empty; a port that had no page
    // before or after keeps its own components.
    const bool showedPage = FShowsIncludedPage;
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_child("control");
    // The current properties, link included, are written to a throwaway element so that the link
    // is read by the same code as when a page is loaded.
    ComPropertyToXML(element);
    std::unique_ptr<pugi::xml_document> included = IncludedPageOf(element);
    if (included) {
        ReplaceChildrenUnbuilt(std::move(included));
    } else if (showedPage) {
        // The components of a page no longer included are no content of
        // the layer's own.
        FIsIncludeLimitReached = false;
        ReplaceChildrenUnbuilt(nullptr);
    }
}

void TVellScrollViewPort::DoPreviewChanged(bool value)
{
    TVellPanelGroupBase::DoPreviewChanged(value);
    IsStopTriggerInteractionByMouseUp = value;
}

// --------------------------------------------------------------------- area

TVellScrollArea::TVellScrollArea(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                 int AZOrder)
    : TVellPanelGroupBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetColor(0xFFFFFFFF);
    SetBorderVisible(false);
    // Assigned directly because the setter would also ask for a repaint, which is of no use while
    // the object is being constructed.
    FPromptTextWhenEmpty = DefaultContentPanelPrompt();
    SetIsSupportSetAsTarget(false);
    SetBackgroundVisible(true);
    IsForceHitTestInPreview = true;
}

void TVellScrollArea::SetContentLayout(TVellContentLayout value)
{
    // Switching to clRelatively moves the children for good: going back to clAbsolute measures
    // them where they now are and does not restore their earlier positions.
    FContentLayout = value;
    LayoutContent();
}

void TVellScrollArea::SetPromptTextWhenEmpty(const QString& value)
{
    FPromptTextWhenEmpty = value.isEmpty() ? DefaultContentPanelPrompt() : value;
    RepaintCom();
}

void TVellScrollArea::doCreateNewComChildren()
{
    TVellPanelGroupBase::doCreateNewComChildren();
    // A port that is already there is kept, so calling this again does not add a second one.
    if (GetComByAlias(AreaViewPortAlias))
        return;
    // Child creation is forced just for this one call, and the earlier setting is put back
    // afterwards.
    const bool forced = IsForceCreateChild();
    SetIsForceCreateChild(true);
    if (TVellComponent* port = CreateNewCom(QStringLiteral("ScrollViewPort"), QPointF(0, 0), false, AreaViewPortAlias)) {
        port->SetCaption(QStringLiteral("ScrollViewPort"));
        port->SetSize(Size());
        port->SetColor(0);
        port->SetBorderVisible(false);
    }
    SetIsForceCreateChild(forced);
}

void TVellScrollArea::doAfterNewComCreated()
{
    TVellPanelGroupBase::doAfterNewComCreated();
    // Stays null if the alias is missing or belongs to another kind of component, which is why the
    // other methods test FViewPort before using it.
    FViewPort = dynamic_cast<TVellScrollViewPort*>(GetComByAlias(AreaViewPortAlias));
    if (!FViewPort)
        return;
    // The port takes the mouse in run mode only; in the editor the hits are left to the area.
    // DoPreviewChanged keeps this in step when the mode changes.
    FViewPort->SetHitTest(IsPreview());
    FViewPort->SetCanEdited(false);
    FViewPort->SetCanMove(false);
    FViewPort->SetEditMode(TModeGroupEditMode::emReadonly);
    FViewPort->SetBorderVisible(false);
    FViewPort->SetLinkFlagVisible(false);
    FViewPort->SetIsShow(true);
}

bool TVellScrollArea::IsIncludeLimitReached() const
{
    return FIsIncludeLimitReached || (FViewPort && FViewPort->IsIncludeLimitReached());
}

void TVellScrollArea::ReloadIncludedPage()
{
    if (!FViewPort)
        return;
    FViewPort->ReloadIncludedPage();
    // The reload leaves the new children unbuilt, so they are built here at once. The repaint
    // follows because the prompt may have gained or lost its mark.
    LoadContent();
    RepaintCom();
}

void TVellScrollArea::LoadContent()
{
    if (!FViewPort || FViewPort->ImmediatelyResolveChildNodes())
        return;
    // The port is made visible while its children are built, and its earlier visibility is put
    // back once that is done.
    const bool shown = FViewPort->IsShow();
    FViewPort->SetIsShow(true);
    try {
        FViewPort->ResolveChildNodes();
    } catch (const std::exception&) {
        // An included page nested too deep to build leaves the layer with
        // its marked prompt; the page that includes it still opens.
        if (!FViewPort->HoldsIncludedContent())
            throw;
        FViewPort->DropIncludedPage();
    }
    FViewPort->SetIsShow(shown);
    SetIsShow(IsShow());
    LayoutContent();
}

void TVellScrollArea::LayoutContent()
{
    if (!FViewPort || FViewPort->Items().isEmpty())
        return;
    // Measured once, before any child moves. With clRelatively, children spanning (40, 60) to
    // (240, 360) shift by (-40, -60) and then span (0, 0) to (200, 300). A second pass finds a
    // shift of zero and changes nothing.
    QRectF r = FViewPort->GetAvailableComsRect(FViewPort->Items());
    if (FContentLayout == TVellContentLayout::clRelatively) {
        const QPointF shift = -r.topLeft();
        for (TVellComponent* child : FViewPort->Items())
            child->SetPoisition(child->X() + float(shift.x()), child->Y() + float(shift.y()));
        r.translate(shift);
    }
    // The port is never smaller than the area. For content reaching (200, 300) in an area of 150
    // by 400, it becomes 200 by 400.
    FViewPort->SetSize(QSizeF(std::max(float(r.right()), Width()), std::max(float(r.bottom()), Height())));
    // Content built while the page runs (a layer shown for the first time)
    // widens the run's scroll range.
    if (auto* layer = dynamic_cast<IVellScrollLayFollower*>(FindScrollLayer(*this)))
        layer->FollowViewportSize();
}

void TVellScrollArea::DoPreviewChanged(bool value)
{
    TVellPanelGroupBase::DoPreviewChanged(value);
    if (FViewPort)
        FViewPort->SetHitTest(value);
}

void TVellScrollArea::DrawContent(Fmx::TCanvas& canvas)
{
    TVellPanelGroupBase::DrawContent(canvas);
    if (IsPreview())
        return;
    const float opacity = float(AbsoluteOpacity());
    if (!TAppRuntimeOptions::IsTrue(RuntimeOptionLinkDraging)) {
        // Black text on a light area and white on a dark one, so the prompt stays readable
        // whatever colour the user picks.
        canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, IsLightColor(Color()) ? 0xFF000000 : 0xFFFFFFFF);
        canvas.Font().Size = 12;
        // A layer whose pages include each other too deeply or too widely
        // says so in front of its prompt.
        const QString prompt = IsIncludeLimitReached() ? QStringLiteral("(!) ") + FPromptTextWhenEmpty
                                                       : FPromptTextWhenEmpty;
        canvas.FillText(LocalRect().adjusted(10, 10, -10, -10), prompt, true, opacity, {}, Fmx::TTextAlign::Center,
                        Fmx::TTextAlign::Center);
    }
    Fmx::TStrokeBrush dashed(Fmx::TBrushKind::Solid, 0xFFB9B9B9);
    dashed.SetDash(Fmx::TStrokeDash::Dash);
    canvas.DrawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, opacity, dashed);
}

void TVellScrollArea::XMLToProperty(pugi::xml_node comNode)
{
    TVellPanelGroupBase::XMLToProperty(comNode);
    // Set on the expanded page, on the area or its view port, whichever
    // carries the link; never stored.
    FIsIncludeLimitReached = bool(comNode.attribute(AreaIncludeLimitAttr));
    // Looks one level down, at the area's direct children, where the port is. One mark is enough,
    // and an element without a child list simply gives an empty loop.
    for (pugi::xml_node child : comNode.child("groupChildrenDescriptors").children("control"))
        FIsIncludeLimitReached = FIsIncludeLimitReached || bool(child.attribute(AreaIncludeLimitAttr));
    MarkXmlNameUsed(QString::fromLatin1(AreaIncludeLimitAttr));
}

void RegisterScrollAreaKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "ScrollArea", TVellScrollArea, "Color");
    PLV_COM_DEFAULTS(registry, "ScrollArea", {"borderVisible", "False"});
    // The kind name must stay the same as the one doCreateNewComChildren passes to CreateNewCom.
    PLV_COM_KIND(registry, "ScrollViewPort", TVellScrollViewPort);
    PLV_COM_DEFAULTS(registry, "ScrollViewPort", {"color", "0x00000000"}, {"borderVisible", "False"},
                     {"canMove", "False"});
}
