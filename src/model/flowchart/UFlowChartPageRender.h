#pragma once
// One page picture for the flow chart: start a page, cancel it, and get back
// on the main thread its picture and its link areas. The components are
// built off-screen in a picture layer (see TVellPageLayerQuickPreviewCreator
// for why that happens on the main thread) and painted into a QImage.
#include "model/flowchart/UPageLinkLines.h"
#include "platform/rtl/TFreeNotifier.h"

#include <QImage>
#include <QList>

#include <functional>
#include <memory>

namespace pugi {
class xml_document;
}
class TVellPage;
class TVellQuickPreviewWorkerLayer;
class TVellPageLayerQuickPreviewCreator;

struct TPageRenderResult {
    QImage Picture;
    QList<TLinkArea> LinkAreas;
};

class TFlowChartPageRender : public Rtl::TFreeNotifier {
public:
    using TDone = std::function<void(const TPageRenderResult& result)>;

    TFlowChartPageRender();
    ~TFlowChartPageRender() override;

    // Renders the page document (a flattened copy of the page XML, taken
    // over). done is called once on the main thread, after Start has
    // returned, unless Cancel comes first or this object dies.
    void Start(std::unique_ptr<pugi::xml_document> page, TDone done);
    // Builds the flattened copy of a project page first; a page whose
    // content cannot be read gives an empty picture of no size.
    void Start(TVellPage& page, TDone done);
    // Stops building; the done procedure is never called.
    void Cancel();
    bool IsRunning() const { return FCreator != nullptr; }

    // Slice size of the component build (tests and benchmarks).
    int SliceSize;

private:
    void Loaded();

    std::unique_ptr<TVellQuickPreviewWorkerLayer> FLayer;
    std::unique_ptr<TVellPageLayerQuickPreviewCreator> FCreator;
    QList<TLinkArea> FLinkAreas;
    TDone FDone;
};

// The flattened page XML the flow chart builds a page picture from (masters
// and included pages filled in from its project); null when it cannot be read.
std::unique_ptr<pugi::xml_document> FlatPageXml(TVellPage& page);
