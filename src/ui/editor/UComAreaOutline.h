#pragma once
// The line around the part of the editing area that components may be
// placed in, shown while the page is zoomed out below its actual size: the
// page then no longer fills the view, and the line tells where a drop or a
// move still lands. It lies over the view and never takes the pointer.
#include <QRectF>
#include <QWidget>

class TComAreaOutline : public QWidget {
public:
    explicit TComAreaOutline(QWidget* view);

    // In the view's coordinates; empty: no line.
    void SetArea(const QRectF& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the line is drawn: whole pixels, two more above and below the
    // area, on the pixel centres.
    QRectF LineRect() const;

    QRectF FArea;
};
