#pragma once
// A node with content: its content document is loaded from the document's
// data store when first needed and given back by RecyclePage.
#include "model/document/UDocumentImageList.h"
#include "model/document/UVellAbstractNode.h"
#include "model/document/UVellAbstractPageDocument.h"

#include <QImage>
#include <QPointF>

class TVellAbstractPage : public TVellAbstractNode {
public:
    TVellAbstractPage(TVellAbstractNode* parent, const QString& id);
    ~TVellAbstractPage() override;

    bool IsLoaded() const { return FIsLoaded; }
    bool IsLoadedThumb() const { return FIsLoadedThumb; }
    // Loads the content first when needed.
    TVellAbstractPageDocument* AbstractPageDocument();
    // The content only when loaded; never loads.
    TVellAbstractPageDocument* LoadedContent() const { return FAbstractPageDocument.get(); }

    virtual void LoadPage();
    virtual void RecyclePage();
    virtual void CreateNew();
    virtual void SaveToStream(QIODevice& stream);
    virtual void BeforeUpdateData() {}
    virtual void AfterUpdateData() {}

    // ---- Thumbnail.
    virtual QString GetThumbPath() const;
    virtual void LoadThumb();
    QImage Thumb();
    // A null image frees the thumbnail; others are fitted into 160 x 160.
    void SetThumb(const QImage& value);
    QString ThumbCode() const { return FThumbCode; }
    // The code as stored in the index.
    void SetThumbCode(const QString& value) { FThumbCode = value; }
    bool IsNeedMakeThumb();
    // The stored thumbnail was there but could not be read (a damaged entry
    // or no picture): it must be made again rather than copied on.
    bool IsThumbUnreadable() const { return FThumbUnreadable; }
    void SetThumbUnreadable() { FThumbUnreadable = true; }

    // The images the content uses; entries are shared with the document's list.
    TDocumentImageList& ImageList() { return FImageList; }
    const TDocumentImageList& ImageList() const { return FImageList; }

    QPointF LastPagePosition() const { return FPageLastPosition; }
    void SetLastPagePosition(const QPointF& value) { FPageLastPosition = value; }
    bool IsLoadToWorker() const { return FIsLoadToWorker; }
    // The page must be loaded. Open in the worker: kept out of the
    // loaded-page record so it is never unloaded behind the worker's back.
    void SetIsLoadToWorker(bool value);

    void AssignNodeData(const TVellAbstractNode& other) override;

protected:
    virtual std::unique_ptr<TVellAbstractPageDocument> NewContentDocument() const = 0;
    // Pages are recorded with the loaded-page bookkeeping, masters are not.
    virtual bool IsRecordedAsLoaded() const { return false; }
    void ApplyNewContentDefaults();

private:
    void RecordLoaded(bool loaded);

    bool FIsLoaded = false;
    bool FIsLoadedThumb = false;
    std::unique_ptr<TVellAbstractPageDocument> FAbstractPageDocument;
    QImage FThumb;
    QString FThumbCode;
    bool FThumbUnreadable = false;
    TDocumentImageList FImageList;
    QPointF FPageLastPosition;
    bool FIsLoadToWorker = false;
};
