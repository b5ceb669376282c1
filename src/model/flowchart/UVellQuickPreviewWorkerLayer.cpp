/*
 * Builds a page picture in memory: components live under the root group, and PaintPicture draws
 * its direct children over the background in list order. LoadPageData has to run first, since the
 * image and the clip both take their size from it.
 */
#include "model/flowchart/UVellQuickPreviewWorkerLayer.h"

#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellRootGroup.h"
#include "platform/fmx/TCanvas.h"

#include <QPainter>

TVellQuickPreviewWorkerLayer::TVellQuickPreviewWorkerLayer() : FRoot(TVellRootGroup::CreateRoot(this))
{
    FRoot->SetHitTest(false);
}

// Defined here because the header only forward-declares TVellRootGroup, and unique_ptr needs the
// complete type to delete it.
TVellQuickPreviewWorkerLayer::~TVellQuickPreviewWorkerLayer() = default;

void TVellQuickPreviewWorkerLayer::LoadPageData(const QSize& size, TVellPlatform platform)
{
    FSize = size;
    FPlatform = platform;
    FRoot->SetBounds(0, 0, size.width(), size.height());
}

QImage TVellQuickPreviewWorkerLayer::PaintPicture()
{
    // A zero side is raised to one pixel, so 0 x 300 gives a 1 x 300 image.
    QImage image(FSize.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // A new QImage holds uninitialised pixels, so the fill must come before any painting.
    image.fill(QColor::fromRgba(FBackground));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    Fmx::TCanvas canvas(painter);
    const QRectF page(QPointF(0, 0), QSizeF(FSize));
    for (TVellComponent* com : FRoot->Items()) {
        if (com->TypeID() == QLatin1String("HotSpot") || ComFactory().IsInvisualInteractiveCom(com->TypeID()))
            continue;
        painter.save();
        if (!com->IsCommentCom())
            painter.setClipRect(page);
        com->PaintInParent(canvas);
        painter.restore();
    }
    return image;
}
