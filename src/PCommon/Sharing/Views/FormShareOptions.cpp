/*
 * Asks for a share password and closes only after the submit procedure reports success. OK arrives
 * in done, which hands over to Submit; the success callback then calls the base class's done. A
 * refusal shows a message and leaves the dialog open for another try.
 */
#include "PCommon/Sharing/Views/FormShareOptions.h"

#include "Libs/QxLib/UDialogTypes.h"
#include "Libs/QxLib/UCloudTypes.h"
#include "PCommon/Sharing/USharingTexts.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace ST = SharingText;

namespace {

// Any blank, the ideographic space included.
bool ContainsBlank(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace() || c.unicode() == 0x3000; });
}

} // namespace

TForm_ShareOptions::TForm_ShareOptions(QWidget* parent) : TFrm_Dialog(parent)
{
    auto* form = new QFormLayout(ClientArea());
    form->setContentsMargins(20, 20, 20, 20);
    Edt_Password = new QLineEdit(ClientArea());
    Edt_Password->setObjectName(QStringLiteral("Edt_Password"));
    form->addRow(ST::Text(ST::SharePassword), Edt_Password);
    Rect_Indicator = new QLabel(QStringLiteral("…"), ClientArea());
    Rect_Indicator->setObjectName(QStringLiteral("Rect_Indicator"));
    Rect_Indicator->hide();
    form->addRow(Rect_Indicator);
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(420, 290);
    SetTitle(ST::Text(ST::Settings));
    ButtonOK()->setText(ST::Text(ST::OK));
    ButtonCancel()->setText(ST::Text(ST::Cancel));
}

QString TForm_ShareOptions::SharePassword() const
{
    return Edt_Password->text();
}

void TForm_ShareOptions::SetSharePassword(const QString& value)
{
    Edt_Password->setText(value);
}

void TForm_ShareOptions::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    Edt_Password->setFocus();
}

void TForm_ShareOptions::done(int result)
{
    // OK submits first; the answer closes the dialog.
    if (result == mrOk) {
        // Returns without closing, as the answer may come much later.
        Submit();
        return;
    }
    TFrm_Dialog::done(result);
}

void TForm_ShareOptions::Submit()
{
    // Blanks at the ends are dropped and only inner ones refused: " abc " is sent as "abc", "ab c"
    // is rejected. An empty password passes.
    const QString password = Edt_Password->text().trimmed();
    if (ContainsBlank(password)) {
        Messages.Toast(ST::Text(ST::PasswordHasSpaces));
        return;
    }
    if (!SubmitProc)
        return;
    if (!IsTeamProject)
        Rect_Indicator->show();
    Edt_Password->setText(password);
    // The answer may arrive after the dialog is deleted; the guarded pointer is then null and both
    // callbacks do nothing.
    QPointer<TForm_ShareOptions> self(this);
    SubmitProc(
        ProjectID, password,
        [self] {
            if (!self)
                return;
            self->Rect_Indicator->hide();
            // Calls the base class directly, since this class's done would submit again on mrOk.
            self->TFrm_Dialog::done(mrOk);
        },
        [self](const QString& message) {
            if (!self)
                return;
            self->Rect_Indicator->hide();
            self->Messages.Toast(message.isEmpty() ? ST::Text(ST::FailedToSubmit) : message);
        });
}
