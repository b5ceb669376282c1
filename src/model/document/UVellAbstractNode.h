#pragma once
// A node of the document tree: folders, pages, masters and the three roots.
// A parent owns its children; a node taken out of the tree is handed back to
// the caller as a unique_ptr.
#include "base/core/Types.h"
#include "model/document/UVellNodeDocument.h"
#include "platform/rtl/TMessage.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

enum class TNodeDataType {
    ndtPageData,
    ndtMasterPageData,
    ndtModuleData,
    ndtMainModuleData,
    ndtMasterModuleData,
    ndtMainRecoveryModuleData
};
using TNodeDataTypes = std::set<TNodeDataType>;

enum class TVellPageStatus { psWhite, psBlue, psGreen, psRed, psYellow, psGray };

struct TEnterprisePageLockInfo {
    QString PageID;
    int UserID = 0; // 0: nobody holds the lock
    QString UserName;
    QString UserEmail;
    QDateTime LockTime;
};

class TVellAbstractNode;

// Sent to a node's observers when the node dies.
class TVellNodeReleaseMessage : public Rtl::TMessage {
public:
    explicit TVellNodeReleaseMessage(TVellAbstractNode* node) : FNode(node) {}
    TVellAbstractNode* Node() const { return FNode; }

private:
    TVellAbstractNode* FNode;
};

using TVellNodeList = QList<TVellAbstractNode*>;

class TVellAbstractDocument;
class TVellDocument;
class TProjectManager;

class TVellAbstractNode {
    // The modified mark: the document's operations and the save code.
    friend class TVellAbstractDocument;
    friend class TVellDocument;
    friend class TProjectManager;
    // Tests set up a mark directly.
    friend struct TModifiedMarkTestAccess;

public:
    // id must not be empty. The node is not added to parent's children.
    TVellAbstractNode(TVellAbstractNode* parent, const QString& id);
    TVellAbstractNode(const TVellAbstractNode&) = delete;
    TVellAbstractNode& operator=(const TVellAbstractNode&) = delete;
    virtual ~TVellAbstractNode();

    // ---- Identity and titles.
    QString ID() const { return FID; }
    TNodeDataType NodeDataType() const { return FNodeDataType; }
    QString Title() const { return FTitle; }
    virtual void SetTitle(const QString& value);
    QString IndexTitle() const { return FIndexTitle; }
    void SetTitleIndex();
    QString TitleWithIndex() const;
    int Level() const;
    virtual QString GetPath() const = 0;
    virtual QString GetTreePath(const QString& delimiter) const;

    // ---- Flags.
    // Modified while the page's history is away from its saved step or a
    // change no history takes back is pending (IsSpecialModified) until the
    // next save. Only the document and its save code set them.
    bool IsModified() const { return FIsModified; }
    bool IsSpecialModified() const { return FIsSpecialModified; }
    QString RandomCode() const { return FRandomCode; }
    // The code as stored in the index; no modified flag or notification.
    void SetRandomCode(const QString& value) { FRandomCode = value; }
    bool IsDataModified() const { return FIsDataModified; }
    void SetIsDataModified(bool value);
    QDateTime ModifiedDate() const { return FModifiedDate; }
    void SetModifiedDate(const QDateTime& value) { FModifiedDate = value; }
    QDateTime CreateDate() const { return FCreateDate; }
    void SetCreateDate(const QDateTime& value) { FCreateDate = value; }
    bool IsDeleted() const { return FIsDeleted; }
    void SetIsDeleted(bool value);
    bool IsExpanded() const { return FIsExpanded; }
    void SetIsExpanded(bool value) { FIsExpanded = value; }
    TVellPageStatus PageStatus() const { return FPageStatus; }
    void SetPageStatus(TVellPageStatus value);
    bool IsFolder() const { return FIsFolder; }
    void SetIsFolder(bool value) { FIsFolder = value; }
    bool IsShowNode() const { return FIsShowNode; }
    // Hides or shows the node in the tree; a change marks it modified.
    void SetIsShowNode(bool value);
    bool IsShowNodeInTree() const;
    bool IsParentDeleted() const;
    int Author() const { return FAuthor; }
    void SetAuthor(int value) { FAuthor = value; }
    int SyncVersion() const { return FSyncVersion; }
    void SetSyncVersion(int value) { FSyncVersion = value; }
    int LastEditor() const { return FLastEditor; }
    void SetLastEditor(int value) { FLastEditor = value; }
    bool IsLockRequest() const { return FIsLockRequest; }
    void SetIsLockRequest(bool value) { FIsLockRequest = value; }

    // ---- Tree.
    virtual IVellNodeDocument* Document() const;
    virtual TVellAbstractNode* RootNode() const;
    TVellAbstractNode* ParentNode() const { return FParentNode; }
    virtual bool IsRootNode() const { return false; }
    bool IsTrashNode() const;
    // The children to show and process: a fresh list on every call (team
    // projects leave deleted children out).
    TVellNodeList NodeItems() const;
    // Every child, deleted ones included.
    TVellNodeList AllNodeItems() const;
    int ChildCount() const { return int(FNodeItems.size()); }
    TVellAbstractNode* FindNodeByID(const QString& id) const;
    bool IsExistNode(const QString& id) const { return FindNodeByID(id) != nullptr; }

