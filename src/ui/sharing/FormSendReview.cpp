/*
 * Composes a review notice and hands it to NotifyProc with the addresses that pass the check.
 * Showing the dialog for the first time runs Prepare, so Project and the procedures have to be set
 * before that. The addresses and the outcome of sending arrive through callbacks, which hold the
 * dialog by QPointer and do nothing once it is gone.
 */
#include "ui/sharing/FormSendReview.h"

#include "base/utils/UDialogTypes.h"
#include "base/utils/UCloudTypes.h"
#include "model/sharing/USharingTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace ST = SharingText;

TFormSendReview::TFormSendReview(QWidget* parent) : TFrm_Dialog(parent)
{
    auto* column = new QVBoxLayout(ClientArea());
    column->addWidget(new QLabel(ST::Text(ST::NotificationContent), ClientArea()));
    Memo_Msg = new QPlainTextEdit(ClientArea());
    Memo_Msg->setObjectName(QStringLiteral("Memo_Msg"));
    column->addWidget(Memo_Msg, 1);
    auto* emails = new QLabel(ST::Text(ST::NotifyEmails), ClientArea());
    emails->setWordWrap(true);
    column->addWidget(emails);
    Memo_Email = new QPlainTextEdit(ClientArea());
    Memo_Email->setObjectName(QStringLiteral("Memo_Email"));
    column->addWidget(Memo_Email, 1);
    auto* buttons = new QHBoxLayout;
    Btn_Send = new QPushButton(ST::Text(ST::Send), ClientArea());
    Btn_Send->setObjectName(QStringLiteral("Btn_Send"));
    Btn_Cancel = new QPushButton(ST::Text(ST::Cancel), ClientArea());
    buttons->addStretch();
    buttons->addWidget(Btn_Send);
    buttons->addWidget(Btn_Cancel);
    column->addLayout(buttons);
    // Escape is the one shortcut here; Return is needed for line breaks in both boxes.
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(530, 450);
    SetTitle(ST::Text(ST::Notify));
    // The box starts empty and textChanged fires only on a change, so the first state is set by
    // hand. Blank lines alone do not enable the button.
    Btn_Send->setEnabled(false);
    connect(Memo_Email, &QPlainTextEdit::textChanged, this,
            [this] { Btn_Send->setEnabled(!Memo_Email->toPlainText().trimmed().isEmpty()); });
    connect(Btn_Send, &QPushButton::clicked, this, [this] { Send(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TFormSendReview::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    // Showing the dialog again keeps what the user has typed.
    if (!FPrepared)
        Prepare();
}

void TFormSendReview::Prepare()
{
    // Prepare is public: setting the flag here also stops a later first show from overwriting the
    // text.
    FPrepared = true;
    // Title, an empty line, the address, then the password on its own line if there is one.
    QString message = MessageFormat(ST::ReviewTitle, {Project.Title}) + QStringLiteral("\n\n") + MessageFormat(ST::ReviewURL, {Project.URL});
    if (!Project.Password.isEmpty())
        message += QLatin1Char('\n') + MessageFormat(ST::ReviewPassword, {Project.Password});
    Memo_Msg->setPlainText(message);
    if (!ContributorsProc)
        return;
    QPointer<TFormSendReview> self(this);
    ContributorsProc(
        Project.ID,
        [self](const QStringList& addresses) {
            if (!self)
                return;
            // Replaces whatever the box holds; the textChanged this raises enables Send when the
            // list is not blank.
            self->Memo_Email->setPlainText(addresses.join(QLatin1Char('\n')));
            self->Memo_Email->setFocus();
            self->Memo_Email->moveCursor(QTextCursor::End);
        },
        [self](const QString& message) {
            if (self)
                self->Messages.Toast(message);
        });
}

QString TFormSendReview::Addresses() const
{
    QStringList kept;
    // One address per line: each is trimmed before the check, and a line that fails is left out
    // without a message.
    for (const QString& line : Memo_Email->toPlainText().split(QLatin1Char('\n'))) {
        const QString address = line.trimmed();
        if (IsValidEmail(address))
            kept << address;
    }
    return kept.join(QLatin1Char(','));
}

void TFormSendReview::Send()
{
    // Send is public and can be called without a click, so the button's state is checked again.
    if (!NotifyProc || !Btn_Send->isEnabled())
        return;
    QPointer<TFormSendReview> self(this);
    const bool team = Project.IsTeamProject;
    NotifyProc(
        Project.ID, Addresses(), Memo_Msg->toPlainText(),
        [self, team] {
            if (!self)
                return;
            self->Messages.Alert(ST::Text(team ? ST::SentSuccessfully : ST::ReviewRecorded));
            self->done(mrOk);
        },
        [self](const QString& message) {
            // A failure leaves the dialog open with both texts, so the user can try again.
            if (self)
                self->Messages.Alert(message);
        });
}
