/*
 * FBlinker decides when the image shows, and ShowBlinkImage swaps the button's bitmap between
 * FIconBmp and a null image.
 */
#include "ui/iconpanel/UVellReviewMessageIcon.h"

TVellReviewMessageIcon::TVellReviewMessageIcon(QWidget* parent) : TQXSpeedButton(parent) {}

TVellReviewMessageIcon::~TVellReviewMessageIcon() = default;

void TVellReviewMessageIcon::Play()
{
    FBlinker.Play();
}

void TVellReviewMessageIcon::SetIconBmp(const QImage& value)
{
    // Stored first, because ShowNow hands FIconBmp to the button at once.
    FIconBmp = value;
    FBlinker.ShowNow();
}

void TVellReviewMessageIcon::Stop()
{
    FPlayMode = TPlayMode::PmNone;
    FBlinker.Stop();
}

void TVellReviewMessageIcon::ShowBlinkImage(bool shown)
{
    SetBitmap(shown ? FIconBmp : QImage());
    update();
}
