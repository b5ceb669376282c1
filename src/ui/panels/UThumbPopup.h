#pragma once
// The ground of the thumbnail pop-ups beside the side panels (pages in the
// tree, trash pages, masters): a light, slightly see-through box with a dark
// edge, placed on the main window and never taking the mouse, so that it
// cannot steal the hover that shows it.
#include <QWidget>

class QPainter;

class TThumbPopup : public QWidget {
public:
    explicit TThumbPopup(QWidget* parent);

    // Moves the pop-up to the top-right corner of the list, in its parent's
    // coordinates, lifted where it would reach past the bottom of its parent
    // (its bottom then 4 above that edge), never above its top.
    void PlaceBeside(const QWidget& list);
    // Shows the pop-up in front of its parent's other children.
    void ShowInFront();

protected:
    // The box over the whole pop-up.
    void PaintBackground(QPainter& painter) const;
};
