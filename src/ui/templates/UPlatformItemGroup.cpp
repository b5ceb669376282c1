/*
 * Draws the platform tiles and keeps the choice among them. A click on a tile goes to the group's
 * SetSelectedIndex, which stores the index, sets the check mark of every tile and then tells
 * OnSelectionChange. A tile keeps just its platform and whether the pointer is over it; its look
 * follows from that and from the button's enabled and checked states. Indexes are the order of the
 * AddTile calls.
 */
#include "ui/templates/UPlatformItemGroup.h"

#include "base/core/Error.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor Accent(0x41, 0xC7, 0xD6);
const QColor Outline(0x6E, 0x6E, 0x6E);
// A tile that cannot be chosen now (the template view keeps the platform it
// was opened with) is drawn faded, its chosen one in a faded accent, so that
// it does not invite a click.
const QColor DisabledLine(0xC4, 0xC4, 0xC4);
const QColor DisabledAccent(0xA6, 0xE3, 0xEA);
const QColor DisabledText(0xAA, 0xAA, 0xAA);

} // namespace

TPlatformTile::TPlatformTile(TVellPlatform platform, QWidget* parent) : QAbstractButton(parent), FPlatform(platform)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void TPlatformTile::enterEvent(QEnterEvent* event)
{
    // The hover state shows only in paintEvent, so a change has to ask for a repaint.
    FHover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TPlatformTile::leaveEvent(QEvent* event)
{
    FHover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// The pointing hand promises a click that a disabled tile would not take.
void TPlatformTile::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    QAbstractButton::changeEvent(event);
}

QColor TPlatformTile::LineColor() const
{
    // Disabled is tested first, so that a chosen tile fades too but can still be told from the
    // others.
    if (!isEnabled())
        return isChecked() ? DisabledAccent : DisabledLine;
    return isChecked() ? Accent : Outline;
}

QColor TPlatformTile::TextColor() const
{
    if (!isEnabled())
        return isChecked() ? DisabledAccent : DisabledText;
    // The chosen title is darker than Accent, which the drawing uses.
    return isChecked() ? QColor(0x1D, 0x9B, 0xAA) : QColor(0x33, 0x33, 0x33);
}

void TPlatformTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its line, so the 2 pixel one reaches 1 pixel outside the frame. The
    // inset of 1.5 keeps it within the widget: 128 pixels leave a frame from 1.5 to 126.5.
    const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // The pointer may still rest on a tile that was disabled under it.
    const bool hover = FHover && isEnabled();
    painter.setPen(isChecked() ? QPen(LineColor(), 2) : QPen(hover ? QColor(0xC8, 0xC8, 0xC8) : Qt::transparent, 1));
    painter.setBrush(isChecked() || hover ? QColor(Qt::white) : QColor(0xF7, 0xF7, 0xF7));
    painter.drawRoundedRect(frame, 6, 6);
    // The drawing gets the band from 15.5 to 81.5 and the title the one from 90.5 to 114.5, so the
    // two do not meet. A new drawing has to fit into the 66 pixels of height.
    PaintDevice(painter, QRectF(frame.left(), frame.top() + 14, frame.width(), 66));
    // PaintDevice leaves its own pen in the painter, so the title's pen is set after it.
    painter.setPen(TextColor());
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.drawText(QRectF(frame.left(), frame.bottom() - 36, frame.width(), 24), Qt::AlignCenter, text());
}

