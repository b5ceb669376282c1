/*
 * Implements the folder nodes and the roots of pages, trash and masters. Roots pass a null parent
 * to their base and keep the document pointer themselves, without owning it. Each constructor sets
 * its node data type after the base constructor has run, so the most derived one decides.
 */
#include "model/document/UVellModules.h"

#include "model/document/UVellMasterPage.h"
#include "model/document/UVellPage.h"

TVellModule::TVellModule(TVellAbstractNode* parent, const QString& id) : TVellAbstractModule(parent, id)
{
    SetNodeDataType(TNodeDataType::ndtModuleData);
}

// Only a folder in a team project gets the team data and the modified flag; the lock is marked as
// the user's own in either case.
void TVellModule::CreateNew()
{
    IVellNodeDocument* doc = Document();
    if (doc && doc->IsTeamProject()) {
        ApplyNewTeamNodeData();
        SetModifiedFlag(true);
    }
    SetLockInfoIsMine();
}

// The main and trash roots do not override this, so from them too it makes a plain folder.
std::unique_ptr<TVellAbstractNode> TVellModule::NewSameKind(TVellAbstractNode* parent, const QString& id) const
{
    return std::make_unique<TVellModule>(parent, id);
}

TVellAbstractMainModule::TVellAbstractMainModule(IVellNodeDocument* document, const QString& id)
    : TVellModule(nullptr, id), FDocument(document)
{
}

TVellMainModule::TVellMainModule(IVellNodeDocument* document, const QString& id) : TVellAbstractMainModule(document, id)
{
    SetNodeDataType(TNodeDataType::ndtMainModuleData);
}

TVellMainTrashModule::TVellMainTrashModule(IVellNodeDocument* document, const QString& id)
    : TVellAbstractMainModule(document, id)
{
    SetNodeDataType(TNodeDataType::ndtMainRecoveryModuleData);
}

TVellMainMasterModule::TVellMainMasterModule(IVellNodeDocument* document, const QString& id)
    : TVellAbstractModule(nullptr, id), FDocument(document)
{
    SetNodeDataType(TNodeDataType::ndtMasterModuleData);
}

void TVellMainMasterModule::SetSortType(TAssetSortType value)
{
    FSortType = value;
    if (value == TAssetSortType::stSortByName) {
        SortChildren([](const TVellAbstractNode& a, const TVellAbstractNode& b) {
            return a.Title().compare(b.Title(), Qt::CaseInsensitive) < 0;
        });
    } else {
        // Masters with the same creation date fall back to the title, ignoring case, so that their
        // order does not depend on where they stood before.
        SortChildren([](const TVellAbstractNode& a, const TVellAbstractNode& b) {
            if (a.CreateDate() != b.CreateDate()) {
                return a.CreateDate() > b.CreateDate();
            }
            return a.Title().compare(b.Title(), Qt::CaseInsensitive) < 0;
        });
    }
}

QList<TVellMasterPage*> TVellMainMasterModule::ToArray() const
{
    QList<TVellMasterPage*> masters;
    for (TVellAbstractNode* node : NodeItems()) {
        if (auto* master = dynamic_cast<TVellMasterPage*>(node)) {
            masters.append(master);
        }
    }
    return masters;
}

// The given parent is ignored because a root has none; the new root gets the same document
// instead.
std::unique_ptr<TVellAbstractNode> TVellMainMasterModule::NewSameKind(TVellAbstractNode*, const QString& id) const
{
    return std::make_unique<TVellMainMasterModule>(FDocument, id);
}
