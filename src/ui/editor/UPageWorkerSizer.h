#pragma once
// Resizes the page by the strip of its device shell: the bottom band of a
// phone or tablet, and the right band, bottom band and bottom-right corner of
// a desktop window or web page. Hidden except while such a drag runs; the
// page worker lays it over the shell, shows it and hands it the press. The
// page follows the pointer live, grows by itself while the pointer is held
// at the bottom of the view, shows its size in a box in the middle of the
// view, and the whole drag is recorded as one step when released.
#include "platform/rtl/TScheduler.h"
#include "model/components/core/USizeMoveControl.h"

class TVellPageWorker;

class TPageWorkerSizer : public TSizeMoveControl {
public:
    // A page never grows past this many page units.
    static constexpr qreal MaxPageExtent = 5000;
    static constexpr int GrowIntervalMs = 50;
    static constexpr qreal GrowStep = 10;

    explicit TPageWorkerSizer(TVellPageWorker& worker);
    ~TPageWorkerSizer() override;

    TVellPageWorker& PageWorker() const { return FPageWorker; }
    bool IsPressed() const { return FIsMouseDown; }
    bool IsGrowing() const { return FGrowCall != 0; }
    // The hint box in local coordinates; empty while neither pressed nor sizing.
    QRectF HintRect() const;
    QString HintText() const;

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void KeyDown(int& key, QChar& keyChar, Fmx::TShiftState shift) override;
    void KeyUp(int& key, QChar& keyChar, Fmx::TShiftState shift) override;

    // The grip rectangles of the page's shell in local coordinates, each
    // grown by the grip allowance: corner, right and bottom (empty when the
    // page has no such grip).
    struct TGripRects {
        QRectF Corner;
        QRectF Right;
        QRectF Bottom;
    };
    TGripRects GripRects() const;

protected:
    float GetGripSize2() const override;
    bool HitTestGrips() override;
    void UpdateHotGrips(const QPointF& point) override;
    void SetControlSize(const QPointF& size) override;
    void Paint(Fmx::TCanvas& canvas) override;
    qreal UpdateRectMargin() const override;

private:
    bool ShouldGrow(const QPointF& local) const;
    void StartGrowing();
    void StopGrowing();
    void GrowTick();
    void ApplyPoint(const QPointF& local);
    // Ends the drag: hides the sizer and gives the keys back to whoever had
    // them before the press.
    void Finish();
    void Cancel();

    TVellPageWorker& FPageWorker;
    Rtl::TScheduler::TCallId FGrowCall = 0;
    QPointF FMouseMovePos;
    // Where the press lay from the grabbed edges, so the edge keeps that
    // distance from the pointer instead of jumping to it.
    QPointF FGrabOffset;
    bool FCtrlPress = false;
    // Took the keys at the press (Escape cancels the drag).
    Fmx::TControl* FFocusBefore = nullptr;
    std::weak_ptr<const void> FFocusBeforeLife;
};
