/*
 * Scrolls a content panel by moving it inside a fixed view: scrolling down by 80 puts the content
 * at Y = -80. The view finds the content and a border component by alias and keeps pointers to
 * them, which are null until FindChildren has run. In the editor the content grows around its
 * children and the wheel moves it; in run mode SetVertPosition moves it and tells the scroll
 * layer. The content's position is saved when a run starts and restored when it ends. The content
 * asks its parent view for scroll permissions, visible area and background colour.
 */
#include "model/components/kinds/containers/UVellScrollView.h"

#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellStaticComs.h"

#include "base/utils/UColorUtils.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString ScrollViewContentAlias = QStringLiteral("contentPanel");
const QString ScrollViewBorderAlias = QStringLiteral("borderLayer");

// Needed before clamping as well: std::clamp hands a NaN straight back, because every comparison
// with it is false, and the NaN would end up as a position.
float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0;
}

} // namespace

// ------------------------------------------------------------------ content

TVellScrollViewPanelContent::TVellScrollViewPanelContent(IVellGroup* AParentGroup, const QString& AComTypeID,
                                                         IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellPanelGroupBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetBorderVisible(false);
    SetBorderColor(0xFF000000);
    SetHitTest(false);
    FHitTestChangedByIsShow = false;
    SetComMinSize(QSizeF(10, 10));
    // The view gives a new content its own size.
    SetSize(QSizeF(10, 10));
    SetIsSupportSetAsSource(false);
    SetIsSupportSetAsTarget(false);
    SetCaption(QStringLiteral("Scroll ViewPort"));
    // Creation messages arrive in ComCreated, which passes them on to OnComAdded.
    AddEventListener<TVellCreateNewComMessage>(
            TVellCustomMessageEvent(this, &TVellScrollViewPanelContent::ComCreated));
}

void TVellScrollViewPanelContent::ComCreated(TVellCustomMessage& message)
{
    // The cast relies on this handler being registered for TVellCreateNewComMessage alone. The
    // Items() test drops components that are not direct children of the content.
    TVellComponent* made = static_cast<TVellCreateNewComMessage&>(message).NewCom();
    if (OnComAdded && made && Items().contains(made))
        OnComAdded(this, made, false);
}

// Looked up at each call and not stored, so it follows the current parent. Null when the parent is
// no scroll view; callers then report no scrolling or fall back to the content's own rectangle.
TVellScrollView* TVellScrollViewPanelContent::View() const
{
    IVellGroup* parent = ParentGroup();
    return parent ? dynamic_cast<TVellScrollView*>(&parent->GroupCom()) : nullptr;
}

bool TVellScrollViewPanelContent::CanHoriScroll() const
{
    const TVellScrollView* view = View();
    return view && view->CanHoriScroll();
}

bool TVellScrollViewPanelContent::CanVertScroll() const
{
    const TVellScrollView* view = View();
    return view && view->CanVertScroll();
}

QRectF TVellScrollViewPanelContent::ViewAbsoluteRect() const
{
    const TVellScrollView* view = View();
    return view ? view->AbsoluteRect() : AbsoluteRect();
}

void TVellScrollViewPanelContent::SetScrollPosition(const QPointF& value)
{
    // The inverse of ScrollPosition: a value of (0, 120) puts the content at Y = -120. There is no
    // clamping here, so the caller must keep the value within the content.
    SetPoisition(-FiniteOrZero(float(value.x())), -FiniteOrZero(float(value.y())));
}

