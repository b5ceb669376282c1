/*
 * Compares the edges and centre of a moved rectangle, or the dragged edges of a resized one, with
 * nearby lines and collects those within tolerance. Both searches empty the list, test the page,
 * the guides and then the unselected components, and shift everything by the group's offset at the
 * end. Nothing is chosen here: the list can hold several records for one axis, and repeats.
 * Matching uses unrounded group coordinates; a value is rounded only as it is added.
 */
#include "ui/editor/UVellSnapAlign.h"

#include "model/components/core/UVellComponent.h"

#include <cmath>

namespace {

// Both ends count: with b at 100 and d at 4, 96 and 104 match and 104.5 does not.
bool Within(double a, double b, double d)
{
    return b - d <= a && a <= b + d;
}

void Add(TSnapAlignList& out, double value, TSnapAlign align, bool isShowLine = true)
{
    // Rounding comes after the match, so the stored value can differ from the line that matched by
    // a fraction of a unit.
    out.push_back(TSnapAlignRec{RoundEven(value), align, isShowLine});
}

// Whether c reaches into the span [lo, hi] of the moved rectangle.
bool Overlaps(double cLo, double cHi, double lo, double hi)
{
    // Touching ends count as overlap. The third test catches a component that encloses the moved
    // span: with 0 to 100 around 20 to 40, neither of its ends lies inside.
    return (lo <= cLo && cLo <= hi) || (lo <= cHi && cHi <= hi) || (cLo <= lo && hi <= cHi);
}

// The page's edge and margin lines on one axis: first match only.
void PageEdges(double lo, double hi, double size, double t, double m, TSnapAlign near, TSnapAlign far,
               TSnapAlignList& out)
{
    // The chain adds at most one record per axis, and the near edge wins: a rectangle exactly as
    // wide as the page reports only its left edge. With a margin of 10 and a tolerance of 4, lo at
    // 7 gives 10, while lo at 5 matches neither 0 nor 10.
    if (Within(lo, 0, t))
        Add(out, 0, near);
    else if (Within(lo, m, t))
        Add(out, m, near);
    else if (Within(lo, 2 * m, t))
        Add(out, 2 * m, near);
    else if (Within(hi, size - m, t))
        Add(out, size - m, far);
    else if (Within(hi, size - 2 * m, t))
        Add(out, size - 2 * m, far);
    else if (Within(hi, size, t))
        Add(out, size, far);
}

void MoveGuides(const TSnapScene& scene, const QRectF& r, TSnapAlignList& out)
{
    if (!scene.Guides)
        return;
    const double t = scene.Tolerance;
    for (const TGuideLineValue& guide : *scene.Guides) {
        const double g = guide.Value;
        // A guide with IsHori set holds an x position. Both edges are tested separately, so a
        // rectangle 6 wide from 97 to 103 gets two records from a guide at 100 with tolerance 4.
        if (guide.IsHori) {
            if (Within(r.left(), g, t))
                Add(out, g, TSnapAlign::AlLeft, false);
            if (Within(r.right(), g, t))
                Add(out, g, TSnapAlign::AlRight, false);
        } else {
            if (Within(r.top(), g, t))
                Add(out, g, TSnapAlign::AlTop, false);
            if (Within(r.bottom(), g, t))
                Add(out, g, TSnapAlign::AlBottom, false);
        }
    }
}

// Handles one axis of one component; the caller swaps in the other axis's values for the second
// call. The tests are independent, so one component can add several records.
void MoveOneAxis(double lo, double size, double cPos, double cSize, bool overlap, bool innerNear, bool innerFar,
                 double innerLo, double innerHi, const TSnapScene& scene, TSnapAlign near, TSnapAlign centre, TSnapAlign far,
                 TSnapAlignList& out)
{
    const double t = scene.Tolerance;
    const double m = scene.Margin;
    const double hi = lo + size;
    if (Within(lo, cPos, t))
        Add(out, cPos, near);
    // The component's opposite edge, and the line one margin beyond it, count only when both share
    // some span on the other axis. For a component from 100 to 150 with margin 10, lo at 158 gives
    // 160, leaving a gap of one margin.
    if (overlap) {
        if (Within(lo, cPos + cSize, t))
            Add(out, cPos + cSize, near);
        if (Within(lo, cPos + cSize + m, t))
            Add(out, cPos + cSize + m, near);
    }
    // Inner lines are offsets from the component's own origin, so its position is added.
    if (innerNear && Within(lo, cPos + innerLo, t))
        Add(out, cPos + innerLo, near);
    if (Within(hi, cPos + cSize, t))
        Add(out, cPos + cSize, far);
    if (overlap) {
        if (Within(hi, cPos, t))
            Add(out, cPos, far);
        if (Within(hi, cPos - m, t))
            Add(out, cPos - m, far);
    }
    if (innerFar && Within(hi, cPos + innerHi, t))
        Add(out, cPos + innerHi, far);
    // Centres attract at half the tolerance. As t is a double, a tolerance of 5 gives 2.5 here and
    // is not cut to 2.
    if (Within(lo + size / 2, cPos + cSize / 2, t / 2))
        Add(out, cPos + cSize / 2, centre);
}

// Must run once, after the last record is added, since each run shifts every record. The offset is
// rounded on its own, which keeps the sums whole.
void ToContent(const TSnapScene& scene, TSnapAlignList& out)
{
    const int dx = RoundEven(scene.Offset.x());
    const int dy = RoundEven(scene.Offset.y());
    for (TSnapAlignRec& rec : out)
        rec.Value += IsHoriAlign(rec.Align) ? dx : dy;
}

// The first of the component's lines within reach of a dragged edge.
bool SizeComLine(double edge, double cPos, double cSize, bool overlap, bool fromNear, bool fromFar, bool inner,
                 double innerFirst, double innerSecond, double t, double m, double& value)
{
    const double lines[] = {cPos, cPos + cSize};
    // The order decides between close lines: for a component from 100 to 106 with tolerance 4, an
    // edge at 103 gives 100. On failure value is left untouched.
    for (double line : lines)
        if (Within(edge, line, t)) {
            value = line;
            return true;
        }
    if (Within(edge, cPos + cSize / 2, t / 2)) {
        value = cPos + cSize / 2;
        return true;
    }
    if (!overlap)
        return false;
    // A dragged near side stops one margin past the component, a dragged far side one margin
    // before it. For 100 to 150 with margin 10, a left edge at 158 gives 160 and a right edge at
    // 92 gives 90.
    if (fromNear && Within(edge, cPos + cSize + m, t))
        value = cPos + cSize + m;
    else if (fromFar && Within(edge, cPos - m, t))
        value = cPos - m;
    else if (inner && Within(edge, cPos + innerFirst, t))
        value = cPos + innerFirst;
    else if (inner && Within(edge, cPos + innerSecond, t))
        value = cPos + innerSecond;
    else
        return false;
    return true;
}

void SizePageEdge(double edge, double size, double t, double m, TSnapAlign align, TSnapAlignList& out)
{
    // The first match wins, so the order matters once the tolerance exceeds half the margin: with
    // size 400, margin 6 and tolerance 4, an edge at 391 gives 388, not 394.
    const double lines[] = {0, m, 2 * m, size, size - 2 * m, size - m};
    for (double line : lines)
        if (Within(edge, line, t)) {
            Add(out, line, align);
            return;
        }
}

} // namespace

