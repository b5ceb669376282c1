/*
 * Lets the user edit a project's share password and passes it to SendProc. FChanged decides what
 * OK does: an untouched field closes the dialog without sending, while an edited one is trimmed,
 * checked and sent. The dialog closes only when the success callback runs, so after a refusal or a
 * failed request the text stays there to correct or retry.
 */
#include "ui/cloud/FormSetSharePassword.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UDialogTypes.h"
#include "ui/controls/UCalloutWidget.h"
#include "ui/controls/UToast.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Drops characters with codes 0 to 32, meaning spaces and control characters, from both ends. For
// two spaces, "ab" and a tab, from stops at 2 and to at 4, giving "ab". Text made only of such
// characters gives an empty string.
QString TrimBelow33(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from].unicode() < 33)
        ++from;
    while (to > from && text[to - 1].unicode() < 33)
        --to;
    return text.mid(from, to - from);
}

} // namespace

TForm_SetSharePassword::TForm_SetSharePassword(QWidget* parent) : TFrm_Dialog(parent)
{
    auto* column = new QVBoxLayout(ClientArea());
    auto* form = new QFormLayout;
    Txt_Name = new QLabel(ClientArea());
    Txt_Name->setTextFormat(Qt::PlainText);
    Edt_Password = new QLineEdit(ClientArea());
    Edt_Password->setObjectName(QStringLiteral("Edt_Password"));
    form->addRow(MessageText(TVellMessageID::msgCloudShareProjectName), Txt_Name);
    form->addRow(MessageText(TVellMessageID::msgCloudSharePassword), Edt_Password);
    column->addLayout(form);
    column->addStretch();
    Btn_Setting = new QPushButton(MessageText(TVellMessageID::msgOK), ClientArea());
    Btn_Setting->setObjectName(QStringLiteral("Btn_Setting"));
    column->addWidget(Btn_Setting, 0, Qt::AlignRight);
    connect(Btn_Setting, &QPushButton::clicked, this, [this] { DoSetPassword(); });
    // textEdited fires for the user's edits but not for setText, so filling the field in
    // SetProject does not count as a change. Deleting the callout also clears the QPointer, so the
    // next refusal creates a new one.
    connect(Edt_Password, &QLineEdit::textEdited, this, [this] {
        FChanged = true;
        delete FCallout.data();
    });
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(500, 300);
    SetTitle(MessageText(TVellMessageID::msgCloudSharePasswordProtect));
}

void TForm_SetSharePassword::SetProject(const TCloudProjectInfo& project)
{
    FProject = project;
    Txt_Name->setText(project.Name);
    Edt_Password->setText(project.Password);
    // Covers a project that has a password whose text is not known here: the field stays empty,
    // and the placeholder says one is set.
    Edt_Password->setPlaceholderText(project.Password.isEmpty() && project.HasPassword
                                         ? MessageText(TVellMessageID::msgCloudSharePassword) + QStringLiteral(": ") + MessageText(TVellMessageID::msgCloudSharePasswordSet)
                                         : QString());
    FChanged = false;
}

void TForm_SetSharePassword::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    Edt_Password->setFocus();
    Edt_Password->selectAll();
}

void TForm_SetSharePassword::keyPressEvent(QKeyEvent* event)
{
    // Return and the keypad's Enter act like the OK button and are not passed on to the base
    // dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        DoSetPassword();
        return;
    }
    TFrm_Dialog::keyPressEvent(event);
}

// The output is filled even when the result is false. Empty text passes, which is how a password
// gets removed. " ab " passes as "ab", while "a b" or a full-width space (U+3000) is refused.
bool TForm_SetSharePassword::ValidatePassword(const QString& text, QString& password)
{
    password = TrimBelow33(text);
    return !password.contains(QChar(0x20)) && !password.contains(QChar(0x3000));
}

void TForm_SetSharePassword::DoSetPassword()
{
    // An untouched field changes nothing: the password the service keeps stays.
    if (!FChanged) {
        // May be empty although the project has a password, so callers need IsPasswordChanged to
        // tell this from a removal.
        FNewPassword = FProject.Password;
        accept();
        return;
    }
    QString password;
    // With a bound set, a blank and an overlong text get the same callout. The length is taken
    // after trimming, and ValidatePassword must run first because it fills password. With a bound
    // of 8, 8 characters pass and 9 are refused.
    if (FMaxLength > 0 && (!ValidatePassword(Edt_Password->text(), password) || password.size() > FMaxLength)) {
        ShowRefusal(MessageText(TVellMessageID::msgTeamSharePasswordRule));
        return;
    }
    if (!ValidatePassword(Edt_Password->text(), password)) {
        TToast::ShowToast(MessageText(TVellMessageID::msgCloudSharePasswordFormatError));
        return;
    }
    // Calling an empty std::function would throw; without a sender the dialog just stays open.
    if (!SendProc)
        return;
    QPointer<TForm_SetSharePassword> self(this);
    SendProc(FProject.ID, password, [self, password] {
        if (!self)
            return;
        // Set only once the service has accepted the password, so NewPassword does not report one
        // that failed.
        self->FNewPassword = password;
        self->accept();
    }, [self](const QString& message) {
        if (self)
            TAlert::Ok(message);
    });
}

// Beside the field, pointing at it, until the text is edited.
void TForm_SetSharePassword::ShowRefusal(const QString& text)
{
    // A second refusal without an edit in between reuses the callout already showing.
    if (!FCallout)
        FCallout = new TCalloutWidget(this);
    FCallout->setObjectName(QStringLiteral("Callout_PasswordRule"));
    FCallout->SetCalloutPosition(Fmx::TCalloutPosition::Top);
    FCallout->SetFillColor(0xFFFACF4E);
    FCallout->SetStrokeColor(0xFF725603);
    FCallout->SetTextColor(0xFF1A1A1A);
    FCallout->SetTextMargins(Fmx::TBounds(8, 14, 8, 6));
    FCallout->SetText(text);
    // The callout is a child of the dialog, so the field's lower left corner is converted to
    // dialog coordinates. Its width follows the field but is at least 240: a field 180 wide still
    // gets 240.
    const QPoint below = Edt_Password->mapTo(this, QPoint(0, Edt_Password->height()));
    FCallout->SetBubbleGeometry(QRect(below, QSize(std::max(Edt_Password->width(), 240), 56)));
    FCallout->show();
    FCallout->raise();
    // A click on OK took the keyboard; give it back so the user can type again.
    Edt_Password->setFocus();
}
