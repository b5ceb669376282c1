#pragma once
// What the window's helpers need of the current page: the one editing
// canvas, the scroll area showing it and the container it is drawn in
// (each null until the first project opens), and whether the page is
// locked by a team mate.
class TVellPageWorker;
class TVellPageWorkScrollArea;
class TVellPageWorkContainer;

class IMainCanvasHost {
public:
    virtual ~IMainCanvasHost() = default;
    virtual TVellPageWorker* PageWorker() const = 0;
    virtual TVellPageWorkScrollArea* WorkScrollArea() const = 0;
    virtual TVellPageWorkContainer* WorkContainer() const = 0;
};
