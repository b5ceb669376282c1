/*
 * Answers the chart's requests for link areas and pictures from the image cache first. LinkAreas
 * falls back to reading the page's XML, while CachedPicture returns just what the cache has, and
 * the caller uses Render to build a picture. A finished render goes into the cache, where later
 * queries for the same page state can find it.
 */
#include "ui/flowchart/UFlowChartPictureSource.h"

#include "model/flowchart/UFlowChartImageCache.h"
#include "model/flowchart/UFlowChartPageRender.h"
#include "model/document/UVellPage.h"

#include <pugixml.hpp>

namespace {

class TRenderJob : public IFlowChartPictureJob {
public:
    TFlowChartPageRender Render;
};

} // namespace

TFlowChartPictureSource::TFlowChartPictureSource(const QString& folder)
    : FCache(std::make_unique<TFlowChartImageCache>(folder))
{
    FCache->Load();
}

TFlowChartPictureSource::~TFlowChartPictureSource() = default;

QList<TLinkArea> TFlowChartPictureSource::LinkAreas(TVellPage& page)
{
    if (const TFlowChartImageItem* item = FCache->Query(TFlowChartImageCache::QueryOf(page)))
        return item->LinkAreaList;
    QList<TLinkArea> areas;
    if (std::unique_ptr<pugi::xml_document> xml = FlatPageXml(page))
        GetPageLinkAreas(areas, xml->document_element());
    return areas;
}

QImage TFlowChartPictureSource::CachedPicture(TVellPage& page)
{
    return FCache->QueryBitmap(TFlowChartImageCache::QueryOf(page));
}

std::unique_ptr<IFlowChartPictureJob> TFlowChartPictureSource::Render(TVellPage& page, TDone done)
{
    auto job = std::make_unique<TRenderJob>();
    // Taken before the render starts, so the picture is filed under the page as it was when the
    // build was asked for.
    const TCacheQuery query = TFlowChartImageCache::QueryOf(page);
    TFlowChartImageCache* cache = FCache.get();
    // The job dies with the item that asked; its render then never reports.
    job->Render.Start(page, [cache, query, done](const TPageRenderResult& result) {
        // A failed render is not stored, but the null picture is still passed on, so the caller
        // learns that the build is over.
        if (!result.Picture.isNull())
            cache->Put(query, result.Picture, result.LinkAreas);
        done(result.Picture);
    });
    return job;
}

void TFlowChartPictureSource::Save()
{
    FCache->Save();
}
