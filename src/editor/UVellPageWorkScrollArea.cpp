/*
 * Shows a page worker's control tree inside a Qt scroll area and converts between scroll-bar
 * pixels and page units. SetWorker ties both sides together: the worker gets the area as its
 * scroll view, and the host gets the worker as its root. WorkerLayoutChanged then sizes the host
 * to the zoomed worker; the bars take their ranges from that size, so it has to follow a change of
 * the worker's size or zoom.
 */
#include "editor/UVellPageWorkScrollArea.h"

#include "Platform/Fmx/Host/TControlHost.h"

#include <QScrollBar>

#include <cmath>

namespace {
const QColor AreaBackground(0xE6, 0xE6, 0xE6);
}

TVellPageWorkScrollArea::TVellPageWorkScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("PageWorkScrollArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AreaBackground);
    setPalette(palette);
    viewport()->setAutoFillBackground(true);
    viewport()->setPalette(palette);
    FHost = new Fmx::TControlHost;
    FHost->setObjectName(QStringLiteral("PageWorkHost"));
    FHost->resize(0, 0);
    setWidget(FHost);
}

TVellPageWorkScrollArea::~TVellPageWorkScrollArea()
{
    // Detaching here keeps the worker from holding a pointer to a destroyed area. FHost still
    // exists, as Qt deletes child widgets later, in the base destructor.
    SetWorker(nullptr);
}

void TVellPageWorkScrollArea::SetWorker(TVellPageWorker* worker)
{
    if (FWorker == worker)
        return;
    if (FWorker) {
        FWorker->SetScrollView(nullptr);
        FHost->ShowRoot(nullptr);
    }
    FWorker = worker;
    if (FWorker) {
        FWorker->SetScrollView(this);
        FWorker->SetPosition(QPointF(0, 0));
        FHost->ShowRoot(FWorker);
    }
    WorkerLayoutChanged();
}

QPointF TVellPageWorkScrollArea::ScrollValue() const
{
    // With a bar at 300 and a zoom of 2 the value is 150 page units.
    const float scale = FWorker ? FWorker->GetScaleValue() : 1;
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()) / scale;
}

void TVellPageWorkScrollArea::SetScrollValue(const QPointF& value)
{
    const float scale = FWorker ? FWorker->GetScaleValue() : 1;
    // Values beyond a bar's range, or on an axis that needs no scrolling,
    // put that bar at 0.
    auto apply = [](QScrollBar* bar, double v) {
        const int pixels = int(std::lround(v));
        bar->setValue(pixels >= bar->minimum() && pixels <= bar->maximum() ? pixels : 0);
    };
    apply(horizontalScrollBar(), value.x() * scale);
    apply(verticalScrollBar(), value.y() * scale);
}

QSizeF TVellPageWorkScrollArea::ViewportSize() const
{
    return QSizeF(viewport()->size());
}

void TVellPageWorkScrollArea::WorkerLayoutChanged()
{
    if (!FWorker) {
        FHost->resize(0, 0);
        return;
    }
    const float scale = FWorker->GetScaleValue();
    // Rounded up so that a partly covered last pixel can still be scrolled to: 375 units at zoom
    // 1.5 give 562.5, hence 563 pixels.
    FHost->resize(int(std::ceil(FWorker->Width() * scale)), int(std::ceil(FWorker->Height() * scale)));
    FHost->update();
}
