#include "ui/controls/TQXSpeedButton.h"

#include "ui/controls/UPopupPlacement.h"
#include "ui/controls/UCalloutWidget.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

TQXSpeedButton::TQXSpeedButton(QWidget* parent) : QWidget(parent)
{
    resize(24, 24);
    setFocusPolicy(Qt::NoFocus);
}

TQXSpeedButton::~TQXSpeedButton() = default;

// ---- properties

void TQXSpeedButton::SetDropDownMenu(QMenu* value)
{
    FDropDownMenu = value;
    update();
}

void TQXSpeedButton::SetDropDownPopup(QWidget* value)
{
    FDropDownPopup = value;
}

void TQXSpeedButton::SetBitmap(const QImage& value)
{
    FBitmap = value.copy();
    update();
}

void TQXSpeedButton::SetCheckBitmap(const QImage& value)
{
    if (value.isNull())
        return;
    FCheckBitmap = value.copy();
    update();
}

#define PLV_REPAINTING_SETTER(Name, Type, Field) \
    void TQXSpeedButton::Set##Name(Type value)   \
    {                                            \
        Field = value;                           \
        update();                                \
    }

PLV_REPAINTING_SETTER(ArrowColor, Fmx::TAlphaColor, FArrowColor)
PLV_REPAINTING_SETTER(BackgroundColor, Fmx::TAlphaColor, FBackgroundColor)
PLV_REPAINTING_SETTER(CheckedColor, Fmx::TAlphaColor, FCheckedColor)
PLV_REPAINTING_SETTER(BorderColor, Fmx::TAlphaColor, FBorderColor)
PLV_REPAINTING_SETTER(ArrowVisible, bool, FArrowVisible)
PLV_REPAINTING_SETTER(BorderVisible, bool, FBorderVisible)
PLV_REPAINTING_SETTER(CheckedBorderVisible, bool, FCheckedBorderVisible)
PLV_REPAINTING_SETTER(BitmapSize, int, FBitmapSize)
PLV_REPAINTING_SETTER(HoverAlpha, float, FHoverAlpha)
#undef PLV_REPAINTING_SETTER

void TQXSpeedButton::SetCanChecked(bool value)
{
    FCanChecked = value;
    FIsChecked = false;
}

// ---- highlight colours

Fmx::TAlphaColor TQXSpeedButton::BackgroundWithAlpha(double alpha) const
{
    const auto a = Fmx::TAlphaColor(std::nearbyint(std::clamp(alpha, 0.0, 1.0) * 255));
    return (a << 24) | (FBackgroundColor & 0x00FFFFFF);
}

Fmx::TAlphaColor TQXSpeedButton::RestingColor() const
{
    return FIsChecked ? BackgroundWithAlpha(0.1) : 0x00000000;
}

void TQXSpeedButton::SetDrawColor(Fmx::TAlphaColor color)
{
    FDrawBackgroundColor = color;
    update();
}

void TQXSpeedButton::enterEvent(QEnterEvent* event)
{
    SetDrawColor(BackgroundWithAlpha(FHoverAlpha));
    QWidget::enterEvent(event);
}

void TQXSpeedButton::leaveEvent(QEvent* event)
{
    SetDrawColor(RestingColor());
    QWidget::leaveEvent(event);
}

void TQXSpeedButton::mousePressEvent(QMouseEvent* event)
{
    SetDrawColor(BackgroundWithAlpha(0.2));
    event->accept();
}

void TQXSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!FCanChecked)
        OpenDropDown();
    if (rect().contains(event->position().toPoint())) {
        SetDrawColor(BackgroundWithAlpha(0.1));
        if (FCanChecked)
            SetIsChecked(!FIsChecked);
    } else {
        SetDrawColor(RestingColor());
    }
    event->accept();
}

void TQXSpeedButton::OpenDropDown()
{
    const QPoint below = mapToGlobal(QPoint(0, height()));
    if (FDropDownPopup) {
        PopupPlacement::PlaceBeside(*FDropDownPopup, *this, TPopupSide::Below);
        FDropDownPopup->show();
    } else if (FDropDownMenu) {
        FDropDownMenu->popup(below);
    }
}

// ---- check request

bool TQXSpeedButton::HasSiblingOfOtherGroup() const
{
    if (!parentWidget())
        return false;
    for (auto* sibling : parentWidget()->findChildren<TQXSpeedButton*>(Qt::FindDirectChildrenOnly))
        if (sibling != this && sibling->FGroupIndex != FGroupIndex)
            return true;
    return false;
}

