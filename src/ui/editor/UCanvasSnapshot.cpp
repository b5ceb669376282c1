// The page worker's pictures of its pages, for export, printing and the page
// picture cache.
#include "ui/editor/UCanvasSnapshot.h"

#include "ui/editor/UVellPageWorker.h"

#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UExportBitmapUtil.h"
#include "ui/editor/UVellShellFrame.h"

#include "base/core/Logger.h"

void TCanvasSnapshot::PaintShellFrame(QImage& image, const QPointF& topLeft, float scale)
{
    FW.FShellFrame->PaintTo(image, scale, topLeft);
}

QImage TCanvasSnapshot::CreateScreenShotByScale(float scale, TVellPage* page, bool onlyContent, bool isBgTransparent,
                                                bool isAddBorder, bool isIncludeOutComs, bool isIncludeCommentComs,
                                                bool isIncludeOutCommentComs)
{
    TExportOptions options;
    options.Scale = scale;
    options.SetIsTransparentBackground(isBgTransparent);
    options.IsIncludeBorderLine = isAddBorder;
    options.IsIncludeDeviceShell = !onlyContent;
    options.IsIncludeOverBoundsComs = isIncludeOutComs;
    options.IsIncludeCommentComs = isIncludeCommentComs;
    options.IsIncludeOverBoundsCommentComs = isIncludeOutCommentComs;
    TVellPage* previous = FW.FCurrentPage;
    try {
        if (FW.FRootGroup)
            FW.FRootGroup->SelNone(false);
        FW.Session().SavePageComsData(true);
        if (!page || page == previous)
            return TExportBitmapUtil::SnapBitmapWithImg(FW, options);
        if (!FW.Session().LoadPage(page, false, true))
            return QImage();
        QImage image = TExportBitmapUtil::SnapBitmapWithImg(FW, options);
        if (previous) {
            FW.Session().LoadPage(previous, false, true);
            FW.Session().SavePageComsData(false);
        }
        return image;
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Error(QStringLiteral("TVellPageWorker.CreateScreenShotByScale: ") +
                                      QString::fromUtf8(error.what()));
        if (previous && FW.FCurrentPage != previous)
            FW.Session().LoadPage(previous, false, true);
        return QImage();
    }
}
