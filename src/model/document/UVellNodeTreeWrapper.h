#pragma once
// The node trees of the index: "pages" (main module), "trash" and "masters".
#include "model/document/UVellDocumentReader.h"

#include <QSet>

class TVellAbstractNode;
class TVellMasterPage;

class TVellMainDataWrapperBase : public TVellDataWrapperBase {
protected:
    TVellMainDataWrapperBase(TVellAbstractDocument* document, pugi::xml_node xmlNode);

    // Reads the "page" children of element into parent, recursively. An
    // element named neither "page" nor "images" raises "UnKnown Error.";
    // a repeated ID (over the whole tree) is dropped.
    void ReadNodeTree(pugi::xml_node element, TVellAbstractNode* parent, const TImageReadCallback& callback);
    void WriteNodeTree(pugi::xml_node element, TVellAbstractNode* parent);
    void ReadTree(const QString& elementName, TVellAbstractNode* root, const TImageReadCallback& callback);
    void WriteTree(const QString& elementName, TVellAbstractNode* root);

private:
    std::unique_ptr<TVellAbstractNode> ReadNode(pugi::xml_node element, TVellAbstractNode* parent,
                                                const TImageReadCallback& callback);
    void WriteNode(pugi::xml_node element, TVellAbstractNode* node);

    QSet<QString> FReadIDs;
};

class TVellMainDataWrapper : public TVellMainDataWrapperBase {
public:
    TVellMainDataWrapper(TVellAbstractDocument* document, pugi::xml_node xmlNode);
    using TVellDataWrapperBase::ReadParams;
    // The main module must be empty.
    void ReadParams(const TImageReadCallback& callback) override;
    void WriteParams() override;
};

class TVellMainRecoveryDataWrapper : public TVellMainDataWrapperBase {
public:
    TVellMainRecoveryDataWrapper(TVellAbstractDocument* document, pugi::xml_node xmlNode);
    using TVellDataWrapperBase::ReadParams;
    void ReadParams(const TImageReadCallback& callback) override;
    void WriteParams() override;
};

class TVellMasterDataWrapper : public TVellDataWrapperBase {
public:
    TVellMasterDataWrapper(TVellAbstractDocument* document, pugi::xml_node xmlNode);
    using TVellDataWrapperBase::ReadParams;
    // The master module must be empty.
    void ReadParams(const TImageReadCallback& callback) override;
    void WriteParams() override;

private:
    TVellMasterPage* ReadMaster(pugi::xml_node element, const TImageReadCallback& callback);
    void WriteMaster(pugi::xml_node element, TVellMasterPage* master);
};
