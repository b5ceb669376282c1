#include "ui/templates/UTemplateListItem.h"

#include "model/templates/UTemplateManager.h"

#include <QFileInfo>
#include <QPainter>

namespace {

// The stand-in of a template without a thumbnail: a page outline, drawn
// once (a list of a thousand templates shares it).
QPixmap DrawStandIn(bool empty)
{
    QPixmap pixmap(TTemplateListItem::ThumbSize, TTemplateListItem::ThumbSize);
    pixmap.fill(QColor(0xF4, 0xF5, 0xF7));
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(0xB9, 0xB9, 0xB9), 2));
    painter.drawRect(QRect(50, 30, 100, 140));
    if (empty) {
        painter.drawLine(100, 80, 100, 120);
        painter.drawLine(80, 100, 120, 100);
    } else {
        for (int y = 60; y < 150; y += 20)
            painter.drawLine(65, y, 135, y);
    }
    return pixmap;
}

} // namespace

const QPixmap& TTemplateListItem::StandIn(bool empty)
{
    static const QPixmap blank = DrawStandIn(true);
    static const QPixmap page = DrawStandIn(false);
    return empty ? blank : page;
}

TTemplateListItem::TTemplateListItem(TTemplateManager& catalogue, const TAbstractTemplate& entry, QListWidget* list)
    : QListWidgetItem(entry.Title, list), FCatalogue(catalogue), FTemplate(entry)
{
    setSizeHint(QSize(220, 240));
    setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ShowThumbnail();
    const QString thumb = FTemplate.LocalThumbPath(FCatalogue.TemplatesFolder());
    if (FTemplate.IsEmpty || thumb.isEmpty() || QFileInfo(thumb).isFile() || FTemplate.ThumbURL.isEmpty())
        return;
    FIsRequest = true;
    FCatalogue.DownloadThumb(&FCalls, FTemplate, [this](const TCallbackInfo& info) {
        if (info.Code == 0)
            ShowThumbnail();
    });
}

QPixmap TTemplateListItem::ThumbnailOf(const TAbstractTemplate& entry, const QString& templatesFolder)
{
    if (entry.IsEmpty)
        return StandIn(true);
    return ThumbnailFromFile(entry.LocalThumbPath(templatesFolder));
}

QPixmap TTemplateListItem::ThumbnailFromFile(const QString& path)
{
    const QPixmap thumb = QFileInfo::exists(path) ? QPixmap(path) : QPixmap();
    if (thumb.isNull())
        return StandIn(false);
    // Centred on a square as large as the stand-in: a list shows the stand-in
    // until the thumbnail arrives, and a picture of another shape would move
    // the title and leave the stand-in's lower part standing under it; every
    // title also stays on one line across the list.
    const QPixmap scaled = thumb.scaled(ThumbSize, ThumbSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap square(ThumbSize, ThumbSize);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawPixmap((ThumbSize - scaled.width()) / 2, (ThumbSize - scaled.height()) / 2, scaled);
    return square;
}

void TTemplateListItem::ShowThumbnail()
{
    setIcon(QIcon(ThumbnailOf(FTemplate, FCatalogue.TemplatesFolder())));
}

void TTemplateListItem::SetProcess(int percent)
{
    setText(QStringLiteral("%1\n%2%").arg(FTemplate.Title).arg(qBound(0, percent, 100)));
}
