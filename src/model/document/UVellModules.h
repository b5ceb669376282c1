#pragma once
// The folder-like nodes: folders of pages and the three roots. The roots know
// their document; every other node finds it through its parent.
#include "base/options/UPlotvaneOptionsTypes.h"
#include "model/document/UVellAbstractNode.h"

class TVellPage;
class TVellMasterPage;

class TVellAbstractModule : public TVellAbstractNode {
public:
    using TVellAbstractNode::TVellAbstractNode;
};

class TVellModule : public TVellAbstractModule {
public:
    TVellModule(TVellAbstractNode* parent, const QString& id);
    QString GetPath() const override { return QStringLiteral("VBX"); }
    // A folder made by the user.
    void CreateNew();

protected:
    std::unique_ptr<TVellAbstractNode> NewSameKind(TVellAbstractNode* parent, const QString& id) const override;
};

// A root: no parent, knows its document, may always be edited.
class TVellAbstractMainModule : public TVellModule {
public:
    TVellAbstractMainModule(IVellNodeDocument* document, const QString& id);
    IVellNodeDocument* Document() const override { return FDocument; }
    TVellAbstractNode* RootNode() const override { return const_cast<TVellAbstractMainModule*>(this); }
    bool IsRootNode() const override { return true; }
    bool IsLockedEditor() const override { return true; }

private:
    IVellNodeDocument* FDocument;
};

class TVellMainModule : public TVellAbstractMainModule {
public:
    TVellMainModule(IVellNodeDocument* document, const QString& id);
    QString GetTreePath(const QString&) const override { return Title(); }
};

class TVellMainTrashModule : public TVellAbstractMainModule {
public:
    TVellMainTrashModule(IVellNodeDocument* document, const QString& id);
    QString GetTreePath(const QString&) const override { return "[" + Title() + "]"; }
};

using UPlotvaneOptionsTypes::TAssetSortType;

class TVellMainMasterModule : public TVellAbstractModule {
public:
    TVellMainMasterModule(IVellNodeDocument* document, const QString& id);
    QString GetPath() const override { return QStringLiteral("Master"); }
    QString GetTreePath(const QString&) const override { return Title(); }
    IVellNodeDocument* Document() const override { return FDocument; }
    TVellAbstractNode* RootNode() const override { return const_cast<TVellMainMasterModule*>(this); }
    bool IsRootNode() const override { return true; }
    bool IsLockedEditor() const override { return true; }
    TAssetSortType SortType() const { return FSortType; }
    // Stores the value and sorts the masters (by date: newest first, then
    // by name).
    void SetSortType(TAssetSortType value);
    QList<TVellMasterPage*> ToArray() const;

protected:
    std::unique_ptr<TVellAbstractNode> NewSameKind(TVellAbstractNode* parent, const QString& id) const override;

private:
    IVellNodeDocument* FDocument;
    TAssetSortType FSortType = TAssetSortType::stSortByName;
};
