// How the outline's rows look: visibility box, expand arrow, highlight,
// title, padlock, level lines and the drop marker.
#include "ui/panels/UVellOutlineView.h"

#include "model/components/core/UVellComponent.h"
#include "ui/panels/UVellOutlineScrollBox.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr QRgb OutlineInk = 0xFF1B1B1B;
constexpr QRgb OutlineLockedInk = 0xFF999999;
constexpr QRgb OutlineAccent = 0xFF41C7D6;
// Both fills are the accent with a lower alpha: 0x40 is 64 of 255, about a quarter, and 0x15 is
// 21, about 8 percent, so the row behind shows through.
constexpr QRgb OutlineSelectedFill = 0x4041C7D6;
constexpr QRgb OutlineHoverFill = 0x1541C7D6;

QColor OutlineArgb(QRgb argb)
{
    // fromRgba keeps the alpha byte; the QColor(QRgb) constructor drops it and would paint the
    // selection and hover fills opaque.
    return QColor::fromRgba(argb);
}

// An open eye fitted into the box.
QPainterPath OutlineEyePath(const QRectF& box)
{
    QPainterPath path;
    const QPointF c = box.center();
    const qreal w = box.width() / 2, h = box.height() / 3;
    path.moveTo(c.x() - w, c.y());
    // A quadratic curve rises half as far as its control point, so the lids peak h from the
    // centre, not 2h. In a 13 px box that is 4.3 px, and the circle of radius 3.5 px fits between
    // them; the path's default odd-even rule makes it a hole.
    path.quadTo(c.x(), c.y() - 2 * h, c.x() + w, c.y());
    path.quadTo(c.x(), c.y() + 2 * h, c.x() - w, c.y());
    path.addEllipse(c, h * 0.8, h * 0.8);
    return path;
}

// A padlock fitted into the box: shackle above, body below.
QPainterPath OutlinePadlockPath(const QRectF& box)
{
    QPainterPath path;
    const QRectF body(box.left(), box.top() + box.height() * 0.45, box.width(), box.height() * 0.55);
    path.addRoundedRect(body, 1.5, 1.5);
    const QRectF shackle(box.left() + box.width() * 0.2, box.top(), box.width() * 0.6, box.height() * 0.8);
    QPainterPath ring;
    ring.addRoundedRect(shackle, shackle.width() / 2, shackle.width() / 2);
    QPainterPath inner;
    // The bottom edge is not moved in, so the shackle's legs stay open. They overlap the body
    // between 45 and 80 percent of the height; united() merges that part, which odd-even filling
    // would otherwise leave empty.
    inner.addRoundedRect(shackle.adjusted(2, 2, -2, 0), shackle.width() / 2 - 2, shackle.width() / 2 - 2);
    return path.united(ring.subtracted(inner));
}

} // namespace

QRectF TOutlineTreeView::VisibleRectOf(const TOutlineTreeItem& row) const
{
    const QRectF title = row.TitleRect();
    const qreal h = title.height();
    // The left edge comes from the row height, not the level, so the boxes of equally high rows
    // form one column. A 24 px row gives (24 - 16) / 2 = 4; the half pixel outwards puts the 1 px
    // frame on pixel centres, at 3.5 and 20.5.
    return QRectF(std::round((h - 16) / 2), title.top() + std::round((h - 16) / 2), 16, 16).adjusted(-0.5, -0.5, 0.5, 0.5);
}

QRectF TOutlineTreeView::ExpandRectOf(const TOutlineTreeItem& row) const
{
    const QRectF title = row.TitleRect();
    const qreal v = FShowVisibleIcon ? title.height() : 0;
    // Levels step by 20 px, after the strip of visibility boxes if it is shown. At Leave() 2 with
    // a 24 px row the arrow spans 2 * 20 + 24 + 5 = 69 to 79.
    return QRectF(row.Leave() * 20 + v + 5, title.top() + (title.height() - 10) / 2, 10, 10);
}

QRectF TOutlineTreeView::HighlightRectOf(const TOutlineTreeItem& row) const
{
    const QRectF title = row.TitleRect();
    // Starts at the arrow's right edge, so the fill, the text and the result of TitleAbsoluteRect
    // move in with the level.
    return QRectF(QPointF(ExpandRectOf(row).right(), title.top()), title.bottomRight());
}

