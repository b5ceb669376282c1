/*
 * Packs a project's publishing data into one record and supplies the default alert, toast and
 * link-opening procedures that the publishing dialogs call.
 */
#include "ui/sharing/UPublishTypes.h"

#include "ui/controls/UToast.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"

#include <QDesktopServices>
#include <QUrl>

TPublishProjectParam MakePublishProjectParam(const QString& id, const QString& key, const QString& url,
                                             TVellPlatform platform, const QString& password,
                                             const QString& shareURL)
{
    // The values follow the field order of the struct, not of the parameters: shareURL comes
    // before password. HasPassword is derived, so an empty password gives false, and
    // PreviewBuilding keeps its default.
    return {id, key, url, shareURL, password, false, platform, !password.isEmpty()};
}

TPublishMessages TPublishMessages::Program()
{
    return {[](const QString& text) { TAlert::Ok(text); }, [](const QString& text) { TToast::ShowToast(text); },
            [](const QString& url) {
                // An address from a service opens only as a web page, never
                // as a file or another program's link.
                const QUrl address(url, QUrl::StrictMode);
                const QString scheme = address.scheme().toLower();
                // A web scheme alone is not enough: an address without a host gets the toast too.
                if (address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !address.host().isEmpty())
                    QDesktopServices::openUrl(address);
                else
                    TToast::ShowToast(MessageText(TVellMessageID::msgCloudAddressNotWeb));
            }};
}
