#pragma once
// A flat progress bar with its percentage written across the middle.
#include "ui/controls/QxTypes.h"
#include "platform/fmx/TBrush.h"

#include <QWidget>

class TQxProgressBar : public QWidget {
public:
    // Between the frame and the bar.
    static constexpr int BarMargin = 1;

    explicit TQxProgressBar(QWidget* parent = nullptr);

    qreal Value() const { return FValue; }
    void SetValue(qreal value);
    qreal MaxValue() const { return FMaxValue; }
    void SetMaxValue(qreal value);
    qreal MinValue() const { return FMinValue; }
    void SetMinValue(qreal value);
    Fmx::TAlphaColor TrackColor() const { return FTrackColor; }
    void SetTrackColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor ProgressColor() const { return FProgressColor; }
    void SetProgressColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(Fmx::TAlphaColor value);
    bool BorderVisible() const { return FBorderVisible; }
    void SetBorderVisible(bool value);
    bool ShowValue() const { return FShowValue; }
    void SetShowValue(bool value);
    Fmx::TAlphaColor ValueColor() const { return FValueColor; }
    void SetValueColor(Fmx::TAlphaColor value);
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

    // What the control shows now.
    QString PercentText() const { return FPercentText; }
    int BarWidth() const { return FBarWidth; }

    // p as the percentage reads: up to two decimals, "0" when empty, then "%".
    static QString FormatPercent(qreal p);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ClampAndRedraw();
    void Redraw();

    qreal FValue = 0;
    qreal FMaxValue = 100;
    qreal FMinValue = 0;
    Fmx::TAlphaColor FBorderColor = 0xFF41C7D6;
    Fmx::TAlphaColor FProgressColor = 0xFFFACF4E;
    bool FBorderVisible = true;
    // Reaches the track only once written, so the track starts unfilled.
    Fmx::TAlphaColor FTrackColor = 0xFF41C7D6;
    bool FTrackFilled = false;
    TNotifyEvent FOnChange;
    bool FShowValue = true;
    Fmx::TAlphaColor FValueColor = 0xFFFFFFFF;
    QString FPercentText;
    int FBarWidth = 0;
};
