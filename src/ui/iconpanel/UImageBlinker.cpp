/*
 * Each step toggles the image and books the next step, so one call is pending while playing, and
 * its id in FStep lets Stop and the destructor cancel it.
 */
#include "ui/iconpanel/UImageBlinker.h"

TImageBlinker::~TImageBlinker()
{
    Rtl::TScheduler::Instance().Cancel(FStep);
}

void TImageBlinker::Play()
{
    if (FIsPlay)
        return;
    FIsPlay = true;
    FStep = Rtl::TScheduler::Instance().CallLater(FInterval, [this] { Step(); }, &FLife);
}

void TImageBlinker::Stop()
{
    FIsPlay = false;
    Rtl::TScheduler::Instance().Cancel(FStep);
    ShowNow();
}

void TImageBlinker::ShowNow()
{
    FShown = true;
    FTarget.ShowBlinkImage(true);
}

void TImageBlinker::Step()
{
    if (!FIsPlay)
        return;
    // FShown is true at rest, so the first step hides.
    FShown = !FShown;
    FTarget.ShowBlinkImage(FShown);
    FStep = Rtl::TScheduler::Instance().CallLater(FInterval, [this] { Step(); }, &FLife);
}
