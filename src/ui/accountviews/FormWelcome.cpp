/*
 * Builds a dialog with two panels in one layout, of which SwitchPanel shows exactly one. The
 * register and login buttons only pass the click to the presenter, which can close the dialog
 * through CloseView; the start panel's button closes it directly. Each attempt to close goes
 * through CanClose, which may ask the user to confirm leaving. The presenter has to be set for the
 * first two buttons and for that question to work.
 */
#include "ui/accountviews/FormWelcome.h"

#include "base/web/UURLHelper.h"
#include "base/core/ShellUtils.h"
#include "ui/accounts/UUserManager.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The scale applies to the label's own default font, so the text follows the system's size: 10
// points at 1.5 become 15.
QLabel* Line(QWidget* parent, const QString& text, double scale = 1.0, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QPushButton* Button(QWidget* parent, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setMinimumSize(140, 36);
    return button;
}

} // namespace

TFormWelcome1::TFormWelcome1(QWidget* parent) : TFrm_Dialog(parent)
{
    SetSkin(TDialogSkin::DsLight);
    SetTitleBarMode(TTitleBarMode::tmFloat);
    auto* layout = new QVBoxLayout(ClientArea());

    Lay_Welcome = new QWidget(ClientArea());
    auto* welcome = new QVBoxLayout(Lay_Welcome);
    welcome->addStretch(1);
    welcome->addWidget(Line(Lay_Welcome, MessageText(TVellMessageID::msgUserWelcomeThanks), 1.5, true));
    welcome->addWidget(Line(Lay_Welcome, MessageText(TVellMessageID::msgUserWelcomeAccountNeeded)));
    welcome->addWidget(Line(Lay_Welcome, MessageText(TVellMessageID::msgUserWelcomeWorkOffline)));
    welcome->addSpacing(30);
    auto* buttons = new QHBoxLayout();
    Btn_Register = Button(Lay_Welcome, MessageText(TVellMessageID::msgUserWelcomeRegister));
    Btn_Login = Button(Lay_Welcome, MessageText(TVellMessageID::msgLoginButton));
    buttons->addStretch(1);
    buttons->addWidget(Btn_Register);
    buttons->addSpacing(20);
    buttons->addWidget(Btn_Login);
    buttons->addStretch(1);
    welcome->addLayout(buttons);
    welcome->addStretch(1);

    Lay_Start = new QWidget(ClientArea());
    auto* start = new QVBoxLayout(Lay_Start);
    start->setContentsMargins(0, 17, 0, 40);
    start->addStretch(1);
    // Created empty, because the greeting names the user; SwitchPanel fills it when the start
    // panel is shown.
    Lab_Greeting = Line(Lay_Start, QString(), 1.5, true);
    start->addWidget(Lab_Greeting);
    start->addWidget(Line(Lay_Start, MessageText(TVellMessageID::msgUserWelcomeStartJourney)));
    start->addWidget(Line(Lay_Start, MessageText(TVellMessageID::msgUserWelcomeShareExperience)));
    start->addSpacing(30);
    Btn_Start = Button(Lay_Start, MessageText(TVellMessageID::msgUserWelcomeGotIt));
    Btn_Attention = Button(Lay_Start, MessageText(TVellMessageID::msgAttentionSlack));
    start->addWidget(Btn_Start, 0, Qt::AlignHCenter);
    start->addWidget(Btn_Attention, 0, Qt::AlignHCenter);
    start->addStretch(1);

    layout->addWidget(Lay_Welcome);
    layout->addWidget(Lay_Start);
    QObject::connect(Btn_Login, &QPushButton::clicked, this, [this] {
        if (FPresenter)
            FPresenter->UserLogin();
    });
    QObject::connect(Btn_Register, &QPushButton::clicked, this, [this] {
        if (FPresenter)
            FPresenter->UserRegister();
    });
    QObject::connect(Btn_Start, &QPushButton::clicked, this, [this] { done(mrOk); });
    // Leaves the dialog open, unlike the button above it.
    QObject::connect(Btn_Attention, &QPushButton::clicked, this, [] { ShellOpenWindow(TURLHelper::JoinChatWorkspaceURL, false); });
    DoCreateInitia({}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(630, 440);
    // Both panels are in the layout by now; this hides the start panel, so that one alone is
    // visible even before a presenter chooses.
    SwitchPanel(TWelcomeType::WtWelcome);
}

void TFormWelcome1::SetPresenter(OldMvp::IMVPPresenter* presenter)
{
    // A presenter of another type becomes null; the buttons then do nothing and closing asks no
    // question.
    FPresenter = dynamic_cast<TWelcomePresenter*>(presenter);
}

void TFormWelcome1::SwitchPanel(TWelcomeType welcomeType)
{
    SetTitle(MessageText(TVellMessageID::msgUserWelcomeCaption));
    const bool start = welcomeType == TWelcomeType::WtStartUse;
    Lay_Welcome->setVisible(!start);
    Lay_Start->setVisible(start);
    if (start) {
        // The user is read at each switch, not at construction, so an account registered while the
        // dialog is open is greeted. Without a current user the e-mail in the greeting is empty.
        const TUserInfo* user = GetUserManager().CurrentUser();
        Lab_Greeting->setText(MessageFormat(TVellMessageID::msgUserWelcomeGreeting, {user ? user->Email() : QString()}));
    }
}

bool TFormWelcome1::CanClose() const
{
    // The base class can refuse first, and then no question is put to the user.
    if (!TFrm_Dialog::CanClose())
        return false;
    // Closes without a question when there is no presenter to ask, when the user has already
    // agreed, or when the presenter permits it.
    if (!FPresenter || FExitConfirmed || FPresenter->GetCanClose())
        return true;
    // Only an agreement is remembered. After a refusal the flag stays false, so the next attempt
    // to close asks again; after an OK the next pass returns above. The method is const, which is
    // why the flag is mutable.
    FExitConfirmed = TAlert::OkCanel(MessageText(TVellMessageID::msgUserWelcomeExitConfirm)) == mrOk;
    return FExitConfirmed;
}
