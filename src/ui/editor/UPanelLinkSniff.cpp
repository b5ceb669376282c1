/*
 * Works out where a dragged link would land on a panel component and writes the result into a
 * TLinkDragTarget: drop areas, titles and the index of the area under the pointer. Stack panels
 * supply their own rectangles, while a content panel's rows are computed here from fixed sizes.
 * Nothing is remembered between calls. The stack panel itself is told when to start and stop
 * offering squares, by Follow as the pointer changes component and by End when the drag is over.
 */
#include "ui/editor/UPanelLinkSniff.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/kinds/containers/UVellStackPanel.h"

#include <algorithm>

namespace {

// A content panel's rows: the first 10 px in from its corner, each 30 px
// below the one before.
constexpr qreal RowInset = 10;
constexpr qreal RowStep = 30;
constexpr qreal RowWidth = 200;
// Rows are 20 px high at a 30 px step, so the 10 px between two rows matches neither and leaves
// SniffIndex at -1.
constexpr qreal RowHeight = 20;

// Climbs from the parent group of com, so com does not count as inside itself, and a null com
// gives false.
bool Contains(TVellComponent* group, TVellComponent* com)
{
    for (IVellGroup* parent = com ? com->ParentGroup() : nullptr; parent; parent = parent->GroupCom().ParentGroup())
        if (&parent->GroupCom() == group)
            return true;
    return false;
}

} // namespace

bool TPanelLinkSniff::IsPanelTarget(const TVellComponent* com)
{
    return dynamic_cast<const TVellStackPanel*>(com) || dynamic_cast<const TVellContentPanel*>(com);
}

void TPanelLinkSniff::Sniff(TLinkDragTarget& target, const QPointF& formTopLeft, const QPointF& formPos)
{
    // Squares and titles are appended below, so without this reset each pointer move would add
    // another set to the last one.
    target.Squares.clear();
    target.SquareTitles.clear();
    target.SniffIndex = -1;
    target.IsRows = false;
    if (auto* stack = dynamic_cast<TVellStackPanel*>(target.Com)) {
        const QList<QRectF> squares = stack->ChildLaySniffRects();
        for (int i = 0; i < squares.size(); ++i) {
            target.Squares << squares.at(i).translated(formTopLeft);
            target.SquareTitles << QString::number(i + 1);
            // The first hit wins: QRectF::contains includes the edges, so a point on a shared edge
            // belongs to the earlier square. SniffIndex counts from 0 while the title counts from
            // 1.
            if (target.SniffIndex < 0 && target.Squares.last().contains(formPos))
                target.SniffIndex = i;
        }
        if (target.SniffIndex >= 0)
            stack->PreviewWithLinkDrag(target.SniffIndex);
        return;
    }
    auto* content = dynamic_cast<TVellContentPanel*>(target.Com);
    if (!content)
        return;
    target.IsRows = true;
    // Needs target.Rect filled in beforehand. A 150 px wide component gets 140 px rows, a 300 px
    // one the full 200. Only the drawn square is narrowed; the hit test below keeps RowWidth.
    const qreal shownWidth = std::min(RowWidth, target.Rect.width() - RowInset);
    const QList<TVellComponent*> layers = content->Items();
    for (int i = 0; i < layers.size(); ++i) {
        const QPointF corner = formTopLeft + QPointF(RowInset, RowInset + RowStep * i);
        target.Squares << QRectF(corner, QSizeF(shownWidth, RowHeight));
        target.SquareTitles << layers.at(i)->Alias();
        if (target.SniffIndex < 0 && QRectF(corner, QSizeF(RowWidth, RowHeight)).contains(formPos))
            target.SniffIndex = i;
    }
}

void TPanelLinkSniff::Follow(TVellComponent* old, TVellComponent* now)
{
    if (!now || now == old)
        return;
    // Moving onto a component nested in the stack panel does not count as leaving it, so its
    // squares stay on offer.
    if (auto* stack = dynamic_cast<TVellStackPanel*>(old); stack && !Contains(stack, now))
        stack->EndWhenSnifferLinkTarget();
    if (auto* stack = dynamic_cast<TVellStackPanel*>(now))
        stack->BeginWhenSnifferLinkTarget();
}

void TPanelLinkSniff::End(TVellComponent* com)
{
    if (auto* stack = dynamic_cast<TVellStackPanel*>(com))
        stack->EndWhenSnifferLinkTarget();
}
