/*
 * Lists deleted pages as draggable entries, working from a list of page IDs and never changing the
 * document. Each change edits FTrashPageList and then has FreshTrash rebuild the visible rows from
 * it, so the list is the truth and the rows only its picture. BuildFromProject must come first:
 * without a document FindPage finds nothing, and FreshTrash would drop every ID.
 */
#include "ui/mindmap/UMindMapTrashContent.h"

#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellModules.h"
#include "ui/mindmap/UMindMapCanvas.h"

#include <QMimeData>

namespace UMindMapTrashContent {

TTrashContent::TTrashContent(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setGridSize(QSize(120, 40));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TTrashContent::BuildFromProject(const TVellAbstractDocument& document)
{
    // Only pointed to, not owned: the document must outlive the use of this list.
    FDocument = &document;
    FTrashPageList.clear();
    for (const TVellAbstractNode* node : document.TrashModule()->NodeItems()) {
        FTrashPageList << node->ID();
    }
    FreshTrash();
}

bool TTrashContent::RecycleNode(const QStringList& pageIDs)
{
    if (pageIDs.isEmpty()) {
        return false;
    }
    for (const QString& id : pageIDs) {
        // An ID already listed keeps its place, so a page never gets two rows.
        if (!FTrashPageList.contains(id)) {
            FTrashPageList << id;
        }
    }
    FreshTrash();
    return true;
}

void TTrashContent::DragTrashNode(const QString& pageID)
{
    if (FTrashPageList.removeAll(pageID) > 0) {
        FreshTrash();
    }
}

TVellAbstractNode* TTrashContent::FindPage(const QString& pageID) const
{
    if (!FDocument) {
        return nullptr;
    }
    TVellAbstractNode* node = FDocument->MainModule()->FindNodeByID(pageID);
    return node ? node : FDocument->TrashModule()->FindNodeByID(pageID);
}

void TTrashContent::FreshTrash()
{
    // Deletes the rows; the IDs survive in FTrashPageList, from which the rows are made again.
    clear();
    // An ID the project no longer has cannot come back or be written back.
    QStringList kept;
    for (const QString& id : FTrashPageList) {
        if (TVellAbstractNode* page = FindPage(id)) {
            auto* item = new QListWidgetItem(page->Title(), this);
            item->setData(Qt::UserRole, id);
            item->setToolTip(page->Title());
            kept << id;
        }
    }
    FTrashPageList = kept;
}

QStringList TTrashContent::mimeTypes() const
{
    return {QString::fromLatin1(UMindMapContent::TrashPageMimeType)};
}

QMimeData* TTrashContent::mimeData(const QList<QListWidgetItem*>& items) const
{
    if (items.isEmpty()) {
        return nullptr;
    }
    auto* data = new QMimeData;
    // The drag carries just the page ID as UTF-8. Selection is single, so the first item is the
    // whole drag.
    data->setData(UMindMapContent::TrashPageMimeType, items.first()->data(Qt::UserRole).toString().toUtf8());
    return data;
}

} // namespace UMindMapTrashContent
