// The page worker's pictures of its pages, for export, printing and the page
// picture cache.
#include "ui/editor/UCanvasSnapshot.h"

#include "ui/editor/UVellPageWorker.h"

#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UExportBitmapUtil.h"
#include "ui/editor/UVellShellFrame.h"

#include "base/core/Logger.h"
#include "model/document/UVellPage.h"

#include <algorithm>

void TCanvasSnapshot::PaintShellFrame(QImage& image, const QPointF& topLeft, float scale)
{
    FW.FShellFrame->PaintTo(image, scale, topLeft);
}

namespace {

// Twice the stored thumbnail's side: the page makes it smaller itself, and
// fine lines survive the second scaling better than a first one to size.
constexpr qreal ThumbDrawSide = 320;

bool HasFixedScreen(TVellPlatform platform)
{
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad ||
           platform == TVellPlatform::MtDesktop;
}

} // namespace

void TCanvasSnapshot::RefreshPageThumb()
{
    TVellPage* page = FW.FCurrentPage;
    if (!page || !FW.FRootGroup || !page->IsNeedMakeThumb())
        return;
    if (FW.FRootGroup->Items().isEmpty() && !HasFixedScreen(FW.ProjectParams().VellPlatform)) {
        page->SetThumb(QImage());
        return;
    }
    TLogger::GetInstance()->Debug(QStringLiteral("make page : ") + page->Title() + QStringLiteral(" thumb."));
    page->SetThumb(CreatePageThumb());
}

void TCanvasSnapshot::MendPageThumb()
{
    TVellPage* page = FW.FCurrentPage;
    if (!page || !FW.FRootGroup || FW.GetIsPreview() || !page->Thumb().isNull() || !page->IsThumbUnreadable())
        return;
    RefreshPageThumb();
}

QImage TCanvasSnapshot::CreatePageThumb()
{
    TExportOptions options;
    options.SetIsTransparentBackground(false);
    options.IsIncludeBorderLine = false;
    options.IsIncludeDeviceShell = false;
    const QSizeF size = FW.FRootGroup->Size();
    const qreal side = std::max(size.width(), size.height());
    options.Scale = side > ThumbDrawSide ? float(ThumbDrawSide / side) : 1.0f;
    try {
        // The picture is drawn from the page's components as the page keeps
        // them; the user's selection and group editing stay as they are.
        FW.Session().SavePageComsData(false);
        return TExportBitmapUtil::SnapBitmapWithImg(FW, options);
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Error(QStringLiteral("TVellPageWorker.CreatePageThumb: ") +
                                      QString::fromUtf8(error.what()));
        return QImage();
    }
}
