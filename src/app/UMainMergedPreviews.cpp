/*
 * After a merge, drops the cached pictures of the merged pages and of pages that reference a
 * merged master, then paints the stored thumbnails among them again. PagesMerged gathers the page
 * ids and RepaintThumb starts a render for each page with a thumbnail, held in FRenders. Its
 * callback leads to ThumbPainted, which stores the picture if the page still has the code it had
 * at the start.
 */
#include "app/UMainMergedPreviews.h"

#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellPage.h"
#include "model/flowchart/UFlowChartPageRender.h"
#include "ui/editor/UVellPageSnapshotCache.h"

#include <QImage>
#include <QSet>

TMainMergedPreviews::TMainMergedPreviews(QObject* owner, TDocumentSource document)
    : QObject(owner), FDocument(std::move(document))
{
}

TMainMergedPreviews::~TMainMergedPreviews() = default;

void TMainMergedPreviews::PagesMerged(const QStringList& pageIDs, const QStringList& masterIDs)
{
    TVellAbstractDocument* document = FDocument ? FDocument() : nullptr;
    if (!document)
        return;
    // A set, so no page is handled twice: with merged pages A and B and a master referenced by B
    // and C, it holds A, B and C.
    QSet<QString> stale(pageIDs.cbegin(), pageIDs.cend());
    for (const QString& masterID : masterIDs)
        if (const TVellMasterPage* master = document->FindMasterByID(masterID))
            for (const QString& pageID : master->PageReferences().keys())
                stale.insert(pageID);
    TVellCacheManager& cache = GetCacheManager();
    for (const QString& pageID : stale)
        cache.Remove(pageID);
    cache.Save();
    for (const QString& pageID : stale)
        RepaintThumb(pageID);
}

// Only a page that keeps a thumbnail gets a new one: the others are painted
// when something asks for their picture.
void TMainMergedPreviews::RepaintThumb(const QString& pageID)
{
    // Called from PagesMerged alone, which has already returned if there is no document source.
    TVellAbstractDocument* document = FDocument();
    TVellPage* page = document ? document->FindPageByID(pageID) : nullptr;
    if (!page || page->Thumb().isNull())
        return;
    auto render = std::make_unique<TFlowChartPageRender>();
    TFlowChartPageRender* started = render.get();
    // Replaces, and so destroys, a render still held for the same page: a page has at most one.
    FRenders[pageID] = std::move(render);
    started->Start(*page, [this, pageID, code = page->RandomCode()](const TPageRenderResult& result) {
        ThumbPainted(pageID, code, result.Picture);
    });
}

void TMainMergedPreviews::ThumbPainted(const QString& pageID, const QString& code, const QImage& picture)
{
    // The render has handed over everything it held: it may go now.
    FRenders.erase(pageID);
    TVellAbstractDocument* document = FDocument ? FDocument() : nullptr;
    TVellPage* page = document ? document->FindPageByID(pageID) : nullptr;
    // A page changed again meanwhile waits for its next picture.
    if (page && page->RandomCode() == code && !picture.isNull())
        page->SetThumb(picture);
}

void TMainMergedPreviews::Cancel()
{
    FRenders.clear();
}
