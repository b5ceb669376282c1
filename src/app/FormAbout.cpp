/*
 * Shows the product name, site, support address and version in one column of labels. The
 * constructor only builds and styles the rows; apart from the product name they stay empty until
 * LoadLanguageTexts fills them. That method also decides which rows are visible, so it can be run
 * again after a language change.
 */
#include "app/FormAbout.h"

#include "base/web/UURLHelper.h"
#include "ui/controls/UClickLabel.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/rtl/TUrlOpener.h"

#include <QLabel>
#include <QVBoxLayout>

TFrm_About::TFrm_About(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("Frm_About"));
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(40, 16, 40, 10);
    column->setSpacing(8);
    // The product name is the same in each language, so it is set here and not in
    // LoadLanguageTexts.
    Lab_PlotvaneTitle = new QLabel(QStringLiteral("Plotvane"), ClientArea());
    Lab_PlotvaneTitle->setStyleSheet(QStringLiteral("font-size: 26px; font-weight: bold; color: #2B3138;"));
    column->addWidget(Lab_PlotvaneTitle);
    Lab_homepage = new TClickLabel(ClientArea());
    Lab_homepage->setCursor(Qt::PointingHandCursor);
    Lab_homepage->setStyleSheet(QStringLiteral("color: #1D9BAA;"));
    Lab_homepage->OnClick = [] { Rtl::UrlOpener().OpenUrl(TURLHelper::SiteURL); };
    column->addWidget(Lab_homepage);
    lab_email = new QLabel(ClientArea());
    column->addWidget(lab_email);
    Lab_qqGroup = new QLabel(ClientArea());
    column->addWidget(Lab_qqGroup);
    Lab_ver = new QLabel(ClientArea());
    Lab_ver->setStyleSheet(QStringLiteral("color: #8C8C8C;"));
    column->addWidget(Lab_ver);
    Lab_Intro = new QLabel(ClientArea());
    Lab_Intro->setStyleSheet(QStringLiteral("color: #555555; font-style: italic;"));
    column->addWidget(Lab_Intro);
    column->addStretch(1);
    // With OK as the only button, Return and Escape both serve as shortcut keys.
    DoCreateInitia({TDialogButtonType::BtOk}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(420, 220);
}

void TFrm_About::LoadLanguageTexts()
{
    SetTitle(MessageText(TVellMessageID::msgAbout));
    Lab_Intro->setText(MessageText(TVellMessageID::msgPlotvaneInfo));
    // Must be set before the visibility test further down, which reads the label's own text.
    Lab_homepage->setText(TURLHelper::SiteURL);
    Lab_ver->setText(MessageText(TVellMessageID::msgVersionText) + QLatin1Char(' ') + VersionText());
    lab_email->setText(TURLHelper::SupportEmail);
    // The group row is shown for the Chinese locale only; its text is set in either case.
    const bool chinese = LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese;
    Lab_qqGroup->setText(MessageText(TVellMessageID::msgQQGroup));
    Lab_qqGroup->setVisible(chinese);
    // Without the service's addresses there is nothing to show in their rows.
    Lab_homepage->setVisible(!Lab_homepage->text().isEmpty());
    lab_email->setVisible(!lab_email->text().isEmpty());
}