void TVellScrollViewPanelContent::AdjustChildRect()
{
    // A run must not alter the page, and an empty content has no children to measure.
    if (IsPreview() || Items().isEmpty())
        return;
    const TVellScrollView* view = View();
    const bool hori = view && view->CanHoriScroll();
    float w = Width(), h = Height();
    QRectF r = GetAvailableComsRect(Items());
    // Nothing may end up above (or left of) the content: the children move
    // down by the overhang and the content grows upwards by as much.
    const float dy = r.top() < 0 ? float(-r.top()) : 0;
    // With horizontal scrolling off, children left of the edge stay where they are. The width
    // below still grows to the right in either case.
    const float dx = hori && r.left() < 0 ? float(-r.left()) : 0;
    if (dx > 0 || dy > 0) {
        for (TVellComponent* child : Items())
            child->SetPoisition(child->X() + dx, child->Y() + dy);
        w += dx;
        h += dy;
        // Moving the content back by the same amount keeps the children still on screen. With a
        // child at -20 and the content at Y = -50, the child goes to 0 and the content to -70: it
        // shows at -70 in the view both before and after.
        SetPoisition(X() - dx, Y() - dy);
        r.translate(dx, dy);
    }
    // The content only grows here; deleting or moving a child inwards does not shrink it.
    w = std::max(w, float(r.right()));
    h = std::max(h, float(r.bottom()));
    if (w != Width() || h != Height())
        SetSize(QSizeF(w, h));
}

QString TVellScrollViewPanelContent::HintText() const
{
    if (IsPreview() || !Items().isEmpty())
        return {};
    return MessageText(IsEditing() ? TVellMessageID::msgComInteractiveDragComForEdit
                                   : TVellMessageID::msgComInteractiveInfoDbClickToEdit);
}

void TVellScrollViewPanelContent::doSetIsEditing(bool value)
{
    TVellPanelGroupBase::doSetIsEditing(value);
    // Clipping is turned on when editing starts and when it ends, so content larger than the view
    // does not spill over the page in either state.
    if (TVellScrollView* view = View())
        view->SetClipChildren(true);
}

void TVellScrollViewPanelContent::DrawContent(Fmx::TCanvas& canvas)
{
    TVellPanelGroupBase::DrawContent(canvas);
    if (IsPreview())
        return;
    const float opacity = float(AbsoluteOpacity());
    if (IsEditing()) {
        Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, 0xFF41C7D6);
        canvas.DrawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, opacity, stroke);
    }
    const QString hint = HintText();
    if (hint.isEmpty())
        return;
    const TVellScrollView* view = View();
    // The view's colour decides the contrast, as the content itself is normally transparent and
    // the view shows through.
    const Fmx::TAlphaColor back = view ? view->Color() : Color();
    canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, IsLightColor(back) ? 0xFF000000 : 0xFFFFFFFF);
    canvas.Font().Size = 12;
    // The visible part of the content in its own coordinates, so the hint is centred in the view
    // even when scrolled. With the content at (-40, -100) and a view of 300 by 200, this is the
    // 300 by 200 rectangle starting at (40, 100).
    const QRectF shown = view ? QRectF(-X(), -Y(), view->Width(), view->Height()) : LocalRect();
    canvas.FillText(shown, QString(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), false, opacity, {},
                    Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
}

QString TVellScrollViewPanelContent::GetDisplayName() const
{
    return FAlias.isEmpty() ? TVellPanelGroupBase::GetDisplayName() : FAlias;
}

// --------------------------------------------------------------------- view

TVellScrollView::TVellScrollView(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                 int AZOrder)
    : TVellPanelGroupBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // The border setters also pass their value to FBorderLayer, which is still null here;
    // LayoutBorderLayer copies the values over once the component exists.
    SetBorderVisible(true);
    SetBorderColor(0xFF666666);
    // Replaces the member's initial value of true, so views on a mobile page start without
    // sideways scrolling. Reading the XML sets it again.
    FCanHoriScroll = !IsOnMobilePage();
    FCanvasPadding = Fmx::TBounds();
    SetIsSupportSetAsSource(false);
}

void TVellScrollView::SetShowScrollBars(bool value)
{
    FShowScrollBars = value;
}

void TVellScrollView::SetCanHoriScroll(bool value)
{
    FCanHoriScroll = value;
}

void TVellScrollView::SetCanVertScroll(bool value)
{
    FCanVertScroll = value;
}

