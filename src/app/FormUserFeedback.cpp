/*
 * Collects a feedback text, a contact and an attachment path, and sends them through
 * TUserFeedback. SetUserInfo supplies the token and the greeting, so it is to be called before the
 * user submits. Typing leads to DescriptionChanged, which governs the hint and the submit button;
 * Submit checks the content, sends it and handles the reply in a callback. As the reply may come
 * after the dialog is gone, the callback tests FLife before it touches a member.
 */
#include "app/FormUserFeedback.h"

#include "base/utils/UFileDialogService.h"
#include "ui/accounts/UUserInfo.h"
#include "base/texts/UMessageFormat.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFrm_UserFeedback::TFrm_UserFeedback(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("TFRM_USERFEEDBACK"));
    auto* grid = new QGridLayout(ClientArea());
    Lab_Welcom = new QLabel(ClientArea());
    Lab_Welcom->setWordWrap(true);
    Mem_Description = new QPlainTextEdit(ClientArea());
    // The hint sits in the box and lets clicks through to it.
    Lab_DescriptionHint = new QLabel(MessageText(TVellMessageID::msgUserFeedbackPlaceHolder), Mem_Description);
    Lab_DescriptionHint->setStyleSheet(QStringLiteral("color: silver;"));
    Lab_DescriptionHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    Lab_DescriptionHint->move(6, 4);
    Lab_WordLimit = new QLabel(MessageText(TVellMessageID::msgUserFeedbackWordLimit), ClientArea());
    Lab_WordLimit->setStyleSheet(QStringLiteral("color: #F95555;"));
    Lab_Contact = new QLabel(MessageText(TVellMessageID::msgUserFeedbackContact), ClientArea());
    Edt_Contact = new QLineEdit(ClientArea());
    Edt_Contact->setPlaceholderText(MessageText(TVellMessageID::msgUserFeedbackContactPlaceHolder));
    Lab_FileUpload = new QLabel(MessageText(TVellMessageID::msgUserFeedbackUpload), ClientArea());
    Btn_FileChoice = new QPushButton(MessageText(TVellMessageID::msgUserFeedbackFileChoice), ClientArea());
    Lab_FilePath = new QLabel(ClientArea());
    Lab_FilePath->hide();
    Lab_Result = new QLabel(ClientArea());
    Lab_Result->setWordWrap(true);
    Lab_Result->hide();
    Btn_Submit = new QPushButton(MessageText(TVellMessageID::msgUserFeedbackSubmit), ClientArea());
    Btn_Submit->setEnabled(false);
    Btn_Close = new QPushButton(MessageText(TVellMessageID::msgClose), ClientArea());
    grid->addWidget(Lab_Welcom, 0, 0, 1, 3);
    grid->addWidget(Mem_Description, 1, 0, 1, 3);
    grid->addWidget(Lab_WordLimit, 2, 0, 1, 3);
    grid->addWidget(Lab_Contact, 3, 0);
    grid->addWidget(Edt_Contact, 3, 1, 1, 2);
    grid->addWidget(Lab_FileUpload, 4, 0);
    grid->addWidget(Btn_FileChoice, 4, 1);
    grid->addWidget(Lab_FilePath, 4, 2);
    grid->addWidget(Lab_Result, 5, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_Submit);
    buttons->addWidget(Btn_Close);
    grid->addLayout(buttons, 6, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(650, 450 - BackMarginBottom);
    SetTitle(MessageText(TVellMessageID::msgUserFeedbackCaption));
    connect(Mem_Description, &QPlainTextEdit::textChanged, this, [this] { DescriptionChanged(); });
    connect(Btn_FileChoice, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(Btn_Submit, &QPushButton::clicked, this, [this] { Submit(); });
    connect(Btn_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TFrm_UserFeedback::~TFrm_UserFeedback() = default;

void TFrm_UserFeedback::SetUserInfo(const TUserInfo* user)
{
    // Null gives an empty token and an empty name in the greeting.
    FToken = user ? user->SID : QString();
    Lab_Welcom->setText(MessageFormat(TVellMessageID::msgUserFeedbackWelcom, {user ? user->NickName : QString()}));
}

void TFrm_UserFeedback::DescriptionChanged()
{
    // The hint goes by any character at all, so a single space hides it, while the button goes by
    // the length rule of TUserFeedback.
    const QString text = Mem_Description->toPlainText();
    Lab_DescriptionHint->setVisible(text.isEmpty());
    Btn_Submit->setEnabled(TUserFeedback::IsValidLength(text));
}

void TFrm_UserFeedback::ChooseFile()
{
    const QString file = FileDialogService().GetOpenFileName(QString());
    // An empty name means no file was chosen; an earlier choice then stays in place.
    if (file.isEmpty())
        return;
    FAttachmentPath = file;
    Lab_FilePath->setText(file);
    Lab_FilePath->show();
}

void TFrm_UserFeedback::Submit()
{
    TUserFeedbackContent content;
    content.Description = Mem_Description->toPlainText();
    content.Contact = Edt_Contact->text();
    content.AttachmentPath = FAttachmentPath;
    content.Token = FToken;
    // Checked before the button is disabled, so a refused content can be corrected and submitted
    // again at once.
    const QString problem = TUserFeedback::Check(content);
    if (!problem.isEmpty()) {
        Lab_Result->setText(problem);
        Lab_Result->show();
        return;
    }
    // Keeps a second click right after the first from sending the same text twice.
    // DescriptionChanged enables the button again, on an edit or after a failed reply.
    Btn_Submit->setEnabled(false);
    // The callback holds a weak pointer: a shared one would keep FLife alive, and the test below
    // would not see the dialog gone.
    const std::weak_ptr<int> life = FLife;
    TUserFeedback::Send(content, [this, life](bool sent, const QString& message) {
        if (life.expired())
            return;
        Lab_Result->setText(message);
        Lab_Result->show();
        // After a failure the button is worked out from the text as it is now, which may have
        // changed while the request was under way.
        if (sent)
            done(mrOk);
        else
            DescriptionChanged();
    });
}
