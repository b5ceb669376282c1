/*
 * Tells the user that a page could not be read and points to support, either as a dialog of three
 * stacked labels or as a request for the alert service. Both forms take their wording from the
 * same helpers, so they read alike. The constructor lays out the labels without text;
 * LoadLanguageTexts fills them, and the contact line and its cursor depend on the locale at that
 * moment.
 */
#include "app/FormPageErrorHint.h"

#include "base/web/UURLHelper.h"
#include "ui/controls/UClickLabel.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/rtl/TUrlOpener.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

bool IsChinese()
{
    return LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese;
}

QString LoadPageErrorText()
{
    // The label and the alert break lines at a bare line feed.
    return QString(MessageText(TVellMessageID::msgLoadPageError)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Only the Chinese interface offers the support chat group.
QString SupportContactText()
{
    return IsChinese() ? MessageText(TVellMessageID::msgQQGroup) + QStringLiteral(": ") : TURLHelper::SupportEmail;
}

} // namespace

TFrmPageErrorHint::TFrmPageErrorHint(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("FrmPageErrorHint"));
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(30, 20, 30, 10);
    column->setSpacing(10);
    Label1 = new QLabel(ClientArea());
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("font-size: 14px; color: #333333;"));
    column->addWidget(Label1);
    Label2 = new TClickLabel(ClientArea());
    // The locale is tested at the click, not when the handler is set, so it follows a language
    // change. Outside Chinese the label is plain text and a click does nothing.
    Label2->OnClick = [] {
        if (IsChinese())
            Rtl::UrlOpener().OpenUrl(TURLHelper::JoinChatGroupURL);
    };
    column->addWidget(Label2);
    Label3 = new TClickLabel(ClientArea());
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->setStyleSheet(QStringLiteral("color: #1D9BAA; text-decoration: underline;"));
    Label3->OnClick = [] { Rtl::UrlOpener().OpenUrl(TURLHelper::SupportURL); };
    column->addWidget(Label3);
    column->addStretch(1);
    DoCreateInitia({TDialogButtonType::BtOk}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(480, 190);
}

TAlertLinkRequest TFrmPageErrorHint::LinkRequest()
{
    // Builds no widget. The contact line goes into the text after a line feed, while the support
    // address serves as both caption and target of the link.
    TAlertLinkRequest request;
    request.Title = MessageText(TVellMessageID::msgPrompt);
    request.Text = LoadPageErrorText() + QLatin1Char('\n') + SupportContactText();
    request.LinkText = TURLHelper::SupportURL;
    request.LinkURL = TURLHelper::SupportURL;
    return request;
}

void TFrmPageErrorHint::LoadLanguageTexts()
{
    SetTitle(MessageText(TVellMessageID::msgPrompt));
    Label1->setText(LoadPageErrorText());
    Label2->setText(SupportContactText());
    // The hand cursor appears only where the click handler would open something.
    Label2->setCursor(IsChinese() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    Label3->setText(TURLHelper::SupportURL);
    // A hidden label takes no room in the column, so an empty text leaves no gap.
    Label2->setVisible(!Label2->text().isEmpty());
    Label3->setVisible(!Label3->text().isEmpty());
}
