#pragma once
// A short dark message in the middle of the active window that fades out by
// itself. Several may be shown at once; each frees itself when it has faded.
#include "platform/rtl/TScheduler.h"

#include <QWidget>

#include <memory>

namespace Fmx {
class TFloatAnimation;
}

class TToast : public QWidget {
public:
    static constexpr int DefaultDuration = 1200;
    static constexpr int FadeMs = 1000;

    // Shows text on the active modal window, else on the main window, for
    // duration milliseconds (0: the default) before it fades. Returns the
    // toast, or nullptr when there is no window to show it on.
    static TToast* ShowToast(const QString& text, bool isTextHoriCenter = true, int duration = 0);
    // Shows text on the given window, whether it has the focus or not.
    static TToast* ShowToastOn(QWidget* form, const QString& text, bool isTextHoriCenter = true, int duration = 0);

    TToast(QWidget* form, const QString& text, bool isTextHoriCenter, int duration);
    ~TToast() override;

    QString Text() const { return FText; }
    int Duration() const { return FDuration; }
    bool IsFading() const;
    // The opacity of the whole toast while it fades.
    qreal Opacity() const { return FOpacity; }
    // Starts the fade now (the timer firing, or a click).
    void StartFade();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitHeight();
    void CenterOnParent();
    QRect LabelRect() const;

    QString FText;
    bool FIsTextHoriCenter;
    int FDuration;
    qreal FOpacity = 1;
    Rtl::TScheduler::TCallId FTimer = 0;
    std::unique_ptr<Fmx::TFloatAnimation> FAni;
};
