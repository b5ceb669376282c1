/*
 * Implements the child handling shared by the fake groups, plus the creation of a root group.
 * Items mirrors the children held by the control tree: InsertItem adds to both, and ChildRemoving
 * keeps the list free of pointers to children that have left.
 */
#include "ComTestKinds.h"
#include "common/ComPlacement.h"

namespace ComTest {

TVellComponent& TFakeGroupParts::InsertItem(int index, std::unique_ptr<TVellComponent> com)
{
    // Taken before the move, since com is empty afterwards.
    TVellComponent* raw = com.get();
    FOwner.InsertObject(index, std::move(com));
    Items.insert(index, raw);
    return *raw;
}

void TFakeGroupParts::MoveItem(int fromIndex, int toIndex)
{
    TVellComponent* com = Items.at(fromIndex);
    Items.move(fromIndex, toIndex);
    // Keeps the control tree's order in step with Items.
    com->SetIndex(toIndex);
}

void TFakeGroupParts::ResetComsZOrder()
{
    for (int i = 0; i < Items.size(); ++i)
        Items[i]->SetZOrder(i);
}

// The pointers are only compared, not followed, so this also works for a child that is being
// destroyed.
void TFakeGroupParts::ChildRemoving(Fmx::TControl* child)
{
    Items.removeAll(static_cast<TVellComponent*>(child));
    SelItems.removeAll(static_cast<TVellComponent*>(child));
}

TVellComponent* TFakeGroupParts::CreateNewCom(const QString& typeID, const QPointF& pos, const QString& alias)
{
    // Recorded before the check, so refused calls appear in Created too.
    Created << typeID + "/" + alias + "/" + (Force ? "forced" : "plain");
    if (EditMode == TModeGroupEditMode::emCreateDeleteChildDeny && !Force)
        return nullptr;
    auto* com = TestSupport::CreateCom<TTestKind>(&FGroup, typeID, FOwner.PageLayer(), -1);
    com->SetAlias(alias);
    com->SetPosition(pos);
    com->SetSize(NewChildSize);
    return com;
}

TVellComponent* TFakeGroupParts::GetComByAlias(const QString& alias) const
{
    for (TVellComponent* com : Items)
        if (com->Alias() == alias)
            return com;
    return nullptr;
}

// Searches depth first: a child's own descendants come before its next sibling.
TVellComponent* TFakeGroupParts::GetComByID(const QString& id, bool useRecursion) const
{
    for (TVellComponent* com : Items) {
        if (com->ID() == id)
            return com;
        if (auto* group = dynamic_cast<IVellGroup*>(com); group && useRecursion)
            if (TVellComponent* found = group->GetComByID(id, true))
                return found;
    }
    return nullptr;
}

std::unique_ptr<TFakeGroup> NewRoot(TFakePageLayer* layer)
{
    auto root = TVellComponent::Construct<TFakeGroup>(nullptr, QStringLiteral("__group__"), layer, -2);
    root->RootGroup = true;
    return root;
}

} // namespace ComTest
