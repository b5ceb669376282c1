/*
 * Collects the snap candidates for a rectangle being moved or resized and drives the six lines
 * that show them. Both searches build a fresh scene from the worker's active group, the guides and
 * the tolerances, and hand it to the free functions of the same name together with the one shared
 * candidate list. KeepCandidatesOn thins that list to the lines the rectangle really lies on, and
 * ShowSnapAlignLines then draws from what is left. RefreshSnapGuides has to run before a search
 * for the page's own guides to be current.
 */
#include "ui/editor/UVellWorkerSnapping.h"

#include <cmath>
#include <vector>

#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellSnapAlignLine.h"

namespace {

constexpr Fmx::TAlphaColor CentreLineColor = 0xFFFF0000;

// The enum value is the slot in FSnapLines, so the six alignments have to stay numbered 0 to 5.
int LineIndex(TSnapAlign align)
{
    return int(align);
}

} // namespace

TVellWorkerSnapping::TVellWorkerSnapping(TVellPageWorker& worker) : FWorker(worker)
{
    const TSnapAlign order[] = {TSnapAlign::AlLeft, TSnapAlign::AlCenter, TSnapAlign::AlRight,
                                TSnapAlign::AlTop,  TSnapAlign::AlMiddle, TSnapAlign::AlBottom};
    for (TSnapAlign align : order) {
        auto& line = FWorker.Content()->Add<TVellSnapAlignLine>(IsHoriAlign(align));
        line.SetColor(align == TSnapAlign::AlCenter || align == TSnapAlign::AlMiddle ? CentreLineColor
                                                                                   : FSnapOptions.SnapAlignLineColor);
        FSnapLines[LineIndex(align)] = &line;
    }
}

void TVellWorkerSnapping::RefreshSnapGuides()
{
    // Cleared first, so without a page or document the list ends up empty instead of keeping the
    // guides of an earlier page.
    FPageGuides.clear();
    TVellPage* page = FWorker.CurrentPage();
    if (TVellPageDocument* document = page ? page->PageDocument() : nullptr)
        FPageGuides = document->GuideLineValueList().value_or(QList<TGuideLineValue>());
}

void TVellWorkerSnapping::SetSnapOptions(const TVellSnapOptions& value)
{
    FSnapOptions = value;
    // The two centre lines are left out on purpose of the loop and keep their fixed colour
    // whatever the options say.
    for (TSnapAlign align : {TSnapAlign::AlLeft, TSnapAlign::AlRight, TSnapAlign::AlTop, TSnapAlign::AlBottom})
        FSnapLines[LineIndex(align)]->SetColor(value.SnapAlignLineColor);
}

// Inside an edited group the group itself is the reference, and its centre
// always counts; on the page only device and web pages have a centre that
// means something.
TSnapScene TVellWorkerSnapping::SnapScene() const
{
    TVellGroup* active = FWorker.ActiveGroup();
    const QSizeF content = FWorker.Content()->Size();
    TSnapScene scene;
    scene.Items = &active->Items();
    // A list set from outside wins even when it is empty; only a null pointer lets the page's
    // guides through. Items and Guides are pointers, so the scene is good only while those lists
    // live.
    scene.Guides = FGuideLineList ? FGuideLineList : &FPageGuides;
    scene.Content = content;
    scene.Offset = FWorker.GroupOffset();
    scene.Tolerance = FSnapAlignTolerance;
    scene.Margin = FSnapAlignMargin;
    if (active != FWorker.RootGroup()) {
        scene.Reference = active->Size();
        scene.AllowCentre = true;
    } else {
        scene.Reference = content;
        const TVellPlatform platform = FWorker.ProjectParams().VellPlatform;
        scene.AllowCentre = platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad
                         || platform == TVellPlatform::MtWeb || platform == TVellPlatform::MtDesktop;
    }
    return scene;
}

void TVellWorkerSnapping::FindMoveSnapCandidates(const QRectF& rect)
{
    ::FindMoveSnapCandidates(SnapScene(), rect, FSnapAlignList);
}

void TVellWorkerSnapping::FindSizeSnapCandidates(const QRectF& rect, const TSnapSizing& sizing, double edgeX,
                                                 double edgeY)
{
    ::FindSizeSnapCandidates(SnapScene(), rect, sizing, edgeX, edgeY, FSnapAlignList);
}

void TVellWorkerSnapping::KeepCandidatesOn(const QRectF& rect)
{
    const auto lineOf = [&rect](TSnapAlign align) -> double {
        switch (align) {
        case TSnapAlign::AlLeft: return rect.left();
        case TSnapAlign::AlRight: return rect.left() + rect.width();
        case TSnapAlign::AlCenter: return rect.left() + RoundEven(rect.width() / 2);
        case TSnapAlign::AlTop: return rect.top();
        case TSnapAlign::AlBottom: return rect.top() + rect.height();
        case TSnapAlign::AlMiddle: return rect.top() + RoundEven(rect.height() / 2);
        }
        return 0;
    };
    // A rectangle with left 10 and width 40 has its lines at 10, 30 and 50. A left candidate at
    // 10.4 is 0.4 away and stays; one at 10.5 is exactly half a unit away and goes.
    std::erase_if(FSnapAlignList,
                  [&](const TSnapAlignRec& rec) { return std::abs(rec.Value - lineOf(rec.Align)) >= 0.5; });
}

bool TVellWorkerSnapping::IsSnapAlignHori() const
{
    for (const TSnapAlignRec& rec : FSnapAlignList)
        if (IsHoriAlign(rec.Align))
            return true;
    return false;
}

// The lines cross the whole device shell, or the group being edited.
void TVellWorkerSnapping::ShowSnapAlignLines(bool isSizing)
{
    TVellGroup* active = FWorker.ActiveGroup();
    // The negated content position is the worker's top left corner in content coordinates: with
    // the content at (20, 50) the span starts at (-20, -50).
    QRectF span(-FWorker.Content()->Position(), FWorker.Size());
    if (active != FWorker.RootGroup())
        span = QRectF(FWorker.GroupOffset(), active->Size());
    for (const TSnapAlignRec& rec : FSnapAlignList) {
        if (!rec.IsShowLine)
            continue;
        // While sizing, only left and top candidates draw a line; the others stay in the list
        // undrawn.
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

// ShowSnapAlignLines only turns lines on, so lines from an earlier candidate set stay visible
// until this is called.
void TVellWorkerSnapping::HideSnapAlignlines()
{
    for (TVellSnapAlignLine* line : FSnapLines)
        if (line && line->Visible())
            line->SetVisible(false);
}
