#pragma once
// A list as tall as its items need at its width, so that none of them hides
// behind a scroll bar: the component library's basic section shows all its
// components and the drawer of the other groups takes the room left.
#include <QListWidget>

class TContentHeightList : public QListWidget {
public:
    using QListWidget::QListWidget;

    // The height that shows every item at the given viewport width.
    int ContentHeight(int viewportWidth) const;
    // Takes that height for the current width.
    void FitHeight();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
