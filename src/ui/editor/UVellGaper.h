#pragma once
// The handle over one gap of the selected repeater while the user drags it:
// the far edge of a cell moves the whole handle (the cell grows or shrinks),
// the near edge of the next cell sizes it (the gap changes). On release the
// result goes to the repeater through the page worker as one undo step; a
// release without movement records nothing. The handle holds the repeater
// only while it lives.
#include "model/components/kinds/containers/UVellRepeaterGaps.h"
#include "model/components/core/USizeMoveControl.h"

#include <functional>

class TVellPageWorker;
class TVellRepeater;

class TGaper : public TSizeMoveControl {
public:
    TGaper();
    ~TGaper() override;

    void SetWorker(TVellPageWorker* worker) { FWorker = worker; }
    // Resets the handle and remembers the repeater's gaps.
    void Init(float vertGap, float horiGap);
    // Places the handle over a gap (hidden until pressed); gmNone resets it.
    void UpdateBounds(const TGapHit& hit);
    TGaperMode Mode() const { return FHit.Mode; }
    TGaperDownMode DownPos() const { return FHit.DownPos; }
    TVellRepeater* RepeaterObj() const { return FRepeater; }
    void SetRepeaterObj(TVellRepeater* repeater);
    void ShowSelf();
    void HideSelf();
    // A press the frame hands on (handle coordinates); true when it took
    // one of the handle's edges.
    bool DispatchMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y);
    float HoriGap() const { return FHoriGap; }
    float VertGap() const { return FVertGap; }

    // After a drag on a live repeater, changed or not.
    std::function<void()> OnChanged;

    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    qreal UpdateRectMargin() const override { return 50; }
    float GetGripSize2() const override;
    bool HitTestGrips() override;
    void UpdateHotGrips(const QPointF& point) override;

private:
    bool IsCellEdge() const
    {
        return FHit.DownPos == TGaperDownMode::dpLeft || FHit.DownPos == TGaperDownMode::dpTop;
    }
    bool Horizontal() const { return FHit.Mode == TGaperMode::gmHori; }
    // The drag step in the parent's coordinates.
    void DragTo(const QPointF& inParent);
    void Finish(const QPointF& local);
    void DropRepeater();

    TVellPageWorker* FWorker = nullptr;
    TGapHit FHit;
    float FVertGap = 0;
    float FHoriGap = 0;
    QPointF FOldPos;
    // Where the press took the handle, in the parent's coordinates.
    QPointF FDownInParent;
    QPointF FDownHandlePos;
    QSizeF FDownHandleSize;
    bool FPressed = false;
    TVellRepeater* FRepeater = nullptr;
    int FRepeaterNotify = 0;
};
