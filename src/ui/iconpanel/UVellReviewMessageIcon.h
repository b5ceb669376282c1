#pragma once
// An image button that can blink its image to draw attention: shown for one
// interval, hidden for the next (the blink the window's avatar button uses
// while an important notice is unread).
#include "ui/controls/TQXSpeedButton.h"
#include "ui/iconpanel/UImageBlinker.h"

#include <QObject>
#include <QPointer>

enum class TPlayMode { PmNone, PmUser, PmReview };

class TVellReviewMessageIcon : public TQXSpeedButton, private IImageBlinkTarget {
public:
    explicit TVellReviewMessageIcon(QWidget* parent = nullptr);
    ~TVellReviewMessageIcon() override;

    int Interval() const { return FBlinker.Interval(); }
    void SetInterval(int ms) { FBlinker.SetInterval(ms); }
    // The still image; shown at once, also while blinking.
    void SetIconBmp(const QImage& value);
    const QImage& IconBmp() const { return FIconBmp; }
    void Play();
    // Ends with the image shown and the mode back to PmNone.
    void Stop();
    bool IsPlay() const { return FBlinker.IsPlay(); }
    TPlayMode PlayMode() const { return FPlayMode; }
    void SetPlayMode(TPlayMode value) { FPlayMode = value; }
    QObject* Data() const { return FData; }
    void SetData(QObject* value) { FData = value; }
    // Whether the image shows now.
    bool ImageShown() const { return !Bitmap().isNull(); }

private:
    void ShowBlinkImage(bool shown) override;

    QImage FIconBmp;
    TPlayMode FPlayMode = TPlayMode::PmNone;
    QPointer<QObject> FData;
    TImageBlinker FBlinker{*this};
};
