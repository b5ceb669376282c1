/*
 * Lists links as rows with a drag handle and a caption, and lets the user drop one row's handle on
 * another row. AddRow creates the widgets and records each handle in FDragButtons, which
 * DraggedLinkRow uses to recognise drags from this list. The drag events accept or refuse by that
 * test, and a valid drop is passed to OnLinkDropped. The list does not move its rows itself, so
 * the receiver has to reorder the links and refill it.
 */
#include "ui/props/ULinkListBox.h"

#include "ui/props/ULinkListDragButton.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>

#include <algorithm>

namespace {

constexpr int LinkListRowHeight = 20;

// The row whose handle is being dragged; -1 for anything else, also for a
// row handle of an earlier fill of the list.
int DraggedLinkRow(const QDropEvent* event, const QList<TLinkListDragButton*>& handles)
{
    const auto* source = qobject_cast<const QObject*>(event->source());
    // Addresses are compared without touching the source, and a drag from another list fails here
    // even if it carries the same format.
    if (!std::any_of(handles.begin(), handles.end(), [source](const QObject* h) { return h == source; }))
        return -1;
    const QMimeData* mime = event->mimeData();
    bool ok = false;
    const int row = mime && mime->hasFormat(TLinkListDragButton::MimeType)
                        ? mime->data(TLinkListDragButton::MimeType).toInt(&ok)
                        : -1;
    // Data that does not parse as a number counts as no row, where toInt alone would give 0, a
    // valid row.
    return ok ? row : -1;
}

} // namespace

TLinkListBox::TLinkListBox(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("LinkListBox"));
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
}

void TLinkListBox::ClearRows()
{
    clear();
    // The handles go with their rows, so the pointers must be dropped together with them.
    FDragButtons.clear();
}

void TLinkListBox::AddRow(const QString& title, int linkIndex)
{
    auto* item = new QListWidgetItem(this);
    item->setSizeHint(QSize(0, LinkListRowHeight));
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    auto* handle = new TLinkListDragButton(row, linkIndex);
    line->addWidget(handle);
    auto* caption = new QLabel(row);
    // The caption is cut at 400 pixels; the tooltip keeps the full title.
    caption->setText(caption->fontMetrics().elidedText(title, Qt::ElideRight, 400));
    caption->setToolTip(title);
    line->addWidget(caption, 1);
    // The list item itself is selected by a click on the row.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    setItemWidget(item, row);
    FDragButtons << handle;
}

int TLinkListBox::RowAt(const QPoint& viewportPoint) const
{
    const QModelIndex index = indexAt(viewportPoint);
    return index.isValid() ? index.row() : -1;
}

void TLinkListBox::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the source is judged on entry; the row under the pointer is tested on each move.
    if (DraggedLinkRow(event, FDragButtons) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TLinkListBox::dragMoveEvent(QDragMoveEvent* event)
{
    const int from = DraggedLinkRow(event, FDragButtons);
    const int to = RowAt(event->position().toPoint());
    if (from >= 0 && to >= 0 && to != from)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TLinkListBox::dropEvent(QDropEvent* event)
{
    const int from = DraggedLinkRow(event, FDragButtons);
    const int to = RowAt(event->position().toPoint());
    // The dragged number comes from the drag's data, so it is checked against the current row
    // count. Dropping row 2 on row 2, or below the last row, is ignored.
    if (from < 0 || to < 0 || from == to || from >= count()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (OnLinkDropped)
        OnLinkDropped(from, to);
}
