/*
 * Draws a small flat image button and turns mouse input into either a menu popup or a check
 * toggle, depending on FCanChecked. Mouse handlers and check changes compute FDrawBackgroundColor,
 * and paintEvent fills with that stored value instead of working it out again. Check requests go
 * through ApplyCheck, which applies the group rules; SetIsChecked then clears the siblings and
 * raises the callback. A group is the direct children of one parent with equal FGroupIndex, and -1
 * means no group.
 */
#include "ui/controls/TQXSpeedButton.h"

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

void TQXSpeedButton::SetBitmap(const QImage& value)
{
    // The deep copy detaches the button from the caller's pixels, which matters for a QImage built
    // over an external buffer.
    FBitmap = value.copy();
    update();
}

// These setters store the value and schedule a repaint. FDrawBackgroundColor is not recomputed, so
// a new BackgroundColor or HoverAlpha reaches the fill when a later event computes it.
#define PLV_REPAINTING_SETTER(Name, Type, Field) \
    void TQXSpeedButton::Set##Name(Type value)   \
    {                                            \
        Field = value;                           \
        update();                                \
    }

PLV_REPAINTING_SETTER(BackgroundColor, Fmx::TAlphaColor, FBackgroundColor)
PLV_REPAINTING_SETTER(ArrowVisible, bool, FArrowVisible)
PLV_REPAINTING_SETTER(BorderVisible, bool, FBorderVisible)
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
    // Alpha 0.1 gives 25.5, which rounds to 26, so 0xFF000000 becomes 0x1A000000; the colour's own
    // alpha is dropped.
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
        // The tint is set first because a successful toggle replaces it with RestingColor; when
        // the group refuses the uncheck, the tint stays.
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
    if (FDropDownMenu)
        FDropDownMenu->popup(below);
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
    // Checking passes, as does any change outside a group. Unchecking a group member needs the
    // one-shot flag or a sibling with another group number; if all sibling buttons share group 1,
    // clicking the checked one leaves it checked.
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
        // The flag gets the uncheck past the group rule, and calling ApplyCheck instead of
        // SetIsChecked keeps the siblings' callbacks quiet.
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
    // Raised last, so the handler finds the group's siblings already unchecked.
    if (FOnCheckChanged)
        FOnCheckChanged(this);
}

// ---- painting

QRect TQXSpeedButton::BitmapRect() const
{
    if (FBitmap.height() == 0)
        return {};
    const QImage& image = FBitmap;
    // The width is fixed at FBitmapSize and the height keeps the image's proportions. A 32x16
    // image at size 16 on a 40x24 button with an arrow is 8 high, with left (40 - 16 - 15) / 2 =
    // 4.5 rounded to the even 4, and top 8.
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
    if (FBorderVisible || FIsChecked) {
        painter.setPen(QPen(Fmx::AlphaColorToQColor(KBorderColor), 1));
        painter.drawRect(frame);
    }
    const QRect target = BitmapRect();
    if (target.isNull() && FBitmap.height() == 0)
        return;
    if (FArrowVisible) {
        // The arrow starts 8 pixels after the image and is 7 wide, which uses up the 15 that
        // BitmapRect reserves; change these numbers together.
        QPainterPath arrow;
        arrow.moveTo(0, 0);
        arrow.lineTo(7, 0);
        arrow.lineTo(3.5, 4);
        arrow.closeSubpath();
        const double dy = std::nearbyint((height() - 4) / 2.0);
        painter.fillPath(arrow.translated(target.left() + target.width() + 8, dy),
                         Fmx::AlphaColorToQColor(KArrowColor));
    }
    const QImage& image = FBitmap;
    if (image.width() > 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    }
}
