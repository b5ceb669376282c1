#include "app/UPageErrorHint.h"

#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "base/web/UURLHelper.h"

#include <QLatin1Char>
#include <QString>

TAlertLinkRequest PageErrorHintRequest()
{
    // The alert breaks lines at a bare line feed.
    const QString error =
            QString(MessageText(TVellMessageID::msgLoadPageError)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only the Chinese interface offers the support chat group.
    const bool chinese = LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese;
    const QString contact = chinese ? MessageText(TVellMessageID::msgQQGroup) + QStringLiteral(": ") : TURLHelper::SupportEmail;
    TAlertLinkRequest request;
    request.Title = MessageText(TVellMessageID::msgPrompt);
    request.Text = error + QLatin1Char('\n') + contact;
    request.LinkText = TURLHelper::SupportURL;
    request.LinkURL = TURLHelper::SupportURL;
    return request;
}
