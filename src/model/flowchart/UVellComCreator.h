#pragma once
// Builds the components of a page document into a picture layer. The
// components are not safe to build away from the main thread (some kinds
// fill process-wide tables on first use), so the work runs on the main
// thread in short slices through the scheduler: the chart stays responsive
// while pages build, and stopping between two slices is immediate.
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>

class TVellComponent;
class TVellQuickPreviewWorkerLayer;

// Turns off what only the canvas shows (hit testing, link, interaction and
// remark flags, hot spots) on the component and its children.
void MakePictureStill(TVellComponent& com);

class TVellPageLayerQuickPreviewCreator : public Rtl::TFreeNotifier {
public:
    // Components built per slice.
    static constexpr int DefaultSliceSize = 24;

    // document: the page XML to build from (its root's "controls").
    TVellPageLayerQuickPreviewCreator(TVellQuickPreviewWorkerLayer& layer, std::unique_ptr<pugi::xml_document> document,
                                      int sliceSize = DefaultSliceSize);
    ~TVellPageLayerQuickPreviewCreator() override;

    // Told once on the main thread when the build has ended: all built or
    // an error met (the part built so far stays). Never inside Start. A
    // build is stopped by freeing its creator: nothing is told then.
    std::function<void()> OnLayerAfterLoaded;

    void Start();
    bool IsFinished() const { return FFinished; }
    int BuiltCount() const { return FBuilt; }

private:
    void RunSlice();
    void Finish();

    TVellQuickPreviewWorkerLayer& FLayer;
    std::unique_ptr<pugi::xml_document> FDocument;
    pugi::xml_node FNext;
    int FSliceSize;
    int FBuilt = 0;
    Rtl::TScheduler::TCallId FPending = 0;
    bool FStarted = false;
    bool FFinished = false;
};
