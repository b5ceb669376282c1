/*
 * Draws a flat button with an icon and a caption, sizes it to its content on request, and turns
 * clicks and Enter into calls of the handler. Setters that change how much room the content takes
 * go through Fit, which does nothing without FAutoSize. Pointer and focus events start a fade
 * whose steps write FCurrentFill, and paintEvent fills the background with that colour, not with
 * FFillColor.
 */
#include "ui/controls/TQxIconButton.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int FadeMilliseconds = 100;

// Alignments under which Fit may change the width; with the others, such as Top, the width stays
// as the holder set it. None and Scale are in the height list too, so both dimensions follow the
// content there.
bool LeavesWidthFree(Fmx::TAlignLayout align)
{
    using A = Fmx::TAlignLayout;
    switch (align) {
    case A::None: case A::Left: case A::Right: case A::MostLeft: case A::MostRight:
    case A::HorzCenter: case A::Horizontal: case A::Scale: case A::Fit: case A::FitLeft: case A::FitRight:
        return true;
    default:
        return false;
    }
}

bool LeavesHeightFree(Fmx::TAlignLayout align)
{
    using A = Fmx::TAlignLayout;
    switch (align) {
    case A::None: case A::Top: case A::Bottom: case A::MostTop: case A::MostBottom:
    case A::VertCenter: case A::Vertical: case A::Scale:
        return true;
    default:
        return false;
    }
}

} // namespace

TQxIconButton::TQxIconButton(QWidget* parent)
    : QWidget(parent)
    , FAnimate(new QVariantAnimation(this))
    , FCurrentFill(Fmx::AlphaColorToQColor(FFillColor))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    resize(80, 28);
    FAnimate->setDuration(FadeMilliseconds);
    connect(FAnimate, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        FCurrentFill = value.value<QColor>();
        update();
    });
}

void TQxIconButton::SetBitmap(const QImage& value)
{
    FBitmap = value;
    // A non-null image resets the icon size to its longer side in device-independent pixels: 64 by
    // 32 pixels at ratio 2 gives 32. A different size must therefore be set after the bitmap; a
    // null image leaves the size alone.
    if (!FBitmap.isNull()) {
        const QSizeF size = FBitmap.deviceIndependentSize();
        FBitmapSize = qMax(size.width(), size.height());
    }
    Fit();
    update();
}

void TQxIconButton::SetIconVisible(bool value)
{
    FIconVisible = value;
    Fit();
    update();
}

void TQxIconButton::SetText(const QString& value)
{
    FText = value;
    Fit();
    update();
}

void TQxIconButton::SetRadius(qreal value)
{
    FRadius = value;
    update();
}

void TQxIconButton::SetBitmapSize(qreal value)
{
    FBitmapSize = value;
    Fit();
    update();
}

void TQxIconButton::SetFillColor(Fmx::TAlphaColor value)
{
    FFillColor = value;
    // A running fade writes FCurrentFill at each step and would overwrite a colour set here, so it
    // is set directly only at rest.
    if (FAnimate->state() != QAbstractAnimation::Running)
        FCurrentFill = Fmx::AlphaColorToQColor(value);
    update();
}

void TQxIconButton::SetStrokeColor(Fmx::TAlphaColor value)
{
    FStrokeColor = value;
    update();
}

void TQxIconButton::SetTextColor(Fmx::TAlphaColor value)
{
    FTextColor = value;
    update();
}

void TQxIconButton::SetTextSize(qreal value)
{
    FTextSize = value;
    Fit();
    update();
}

void TQxIconButton::SetAutoSize(bool value)
{
    FAutoSize = value;
    Fit();
}

void TQxIconButton::SetSides(Qt::Edges value)
{
    FSides = value;
    update();
}

// Both positions take the same room, so a repaint is enough and no Fit is needed.
void TQxIconButton::SetIconPosition(TQxIconPostion value)
{
    FIconPosition = value;
    update();
}

void TQxIconButton::SetAlign(Fmx::TAlignLayout value)
{
    FAlign = value;
    Fit();
}

QFont TQxIconButton::CaptionFont() const
{
    QFont result = font();
    result.setPixelSize(qMax(1, qRound(FTextSize)));
    return result;
}

// Rounded up so that the caption is not cut: an advance of 40.3 beside an icon of 16 gives 12 +
// 40.3 + 16 + 3 + 1 = 72.3, so 73 wide. A visible icon takes its room even while no bitmap is set.
QSize TQxIconButton::ContentSize() const
{
    const QFontMetricsF metrics(CaptionFont());
    qreal w = 2 * ContentMargin + metrics.horizontalAdvance(FText);
    qreal h = metrics.height();
    if (FIconVisible) {
        w += FBitmapSize + IconGap + 1;
        h = qMax(h, FBitmapSize);
    }
    h += 2 * ContentMargin;
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

QSize TQxIconButton::sizeHint() const
{
    return FAutoSize ? ContentSize() : QSize(80, 28);
}

// The resize leads to resizeEvent, which calls this again; the cycle ends because a size that
// already fits is not set a second time.
void TQxIconButton::Fit()
{
    if (!FAutoSize)
        return;
    const QSize content = ContentSize();
    const int w = LeavesWidthFree(FAlign) ? content.width() : width();
    const int h = LeavesHeightFree(FAlign) ? content.height() : height();
    if (w != width() || h != height())
        resize(w, h);
    updateGeometry();
}

void TQxIconButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Fit();
}

