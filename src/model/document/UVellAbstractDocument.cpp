/*
 * Ties a project's node trees to its parameters: it finds nodes, creates pages, folders and
 * masters, and keeps modified marks, master references and links between pages in step with the
 * content. The roots come from virtual accessors and can be null, which the lookups and walks
 * written here test for. Changes are announced through an adapter made on first use, which is
 * handed CanUpdate() as its condition; suspensions are counted, so notification resumes only when
 * each has been restarted. Link records are keyed by page ID and go when the page's removal is
 * announced, so any clearing of links must happen before that.
 */
#include "model/document/UVellAbstractDocument.h"

#include "base/core/Logger.h"

#include "base/core/Error.h"
#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellDocumentPageDataManagement.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"

#include <cassert>

namespace {

const QString TargetPageIDName = QStringLiteral("targetPageID");

// True for a node marked deleted itself as well as for one that is deleted only through its
// parent.
bool IsDeletedInTree(const TVellAbstractNode* node)
{
    return node->IsDeleted() || node->IsParentDeleted();
}

bool IsPageParentKind(TNodeDataType type)
{
    return type == TNodeDataType::ndtPageData || type == TNodeDataType::ndtModuleData
        || type == TNodeDataType::ndtMainModuleData;
}

// The cast is unchecked, so T must match the node kind the query asked for; a list with other
// kinds in it would give wrong pointers.
template <class T>
QList<T*> CastAll(const TVellNodeList& nodes)
{
    QList<T*> result;
    for (TVellAbstractNode* node : nodes)
        result.append(static_cast<T*>(node));
    return result;
}

} // namespace

TVellAbstractDocument::TVellAbstractDocument()
    : FFinder(std::make_unique<TVellDocumentFinder>(this)),
      FPageParam(std::make_unique<TVellPageParam>()),
      FProjectParam(std::make_unique<TVellProjectParam>()),
      FPreviewParam(std::make_unique<TVellPreviewParam>()),
      FColorParams(std::make_unique<TVellColorParams>()),
      FEnterpriseParam(std::make_unique<TVellEnterpriseParam>())
{
    FPageDataManagement = std::make_shared<TVellDocumentPageDataManagement>();
    FPageDataManagement->SetWorkerMode(TPageDataManagementWorkerMode::wmManualManagement);
    // The callback ends in a pure virtual method, so it must not fire before the derived document
    // is built or once its destruction has begun.
    FPageDataManagement->RegisterCleanPageDataEvent([this](TVellAbstractPage* page) { SavePageDataToStore(page); });
}

TVellAbstractDocument::~TVellAbstractDocument() = default;

// ---- Modified state and notifications.

bool TVellAbstractDocument::IsModified() const
{
    // A missing root counts as unmodified; the first modified one settles the answer.
    const TVellAbstractNode* roots[] = {MainModule(), MasterModule(), TrashModule()};
    for (const TVellAbstractNode* root : roots) {
        if (root && root->IsModified())
            return true;
    }
    return false;
}

void TVellAbstractDocument::SetIsModified(bool value)
{
    if (TVellAbstractNode* main = MainModule())
        main->SetIsModified(value);
}

void TVellAbstractDocument::MarkHistoriesSaved()
{
    if (FHistories)
        FHistories->MarkAllSaved();
}

// Away from the saved step, or with a special mark, the page is marked again even if it is
// modified already. At the saved step an ordinary mark is cleared, and a page without one is not
// touched.
void TVellAbstractDocument::FollowHistory(TVellAbstractNode* page, bool historyAtSavedStep)
{
    if (!page)
        return;
    // Every step away stamps the page again (date, editor, change code);
    // a clean page reaching its saved step again stays as it was.
    if (!historyAtSavedStep || page->IsSpecialModified())
        page->SetIsModified(true);
    else if (page->IsModified())
        page->SetIsModified(false);
}

void TVellAbstractDocument::NoteProjectChange()
{
    NoteUnrecordedChange(MainModule());
}

