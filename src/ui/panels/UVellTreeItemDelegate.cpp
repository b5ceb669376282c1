/*
 * Lays a row out from left to right: hidden mark, icon, caption with its modified dot, then the
 * lock mark at the far end. The rectangle methods build on one another, so changing one moves what
 * follows it. paint() takes the state from the item and the bitmaps from the tree, and brackets
 * its work with save and restore so that opacity and pens do not reach the next row.
 */
#include "ui/panels/UVellTreeItemDelegate.h"

#include "ui/panels/UVellTreeView.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int LeftPadding = 2;
constexpr int IconGap = 4;
constexpr int LockRightMargin = 6;

QColor Argb(quint32 value)
{
    // fromRgba keeps the alpha byte, which QColor's QRgb constructor drops: SelectionColor
    // 0x4041C7D6 paints at 0x40, or 64 of 255.
    return QColor::fromRgba(value);
}

} // namespace

TVellTreeItemDelegate::TVellTreeItemDelegate(TVellTreeView* tree) : QStyledItemDelegate(tree), FTree(tree) {}

QRect TVellTreeItemDelegate::HiddenMarkRect(const TVellTreeViewItem& item, const QRect& row)
{
    // The width is 0 without the mark, but the left edge stays valid because IconRect starts from
    // it.
    const int width = item.IsHiddenMarkShown() ? MarkSize : 0;
    return QRect(row.left() + LeftPadding, row.top() + (row.height() - MarkSize) / 2, width, MarkSize);
}

QRect TVellTreeItemDelegate::IconRect(const TVellTreeViewItem& item, const QRect& row)
{
    const QRect mark = HiddenMarkRect(item, row);
    const int left = mark.left() + mark.width() + (mark.width() > 0 ? 2 : 0);
    return QRect(left, row.top() + (row.height() - MarkSize) / 2, MarkSize, MarkSize);
}

QRect TVellTreeItemDelegate::CaptionRect(const TVellTreeViewItem& item, const QRect& row)
{
    const QRect icon = IconRect(item, row);
    const int left = icon.right() + 1 + IconGap;
    // For a row 200 wide from x 0 with the hidden mark, the icon covers 20 to 35, the caption
    // starts at 40 and the lock mark at 177, which leaves 177 - 2 - 40 = 135. The lock's place
    // stays free on rows without one, and qMax keeps a narrow row from giving a negative width.
    return QRect(left, row.top(), qMax(0, LockRect(row).left() - 2 - left), row.height());
}

QRect TVellTreeItemDelegate::LockRect(const QRect& row)
{
    return QRect(row.right() - LockRightMargin - MarkSize, row.top() + (row.height() - MarkSize) / 2, MarkSize,
                 MarkSize);
}

QSize TVellTreeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), RowHeight);
}

void TVellTreeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    auto* item = static_cast<TVellTreeViewItem*>(FTree->itemFromIndex(index));
    if (!item)
        return;
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(item->Opacity());
    if (item->IsSelected())
        painter->fillRect(row, Argb(SelectionColor));
    else if (item->IsOpenItem())
        painter->fillRect(row, Argb(OpenItemColor));
    if (item->IsHiddenMarkShown())
        PaintHiddenMark(*painter, HiddenMarkRect(*item, row));
    if (const QImage* icon = FTree->GetIconBitmap(item->IconType()))
        painter->drawImage(IconRect(*item, row), *icon);
    if (!item->IsEditStatus())
        PaintCaption(*painter, *item, row, option.font);
    TItemLockType lockType{};
    QString hint;
    if (item->LockMark(lockType, hint)) {
        if (const QImage* lock = FTree->GetLockBitmap(lockType))
            painter->drawImage(LockRect(row), *lock);
    }
    painter->restore();
}

// An eye with a stroke through it: the page is left out of the run mode.
void TVellTreeItemDelegate::PaintHiddenMark(QPainter& painter, const QRect& rect) const
{
    const QRectF r = QRectF(rect).adjusted(1.5, 4, -1.5, -4);
    painter.setPen(QPen(Argb(0xFF8A8A8A), 1.3));
    painter.setBrush(Qt::NoBrush);
    QPainterPath eye;
    eye.moveTo(r.left(), r.center().y());
    // A quadratic curve rises only halfway to its control point: 7 above the centre here, so the
    // lid peaks at 3.5.
    eye.quadTo(r.center().x(), r.top() - 3, r.right(), r.center().y());
    eye.quadTo(r.center().x(), r.bottom() + 3, r.left(), r.center().y());
    painter.drawPath(eye);
    painter.drawEllipse(r.center(), 1.8, 1.8);
    painter.drawLine(QPointF(rect.left() + 2, rect.bottom() - 2), QPointF(rect.right() - 2, rect.top() + 2));
}

void TVellTreeItemDelegate::PaintCaption(QPainter& painter, TVellTreeViewItem& item, const QRect& row,
                                         const QFont& baseFont) const
{
    QFont font = baseFont;
    font.setBold(item.IsBold());
    painter.setFont(font);
    painter.setPen(Argb(0xFF333333));
    const QRect area = CaptionRect(item, row);
    const QFontMetrics metrics(font);
    // The 10 pixels held back leave room for the modified dot, which ends 3 + 3 + 2.5 = 8.5 after
    // the text.
    const QString text = metrics.elidedText(item.Caption(), Qt::ElideRight, area.width() - 10);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
    if (item.IsModifiedMarkShown()) {
        // Placed right after the caption, so it moves with the title.
        const int x = area.left() + metrics.horizontalAdvance(text) + 3;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Argb(0xFFFF461F));
        painter.drawEllipse(QPointF(x + 3, row.center().y() + 0.5), 2.5, 2.5);
    }
}
