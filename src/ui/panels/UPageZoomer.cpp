#include "ui/panels/UPageZoomer.h"

#include "base/texts/UMessageFormat.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageSnapshotCache.h"

#include <QPainter>

namespace {

constexpr int TitleTop = 12;
constexpr int TitleBottom = 46;
constexpr int BandHeight = 16;
// Cached page pictures are whole pages; the pop-up keeps to thumbnail size.
constexpr int CachedThumbWidth = 160;

} // namespace

TPageZoomer::TPageZoomer(QWidget* parent) : TThumbPopup(parent)
{
    setObjectName(QStringLiteral("PageZoomer"));
}

void TPageZoomer::SetBitmap(const QImage& value)
{
    FBitmap = value;
    if (value.isNull()) {
        hide();
        return;
    }
    const int m = FIsTeamLayout ? TeamMargin : Margin;
    if (value.width() <= 0)
        resize(EmptySide + m, EmptySide + m);
    else
        resize(value.width() + m, value.height() + m);
    show();
    raise();
    update();
}

void TPageZoomer::SetTitle(const QString& value)
{
    FTitle = value;
    update();
}

void TPageZoomer::SetAuthor(const QString& value)
{
    FAuthor = value;
    update();
}

void TPageZoomer::SetModifiedTime(const QDateTime& value)
{
    FModifiedTime = value;
    update();
}

// Under the title band, as tall as the pop-up leaves, in the picture's
// proportions.
QRectF TPageZoomer::PictureRect() const
{
    if (FBitmap.isNull() || FBitmap.height() == 0)
        return {};
    const double h = height() - (FIsTeamLayout ? 60 : 12) - TitleBottom;
    const double w = FBitmap.width() * h / FBitmap.height();
    return {(width() - w) / 2, double(TitleBottom), w, h};
}

void TPageZoomer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintBackground(painter);
    if (FBitmap.isNull() || FBitmap.width() == 0 || FBitmap.height() == 0)
        return;
    painter.setPen(Qt::black);
    const int bandWidth = width() - 24;
    painter.drawText(QRect(12, TitleTop, bandWidth, TitleBottom - TitleTop), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     FTitle);
    const QRectF picture = PictureRect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(picture, FBitmap);
    if (!FIsTeamLayout)
        return;
    const int top = int(picture.bottom()) + 12;
    painter.drawText(QRect(12, top, bandWidth, BandHeight), Qt::AlignHCenter | Qt::AlignTop, FAuthor);
    painter.drawText(QRect(12, top + BandHeight, bandWidth, BandHeight), Qt::AlignHCenter | Qt::AlignTop,
                     MessageFormat(TVellMessageID::msgPageZoomerModificationDate,
                                   {FModifiedTime.toString(QStringLiteral("yyyy-MM-dd hh:mm"))}));
}

QImage TPageZoomer::PageThumb(TVellPage& page)
{
    // A thumbnail made before the page last changed shows what it held then.
    const QImage stored = page.Thumb();
    if (!stored.isNull() && page.ThumbCode() == page.RandomCode())
        return stored;
    TVellPageCacheQueryParameter query(page);
    std::unique_ptr<TVellPageCache> cached = GetCacheManager().FindPageCache(query, false);
    if (!cached || cached->Bitmap().isNull())
        return {};
    const QImage& picture = cached->Bitmap();
    return picture.width() > CachedThumbWidth ? picture.scaledToWidth(CachedThumbWidth, Qt::FastTransformation) : picture;
}
