#include "ui/editor/UCustomCursor.h"

#include <QPixmap>
#include <QPointer>

#include <cmath>

namespace {

QPointer<QWidget> HostWindow;
// Guarded: the host window frees its children when it goes first.
QPointer<TCustomCursor> Instance;
QPointF HotSpot;

} // namespace

TCustomCursor::TCustomCursor(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setScaledContents(true);
    hide();
}

void TCustomCursor::SetHostWindow(QWidget* window)
{
    HostWindow = window;
    // A picture made before the window existed (or for an earlier window)
    // moves to the new one; left where it was it would float on its own.
    if (Instance && Instance->parentWidget() != window) {
        Instance->setParent(window);
        Instance->hide();
    }
}

TCustomCursor* TCustomCursor::GetCustomCursor()
{
    if (!Instance)
        Instance = new TCustomCursor(HostWindow.data());
    return Instance.data();
}

void TCustomCursor::SetCursor(const QImage& bitmap, float offsetX, float offsetY)
{
    TCustomCursor* cursor = GetCustomCursor();
    if (!bitmap.isNull()) {
        cursor->setPixmap(QPixmap::fromImage(bitmap));
        SetSize(QSizeF(bitmap.width(), bitmap.height()));
    }
    HotSpot = QPointF(offsetX, offsetY);
}

void TCustomCursor::SetSize(const QSizeF& value)
{
    GetCustomCursor()->resize(int(std::lround(value.width())), int(std::lround(value.height())));
}

void TCustomCursor::Show(float x, float y)
{
    TCustomCursor* cursor = GetCustomCursor();
    const QPoint screen(int(std::lround(x - HotSpot.x())), int(std::lround(y - HotSpot.y())));
    QWidget* host = cursor->parentWidget();
    cursor->move(host ? host->mapFromGlobal(screen) : screen);
    if (!cursor->isVisible())
        cursor->show();
    cursor->raise();
}

void TCustomCursor::Close()
{
    if (Instance && Instance->isVisible())
        Instance->hide();
}
