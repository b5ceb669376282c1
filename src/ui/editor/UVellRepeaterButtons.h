#pragma once
// The small buttons beside a selected repeater: one that adds a row or a
// column (TAppendBtn), and one on the pressed cell that takes it out of the
// mirroring or puts it back (TDetachedBtn).
#include "platform/fmx/TControl.h"
#include "model/components/core/UVellTypes.h"

#include <functional>

class TVellRepeaterItem;

class TAppendBtn : public Fmx::TControl {
public:
    static constexpr qreal Long = 40;
    static constexpr qreal Short = 12;

    TAppendBtn();
    // SmVert adds a row (a tab below, pointing down), SmHori a column.
    TComSizeMode Mode() const { return FMode; }
    void SetMode(TComSizeMode mode);

    std::function<void(TComSizeMode mode)> OnAppend;

    void Click() override;
    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    void DoMouseEnter() override { Fmx::TControl::DoMouseEnter(); Repaint(); }
    void DoMouseLeave() override { Fmx::TControl::DoMouseLeave(); Repaint(); }

private:
    TComSizeMode FMode = TComSizeMode::SmVert;
    bool FPressed = false;
};

class TDetachedBtn : public Fmx::TControl {
public:
    static constexpr qreal Side = 12;

    TDetachedBtn();
    ~TDetachedBtn() override;

    bool IsDetached() const { return FIsDetached; }
    void SetIsDetached(bool value);
    TVellRepeaterItem* Com() const { return FCom; }
    // Follows the cell while it lives and shows its state.
    void SetCom(TVellRepeaterItem* cell);

    // Asked to toggle the cell; the owner records the change.
    std::function<void(TVellRepeaterItem& cell, bool detach)> OnToggle;
    // Whether the frame is pressed: nothing is drawn then.
    std::function<bool()> IsFramePressed;

    void Click() override;

    static QString SeparateText();
    static QString RestoreText();

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    void DoMouseEnter() override { Fmx::TControl::DoMouseEnter(); Repaint(); }
    void DoMouseLeave() override { Fmx::TControl::DoMouseLeave(); Repaint(); }

private:
    void DropCom();

    bool FIsDetached = false;
    TVellRepeaterItem* FCom = nullptr;
    int FComNotify = 0;
};
