#pragma once
// The scroll area of the editing area: shows the page worker's control tree
// in a control host as large as the worker at its zoom, and tells the worker
// where it is scrolled to.
#include "editor/UVellPageWorker.h"

#include <QPointer>
#include <QScrollArea>

namespace Fmx {
class TControlHost;
}

class TVellPageWorkScrollArea : public QScrollArea, public IPageWorkScrollView {
public:
    explicit TVellPageWorkScrollArea(QWidget* parent = nullptr);
    ~TVellPageWorkScrollArea() override;

    // The worker is not owned; it must outlive the area or be detached
    // (null) first.
    void SetWorker(TVellPageWorker* worker);
    TVellPageWorker* Worker() const { return FWorker; }
    Fmx::TControlHost* Host() const { return FHost; }

    // Scroll-bar values in page units.
    QPointF ScrollValue() const override;
    void SetScrollValue(const QPointF& value) override;
    QSizeF ViewportSize() const override;
    void WorkerLayoutChanged() override;

private:
    TVellPageWorker* FWorker = nullptr;
    Fmx::TControlHost* FHost = nullptr;
};
