#pragma once
// One of the two handles of a page's scrolling band: a small tag pointing
// left at the page's right edge, dragged up and down. Its value is its
// vertical centre in page units; while pressed it shows that value beside it.
#include "platform/fmx/TPath.h"

#include <functional>

namespace Fmx {
class TText;
}
class TClipScrollWorker;

class TClipScrollControlPoint : public Fmx::TPath {
public:
    using TNotifyEvent = std::function<void(TClipScrollControlPoint* sender)>;

    // overlay decides how far the handle may go.
    explicit TClipScrollControlPoint(TClipScrollWorker* overlay);

    qreal Value() const { return Position().y() + Height() / 2; }
    void SetValue(qreal value);

    Fmx::TAlphaColor BorderColor() const { return FBorderColor; }
    Fmx::TAlphaColor Color() const { return FColor; }
    Fmx::TAlphaColor HoverColor() const { return FHoverColor; }
    Fmx::TAlphaColor DownColor() const { return FDownColor; }
    bool IsDrag() const { return FIsDrag; }
    Fmx::TText* Label() const { return FText; }
    // The label's text for the current value.
    void UpdateLabel();

    TNotifyEvent OnPressDown;
    TNotifyEvent OnPressUp;
    TNotifyEvent OnPressMove;

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

protected:
    void DoMouseEnter() override;
    void DoMouseLeave() override;

private:
    void SetFillColor(Fmx::TAlphaColor color);

    TClipScrollWorker* FOverlay;
    Fmx::TAlphaColor FBorderColor = 0xFFFF461F;
    Fmx::TAlphaColor FColor = 0x60FF461F;
    Fmx::TAlphaColor FHoverColor = 0xA0FF461F;
    Fmx::TAlphaColor FDownColor = 0xE0FF461F;
    bool FIsDrag = false;
    QPointF FOldPoint;
    Fmx::TText* FText = nullptr;
};
