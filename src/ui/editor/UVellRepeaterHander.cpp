/*
 * Shows up to three small buttons around the frame of one repeater and passes their clicks on.
 * SetCom takes the repeater and registers a free notification, so the pointer turns null when the
 * repeater dies. Press and Release bracket a mouse hold; these, SetCom and Resize end in
 * UpdateButtons, which works out visibility afresh from the repeater, its layout, its pressed cell
 * and the hold.
 */
#include "ui/editor/UVellRepeaterHander.h"

#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/containers/UVellRepeaterGaps.h"
#include "ui/editor/UVellRepeaterButtons.h"

#include <cmath>

THander::THander()
{
    SetName(QStringLiteral("RepeaterHander"));
    SetHitTest(false);
    SetVisible(false);
    FVertBtn = &Add<TAppendBtn>();
    FVertBtn->SetMode(TComSizeMode::SmVert);
    FHorBtn = &Add<TAppendBtn>();
    FHorBtn->SetMode(TComSizeMode::SmHori);
    FDetachedButton = &Add<TDetachedBtn>();
    FDetachedButton->IsFramePressed = [this] { return FIsMouseDown; };
    for (TAppendBtn* button : {FVertBtn, FHorBtn})
        button->OnAppend = [this](TComSizeMode mode) {
            if (FCom && OnDispatchHanderMode)
                OnDispatchHanderMode(mode);
        };
    UpdateButtons();
}

THander::~THander()
{
    NotifyFreeing();
    DropCom();
}

void THander::SetCom(TVellRepeater* repeater)
{
    if (repeater != FCom) {
        DropCom();
        FCom = repeater;
        if (FCom)
            FComNotify = FCom->AddFreeNotify([this](Rtl::TFreeNotifier*) {
                // The repeater is already being freed, so the registration is just forgotten here;
                // RemoveFreeNotify belongs to DropCom, for a repeater that lives on.
                FCom = nullptr;
                FComNotify = 0;
                FDetachedButton->SetCom(nullptr);
                UpdateButtons();
            });
        FDetachedButton->SetCom(nullptr);
    }
    UpdateButtons();
}

void THander::DropCom()
{
    if (FCom && FComNotify)
        FCom->RemoveFreeNotify(FComNotify);
    FCom = nullptr;
    FComNotify = 0;
}

void THander::Press()
{
    FIsMouseDown = true;
    // Cleared first, so a press that found no cell leaves the button without one and UpdateButtons
    // keeps it hidden.
    FDetachedButton->SetCom(nullptr);
    if (FCom && FCom->DownItem()) {
        PlaceDetachedButton();
        FDetachedButton->SetCom(FCom->DownItem());
    }
    UpdateButtons();
}

void THander::Release()
{
    FIsMouseDown = false;
    UpdateButtons();
}

void THander::UpdateButtons()
{
    const bool shown = FCom && !FIsMouseDown;
    const TRepeatLayout layout = FCom ? FCom->RepeatLayout() : TRepeatLayout::rlTile;
    FVertBtn->SetVisible(shown && layout != TRepeatLayout::rlHori);
    FHorBtn->SetVisible(shown && layout != TRepeatLayout::rlVert);
    const bool inside = Parent() && Parent()->LocalRect().contains(FDetachedButton->Position());
    // The calls on FCom are guarded by shown, which is false without a repeater.
    FDetachedButton->SetVisible(shown && FCom->DownItem() && FDetachedButton->Com() && inside);
    Repaint();
}

void THander::Resize()
{
    Fmx::TControl::Resize();
    const qreal w = Width(), h = Height();
    // Centred below the frame with a gap of 4: a frame 200 wide and a button 40 wide give x = 80.
    FVertBtn->SetPosition(QPointF(std::round((w - FVertBtn->Width()) / 2), h + 4));
    FHorBtn->SetPosition(QPointF(w + 4, std::round((h - FHorBtn->Height()) / 2)));
    PlaceDetachedButton();
    UpdateButtons();
}

void THander::PlaceDetachedButton()
{
    if (!FCom || !FCom->DownItem())
        return;
    const qreal parentWidth = Parent() ? Parent()->Width() : Width();
    FDetachedButton->SetPosition(TRepeaterGaps::DetachButtonPos(FCom->DownItem()->BoundsRect(),
                                                                float(FDetachedButton->Width()), float(FCom->Width()),
                                                                float(parentWidth)));
}
