#include "ui/controls/UFormUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget>& MainFormHolder()
{
    static QPointer<QWidget> form;
    return form;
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