bool TVellAbstractDocument::SetShowIndexTitle(bool value)
{
    // Setting the value it already has returns before the project is marked, so it causes no save
    // prompt.
    if (IsShowIndexTitle() == value)
        return false;
    ProjectParam().Params.FIsShowIndexTitle = value;
    NoteProjectChange();
    return true;
}

void TVellAbstractDocument::SuspendNotification()
{
    ++FRefUpdateCount;
}

// Two suspensions need two restarts: the count goes 2, 1, 0. The floor matters because CanUpdate()
// tests for exactly 0; a surplus restart that took the count to -1 would silence the document.
void TVellAbstractDocument::RestartNotification()
{
    if (FRefUpdateCount > 0)
        --FRefUpdateCount;
}

void TVellAbstractDocument::RegisterDocumentNotify(IDocumentNotify* listener)
{
    Notification().SetListener(listener);
}

TVellDocumentNotifyAdapter& TVellAbstractDocument::Notification()
{
    // The lock covers only the making of the adapter, so that two threads cannot both create it;
    // calls on the returned reference run without it.
    std::lock_guard<std::mutex> guard(FLazyLock);
    if (!FNotifyAdapter)
        FNotifyAdapter = std::make_unique<TVellDocumentNotifyAdapter>([this] { return CanUpdate(); });
    return *FNotifyAdapter;
}

TVellCloneNodeHubs& TVellAbstractDocument::CloneHubs()
{
    // Shares its lock with Notification(), and std::mutex is not recursive: the constructor of the
    // hubs must not call either getter on this document, or it would deadlock.
    std::lock_guard<std::mutex> guard(FLazyLock);
    if (!FCloneHubs)
        FCloneHubs = std::make_unique<TVellCloneNodeHubs>(this);
    return *FCloneHubs;
}

void TVellAbstractDocument::NotifyRemoveNode(TVellAbstractNode* node, bool isForceNotify)
{
    // The link records go even while notifications are suspended, and before a listener hears of
    // the removal. After this FindLinkSources() answers null, so
    // CleanLinkPageReferenceWhenRemovePage() finds nothing to do if it is called later.
    if (node && dynamic_cast<TVellAbstractPage*>(node))
        FLinkSources.remove(node->ID());
    Notification().NotifyRemoveNode(node, isForceNotify);
}

// ---- Lookups.

TVellAbstractNode* TVellAbstractDocument::FindNodeByID(const QString& id) const
{
    // The main tree takes precedence over the masters when both hold the ID; the trash root is not
    // asked.
    if (TVellAbstractNode* main = MainModule()) {
        if (TVellAbstractNode* found = main->FindNodeByID(id))
            return found;
    }
    TVellAbstractNode* masters = MasterModule();
    return masters ? masters->FindNodeByID(id) : nullptr;
}

TVellPage* TVellAbstractDocument::FindAllPageByID(const QString& id) const
{
    TVellAbstractNode* main = MainModule();
    TVellAbstractNode* found = main ? main->FindNodeByID(id) : nullptr;
    // The kind is tested before the static cast, so the ID of a folder gives null rather than a
    // wrong pointer. Pages marked deleted are returned too, unlike in FindPageByID().
    if (!found || found->NodeDataType() != TNodeDataType::ndtPageData)
        return nullptr;
    return static_cast<TVellPage*>(found);
}

TVellPage* TVellAbstractDocument::FindPageByID(const QString& id) const
{
    TVellPage* page = FindAllPageByID(id);
    // Only a team project hides deleted pages here; in any other project the deleted mark is not
    // looked at.
    if (page && IsTeamProject() && IsDeletedInTree(page))
        return nullptr;
    return page;
}

TVellMasterPage* TVellAbstractDocument::FindMasterByID(const QString& id) const
{
    TVellAbstractNode* masters = MasterModule();
    TVellAbstractNode* found = masters ? masters->FindNodeByID(id) : nullptr;
    if (!found || found->NodeDataType() != TNodeDataType::ndtMasterPageData)
        return nullptr;
    if (IsTeamProject() && IsDeletedInTree(found))
        return nullptr;
    return static_cast<TVellMasterPage*>(found);
}

QList<TVellPage*> TVellAbstractDocument::GetAllPages() const
{
    return CastAll<TVellPage>(FFinder->GetAllPages(MainModule(), false));
}

