// The page worker's part in snapping: the canvas settings it hands on, and
// the area components stay in.
#include "ui/editor/UVellPageWorker.h"

#include "model/document/UVellPage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/editor/UVellShellFrame.h"
#include "ui/editor/UVellSnapAlignLine.h"

// Snapping reads the canvas settings: whether to snap to other components
// and to the grid, the grid's size and the snap lines' colour; the shell
// frame draws the grid and the device in them.
void TVellPageWorker::ApplyParamChange()
{
    FShellFrame->ApplyWorkerParams(FWorkerParams);
    TVellSnapOptions options = FSnapping->SnapOptions();
    options.IsSnapAlign = FWorkerParams.IsSnapAlign();
    options.IsSnapToGrid = FWorkerParams.IsSnapToGrid();
    options.SnapGridSize = FWorkerParams.SnapGridSize();
    options.SnapAlignLineColor = FWorkerParams.SnapAlignLineColor();
    FSnapping->SetSnapOptions(options);
    Repaint();
}

void TVellPageWorker::ApplySnapAlignLinesColor()
{
    TVellSnapOptions options = FSnapping->SnapOptions();
    options.SnapAlignLineColor = FWorkerParams.SnapAlignLineColor();
    FSnapping->SetSnapOptions(options);
}

float TVellPageWorker::SnapAlignMargin() const
{
    return float(FSnapping->SnapAlignMargin());
}

QPointF TVellPageWorker::GroupOffset() const
{
    if (!FSelection.ActiveGroup() || FSelection.ActiveGroup() == FRootGroup)
        return QPointF(0, 0);
    return FContent->AbsoluteToLocal(FSelection.ActiveGroup()->LocalToAbsolute(QPointF(0, 0)));
}

QRectF TVellPageWorker::ComsAvailableArea() const
{
    return QRectF(-FContent->Position(), Size());
}

QRectF TVellPageWorker::GetComsAvailablePositionArea() const
{
    return ComsAvailableArea().translated(-GroupOffset());
}

QPointF TVellPageWorker::ClampIntoArea(const QPointF& pos, const QSizeF& size) const
{
    const QRectF area = ComsAvailableArea();
    qreal x = std::max(pos.x(), area.left());
    x = std::min(x, area.right() - size.width());
    qreal y = std::min(pos.y(), area.bottom() - size.height());
    y = std::max(y, area.top());
    return QPointF(x, y);
}

QPointF TVellPageWorker::VerifyComPos(float x, float y, float w, float h) const
{
    if (FSelection.ActiveGroup() != FRootGroup)
        return QPointF(x, y);
    return ClampIntoArea(QPointF(x, y), QSizeF(w, h));
}
