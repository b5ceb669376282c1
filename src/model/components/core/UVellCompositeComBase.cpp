/*
 * Builds a group out of fixed parts and closes it to editing. SetChildComMap fills the map first;
 * when the group is newly made, doCreateNewComChildren turns its entries into children, and
 * doAfterNewComCreated then takes hit testing, editing and moving away from them.
 * HasAllMappedChildren checks the result by alias.
 */
#include "model/components/core/UVellCompositeComBase.h"

#include "base/core/Error.h"

TVellCompositeComBase::TVellCompositeComBase(IVellGroup* AParentGroup, const QString& AComTypeID,
                                             IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellPanelGroupBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
}

void TVellCompositeComBase::AfterConstruction()
{
    TVellPanelGroupBase::AfterConstruction();
    // The group operations are there only once the whole object stands.
    SetEditMode(TModeGroupEditMode::emCreateDeleteChildDeny);
}

void TVellCompositeComBase::SetChildComMap(const QStringList& values)
{
    // Checked before the loop because the loop reads in pairs: with three texts, i = 2 would read
    // values[3], past the end.
    if (values.size() % 2 != 0)
        throw EPlainError(QStringLiteral("TVellCompositeComBase.SetChildComMap, params must be even."));
    for (qsizetype i = 0; i < values.size(); i += 2)
        FChildMapList.push_back(TChildMap{values[i], values[i + 1]});
}

TVellComponent* TVellCompositeComBase::CreateMappedChild(const QString& typeID, const QString& alias)
{
    // The flag is raised for this one creation and lowered on both ways out, so an exception
    // cannot leave it set for later calls.
    SetIsForceCreateChild(true);
    try {
        TVellComponent* child = CreateNewCom(typeID, QPointF(0, 0), alias);
        SetIsForceCreateChild(false);
        return child;
    } catch (...) {
        SetIsForceCreateChild(false);
        throw;
    }
}

bool TVellCompositeComBase::HasAllMappedChildren() const
{
    for (const TChildMap& entry : FChildMapList)
        if (!GetComByAlias(entry.Alias))
            return false;
    return true;
}

void TVellCompositeComBase::doCreateNewComChildren()
{
    TVellPanelGroupBase::doCreateNewComChildren();
    for (const TChildMap& entry : FChildMapList)
        CreateMappedChild(entry.TypeID, entry.Alias);
}

void TVellCompositeComBase::doAfterNewComCreated()
{
    TVellPanelGroupBase::doAfterNewComCreated();
    // Walks all items, not the map, so children made by the base class are closed as well.
    for (TVellComponent* child : Items()) {
        child->SetHitTest(false);
        child->SetCanEdited(false);
        child->SetCanMove(false);
        child->SetIsIgnorenalHitTestCheckInPreview(true);
        child->SetIsSupportSetAsSource(false);
        child->SetIsSupportSetAsTarget(false);
    }
}
