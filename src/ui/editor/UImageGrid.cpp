/*
 * Shows downloaded pictures in a grid three cells wide and lets the user choose one. AddURL
 * replaces the old cells, wires their callbacks and then starts the downloads; each cell fetches
 * and decodes its own picture, and paintEvent draws whatever status, hint and bitmap the download
 * has left. The grid keeps no separate selection: Select sets the flag on one cell and clears it
 * on the others, and SelectedItem searches for it. OnSelectionChanged also fires when a picture
 * arrives or the grid is cleared, so a listener should read the state afresh each time.
 */
#include "ui/editor/UImageGrid.h"

#include "base/web/TClientRequest.h"
#include "base/web/TMemoryDownloader.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellImageCache.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The colours are written as 0xAARRGGBB, so the leading FF makes them opaque.
constexpr QRgb CellSelectedBorder = 0xFFF95555;
constexpr QRgb CellBorder = 0xFFA0A0A0;
constexpr QRgb CellBackground = 0xFFEFEFEF;
constexpr qreal CellRadius = 5;
constexpr char PictureAccept[] = "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,*/*;q=0.8";

} // namespace

TVellImageGridItem::TVellImageGridItem(QWidget* parent) : QWidget(parent) {}

void TVellImageGridItem::SetSelected(bool value)
{
    FIsSelected = value;
    update();
}

void TVellImageGridItem::SetURL(const QString& url)
{
    // The status stays as it was, so a new cell without a URL is drawn as an empty frame.
    if (url.isEmpty())
        return;
    auto* download = new TMemoryDownloader(&FLife);
    // Picture hosts answer plain browsers; some refuse other clients.
    download->AddHeader(QStringLiteral("Accept"), QString::fromLatin1(PictureAccept));
    download->AddHeader(QStringLiteral("User-Agent"), QString::fromLatin1(TClientRequest::FixedUserAgent));
    // The callbacks use this cell, so none may arrive after it is deleted; the download is tied to
    // FLife, a member of the cell.
    download->Download(
            url, [this](const QByteArray& bytes) { Loaded(bytes); }, [this](const QString&) { Failed(); },
            [this](int percent) {
                FDownloadStatus = TLoadingStatus::LsLoading;
                FHintText = MessageText(TVellMessageID::msgDownload) + QString::number(percent) + QLatin1Char('%');
                update();
            });
}

// The bytes are decoded within the picture limits: a reply that is no
// picture, or too large a one, fails like a failed download.
void TVellImageGridItem::Loaded(const QByteArray& bytes)
{
    const QImage picture = TVellImageCache::DecodeWithinLimits(bytes);
    if (picture.isNull()) {
        Failed();
        return;
    }
    FContentBmp = picture;
    // The undecoded bytes are kept beside the bitmap, so the picture is still at hand in its
    // original encoding.
    FContentBytes = bytes;
    FDownloadStatus = TLoadingStatus::LsSuccess;
    // Lets the grid announce the selection again, since the chosen cell may only now have a
    // picture.
    if (OnRefresh)
        OnRefresh();
    update();
}

void TVellImageGridItem::Failed()
{
    FDownloadStatus = TLoadingStatus::LsFailed;
    FHintText = MessageText(TVellMessageID::msgImportDesignDownloadImageError);
    update();
}

void TVellImageGridItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QPainterPath background;
    background.addRoundedRect(r.adjusted(2, 2, -2, -2), CellRadius, CellRadius);
    painter.fillPath(background, QColor::fromRgba(CellBackground));
    painter.setPen(QPen(QColor::fromRgba(FIsSelected ? CellSelectedBorder : CellBorder), 2));
    painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), CellRadius, CellRadius);
    const bool hint = FDownloadStatus == TLoadingStatus::LsLoading || FDownloadStatus == TLoadingStatus::LsFailed ||
                      (FDownloadStatus == TLoadingStatus::LsSuccess && FContentBmp.isNull());
    if (hint) {
        QFont font = painter.font();
        font.setPixelSize(15);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, FHintText);
        return;
    }
    // Past this point the bitmap is not null, which keeps the division by its height valid.
    if (FDownloadStatus != TLoadingStatus::LsSuccess)
        return;
    // The whole picture, as large as fits, centred.
    const QRectF c = r.adjusted(7, 7, -7, -7);
    const qreal ratio = qreal(FContentBmp.width()) / FContentBmp.height();
    qreal w = c.width(), h = c.height(), x = 0, y = 0;
    if (ratio <= 1) {
        // In a cell of 200 x 120 the inner area is 186 x 106. A picture of 100 x 200 has ratio 0.5
        // and becomes 53 wide, with 66.5 free on each side.
        w = std::round(c.height() * ratio);
        x = (c.width() - w) / 2;
    } else {
        h = std::round(c.width() / ratio);
        y = (c.height() - h) / 2;
    }
    x = std::max<qreal>(x, 0);
    y = std::max<qreal>(y, 0);
    w = std::min(w, c.width());
    h = std::min(h, c.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(std::round(c.left() + x), std::round(c.top() + y)),
                             QPointF(std::round(c.left() + x + w), std::round(c.top() + y + h))),
                      FContentBmp);
}

void TVellImageGridItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnClick)
        OnClick(this);
}

// Qt sends this event in place of the second press. The click is reported first, so the cell is
// already selected when the choice is confirmed.
void TVellImageGridItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (OnClick)
        OnClick(this);
    if (OnDoubleClick)
        OnDoubleClick(this);
}

TVellImageGrid::TVellImageGrid(QWidget* parent, int lineSpacing, int padding)
    : QWidget(parent), FLineSpacing(lineSpacing), FPadding(padding)
{
}

void TVellImageGrid::AddURL(const QStringList& urls)
{
    // An empty list keeps the cells already shown; use Clear to remove them.
    if (urls.isEmpty())
        return;
    Clear();
    for (int i = 0; i < CellCount; ++i) {
        auto* item = new TVellImageGridItem(this);
        item->OnClick = [this](TVellImageGridItem* sender) { Select(sender); };
        item->OnDoubleClick = [this](TVellImageGridItem*) {
            if (OnItemConfirmed)
                OnItemConfirmed();
        };
        item->OnRefresh = [this] {
            update();
            if (OnSelectionChanged)
                OnSelectionChanged();
        };
        FItems << item;
    }
    PlaceItems();
    for (int i = 0; i < CellCount; ++i) {
        FItems[i]->show();
        // URLs beyond CellCount are ignored, and cells beyond the list stay empty.
        if (i < urls.size())
            FItems[i]->SetURL(urls[i]);
    }
    // Runs without waiting for the downloads, so the selected cell may not have a picture yet.
    Select(FItems.first());
}

void TVellImageGrid::Clear()
{
    // The cells are deleted at once, so pointers from SelectedItem become invalid. Do not call
    // this from a cell's own click callback, as the cell still uses its members afterwards.
    qDeleteAll(FItems);
    FItems.clear();
    update();
    if (OnSelectionChanged)
        OnSelectionChanged();
}

// Three cells across and two down, the padding around them and the line
// spacing between them.
void TVellImageGrid::PlaceItems()
{
    // With width 640, height 330, and padding and spacing of 10, a cell is 200 x 150. Cell 4 is
    // then in column 1 of row 1, at (220, 170).
    const qreal w = (width() - 2.0 * FPadding - 2.0 * FLineSpacing) / 3;
    const qreal h = (height() - 2.0 * FPadding - FLineSpacing) / 2;
    for (int i = 0; i < FItems.size(); ++i) {
        const qreal left = FPadding + (i % 3) * (w + FLineSpacing);
        const qreal top = FPadding + (i / 3) * (h + FLineSpacing);
        FItems[i]->setGeometry(QRectF(left, top, w, h).toRect());
    }
}

void TVellImageGrid::resizeEvent(QResizeEvent*)
{
    PlaceItems();
}

void TVellImageGrid::Select(TVellImageGridItem* item)
{
    // An item that is not in the grid, null included, leaves no cell selected.
    for (TVellImageGridItem* each : std::as_const(FItems))
        each->SetSelected(each == item);
    update();
    if (OnSelectionChanged)
        OnSelectionChanged();
}

const TVellImageGridItem* TVellImageGrid::SelectedItem() const
{
    for (const TVellImageGridItem* item : FItems)
        if (item->Selected())
            return item;
    return nullptr;
}

