#pragma once
// Run mode's hint of where the page can be clicked: a press that hits no
// page link, no interaction and no web address flashes every link area of
// the page once, fading out, when the control panel asks for it. With the
// link areas always shown there is nothing to hint.
#include <QPointF>

#include <memory>

namespace Fmx {
class TFloatAnimation;
}
class TPreviewData;
class TVellPageWorker;

class TPreviewHotspots {
public:
    static constexpr double FlashSeconds = 0.8;
    static constexpr double FlashOpacity = 0.5;

    explicit TPreviewHotspots(const TPreviewData& options);
    ~TPreviewHotspots();

    void Attach(TVellPageWorker* worker) { FWorker = worker; }
    // A press at a point of the page's control host (absolute coordinates).
    void PressAt(const QPointF& absolute);
    // A flash under way ends with the areas hidden again (the page goes,
    // the run ends, or the option was turned off).
    void Stop();
    bool IsFlashing() const;

private:
    bool HitsSomethingActive(const QPointF& absolute) const;
    void SetOpacity(double value);

    const TPreviewData& FOptions;
    TVellPageWorker* FWorker = nullptr;
    std::unique_ptr<Fmx::TFloatAnimation> FFade;
};
