#include "ui/controls/UFormUtils.h"

#include "base/core/SystemUtils.h"
#include "base/utils/UGraphicUtils.h"
#include "platform/widgethost/TControlHost.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

QPointer<QWidget>& MainFormHolder()
{
    static QPointer<QWidget> form;
    return form;
}

int RoundPixels(qreal value)
{
    return int(std::nearbyint(value));
}

} // namespace

void SetMainForm(QWidget* form)
{
    MainFormHolder() = form;
}

QWidget* MainForm()
{
    return MainFormHolder().data();
}

QWidget* GetActiveOrMainForm()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return nullptr;
    // A box that has just closed may still be the active window for a moment:
    // what is shown on it then is never seen.
    if (active->isVisible() && (active->isModal() || QApplication::activeModalWidget() == active))
        return active;
    return MainForm();
}

QWidget* FindParentForm(QWidget* widget)
{
    return widget ? widget->window() : nullptr;
}

QWidget* FindParentForm(const Fmx::TControl* control)
{
    const QWidget* host = control ? dynamic_cast<const QWidget*>(control->Host()) : nullptr;
    return host ? host->window() : nullptr;
}

QImage CaptureFormBitmap(QWidget* form)
{
    if (!form)
        RaiseUnknownError();
    const qreal scale = form->screen() ? form->screen()->devicePixelRatio() : 1;
    const QSize client = form->size();
    QImage bitmap = NewBitmap(RoundPixels(client.width() * scale), RoundPixels(client.height() * scale), scale);
    form->render(&bitmap, QPoint(), QRegion(), QWidget::DrawChildren);
    return bitmap;
}

QPointF ControlToScreenPoint(const QWidget* form, const Fmx::TControl& control, const QPointF& point)
{
    if (control.Host())
        return control.LocalToScreen(point);
    const QPointF absolute = control.LocalToAbsolute(point);
    return form ? form->mapToGlobal(absolute) : absolute;
}

QPointF ScreenToControlPoint(const QWidget* form, const Fmx::TControl& control, const QPointF& point)
{
    if (control.Host())
        return control.ScreenToLocal(point);
    return control.AbsoluteToLocal(form ? form->mapFromGlobal(point) : point);
}
