#pragma once
// The in-memory project: owns the parameter objects, hands out the roots of
// the node tree and offers the document-wide services the nodes use:
// lookups, change notifications with nested suspension, creation of pages,
// folders and masters, master instances per page, link records between
// pages, clone batches and the records of deleted nodes. The archive-bound
// document supplies the roots, the data store and the page storage.
#include "model/document/UVellCloneNodeHubs.h"
#include "model/document/UVellColorParams.h"
#include "model/document/UDocumentHistoriesIntf.h"
#include "model/document/UVellComLinkSources.h"
#include "model/document/UVellDeletedNodesModule.h"
#include "model/document/UVellDocumentFinder.h"
#include "model/document/UVellDocumentNotify.h"
#include "model/document/UVellDocumentParams.h"
#include "model/document/UVellPreviewParam.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

class IScrollViewEditContent;
class TVellComponent;
class TVellModule;
class TVellMasterPage;
struct TGuideLineValue;
namespace pugi {
class xml_node;
}

enum class TDocumentUpdateEventType { etDocumentUpgradeData, etDocumentReadData };

// The listener of the upgrade progress while a document is opened. The
// document calls it only while it upgrades an older archive.
class IDocumentUpdateNotify {
public:
    virtual ~IDocumentUpdateNotify() = default;
    virtual void PrepareUpdate(bool IsMajorVersion) { (void)IsMajorVersion; }
    virtual void StartUpdate() {}
    virtual void EndUpdate() {}
    // APrecent: the overall percentage of the open, 0 to 100.
    virtual void ProgressUpdate(TDocumentUpdateEventType AEventType, int APrecent)
    {
        (void)AEventType;
        (void)APrecent;
    }
};

class TVellAbstractDocument : public IVellNodeDocument {
    // Save and open set the whole project's mark.
    friend class TProjectManager;
    friend struct TModifiedMarkTestAccess;

public:
    TVellAbstractDocument();
    ~TVellAbstractDocument() override;
    TVellAbstractDocument(const TVellAbstractDocument&) = delete;
    TVellAbstractDocument& operator=(const TVellAbstractDocument&) = delete;

    // ---- Supplied by the archive-bound document.
    virtual TVellDeletedNodesModule* DeletedModule() const = 0;
    // Writes the page's content back into the data store and recycles it.
    virtual void SavePageDataToStore(TVellAbstractPage* page) = 0;
    // Run mode and exports read pages while the project is held, when
    // nothing may change it: whatever a page's first reading would mend is
    // mended in every page not read yet before they start, so that they
    // show what the editor shows.
    virtual void CheckUnreadPages() {}

    // ---- Parameters.
    TVellPageParam& PageParam() { return *FPageParam; }
    TVellProjectParam& ProjectParam() { return *FProjectParam; }
    const TVellProjectParam& ProjectParam() const { return *FProjectParam; }
    TVellPreviewParam& PreviewParam() { return *FPreviewParam; }
    TVellColorParams& ColorParams() { return *FColorParams; }
    TVellEnterpriseParam& EnterpriseParams() { return *FEnterpriseParam; }

    // ---- Modified state and notifications.
    // Any of the three roots is modified.
    bool IsModified() const;
    // The mark of a page edited with a history: modified exactly while the
    // history is away from its saved step or an unrecorded change is pending.
    static void FollowHistory(TVellAbstractNode* page, bool historyAtSavedStep);
    // The project parameters changed: pending on the main root until saved.
    void NoteProjectChange();

