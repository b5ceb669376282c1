/*
 * Declares the tree node of a master, which extends the general page node with its own content
 * type and a table of the pages that use it. The node's ID also gives the name of its stored
 * entry, so two masters must not share an ID.
 */
#pragma once
#include "model/document/UVellAbstractPage.h"
#include "model/document/UVellMasterDocument.h"

#include <QHash>
#include <QStringList>

class TVellMasterPage : public TVellAbstractPage {
public:
    TVellMasterPage(TVellAbstractNode* parent, const QString& id);

    QString GetPath() const override { return "Master/" + ID() + ".vbx"; }
    QString GetTreePath(const QString&) const override { return Title(); }
    // The static_cast relies on NewContentDocument, which makes a TVellMasterDocument. An override
    // that makes another type would break it.
    TVellMasterDocument* MasterDocument() { return static_cast<TVellMasterDocument*>(AbstractPageDocument()); }
    void CreateNew() override;
    void AssignNodeData(const TVellAbstractNode& other) override;

    // Page ID -> instances of this master on that page.
    const QHash<QString, int>& PageReferences() const { return FPageReferences; }
    void AddPageReference(const QString& pageID, int refCount);
    void RemovePageReference(const QString& pageID);
    QStringList ToPageReferenceArray() const { return FPageReferences.keys(); }
    // Drops the pages that are no longer in the page tree.
    void CleanupPageReferences();

protected:
    std::unique_ptr<TVellAbstractPageDocument> NewContentDocument() const override;
    std::unique_ptr<TVellAbstractNode> NewSameKind(TVellAbstractNode* parent, const QString& id) const override;

private:
    QHash<QString, int> FPageReferences;
};