int TVellAbstractDocument::GetAllPageCount() const
{
    return FFinder->GetAllPageCount(MainModule());
}

QList<TVellPage*> TVellAbstractDocument::GetAllPagesWithoutHide(bool isContainParentHide) const
{
    return CastAll<TVellPage>(
        FFinder->GetAllNodesWithoutHide(MainModule(), false, false, {TNodeDataType::ndtPageData}, isContainParentHide));
}

TVellPage* TVellAbstractDocument::GetFirstPage() const
{
    return static_cast<TVellPage*>(FFinder->GetFirstNode(TNodeDataType::ndtPageData));
}

TVellPage* TVellAbstractDocument::GetFirstVisiblePage() const
{
    return static_cast<TVellPage*>(FFinder->GetFirstVisibleNode(TNodeDataType::ndtPageData));
}

// Visits each parent before its children and never reports the root itself. It also descends into
// nodes whose kind is not wanted, so a page inside a folder is found when only pages are asked
// for. A child is used again after proc returns, so proc must not free it or alter the list being
// walked.
void TVellAbstractDocument::WalkTree(TVellAbstractNode* root, const std::function<void(TVellAbstractNode*)>& proc,
                                     const TNodeDataTypes& types) const
{
    if (!root)
        return;
    for (TVellAbstractNode* child : root->NodeItems()) {
        if (types.count(child->NodeDataType()))
            proc(child);
        WalkTree(child, proc, types);
    }
}

void TVellAbstractDocument::TraverseAllNodes(const std::function<void(TVellAbstractNode*)>& proc,
                                             const TNodeDataTypes& types, bool isTraverseRecovery) const
{
    // With NDEBUG defined the check disappears, and a set of root kinds alone then visits nothing.
    assert(!types.count(TNodeDataType::ndtMainModuleData) && !types.count(TNodeDataType::ndtMasterModuleData));
    if (!proc)
        return;
    // The default leaves masters out: they are visited only when their kind is named.
    const TNodeDataTypes kinds =
        types.empty() ? TNodeDataTypes{TNodeDataType::ndtPageData, TNodeDataType::ndtModuleData} : types;
    if (kinds.count(TNodeDataType::ndtPageData) || kinds.count(TNodeDataType::ndtModuleData)) {
        WalkTree(MainModule(), proc, kinds);
        // The trash is walked after the main tree and only for pages or folders; a request for
        // masters alone ignores isTraverseRecovery.
        if (isTraverseRecovery)
            WalkTree(TrashModule(), proc, kinds);
    }
    if (kinds.count(TNodeDataType::ndtMasterPageData))
        WalkTree(MasterModule(), proc, kinds);
}

void TVellAbstractDocument::TraverseAllPages(const std::function<void(TVellPage*)>& proc) const
{
    if (!proc)
        return;
    // The filter lets nothing but page nodes through, which is what makes the static cast valid.
    WalkTree(MainModule(), [&proc](TVellAbstractNode* node) { proc(static_cast<TVellPage*>(node)); },
             {TNodeDataType::ndtPageData});
}

// ---- Creating nodes.

template <class TNode>
TNode* TVellAbstractDocument::AddNewNode(TVellAbstractNode* parent, const QString& title, bool isFolder,
                                         const std::function<void(TNode&)>& makeNew)
{
    // The node is filled while this function still owns it, so a throw before AddNode() frees it
    // and leaves the parent untouched.
    auto node = std::make_unique<TNode>(parent, NewGUIDText());
    TNode* raw = node.get();
    makeNew(*raw);
    // Setting the title and the folder flag must not be announced for a node that is not in the
    // tree yet. Both paths below restart notification; if the throwing one did not, the document
    // would stay silent from then on.
    SuspendNotification();
    try {
        raw->SetTitle(title);
        raw->SetIsFolder(isFolder);
    } catch (...) {
        RestartNotification();
        throw;
    }
    RestartNotification();
    // Ownership passes to the parent and node is null afterwards, which is why raw was taken
    // beforehand.
    parent->AddNode(std::move(node), true, true);
    try {
        // If announcing the node throws, it is taken out of the tree again before the exception
        // goes on, so the caller finds the tree as it was.
        Notification().NotfiyAddNode(raw);
    } catch (...) {
        parent->RemoveNode(raw, false);
        throw;
    }
    return raw;
}