// Plain line drawings of the devices, centred in box.
void TPlatformTile::PaintDevice(QPainter& painter, const QRectF& box) const
{
    const QPointF c = box.center();
    painter.setPen(QPen(LineColor(), 2));
    painter.setBrush(Qt::NoBrush);
    // A rectangle of that size around the middle of the box: 32 by 58 reaches 16 to either side
    // and 29 up and down.
    auto centred = [&](qreal w, qreal h) { return QRectF(c.x() - w / 2, c.y() - h / 2, w, h); };
    switch (FPlatform) {
    case TVellPlatform::MtMobile: {
        const QRectF body = centred(32, 58);
        painter.drawRoundedRect(body, 5, 5);
        painter.drawLine(QPointF(c.x() - 5, body.top() + 5), QPointF(c.x() + 5, body.top() + 5));
        painter.drawEllipse(QPointF(c.x(), body.bottom() - 6), 2.5, 2.5);
        break;
    }
    case TVellPlatform::MtPad: {
        const QRectF body = centred(46, 60);
        painter.drawRoundedRect(body, 5, 5);
        painter.drawEllipse(QPointF(c.x(), body.bottom() - 6), 2.5, 2.5);
        break;
    }
    case TVellPlatform::MtWeb: {
        const QRectF body = centred(66, 50);
        painter.drawRoundedRect(body, 3, 3);
        painter.drawLine(QPointF(body.left(), body.top() + 10), QPointF(body.right(), body.top() + 10));
        // The dots stand 6, 12 and 18 pixels from the left, halfway down the bar of 10 pixels.
        for (int i = 0; i < 3; ++i)
            painter.drawEllipse(QPointF(body.left() + 6 + i * 6, body.top() + 5), 1.5, 1.5);
        break;
    }
    case TVellPlatform::MtDesktop: {
        // Moved up by 6 to make room for the stand: the screen ends 16 below the centre and the
        // foot lies at 26, still inside the box.
        const QRectF screen = centred(66, 44).translated(0, -6);
        painter.drawRoundedRect(screen, 3, 3);
        painter.drawLine(QPointF(c.x(), screen.bottom()), QPointF(c.x(), screen.bottom() + 10));
        painter.drawLine(QPointF(c.x() - 14, screen.bottom() + 10), QPointF(c.x() + 14, screen.bottom() + 10));
        break;
    }
    case TVellPlatform::MtBlank: {
        const QRectF board = centred(66, 46);
        painter.drawRect(board);
        QPainterPath scribble(QPointF(board.left() + 10, board.bottom() - 14));
        scribble.cubicTo(board.left() + 22, board.top() + 6, board.left() + 34, board.bottom() - 4, board.right() - 10,
                         board.top() + 14);
        painter.drawPath(scribble);
        break;
    }
    case TVellPlatform::MtCustom: {
        const QRectF page = centred(56, 50);
        // Only the page is dashed. The pen turns solid again for the corner mark, whose two lines
        // meet 6 pixels outside the lower right corner.
        painter.setPen(QPen(LineColor(), 2, Qt::DashLine));
        painter.drawRect(page);
        painter.setPen(QPen(LineColor(), 2));
        painter.drawLine(QPointF(page.right() - 12, page.bottom() + 6), QPointF(page.right() + 6, page.bottom() + 6));
        painter.drawLine(QPointF(page.right() + 6, page.bottom() - 12), QPointF(page.right() + 6, page.bottom() + 6));
        break;
    }
    }
}

TPlatformItemGroup::TPlatformItemGroup(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Two stretches share the spare width, which centres the tiles that AddTile puts between them.
    row->addStretch(1);
    row->addStretch(1);
}

TPlatformTile* TPlatformItemGroup::AddTile(TVellPlatform platform, const QString& title)
{
    auto* tile = new TPlatformTile(platform, this);
    tile->setText(title);
    // Taken before the append, so the first tile gets 0. The click handler keeps this number,
    // which stays right because tiles are only ever added at the end; removing or reordering them
    // would break it.
    const int index = int(FTiles.size());
    FTiles.append(tile);
    auto* row = static_cast<QHBoxLayout*>(layout());
    // In front of the last stretch: the first tile goes to position 1 of the layout, the second to
    // 2.
    row->insertWidget(row->count() - 1, tile);
    // A checkable button flips its own mark on a click, so clicking the chosen tile clears it.
    // SetSelectedIndex sets it again, and so the choice cannot be clicked away.
    connect(tile, &QAbstractButton::clicked, this, [this, index] { SetSelectedIndex(index); });
    return tile;
}

// An index that no tile has, such as -1, clears all the marks and is stored as it is;
// SelectedPlatform then raises. setChecked does not emit clicked, so setting the marks does not
// lead back here.
void TPlatformItemGroup::SetSelectedIndex(int index)
{
    const int old = FSelectedIndex;
    FSelectedIndex = index;
    for (int i = 0; i < FTiles.size(); ++i)
        FTiles[i]->setChecked(i == index);
    // Called last, so the handler can already read the new choice through SelectedIndex and
    // SelectedPlatform.
    if (OnSelectionChange)
        OnSelectionChange(index, old);
}

TVellPlatform TPlatformItemGroup::SelectedPlatform() const
{
    if (FSelectedIndex < 0 || FSelectedIndex >= FTiles.size())
        throw EPlainError(QStringLiteral("SelectedIndex Error"));
    return FTiles[FSelectedIndex]->Platform();
}

// The first tile of that platform, or -1 when the row has none.
int TPlatformItemGroup::IndexOf(TVellPlatform platform) const
{
    for (int i = 0; i < FTiles.size(); ++i)
        if (FTiles[i]->Platform() == platform)
            return i;
    return -1;
}
