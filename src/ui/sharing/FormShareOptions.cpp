/*
 * Puts the HTML options frame into a dialog that closes with OK only after the settings have been
 * submitted. The override of done sends OK to Submit, which checks the password and calls
 * SubmitProc; the success callback then closes the dialog. FPasswordChanged records whether the
 * user touched the password, so an untouched one is not sent. Saving the options is a separate
 * step, SaveOption, left to the caller.
 */
#include "ui/sharing/FormShareOptions.h"

#include "base/utils/UDialogTypes.h"
#include "base/utils/UCloudTypes.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectManager.h"
#include "model/sharing/USharingTexts.h"
#include "ui/htmloptions/FrameHtmlOptions.h"
#include "ui/htmloptions/UVellDescriptor.h"

#include <QVBoxLayout>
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
    // False for an empty text, so an empty password passes.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace() || c.unicode() == 0x3000; });
}

} // namespace

TForm_ShareOptions::TForm_ShareOptions(QWidget* parent) : TFrm_Dialog(parent)
{
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(20, 20, 20, 20);
    FOptionFrame = new TFrm_HtmlOptions(ClientArea());
    // No project yet; SetProjectManager replaces this shell.
    FOptionFrame->SetPreviewShellOS(ProjectShellOS(nullptr));
    FOptionFrame->SetIsOnline(true);
    column->addWidget(FOptionFrame, 1);
    Rect_Indicator = new QLabel(QStringLiteral("…"), ClientArea());
    Rect_Indicator->setObjectName(QStringLiteral("Rect_Indicator"));
    Rect_Indicator->hide();
    column->addWidget(Rect_Indicator);
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(520, 290);
    SetTitle(ST::Text(ST::Settings));
    // textEdited fires for the user's typing and not for setText, so filling the field from code
    // does not count as a change.
    connect(PasswordEdit(), &QLineEdit::textEdited, this, [this] { FPasswordChanged = true; });
    ButtonOK()->setText(ST::Text(ST::OK));
    ButtonCancel()->setText(ST::Text(ST::Cancel));
}

QString TForm_ShareOptions::SharePassword() const
{
    return FOptionFrame->SharePassword();
}

void TForm_ShareOptions::SetSharePassword(const QString& value, bool hasPassword)
{
    FOptionFrame->SetSharePassword(value);
    // The hint appears only when a password exists but its text is unknown: an empty value with
    // hasPassword true shows it, a known value does not.
    PasswordEdit()->setPlaceholderText(hasPassword && value.isEmpty() ? MessageText(TVellMessageID::msgCloudSharePassword) + QStringLiteral(": ") + MessageText(TVellMessageID::msgCloudSharePasswordSet) : QString());
    // The value just set is the new starting point for detecting changes.
    FPasswordChanged = false;
}

QLineEdit* TForm_ShareOptions::PasswordEdit() const
{
    return FOptionFrame->Edt_Pwd;
}

void TForm_ShareOptions::SetProjectManager(TProjectManager* projectManager)
{
    FOptionFrame->SetPreviewShellOS(ProjectShellOS(projectManager));
}

void TForm_ShareOptions::SetProjectPlatform(UPlotvaneOptionsTypes::TVellPlatform platform)
{
    FOptionFrame->SetProjectPlatform(platform);
}

THtmlOptions TForm_ShareOptions::HtmlOptions() const
{
    return FOptionFrame->GetHtmlOptions();
}

void TForm_ShareOptions::SaveOption() const
{
    FOptionFrame->SaveOptions();
}

void TForm_ShareOptions::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    PasswordEdit()->setFocus();
}

void TForm_ShareOptions::done(int result)
{
    // OK submits first; the answer closes the dialog.
    if (result == mrOk) {
        Submit();
        return;
    }
    TFrm_Dialog::done(result);
}

void TForm_ShareOptions::Submit()
{
    // Outer blanks are dropped before the check, so " ab " is sent as "ab" while "a b" is refused.
    const QString password = PasswordEdit()->text().trimmed();
    if (ContainsBlank(password)) {
        Messages.Toast(ST::Text(ST::PasswordHasSpaces));
        return;
    }
    if (!SubmitProc)
        return;
    if (!IsTeamProject)
        Rect_Indicator->show();
    // Shows the user exactly what is sent.
    PasswordEdit()->setText(password);
    QPointer<TForm_ShareOptions> self(this);
    // An empty optional means the password was not touched; an optional holding an empty string
    // means it was cleared.
    SubmitProc(
        HtmlOptions(), ProjectID, FPasswordChanged ? std::optional<QString>(password) : std::nullopt,
        [self] {
            if (!self)
                return;
            self->Rect_Indicator->hide();
            // Calls the base class directly, as this class's own done would submit again.
            self->TFrm_Dialog::done(mrOk);
        },
        [self](const QString& message) {
            if (!self)
                return;
            self->Rect_Indicator->hide();
            // The dialog stays open after a failure; a general text stands in when the answer has
            // none.
            self->Messages.Toast(message.isEmpty() ? ST::Text(ST::FailedToSubmit) : message);
        });
}
