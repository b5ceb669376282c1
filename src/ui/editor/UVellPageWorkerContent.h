#pragma once
// The page surface of the page worker, over the shell frame that paints the
// page's background: a thin border shows where the page ends.
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TControl.h"

class TVellPageWorkerContent : public Fmx::TControl {
public:
    TVellPageWorkerContent();

protected:
    // The border lies on the content's edge; clipping would cut it in half.
    void AfterPaint(Fmx::TCanvas& canvas) override;
};
