/*
 * Gives a panel its default size, colours and clipping, paints its background from the current
 * colour properties, and tracks hover and edit mode in overrides that call the base class first.
 */
#include "model/components/core/UVellPanelGroupBase.h"

#include "platform/fmx/TCanvas.h"

TVellPanelGroupBase::TVellPanelGroupBase(IVellGroup* AParentGroup, const QString& AComTypeID,
                                         IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellCreateChildableGroup(AParentGroup, AComTypeID, APageLayer, AZOrder),
      FFill(Fmx::TBrushKind::Solid, 0xFFFFFFFF), FStroke(Fmx::TBrushKind::Solid, 0xFF666666)
{
    SetComMinSize(QSizeF(4, 4));
    SetColor(0xFFFFFFFF);
    SetBorderColor(0xFF666666);
    SetBorderVisible(true);
    SetClipChildren(true);
    SetChildrenCoordinateMode(TGroupChildCoordinateMode::cmRelative);
    SetIsChildrenLayoutAutoSize(false);
    SetSize(QSizeF(300, 300));
}

void TVellPanelGroupBase::SetBackgroundVisible(bool value)
{
    FBackgroundVisible = value;
    Repaint();
}

void TVellPanelGroupBase::DrawContent(Fmx::TCanvas& canvas)
{
    TVellCreateChildableGroup::DrawContent(canvas);
    // Both brushes are refreshed before the early return, so Fill() and Stroke() follow the
    // colours at each draw even when no background is painted.
    FFill.SetColor(Color());
    FStroke.SetColor(BorderColor());
    // Only the value 0 counts as no colour; 0x00FFFFFF still reaches FillRect.
    if (!FBackgroundVisible || Color() == 0)
        return;
    canvas.FillRect(LocalRect(), 0, 0, Fmx::AllCorners, float(AbsoluteOpacity()), FFill);
}

void TVellPanelGroupBase::DoMouseEnter()
{
    TVellCreateChildableGroup::DoMouseEnter();
    FIsHovered = true;
}

void TVellPanelGroupBase::DoMouseLeave()
{
    TVellCreateChildableGroup::DoMouseLeave();
    FIsHovered = false;
}

void TVellPanelGroupBase::doSetIsEditing(bool value)
{
    TVellCreateChildableGroup::doSetIsEditing(value);
    if (!value)
        return;
    // A nudge makes the layout place the children again.
    for (TVellComponent* child : Items()) {
        child->SetX(child->X() + 1);
        // X is read again here, so a child at 10 goes to 11 and back to 10.
        child->SetX(child->X() - 1);
    }
}