    // ---- Changes no page history takes back. Each asks first: while run
    // mode or an export holds the project it changes nothing and answers
    // false (or 0). Else it makes the change and marks what changed modified
    // until the next save, which the tree, the caption and the close prompt
    // read. These are the only ways such a change is marked.
    // Run mode or an export holds the project: nothing may change it.
    static bool IsHeld();
    // The nodes, in their order, go under parent before `before` (at the
    // end when null); each keeps its own ID.
    bool MovePages(const TVellNodeList& nodes, TVellAbstractNode* parent, TVellAbstractNode* before);
    bool TrashPages(const TVellNodeList& nodes);
    // The page back under parent: the page itself, with its ID, so that every
    // link to it holds again; in a team project a copy with new IDs, since
    // the service keeps the old ones as deleted. The restored node, or null.
    TVellAbstractNode* RestoreFromTrash(TVellAbstractNode* page, TVellAbstractNode* parent);
    // Freed for good, recorded as removed.
    bool DeleteFromTrash(TVellAbstractNode* page);
    bool EmptyTrash();
    // Pages just added (an undone page template) leave for good with the
    // masters they brought; the save then drops them from the file.
    // `whileQuiet` runs once they are gone and before anyone hears of it,
    // so that panels rebuild without ever reading a freed page.
    bool TakeBackAddedPages(const TVellNodeList& nodes, const TVellNodeList& masters,
                            const std::function<void()>& whileQuiet = {});
    static bool SetPageRemark(TVellPage* page, const QString& remark);
    static bool SetGuideLines(TVellPage* page, const QList<TGuideLineValue>& lines);
    static bool SetClipArea(TVellPage* page, const QRectF& area);
    // The scroll view's content, on the page, shows `position` at its
    // top-left.
    static bool SetScrollPosition(TVellAbstractPage* page, IScrollViewEditContent& content, const QPointF& position);
    // The component's link to a page that no longer exists is emptied.
    static bool EmptyDeadLink(TVellAbstractPage* page, TVellComponent& com, const QString& targetPageID);
    // `replace` edits the stored components of a page no canvas shows and
    // answers how many texts it replaced.
    static int ReplaceTextInClosedPage(TVellAbstractPage& page, const std::function<int(pugi::xml_node)>& replace);
    // The page settings the project's dialog applies (size, colour, font).
    static bool ApplyPageSettings(TVellPage& page, const std::function<void(TVellPageDocument&)>& apply);
    // The master takes the XML as its content; with `withInstancePages`,
    // the pages showing it count as changed too.
    bool StoreMasterContent(TVellMasterPage* master, const QString& xml, bool withInstancePages);
    // An edit on the open page that its history could not take: undoing to
    // the saved step must not hide it.
    static bool KeepEditWithoutStep(TVellAbstractPage* page);
    // The mind map rewrites the tree: `apply` calls the mark it is given on
    // each node it changed while the node still lives.
    bool ApplyMindMap(const std::function<void(const std::function<void(TVellAbstractNode*)>&)>& apply);

    // ---- The page histories.
    // The page histories of this document, or null before the editor first
    // asks for them; the document owns what it is given.
    IDocumentHistories* Histories() const { return FHistories.get(); }
    void AttachHistories(std::unique_ptr<IDocumentHistories> histories) { FHistories = std::move(histories); }
    // Whether page titles show their index number in the tree; a change is
    // a project change. False when it was already so.
    bool SetShowIndexTitle(bool value);
    virtual void SuspendNotification();
    // A restart without suspension changes nothing.
    virtual void RestartNotification();
    bool CanUpdate() const override { return FRefUpdateCount == 0; }
    void RegisterDocumentNotify(IDocumentNotify* listener);
    void RegisterUpdateNotify(IDocumentUpdateNotify* listener) { FDocumentUpdateNotify = listener; }
    IDocumentUpdateNotify* UpdateNotify() const { return FDocumentUpdateNotify; }
    TVellDocumentNotifyAdapter& Notification();
    TVellCloneNodeHubs& CloneHubs();
    TVellDocumentFinder& Finder() { return *FFinder; }
    // IDs of pages and masters taken out since the last save.
    QStringList& RemoveItems() { return FRemoveItems; }
    IDocumentPageDataManagement* PageDataManagement() override { return FPageDataManagement.get(); }

    // ---- Lookups (exact IDs, first match in tree order).
    TVellAbstractNode* FindNodeByID(const QString& id) const;
    TVellPage* FindPageByID(const QString& id) const;
    TVellPage* FindAllPageByID(const QString& id) const;
    TVellMasterPage* FindMasterByID(const QString& id) const;
    QList<TVellPage*> GetAllPages() const;
    int GetAllPageCount() const;
    QList<TVellPage*> GetAllPagesWithoutHide(bool isContainParentHide) const;
    TVellPage* GetFirstPage() const;
    TVellPage* GetFirstVisiblePage() const;
    // An empty set means pages and folders; the root kinds are not allowed.
    void TraverseAllNodes(const std::function<void(TVellAbstractNode*)>& proc, const TNodeDataTypes& types,
                          bool isTraverseRecovery) const;
    void TraverseAllPages(const std::function<void(TVellPage*)>& proc) const;

    // ---- Creating nodes: an empty title takes the language's name of the
    // kind; the tree is left unchanged when creation fails.
    TVellPage* AddPage(TVellAbstractNode* parent, const QString& title);
    TVellModule* AddModule(TVellAbstractNode* parent, const QString& title);
    TVellMasterPage* AddMaster(const QString& title);