void TVellScrollView::SetVertPosition(float value)
{
    // The furthest offset is the content height less the view height, and 0 when the content fits.
    // For 500 in a view of 300 it is 200, so asking for 250 gives 200 and asking for -10 gives 0.
    const float bottom = FContentPanel ? std::max(0.0f, FContentPanel->Height() - Height()) : 0.0f;
    const float was = FVertPosition;
    FVertPosition = std::clamp(FiniteOrZero(value), 0.0f, bottom);
    // Asking for the offset already held reports nothing. The handler runs before the content is
    // moved below, so it should read VertPosition and not the content's position.
    if (FVertPosition != was && IsPreview() && OnScrollChange)
        OnScrollChange(this);
    // In run mode the view scrolls its content as far as asked; in the
    // editor, or without scroll bars in run mode, the value is only kept.
    if (!IsPreview() || !FShowScrollBarInEditing || !FContentPanel)
        return;
    // If the layer has already put the content at -80 and then calls with 80, nothing moves and it
    // is not called back, so the two do not keep triggering each other.
    const float before = FContentPanel->Y();
    FContentPanel->SetY(-FVertPosition);
    // The run's layer moved the content itself when it is the caller.
    if (FContentPanel->Y() != before)
        if (auto* layer = dynamic_cast<IVellScrollLayFollower*>(FindScrollLayer(*this)))
            layer->FollowViewport();
}

QSizeF TVellScrollView::MaxValue() const
{
    // The full content size, not the largest offset: for content of 500 in a view of 300 this
    // gives 500, while VertPosition ends at 200.
    return FContentPanel ? FContentPanel->Size() : Size();
}

void TVellScrollView::SetBorderColor(Fmx::TAlphaColor value)
{
    // The value is held twice, by the view, which stores it, and by the border component, which
    // draws it. Both have to change together.
    TVellPanelGroupBase::SetBorderColor(value);
    if (FBorderLayer)
        FBorderLayer->SetBorderColor(value);
}

void TVellScrollView::SetBorderVisible(bool value)
{
    TVellPanelGroupBase::SetBorderVisible(value);
    if (FBorderLayer)
        FBorderLayer->SetBorderVisible(value);
}

bool TVellScrollView::WheelScroll(int wheelDelta, bool shift, const QPointF& absoluteMouse)
{
    // Outside editing, or with the mouse elsewhere, the wheel is refused so that the page can
    // scroll.
    if (!FContentPanel || !FContentPanel->IsEditing() || !AbsoluteRect().contains(absoluteMouse))
        return false;
    const float step = float(wheelDelta) / 2;
    if (shift) {
        const float lowest = std::min(0.0f, Width() - FContentPanel->Width());
        FContentPanel->SetX(std::clamp(FContentPanel->X() + step, lowest, 0.0f));
    } else {
        // The content's top never drops below the view's top, nor its bottom above the view's
        // bottom. For content of 500 in a view of 300 the range is -200 to 0: a delta of 120 at Y
        // = -30 would give 30 and stops at 0. Content that fits has the range 0 to 0. The wheel is
        // taken even when nothing can move.
        const float lowest = std::min(0.0f, Height() - FContentPanel->Height());
        FContentPanel->SetY(std::clamp(FContentPanel->Y() + step, lowest, 0.0f));
    }
    return true;
}

Fmx::TControl* TVellScrollView::OfferedScrollLayer()
{
    return FindScrollLayer(*this);
}

void TVellScrollView::doCreateNewComChildren()
{
    TVellPanelGroupBase::doCreateNewComChildren();
    const bool forced = IsForceCreateChild();
    SetIsForceCreateChild(true);
    // Children already present are kept; a missing one is made. Creation is forced meanwhile, and
    // the earlier setting is restored before FindChildren picks both up.
    if (!GetComByAlias(ScrollViewContentAlias)) {
        if (TVellComponent* content =
                    CreateNewCom(QStringLiteral("ScrollViewContentPanel"), QPointF(0, 0), false, ScrollViewContentAlias)) {
            content->SetSize(Size());
            content->SetColor(0);
        }
    }
    if (!GetComByAlias(ScrollViewBorderAlias))
        CreateNewCom(QStringLiteral("Border"), QPointF(0, 0), false, ScrollViewBorderAlias);
    SetIsForceCreateChild(forced);
    FindChildren();
}

