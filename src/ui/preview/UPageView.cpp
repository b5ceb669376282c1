/*
 * Plays a page change with two stacked pictures, the old page's and the new page's. Skip resets
 * the state and calls Run, at once or through the scheduler; Run starts both pictures, and each
 * reports back through OnAniFinished. PictureFinished counts the reports, and the second one ends
 * the run and fires OnPageSkiped. The bitmaps have to be set for anything to show, since a picture
 * without one paints nothing.
 */
#include "ui/preview/UPageView.h"

#include "platform/fmx/TCanvas.h"
#include "model/interactions/UAnimate.h"

#include <algorithm>

namespace {

using A = TVellLinkAnimateType;

} // namespace

void TPreviewImg::SetBitmap(const QImage& value)
{
    FBitmap = value;
    Repaint();
}

void TPreviewImg::Clear()
{
    FBitmap = QImage();
    Repaint();
}

void TPreviewImg::Stop()
{
    TAniUtil::StopAnimations(*this);
}

void TPreviewImg::Finished()
{
    if (OnAniFinished)
        OnAniFinished(this);
}

// Picks the property to animate and its two ends from the type. With a width of 400, AmPushLeft
// takes the old picture from 0 to -400 while the new one comes from 400 to 0. A type not listed
// leaves the property name empty and finishes at once.
void TPreviewImg::Start(TVellLinkAnimateType aniType, int durationMs, bool isTarget)
{
    const qreal W = Width(), H = Height();
    QString property;
    double from = 0, to = 0;
    switch (aniType) {
    case A::AmPushLeft: case A::AmSlideLeft:
        property = QStringLiteral("Position.X");
        from = isTarget ? W : 0;
        to = isTarget ? 0 : -W;
        break;
    case A::AmPushRight: case A::AmSlideRight:
        property = QStringLiteral("Position.X");
        from = isTarget ? -W : 0;
        to = isTarget ? 0 : W;
        break;
    case A::AmPushUp: case A::AmSlideUp:
        property = QStringLiteral("Position.Y");
        from = isTarget ? H : 0;
        to = isTarget ? 0 : -H;
        break;
    case A::AmPushDown: case A::AmSlideDown:
        property = QStringLiteral("Position.Y");
        from = isTarget ? -H : 0;
        to = isTarget ? 0 : H;
        break;
    case A::AmFade:
        property = QStringLiteral("Opacity");
        from = isTarget ? 0 : 1;
        to = isTarget ? 1 : 0;
        break;
    default:
        break;
    }
    const bool slide = aniType == A::AmSlideLeft || aniType == A::AmSlideRight || aniType == A::AmSlideUp
                    || aniType == A::AmSlideDown;
    // The old page stays where it is under a slide.
    if (property.isEmpty() || (slide && !isTarget)) {
        Finished();
        return;
    }
    // The animation is given only its end value, so the start has to be set on the picture first.
    if (property == QLatin1String("Position.X"))
        SetPosition(QPointF(from, Position().y()));
    else if (property == QLatin1String("Position.Y"))
        SetPosition(QPointF(Position().x(), from));
    else
        SetOpacity(from);
    TAniUtil::AnimateProperty(*this, property, durationMs, to, [this] { Finished(); });
}

void TPreviewImg::Paint(Fmx::TCanvas& canvas)
{
    if (Width() <= 0 || Height() <= 0 || FBitmap.isNull())
        return;
    // The smaller ratio keeps the source inside the bitmap: an 800x600 bitmap in a 400x200 picture
    // gives min(2, 3) = 2 and a source of 800x400, so the lowest 200 rows are left out.
    const qreal ratio = std::min(FBitmap.width() / Width(), FBitmap.height() / Height());
    const QRectF source(0, 0, Width() * ratio, Height() * ratio);
    canvas.DrawBitmap(FBitmap, source, LocalRect(), float(AbsoluteOpacity()), false);
}

TPageView::TPageView()
{
    SetClipChildren(true);
    FCurrentImg = &Add<TPreviewImg>();
    FNextImg = &Add<TPreviewImg>();
    FNextImg->SetVisible(false);
}

TPageView::~TPageView()
{
    Stop();
}

void TPageView::SetBounds(qreal x, qreal y, qreal width, qreal height)
{
    Fmx::TControl::SetBounds(x, y, width, height);
    for (TPreviewImg* img : {FCurrentImg, FNextImg}) {
        if (!img)
            continue;
        img->SetSize(QSizeF(width, height));
        img->SetClipChildren(true);
    }
}

void TPageView::Clear()
{
    FCurrentImg->Clear();
    FNextImg->Clear();
    // A push leaves the old picture outside the view and a fade leaves it transparent; both are
    // undone for the next run.
    FCurrentImg->SetPosition(QPointF(0, 0));
    FCurrentImg->SetOpacity(1);
    FNextImg->SetVisible(false);
}

void TPageView::Stop()
{
    if (FCurrentImg)
        FCurrentImg->Stop();
    if (FNextImg)
        FNextImg->Stop();
    Rtl::TScheduler::Instance().Cancel(FDelayTimer);
    FDelayTimer = 0;
    FPlaying = false;
}

void TPageView::Skip(TVellLinkAnimateType aniType, int durationMs, int delayMs)
{
    // Ends an earlier run first, so its pending delay cannot start a second Run during this one.
    Stop();
    FAniCount = 0;
    FAniType = aniType;
    FDuration = durationMs;
    FDelay = delayMs;
    FPlaying = true;
    FCurrentImg->OnAniFinished = [this](TPreviewImg*) { PictureFinished(); };
    FNextImg->OnAniFinished = [this](TPreviewImg*) { PictureFinished(); };
    if (delayMs > 0)
        FDelayTimer = Rtl::TScheduler::Instance().CallLater(delayMs, [this] {
            FDelayTimer = 0;
            Run();
        }, this);
    else
        Run();
}

void TPageView::Run()
{
    FNextImg->SetVisible(true);
    FCurrentImg->SetVisible(true);
    // The new picture must lie on top, or a slide would arrive behind the old page.
    FNextImg->BringToFront();
    FCurrentImg->Start(FAniType, FDuration, false);
    FNextImg->Start(FAniType, FDuration, true);
}

void TPageView::PictureFinished()
{
    // In a slide the old picture reports at once (1) and the new one on arrival (2). For a type
    // without an animation both report inside Run, so with no delay OnPageSkiped comes before Skip
    // returns.
    if (++FAniCount != 2)
        return;
    // Cleared before the event, so a handler that calls Skip again keeps the new run's flag.
    FPlaying = false;
    if (OnPageSkiped)
        OnPageSkiped(this);
}
