/*
 * Keeps a group in two states: a closed icon that shows its caption in the editor, and an opened
 * area that fills the editing rectangle and holds the children. Open and Close switch between
 * them, with FIsOpened telling which state holds and FOldBound carrying the icon's place from one
 * to the other. Editing, the start of an interaction, leaving preview and skipping the page all go
 * through these two methods.
 */
#include "components/UVellInvisualInteractiveCom.h"

#include "components/UVellRootGroup.h"

#include "Platform/Fmx/TCanvas.h"

namespace {
const float IconSize = 46;
} // namespace

TVellInvisualInteractiveCom::TVellInvisualInteractiveCom(IVellGroup* AParentGroup, const QString& AComTypeID,
                                                         IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellCreateChildableGroup(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetIsChildrenLayoutAutoSize(false);
    SetColor(0xFFFFFFFF);
    SetBorderColor(0xFF666666);
    SetBorderVisible(true);
    SetClipChildren(false);
    SetSizeModes({});
    SetSize(QSizeF(IconSize, IconSize));
}

void TVellInvisualInteractiveCom::doAfterNewComCreated()
{
    TVellCreateChildableGroup::doAfterNewComCreated();
    // Set again after the base hook, so a new component ends at 46 by 46 whatever size stands by
    // then.
    SetSize(QSizeF(IconSize, IconSize));
    // A new component starts closed.
    for (TVellComponent* child : Items())
        child->SetVisible(false);
}

void TVellInvisualInteractiveCom::Open()
{
    // A second Open would store the enlarged bounds in FOldBound, and Close could then no longer
    // bring the icon back to its place.
    if (FIsOpened)
        return;
    if (!IsChildrenLayoutAutoSize())
        FOldBound = BoundsRect();
    const QRectF editing = GetEditingRect();
    Fmx::TControl* space = nullptr;
    if (ChildrenCoordinateMode() == TGroupChildCoordinateMode::cmRelative)
        space = Parent();
    else
        space = RootGroup();
    // The editing rectangle is absolute, while bounds are set in the space of the parent or,
    // outside relative mode, of the root group. Without such a control it is used unconverted.
    const QRectF bounds = space ? space->AbsoluteToLocal(editing) : editing;
    SetBoundsRect(bounds);
    const bool preview = PageLayer() && PageLayer()->GetIsPreview();
    for (TVellComponent* child : Items()) {
        if (!child->Locked())
            child->SetHitTest(true);
        // In preview the children's visibility is left as it stands; only hit testing is turned on
        // here.
        if (!preview)
            child->SetVisible(true);
    }
    Repaint();
    FIsOpened = true;
}

void TVellInvisualInteractiveCom::Close()
{
    // Several hooks call Close without knowing the state. When nothing was opened, FOldBound holds
    // no current place and must not be applied.
    if (!FIsOpened)
        return;
    SetBoundsRect(FOldBound);
    for (TVellComponent* child : Items()) {
        child->SetHitTest(false);
        child->SetVisible(false);
        child->SetIsSelected(false);
    }
    // Locked siblings stop taking hits too, so closing reaches beyond this group's own children.
    if (IVellGroup* parent = ParentGroup())
        for (TVellComponent* sibling : parent->Items())
            if (sibling != this && sibling->Locked())
                sibling->SetHitTest(false);
    Repaint();
    FIsOpened = false;
}

void TVellInvisualInteractiveCom::doSetIsEditing(bool value)
{
    TVellCreateChildableGroup::doSetIsEditing(value);
    if (value)
        Open();
    else
        Close();
}

void TVellInvisualInteractiveCom::DoPreviewChanged(bool value)
{
    TVellCreateChildableGroup::DoPreviewChanged(value);
    // Children are clipped in preview only. Entering preview does not open the group, which waits
    // for DoBeforeStartInteraction; leaving it closes the group.
    SetClipChildren(value);
    if (!value)
        Close();
}

void TVellInvisualInteractiveCom::DoBeforeStartInteraction()
{
    TVellCreateChildableGroup::DoBeforeStartInteraction();
    Open();
}

bool TVellInvisualInteractiveCom::doBeforeSkipPage()
{
    Close();
    return TVellCreateChildableGroup::doBeforeSkipPage();
}

void TVellInvisualInteractiveCom::RefreshInspectorPropStates()
{
    TVellCreateChildableGroup::RefreshInspectorPropStates();
    for (const char* name : {"SizeLocked", "ExternalURL", "IsCommentCom", "IsShow", "Alpha100"})
        EnablePropInInspector(QString::fromLatin1(name), false);
}

// The caption below the icon takes hits as well.
QRectF TVellInvisualInteractiveCom::GetAbsoluteRect() const
{
    return TVellCreateChildableGroup::GetAbsoluteRect().adjusted(-50, 0, 50, 40);
}

void TVellInvisualInteractiveCom::DrawContent(Fmx::TCanvas& canvas)
{
    if (IsEditing() || IsPreview())
        return;
    const float opacity = float(AbsoluteOpacity());
    canvas.FillRect(LocalRect(), 10, 10, Fmx::AllCorners, opacity, Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFFE8E8E8));
    // Inset by half a unit on each side, so a stroke one unit wide stays within the filled
    // rectangle.
    canvas.DrawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5), 10, 10, Fmx::AllCorners, opacity,
                    Fmx::TStrokeBrush(Fmx::TBrushKind::Solid, 0xFF000000));
    canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFF000000);
    canvas.Font().Size = 11;
    // For the 46 by 46 icon the caption box runs from -50 to 96 across and from 50 to 80 down,
    // which fits in the margins GetAbsoluteRect adds.
    canvas.FillText(QRectF(-50, Height() + 4, Width() + 100, 30), Caption(), true, opacity, {},
                    Fmx::TTextAlign::Center, Fmx::TTextAlign::Leading);
}