void TVellScrollView::doAfterNewComCreated()
{
    TVellPanelGroupBase::doAfterNewComCreated();
    // The pointers are looked up again here, before AdjustChildRect needs the content.
    FindChildren();
    // A child typed past the content's edge is reachable again once the page
    // is read: the content takes in all of its children. (A component added
    // by the user is taken in at once, as part of the add's step.)
    if (FContentPanel)
        FContentPanel->AdjustChildRect();
}

void TVellScrollView::SetOnComAdded(TVellOnComCreated value)
{
    // Kept in the view too, so a callback set before the content exists is not lost: FindChildren
    // passes it on. The content gets its copy from the member because value has been moved from.
    FOnComAdded = std::move(value);
    if (FContentPanel)
        FContentPanel->OnComAdded = FOnComAdded;
}

void TVellScrollView::FindChildren()
{
    FContentPanel = dynamic_cast<TVellScrollViewPanelContent*>(GetComByAlias(ScrollViewContentAlias));
    if (FContentPanel) {
        FContentPanel->OnComAdded = FOnComAdded;
        FContentPanel->SetIsIgnoreParentGroupEdit(true);
        // A clip area shows what lies behind it, so both the content and the view lose their
        // colour. The flag comes from XMLToProperty, which therefore has to run first.
        if (FIsClipArea) {
            FContentPanel->SetColor(0);
            SetColor(0);
        }
        FContentPanel->SetIsLocked(true, false);
        FContentPanel->SetCanEdited(false);
    }
    FBorderLayer = dynamic_cast<TVellBorder*>(GetComByAlias(ScrollViewBorderAlias));
    LayoutBorderLayer();
}

void TVellScrollView::LayoutBorderLayer()
{
    if (!FBorderLayer)
        return;
    // The border covers the whole view and lies on top of it, so it must not take the mouse;
    // otherwise it would block the content underneath. These settings are applied again after each
    // lookup and each resize.
    FBorderLayer->SetHitTest(false);
    FBorderLayer->SetIsIgnorenalHitTestCheckInPreview(true);
    FBorderLayer->SetIsSupportSetAsSource(false);
    FBorderLayer->SetIsSupportSetAsTarget(false);
    FBorderLayer->SetCanEdited(false);
    FBorderLayer->SetBorderVisible(BorderVisible());
    FBorderLayer->SetBorderColor(BorderColor());
    FBorderLayer->SetBounds(0, 0, Width(), Height());
    FBorderLayer->BringtoFrontSelf();
}

TVellGroup* TVellScrollView::GetChildGroupIfIgnoreSelfEdit() const
{
    return FContentPanel;
}

void TVellScrollView::Resize()
{
    TVellPanelGroupBase::Resize();
    // A content with an alignment is left alone, since its bounds are then set by that alignment.
    if (FContentPanel && FContentPanel->Align() == Fmx::TAlignLayout::None) {
        float w = std::max(Width(), FContentPanel->Width());
        float h = std::max(Height(), FContentPanel->Height());
        // In the editor an empty content follows the view both up and down. One with children, or
        // any content during a run, only grows, so that no child is cut off.
        if (!IsPreview() && FContentPanel->Items().isEmpty()) {
            w = Width();
            h = Height();
        }
        FContentPanel->SetSize(QSizeF(w, h));
        // The content's bottom (right) edge never rises above the view's.
        FContentPanel->SetPoisition(std::max(FContentPanel->X(), std::min(0.0f, Width() - w)),
                                    std::max(FContentPanel->Y(), std::min(0.0f, Height() - h)));
    }
    LayoutBorderLayer();
}

void TVellScrollView::RefreshInspectorPropStates()
{
    TVellPanelGroupBase::RefreshInspectorPropStates();
    ShowPropInInspector(QStringLiteral("IsCommentCom"), false, false);
    ShowPropInInspector(QStringLiteral("ExternalURL"), false, false);
}

