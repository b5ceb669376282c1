/*
 * Answers a picture query by looking the page up by its ID, bringing it onto the shared page
 * worker, painting it with options taken from the query and wrapping the image in a cache entry.
 * The snapshot calls receive the worker but no page, so ShowPage has to succeed before them. A
 * call can therefore leave a different page on the canvas than the one shown before it.
 */
#include "ui/editor/UVellCacheAdapter.h"

#include "ui/editor/UExportBitmapUtil.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/document/UVellPage.h"

#include "base/core/Logger.h"

TVellCacheAdapter::TVellCacheAdapter(TVellCacheManager& manager, TVellPageWorker& worker, TFindPage findPage,
                                     TOpenPage openPage)
    : FManager(manager), FWorker(worker), FFindPage(std::move(findPage)), FOpenPage(std::move(openPage))
{
}

TVellAbstractNode* TVellCacheAdapter::GetPage(const QString& pageID)
{
    return FFindPage ? FFindPage(pageID) : nullptr;
}

bool TVellCacheAdapter::ShowPage(TVellPage* page)
{
    // A page already on the canvas is not loaded again.
    if (FWorker.CurrentPage() == page)
        return true;
    // True from the opener is not enough: the worker must also hold this page afterwards, or the
    // snapshot would be taken of another one.
    return FOpenPage ? FOpenPage(page) && FWorker.CurrentPage() == page : FWorker.Session().LoadPage(page, false, true);
}

std::unique_ptr<TVellPageCache> TVellCacheAdapter::SnapPageBitmap(const TVellPageCacheQueryParameter& query)
{
    TVellPage* page = FFindPage ? FFindPage(query.PageID) : nullptr;
    if (!page || !ShowPage(page))
        return nullptr;
    TExportOptions options;
    options.Scale = query.Scale;
    options.SetIsTransparentBackground(query.Transparent);
    options.IsIncludeDeviceShell = !query.OnlyContent;
    options.IsIncludeBorderLine = query.IncludeBorder;
    options.IsIncludeOverBoundsComs = query.IncludeOverBoundsCom;
    options.IsIncludeOverBoundsCommentComs = query.IncludeOverBoundsCommentCom;
    options.IsIncludeCommentComs = query.IncludeComment;
    options.IsExportValidRect = query.IsEffectiveArea;
    options.Margin = query.Margin;
    options.UseType = query.IsExportHtml ? TVellImageUseType::UsHtml : TVellImageUseType::UsOther;
    options.ShellOS = query.ShellOS;
    options.ShellDrawMode = query.ShellDrawMode;
    try {
        // Passed by address, so the value stored as ActualScale below is the one the exporter
        // leaves here, not necessarily the requested one.
        float scale = query.Scale;
        // Filled for HTML export; otherwise it stays (0, 0) and is stored that way.
        QPointF offset;
        QImage image = query.IsExportHtml ? TExportBitmapUtil::SnapPageWithOffset(FWorker, options, offset, &scale)
                                          : TExportBitmapUtil::SnapBitmapWithImg(FWorker, options, &scale);
        if (image.isNull())
            return nullptr;
        std::unique_ptr<TVellPageCache> entry = FManager.CreatePageCache(*page);
        entry->Assign(query);
        entry->ActualScale = query.IsExportHtml ? 0 : scale;
        entry->Title = page->Title();
        entry->BitmapOffsetRelativeContent = offset;
        entry->SetBitmap(image);
        // A picture that cannot be stored is still the answer.
        FManager.AddCache(*entry);
        return entry;
    } catch (const std::exception& error) {
        // A failed paint is logged and ends like an unknown page or a null image, with a null
        // result.
        TLogger::GetInstance()->Error(QStringLiteral("TVellCacheAdapter.SnapPageBitmap: ") +
                                      QString::fromUtf8(error.what()));
        return nullptr;
    }
}
