/*
 * Takes page pictures through the shared page cache for as long as the object lives. The
 * constructor remembers the open page, Take asks the cache for a picture with the fixed settings
 * of Query, and the destructor saves the cache and reopens the remembered page.
 */
#include "app/UTemplatePageSnapshots.h"

#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageCache.h"
#include "ui/editor/UVellPageCacheQuery.h"
#include "ui/editor/UVellPageSnapshotCache.h"

#include <memory>

TTemplatePageSnapshots::TTemplatePageSnapshots(IProjectDisplay* display) : FDisplay(display)
{
    if (FDisplay)
        FOpenPage = FDisplay->GetCurrentOpenPage();
}

TTemplatePageSnapshots::~TTemplatePageSnapshots()
{
    GetCacheManager().Save();
    // Reopens only when another page is open by now. The display and the remembered page must
    // therefore outlive this object.
    if (FDisplay && FOpenPage && FDisplay->GetCurrentOpenPage() != FOpenPage)
        FDisplay->OpenPage(FOpenPage);
}

TVellPageCacheQueryParameter TTemplatePageSnapshots::Query(const TVellPage& page)
{
    TVellPageCacheQueryParameter query(page);
    query.Transparent = false;
    query.OnlyContent = true;
    query.Scale = 1;
    query.IncludeBorder = false;
    query.IncludeOverBoundsCom = false;
    query.IncludeComment = false;
    query.IncludeOverBoundsCommentCom = false;
    query.IsEffectiveArea = false;
    query.Margin = QRectF();
    query.ShellOS = TShellOS::SoIOS;
    query.ShellDrawMode = TShellDrawMode::SmNone;
    return query;
}

QImage TTemplatePageSnapshots::Take(TVellPage& page)
{
    TVellPageCacheQueryParameter query = Query(page);
    const std::unique_ptr<TVellPageCache> entry = GetCacheManager().FindPageCache(query, true);
    // The image is returned by value because the cache entry is destroyed on return.
    return entry ? QImage(entry->Bitmap()) : QImage();
}