QRectF TOutlineTreeView::LockRectOf(const TOutlineTreeItem& row) const
{
    const QRectF title = row.TitleRect();
    return QRectF(title.right() - title.height(), title.top(), title.height(), title.height());
}

void TOutlineTreeView::SetDropMarker(const QPointF& point)
{
    // Setting the same point again costs no repaint. A null point takes the marker away, because
    // PaintRows skips it.
    if (FDropPoint == point)
        return;
    FDropPoint = point;
    if (FScrollBox)
        FScrollBox->viewport()->update();
}

void TOutlineTreeView::PaintRows(QPainter& painter, const QRectF& contentRect)
{
    painter.fillRect(contentRect, OutlineArgb(0xFFFAFAFA));
    const std::vector<TOutlineTreeItem*>& rows = ShownRows();
    if (FShowVisibleIcon) {
        const QRectF strip(0, contentRect.top(), FItemHeight, contentRect.height());
        painter.fillRect(strip, OutlineArgb(0xFFE5E5E5));
        painter.setPen(OutlineArgb(0xFFB9B9B9));
        painter.drawLine(QPointF(strip.right() - 0.5, strip.top()), QPointF(strip.right() - 0.5, strip.bottom()));
    }
    QFont font = QApplication::font();
    font.setPixelSize(12);
    // Rows are found by division, which holds only while row i sits at i * FItemHeight. With 24 px
    // rows and content 50 to 130 in view, first is 2 and last is 6 + 1 = 7, cut to the row count.
    // The clamp keeps a negative top from becoming an unsigned index.
    const auto first = size_t(std::max(0.0, std::floor(contentRect.top() / FItemHeight)));
    const auto last = std::min(rows.size(), size_t(std::ceil(contentRect.bottom() / FItemHeight)) + 1);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (size_t i = first; i < last; ++i) {
        TOutlineTreeItem& row = *rows[i];
        const QColor ink = OutlineArgb(row.IsLocked() ? OutlineLockedInk : OutlineInk);
        if (FShowVisibleIcon) {
            const QRectF box = VisibleRectOf(row);
            painter.setPen(OutlineArgb(0xFF999999));
            painter.drawLine(box.topLeft(), box.topRight());
            painter.drawLine(box.topLeft(), box.bottomLeft());
            painter.setPen(OutlineArgb(0xFFFAFAFA));
            painter.drawLine(box.topRight(), box.bottomRight());
            painter.drawLine(box.bottomLeft(), box.bottomRight());
            if (row.ComData() && row.ComData()->IsShow())
                painter.fillPath(OutlineEyePath(box.adjusted(2, 2, -2, -2)), ink);
        }
        const QRectF arrow = ExpandRectOf(row);
        if (row.ComData() && !row.IsLeafItem()) {
            QPainterPath path;
            if (row.IsExpanded()) {
                const QRectF b = arrow.adjusted(1, 1, -1, -1);
                path.moveTo(b.topRight());
                path.lineTo(b.bottomRight());
                path.lineTo(b.bottomLeft());
            } else {
                path.moveTo(arrow.left() + arrow.width() * 0.2, arrow.top());
                path.lineTo(arrow.left() + arrow.width() * 0.8, arrow.center().y());
                path.lineTo(arrow.left() + arrow.width() * 0.2, arrow.bottom());
            }
            path.closeSubpath();
            painter.fillPath(path, ink);
        }
        const QRectF highlight = HighlightRectOf(row);
        if (row.IsSelected()) {
            painter.fillRect(highlight, OutlineArgb(OutlineSelectedFill));
            // Adjacent selected rows form one framed block.
            const bool above = i > 0 && rows[i - 1]->IsSelected() && rows[i - 1]->ParentNode() == row.ParentNode();
            // Neighbours are looked up in the whole list, not in first to last, so a block running
            // past the view gets no false edge there.
            const bool below = i + 1 < rows.size() && rows[i + 1]->IsSelected() &&
                               rows[i + 1]->ParentNode() == row.ParentNode();
            const QRectF frame = highlight.adjusted(0.5, 0.5, -0.5, -0.5);
            painter.setPen(OutlineArgb(OutlineAccent));
            painter.drawLine(frame.topLeft(), frame.bottomLeft());
            painter.drawLine(frame.topRight(), frame.bottomRight());
            if (!above)
                painter.drawLine(frame.topLeft(), frame.topRight());
            if (!below)
                painter.drawLine(frame.bottomLeft(), frame.bottomRight());
        } else if (row.IsHoverd()) {
            painter.fillRect(highlight, OutlineArgb(OutlineHoverFill));
        }
        font.setBold(row.IsSelected());
        painter.setFont(font);
        painter.setPen(ink);
        // Room for the padlock is kept even when none is drawn. With FItemHeight 24, the highlight
        // ending at 200 and the arrow at 79, the text runs from 84 to 180 and the padlock from 182
        // to 194.
        const QRectF text(arrow.right() + 5, highlight.top(), highlight.right() - (FItemHeight - 4) - arrow.right() - 5,
                          highlight.height());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row.DisplayText());
        if (row.ShowLockButton()) {
            const QRectF lock = LockRectOf(row);
            painter.fillPath(OutlinePadlockPath(QRectF(lock.center() - QPointF(6, 6), QSizeF(12, 12))),
                             OutlineArgb(OutlineInk));
        }
    }
    if (FShowLeaveLine) {
        QPen pen(OutlineArgb(0xFFB9B9B9), 1, Qt::CustomDashLine, Qt::FlatCap);
        pen.setDashPattern({2, 2});
        painter.setPen(pen);
        for (size_t i = first; i < last; ++i) {
            TOutlineTreeItem& row = *rows[i];
            if (!row.IsExpanded() || row.Count() == 0)
                continue;
            const QRectF arrow = ExpandRectOf(row);
            // A fifth of the arrow's width right of its centre: for an arrow from 69 to 79 that is
            // 74 + 2, plus half a pixel for a crisp line, so 76.5.
            const qreal x = std::round(arrow.center().x() + arrow.width() / 5) + 0.5;
            const TOutlineTreeItem* lastChild = row.ItemByIndex(0);
            // The vertical line ends at child 0, so that child has to be the lowest on the screen
            // for the other branches to meet the line.
            const qreal bottom = lastChild->TitleRect().center().y();
            painter.drawLine(QPointF(x, std::round(arrow.bottom() + 1) + 0.5), QPointF(x, bottom));
            for (int c = 0; c < row.Count(); ++c) {
                const TOutlineTreeItem* child = row.ItemByIndex(c);
                const qreal y = child->TitleRect().center().y();
                painter.drawLine(QPointF(x, y), QPointF(ExpandRectOf(*child).left(), y));
            }
        }
    }
    if (!FDropPoint.isNull()) {
        painter.setPen(QPen(OutlineArgb(OutlineAccent), 2));
        // Ring and line share the height one pixel below the point: for (100, 48) the ring spans
        // 96 to 104 around y 49, and the line starts at its right edge, (104, 49).
        painter.drawLine(FDropPoint + QPointF(4, 1), QPointF(contentRect.right(), FDropPoint.y() + 1));
        painter.drawEllipse(QRectF(FDropPoint - QPointF(4, 3), QSizeF(8, 8)));
    }
}

