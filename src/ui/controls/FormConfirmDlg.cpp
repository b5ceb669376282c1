/*
 * Shows one text with a set of standard buttons. The constructor already prepares a Yes, No and
 * Cancel box with default text and title; ConfigDlg then replaces all three with the caller's.
 */
#include "ui/controls/FormConfirmDlg.h"

#include "base/texts/UMessageID.h"

#include <QLabel>
#include <QVBoxLayout>

TFrm_ConfirmDlg::TFrm_ConfirmDlg(QWidget* parent) : TFrm_Dialog(parent)
{
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(50, 20, 50, 0);
    Label1 = new QLabel(ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setTextFormat(Qt::PlainText);
    // With the Ignored policy the label's size hint has no say, so a long text cannot push the
    // dialog beyond its size.
    Label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored); // long texts are clipped
    QFont font = Label1->font();
    font.setPixelSize(14);
    Label1->setFont(font);
    layout->addWidget(Label1);
    resize(500, 200);
    DoCreateInitia({TDialogButtonType::BtYes, TDialogButtonType::BtNo, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    Label1->setText(MessageText(TVellMessageID::msgConfirmDlgInformationText));
    SetTitle(MessageText(TVellMessageID::msgConfirm));
}

void TFrm_ConfirmDlg::LoadLanguageTexts()
{
    setWindowTitle(MessageText(TVellMessageID::msgConfirm));
}

void TFrm_ConfirmDlg::ConfigDlg(TDialogButtonTypes buttonTypes, const QString& text, const QString& title)
{
    // Runs a second time after the constructor's call, now with the caller's buttons. The title is
    // passed on as given, without a default for an empty one.
    DoCreateInitia(buttonTypes, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    Label1->setText(text);
    SetTitle(title);
}