TVellPage* TVellAbstractDocument::AddPage(TVellAbstractNode* parent, const QString& title)
{
    assert(parent && IsPageParentKind(parent->NodeDataType()));
    const QString name = title.isEmpty() ? MessageText(TVellMessageID::msgPage) : title;
    return AddNewNode<TVellPage>(parent, name, false, [](TVellPage& page) { page.CreateNew(); });
}

TVellModule* TVellAbstractDocument::AddModule(TVellAbstractNode* parent, const QString& title)
{
    assert(parent && IsPageParentKind(parent->NodeDataType()));
    const QString name = title.isEmpty() ? MessageText(TVellMessageID::msgModule) : title;
    return AddNewNode<TVellModule>(parent, name, true, [](TVellModule& module) { module.CreateNew(); });
}

TVellMasterPage* TVellAbstractDocument::AddMaster(const QString& title)
{
    TVellAbstractNode* parent = MasterModule();
    assert(parent);
    const QString name = title.isEmpty() ? MessageText(TVellMessageID::msgMaster) : title;
    return AddNewNode<TVellMasterPage>(parent, name, false, [](TVellMasterPage& master) { master.CreateNew(); });
}

// ---- Editing nodes.

void TVellAbstractDocument::RenameNode(TVellAbstractNode* node, const QString& title)
{
    // The comparison uses the trimmed text: typing " Home " for a node titled "Home" changes
    // nothing and marks nothing.
    const QString trimmed = title.trimmed();
    if (!node || trimmed.isEmpty() || trimmed == node->Title())
        return;
    node->SetTitle(trimmed);
    if (node->NodeDataType() == TNodeDataType::ndtMainModuleData)
        EnterpriseParams().SetIsProjectTileModified(true);
}

// ---- Masters per page.

void TVellAbstractDocument::RefreshMasterReferenceInPage(TVellPage* page)
{
    if (!page)
        return;
    // The page's content decides. The first loop brings the masters it names up to date, the
    // second takes the page off masters it no longer names. If the content gives M1 the value 2
    // while M1 holds 1 for the page, and M2 still lists the page, then M1 is given 2 and M2 drops
    // it.
    const QHash<QString, int> references = page->PageDocument()->GetMasterReference();
    for (auto it = references.cbegin(); it != references.cend(); ++it) {
        TVellMasterPage* master = FindMasterByID(it.key());
        if (!master) {
            // A page that names a master the project lacks must still be
            // savable; the dangling reference is only reported.
            TLogger::GetInstance()->Warn(QStringLiteral("Page %1 refers to master %2, which the project lacks.")
                                             .arg(page->ID(), it.key()));
            continue;
        }
        // A master that already holds the right value is not called, so refreshing an unchanged
        // page alters no master.
        const auto held = master->PageReferences().constFind(page->ID());
        if (held == master->PageReferences().cend() || held.value() != it.value())
            master->AddPageReference(page->ID(), it.value());
    }
    if (!MasterModule())
        return;
    // Looks at the direct children of the master root only; it does not descend further.
    for (TVellAbstractNode* node : MasterModule()->NodeItems()) {
        auto* master = dynamic_cast<TVellMasterPage*>(node);
        if (master && master->PageReferences().contains(page->ID()) && !references.contains(master->ID()))
            master->RemovePageReference(page->ID());
    }
}

void TVellAbstractDocument::RemoveMasterReferenceByRemovePageID(const QString& pageID)
{
    if (!MasterModule())
        return;
    for (TVellAbstractNode* node : MasterModule()->NodeItems()) {
        if (auto* master = dynamic_cast<TVellMasterPage*>(node))
            master->RemovePageReference(pageID);
    }
}

// ---- Links.