// ---------------------------------------------------------------- link dragging

QRect TOutlineTreeView::TitleAbsoluteRect(const TOutlineTreeItem& row)
{
    // Row rectangles come from the layout, so it is brought up to date before they are read. The
    // offset is the content point at the viewport's corner: scrolled by 100, a row at 240 lands at
    // 140.
    Relayout();
    const QPointF offset = FScrollBox->ToContent(QPointF());
    const QRectF local = HighlightRectOf(row).translated(-offset);
    return QRect(FScrollBox->viewport()->mapToGlobal(local.topLeft().toPoint()), local.size().toSize());
}

// Nested rows lie inside their group's rows on the screen, so the deepest
// row under the point is asked first.
TOutlineTreeItem* TOutlineTreeView::FindInteractiveTargetItemByAbsolutePoint(const QPoint& globalPoint)
{
    const QPointF local = FScrollBox->viewport()->mapFromGlobal(globalPoint);
    // Without this test a point outside the viewport could still hit a row that is scrolled out of
    // sight.
    if (!FScrollBox->viewport()->rect().contains(local.toPoint()))
        return nullptr;
    TOutlineTreeItem* row = ItemByPoint(FScrollBox->ToContent(local));
    const TVellComponent* com = row ? row->ComData() : nullptr;
    return com && com->IsSupportSetAsTarget() ? row : nullptr;
}
