/*
 * Covers a window with a still picture of it and shows details of the pixel under the pointer in a
 * small floating box. The panel makes no decisions about picking: it forwards pointer and key
 * events through its callbacks, and the owner answers by calling ShowPointer with the position and
 * colour to display.
 */
#include "ui/controls/TPickPanel.h"

#include "ui/controls/TMagnifier.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

TPickPanel::TPickPanel(const QImage& picture, QWidget* window)
    : QWidget(window), FPicture(picture), FPickColorShower(new QWidget(this)),
      FMagnifier(new TMagnifier(FPickColorShower)), FColorBlock(new QWidget(FPickColorShower)),
      FLab_ColorValue(new QLabel(QStringLiteral("#FFFFFF"), FPickColorShower)),
      FLab_CursorPos(new QLabel(FPickColorShower))
{
    setObjectName(QStringLiteral("PickPanel"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and the box wouldn't
    // follow a plain pointer movement.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    FPickColorShower->setObjectName(QStringLiteral("PickColorShower"));
    // The box lies over the picture; letting events through means the panel still gets moves and
    // clicks above it, in its own coordinates.
    FPickColorShower->setAttribute(Qt::WA_TransparentForMouseEvents);
    FPickColorShower->setAutoFillBackground(true);
    QPalette white = FPickColorShower->palette();
    white.setColor(QPalette::Window, Qt::white);
    FPickColorShower->setPalette(white);
    // 208 is the magnifier's 200 plus a margin of 4 on each side; the colour block and the labels
    // share the strip below it.
    FPickColorShower->setGeometry(0, 0, 208, 260);
    FMagnifier->move(4, 4);
    FMagnifier->SetPicture(picture);
    FColorBlock->setGeometry(4, 210, 44, 44);
    FColorBlock->setAutoFillBackground(true);
    QFont big = FLab_ColorValue->font();
    big.setPixelSize(18);
    FLab_ColorValue->setFont(big);
    FLab_ColorValue->setGeometry(64, 210, 140, 24);
    QFont small = FLab_CursorPos->font();
    small.setPixelSize(12);
    FLab_CursorPos->setFont(small);
    FLab_CursorPos->setGeometry(64, 236, 140, 18);
}

void TPickPanel::ShowPointer(const QPoint& pos, QRgb color)
{
    FMagnifier->SetMousePos(pos);
    QPalette fill = FColorBlock->palette();
    fill.setColor(QPalette::Window, QColor::fromRgb(color));
    FColorBlock->setPalette(fill);
    // QColor::name gives "#rrggbb" without alpha, so 0xFF41C7D6 reads "#41C7D6".
    FLab_ColorValue->setText(QColor::fromRgb(color).name().toUpper());
    FLab_CursorPos->setText(QStringLiteral("x,y=(%1,%2)").arg(pos.x()).arg(pos.y()));
    if (!FPickColorShower->geometry().contains(pos))
        return;
    // An x other than 0 means the box is in the bottom right corner, so it returns to the origin.
    // In an 800 x 600 panel the other corner puts it at (592, 340).
    if (FPickColorShower->x() != 0)
        FPickColorShower->move(0, 0);
    else
        FPickColorShower->move(width() - FPickColorShower->width(), height() - FPickColorShower->height());
}

void TPickPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, FPicture);
}

void TPickPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (OnPointerMove)
        OnPointerMove(event->position());
}

void TPickPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnPointerRelease)
        OnPointerRelease(event->button(), event->position());
}

void TPickPanel::keyPressEvent(QKeyEvent* event)
{
    if (OnKey)
        OnKey(event->key());
}
