#pragma once
// The buttons a single selected repeater shows around its selection frame:
// one below that adds a row, one at the right that adds a column, and one
// on the cell last pressed that detaches it or puts it back. While the
// mouse is held on the repeater none of them shows. The handle fills the
// frame; it takes no presses itself, its buttons do.
#include "platform/fmx/TControl.h"
#include "model/components/core/UVellTypes.h"

#include <functional>

class TAppendBtn;
class TDetachedBtn;
class TVellRepeater;
class TVellRepeaterItem;

class THander : public Fmx::TControl {
public:
    THander();
    ~THander() override;

    TVellRepeater* Com() const { return FCom; }
    // Follows the repeater while it lives; null hides the buttons.
    void SetCom(TVellRepeater* repeater);
    // A press on the repeater (after it found the pressed cell) and its
    // release.
    void Press();
    void Release();
    bool IsMouseDown() const { return FIsMouseDown; }

    TAppendBtn& VertBtn() const { return *FVertBtn; }
    TAppendBtn& HorBtn() const { return *FHorBtn; }
    TDetachedBtn& DetachedButton() const { return *FDetachedButton; }

    // A click on an append button: SmVert adds a row, SmHori a column.
    std::function<void(TComSizeMode mode)> OnDispatchHanderMode;

protected:
    void Resize() override;

private:
    void UpdateButtons();
    void PlaceDetachedButton();
    void DropCom();

    TVellRepeater* FCom = nullptr;
    int FComNotify = 0;
    TAppendBtn* FVertBtn = nullptr;
    TAppendBtn* FHorBtn = nullptr;
    TDetachedBtn* FDetachedButton = nullptr;
    bool FIsMouseDown = false;
};
