#pragma once
// What the nodes of the document tree need of the document that owns their
// roots. The document implements it; tests implement it with a fake. Kept
// small on purpose so the tree does not depend on the whole document.
#include <QByteArray>
#include <QString>

#include <memory>

class TVellAbstractNode;
class TVellAbstractPage;
class TVellPage;
class TVellPageDocument;
class TVellMainModule;
class TVellMainTrashModule;
class TVellMainMasterModule;
class IDocumentPageDataManagement;
struct TZipRawEntry;

// The in-memory store of a document's archive entries by name.
class IDocumentDataStore {
public:
    virtual ~IDocumentDataStore() = default;
    virtual bool IsExist(const QString& name) const = 0;
    virtual QByteArray LoadResource(const QString& name) const = 0;
    virtual void AddResource(const QString& name, const QByteArray& data) = 0;
    virtual void RemoveResource(const QString& name) = 0;
    // An entry as the archive holds it, checked but still compressed: a
    // store may keep it so until it is first loaded. This one inflates it
    // at once.
    virtual void AddPackedResource(const QString& name, const TZipRawEntry& entry);
    // Such an entry while it was never loaded, as the archive held it: how
    // an entry that cannot be read is written back unchanged. False for an
    // entry that is not held packed.
    virtual bool PackedResource(const QString& name, TZipRawEntry& entry) const
    {
        (void)name;
        (void)entry;
        return false;
    }
};

class IVellNodeDocument {
public:
    virtual ~IVellNodeDocument() = default;

    // ---- Roots.
    virtual TVellMainModule* MainModule() const = 0;
    virtual TVellMainTrashModule* TrashModule() const = 0;
    virtual TVellMainMasterModule* MasterModule() const = 0;

    // ---- Notifications: the document forwards these to its one listener.
    // CanUpdate is False while notifications are suspended (nesting).
    virtual bool CanUpdate() const = 0;
    virtual void NotifyAddNode(TVellAbstractNode* node) = 0;
    virtual void NotifyRemoveNode(TVellAbstractNode* node, bool isForceNotify) = 0;
    virtual void NotifyMoveToTrashNode(TVellAbstractNode* node, bool isForceNotify) = 0;
    virtual void NotifyModifiedChange(TVellAbstractNode* node) = 0;
    virtual void NotifyTitleChange(TVellAbstractNode* node) = 0;
    virtual void NotifyNodeLockChange(TVellAbstractNode* node) = 0;
    virtual void NotifyTrashChange() = 0;

    // ---- Project facts the nodes read.
    virtual bool IsTeamProject() const = 0;
    virtual bool IsShowIndexTitle() const = 0;

    // ---- Bookkeeping the nodes feed.
    // Appends the ID of a page or master taken out for good, once.
    virtual void AddRemoveItem(const QString& id) = 0;
    // Team projects: records the node's subtree as deleted for synchronisation.
    virtual void AddDeleteNodeByNode(TVellAbstractNode* node) = 0;
    // Records a page or master clone made inside a clone batch.
    virtual void RegisterClone(const QString& oldID, TVellAbstractPage* clone) = 0;

    // ---- Page content.
    virtual IDocumentDataStore& DataStore() = 0;
    // May be null: nothing is recorded then.
    virtual IDocumentPageDataManagement* PageDataManagement() = 0;
    virtual void RestorePageImagePaths(TVellAbstractPage* page) = 0;
    // A page's content was just read from the bytes the store held for it
    // (not for a page made new): the document may mend what it lacks.
    virtual void PageContentRead(TVellAbstractPage* page, const QByteArray& stored) { (void)page, (void)stored; }
    // Master IDs of the page that name no master are logged and skipped:
    // a stale reference never makes a page impossible to save.
    virtual void RefreshMasterReferenceInPage(TVellPage* page) = 0;
    virtual void SetLastOpenPage(TVellPage* page) = 0;
    // Writes the project's page parameters into a new page's content.
    virtual void InitNewPageContent(TVellPageDocument& content) = 0;
};

// The user the team-project operations act as. Empty ID: nobody logged in.
struct TVellNodeUser {
    QString ID;
    QString NickName;
    QString Email;
};

// Process-wide facts the nodes read; set by the user manager and the player
// start-up, replaced by tests.
struct TVellNodeEnvironment {
    static TVellNodeUser& CurrentUser();
    static bool& IsPlayerMode();
};
