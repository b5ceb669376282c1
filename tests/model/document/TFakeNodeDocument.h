/*
 * Tree nodes call back into their document for notifications, storage and bookkeeping, and this
 * one turns those calls into fields that a test can inspect. Nodes are created through Add, which
 * numbers them predictably and hands them to their parent. Announcements go through Tell, which
 * drops them during a suspension unless the caller forces them, and reach the registered listener
 * as text. The page data management is switched to its manual mode on construction.
 */
#pragma once
// A document for tree tests: three roots, an in-memory data store, nested
// suspension of notifications and one listener that records what it hears.
#include "model/document/UVellDocumentPageDataManagement.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"

#include <QBuffer>
#include <QHash>
#include <QStringList>

// The buffer reads straight from the local byte array and both end with this call, so the content
// must finish reading before LoadFromStream returns.
inline void LoadContent(TVellAbstractPageDocument& content, const QString& xml)
{
    QByteArray bytes = xml.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    content.LoadFromStream(buffer);
}

// Loading an unknown name gives an empty array, just as an entry stored empty does; IsExist tells
// the two apart. Adding under an existing name replaces the data.
class TFakeDataStore : public IDocumentDataStore {
public:
    bool IsExist(const QString& name) const override { return Entries.contains(name); }
    QByteArray LoadResource(const QString& name) const override { return Entries.value(name); }
    void AddResource(const QString& name, const QByteArray& data) override { Entries.insert(name, data); }
    void RemoveResource(const QString& name) override { Entries.remove(name); }
    QHash<QString, QByteArray> Entries;
};

// Records each announcement as "kind:title".
struct TRecordingListener {
    QStringList Heard;
    // A null node leaves the title empty, so a trash change is recorded as "trashChange:".
    void Hear(const QString& kind, TVellAbstractNode* node) { Heard << kind + ":" + (node ? node->Title() : ""); }
    // Matches whole entries only, so the kind, the colon and the title must all be given.
    int Count(const QString& entry) const { return int(Heard.count(entry)); }
};

class TFakeNodeDocument : public IVellNodeDocument {
public:
    // The roots receive this document while it is still being built. Their titles are set before a
    // listener can be registered, so nothing about them is recorded.
    TFakeNodeDocument()
        : FMain(std::make_unique<TVellMainModule>(this, "MAIN")),
          FTrash(std::make_unique<TVellMainTrashModule>(this, "TRASH")),
          FMasters(std::make_unique<TVellMainMasterModule>(this, "MASTERS"))
    {
        FMain->SetTitle("Main");
        FTrash->SetTitle("Trash");
        FMasters->SetTitle("Masters");
        Management->SetWorkerMode(TPageDataManagementWorkerMode::wmManualManagement);
    }

    TVellMainModule* MainModule() const override { return FMain.get(); }
    TVellMainTrashModule* TrashModule() const override { return FTrash.get(); }
    TVellMainMasterModule* MasterModule() const override { return FMasters.get(); }

    // Suspensions nest: after two of them, one restart leaves the depth at 1 and notifications
    // still off.
    void SuspendNotification() { ++FDepth; }
    void RestartNotification()
    {
        // A surplus restart is ignored. A negative depth would fail the comparison with zero and
        // keep the document silent.
        if (FDepth > 0) {
            --FDepth;
        }
    }
    // Holds one listener without owning it; a later registration replaces it, and a null pointer
    // turns recording off.
    void RegisterDocumentNotify(TRecordingListener* listener) { FListener = listener; }

    bool CanUpdate() const override { return FDepth == 0; }
    void NotifyAddNode(TVellAbstractNode* node) override { Tell("add", node, false); }
    void NotifyRemoveNode(TVellAbstractNode* node, bool force) override { Tell("remove", node, force); }
    void NotifyMoveToTrashNode(TVellAbstractNode* node, bool force) override { Tell("trash", node, force); }
    void NotifyModifiedChange(TVellAbstractNode* node) override { Tell("modified", node, false); }
    void NotifyTitleChange(TVellAbstractNode* node) override { Tell("title", node, false); }
    void NotifyNodeLockChange(TVellAbstractNode* node) override { Tell("lock", node, false); }
    void NotifyTrashChange() override { Tell("trashChange", nullptr, false); }

    bool IsTeamProject() const override { return TeamProject; }
    bool IsShowIndexTitle() const override { return ShowIndexTitle; }
    // Repeated identifiers are kept once here, whereas AddDeleteNodeByNode records each call.
    void AddRemoveItem(const QString& id) override
    {
        if (!RemoveItems.contains(id)) {
            RemoveItems << id;
        }
    }
    void AddDeleteNodeByNode(TVellAbstractNode* node) override { DeletedRecords << node->ID(); }
    void RegisterClone(const QString& oldID, TVellAbstractPage* clone) override { Clones << oldID + ">" + clone->ID(); }
    IDocumentDataStore& DataStore() override { return Store; }
    IDocumentPageDataManagement* PageDataManagement() override { return Management.get(); }
    void RestorePageImagePaths(TVellAbstractPage*) override {}
    void RefreshMasterReferenceInPage(TVellPage*) override {}
    void SetLastOpenPage(TVellPage* page) override { LastOpen = page; }
    void InitNewPageContent(TVellPageDocument&) override { ++NewPageContents; }

    // The title is set before the node joins the tree, so an announcement made while adding
    // already carries it. Ownership passes to the parent, which leaves node empty; the raw pointer
    // is therefore taken first and is valid only as long as the tree keeps the node.
    template <class T>
    T* Add(TVellAbstractNode* parent, const QString& title)
    {
        auto node = std::make_unique<T>(parent, NewID());
        T* raw = node.get();
        raw->SetTitle(title);
        parent->AddNode(std::move(node), true, true);
        return raw;
    }
    // Gives N001, N002 and so on. Three digits is a minimum width, so the thousandth is N1000.
    QString NewID() { return QString("N%1").arg(++FNextID, 3, 10, QChar('0')); }

    bool TeamProject = false;
    bool ShowIndexTitle = true;
    QStringList RemoveItems;
    QStringList DeletedRecords;
    QStringList Clones;
    // Store and Management are declared before the roots, so they are destroyed after them and
    // stay usable while the nodes go away.
    TFakeDataStore Store;
    std::shared_ptr<TVellDocumentPageDataManagement> Management = std::make_shared<TVellDocumentPageDataManagement>();
    TVellPage* LastOpen = nullptr;
    int NewPageContents = 0;

private:
    // At depth 2 a forced removal is still heard, while a title change, which passes false, is
    // lost and not delivered later.
    void Tell(const QString& kind, TVellAbstractNode* node, bool force)
    {
        if (FListener && (FDepth == 0 || force)) {
            FListener->Hear(kind, node);
        }
    }

    // Declared first so the roots die after it is still valid.
    int FDepth = 0;
    int FNextID = 0;
    TRecordingListener* FListener = nullptr;
    std::unique_ptr<TVellMainModule> FMain;
    std::unique_ptr<TVellMainTrashModule> FTrash;
    std::unique_ptr<TVellMainMasterModule> FMasters;
};
