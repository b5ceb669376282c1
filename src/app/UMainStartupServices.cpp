#include "app/UMainStartupServices.h"

#include "base/core/Logger.h"
#include "base/options/UOptionSectionsGeneral.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/web/THttpRequestSetting.h"
#include "base/web/UURLHelper.h"
#include "ui/accounts/UUserInfo.h"
#include "ui/accounts/UUserManager.h"
#include "ui/controls/UToast.h"

#include <QPointer>
#include <QWidget>

TMainStartupServices::TMainStartupServices(QWidget& window) : QObject(&window)
{
    setObjectName(QStringLiteral("MainStartupServices"));
    if (const TProxyParams* proxy = HttpRequestSetting().ProxyParams())
        FProxyBefore = *proxy;
    // A network that needs the proxy needs it from the first request on:
    // the login check, the notices and the update check come at start.
    ApplySavedProxy();
    FBusyBefore = BusyIndicator();
    SetBusyIndicator(&FBusy);
    // The operations that fail unforeseen report to the service from now on,
    // naming the signed-in user (also in the reports the user sends).
    FReportURLBefore = TVellLogger::ReportURL();
    TVellLogger::SetURL(TURLHelper::FeedbackErrorURL);
    TVellLogger::SetLoggedInEmailProvider([] { return SignedInEmail(); });
    // The request layer's own messages (working offline, a page another
    // member holds) are shown, not only logged.
    // A message of the start comes before the window is active: it shows
    // on the window all the same.
    SetToastHandler([target = QPointer<QWidget>(&window)](const QString& text) {
        if (TToast::ShowToast(text))
            return;
        if (target) {
            auto* toast = new TToast(target, text, true, 0);
            toast->show();
            toast->raise();
            return;
        }
        TLogger::GetInstance()->Info(text);
    });
}

TMainStartupServices::~TMainStartupServices()
{
    SetToastHandler(nullptr);
    TVellLogger::SetLoggedInEmailProvider(nullptr);
    TVellLogger::SetURL(FReportURLBefore);
    if (BusyIndicator() == &FBusy) {
        FBusy.Hide();
        SetBusyIndicator(FBusyBefore);
    }
    HttpRequestSetting().SetProxyParams(FProxyBefore ? &*FProxyBefore : nullptr);
}

void TMainStartupServices::ApplySavedProxy()
{
    const TProxyData* saved = AppOption()->Proxy();
    TProxyParams params;
    params.ProxyType = saved->ProxyType;
    params.IpAddress = saved->ProxyIpAdress;
    params.Port = saved->ProxyPort;
    params.UserName = saved->ProxyUsername;
    params.Password = saved->ProxyPassword;
    HttpRequestSetting().SetProxyParams(&params);
}

std::optional<QString> TMainStartupServices::SignedInEmail()
{
    TUserManager& users = GetUserManager();
    if (!users.CheckLogin(false) || !users.CurrentUser())
        return std::nullopt;
    return users.CurrentUser()->Email();
}
