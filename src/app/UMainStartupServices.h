#pragma once
// What the request layer needs from the program, set up once as the main
// window is made: the saved proxy, the busy indicator, the error reports'
// address and the signed-in user's e-mail, and toasts for its messages.
// While the window lives these are its own; afterwards they are as before.
#include "base/web/HttpHooks.h"
#include "base/web/HttpTypes.h"
#include "base/web/UVellLoggers.h"
#include "ui/controls/UWidgetBusyIndicator.h"

#include <QObject>

#include <optional>

class QWidget;

class TMainStartupServices : public QObject {
public:
    explicit TMainStartupServices(QWidget& window);
    ~TMainStartupServices() override;

    // The proxy of the options becomes the requests' proxy.
    static void ApplySavedProxy();
    // The signed-in user's e-mail, nothing when nobody is signed in.
    static std::optional<QString> SignedInEmail();

private:
    TWidgetBusyIndicator FBusy;
    IBusyIndicator* FBusyBefore = nullptr;
    std::optional<TProxyParams> FProxyBefore;
    QString FReportURLBefore;
};
