/*
 * Builds the two small button bars of the crop and split tools, with icons painted in code. Both
 * constructors go through a local table of mode, hint and name, and each button's click passes its
 * mode to the bar's callback. Hint texts are filled in when a bar is shown, not when it is built.
 * The split bar also keeps one button checked to show the current mode.
 */
#include "ui/editor/UCropToolbars.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

using UImageCropGeometry::TBreakMode;
using UImageCropGeometry::TCropMode;

constexpr int CropIconSide = 20;

// The bars' icons are drawn here, in one line weight and colour, so that
// they stay crisp at every screen scale.
QIcon CropDrawnIcon(const std::function<void(QPainter&)>& draw)
{
    // Painted at double size and marked with a pixel ratio of 2, so drawing code works in 20 by 20
    // units on 40 by 40 pixels.
    QImage image(CropIconSide * 2, CropIconSide * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is converted to a pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        painter.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        draw(painter);
    }
    // Set only after painting. A painter opened on an image that already has this ratio would
    // apply it as well, and the scaling above would then double the drawing.
    image.setDevicePixelRatio(2);
    return QIcon(QPixmap::fromImage(image));
}

QIcon CropIcon(TCropMode mode)
{
    switch (mode) {
    case TCropMode::cmCrop:
        return CropDrawnIcon([](QPainter& p) {
            p.drawPolyline(QPolygonF({QPointF(6, 2), QPointF(6, 14), QPointF(18, 14)}));
            p.drawPolyline(QPolygonF({QPointF(2, 6), QPointF(14, 6), QPointF(14, 18)}));
        });
    case TCropMode::cmClone:
        return CropDrawnIcon([](QPainter& p) {
            p.drawRect(QRectF(3, 3, 9, 9));
            p.drawRect(QRectF(8, 8, 9, 9));
        });
    case TCropMode::cmCopy:
        return CropDrawnIcon([](QPainter& p) {
            p.drawRect(QRectF(5, 3, 10, 14));
            p.drawLine(QPointF(8, 7), QPointF(12, 7));
            p.drawLine(QPointF(8, 10), QPointF(12, 10));
            p.drawLine(QPointF(8, 13), QPointF(12, 13));
        });
    case TCropMode::cmCancel:
        // Cancel shares the cross below with any value the switch doesn't name, so there is an
        // icon in every case.
        break;
    }
    return CropDrawnIcon([](QPainter& p) {
        p.drawLine(QPointF(5, 5), QPointF(15, 15));
        p.drawLine(QPointF(15, 5), QPointF(5, 15));
    });
}

QIcon BreakIcon(TBreakMode mode)
{
    if (mode == TBreakMode::BmCancel)
        return CropIcon(TCropMode::cmCancel);
    return CropDrawnIcon([mode](QPainter& p) {
        p.drawRect(QRectF(3, 3, 14, 14));
        p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.2, Qt::DashLine));
        // BmV cuts into top and bottom and so lacks the vertical line, BmH lacks the horizontal
        // one, and BmVH draws both.
        if (mode != TBreakMode::BmV)
            p.drawLine(QPointF(10, 3), QPointF(10, 17));
        if (mode != TBreakMode::BmH)
            p.drawLine(QPointF(3, 10), QPointF(17, 10));
    });
}

QToolButton* MakeCropButton(QWidget* bar, QHBoxLayout* row, const QIcon& icon, const QString& name)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(CropIconSide, CropIconSide));
    button->setAutoRaise(true);
    // A click must not take the keyboard focus, or Enter, Escape and the arrow keys would stop
    // reaching the widget that had it.
    button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(button);
    return button;
}

void StyleCropBar(QWidget* bar)
{
    // A child widget doesn't paint its own background by default. Without this the palette colour
    // set below wouldn't show.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    bar->setPalette(palette);
}

} // namespace

// Looks the texts up on every call, so each showing of a bar gets the current wording.
void TCropBarHints::Apply() const
{
    for (const auto& [button, hint] : FHints)
        button->setToolTip(MessageText(hint));
}

TFrmCropToolbar::TFrmCropToolbar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CropToolbar"));
    StyleCropBar(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    const struct {
        TCropMode Mode;
        TVellMessageID Hint;
        const char* Name;
    } items[] = {{TCropMode::cmCrop, TVellMessageID::msgCropImage, "Btn_Crop"},
                 {TCropMode::cmClone, TVellMessageID::msgCropAsNewImage, "Btn_CropClone"},
                 {TCropMode::cmCopy, TVellMessageID::msgCropCopyToClipboard, "Btn_CropCopy"},
                 {TCropMode::cmCancel, TVellMessageID::msgCancel, "Btn_CropCancel"}};
    for (const auto& item : items) {
        QToolButton* button = MakeCropButton(this, row, CropIcon(item.Mode), QString::fromLatin1(item.Name));
        FHints.Add(button, item.Hint);
        // Copied for the lambda, because the table and the loop variable are gone by the time a
        // button is clicked.
        const TCropMode mode = item.Mode;
        connect(button, &QToolButton::clicked, this, [this, mode] {
            if (OnCropModeChanged)
                OnCropModeChanged(mode);
        });
    }
    adjustSize();
    hide();
}

TFrmBreakToolBar::TFrmBreakToolBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BreakToolbar"));
    StyleCropBar(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    const struct {
        TBreakMode Mode;
        TVellMessageID Hint;
        const char* Name;
    } items[] = {{TBreakMode::BmVH, TVellMessageID::msgSliceIntoFour, "Btn_BreakVH"},
                 {TBreakMode::BmV, TVellMessageID::msgSliceIntoTopAndBottom, "Btn_BreakV"},
                 {TBreakMode::BmH, TVellMessageID::msgSliceIntoLeftAndRight, "Btn_BreakH"},
                 {TBreakMode::BmCancel, TVellMessageID::msgCancel, "Btn_BreakCancel"}};
    for (const auto& item : items) {
        QToolButton* button = MakeCropButton(this, row, BreakIcon(item.Mode), QString::fromLatin1(item.Name));
        FHints.Add(button, item.Hint);
        // Cancel is an action and not a mode, so it never stays pressed.
        button->setCheckable(item.Mode != TBreakMode::BmCancel);
        // The enum value is the array index. SetBreakMode relies on the three split modes having
        // the values 0 to 2.
        FButtons[int(item.Mode)] = button;
        const TBreakMode mode = item.Mode;
        connect(button, &QToolButton::clicked, this, [this, mode] {
            // A checkable button toggles itself on a click, so clicking the current mode would
            // uncheck it. Setting the mode again restores the mark and clears the other two before
            // the callback runs.
            if (mode != TBreakMode::BmCancel)
                SetBreakMode(mode);
            if (OnBreakModeChanged)
                OnBreakModeChanged(mode);
        });
    }
    adjustSize();
    hide();
}

void TFrmCropToolbar::showEvent(QShowEvent* event)
{
    FHints.Apply();
    QWidget::showEvent(event);
}

void TFrmBreakToolBar::showEvent(QShowEvent* event)
{
    FHints.Apply();
    QWidget::showEvent(event);
}

// Only moves the check mark. It doesn't call OnBreakModeChanged, because setChecked emits no
// clicked signal, so the owner can call it without being called back.
void TFrmBreakToolBar::SetBreakMode(TBreakMode mode)
{
    for (int i = 0; i < 3; ++i)
        FButtons[i]->setChecked(i == int(mode));
}
