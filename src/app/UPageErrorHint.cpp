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
    TAlertLinkRequest request;
    request.Title = MessageText(TVellMessageID::msgPrompt);
    // Only the Chinese interface offers the support chat group. The program
    // knows no group number, only the address that leads to the group: the
    // link goes there and the support address moves into the text.
    const bool chatGroup =
            LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese && !TURLHelper::JoinChatGroupURL.isEmpty();
    if (chatGroup) {
        request.Text = error + QLatin1Char('\n') + TURLHelper::SupportURL;
        request.LinkText = MessageText(TVellMessageID::msgQQGroup);
        request.LinkURL = TURLHelper::JoinChatGroupURL;
        return request;
    }
    request.Text = error + QLatin1Char('\n') + TURLHelper::SupportEmail;
    request.LinkText = TURLHelper::SupportURL;
    request.LinkURL = TURLHelper::SupportURL;
    return request;
}
