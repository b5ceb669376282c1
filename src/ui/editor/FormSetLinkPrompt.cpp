/*
 * Builds the prompt's rows by hand in the client area: the message, a question mark beside a link
 * that opens the help article, and a check box with the OK button. The constructor makes the
 * widgets without captions and calls LoadLanguageTexts at its end to fill them in. The link's
 * wording comes from SetLinkDragType instead, so call that before the prompt is shown. The check
 * box writes straight to the shared options, whichever way the dialog is closed.
 */
#include "ui/editor/FormSetLinkPrompt.h"

#include "base/web/UURLHelper.h"
#include "ui/controls/UClickLabel.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "platform/rtl/TUrlOpener.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QString TFrmSetLinkPrompt::LinkPointHelpPath =
    QStringLiteral("/skill/single/sSAxqC-interaction-4-use-link-point-to-create-interactive-prototypes");

TFrmSetLinkPrompt::TFrmSetLinkPrompt(const QString& infoText, QWidget* parent)
    : TFrm_Dialog(parent), FIntoText(infoText)
{
    setObjectName(QStringLiteral("TFrmSetLinkPrompt"));
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(30, 22, 20, 0);
    Lbl_Info = new QLabel(ClientArea());
    Lbl_Info->setWordWrap(false);
    column->addWidget(Lbl_Info);
    auto* linkRow = new QHBoxLayout;
    auto* helpMark = new QLabel(QStringLiteral("?"), ClientArea());
    helpMark->setFixedSize(16, 16);
    helpMark->setAlignment(Qt::AlignCenter);
    helpMark->setStyleSheet(QStringLiteral("border: 1px solid #D73300; border-radius: 8px; color: #D73300;"));
    Lbl_LinkClick = new TClickLabel(QString(), ClientArea());
    Lbl_LinkClick->setStyleSheet(QStringLiteral("color: #D73300; text-decoration: underline;"));
    Lbl_LinkClick->setCursor(Qt::PointingHandCursor);
    Lbl_LinkClick->OnClick = [] { Rtl::UrlOpener().OpenUrl(TURLHelper::HelpURL + LinkPointHelpPath); };
    linkRow->addWidget(helpMark);
    linkRow->addSpacing(9);
    linkRow->addWidget(Lbl_LinkClick);
    linkRow->addStretch(1);
    column->addSpacing(10);
    column->addLayout(linkRow);
    column->addStretch(1);
    auto* bottom = new QHBoxLayout;
    Chk_DonotShowAgain = new QCheckBox(ClientArea());
    Btn_Ok = new QPushButton(ClientArea());
    Btn_Ok->setFixedSize(86, 30);
    bottom->addWidget(Chk_DonotShowAgain);
    bottom->addStretch(1);
    bottom->addWidget(Btn_Ok);
    column->addLayout(bottom);
    // The button list is empty because OK stands in the bottom row beside the check box, and is
    // connected here.
    DoCreateInitia({}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    // The back margins are taken off, so 432 by 209 counts them in.
    SetClientSize(432 - BackMarginLeft - BackMarginRight, 209 - BackMarginTop - BackMarginBottom);
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    // The choice holds at once, whether or not OK follows.
    connect(Chk_DonotShowAgain, &QCheckBox::toggled, this,
            [](bool ticked) { AppOption()->Worker()->IsDisplayBadLinkFrm = !ticked; });
    LoadLanguageTexts();
}

void TFrmSetLinkPrompt::LoadLanguageTexts()
{
    // Btn_Ok is made after the labels and the check box, so once it is set they exist too. A call
    // before that changes nothing.
    if (!Btn_Ok)
        return;
    SetTitle(MessageText(TVellMessageID::msgPrompt));
    Btn_Ok->setText(MessageText(TVellMessageID::msgOK));
    // The message is the constructor's text as given, so reloading the texts does not translate
    // it.
    Lbl_Info->setText(FIntoText);
    Chk_DonotShowAgain->setText(MessageText(TVellMessageID::msgDontPromptAgain));
}

void TFrmSetLinkPrompt::SetLinkDragType(TVellLinkDragType value)
{
    FLinkDragType = value;
    // Every kind of link point is explained by the same article.
    Lbl_LinkClick->setText(MessageText(TVellMessageID::msgLinkPointHowToUse));
}
