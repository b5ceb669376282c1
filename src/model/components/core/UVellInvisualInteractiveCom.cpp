/*
 * Switches a group between a small icon and a full editing area. Entering edit mode or starting an
 * interaction leads to Open, which remembers the icon's bounds and stretches the group; leaving
 * edit mode, leaving preview or skipping the page leads to Close, which puts those bounds back.
 * FIsOpened makes repeated calls of either harmless, so the triggers may overlap. DrawContent
 * paints the icon and caption only outside editing and preview.
 */
#include "model/components/core/UVellInvisualInteractiveCom.h"

#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellRootGroup.h"

#include "platform/fmx/TCanvas.h"

#include <cmath>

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
    // Set again after the base class has run, so a new component ends at icon size whatever the
    // base did to it.
    SetSize(QSizeF(IconSize, IconSize));
    // A new component starts closed.
    for (TVellComponent* child : Items())
        child->SetVisible(false);
}

void TVellInvisualInteractiveCom::Open()
{
    // A second pass would store the stretched bounds in FOldBound, and Close could no longer
    // return to the icon.
    if (FIsOpened)
        return;
    if (!IsChildrenLayoutAutoSize())
        FOldBound = BoundsRect();
    // The editing rectangle is absolute, while the bounds belong to the space the group lives in:
    // the parent's when children use relative coordinates, otherwise the root group's. With
    // neither present the rectangle is used unconverted.
    const QRectF editing = GetEditingRect();
    Fmx::TControl* space = nullptr;
    if (ChildrenCoordinateMode() == TGroupChildCoordinateMode::cmRelative)
        space = Parent();
    else
        space = RootGroup();
    const QRectF bounds = space ? space->AbsoluteToLocal(editing) : editing;
    SetBoundsRect(bounds);
    const bool preview = PageLayer() && PageLayer()->GetIsPreview();
    for (TVellComponent* child : Items()) {
        // Locked children keep their current hit testing; in preview the visibility of every child
        // also stays as it was.
        if (!child->Locked())
            child->SetHitTest(true);
        if (!preview)
            child->SetVisible(true);
    }
    Repaint();
    FIsOpened = true;
}

void TVellInvisualInteractiveCom::Close()
{
    // Without this check, closing a group that was never opened would give it the empty initial
    // FOldBound.
    if (!FIsOpened)
        return;
    SetBoundsRect(FOldBound);
    for (TVellComponent* child : Items()) {
        child->SetHitTest(false);
        child->SetVisible(false);
        child->SetIsSelected(false);
    }
    // Locked siblings stop taking hits too; unlocked ones are left alone.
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
    // At icon size and unscaled, the caption drawn by DrawContent spans x -50 to 96 and y 50 to
    // 80; this rectangle reaches x -50 to 96 and y 86, so it covers the caption.
    return TVellCreateChildableGroup::GetAbsoluteRect().adjusted(-50, 0, 50, 40);
}

bool TVellInvisualInteractiveCom::IsPopupContainer() const
{
    return ComFactory().IsInvisualInteractiveCom(TypeID()) && TypeID() != QLatin1String("Timer");
}

// The closed icon: the kind's thumbnail on a rounded tile, the caption below.
void TVellInvisualInteractiveCom::DrawContent(Fmx::TCanvas& canvas)
{
    if (IsEditing() || IsPreview() || !Model())
        return;
    const float opacity = float(AbsoluteOpacity());
    // Without a thumbnail the tile is skipped as well, and the caption alone marks the component.
    if (const QImage& thumb = Model()->ThumbBmp(); !thumb.isNull()) {
        Fmx::TBrush tile(Fmx::TBrushKind::Gradient);
        tile.SetGradient(Fmx::TGradient::Linear(0xFFFFFFFF, 0xFFD0D0D0));
        canvas.FillRect(LocalRect(), 10, 10, Fmx::AllCorners, opacity, tile);
        canvas.DrawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5), 10, 10, Fmx::AllCorners, opacity,
                        Fmx::TStrokeBrush(Fmx::TBrushKind::Solid, 0xFF000000));
        const QPointF at(std::nearbyint(Width() - thumb.width()) / 2, std::nearbyint(Height() - thumb.height()) / 2);
        canvas.DrawBitmap(thumb, QRectF(QPointF(), thumb.size()), QRectF(at, thumb.size()), opacity);
    }
    canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFF000000);
    canvas.Font().Size = 11;
    canvas.FillText(QRectF(-50, Height() + 4, Width() + 100, 30), Caption(), true, opacity, {},
                    Fmx::TTextAlign::Center, Fmx::TTextAlign::Leading);
}
