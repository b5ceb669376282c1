/*
 * Supplies the roots and the storage that TVellAbstractDocument asks of its subclass.
 * SavePageDataToStore moves a page's content into Store under the page's path, where a test can
 * look it up.
 */
#pragma once
// A document held entirely in memory: the roots, a dictionary for the
// entries, and pages written back into it when they are recycled. Enough for
// tests of the tree, the readers and the notifications without an archive.
#include "base/core/TextCoding.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellAbstractPage.h"
#include "model/document/UVellModules.h"

#include <QBuffer>
#include <QHash>

#include <memory>

// An unknown name loads as an empty array, so use IsExist to tell it from an empty entry.
class TMemoryStore : public IDocumentDataStore {
public:
    bool IsExist(const QString& name) const override { return Items.contains(name); }
    QByteArray LoadResource(const QString& name) const override { return Items.value(name); }
    void AddResource(const QString& name, const QByteArray& data) override { Items.insert(name, data); }
    void RemoveResource(const QString& name) override { Items.remove(name); }
    QHash<QString, QByteArray> Items;
};

class TMemoryDocument : public TVellAbstractDocument {
public:
    // The defaults are evaluated anew for each construction, so each document gets freshly
    // generated identifiers. Pass fixed ones when the roots must match given data.
    TMemoryDocument(const QString& mainID = NewGUIDText(), const QString& trashID = NewGUIDText(),
                    const QString& mastersID = NewGUIDText())
        : FMain(std::make_unique<TVellMainModule>(this, mainID)),
          FTrash(std::make_unique<TVellMainTrashModule>(this, trashID)),
          FMasters(std::make_unique<TVellMainMasterModule>(this, mastersID))
    {
    }

    TVellMainModule* MainModule() const override { return FMain.get(); }
    TVellMainTrashModule* TrashModule() const override { return FTrash.get(); }
    TVellMainMasterModule* MasterModule() const override { return FMasters.get(); }
    TVellDeletedNodesModule* DeletedModule() const override { return &FDeleted; }
    IDocumentDataStore& DataStore() override { return Store; }
    void RestorePageImagePaths(TVellAbstractPage*) override {}
    // The page is written out before RecyclePage, so its content is captured while it is still
    // there. Saving the same path again replaces the earlier bytes.
    void SavePageDataToStore(TVellAbstractPage* page) override
    {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        page->SaveToStream(buffer);
        Store.AddResource(page->GetPath(), buffer.data());
        page->RecyclePage();
    }

    TMemoryStore Store;

private:
    // Mutable because the const accessor DeletedModule hands out a non-const pointer to it; the
    // document keeps ownership.
    mutable TVellDeletedNodesModule FDeleted;
    std::unique_ptr<TVellMainModule> FMain;
    std::unique_ptr<TVellMainTrashModule> FTrash;
    std::unique_ptr<TVellMainMasterModule> FMasters;
};
