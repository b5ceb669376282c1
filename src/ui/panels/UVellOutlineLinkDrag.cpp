/*
 * Finds the component under a global point by asking the outline for its row, and reports that
 * row's title rectangle.
 */
#include "ui/panels/UVellOutlineLinkDrag.h"

#include "ui/panels/UVellOutlineItem.h"
#include "ui/panels/UVellOutlineView.h"

TVellOutlineLinkDrag::TVellOutlineLinkDrag(TOutlineTreeView* outline) : FOutlineWidget(outline), FOutline(outline) {}

QWidget* TVellOutlineLinkDrag::OutlineControl() const
{
    return FOutlineWidget.data();
}

TVellComponent* TVellOutlineLinkDrag::TargetComAt(const QPoint& globalPoint, QRect& titleGlobalRect)
{
    // The guarded pointer turns null with the widget, so the plain FOutline is used only after
    // this test.
    if (!FOutlineWidget)
        return nullptr;
    TOutlineTreeItem* row = FOutline->FindInteractiveTargetItemByAbsolutePoint(globalPoint);
    TVellComponent* com = row ? row->ComData() : nullptr;
    if (com)
        titleGlobalRect = FOutline->TitleAbsoluteRect(*row);
    return com;
}
