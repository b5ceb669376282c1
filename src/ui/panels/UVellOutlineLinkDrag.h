#pragma once
// The component outline as the target of link drags: the row under the
// pointer whose component may be an interaction target.
#include "ui/editor/UVellLinkDragIntf.h"

#include <QPointer>

class TOutlineTreeView;

class TVellOutlineLinkDrag : public ILinkDragOutline {
public:
    explicit TVellOutlineLinkDrag(TOutlineTreeView* outline);

    TVellComponent* TargetComAt(const QPoint& globalPoint, QRect& titleGlobalRect) override;
    QWidget* OutlineControl() const override;

private:
    QPointer<QWidget> FOutlineWidget;
    TOutlineTreeView* FOutline = nullptr;
};