void FindMoveSnapCandidates(const TSnapScene& scene, const QRectF& rect, TSnapAlignList& out)
{
    out.clear();
    const double t = scene.Tolerance;
    const double w = scene.Reference.width();
    const double h = scene.Reference.height();
    // Unlike component centres, the centre of the page or group attracts at the full tolerance.
    if (scene.AllowCentre) {
        if (Within(rect.center().x(), w / 2, t))
            Add(out, w / 2, TSnapAlign::AlCenter);
        if (Within(rect.center().y(), h / 2, t))
            Add(out, h / 2, TSnapAlign::AlMiddle);
    }
    PageEdges(rect.left(), rect.right(), w, t, scene.Margin, TSnapAlign::AlLeft, TSnapAlign::AlRight, out);
    PageEdges(rect.top(), rect.bottom(), h, t, scene.Margin, TSnapAlign::AlTop, TSnapAlign::AlBottom, out);
    MoveGuides(scene, rect, out);
    if (scene.Items)
        for (const TVellComponent* com : *scene.Items) {
            if (com->IsSelected())
                continue;
            const double x = com->X(), y = com->Y(), cw = com->Width(), ch = com->Height();
            const bool inner = com->IsSnapAlignInnerRect();
            // The empty rectangle is never used as a line, because the inner flag switches those
            // tests off.
            const QRectF i = inner ? com->SnapAlignInnerRect() : QRectF();
            // Each overlap is measured on one axis and used for the other: left and right edges
            // need shared height, top and bottom edges shared width.
            const bool overlapV = Overlaps(y, y + ch, rect.top(), rect.bottom());
            const bool overlapH = Overlaps(x, x + cw, rect.left(), rect.right());
            MoveOneAxis(rect.left(), rect.width(), x, cw, overlapV, inner, inner, i.left(), i.right(), scene,
                        TSnapAlign::AlLeft, TSnapAlign::AlCenter, TSnapAlign::AlRight, out);
            // The top inner line needs the horizontal overlap, the left one
            // does not: the vertical axis only looks inside overlapping
            // components.
            MoveOneAxis(rect.top(), rect.height(), y, ch, overlapH, inner && overlapH, inner, i.top(), i.bottom(), scene,
                        TSnapAlign::AlTop, TSnapAlign::AlMiddle, TSnapAlign::AlBottom, out);
        }
    ToContent(scene, out);
}

