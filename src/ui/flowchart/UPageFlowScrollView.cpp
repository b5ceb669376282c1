#include "ui/flowchart/UPageFlowScrollView.h"

#include "model/flowchart/UFlowChartImageCache.h"
#include "ui/flowchart/UFlowChartPictureSource.h"
#include "ui/flowchart/UFlowChartRouteRunner.h"
#include "platform/widgethost/TControlHost.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

TPageFlowScrollView::TPageFlowScrollView(QWidget* parent, std::unique_ptr<IFlowChartPictureSource> source,
                                         std::unique_ptr<IFlowChartRouteRunner> runner)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("FlowChartScrollView"));
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    if (!source)
        source = std::make_unique<TFlowChartPictureSource>(TFlowChartImageCache::DefaultFolder());
    if (!runner)
        runner = std::make_unique<TPoolRouteRunner>();
    FHost = new Fmx::TControlHost();
    FHost->setFocusPolicy(Qt::StrongFocus);
    auto content = std::make_unique<TPageFlowChartContent>(std::move(source), std::move(runner));
    FContent = content.get();
    FHost->SetRoot(std::move(content));
    FContent->SetViewport(this);
    setWidget(FHost);
    verticalScrollBar()->setSingleStep(5);
    horizontalScrollBar()->setSingleStep(5);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int) { FContent->OnScrollViewViewportChange(); });
}

TPageFlowScrollView::~TPageFlowScrollView()
{
    // The canvas goes first, while the view it reports to still stands.
    FContent->SetViewport(nullptr);
    delete takeWidget();
}

QSize TPageFlowScrollView::NoScrollBarContentSize() const
{
    // The width as if the vertical scroll bar were always there, so that
    // the bar coming or going with the chart's height never changes the
    // columns (which would change the height again).
    const int bar = verticalScrollBar()->sizeHint().width();
    return QSize(std::max(0, width() - frameWidth() * 2 - bar), viewport()->height());
}

QSize TPageFlowScrollView::ClientSize() const
{
    return viewport()->size();
}

QPoint TPageFlowScrollView::ViewportPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TPageFlowScrollView::SetViewportPosition(const QPoint& position)
{
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

void TPageFlowScrollView::ContentSizeChanged(const QSize& size)
{
    FContentSize = size;
    FitHost();
}

// A chart smaller than the view still spreads its ground over all of it: the
// canvas takes at least the view's size, and only what lies beyond the view
// scrolls.
void TPageFlowScrollView::FitHost()
{
    const QSize size = FContentSize.expandedTo(viewport()->size());
    if (FHost->size() != size)
        FHost->resize(size);
    if (FContent->Size() != QSizeF(size))
        FContent->SetSize(QSizeF(size));
}

void TPageFlowScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    FitHost();
    FContent->OnScrollViewResize();
}
