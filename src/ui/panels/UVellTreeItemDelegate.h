#pragma once
// Paints one row of the page tree: the hidden-node mark, the icon, the
// caption (bold for the open page), the modified mark and the lock mark,
// with the selection band behind them. The rectangles are shared with the
// tree, which places the rename editor and hit-tests the lock mark.
#include <QRect>
#include <QStyledItemDelegate>

class TVellTreeView;
class TVellTreeViewItem;

class TVellTreeItemDelegate : public QStyledItemDelegate {
public:
    static constexpr int RowHeight = 24;
    static constexpr int MarkSize = 16;
    static constexpr quint32 SelectionColor = 0x4041C7D6;
    static constexpr quint32 OpenItemColor = 0x2641C7D6;

    explicit TVellTreeItemDelegate(TVellTreeView* tree);

    // In viewport coordinates, from the item's row rectangle.
    static QRect HiddenMarkRect(const TVellTreeViewItem& item, const QRect& row);
    static QRect IconRect(const TVellTreeViewItem& item, const QRect& row);
    static QRect CaptionRect(const TVellTreeViewItem& item, const QRect& row);
    static QRect LockRect(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void PaintHiddenMark(QPainter& painter, const QRect& rect) const;
    void PaintCaption(QPainter& painter, TVellTreeViewItem& item, const QRect& row, const QFont& baseFont) const;

    TVellTreeView* FTree;
};
