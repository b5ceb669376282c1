#pragma once
// The recycle bin beside the mind map: the trash module's pages, then the
// pages deleted in the map, by ID. An entry dragged onto a node of the map
// comes back there; the document changes only at the write-back.
#include <QListWidget>
#include <QStringList>

class TVellAbstractDocument;
class TVellAbstractNode;

namespace UMindMapTrashContent {

class TTrashContent : public QListWidget {
    Q_OBJECT

public:
    explicit TTrashContent(QWidget* parent = nullptr);

    void BuildFromProject(const TVellAbstractDocument& document);
    // Appends the IDs not yet listed; false for none.
    bool RecycleNode(const QStringList& pageIDs);
    // The entry came back into the map.
    void DragTrashNode(const QString& pageID);
    const QStringList& TrashPageList() const { return FTrashPageList; }
    // The page of a listed ID: first in the main tree (a page deleted in the
    // map is still there until the write-back), then in the trash.
    TVellAbstractNode* FindPage(const QString& pageID) const;

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;

private:
    void FreshTrash();

    const TVellAbstractDocument* FDocument = nullptr;
    QStringList FTrashPageList;
};

} // namespace UMindMapTrashContent
