/*
 * Draws a carousel wireframe from the kind's art and lays one user picture over its front slot.
 * SetURL is the single way in for the picture: the picker, a sample value and the saved page all
 * pass through it, and it reads and decodes the file at once, so painting never touches the disk.
 * DrawContent then places art and picture from the current size through ArtRect and PictureRect.
 * Both shrink when the scroll bar shows, which keeps the picture inside its slot.
 */
#include "model/components/kinds/pictures/UVellComExtsCoverFlow.h"

#include "model/components/core/UVellComExts.h"
#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellImageCache.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "platform/fmx/TCanvas.h"

#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <pugixml.hpp>

namespace {

constexpr float ScrollBarHeight = 14;
constexpr float ScrollBarGap = ScrollBarHeight + 2;

} // namespace

TVellCoverFlow::TVellCoverFlow(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    SetSize(QSizeF(482, 197));
}

// The path is stored before the file is tried, so a file that is missing or too large still stays
// as the reference, with empty bytes going to the decoder. Setting the same path again does not
// read the file again.
void TVellCoverFlow::SetURL(const QString& value)
{
    if (value != FURL) {
        FURL = value;
        QFile file(value);
        QByteArray bytes;
        if (!value.isEmpty() && file.open(QIODevice::ReadOnly) && file.size() <= TVellImageCache::MaxDecodedBytes)
            bytes = file.readAll();
        FPicture = TVellImageCache::DecodeWithinLimits(bytes);
        RepaintCom();
    }
    RefreshInspectorPropStates();
}

QRectF TVellCoverFlow::ArtRect() const
{
    QRectF r = CalcContentRect();
    // The bar takes 14 units and the gap 2, so a content rectangle that ends at 197 gives an art
    // area that ends at 181.
    if (ShowHorizontalScrollBar())
        r.setBottom(r.bottom() - ScrollBarGap);
    return r;
}

QRectF TVellCoverFlow::PictureRect(QSizeF art) const
{
    const QRectF r = ArtRect();
    if (art.isEmpty() || r.isEmpty())
        return {};
    // These are art pixels per component unit, separate for each axis because the art is stretched
    // to fill its area. With art of 964 x 394 in an area of 482 x 197 at the origin both are 2, so
    // the slot from (310, 45) to (683, 337) lands at (155, 22.5) to (341.5, 168.5). The empty
    // check above keeps the divisions away from zero.
    const qreal sx = art.width() / r.width(), sy = art.height() / r.height();
    return QRectF(QPointF(r.left() + ArtSlot.left() / sx, r.top() + ArtSlot.top() / sy),
                  QPointF(r.left() + ArtSlot.right() / sx, r.top() + ArtSlot.bottom() / sy));
}

void TVellCoverFlow::ApplyFitValue(const QVariant& value)
{
    const QString path = value.toString();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        SetURL(path);
}

void TVellCoverFlow::DrawContent(Fmx::TCanvas& canvas)
{
    // The bar runs under the middle two thirds, below the front cover.
    if (ShowHorizontalScrollBar()) {
        const QRectF bar(QPointF(Width() / 6, Height() - ScrollBarHeight), QPointF(Width() * 5 / 6, Height()));
        // Compared first so that a paint at an unchanged size does not set the rectangles again.
        if (OwnHScrollBarRect() != bar)
            SetOwnScrollBarRects(QRectF(), bar);
    }
    const QImage art = ModelPicture(*this, 0);
    if (!art.isNull())
        canvas.DrawBitmap(art, QRectF(QPointF(0, 0), art.size()), ArtRect(), Opaque);
    // Without art the slot is still worked out, from a nominal art size, so the user's picture
    // keeps its place. It is drawn after the art because it has to cover the slot.
    const QRectF slot = PictureRect(art.isNull() ? QSizeF(964, 394) : QSizeF(art.size()));
    if (!FPicture.isNull() && !slot.isEmpty())
        canvas.DrawBitmap(FPicture, QRectF(QPointF(0, 0), FPicture.size()), slot, Opaque);
}

void TVellCoverFlow::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropString("URL", FURL);
}

void TVellCoverFlow::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    SetURL(ReadXmlPropString("URL"));
}

void TVellCoverFlow::LoadImage()
{
    IVellImagePicker* picker = VellImagePicker();
    if (!picker)
        return;
    TImagePickRequest request;
    // A component without a page layer counts as desktop, so its picture is not compressed. The
    // target size below is that of the parent group, not of this component.
    const TVellPlatform platform = PageLayer() ? PageLayer()->GetPageDocumentPlatform() : TVellPlatform::MtDesktop;
    request.IsCompress = request.IsMobile = platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
    if (IVellGroup* parent = ParentGroup())
        request.TargetSize = QSizeF(parent->GroupCom().Width(), parent->GroupCom().Height());
    TPickedImage picked;
    if (picker->PickImage(request, picked) && !picked.FileName.isEmpty())
        SetURL(picked.FileName);
}

void TVellCoverFlow::DoDoubleClickAfterSelected(float, float)
{
    if (IVellImagePicker* picker = VellImagePicker())
        picker->LoadImageAsEdit(*this);
}

bool TVellCoverFlow::DoExecuteReturnKey()
{
    DoDoubleClickAfterSelected(0, 0);
    return false;
}

void RegisterCoverFlowComKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "CoverFlow", TVellCoverFlow, "ShowHorizontalScrollBar", "HScrollProgress");
    PLV_COM_DEFAULTS(registry, "CoverFlow", {"URL", ""});
}
