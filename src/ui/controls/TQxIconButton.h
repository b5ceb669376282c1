#pragma once
// A flat button with an icon beside its caption. The background fades to the
// hover colour while the pointer is over it or it has the focus; with
// AutoSize it sizes itself to its content along the free dimensions of its
// alignment. A non-zero ModalResult closes the dialog that holds it.
#include "ui/controls/QxTypes.h"
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TControlTypes.h"

#include <QImage>
#include <QWidget>

class QVariantAnimation;

enum class TQxIconPostion { ipLeft, ipRight };

class TQxIconButton : public QWidget {
public:
    // Around the content, and between icon and caption.
    static constexpr int ContentMargin = 6;
    static constexpr int IconGap = 3;

    explicit TQxIconButton(QWidget* parent = nullptr);

    QImage Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& value);
    bool IconVisible() const { return FIconVisible; }
    void SetIconVisible(bool value);
    QString Text() const { return FText; }
    void SetText(const QString& value);
    qreal Radius() const { return FRadius; }
    void SetRadius(qreal value);
    qreal BitmapSize() const { return FBitmapSize; }
    void SetBitmapSize(qreal value);
    Fmx::TAlphaColor HoverColor() const { return FHoverColor; }
    void SetHoverColor(Fmx::TAlphaColor value) { FHoverColor = value; }
    Fmx::TAlphaColor FillColor() const { return FFillColor; }
    void SetFillColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor StrokeColor() const { return FStrokeColor; }
    void SetStrokeColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor TextColor() const { return FTextColor; }
    void SetTextColor(Fmx::TAlphaColor value);
    qreal TextSize() const { return FTextSize; }
    void SetTextSize(qreal value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int value) { FModalResult = value; }
    Qt::Edges Sides() const { return FSides; }
    void SetSides(Qt::Edges value);
    TQxIconPostion IconPosition() const { return FIconPosition; }
    void SetIconPosition(TQxIconPostion value);
    // How the holder docks the button; decides which dimensions AutoSize may change.
    Fmx::TAlignLayout Align() const { return FAlign; }
    void SetAlign(Fmx::TAlignLayout value);

    void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }
    // The colour the background shows now, mid-fade included.
    QColor CurrentFill() const { return FCurrentFill; }
    // The colour the running or last fade goes to.
    QColor FadeTarget() const;
    void FinishFade();

    QImage MakeScreenshotWithNotScenceScale();
    QImage MakeScreenshotScaleSize(const QSize& size);
    QSize sizeHint() const override;
    // The size the content asks for, both dimensions.
    QSize ContentSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fit();
    void FadeTo(const QColor& from, const QColor& to);
    void Click(bool applyModalResult);
    QRectF ContentRect() const;
    QRectF IconRect() const;
    QRectF TextRect() const;
    QFont CaptionFont() const;

    qreal FRadius = 0;
    QString FText = QStringLiteral("Button");
    QImage FBitmap;
    qreal FBitmapSize = 16;
    Fmx::TAlphaColor FFillColor = 0x00000000;
    Fmx::TAlphaColor FHoverColor = 0xFFF0F0F0;
    Fmx::TAlphaColor FStrokeColor = 0xFF000000;
    Fmx::TAlphaColor FTextColor = 0xFF000000;
    qreal FTextSize = 12;
    QVariantAnimation* FAnimate = nullptr;
    QColor FCurrentFill;
    bool FAutoSize = false;
    bool FIconVisible = true;
    int FModalResult = 0;
    TQxIconPostion FIconPosition = TQxIconPostion::ipLeft;
    Qt::Edges FSides = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    Fmx::TAlignLayout FAlign = Fmx::TAlignLayout::None;
    bool FPressed = false;
    TNotifyEvent FOnClick;
};