TVellComLinkSources& TVellAbstractDocument::LinkSources(TVellAbstractPage* page)
{
    assert(page);
    // This is a reference into the hash, so a new record is stored in place and the hash must not
    // change until it is filled. The object returned sits behind a shared pointer and keeps its
    // address when the hash grows later.
    std::shared_ptr<TVellComLinkSources>& sources = FLinkSources[page->ID()];
    if (!sources)
        sources = std::make_shared<TVellComLinkSources>(page);
    return *sources;
}

TVellComLinkSources* TVellAbstractDocument::FindLinkSources(const TVellAbstractPage* page) const
{
    // An unknown ID yields an empty pointer without adding an entry. The caller gets no share in
    // the ownership: the result is valid only while the hash keeps the record.
    return page ? FLinkSources.value(page->ID()).get() : nullptr;
}

void TVellAbstractDocument::CleanLinkPageReferenceWhenRemovePage(TVellAbstractPage* page)
{
    TVellComLinkSources* sources = FindLinkSources(page);
    if (!sources || !sources->HaveSourceLink())
        return;
    const QString pageID = page->ID();
    // The source IDs are copied first, so that the records are not being walked while the pages
    // they name are edited.
    QStringList sourceIDs;
    for (const auto& record : sources->ComLinkSources())
        sourceIDs.append(record->SourcePageID());
    for (const QString& sourceID : sourceIDs) {
        auto* source = dynamic_cast<TVellAbstractPage*>(FindNodeByID(sourceID));
        // A source that can no longer be found, or that is not a page or master, is passed over
        // and the others are still handled.
        if (!source)
            continue;
        source->AbstractPageDocument()->TraversalAllLink([&](const QString&, pugi::xml_node link) {
            // The link itself stays and only its target is emptied. On a source with two links to
            // this page and one to another, the first two are emptied and the third is kept.
            if (GetXmlAttrText(link, TargetPageIDName, QString()) != pageID)
                return;
            SetXmlAttrText(link, TargetPageIDName, QString());
            source->SetIsModified(true);
        });
    }
}

// ---- What the nodes need.

bool TVellAbstractDocument::IsTeamProject() const
{
    return FProjectParam->ProjectType == TVellProjectType::ptTeamProject;
}

bool TVellAbstractDocument::IsShowIndexTitle() const
{
    return FProjectParam->Params.FIsShowIndexTitle;
}

void TVellAbstractDocument::AddRemoveItem(const QString& id)
{
    // An ID is kept once, in the order of first removal, however often the same node is reported.
    if (!FRemoveItems.contains(id))
        FRemoveItems.append(id);
}

void TVellAbstractDocument::AddDeleteNodeByNode(TVellAbstractNode* node)
{
    // Without a module for deleted nodes the deletion is simply not recorded.
    if (TVellDeletedNodesModule* deleted = DeletedModule())
        deleted->AddDeleteNodeByNode(node);
}

void TVellAbstractDocument::RegisterClone(const QString& oldID, TVellAbstractPage* clone)
{
    CloneHubs().RegisterClone(oldID, clone);
}

void TVellAbstractDocument::SetLastOpenPage(TVellPage* page)
{
    // Only clears the flag on the other pages; it does not set it on the given one. With null,
    // every flagged page in the main tree loses it.
    TraverseAllPages([page](TVellPage* other) {
        if (other != page && other->IsLastOpen())
            other->SetIsLastOpen(false);
    });
}

void TVellAbstractDocument::InitNewPageContent(TVellPageDocument& content)
{
    const TVellProjectParams& p = FProjectParam->Params;
    content.SetVellPlatform(p.VellPlatform);
    content.SetDefaultPageSize(p.FDefaultPageSize);
    content.SetPageSize(p.FDefaultPageSize);
    // Orientation and ratio are copied for phone and tablet projects only; on other platforms the
    // content keeps the values it came with.
    if (p.VellPlatform == TVellPlatform::MtMobile || p.VellPlatform == TVellPlatform::MtPad) {
        content.SetScreenOrientation(p.ScreenOrientation);
        content.SetMobilePageRatio(p.PageRatio);
    }
    content.SetBackgroundColor(p.FBackgroundColor);
    content.SetFontSize(p.FDefaultFontSize);
    content.SetFontFamily(p.FDefaultFontFamily);
}
