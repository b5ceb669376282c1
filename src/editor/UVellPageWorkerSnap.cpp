// The page worker's snapping: the candidates a moved or resized selection
// sticks to, the lines that show them and the area components stay in.
#include "editor/UVellPageWorker.h"

#include "PCommon/Pages/UVellPage.h"
#include "components/UVellRootGroup.h"
#include "editor/UVellPageWorkerContent.h"
#include "editor/UVellSelectFrame.h"
#include "editor/UVellShellFrame.h"
#include "editor/UVellSnapAlignLine.h"

namespace {

constexpr Fmx::TAlphaColor CentreLineColor = 0xFFFF0000;

// The enum value itself is the place in FSnapLines, so the values must stay distinct and inside
// that array.
int LineIndex(TSnapAlign align)
{
    return int(align);
}

} // namespace

// The lines are children of the content, which must exist by now, so they are placed in content
// coordinates. SetSnapOptions relies on this having run.
void TVellPageWorker::CreateSnapLines()
{
    const TSnapAlign order[] = {TSnapAlign::AlLeft, TSnapAlign::AlCenter, TSnapAlign::AlRight,
                                TSnapAlign::AlTop,  TSnapAlign::AlMiddle, TSnapAlign::AlBottom};
    for (TSnapAlign align : order) {
        auto& line = FContent->Add<TVellSnapAlignLine>(IsHoriAlign(align));
        line.SetColor(align == TSnapAlign::AlCenter || align == TSnapAlign::AlMiddle ? CentreLineColor
                                                                                   : FSnapOptions.SnapAlignLineColor);
        FSnapLines[LineIndex(align)] = &line;
    }
}

// Keeps a copy of the page's guide positions for SnapScene. Without a page, or when the document
// has no list, the copy is empty.
void TVellPageWorker::RefreshSnapGuides()
{
    FPageGuides.clear();
    if (TVellPageDocument* document = FCurrentPage ? FCurrentPage->PageDocument() : nullptr)
        FPageGuides = document->GuideLineValueList().value_or(QList<TGuideLineValue>());
}

void TVellPageWorker::SetSnapOptions(const TVellSnapOptions& value)
{
    FSnapOptions = value;
    // The centre and middle lines are left out and keep their own colour. The entries are used
    // without a null check, so CreateSnapLines must come first.
    for (TSnapAlign align : {TSnapAlign::AlLeft, TSnapAlign::AlRight, TSnapAlign::AlTop, TSnapAlign::AlBottom})
        FSnapLines[LineIndex(align)]->SetColor(value.SnapAlignLineColor);
}

// Snapping reads the canvas settings: whether to snap to other components
// and to the grid, the grid's size and the snap lines' colour.
void TVellPageWorker::ApplyParamChange()
{
    // Starts from the options in force, so that a field the settings do not cover keeps its value.
    TVellSnapOptions options = FSnapOptions;
    options.IsSnapAlign = FWorkerParams.IsSnapAlign();
    options.IsSnapToGrid = FWorkerParams.IsSnapToGrid();
    options.SnapGridSize = FWorkerParams.SnapGridSize();
    options.SnapAlignLineColor = FWorkerParams.SnapAlignLineColor();
    SetSnapOptions(options);
    Repaint();
}

void TVellPageWorker::ApplySnapAlignLinesColor()
{
    // Takes over the colour alone; the snap switches and the grid size stay as they are until
    // ApplyParamChange runs.
    TVellSnapOptions options = FSnapOptions;
    options.SnapAlignLineColor = FWorkerParams.SnapAlignLineColor();
    SetSnapOptions(options);
}

TVellSnapAlignLine* TVellPageWorker::SnapLine(TSnapAlign align) const
{
    return FSnapLines[LineIndex(align)];
}

// The active group's origin in content coordinates. Going through absolute coordinates takes in
// the groups in between; on the page itself the offset is zero.
QPointF TVellPageWorker::GroupOffset() const
{
    if (!FActiveGroup || FActiveGroup == FRootGroup)
        return QPointF(0, 0);
    return FContent->AbsoluteToLocal(FActiveGroup->LocalToAbsolute(QPointF(0, 0)));
}

