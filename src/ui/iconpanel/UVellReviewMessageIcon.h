#pragma once
// An image button that can blink its image to draw attention (the main
// window's avatar button while unread notices wait): shown for one interval,
// hidden for the next.
#include "ui/controls/TQXSpeedButton.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <QObject>
#include <QPointer>

enum class TPlayMode { PmNone, PmUser, PmReview };

class TVellReviewMessageIcon : public TQXSpeedButton {
public:
    explicit TVellReviewMessageIcon(QWidget* parent = nullptr);
    ~TVellReviewMessageIcon() override;

    int Interval() const { return FInterval; }
    void SetInterval(int ms) { FInterval = ms; }
    // The still image; shown at once, also while blinking.
    void SetIconBmp(const QImage& value);
    const QImage& IconBmp() const { return FIconBmp; }
    void Play();
    // Ends with the image shown and the mode back to PmNone.
    void Stop();
    bool IsPlay() const { return FIsPlay; }
    TPlayMode PlayMode() const { return FPlayMode; }
    void SetPlayMode(TPlayMode value) { FPlayMode = value; }
    QObject* Data() const { return FData; }
    void SetData(QObject* value) { FData = value; }
    // Whether the image shows now.
    bool ImageShown() const { return !Bitmap().isNull(); }

private:
    void ShowStill();
    void BlinkStep();
    void ScheduleStep();

    QImage FIconBmp;
    int FInterval = 600;
    bool FIsPlay = false;
    TPlayMode FPlayMode = TPlayMode::PmNone;
    QPointer<QObject> FData;
    Rtl::TScheduler::TCallId FStep = 0;
    Rtl::TFreeNotifier FLife;
};
