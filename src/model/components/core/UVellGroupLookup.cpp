// Lookups, hit tests, counts and geometry of groups.
#include "model/components/core/UVellGroup.h"

#include "model/components/core/UVellRootGroup.h"

#include "base/core/Error.h"

#include <cmath>

namespace {

// Rectangle unions start from the first rectangle, so negative coordinates
// and pages of any size are covered.
QRectF Unite(const QRectF& a, const QRectF& b, bool first)
{
    if (first)
        return b;
    // Edges are compared directly, so a rectangle of zero width or height still counts, where
    // QRectF::united would skip a null one. Uniting (-20,0)-(10,10) with (5,5)-(40,30) gives
    // (-20,0)-(40,30).
    const qreal left = std::min(a.left(), b.left());
    const qreal top = std::min(a.top(), b.top());
    const qreal right = std::max(a.right(), b.right());
    const qreal bottom = std::max(a.bottom(), b.bottom());
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

bool IsArrow(const TVellComponent* com)
{
    return com->TypeID() == QLatin1String("Arrow") || com->TypeID() == QLatin1String("Line");
}

// The walk starts at the parent, so a component does not descend from itself, and a null com gives
// false.
bool DescendsFrom(const TVellComponent* com, const TVellComponent* ancestor)
{
    for (IVellGroup* group = com ? com->ParentGroup() : nullptr; group; group = group->GroupCom().ParentGroup())
        if (&group->GroupCom() == ancestor)
            return true;
    return false;
}

} // namespace

// Depth first in item order: a child is compared before its own descendants, and the first match
// ends the search. The group it is called on is not compared. Null when nothing matches.
TVellComponent* TVellGroup::GetComByID(const QString& id, bool useRecursion) const
{
    for (TVellComponent* com : FItems) {
        if (com->ID() == id)
            return com;
        if (!useRecursion)
            continue;
        if (auto* group = dynamic_cast<IVellGroup*>(com))
            if (TVellComponent* found = group->GetComByID(id, true))
                return found;
    }
    return nullptr;
}

// Always searches nested groups, so a match deep inside an earlier child wins over a later direct
// child with the same alias.
TVellComponent* TVellGroup::GetComByAlias(const QString& alias) const
{
    for (TVellComponent* com : FItems) {
        if (com->Alias() == alias)
            return com;
        if (auto* group = dynamic_cast<IVellGroup*>(com))
            if (TVellComponent* found = group->GetComByAlias(alias))
                return found;
    }
    return nullptr;
}

// Looks at direct children only; the point is converted into each child's own coordinates before
// the hit test. On equal z-order the earlier item stays.
TVellComponent* TVellGroup::GetTopZOrderCom(const QPointF& absolutePos, bool isIgnoreLockedCom) const
{
    TVellComponent* result = nullptr;
    for (TVellComponent* com : FItems) {
        if (isIgnoreLockedCom && com->Locked())
            continue;
        if (!com->ContainSelectionPoints(com->AbsoluteToLocal(absolutePos)))
            continue;
        if (!result || com->ZOrder() > result->ZOrder())
            result = com;
    }
    return result;
}

TVellComponent* TVellGroup::FindLockedComByPoint(const QPointF& localPoint) const
{
    const QPointF absolute = LocalToAbsolute(localPoint);
    // Width and Height are unscaled while the position is absolute, so the size is multiplied by
    // the page scale: 100 wide at scale 2 covers 200. Without a page layer the scale is 1.
    const float scale = PageLayer() ? PageLayer()->GetScaleValue() : 1;
    TVellComponent* top = nullptr;
    for (TVellComponent* com : FItems) {
        if (!com->CanEdited())
            continue;
        const QPointF pos = com->LocalToAbsolute(QPointF(0, 0));
        QRectF rect(pos, QSizeF(com->Width() * scale, com->Height() * scale));
        // A level line can have no height to hit, so arrows and lines gain 2.5 on each side after
        // scaling; a height of 0 becomes 5.
        if (IsArrow(com))
            rect.adjust(-2.5, -2.5, 2.5, 2.5);
        if (rect.contains(absolute) && (!top || com->ZOrder() > top->ZOrder()))
            top = com;
    }
    // The lock is tested last, on the topmost hit: an unlocked component lying over a locked one
    // hides it, and the result is null.
    return top && top->Locked() ? top : nullptr;
}

TVellGroup* TVellGroup::GetChildGroupIfIgnoreSelfEdit() const
{
    TVellGroup* result = nullptr;
    // There is no early exit, so the last matching child in item order wins.
    for (TVellComponent* com : FItems)
        if (auto* group = AsVellGroup(com); group && group->Visible() && group->IsIgnoreParentGroupEdit())
            result = group;
    return result;
}

// Appends without clearing the list. A group's descendants come before the group itself.
void TVellGroup::GetAllChildComs(QList<TVellComponent*>& list) const
{
    for (TVellComponent* com : FItems) {
        if (auto* group = AsVellGroup(com))
            group->GetAllChildComs(list);
        list.append(com);
    }
}

// Counts nested groups as well as their contents: a plain child beside a group of two gives 4.
int TVellGroup::GetComCount() const
{
    int count = 0;
    for (TVellComponent* com : FItems) {
        ++count;
        if (auto* group = AsVellGroup(com))
            count += group->GetComCount();
    }
    return count;
}

TVellRootGroup* TVellGroup::RootGroup()
{
    Fmx::TControl* control = this;
    // Climbs the control tree for as long as the parent is a group. If the top reached is not the
    // root group, the chain of ParentGroup is tried next, and failing that the call throws;
    // callers therefore use the result without a null check.
    while (dynamic_cast<IVellGroup*>(control->Parent()))
        control = control->Parent();
    if (auto* root = dynamic_cast<TVellRootGroup*>(control))
        return root;
    for (IVellGroup* group = ParentGroup(); group; group = group->GroupCom().ParentGroup())
        if (auto* root = dynamic_cast<TVellRootGroup*>(group))
            return root;
    throw EPlainError(QStringLiteral("Plotvane internal error, not find root group!"));
}

// ---------------------------------------------------------------- interaction targets

void TVellGroup::FindTopInteractiveTargetCom(const QPointF& absolutePos, TVellComponent*& resultCom)
{
    resultCom = nullptr;
    IVellGroupPageWorker* worker = GroupWorker();
    TVellGroup* active = worker ? worker->ActiveGroup() : nullptr;
    if (!active || active->SelItems().isEmpty())
        return;
    resultCom = DoFindTopInteractiveTargetCom(active->SelItems().first(), absolutePos);
    // A hit that cannot be a target hands over to its parent group, repeatedly, until one supports
    // it or no parent is left.
    while (resultCom && !resultCom->IsSupportSetAsTarget()) {
        auto* parent = dynamic_cast<TVellGroup*>(resultCom->ParentGroup());
        resultCom = parent;
    }
    if (resultCom && dynamic_cast<IVellGroup*>(resultCom) && dynamic_cast<IVellGroup*>(resultCom)->IsRootGroup())
        resultCom = nullptr;
    if (!resultCom)
        return;
    // A component that fills its Master exactly, with the same position and size, stands for the
    // Master, which becomes the target instead.
    if (IVellGroup* parent = resultCom->ParentGroup()) {
        TVellComponent& master = parent->GroupCom();
        if (master.TypeID() == QLatin1String("Master") && master.LocalRect() == resultCom->BoundsRect())
            resultCom = &master;
    }
}

TVellComponent* TVellGroup::DoFindTopInteractiveTargetCom(TVellComponent* selCom, const QPointF& absolutePos)
{
    TVellComponent* result = nullptr;
    for (qsizetype i = FItems.size() - 1; i >= 0; --i) {
        TVellComponent* com = FItems.at(i);
        const bool contains = com->ContainSelectionPoints(com->AbsoluteToLocal(absolutePos));
        if (com->TypeID() != QLatin1String("Border") && contains) {
            result = com;
            break;
        }
        // An editing group that holds the selection is kept as a candidate even when the point is
        // outside it. The loop goes on, so a real hit further down the stack replaces it.
        if (com->IsEditing() && AsVellGroup(com) && DescendsFrom(selCom, com))
            result = com;
    }
    if (auto* group = AsVellGroup(result); group && group != selCom) {
        const QString path = selCom ? selCom->GetGroupPathToRootGroup() : QString();
        const QString type = group->TypeID();
        const IVellGroup* parent = group->ParentGroup();
        // Other groups are targeted as a whole; these are entered to find an inner target. The
        // path is split at commas so that whole IDs are compared: 1 does not match 12.
        const bool descend = DescendsFrom(selCom, group) || type == QLatin1String("ScrollView") ||
                             type == QLatin1String("Panel") ||
                             (parent && parent->GroupCom().TypeID() == QLatin1String("ScrollView")) ||
                             path.split(QLatin1Char(',')).contains(group->ID());
        if (descend)
            if (TVellComponent* inner = group->DoFindTopInteractiveTargetCom(selCom, absolutePos))
                result = inner;
    }
    // With no child hit, a non-root group offers itself if the point is within its rectangle. In
    // the recursion above, a null result leaves the outer group as the target.
    if (!result && !IsRootGroup() && AbsoluteRect().contains(absolutePos))
        result = this;
    return result;
}

// ---------------------------------------------------------------- geometry

QRectF TVellGroup::GetAvailableComsRect(const QList<TVellComponent*>& coms) const
{
    if (coms.isEmpty()) {
        // FEmptyPos is stored by the deleting methods before the children go, so an emptied
        // auto-sized group keeps its place.
        if (FIsChildrenLayoutAutoSize && FIsAllowEmpty)
            return QRectF(FEmptyPos, FEmptySize);
        return QRectF(0, 0, 0, 0);
    }
    QRectF result;
    for (int i = 0; i < coms.size(); ++i)
        result = Unite(result, GetRotationRect(coms.at(i)), i == 0);
    return result;
}

QRectF TVellGroup::GetContentAbsoluteBounds() const
{
    // An empty group has no content to measure, so the root group's whole area is used.
    if (FIsAllowEmpty && FItems.isEmpty()) {
        auto* self = const_cast<TVellGroup*>(this);
        TVellRootGroup* root = self->RootGroup();
        return root->LocalToAbsolute(root->LocalRect());
    }
    QRectF result;
    for (int i = 0; i < FItems.size(); ++i)
        result = Unite(result, FItems.at(i)->LocalToAbsolute(FItems.at(i)->LocalRect()), i == 0);
    return result;
}

QRectF TVellGroup::GetEditingRect() const
{
    if (FChildrenCoordinateMode == TGroupChildCoordinateMode::cmRelative)
        return LocalToAbsolute(LocalRect());
    auto* self = const_cast<TVellGroup*>(this);
    TVellRootGroup* root = self->RootGroup();
    // BoundsRect is in the coordinates of the root's parent, so the parent does the conversion.
    if (Fmx::TControl* parent = root->Parent())
        return parent->LocalToAbsolute(root->BoundsRect());
    return root->BoundsRect();
}

void TVellGroup::ConfirmSizeModeAndMinSize()
{
    if (!FIsChildrenLayoutAutoSize)
        return;
    const bool keepsModes = TypeID() == QLatin1String("Master") || dynamic_cast<const ICompositeCom*>(this);
    // Starting from the existing modes means the loop can only add to them; other groups take
    // theirs from the children alone.
    TComSizeModes modes = keepsModes ? SizeModes() : TComSizeModes();
    float w = 0, h = 0;
    for (const TVellComponent* child : FItems) {
        const TComSizeModes m = child->SizeModes();
        const QSizeF min = child->ComMinSize();
        const bool hori = m.Contains(TComSizeMode::SmHori), vert = m.Contains(TComSizeMode::SmVert);
        // Along a stretching axis a child counts with its minimum size, along a fixed one with its
        // actual size. A fixed 80x20 child beside a horizontally stretching 300x30 one with
        // minimum 50x10 gives 80x30 and SmHori.
        if (!hori && !vert) {
            w = std::max(w, child->Width());
            h = std::max(h, child->Height());
        } else if (hori && !vert) {
            w = std::max(w, float(min.width()));
            h = std::max({h, child->Height(), float(min.height())});
            modes.Include(TComSizeMode::SmHori);
        } else if (vert && !hori) {
            w = std::max({w, child->Width(), float(min.width())});
            h = std::max(h, float(min.height()));
            modes.Include(TComSizeMode::SmVert);
        } else {
            w = std::max(w, float(min.width()));
            h = std::max(h, float(min.height()));
            modes.Include(TComSizeMode::SmHori);
            modes.Include(TComSizeMode::SmVert);
        }
    }
    SetSizeModes(modes);
    SetComMinSize(QSizeF(std::trunc(w), std::trunc(h)));
}

void TVellGroup::LayoutChildren()
{
    if (IsEditing() || !FIsChildrenLayoutAutoSize)
        return;
    // Iterates over a copy, so the loop stays valid if FItems changes while a child is adjusted.
    if (IVellGroupPageWorker* worker = GroupWorker())
        for (TVellComponent* child : QList<TVellComponent*>(FItems))
            worker->AdjustComBound(child, 0, 0, this);
}
