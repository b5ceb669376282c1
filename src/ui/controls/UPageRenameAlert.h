#pragma once
// A yellow bubble that says why a page name was refused. The caller parents,
// places and points it; it frees itself after a few seconds or on a click
// (hold it in a QPointer).
#include "ui/controls/UCalloutWidget.h"
#include "platform/rtl/TScheduler.h"

class TPageRenameAlert : public TCalloutWidget {
public:
    static constexpr int ShowMs = 3500;

    explicit TPageRenameAlert(QWidget* parent);
    ~TPageRenameAlert() override;

    // Shows the text, fitted, and starts the countdown.
    void ShowAlert(const QString& text);
    // Sizes the bubble to the text on one line.
    void MeasureText(const QString& text);
    // Frees the bubble now.
    void ReleaseAlert();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Rtl::TScheduler::TCallId FTimer = 0;
};
