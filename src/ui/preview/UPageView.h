#pragma once
// The picture of a page change: laid over the page content while the page
// underneath is already the new one, it plays the link's transition between
// a still of the old page and a still of the new page, and tells the end
// once both pictures have arrived.
#include "base/utils/UGlobalTypes.h"
#include "platform/fmx/TControl.h"
#include "platform/rtl/TScheduler.h"

#include <QImage>

#include <functional>

// One of the two pictures.
class TPreviewImg : public Fmx::TControl {
public:
    using TFinished = std::function<void(TPreviewImg* sender)>;

    TPreviewImg() { SetHitTest(false); }
    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& value);
    // Moves the picture for the transition; the types that do not move this
    // picture tell their end at once.
    void Start(TVellLinkAnimateType aniType, int durationMs, bool isTarget);
    void Stop();
    void Clear();

    TFinished OnAniFinished;

protected:
    // The bitmap's top-left part that matches the picture's shape, scaled to it.
    void Paint(Fmx::TCanvas& canvas) override;

private:
    void Finished();
    QImage FBitmap;
};

class TPageView : public Fmx::TControl {
public:
    using TNotifyEvent = std::function<void(TPageView* sender)>;

    TPageView();
    ~TPageView() override;

    TPreviewImg* CurrentImg() const { return FCurrentImg; }
    TPreviewImg* NextImg() const { return FNextImg; }
    void SetCurrentPageBmp(const QImage& bitmap) { FCurrentImg->SetBitmap(bitmap); }
    void SetNextPageBmp(const QImage& bitmap) { FNextImg->SetBitmap(bitmap); }

    // Plays the transition after delayMs; OnPageSkiped comes once, when
    // both pictures have finished (within Skip for the types that do not move).
    void Skip(TVellLinkAnimateType aniType, int durationMs, int delayMs);
    // Both pictures drop their bitmaps; the old one is back in place, the new
    // one hidden.
    void Clear();
    void HideSelf() { SetVisible(false); }
    // Stops both pictures and a pending delay; no end is told.
    void Stop();
    bool IsPlaying() const { return FPlaying; }
    void SetBounds(qreal x, qreal y, qreal width, qreal height) override;

    TNotifyEvent OnPageSkiped;

private:
    void Run();
    void PictureFinished();

    TPreviewImg* FCurrentImg = nullptr;
    TPreviewImg* FNextImg = nullptr;
    int FAniCount = 0;
    TVellLinkAnimateType FAniType = TVellLinkAnimateType::AmNone;
    int FDuration = 0;
    int FDelay = 0;
    bool FPlaying = false;
    Rtl::TScheduler::TCallId FDelayTimer = 0;
};