    // ---- Editing nodes: each changes the node, marks what changed modified
    // and notifies once.
    // The title as the user typed it (trimmed; an empty one is ignored). A
    // renamed project is recorded as such for the team service.
    void RenameNode(TVellAbstractNode* node, const QString& title);

    // ---- Masters per page.
    void RefreshMasterReferenceInPage(TVellPage* page) override;
    void RemoveMasterReferenceByRemovePageID(const QString& pageID);

    // ---- Links.
    // The link records kept for a page or master (made on first use, gone
    // with the page).
    TVellComLinkSources& LinkSources(TVellAbstractPage* page);
    // Null when the page has none yet.
    TVellComLinkSources* FindLinkSources(const TVellAbstractPage* page) const;
    // Clears the links on other pages that point at the page.
    void CleanLinkPageReferenceWhenRemovePage(TVellAbstractPage* page);

    // ---- What the nodes need (IVellNodeDocument).
    void NotifyAddNode(TVellAbstractNode* node) override { Notification().NotfiyAddNode(node); }
    void NotifyRemoveNode(TVellAbstractNode* node, bool isForceNotify) override;
    void NotifyMoveToTrashNode(TVellAbstractNode* node, bool isForceNotify) override
    {
        Notification().NotifyMoveToTrashNode(node, isForceNotify);
    }
    void NotifyModifiedChange(TVellAbstractNode* node) override { Notification().NotifyModifiedChange(node); }
    void NotifyTitleChange(TVellAbstractNode* node) override { Notification().NotifyTitleChange(node); }
    void NotifyNodeLockChange(TVellAbstractNode* node) override { Notification().NotifyNodeLockChange(node); }
    void NotifyTrashChange() override { Notification().NotifyTrashChange(); }
    bool IsTeamProject() const override;
    bool IsShowIndexTitle() const override;
    void AddRemoveItem(const QString& id) override;
    void AddDeleteNodeByNode(TVellAbstractNode* node) override;
    void RegisterClone(const QString& oldID, TVellAbstractPage* clone) override;
    void SetLastOpenPage(TVellPage* page) override;
    void InitNewPageContent(TVellPageDocument& content) override;

protected:
    // Marks the main root only: opening and saving the project.
    void SetIsModified(bool value);
    // A save wrote every page as it is now.
    void MarkHistoriesSaved();
    // The raw mark: `node` counts as modified until the next save.
    static void NoteUnrecordedChange(TVellAbstractNode* node);

private:
    // Link records are kept with the page they point at: their changes mark
    // it, as the document's own.
    friend class TVellComLinkSources;
    friend class TLostMasterRepair;
    static bool MayChange(const TVellAbstractNode* node);
    void ClearTrash(const std::function<void()>& remove);
    TVellAbstractNode* RestoredCopy(TVellAbstractNode& page, TVellAbstractNode& parent);
    template <class TNode>
    TNode* AddNewNode(TVellAbstractNode* parent, const QString& title, bool isFolder,
                      const std::function<void(TNode&)>& makeNew);
    void WalkTree(TVellAbstractNode* root, const std::function<void(TVellAbstractNode*)>& proc,
                  const TNodeDataTypes& types) const;

    int FRefUpdateCount = 0;
    std::unique_ptr<TVellDocumentFinder> FFinder;
    std::unique_ptr<TVellDocumentNotifyAdapter> FNotifyAdapter;
    std::mutex FLazyLock;
    std::shared_ptr<IDocumentPageDataManagement> FPageDataManagement;
    IDocumentUpdateNotify* FDocumentUpdateNotify = nullptr;
    std::unique_ptr<TVellCloneNodeHubs> FCloneHubs;
    QStringList FRemoveItems;
    std::unique_ptr<TVellPageParam> FPageParam;
    std::unique_ptr<TVellProjectParam> FProjectParam;
    std::unique_ptr<TVellPreviewParam> FPreviewParam;
    std::unique_ptr<TVellColorParams> FColorParams;
    std::unique_ptr<TVellEnterpriseParam> FEnterpriseParam;
    // Keyed by page ID; dropped when the page is announced removed.
    QHash<QString, std::shared_ptr<TVellComLinkSources>> FLinkSources;
    // Last: its steps may name anything above, so it goes first.
    std::unique_ptr<IDocumentHistories> FHistories;
};
