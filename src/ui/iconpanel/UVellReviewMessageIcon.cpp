#include "ui/iconpanel/UVellReviewMessageIcon.h"

TVellReviewMessageIcon::TVellReviewMessageIcon(QWidget* parent) : TQXSpeedButton(parent) {}

TVellReviewMessageIcon::~TVellReviewMessageIcon()
{
    Rtl::TScheduler::Instance().Cancel(FStep);
}

void TVellReviewMessageIcon::SetIconBmp(const QImage& value)
{
    FIconBmp = value;
    ShowStill();
}

void TVellReviewMessageIcon::ShowStill()
{
    SetBitmap(FIconBmp);
    update();
}

void TVellReviewMessageIcon::Play()
{
    if (FIsPlay)
        return;
    FIsPlay = true;
    ScheduleStep();
}

void TVellReviewMessageIcon::Stop()
{
    FPlayMode = TPlayMode::PmNone;
    FIsPlay = false;
    Rtl::TScheduler::Instance().Cancel(FStep);
    ShowStill();
}

void TVellReviewMessageIcon::ScheduleStep()
{
    FStep = Rtl::TScheduler::Instance().CallLater(FInterval, [this] { BlinkStep(); }, &FLife);
}

void TVellReviewMessageIcon::BlinkStep()
{
    if (!FIsPlay)
        return;
    if (ImageShown())
        SetBitmap(QImage());
    else
        ShowStill();
    update();
    ScheduleStep();
}