    // Takes ownership of node (it may already be a child of this node).
    virtual void AddNode(std::unique_ptr<TVellAbstractNode> node, bool autoRename, bool isNotify);
    virtual void InsertNode(int index, std::unique_ptr<TVellAbstractNode> node, bool autoRename, bool isNotify);
    // Re-inserts a node that is already a child of this node.
    void InsertNode(int index, TVellAbstractNode* child, bool autoRename, bool isNotify);
    // Puts the listed nodes first among the children, in the list's order,
    // in a team project too; a listed node of another parent comes over.
    // Children not listed keep their order after them. Nothing is marked or
    // announced: the callers mark what the user changed.
    void ArrangeChildren(const TVellNodeList& order);
    // Nothing (null) when node is not a child. With isNeedFree the node and
    // its subtree are recorded as removed and freed (null returned);
    // otherwise the detached node is handed back.
    virtual std::unique_ptr<TVellAbstractNode> RemoveNode(TVellAbstractNode* node, bool isNeedFree);
    virtual void RemoveAllNode(bool isNeedFree);
    void MoveToParent(TVellAbstractNode* parent);
    void MoveToTrash();
    // A new node not yet in any children list; null when building failed.
    virtual std::unique_ptr<TVellAbstractNode> Clone(bool deep, bool isChangeID);
    virtual void AssignNodeData(const TVellAbstractNode& other);

    // ---- Team projects and locks.
    virtual bool IsLockedEditor() const;
    const TEnterprisePageLockInfo& LockEidtorInfo() const { return FLockEditor; }
    void SetLockEidtorInfo(const TEnterprisePageLockInfo& value);
    void SetDefaultLockInfo(bool isNotified);
    void SetLockInfoIsMine();
    bool CanLockCurrentPage() const;
    QString GetAllVisibleMyLockNodesID(bool isIncludeSelf) const;
    QString GetAllVisibleNoLockNodesID(bool isIncludeSelf) const;

    // Depth first below this node, parent before children (visible: not
    // deleted, not descending into deleted nodes).
    TVellNodeList GetAllVisibleNodes(bool isIncludeSelf) const;
    // Thin operations over the document finder, searching below this node.
    TVellNodeList GetAllNodes(bool isIncludeSelf, const TNodeDataTypes& types) const; // deleted ones included
    TVellAbstractNode* GetFirstNode(TNodeDataType type) const;
    TVellAbstractNode* GetPreviousNode(TNodeDataType type) const;
    TVellAbstractNode* GetNextNode(TNodeDataType type) const;

    // ---- Observers: created on first use.
    IObservable& Observable();

protected:
    // The node's own changes of its tree data mark it; everyone else goes
    // through the document's operations.
    void SetIsModified(bool value);
    void SetIsSpecialModified(bool value) { FIsSpecialModified = value; }
    // Makes a new node of the same class for Clone.
    virtual std::unique_ptr<TVellAbstractNode> NewSameKind(TVellAbstractNode* parent, const QString& id) const = 0;
    void SetNodeDataType(TNodeDataType value) { FNodeDataType = value; }
    // Flag only, without notification or random code.
    void SetModifiedFlag(bool value) { FIsModified = value; }
    void NotifyTitleChangeUpwards();
    // Stable sort of every child, deleted ones included.
    void SortChildren(const std::function<bool(const TVellAbstractNode&, const TVellAbstractNode&)>& less);
    void ApplyNewTeamNodeData();
    static int CurrentUserNumber();

private:
    QString UniqueChildTitle(const QString& title) const;
    bool HasLiveChildTitled(const QString& title) const;
    void RecordRemoved(TVellAbstractNode* node);
    void CollectPagesForTrash(TVellAbstractNode* node, std::vector<std::unique_ptr<TVellAbstractNode>>& pages);
    int IndexOf(const TVellAbstractNode* node) const;
    std::unique_ptr<TVellAbstractNode> Detach(TVellAbstractNode* node);

    std::shared_ptr<IObservable> FObservable;
    std::mutex FObservableLock;
    QString FID;
    QString FTitle;
    QDateTime FCreateDate;
    QString FRandomCode;
    bool FIsExpanded = false;
    TVellAbstractNode* FParentNode = nullptr;
    std::vector<std::unique_ptr<TVellAbstractNode>> FNodeItems;
    TVellPageStatus FPageStatus = TVellPageStatus::psWhite;
    bool FIsDeleted = false;
    QDateTime FModifiedDate;
    bool FIsFolder = false;
    bool FIsDataModified = false;
    int FAuthor = 0;
    int FSyncVersion = 0;
    int FLastEditor = 0;
    TEnterprisePageLockInfo FLockEditor;
    bool FIsLockRequest = false;
    bool FIsShowNode = true;
    QString FIndexTitle;
    bool FIsModified = true;
    bool FIsSpecialModified = false;
    TNodeDataType FNodeDataType = TNodeDataType::ndtModuleData;
};
