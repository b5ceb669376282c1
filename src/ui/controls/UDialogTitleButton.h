#pragma once
// A flat image button of a dialog's title bar: a 16-pixel image centred, and
// a faint background of its colour while the mouse is over it.
#include "platform/fmx/TBrush.h"

#include <QAbstractButton>
#include <QImage>

class TDialogTitleButton : public QAbstractButton {
public:
    explicit TDialogTitleButton(QWidget* parent = nullptr);

    void SetImage(const QImage& image);
    const QImage& Image() const { return FImage; }
    void SetBackgroundColor(Fmx::TAlphaColor color);
    // The strength of the background while hovered (0.1 by default).
    void SetHoverAlpha(qreal alpha) { FHoverAlpha = alpha; }

    QSize sizeHint() const override { return {26, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage FImage;
    Fmx::TAlphaColor FBackground = 0xFF606060;
    qreal FHoverAlpha = 0.1;
    bool FHovered = false;
};
