// The page worker's pictures of its pages, for export, printing and the page
// picture cache.
#include "ui/editor/UVellPageWorker.h"

#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UExportBitmapUtil.h"
#include "ui/editor/UVellShellFrame.h"

#include "base/core/Logger.h"

void TVellPageWorker::PaintShellFrame(QImage& image, const QPointF& topLeft, float scale)
{
    FShellFrame->PaintTo(image, scale, topLeft);
}

// Takes the picture from this worker itself: a page other than the current one is loaded, drawn
// and replaced by the previous page again. A failed load or a caught exception gives a null
// QImage, which callers have to test for.
QImage TVellPageWorker::CreateScreenShotByScale(float scale, TVellPage* page, bool onlyContent, bool isBgTransparent,
                                                bool isAddBorder, bool isIncludeOutComs, bool isIncludeCommentComs,
                                                bool isIncludeOutCommentComs)
{
    TExportOptions options;
    options.Scale = scale;
    options.SetIsTransparentBackground(isBgTransparent);
    options.IsIncludeBorderLine = isAddBorder;
    // The flag is turned round here: onlyContent leaves the device shell out.
    options.IsIncludeDeviceShell = !onlyContent;
    options.IsIncludeOverBoundsComs = isIncludeOutComs;
    options.IsIncludeCommentComs = isIncludeCommentComs;
    options.IsIncludeOverBoundsCommentComs = isIncludeOutCommentComs;
    TVellPage* previous = FCurrentPage;
    try {
        if (FRootGroup)
            FRootGroup->SelNone(false);
        // Has to come before LoadPage, which puts another page's components in place of the
        // current ones.
        SavePageComsData(true);
        // No page given means the current one, which is drawn as it stands, without any loading.
        if (!page || page == previous)
            return TExportBitmapUtil::SnapBitmapWithImg(*this, options);
        if (!LoadPage(page, false, true))
            return QImage();
        QImage image = TExportBitmapUtil::SnapBitmapWithImg(*this, options);
        if (previous) {
            LoadPage(previous, false, true);
            SavePageComsData(false);
        }
        return image;
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Error(QStringLiteral("TVellPageWorker.CreateScreenShotByScale: ") +
                                      QString::fromUtf8(error.what()));
        // An exception thrown before the switch leaves FCurrentPage equal to previous, and then
        // nothing is reloaded.
        if (previous && FCurrentPage != previous)
            LoadPage(previous, false, true);
        return QImage();
    }
}
