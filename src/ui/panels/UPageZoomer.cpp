/*
 * Sizes and paints a page picture with its title and, in the team layout, two more lines.
 * SetBitmap drives visibility, and FitSize derives the pop-up's size from the picture and texts;
 * PictureRect then works back from that size to the drawing area. SetIsTeamLayout only stores its
 * flag, so it has to come before the setters that call FitSize. PageThumb is independent of this
 * state and picks the image a caller can hand to SetBitmap.
 */
#include "ui/panels/UPageZoomer.h"

#include "base/texts/UMessageFormat.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageSnapshotCache.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int BandLeft = 12;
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
    FitSize();
    show();
    raise();
    update();
}

void TPageZoomer::SetTitle(const QString& value)
{
    // No FitSize here: the title wraps inside a band of fixed height, 34 tall, and does not affect
    // the size.
    FTitle = value;
    update();
}

void TPageZoomer::SetAuthor(const QString& value)
{
    FAuthor = value;
    FitSize();
    update();
}

void TPageZoomer::SetModifiedTime(const QDateTime& value)
{
    FModifiedTime = value;
    FitSize();
    update();
}

QString TPageZoomer::ModifiedLine() const
{
    return MessageFormat(TVellMessageID::msgPageZoomerModificationDate, {FModifiedTime.toString(QStringLiteral("yyyy-MM-dd hh:mm"))});
}

// The picture plus the margins; in a team project wider where the editor's
// name or the date would not fit on their one line under a narrow picture.
void TPageZoomer::FitSize()
{
    if (FBitmap.isNull())
        return;
    const int m = FIsTeamLayout ? TeamMargin : Margin;
    QSize size = FBitmap.width() <= 0 ? QSize(EmptySide + m, EmptySide + m) : FBitmap.size() + QSize(m, m);
    if (FIsTeamLayout) {
        const QFontMetrics metrics(font());
        const int lines = std::max(metrics.horizontalAdvance(FAuthor), metrics.horizontalAdvance(ModifiedLine()));
        // The author and date lines are drawn without wrapping, so the width must hold the longer
        // one plus BandLeft on both sides, with 2 to spare.
        size.setWidth(std::max(size.width(), lines + 2 * BandLeft + 2));
    }
    resize(size);
}

// Under the title band, as tall as the pop-up leaves, in the picture's
// proportions.
QRectF TPageZoomer::PictureRect() const
{
    if (FBitmap.isNull() || FBitmap.height() == 0)
        return {};
    // After FitSize both layouts leave 34 less than the bitmap's height: a 160 by 120 bitmap makes
    // the pop-up 144 tall, or 192 for a team, and 86 remains either way, drawn about 115 wide.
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
    const int bandWidth = width() - 2 * BandLeft;
    painter.drawText(QRect(BandLeft, TitleTop, bandWidth, TitleBottom - TitleTop), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     FTitle);
    const QRectF picture = PictureRect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(picture, FBitmap);
    if (!FIsTeamLayout)
        return;
    // The picture ends 60 above the bottom edge in this layout, so the two lines of 16 start 48
    // above it and leave 16 free below.
    const int top = int(picture.bottom()) + 12;
    painter.drawText(QRect(BandLeft, top, bandWidth, BandHeight), Qt::AlignHCenter | Qt::AlignTop, FAuthor);
    painter.drawText(QRect(BandLeft, top + BandHeight, bandWidth, BandHeight), Qt::AlignHCenter | Qt::AlignTop, ModifiedLine());
}

QImage TPageZoomer::PageThumb(TVellPage& page)
{
    // A thumbnail made before the page last changed shows what it held then.
    const QImage stored = page.Thumb();
    // Equal codes mark the thumbnail as made from the page's present content.
    if (!stored.isNull() && page.ThumbCode() == page.RandomCode())
        return stored;
    TVellPageCacheQueryParameter query(page);
    std::unique_ptr<TVellPageCache> cached = GetCacheManager().FindPageCache(query, false);
    // Passed on to SetBitmap, the null image hides the pop-up.
    if (!cached || cached->Bitmap().isNull())
        return {};
    const QImage& picture = cached->Bitmap();
    // Narrower pictures are returned unscaled; one of 800 by 600 becomes 160 by 120.
    return picture.width() > CachedThumbWidth ? picture.scaledToWidth(CachedThumbWidth, Qt::FastTransformation) : picture;
}
