#include "ui/sharing/UPublishTypes.h"

#include "ui/controls/UToast.h"
#include "base/texts/UAlert.h"

#include <QDesktopServices>
#include <QUrl>

TPublishProjectParam MakePublishProjectParam(const QString& id, const QString& key, const QString& url,
                                             TVellPlatform platform, const QString& password,
                                             const QString& shareURL)
{
    return {id, key, url, shareURL, password, false, platform};
}

TPublishMessages TPublishMessages::Program()
{
    return {[](const QString& text) { TAlert::Ok(text); }, [](const QString& text) { TToast::ShowToast(text); },
            [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); }};
}
