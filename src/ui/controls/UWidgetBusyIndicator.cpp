/*
 * Counts the running web calls and keeps the shared spinner up while the count is above zero;
 * showing is put off to the event loop, hiding happens at once.
 */
#include "ui/controls/UWidgetBusyIndicator.h"

#include "ui/controls/UFormUtils.h"
#include "ui/controls/UProgressIndicator.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

QWidget* TWidgetBusyIndicator::TargetWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* form = GetActiveOrMainForm())
        return form;
    return QApplication::activeWindow();
}

TWidgetBusyIndicator::~TWidgetBusyIndicator()
{
    if (FRunning > 0)
        GetProgressIndicator().Hide();
}

void TWidgetBusyIndicator::ShowOn(Rtl::TFreeNotifier*)
{
    ++FRunning;
    QTimer::singleShot(0, &FPlacement, [this] {
        if (FRunning == 0)
            return;
        if (QWidget* target = TargetWindow())
            GetProgressIndicator().Show(target);
    });
}

void TWidgetBusyIndicator::Hide()
{
    // With two calls running, the first Hide takes the count from 2 to 1 and returns; the second
    // reaches 0 and removes the spinner.
    if (FRunning > 0 && --FRunning > 0)
        return;
    GetProgressIndicator().Hide();
}