bool TQXSpeedButton::ApplyCheck(bool value)
{
    bool newValue = FIsChecked;
    if (FGroupIndex == -1 || value)
        newValue = value;
    else if (FForceFalseChecked) {
        FForceFalseChecked = false;
        newValue = false;
    } else if (HasSiblingOfOtherGroup())
        newValue = false;
    if (newValue == FIsChecked)
        return false;
    FIsChecked = newValue;
    FDrawBackgroundColor = RestingColor();
    update();
    return true;
}

void TQXSpeedButton::UncheckGroupSiblings()
{
    if (!parentWidget())
        return;
    for (auto* sibling : parentWidget()->findChildren<TQXSpeedButton*>(Qt::FindDirectChildrenOnly)) {
        if (sibling == this || sibling->FGroupIndex != FGroupIndex)
            continue;
        sibling->FForceFalseChecked = true;
        sibling->ApplyCheck(false);
        sibling->FForceFalseChecked = false;
    }
}

void TQXSpeedButton::SetIsChecked(bool value)
{
    if (!FCanChecked)
        return;
    ApplyCheck(value);
    if (FGroupIndex != -1 && FIsChecked)
        UncheckGroupSiblings();
    if (FOnCheckChanged)
        FOnCheckChanged(this);
}

// ---- call-out

void TQXSpeedButton::SetCalloutPanel(TCalloutWidget* value)
{
    FCalloutPanel = value;
    if (value)
        RefreshPanelCalloutOffset();
}

void TQXSpeedButton::RefreshPanelCalloutOffset()
{
    if (!FCalloutPanel)
        return;
    const auto position = FCalloutPanel->CalloutPosition();
    const bool horizontalSide =
        position == Fmx::TCalloutPosition::Top || position == Fmx::TCalloutPosition::Bottom;
    const QPoint anchor = horizontalSide ? QPoint(width() / 2, 0) : QPoint(0, height() / 2);
    // The offset counts from the bubble's corner, which sits inside the
    // widget by the shadow's reach.
    const QPoint bubbleOrigin = FCalloutPanel->BubbleGeometry().topLeft() - FCalloutPanel->pos();
    const QPoint local = FCalloutPanel->mapFromGlobal(mapToGlobal(anchor)) - bubbleOrigin;
    const qreal half = FCalloutPanel->CalloutWidth() / 2;
    FCalloutPanel->SetCalloutOffset((horizontalSide ? local.x() : local.y()) - half);
}

void TQXSpeedButton::SetBounds(int x, int y, int width, int height)
{
    setGeometry(x, y, width, height);
    RefreshPanelCalloutOffset();
}

void TQXSpeedButton::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    RefreshPanelCalloutOffset();
}

void TQXSpeedButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RefreshPanelCalloutOffset();
}

// ---- painting

QRect TQXSpeedButton::BitmapRect() const
{
    if (FBitmap.height() == 0)
        return {};
    const QImage& image = FIsChecked && FCheckBitmap.height() != 0 ? FCheckBitmap : FBitmap;
    const int drawnHeight =
        image.width() == 0 ? 0 : int(std::nearbyint(double(image.height()) * FBitmapSize / image.width()));
    const int reserve = FArrowVisible ? 15 : 0;
    const int left = int(std::nearbyint((width() - FBitmapSize - reserve) / 2.0));
    const int top = int(std::nearbyint((height() - drawnHeight) / 2.0));
    return {left, top, FBitmapSize, drawnHeight};
}

void TQXSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(frame, Fmx::AlphaColorToQColor(FDrawBackgroundColor));
    if (FBorderVisible || (FIsChecked && FCheckedBorderVisible)) {
        painter.setPen(QPen(Fmx::AlphaColorToQColor(FBorderColor), 1));
        painter.drawRect(frame);
    }
    const QRect target = BitmapRect();
    if (target.isNull() && FBitmap.height() == 0)
        return;
    if (FArrowVisible) {
        QPainterPath arrow;
        arrow.moveTo(0, 0);
        arrow.lineTo(7, 0);
        arrow.lineTo(3.5, 4);
        arrow.closeSubpath();
        const double dy = std::nearbyint((height() - 4) / 2.0);
        painter.fillPath(arrow.translated(target.left() + target.width() + 8, dy),
                         Fmx::AlphaColorToQColor(FArrowColor));
    }
    const QImage& image = FIsChecked && FCheckBitmap.height() != 0 ? FCheckBitmap : FBitmap;
    if (image.width() > 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    }
}

QImage TQXSpeedButton::MakeScreenshotWithNotScenceScale()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage TQXSpeedButton::MakeScreenshotScaleSize(const QSize& target)
{
    return MakeScreenshotWithNotScenceScale().scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
