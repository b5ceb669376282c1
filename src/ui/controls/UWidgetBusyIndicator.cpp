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

void TWidgetBusyIndicator::ShowOn(Rtl::TFreeNotifier*)
{
    FWanted = true;
    QTimer::singleShot(0, &FPlacement, [this] {
        if (!FWanted)
            return;
        if (QWidget* target = TargetWindow())
            GetProgressIndicator().Show(target);
    });
}

void TWidgetBusyIndicator::Hide()
{
    FWanted = false;
    GetProgressIndicator().Hide();
}
