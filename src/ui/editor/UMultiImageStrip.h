#pragma once
// The row of picture tiles of the carousel's picture dialog: one tile per
// picture with its number and a delete button, an "add" tile at the end,
// one tile selected (and marked), reordering by dragging a selected tile,
// and the wheel moving the row by one tile.
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QWidget>

#include <functional>

class TMultiImageList;

class TMultiImageStrip : public QWidget {
public:
    static constexpr int VisibleTiles = 5;
    static constexpr int Gap = 10;

    TMultiImageStrip(TMultiImageList& list, QWidget* parent = nullptr);

    // The add tile (or a click on it) asks for files.
    std::function<void()> OnAddClick;
    // Any change of the list's order, content or mark.
    std::function<void()> OnChanged;

    // Tile width and height: five tiles and their gaps fill the row, no
    // higher than the row leaves between its top and bottom gaps.
    int TileSize() const;
    // Tile index (the add tile is the list's count) in the row, scrolled.
    QRectF TileRect(int index) const;
    // The delete button of a picture tile.
    QRectF DeleteButtonRect(int index) const;
    // The tile under a point, -1 for none.
    int TileAt(QPointF point) const;
    int Selected() const { return FSelected; }
    int FirstVisible() const { return FFirst; }
    bool IsDragging() const { return FDragging; }
    // Picks the list up again after it changed outside the row.
    void Reload();
    void DeleteTile(int index);
    void ScrollToEnd() { ScrollTo(ItemCount()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PaintTile(class QPainter& painter, int index) const;
    void PaintAddTile(class QPainter& painter) const;
    void ScrollTo(int first);
    // The pictures and the add tile.
    int ItemCount() const;
    void Changed();

    TMultiImageList& FList;
    int FSelected = -1;
    int FFirst = 0;
    int FDragFrom = -1;
    bool FDragging = false;
    QPoint FPressPos;
    QPoint FDragPos;
    QImage FDragSnapshot;
};
