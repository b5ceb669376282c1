#pragma once
// Pictures of the page the canvas shows: its shell and its thumbnail. Part
// of the drawn canvas; the worker owns it.
#include <QImage>
#include <QPointF>

class TVellPageWorker;

class TCanvasSnapshot {
public:
    explicit TCanvasSnapshot(TVellPageWorker& worker) : FW(worker) {}

    // Paints the device shell as the canvas shows it, without the grid or
    // the sizing mark, with its top-left at topLeft (image pixels).
    void PaintShellFrame(QImage& image, const QPointF& topLeft, float scale);

    // The page on the canvas gets a new thumbnail when it changed since its
    // last one, so that the project tree's pop-up and the next save show what
    // it holds now. An empty page of a project without a fixed screen (web,
    // blank, custom) has nothing to show and loses its thumbnail; a picture
    // that cannot be drawn leaves none.
    void RefreshPageThumb();
    // The page on the canvas whose stored thumbnail cannot be read gets a
    // new one drawn, so that a save writes a sound thumbnail without the
    // project tree having drawn it first.
    void MendPageThumb();

private:
    // The page on the canvas small enough for a thumbnail, with its
    // background; null on failure, which is logged.
    QImage CreatePageThumb();

    TVellPageWorker& FW;
};