// Inside an edited group the group itself is the reference, and its centre
// always counts; on the page only device and web pages have a centre that
// means something.
TSnapScene TVellPageWorker::SnapScene() const
{
    TSnapScene scene;
    // The scene points at the live item list and guide list and copies neither, so it is meant for
    // one search and must not be kept. FActiveGroup must not be null here.
    scene.Items = &FActiveGroup->Items();
    // A guide list set in FGuideLineList takes the place of the page's own guides; the two are not
    // merged.
    scene.Guides = FGuideLineList ? FGuideLineList : &FPageGuides;
    scene.Content = FContent->Size();
    scene.Offset = GroupOffset();
    scene.Tolerance = FSnapAlignTolerance;
    scene.Margin = FSnapAlignMargin;
    if (FActiveGroup != FRootGroup) {
        scene.Reference = FActiveGroup->Size();
        scene.AllowCentre = true;
    } else {
        scene.Reference = FContent->Size();
        const TVellPlatform platform = FProjectParams.VellPlatform;
        scene.AllowCentre = platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad
                         || platform == TVellPlatform::MtWeb || platform == TVellPlatform::MtDesktop;
    }
    return scene;
}

void TVellPageWorker::FindMoveSnapCandidates(const QRectF& rect)
{
    ::FindMoveSnapCandidates(SnapScene(), rect, FSnapAlignList);
}

void TVellPageWorker::FindSizeSnapCandidates(const QRectF& rect, const TSnapSizing& sizing, double edgeX,
                                             double edgeY)
{
    ::FindSizeSnapCandidates(SnapScene(), rect, sizing, edgeX, edgeY, FSnapAlignList);
}

bool TVellPageWorker::IsSnapAlignHori() const
{
    for (const TSnapAlignRec& rec : FSnapAlignList)
        if (IsHoriAlign(rec.Align))
            return true;
    return false;
}

// The lines cross the whole device shell, or the group being edited.
void TVellPageWorker::ShowSnapAlignLines(bool isSizing)
{
    // In content coordinates the worker's own corner lies at minus the content's position: with
    // the content at (48, 117) the span starts at (-48, -117).
    QRectF span(-FContent->Position(), Size());
    if (FActiveGroup != FRootGroup)
        span = QRectF(GroupOffset(), FActiveGroup->Size());
    for (const TSnapAlignRec& rec : FSnapAlignList) {
        if (!rec.IsShowLine)
            continue;
        // While sizing, only left and top candidates show their line; in a move each candidate
        // marked IsShowLine does.
        const bool always = rec.Align == TSnapAlign::AlLeft || rec.Align == TSnapAlign::AlTop;
        if (!always && isSizing)
            continue;
        TVellSnapAlignLine* line = FSnapLines[LineIndex(rec.Align)];
        if (line->IsVertical())
            line->Place(rec.Value, span.top(), span.height());
        else
            line->Place(rec.Value, span.left(), span.width());
        line->BringToFront();
        line->SetVisible(true);
    }
}

void TVellPageWorker::HideSnapAlignlines()
{
    for (TVellSnapAlignLine* line : FSnapLines)
        if (line && line->Visible())
            line->SetVisible(false);
}

QRectF TVellPageWorker::ComsAvailableArea() const
{
    // The whole worker in content coordinates, so components may also lie on the shell's margins
    // around the screen.
    return QRectF(-FContent->Position(), Size());
}

QRectF TVellPageWorker::GetComsAvailablePositionArea() const
{
    // The same area seen from the active group: with a group offset of (100, 50) a corner at (-48,
    // -117) becomes (-148, -167).
    return ComsAvailableArea().translated(-GroupOffset());
}

QPointF TVellPageWorker::ClampIntoArea(const QPointF& pos, const QSizeF& size) const
{
    const QRectF area = ComsAvailableArea();
    // The order decides what happens to a component larger than the area. Across, the right edge
    // is applied last: 500 wide in an area from -48 to 400 ends at x = -100. Down, the top is
    // applied last, so a component that is too tall starts at the area's top and hangs out below.
    qreal x = std::max(pos.x(), area.left());
    x = std::min(x, area.right() - size.width());
    qreal y = std::min(pos.y(), area.bottom() - size.height());
    y = std::max(y, area.top());
    return QPointF(x, y);
}

QPointF TVellPageWorker::VerifyComPos(float x, float y, float w, float h) const
{
    // Only on the page itself is a position held inside the area; in an edited group it comes back
    // unchanged.
    if (FActiveGroup != FRootGroup)
        return QPointF(x, y);
    return ClampIntoArea(QPointF(x, y), QSizeF(w, h));
}
