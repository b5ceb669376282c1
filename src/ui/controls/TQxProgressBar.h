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

    // The share done, 0 to 100; a value outside is brought within.
    qreal Value() const { return FValue; }
    void SetValue(qreal value);
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

    static constexpr qreal MaxValue = 100;
    static constexpr Fmx::TAlphaColor BorderColor = 0xFF41C7D6;
    static constexpr Fmx::TAlphaColor ProgressColor = 0xFFFACF4E;
    static constexpr Fmx::TAlphaColor ValueColor = 0xFFFFFFFF;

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
    TNotifyEvent FOnChange;
    QString FPercentText;
    int FBarWidth = 0;
};