void TVellScrollView::InitSupportedCommands()
{
    IVellInteractiveCommandList* commands = InteractiveCmdsSupported();
    if (!commands)
        return;
    const QString scroll = QStringLiteral("Scroll Position");
    commands->doCreateCommandInit(scroll);
    // The parameter is attached by the command's name, so the command has to be created first and
    // under the same string.
    commands->AssignParam(scroll, QStringLiteral("ScrollTo"), QString(), 0);
    commands->InitVisibilityCmd();
    commands->InitMoveCmd();
}

void TVellScrollView::DoPreviewChanged(bool value)
{
    TVellPanelGroupBase::DoPreviewChanged(value);
    if (!FContentPanel)
        return;
    // The run scrolls the content from where the editor left it and puts it
    // back there: a run leaves the page as it was.
    if (value) {
        // The starting offset is taken from where the content stands: at Y = -80 the run begins
        // with VertPosition 80. Both coordinates are saved, as a run may also scroll sideways.
        FContentPosBeforeRun = FContentPanel->Position();
        FVertPosition = std::max(0.0f, -FContentPanel->Y());
    } else {
        FContentPanel->SetPoisition(float(FContentPosBeforeRun.x()), float(FContentPosBeforeRun.y()));
        FVertPosition = std::max(0.0f, -FContentPanel->Y());
    }
}

void TVellScrollView::doSetIsEditing(bool value)
{
    TVellPanelGroupBase::doSetIsEditing(value);
    if (value)
        SetClipChildren(true);
    else if (FContentPanel)
        FContentPanel->SelNone(true);
}

void TVellScrollView::DrawContent(Fmx::TCanvas& canvas)
{
    TVellPanelGroupBase::DrawContent(canvas);
    // The dashed outline stands in for a missing border in the editor, so that the view can still
    // be seen; a run does not draw it.
    if (IsPreview() || BorderVisible())
        return;
    Fmx::TStrokeBrush dashed(Fmx::TBrushKind::Solid, 0xFFB9B9B9);
    dashed.SetDash(Fmx::TStrokeDash::Dash);
    canvas.DrawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, float(AbsoluteOpacity()),
                    dashed);
}

void TVellScrollView::PropertyToXML(pugi::xml_node comNode)
{
    TVellPanelGroupBase::PropertyToXML(comNode);
    // The vertical offset is not written, so a scrolled view does not change the saved page.
    WriteXmlPropBool("canHoriScroll", FCanHoriScroll);
    WriteXmlPropBool("canVertScroll", FCanVertScroll);
    WriteXmlPropBool("showScrollBars", FShowScrollBars);
}

void TVellScrollView::XMLToProperty(pugi::xml_node comNode)
{
    TVellPanelGroupBase::XMLToProperty(comNode);
    FCanHoriScroll = ReadXmlPropBool("canHoriScroll");
    FCanVertScroll = ReadXmlPropBool("canVertScroll");
    FShowScrollBars = ReadXmlPropBool("showScrollBars");
    // Older clip areas were turned into views that always scroll vertically.
    // The attribute is left to the keeper, so that saving keeps it.
    const pugi::xml_attribute clip = comNode.attribute("isClipArea");
    // A missing attribute means no clip area, and case is ignored, so "True" counts as well as
    // "true".
    FIsClipArea = clip && QString::fromUtf8(clip.value()).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    // Must come after canVertScroll is read above, which would otherwise overwrite it.
    if (FIsClipArea)
        FCanVertScroll = true;
}

void RegisterScrollViewKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "ScrollView", TVellScrollView, PLV_SHOWS_BORDER);
    PLV_COM_DEFAULTS(registry, "ScrollView", {"canHoriScroll", "False"}, {"canVertScroll", "True"},
                     {"showScrollBars", "True"});
    // The kind name must match the one doCreateNewComChildren asks for, and the class must stay
    // TVellScrollViewPanelContent or a type derived from it, or the cast in FindChildren gives
    // null.
    PLV_COM_KIND(registry, "ScrollViewContentPanel", TVellScrollViewPanelContent);
    PLV_COM_DEFAULTS(registry, "ScrollViewContentPanel", {"color", "0x00000000"}, {"borderColor", "0xFF000000"},
                     {"borderVisible", "False"}, {"locked", "True"});
}
