/*
 * Shows a stack of rows over a selection bar, and flat image buttons. The list owns the rows as
 * child widgets and paints the bar itself; the rows draw no background, so the bar shows through
 * them. A left press on a row goes to ItemClicked, which moves the selection and then tells the
 * handler. A button keeps its hover and pressed look in its fill colour alone.
 */
#include "ui/controls/TSearchListView.h"

#include <QMouseEvent>
#include <QPainter>

#include <stdexcept>

namespace {
const Fmx::TAlphaColor kSelectionColor = 0xFF41C7D6;
const Fmx::TAlphaColor kRowTextColor = 0xFF1A1A1A;
} // namespace

// ---- TSearchListViewItem

TSearchListViewItem::TSearchListViewItem(TSearchListView* list) : QWidget(list), FList(list)
{
    setCursor(Qt::PointingHandCursor);
}

void TSearchListViewItem::SetText(const QString& value)
{
    FText = value;
    update();
}

void TSearchListViewItem::SetBitmap(const QImage& value)
{
    FBitmap = value;
    update();
}

void TSearchListViewItem::SetSearchMode(TSearchMode value)
{
    switch (value) {
    case TSearchMode::siBitmap:
    case TSearchMode::siFontIcon:
    case TSearchMode::siNone:
        FSearchMode = value;
        update();
        return;
    }
    // Reached by a number cast to the enumeration; the row's mode is then unchanged.
    throw std::out_of_range("search mode out of range");
}

// A row 22 high gives a square of 14 at (4, 4).
QRectF TSearchListViewItem::LeadRect() const
{
    // A square of the row's height, less the margins of 4.
    return QRectF(4, 4, height() - 8, height() - 8);
}

void TSearchListViewItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    qreal textLeft = 2;
    // The room at the left depends on the mode, not on a bitmap being there, so captions line up:
    // at height 22 they start at 24, or at 2 with siNone.
    if (IsImageShown() || IsGlyphShown())
        textLeft = height() + 2;
    if (IsImageShown() && !FBitmap.isNull()) {
        // Small images are enlarged as well. In a square of 14, an image of 32 by 16 becomes 14 by
        // 7 and is centred at y 7.5.
        const QSizeF fitted = QSizeF(FBitmap.size()).scaled(LeadRect().size(), Qt::KeepAspectRatio);
        const QRectF target(LeadRect().center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.drawImage(target, FBitmap);
    }
    const QRectF textRect(textLeft, 4, width() - textLeft, height() - 8);
    painter.setPen(Fmx::AlphaColorToQColor(kRowTextColor));
    const QString shown = painter.fontMetrics().elidedText(FText, Qt::ElideRight, int(textRect.width()));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void TSearchListViewItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FList->ItemClicked(this);
    event->accept();
}

// ---- TSearchListView

TSearchListView::TSearchListView(QWidget* parent) : QWidget(parent)
{
}

TSearchListViewItem* TSearchListView::GetItem(int index) const
{
    // An index outside the rows, such as -1 for no selection, gives null.
    return index >= 0 && index < int(FItems.size()) ? FItems[size_t(index)] : nullptr;
}

void TSearchListView::SetItemIndex(int value)
{
    // Stored without a range check; SelectionRect treats an index without a row as no selection.
    FItemIndex = value;
    update();
}

void TSearchListView::SetItemHeight(int value)
{
    FItemHeight = value;
    LayoutRows();
}

void TSearchListView::SetCreateItemCount(int count)
{
    // Deleting a row also takes it off the list's children. The pointers are dropped right after,
    // and FItemIndex stays, so the same position is selected among the new rows.
    for (TSearchListViewItem* item : FItems)
        delete item;
    FItems.clear();
    for (int i = 0; i < count; ++i)
        FItems.push_back(new TSearchListViewItem(this));
    LayoutRows();
}

void TSearchListView::LayoutRows()
{
    for (size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->setGeometry(0, int(i) * FItemHeight, width(), FItemHeight);
    update();
}

QRect TSearchListView::SelectionRect() const
{
    // With rows 22 high, index 2 gives a bar from y 44.
    if (FItemIndex < 0 || FItemIndex >= int(FItems.size()))
        return {};
    return {0, FItemHeight * FItemIndex, width(), FItemHeight};
}

void TSearchListView::ItemClicked(TSearchListViewItem* item)
{
    // Turns the row into its position; a widget that is not among the rows is ignored.
    const auto position = std::find(FItems.begin(), FItems.end(), item);
    if (position == FItems.end())
        return;
    SetItemIndex(int(position - FItems.begin()));
    // The selection has already moved here, and the call still runs inside the row's own mouse
    // event.
    if (FOnItemClick)
        FOnItemClick(this, item);
}

void TSearchListView::paintEvent(QPaintEvent*)
{
    const QRect selection = SelectionRect();
    if (selection.isNull())
        return;
    QPainter painter(this);
    painter.fillRect(selection, Fmx::AlphaColorToQColor(kSelectionColor));
}

void TSearchListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rows take their width from the list, so they follow each resize.
    LayoutRows();
}

// ---- TSearchButton

TSearchButton::TSearchButton(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TSearchButton::SetBitmap(const QImage& value)
{
    FBitmap = value;
    update();
}

void TSearchButton::SetFill(Fmx::TAlphaColor value)
{
    FFill = value;
    update();
}

void TSearchButton::enterEvent(QEnterEvent* event)
{
    SetFill(KMouseOverColor);
    QWidget::enterEvent(event);
}

void TSearchButton::leaveEvent(QEvent* event)
{
    // Alpha 0 makes the fill invisible, so what lies behind the button shows.
    SetFill(0x00FFFFFF);
    QWidget::leaveEvent(event);
}

void TSearchButton::mousePressEvent(QMouseEvent* event)
{
    SetFill(KPressedColor);
    event->accept();
}

void TSearchButton::mouseReleaseEvent(QMouseEvent* event)
{
    SetFill(KMouseOverColor);
    // Letting go outside the button cancels the click.
    if (rect().contains(event->position().toPoint()) && FOnClick)
        FOnClick();
    event->accept();
}

void TSearchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Fmx::AlphaColorToQColor(FFill));
    if (FBitmap.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Set after the fill, so a disabled button fades its image but not its background.
    painter.setOpacity(isEnabled() ? 1.0 : 0.3);
    // The image keeps its own size, centred in a square of the button's height.
    const QSizeF size = FBitmap.deviceIndependentSize().boundedTo(QSizeF(height(), height()));
    // A 16 by 16 image in a 24 by 24 button is drawn at (4, 4); one of 32 pixels with a device
    // ratio of 2 counts as 16.
    painter.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), FBitmap);
}
