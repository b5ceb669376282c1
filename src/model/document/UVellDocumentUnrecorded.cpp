// The document's changes that no page history takes back: tree moves and
// the trash, guide lines, the clip area, scroll positions, the remark, dead
// links, texts replaced in closed pages, page settings, masters and the mind
// map. Each asks first, then changes and marks together, so no panel sets a
// modified mark of its own and none changes the project while run mode or an
// export holds it.
#include "model/document/UVellAbstractDocument.h"

#include "base/options/UAppRuntimeOptions.h"
#include "model/components/core/UScrollViewEditContentIntf.h"
#include "model/components/core/UVellComponent.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"

#include <algorithm>

namespace {

bool SameLines(const QList<TGuideLineValue>& a, const QList<TGuideLineValue>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.IsHori == y.IsHori && x.IsLocked == y.IsLocked && x.Value == y.Value;
           });
}

TVellAbstractNode* NextChild(TVellAbstractNode& parent, TVellAbstractNode* child)
{
    const TVellNodeList children = parent.AllNodeItems();
    const qsizetype at = children.indexOf(child);
    return at >= 0 && at + 1 < children.size() ? children.at(at + 1) : nullptr;
}

// The parent's children with the block standing, in its own order, right
// before `before` (at the end when `before` is null or no child).
TVellNodeList OrderWithBlockBefore(const TVellAbstractNode& parent, const TVellNodeList& block, TVellAbstractNode* before)
{
    TVellNodeList order;
    for (TVellAbstractNode* child : parent.AllNodeItems()) {
        if (child == before)
            order << block;
        if (!block.contains(child))
            order << child;
    }
    if (!before || before->ParentNode() != &parent)
        order << block;
    return order;
}

} // namespace

void TVellAbstractDocument::NoteUnrecordedChange(TVellAbstractNode* node)
{
    if (!node)
        return;
    node->SetIsSpecialModified(true);
    node->SetIsModified(true);
}

bool TVellAbstractDocument::IsHeld()
{
    return TAppRuntimeOptions::IsTrue(RuntimeOptionFreezedWorker);
}

bool TVellAbstractDocument::MayChange(const TVellAbstractNode* node)
{
    return node && !IsHeld();
}

// ---- The tree and the trash.

bool TVellAbstractDocument::MovePages(const TVellNodeList& nodes, TVellAbstractNode* parent, TVellAbstractNode* before)
{
    if (!MayChange(parent) || nodes.isEmpty())
        return false;
    // A block put back after itself stands before whatever follows it.
    while (before && nodes.contains(before))
        before = NextChild(*parent, before);
    for (TVellAbstractNode* node : nodes) {
        if (TVellAbstractNode* oldParent = node->ParentNode(); oldParent != parent) {
            NoteUnrecordedChange(oldParent);
            node->MoveToParent(parent);
        }
    }
    // The whole order is set at once: a team child re-inserted alone would
    // keep its old place.
    parent->ArrangeChildren(OrderWithBlockBefore(*parent, nodes, before));
    for (TVellAbstractNode* node : nodes)
        NoteUnrecordedChange(node);
    NoteUnrecordedChange(parent);
    return true;
}

bool TVellAbstractDocument::TrashPages(const TVellNodeList& nodes)
{
    if (IsHeld() || nodes.isEmpty())
        return false;
    for (TVellAbstractNode* node : nodes)
        node->MoveToTrash();
    NoteUnrecordedChange(TrashModule());
    return true;
}

TVellAbstractNode* TVellAbstractDocument::RestoreFromTrash(TVellAbstractNode* page, TVellAbstractNode* parent)
{
    if (!MayChange(page) || !parent || page->ParentNode() != TrashModule())
        return nullptr;
    TVellAbstractNode* restored = page;
    if (IsTeamProject()) {
        restored = RestoredCopy(*page, *parent);
        if (!restored)
            return nullptr;
    } else {
        page->MoveToParent(parent);
    }
    NoteUnrecordedChange(restored);
    NoteUnrecordedChange(parent);
    NoteUnrecordedChange(TrashModule());
    NotifyTrashChange();
    return restored;
}

// The deletion of a synchronised page stays on record for the service: the
// page under its old IDs would be listed both as deleted and as present, and
// the service refuses such an index. A copy is a new page to it; the trashed
// page then goes for good.
TVellAbstractNode* TVellAbstractDocument::RestoredCopy(TVellAbstractNode& page, TVellAbstractNode& parent)
{
    // One clone batch: links among the copied sub-pages follow the copies.
    CloneHubs().BeforeClone();
    std::unique_ptr<TVellAbstractNode> copy = page.Clone(true, true);
    CloneHubs().AfterClone();
    if (!copy)
        return nullptr;
    copy->SetLockInfoIsMine();
    TVellAbstractNode* restored = copy.get();
    parent.AddNode(std::move(copy), true, true);
    ClearTrash([this, &page] { TrashModule()->RemoveNode(&page, true); });
    return restored;
}

bool TVellAbstractDocument::DeleteFromTrash(TVellAbstractNode* page)
{
    if (!MayChange(page) || page->ParentNode() != TrashModule())
        return false;
    ClearTrash([this, page] { TrashModule()->RemoveNode(page, true); });
    return true;
}

bool TVellAbstractDocument::EmptyTrash()
{
    if (!MayChange(TrashModule()) || TrashModule()->AllNodeItems().isEmpty())
        return false;
    ClearTrash([this] { TrashModule()->RemoveAllNode(true); });
    return true;
}

