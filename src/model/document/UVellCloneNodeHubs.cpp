/*
 * Records old and new page IDs while a clone batch is open and rewrites links between the copied
 * pages when it closes. Batches nest by counting: two BeforeClone calls need two AfterClone calls,
 * and only the second of these rewrites. With A copied to A2 and B to B2, a link in A2 to B then
 * leads to B2, while a link to an uncopied C stays as it is.
 */
#include "model/document/UVellCloneNodeHubs.h"

#include "base/utils/UXmlHelpers.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"

namespace {
const QString CloneTargetPageIDName = QStringLiteral("targetPageID");
}

void TVellCloneNodeHubs::BeforeClone()
{
    if (FReferenceCount == 0)
        Reset();
    ++FReferenceCount;
}

void TVellCloneNodeHubs::AfterClone()
{
    if (FReferenceCount == 0)
        return;
    if (--FReferenceCount > 0)
        return;
    // Must run before Reset, which empties the clone list and the ID map it works from.
    ResetNewPageID();
    Reset();
}

void TVellCloneNodeHubs::RegisterClone(const QString& oldID, TVellAbstractPage* clone)
{
    if (!clone || FReferenceCount == 0)
        return;
    FIdDictionary.insert(oldID, clone->ID());
    if (!FCloneNewItems.contains(clone->ID()))
        FCloneNewItems.append(clone->ID());
}

void TVellCloneNodeHubs::Reset()
{
    FCloneNewItems.clear();
    FIdDictionary.clear();
}

void TVellCloneNodeHubs::ResetNewPageID()
{
    for (const QString& cloneID : std::as_const(FCloneNewItems)) {
        auto* clone = dynamic_cast<TVellAbstractPage*>(FDocument->FindNodeByID(cloneID));
        if (!clone)
            continue;
        // Loads the clone's content if it is not in memory yet, since the links are edited in its
        // DOM.
        clone->AbstractPageDocument()->TraversalAllLink([&](const QString& comID, pugi::xml_node link) {
            const QString oldTarget = GetXmlAttrText(link, CloneTargetPageIDName, QString());
            if (!FIdDictionary.contains(oldTarget))
                return;
            const QString newTarget = FIdDictionary.value(oldTarget);
            SetXmlAttrText(link, CloneTargetPageIDName, newTarget);
            TVellAbstractPage* target = FDocument->FindPageByID(newTarget);
            if (!target)
                target = FDocument->FindMasterByID(newTarget);
            if (!target)
                return;
            TVellComLinkSource* record = FDocument->LinkSources(target).CreateComLinkSource();
            record->SetComID(comID);
            record->SetSourcePageID(cloneID);
        });
    }
}