QRectF TQxIconButton::ContentRect() const
{
    return QRectF(rect()).adjusted(ContentMargin, ContentMargin, -ContentMargin, -ContentMargin);
}

// A square of FBitmapSize, centred vertically. In an 80 by 28 button with an icon of 16 the
// content runs from 6 to 74, so a left icon starts at 6 and a right one at 58.
QRectF TQxIconButton::IconRect() const
{
    if (!FIconVisible)
        return {};
    const QRectF content = ContentRect();
    const qreal x = FIconPosition == TQxIconPostion::ipLeft ? content.left() : content.right() - FBitmapSize;
    return QRectF(x, content.center().y() - FBitmapSize / 2, FBitmapSize, FBitmapSize);
}

QRectF TQxIconButton::TextRect() const
{
    QRectF result = ContentRect();
    if (!FIconVisible)
        return result;
    if (FIconPosition == TQxIconPostion::ipLeft)
        result.setLeft(result.left() + FBitmapSize + IconGap);
    else
        result.setRight(result.right() - FBitmapSize - IconGap);
    return result;
}

void TQxIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath background;
    background.addRoundedRect(box, FRadius, FRadius);
    painter.fillPath(background, FCurrentFill);
    painter.setPen(QPen(Fmx::AlphaColorToQColor(FStrokeColor), 1));
    // The outline follows the rounded corners only when all four sides are on; a partial set is
    // drawn as straight lines over a background that stays rounded.
    if (FSides == (Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge)) {
        painter.drawPath(background);
    } else {
        if (FSides & Qt::LeftEdge) painter.drawLine(box.topLeft(), box.bottomLeft());
        if (FSides & Qt::TopEdge) painter.drawLine(box.topLeft(), box.topRight());
        if (FSides & Qt::RightEdge) painter.drawLine(box.topRight(), box.bottomRight());
        if (FSides & Qt::BottomEdge) painter.drawLine(box.bottomLeft(), box.bottomRight());
    }
    if (FIconVisible && !FBitmap.isNull()) {
        const QRectF icon = IconRect();
        QSizeF fitted = FBitmap.deviceIndependentSize().scaled(icon.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(icon.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), FBitmap);
    }
    painter.setFont(CaptionFont());
    painter.setPen(Fmx::AlphaColorToQColor(FTextColor));
    painter.drawText(TextRect(), Qt::AlignCenter | Qt::TextSingleLine, FText);
}

QColor TQxIconButton::FadeTarget() const
{
    return FAnimate->endValue().isValid() ? FAnimate->endValue().value<QColor>() : FCurrentFill;
}

// Jumping to the end time sends the end colour through valueChanged and stops the animation, so
// FCurrentFill is final on return.
void TQxIconButton::FinishFade()
{
    if (FAnimate->state() == QAbstractAnimation::Running)
        FAnimate->setCurrentTime(FAnimate->duration());
}

void TQxIconButton::FadeTo(const QColor& from, const QColor& to)
{
    // start() does nothing on a running animation, so the old fade must be stopped first for the
    // new one to run from its beginning.
    FAnimate->stop();
    FAnimate->setStartValue(from);
    FAnimate->setEndValue(to);
    FAnimate->start();
}

void TQxIconButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    FadeTo(Fmx::AlphaColorToQColor(FFillColor), Fmx::AlphaColorToQColor(FHoverColor));
}

void TQxIconButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    FadeTo(Fmx::AlphaColorToQColor(FHoverColor), Fmx::AlphaColorToQColor(FFillColor));
}

void TQxIconButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    FadeTo(Fmx::AlphaColorToQColor(FFillColor), Fmx::AlphaColorToQColor(FHoverColor));
}

void TQxIconButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    FadeTo(Fmx::AlphaColorToQColor(FHoverColor), Fmx::AlphaColorToQColor(FFillColor));
}

void TQxIconButton::mousePressEvent(QMouseEvent* event)
{
    FPressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TQxIconButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before FPressed is cleared. The left press must have begun here and the release
    // must lie inside, so dragging off the button cancels the click.
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        Click(true);
}

void TQxIconButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter only clicks; the holder decides what Return means for the dialog.
        Click(false);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The handler runs before FModalResult is read, so it can still change the result, or set it to 0
// to keep the dialog open. The nearest QDialog among the parents is then ended with it; without
// one nothing more happens.
void TQxIconButton::Click(bool applyModalResult)
{
    if (FOnClick)
        FOnClick(this);
    if (!applyModalResult || FModalResult == 0)
        return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(w)) {
            dialog->done(FModalResult);
            return;
        }
    }
}

// The image has one pixel per logical unit, whatever the screen's scale. DrawChildren alone leaves
// out the window background, so the area outside the rounded corners stays transparent.
QImage TQxIconButton::MakeScreenshotWithNotScenceScale()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage TQxIconButton::MakeScreenshotScaleSize(const QSize& size)
{
    return MakeScreenshotWithNotScenceScale().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