bool TVellAbstractDocument::TakeBackAddedPages(const TVellNodeList& nodes, const TVellNodeList& masters,
                                               const std::function<void()>& whileQuiet)
{
    if (IsHeld() || nodes.isEmpty())
        return false;
    QList<TVellAbstractNode*> parents;
    SuspendNotification();
    try {
        for (TVellAbstractNode* node : nodes) {
            // Only the added pages and masters link to the added pages: no
            // link elsewhere needs emptying.
            for (TVellAbstractNode* page : node->GetAllNodes(true, {TNodeDataType::ndtPageData}))
                RemoveMasterReferenceByRemovePageID(page->ID());
            TVellAbstractNode* parent = node->ParentNode();
            parent->RemoveNode(node, true);
            if (!parents.contains(parent))
                parents << parent;
        }
        for (TVellAbstractNode* master : masters)
            MasterModule()->RemoveNode(master, true);
        if (whileQuiet)
            whileQuiet();
    } catch (...) {
        RestartNotification();
        throw;
    }
    RestartNotification();
    for (TVellAbstractNode* parent : parents)
        NoteUnrecordedChange(parent);
    if (!masters.isEmpty())
        NoteUnrecordedChange(MasterModule());
    return true;
}

// The pages leave quietly; the mark comes after, so that the caption hears
// of it.
void TVellAbstractDocument::ClearTrash(const std::function<void()>& remove)
{
    SuspendNotification();
    try {
        remove();
    } catch (...) {
        RestartNotification();
        throw;
    }
    RestartNotification();
    NoteUnrecordedChange(TrashModule());
}

// ---- A page's own values kept out of its history.

bool TVellAbstractDocument::SetPageRemark(TVellPage* page, const QString& remark)
{
    TVellPageDocument* content = MayChange(page) ? page->PageDocument() : nullptr;
    if (!content || content->Remark() == remark)
        return false;
    content->SetRemark(remark);
    NoteUnrecordedChange(page);
    return true;
}

bool TVellAbstractDocument::SetGuideLines(TVellPage* page, const QList<TGuideLineValue>& lines)
{
    TVellPageDocument* content = MayChange(page) ? page->PageDocument() : nullptr;
    if (!content)
        return false;
    const std::optional<QList<TGuideLineValue>> stored = content->GuideLineValueList();
    if (stored && SameLines(*stored, lines))
        return false;
    content->SetGuideLineValueList(lines);
    NoteUnrecordedChange(page);
    return true;
}

bool TVellAbstractDocument::SetClipArea(TVellPage* page, const QRectF& area)
{
    TVellPageDocument* content = MayChange(page) ? page->PageDocument() : nullptr;
    if (!content || content->ClipArea() == area)
        return false;
    content->SetClipArea(area);
    NoteUnrecordedChange(page);
    return true;
}

bool TVellAbstractDocument::SetScrollPosition(TVellAbstractPage* page, IScrollViewEditContent& content,
                                              const QPointF& position)
{
    if (!MayChange(page) || content.ScrollPosition() == position)
        return false;
    content.SetScrollPosition(position);
    NoteUnrecordedChange(page);
    return true;
}

bool TVellAbstractDocument::EmptyDeadLink(TVellAbstractPage* page, TVellComponent& com, const QString& targetPageID)
{
    if (!MayChange(page))
        return false;
    com.EmptyLink(targetPageID);
    NoteUnrecordedChange(page);
    return true;
}

int TVellAbstractDocument::ReplaceTextInClosedPage(TVellAbstractPage& page,
                                                   const std::function<int(pugi::xml_node)>& replace)
{
    TVellAbstractPageDocument* content = MayChange(&page) ? page.AbstractPageDocument() : nullptr;
    const pugi::xml_node controls = content ? content->ControlsData() : pugi::xml_node();
    if (!controls)
        return 0;
    const int count = replace(controls);
    if (count > 0)
        NoteUnrecordedChange(&page);
    return count;
}

bool TVellAbstractDocument::ApplyPageSettings(TVellPage& page, const std::function<void(TVellPageDocument&)>& apply)
{
    TVellPageDocument* content = MayChange(&page) ? page.PageDocument() : nullptr;
    if (!content)
        return false;
    apply(*content);
    NoteUnrecordedChange(&page);
    return true;
}

// ---- Parts of edits the canvas made.

bool TVellAbstractDocument::StoreMasterContent(TVellMasterPage* master, const QString& xml, bool withInstancePages)
{
    if (!MayChange(master))
        return false;
    SuspendNotification();
    try {
        master->MasterDocument()->LoadFromXml(xml);
    } catch (...) {
        RestartNotification();
        throw;
    }
    RestartNotification();
    NoteUnrecordedChange(master);
    if (withInstancePages) {
        for (const QString& id : master->ToPageReferenceArray())
            NoteUnrecordedChange(FindPageByID(id));
    }
    return true;
}

bool TVellAbstractDocument::KeepEditWithoutStep(TVellAbstractPage* page)
{
    if (!MayChange(page))
        return false;
    NoteUnrecordedChange(page);
    return true;
}

bool TVellAbstractDocument::ApplyMindMap(
    const std::function<void(const std::function<void(TVellAbstractNode*)>&)>& apply)
{
    if (IsHeld())
        return false;
    apply([](TVellAbstractNode* node) { NoteUnrecordedChange(node); });
    NoteUnrecordedChange(MainModule());
    return true;
}
