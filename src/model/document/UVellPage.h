/*
 * Narrows the abstract page to one whose content is a TVellPageDocument, and supplies the factory
 * methods that keep the two types matched.
 */
#pragma once
#include "model/document/UVellAbstractPage.h"
#include "model/document/UVellPageDocument.h"

class TVellMasterPage;

class TVellPage : public TVellAbstractPage {
public:
    TVellPage(TVellAbstractNode* parent, const QString& id);

    QString GetPath() const override { return "VBX/" + ID() + ".vbx"; }
    /* The unchecked cast holds only while NewContentDocument builds a TVellPageDocument, so an
       override building another type would break it. */
    TVellPageDocument* PageDocument() { return static_cast<TVellPageDocument*>(AbstractPageDocument()); }
    bool IsLastOpen() const { return FIsLastOpen; }
    void SetIsLastOpen(bool value);
    void CreateNew() override;
    void AfterUpdateData() override;

protected:
    std::unique_ptr<TVellAbstractPageDocument> NewContentDocument() const override;
    std::unique_ptr<TVellAbstractNode> NewSameKind(TVellAbstractNode* parent, const QString& id) const override;
    bool IsRecordedAsLoaded() const override { return true; }

private:
    bool FIsLastOpen = false;
};
