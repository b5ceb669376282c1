/*
 * Builds a fixed message dialog: a large bold heading, a wrapping body that takes the spare
 * height, and an OK button. The constructor leaves the body empty, so SetAlertText has to supply
 * the reason.
 */
#include "ui/accountviews/FormAbnormalAccount.h"

#include "base/texts/UMessageID.h"

#include <QLabel>
#include <QVBoxLayout>

TFormAbnormalAccount1::TFormAbnormalAccount1(QWidget* parent) : TFrm_Dialog(parent)
{
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(40, 30, 40, 20);
    auto* heading = new QLabel(MessageText(TVellMessageID::msgAbnormalAccountSorry), ClientArea());
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    heading->setFont(font);
    FBody = new QLabel(ClientArea());
    FBody->setObjectName(QStringLiteral("Body"));
    FBody->setWordWrap(true);
    // Plain text keeps any markup in the reason from being interpreted; a "<b>" is shown as typed.
    FBody->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);
    layout->addWidget(FBody, 1);
    DoCreateInitia({TDialogButtonType::BtOk}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, true);
    SetTitle(MessageText(TVellMessageID::msgAbnormalAccountCaption));
    SetClientSize(600, 400);
}

void TFormAbnormalAccount1::SetAlertText(const QString& alertText)
{
    FBody->setText(alertText);
}