void FindSizeSnapCandidates(const TSnapScene& scene, const QRectF& rect, const TSnapSizing& sizing, double edgeX,
                            double edgeY, TSnapAlignList& out)
{
    out.clear();
    const double t = scene.Tolerance;
    const double m = scene.Margin;
    // Opposite sides share one edge value per axis, and records carry AlLeft or AlTop whichever
    // side is dragged, so here Align tells only the axis.
    const bool moveX = sizing.Left || sizing.Right;
    const bool moveY = sizing.Top || sizing.Bottom;
    // The page and the guides count once, also on a page without other
    // components.
    if (moveX)
        SizePageEdge(edgeX, scene.Content.width(), t, m, TSnapAlign::AlLeft, out);
    if (moveY)
        SizePageEdge(edgeY, scene.Content.height(), t, m, TSnapAlign::AlTop, out);
    if (scene.Guides)
        for (const TGuideLineValue& guide : *scene.Guides) {
            if (guide.IsHori && moveX && Within(edgeX, guide.Value, t))
                Add(out, guide.Value, TSnapAlign::AlLeft, false);
            else if (!guide.IsHori && moveY && Within(edgeY, guide.Value, t))
                Add(out, guide.Value, TSnapAlign::AlTop, false);
        }
    if (scene.Items)
        for (const TVellComponent* com : *scene.Items) {
            if (com->IsSelected())
                continue;
            const double x = com->X(), y = com->Y(), cw = com->Width(), ch = com->Height();
            const bool inner = com->IsSnapAlignInnerRect();
            const QRectF i = inner ? com->SnapAlignInnerRect() : QRectF();
            double value = 0;
            // Each component adds at most one record per axis here. The right inner line is tried
            // before the left, but the top before the bottom, which matters only when both are
            // within reach.
            if (moveX && SizeComLine(edgeX, x, cw, Overlaps(y, y + ch, rect.top(), rect.bottom()), sizing.Left,
                                     sizing.Right, inner, i.right(), i.left(), t, m, value))
                Add(out, value, TSnapAlign::AlLeft);
            if (moveY && SizeComLine(edgeY, y, ch, Overlaps(x, x + cw, rect.left(), rect.right()), sizing.Top,
                                     sizing.Bottom, inner, i.top(), i.bottom(), t, m, value))
                Add(out, value, TSnapAlign::AlTop);
        }
    ToContent(scene, out);
}
