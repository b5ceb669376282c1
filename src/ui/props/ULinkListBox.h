#pragma once
// The list of a component's page links in the property area: one row per
// link, with a drag handle at its left. A handle dropped on another row
// asks for the link's target to move to that row.
#include <QList>
#include <QListWidget>

#include <functional>

class TLinkListDragButton;

class TLinkListBox : public QListWidget {
public:
    explicit TLinkListBox(QWidget* parent = nullptr);

    // Empties the list and its handles.
    void ClearRows();
    // Appends the row of link linkIndex.
    void AddRow(const QString& title, int linkIndex);
    const QList<TLinkListDragButton*>& DragButtons() const { return FDragButtons; }
    // The row under a point of the viewport, -1 for none.
    int RowAt(const QPoint& viewportPoint) const;

    // (link dragged, row dropped on); the rows differ.
    std::function<void(int fromRow, int toRow)> OnLinkDropped;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QList<TLinkListDragButton*> FDragButtons;
};
