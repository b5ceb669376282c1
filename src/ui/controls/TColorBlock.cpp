/*
 * Draws one swatch and passes hover and choice on to its grid. A left release inside calls
 * Select(), which clears the siblings, hands the colour to the grid and fires the grid's
 * OnChanged. The grid's SetColor() calls back into Select() without notifying, and that ends the
 * round trip. A swatch without a grid only keeps its own flags.
 */
#include "ui/controls/TColorBlock.h"

#include "ui/controls/TColorSelectorBase.h"
#include "ui/controls/TQxColorBox.h"
#include "base/utils/UColorUtils.h"

#include <QMouseEvent>
#include <QPainter>

TColorBlock::TColorBlock(TColorSelectorBase* master, QWidget* parent) : QWidget(parent), FMaster(master)
{
    resize(14, 14);
    setFocusPolicy(Qt::ClickFocus);
}

void TColorBlock::SetBlockColor(quint32 rgb)
{
    FColor = rgb & 0xFFFFFF;
    update();
}

void TColorBlock::SetAlpha(float value)
{
    FAlpha = value;
    update();
}

Fmx::TAlphaColor TColorBlock::ShownColor() const
{
    return MakeAlphaColor(FColor, FAlpha < 0 ? 1.0 : FAlpha);
}

void TColorBlock::Select(bool value, bool notify, bool isCauseByMouse)
{
    FSelected = value;
    // Deselecting ends here and reports nothing, even with notify set.
    if (!FMaster || !value) {
        update();
        return;
    }
    for (TColorBlock* sibling : FMaster->Items())
        if (sibling != this && sibling->FSelected) {
            sibling->FSelected = false;
            sibling->update();
        }
    update();
    if (!notify)
        return;
    // The grid highlights its first swatch of this colour, so when two swatches share it the
    // highlight may move off the one clicked; the report still carries this swatch's opacity.
    FMaster->SetColor(FColor);
    if (FMaster->OnChanged)
        FMaster->OnChanged(FMaster, FColor, FAlpha, isCauseByMouse);
}

void TColorBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF local(0, 0, width(), height());
    // An opacity of -1 is drawn opaque and needs no checkerboard.
    if (FAlpha >= 0 && FAlpha < 1)
        PaintCheckerboard(painter, local);
    painter.fillRect(local, Fmx::AlphaColorToQColor(ShownColor()));
    painter.setBrush(Qt::NoBrush);
    if (FSelected || FHovered) {
        painter.setPen(QPen(IsLightColor(ShownColor()) ? Qt::black : Qt::white, 1));
        painter.drawRect(local.adjusted(1.5, 1.5, -1.5, -1.5));
    }
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(local.adjusted(0.5, 0.5, -0.5, -0.5));
}

void TColorBlock::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void TColorBlock::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Select(true, true, true);
    event->accept();
}

void TColorBlock::enterEvent(QEnterEvent*)
{
    FHovered = true;
    if (FMaster)
        FMaster->SetHoveredColor(ShownColor());
    update();
}

void TColorBlock::leaveEvent(QEvent*)
{
    FHovered = false;
    // With the pointer gone, the preview returns to the grid's chosen colour, made opaque.
    if (FMaster)
        FMaster->SetHoveredColor(MakeAlphaColor(FMaster->Color(), 1));
    update();
}
