// The login and registration dialog driven offscreen against the real local
// service: input checks and their messages, registration and login, refusals,
// the abnormal-account message, the back button and the question on closing.
#include "common/FindWidget.h"
#include "TAccountTestSupport.h"

#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/QxModalWatch.h"
#include "ui/controls/TScriptedAlertService.h"
#include "ui/controls/TQxlabel.h"
#include "ui/controls/UClickLabel.h"
#include "ui/controls/UDialogTitleButton.h"
#include "ui/controls/UPromptMessage.h"
#include "ui/accountviews/FormAbnormalAccount.h"
#include "ui/accountviews/FormLoginRegister.h"
#include "ui/accountviews/FormUserInfo.h"
#include "ui/accountviews/FormWelcome.h"
#include "ui/accountviews/UDesktopUserDisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace AccountTest;

namespace {

// Passes the check for at least six characters, so a test using it is refused only for the reason
// it sets up.
const QString KPassword = QStringLiteral("Very-secret-42");

// Drives one dialog at a time through its presenter. Open shows it without blocking, so a test can
// type and click and then use WaitFor until the service has answered.
class LoginDialog : public TAccountFixture {
protected:
    void SetUp() override
    {
        TAccountFixture::SetUp();
        // The prompts come from the language table.
        FSavedTexts = MessageTexts;
        // Replaces the global table, which is why the copy is taken just before; TearDown puts it
        // back for the tests that follow.
        QxComsTest::LoadEnglishTexts();
    }
    void TearDown() override
    {
        // The dialog goes first, while the texts and the account fixture it was opened on still
        // stand.
        FPresenter.reset();
        MessageTexts = FSavedTexts;
        TAccountFixture::TearDown();
    }
    TVellMessageStrs FSavedTexts;

    TFormLoginRegister1& Open(TLoginCallFrom callFrom = TLoginCallFrom::CfSingleRegist,
                              TLoginDialogType type = TLoginDialogType::stLogin, bool closeBeforeAlert = false)
    {
        // Replaces the presenter of an earlier call, so from here on Presenter() speaks of the new
        // dialog and its flags start afresh.
        FPresenter = std::make_unique<TLoginRegisterPresenter>();
        // The settings come before CreateView, so the view finds them when it is built: opened
        // with stRegister, it starts on the registration panel.
        FPresenter->LoginCallFrom = callFrom;
        FPresenter->LoginType = type;
        FPresenter->IsCloseBeforeAlert = closeBeforeAlert;
        FPresenter->CreateView(nullptr);
        auto* view = dynamic_cast<TFormLoginRegister1*>(FPresenter->ViewControl());
        view->show();
        return *view;
    }
    TLoginRegisterPresenter& Presenter() { return *FPresenter; }

    // The text of the bubble shown under a field, on whichever window.
    static QString Prompt()
    {
        // Searches all top-level windows, as the bubble need not belong to the dialog's own. An
        // empty result means that no bubble is visible, which the Tab check relies on.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (const auto* prompt = TestSupport::FindWidget<TPromptMessage>(*top); prompt && prompt->isVisible())
                return prompt->Text();
        return {};
    }

    // Leaves the agreement alone: without it the Register button stays disabled, so each test
    // checks the box when it wants to send.
    static void FillRegistration(TFormLoginRegister1& view, const QString& email, const QString& password, const QString& affirm)
    {
        view.Edt_RegEmail->setText(email);
        view.edt_RegPassword->setText(password);
        view.edt_Affirm->setText(affirm);
    }

    // Closed means hidden here. The tests still read result() from the view afterwards.
    static bool Closed(const TFormLoginRegister1& view) { return !view.isVisible(); }

    // Keeps each message shown in Messages and answers the questions from MessageAnswers in their
    // order.
    QxComsTest::TScriptedAlertService Alerts;

private:
    std::unique_ptr<TLoginRegisterPresenter> FPresenter;
};

} // namespace

TEST_F(LoginDialog, InputChecksPointAtTheFieldAndSendNothing)
{
    ASSERT_TRUE(Register(QStringLiteral("in@example.com"), KPassword));
    TFormLoginRegister1& view = Open();
    struct TCase {
        QString Email;
        QString Password;
        QString Message;
        bool AtEmail;
    };
    // Each row breaks one rule. The second has blanks and a tab around the address of the current
    // user and is still recognised, so the input is trimmed before it is compared. An empty
    // password has a message of its own, and 12345 is one character short.
    const TCase loginCases[] = {
        {QStringLiteral("not-an-address"), KPassword, QStringLiteral("Please enter a valid email address"), true},
        {QStringLiteral("  in@example.com\t"), KPassword, QStringLiteral("The account has logged in."), true},
        {QStringLiteral("other@example.com"), QString(), QStringLiteral("Password required."), false},
        {QStringLiteral("other@example.com"), QStringLiteral("12345"), QStringLiteral("The password must be at least 6 characters"), false},
    };
    for (const TCase& c : loginCases) {
        SCOPED_TRACE(c.Message.toStdString());
        view.cbe_UserName->setEditText(c.Email);
        view.edt_Password->setText(c.Password);
        QTest::mouseClick(view.btn_Login, Qt::LeftButton);
        // Read straight after the click, with no wait: these checks answer before anything goes to
        // the service. The button, which is disabled while a request runs, must therefore still be
        // enabled.
        EXPECT_EQ(Prompt(), c.Message);
        EXPECT_TRUE(view.btn_Login->isEnabled()) << "nothing was sent";
    }
    // The lower edge of the rule: exactly six characters pass, where five were refused above.
    EXPECT_TRUE(Presenter().ValidateLogin(QStringLiteral("other@example.com"), QStringLiteral("123456"), nullptr));
    QTest::keyClick(view.edt_Password, Qt::Key_Tab);
    EXPECT_TRUE(Prompt().isEmpty()) << "Tab hides the bubble";

    view.lbl_Register->OnClick();
    ASSERT_TRUE(view.Lay_Register->isVisible());
    EXPECT_FALSE(view.btn_Register->isEnabled()) << "until the agreement is checked";
    FillRegistration(view, QStringLiteral("new@example.com"), KPassword, KPassword);
    // Goes to the dialog itself, not to a field, and the fields are all valid, so the missing
    // agreement is the one thing that holds the registration back.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_FALSE(Closed(view)) << "Enter without the agreement does nothing";
    EXPECT_EQ(GetUserManager().CurrentUser()->Email(), QStringLiteral("in@example.com"));
    view.chk_Agreement->setChecked(true);
    // The registration words its email message differently from the login, so the texts are not
    // interchangeable.
    const TCase registerCases[] = {
        {QStringLiteral("new@"), KPassword, QStringLiteral("Invalid email address"), true},
        {QStringLiteral("new@example.com"), QStringLiteral("12345"), QStringLiteral("The password must be at least 6 characters"), false},
    };
    for (const TCase& c : registerCases) {
        SCOPED_TRACE(c.Message.toStdString());
        // The password is repeated as its own confirmation, so the check for a mismatch cannot
        // hide the one being tested.
        FillRegistration(view, c.Email, c.Password, c.Password);
        QTest::mouseClick(view.btn_Register, Qt::LeftButton);
        EXPECT_EQ(Prompt(), c.Message);
        EXPECT_TRUE(view.btn_Register->isEnabled());
    }
    // Now the address and the password are fine and the confirmation alone is one character
    // longer.
    FillRegistration(view, QStringLiteral("new@example.com"), KPassword, KPassword + QLatin1Char('x'));
    QTest::mouseClick(view.btn_Register, Qt::LeftButton);
    EXPECT_EQ(Prompt(), QStringLiteral("Passwords do not match"));
}

TEST_F(LoginDialog, ANewcomerRegistersThenLogsInAgain)
{
    TFormLoginRegister1& view = Open();
    EXPECT_EQ(view.Title(), QStringLiteral("Login"));
    view.lbl_Register->OnClick();
    EXPECT_EQ(view.Title(), QStringLiteral("Register"));
    // The lists are filled from the language table; index 5 is the sixth entry.
    EXPECT_EQ(view.Edt_Post->count(), 10);
    EXPECT_EQ(view.Edt_WorkingTime->itemText(5), QStringLiteral("More than 5 years"));
    // The blanks around the address must be gone from the user's Email() below.
    FillRegistration(view, QStringLiteral(" newcomer@example.com "), KPassword, KPassword);
    view.Edt_TeamName->setText(QStringLiteral("  Studio  "));
    view.chk_Agreement->setChecked(true);
    // With the agreement checked, Enter does what the button does. The button is disabled at once,
    // which keeps a second request from starting before the first is answered.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_FALSE(view.btn_Register->isEnabled()) << "disabled while the request runs";
    // The dialog closes by itself when the service accepts, so hiding is the sign of success, and
    // result() then holds mrOk.
    ASSERT_TRUE(WaitFor([&] { return Closed(view); }));
    EXPECT_EQ(view.result(), mrOk);
    EXPECT_TRUE(Presenter().IsNewRegisterUser);
    ASSERT_NE(GetUserManager().CurrentUser(), nullptr);
    EXPECT_EQ(GetUserManager().CurrentUser()->Email(), QStringLiteral("newcomer@example.com"));

    // Without this the second dialog would stop at "The account has logged in." instead of sending
    // a login.
    GetUserManager().Logout();
    TFormLoginRegister1& again = Open();
    EXPECT_EQ(again.cbe_UserName->currentText(), QStringLiteral("newcomer@example.com")) << "the last user is offered";
    EXPECT_TRUE(again.edt_Password->text().isEmpty()) << "no password is remembered";
    // The name is already filled in from the last user, so the password is all that is typed.
    again.edt_Password->setText(KPassword);
    QTest::keyClick(&again, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return Closed(again); }));
    EXPECT_EQ(again.result(), mrOk);
    // The flag tells a registration from a plain login; it belongs to the presenter made by the
    // second Open.
    EXPECT_FALSE(Presenter().IsNewRegisterUser);
    EXPECT_NE(GetUserManager().CurrentUser(), nullptr);
}

TEST_F(LoginDialog, RefusalsAreShownAndTheButtonComesBack)
{
    ASSERT_TRUE(Register(QStringLiteral("ref@example.com"), KPassword));
    ASSERT_TRUE(Register(QStringLiteral("odd@example.com"), KPassword));
    // The second registration left its user logged in. Both accounts must exist before one is
    // marked, and nobody may be logged in when the dialog opens.
    GetUserManager().Logout();
    MarkAbnormal(QStringLiteral("odd@example.com"));

    TFormLoginRegister1& view = Open();
    view.cbe_UserName->setEditText(QStringLiteral("ref@example.com"));
    view.edt_Password->setText(QStringLiteral("wrong-one"));
    QTest::mouseClick(view.btn_Login, Qt::LeftButton);
    // The button is disabled while the request runs, so its return means that the reply has been
    // handled and the message can be read.
    ASSERT_TRUE(WaitFor([&] { return view.btn_Login->isEnabled(); }));
    ASSERT_EQ(Alerts.Messages.size(), 1);
    EXPECT_EQ(Alerts.Messages[0].Text, QStringLiteral("Wrong email address or password."));
    EXPECT_FALSE(Closed(view));

    view.cbe_UserName->setEditText(QStringLiteral("odd@example.com"));
    view.edt_Password->setText(KPassword);
    QString abnormalText;
    // Set up before the click, because the view is modal and can be answered only from within. It
    // opens after the service has replied, hence the reply's waiting time as the limit. The text
    // is copied out here, while the view is still open.
    QxComsTest::AnswerModal<TFormAbnormalAccount1>(
        [&](TFormAbnormalAccount1& abnormal) {
            abnormalText = abnormal.Body()->text();
            QTest::mouseClick(abnormal.ButtonOK(), Qt::LeftButton);
        },
        KReplyWaitMs);
    QTest::mouseClick(view.btn_Login, Qt::LeftButton);
    // Waits for both signs, so that the test goes on only when the view has been answered and the
    // dialog is usable again.
    ASSERT_TRUE(WaitFor([&] { return view.btn_Login->isEnabled() && !abnormalText.isEmpty(); }));
    // The one message is still the wrong password from the first attempt.
    EXPECT_EQ(Alerts.Messages.size(), 1) << "the abnormal account gets its own view, not a message box";
    EXPECT_EQ(abnormalText, QStringLiteral("This account has been suspended. Please contact support."));
    EXPECT_EQ(GetUserManager().CurrentUser(), nullptr);
}

TEST_F(LoginDialog, OpenedForRegistrationItsBackButtonCancels)
{
    TFormLoginRegister1& view = Open(TLoginCallFrom::CfRegistOneMinute, TLoginDialogType::stRegister);
    EXPECT_TRUE(view.Lay_Register->isVisible());
    EXPECT_FALSE(view.Lay_Login->isVisible());
    // There is no login panel to return to when the dialog was opened for registration, so the
    // same button reads Cancel and closes it.
    EXPECT_EQ(view.btn_Back->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(view.btn_Back, Qt::LeftButton);
    EXPECT_TRUE(Closed(view));

    TFormLoginRegister1& login = Open();
    EXPECT_EQ(login.btn_Back->text(), QStringLiteral("Back"));
    // Reached from the login, the registration panel keeps the dialog open and Back only swaps the
    // panels.
    login.lbl_Register->OnClick();
    QTest::mouseClick(login.btn_Back, Qt::LeftButton);
    EXPECT_TRUE(login.Lay_Login->isVisible()) << "from a login, Back returns to it";
    EXPECT_FALSE(Closed(login));
}

TEST_F(LoginDialog, ClosingWithoutALoginAsksOnce)
{
    // The last argument makes the dialog ask before it closes without a login.
    TFormLoginRegister1& view = Open(TLoginCallFrom::CfSingleRegist, TLoginDialogType::stLogin, true);
    // Used up in order: No answers the first close, Yes the second.
    Alerts.MessageAnswers = {mrNo, mrYes};
    view.close();
    EXPECT_FALSE(Closed(view)) << "No keeps the dialog";
    EXPECT_TRUE(Presenter().IsCloseBeforeAlert);
    view.close();
    EXPECT_TRUE(Closed(view));
    // Cleared by the Yes, so a further close would not ask again. After the No above it was still
    // set.
    EXPECT_FALSE(Presenter().IsCloseBeforeAlert);
    ASSERT_EQ(Alerts.Messages.size(), 2);
    EXPECT_EQ(Alerts.Messages[0].Text, QStringLiteral("Abort registration will exit Plotvane. Proceed?"));
}

TEST_F(LoginDialog, LoggingOutFromTheUserInformationClosesIt)
{
    ASSERT_TRUE(Register(QStringLiteral("info@example.com"), KPassword));
    TDesktopUserDisplay::Register();
    StartManager();
    // Logs in the user registered above without a dialog, so that there is information to show.
    GetUserManager().AutoLoginUser();
    ASSERT_NE(GetUserManager().CurrentUser(), nullptr);
    // Set inside the handlers and checked at the end: if a view never opened, the expectations in
    // its handler would not run and could not fail.
    bool sawInfo = false;
    bool askedToLogIn = false;
    // Handlers are given before the call that opens their view. The outer one waits for the user
    // information opened by ShowUserInfo; the inner one is added just before the click that logs
    // out and brings up the login view.
    QxComsTest::AnswerModal<TFormUserInfo1>([&](TFormUserInfo1& info) {
        sawInfo = true;
        EXPECT_EQ(info.Lab_Email->text(), QStringLiteral("info@example.com"));
        // The nickname shown is the part of the address before the @ sign.
        EXPECT_EQ(info.Lab_NickName->text(), QStringLiteral("info"));
        // The login view asked afterwards is closed without logging in,
        // and the user confirms leaving.
        QxComsTest::AnswerModal<TFormLoginRegister1>([&](TFormLoginRegister1& login) {
            askedToLogIn = true;
            // The answer must be ready before the click, since closing the login view asks its
            // question at once.
            Alerts.MessageAnswers = {mrYes};
            QTest::mouseClick(login.BtnCloseWin(), Qt::LeftButton);
        });
        QTest::mouseClick(info.Lab_SwitchUser, Qt::LeftButton);
        EXPECT_FALSE(info.isVisible()) << "logout closes the view";
    });
    bool quit = false;
    // Set before ShowUserInfo, as the decision to quit falls during that call, once the login view
    // was closed with nobody logged in.
    GetUserManager().OnQuit = [&] { quit = true; };
    GetUserManager().ShowUserInfo();
    EXPECT_TRUE(sawInfo);
    EXPECT_TRUE(askedToLogIn);
    EXPECT_EQ(GetUserManager().CurrentUser(), nullptr);
    EXPECT_TRUE(quit) << "nobody logged in again";
}

TEST_F(LoginDialog, AFirstStartWelcomesThenRegistersAndGreets)
{
    TDesktopUserDisplay::Register();
    // No account has been registered in this test, so CheckLogin finds nobody to log in and shows
    // the welcome view.
    StartManager();
    QString greeting;
    bool startShown = false;
    QxComsTest::AnswerModal<TFormWelcome1>([&](TFormWelcome1& welcome) {
        EXPECT_TRUE(welcome.Lay_Welcome->isVisible());
        // Register opens the registration over the welcome.
        QxComsTest::AnswerModal<TFormLoginRegister1>([&](TFormLoginRegister1& login) {
            EXPECT_TRUE(login.Lay_Register->isVisible());
            EXPECT_EQ(login.btn_Back->text(), QStringLiteral("Cancel"));
            FillRegistration(login, QStringLiteral("first@example.com"), KPassword, KPassword);
            login.chk_Agreement->setChecked(true);
            QTest::mouseClick(login.btn_Register, Qt::LeftButton);
            // The registration goes to the real service, so the handler stays until the dialog has
            // closed itself on success.
            EXPECT_TRUE(WaitFor([&] { return !login.isVisible(); }));
        });
        QTest::mouseClick(welcome.Btn_Register, Qt::LeftButton);
        // Read after the registration is over: the welcome has then changed to its start panel.
        // The values are kept in locals because the view closes with the next click.
        startShown = welcome.Lay_Start->isVisible();
        greeting = welcome.Lab_Greeting->text();
        EXPECT_TRUE(welcome.isVisible()) << "the view stays open on the start panel";
        QTest::mouseClick(welcome.Btn_Start, Qt::LeftButton);
    });
    // Shows the welcome and comes back when it is closed; true means that somebody is logged in.
    EXPECT_TRUE(GetUserManager().CheckLogin(true));
    EXPECT_TRUE(startShown);
    EXPECT_EQ(greeting, QStringLiteral("Welcome, first@example.com!"));
}

TEST_F(LoginDialog, ClosingTheWelcomeWithoutALoginAsksAndLeavesNobody)
{
    TDesktopUserDisplay::Register();
    StartManager();
    // This question is answered with Cancel and OK, not with No and Yes as the one in the login
    // dialog. Cancel comes first, so the first close is refused.
    Alerts.MessageAnswers = {mrCancel, mrOk};
    int asked = 0;
    QxComsTest::AnswerModal<TFormWelcome1>([&](TFormWelcome1& welcome) {
        QTest::mouseClick(welcome.BtnCloseWin(), Qt::LeftButton);
        // Counted between the two closes: one question so far, and the total of two at the end
        // shows that the second close asked again.
        asked = Alerts.Messages.size();
        EXPECT_TRUE(welcome.isVisible()) << "Cancel keeps the welcome view";
        QTest::mouseClick(welcome.BtnCloseWin(), Qt::LeftButton);
        EXPECT_FALSE(welcome.isVisible());
    });
    // False, because the view was left without a login.
    EXPECT_FALSE(GetUserManager().CheckLogin(true));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(Alerts.Messages.size(), 2);
    EXPECT_EQ(Alerts.Messages[0].Text, QStringLiteral("You are not logged in. Are you sure to exit Plotvane?"));
}

namespace {

// A service on this computer started by another data folder: its secret is
// in that folder's settings, not in this program's.
class TServiceOfAnotherFolder {
public:
    // SecretFile is declared before Service and so is ready when it is passed as an argument.
    // NewTempFolder is called twice: the secret lies in one folder, the service keeps its data in
    // another.
    TServiceOfAnotherFolder() : SecretFile(TestSupport::NewTempFolder() + QStringLiteral("/config/service.ini")),
                                Service(TestSupport::NewTempFolder(), {QStringLiteral("--secret-file"), SecretFile})
    {
        // The old address is kept before it is replaced, so that the destructor can return to it.
        FSavedBase = ServiceBaseURL();
        SetServiceBaseURL(Service.Address());
        // The request URLs are built from the base address, so they have to be rebuilt after each
        // change of it, here and in the destructor.
        TURLHelper::BuildURLs();
    }
    ~TServiceOfAnotherFolder()
    {
        // Runs before the Service member is destroyed, so the program is back at its former
        // address by the time that happens.
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
    }
    QString SecretFile;
    TServiceProcess Service;

private:
    QString FSavedBase;
};

} // namespace

// Two users try team work on one machine: the second data folder's program
// talks to the service the first one started. Its newcomer registers, logs
// out and logs in again like anybody else.
TEST_F(LoginDialog, ASecondDataFolderRegistersAndLogsInOnTheServiceOfTheFirst)
{
    // Must live to the end of the test: while it exists, the program's requests go to its service.
    TServiceOfAnotherFolder first;
    ASSERT_TRUE(first.Service.IsRunning());
    // With equal secrets the test would prove nothing, as a signature made with the program's own
    // would be accepted too.
    ASSERT_NE(SignSecretFrom(first.SecretFile), SignSecretFrom(ServiceSettingsFile())) << "each folder has a secret of its own";

    TFormLoginRegister1& view = Open();
    view.lbl_Register->OnClick();
    FillRegistration(view, QStringLiteral("second@example.com"), KPassword, KPassword);
    view.chk_Agreement->setChecked(true);
    QTest::keyClick(&view, Qt::Key_Return);
    // An alert ends the wait as well, so a refusal fails at once on the next line with its own
    // text instead of running into the time limit. The message is read there only when the
    // assertion fails, when the list is not empty.
    ASSERT_TRUE(WaitFor([&] { return Closed(view) || !Alerts.Messages.isEmpty(); }));
    ASSERT_TRUE(Alerts.Messages.isEmpty()) << Alerts.Messages[0].Text.toStdString();
    ASSERT_NE(GetUserManager().CurrentUser(), nullptr);
    EXPECT_EQ(GetUserManager().CurrentUser()->Email(), QStringLiteral("second@example.com"));

    GetUserManager().Logout();
    TFormLoginRegister1& again = Open();
    // The name is entered again, so this login does not depend on the last user being offered.
    again.cbe_UserName->setEditText(QStringLiteral("second@example.com"));
    again.edt_Password->setText(KPassword);
    QTest::keyClick(&again, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return Closed(again) || !Alerts.Messages.isEmpty(); }));
    EXPECT_TRUE(Alerts.Messages.isEmpty());
    EXPECT_NE(GetUserManager().CurrentUser(), nullptr);
}

// A service whose secret file others may read is not trusted with this
// program's signing: the program signs with its own secret, the service
// refuses that signature, and the user reads that - not that the network is
// down.
TEST_F(LoginDialog, ARefusedSignatureIsToldAsSuchNotAsANetworkFault)
{
    TServiceOfAnotherFolder other;
    ASSERT_TRUE(other.Service.IsRunning());
    // Gives the group and others the right to read. It is done after the service has started and
    // before the dialog sends its first request.
    ASSERT_TRUE(QFile::setPermissions(other.SecretFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

    TFormLoginRegister1& view = Open();
    view.lbl_Register->OnClick();
    FillRegistration(view, QStringLiteral("third@example.com"), KPassword, KPassword);
    view.chk_Agreement->setChecked(true);
    QTest::keyClick(&view, Qt::Key_Return);
    // Waits for the alert alone, since a dialog that closed here would mean that the registration
    // had been accepted.
    ASSERT_TRUE(WaitFor([&] { return !Alerts.Messages.isEmpty(); }));
    // Only the opening words are compared, which leaves the rest of the message free to change;
    // the full text is printed when they differ.
    EXPECT_TRUE(Alerts.Messages[0].Text.startsWith(QStringLiteral("The service did not accept this program's signature")))
        << Alerts.Messages[0].Text.toStdString();
    // A refusal leaves the dialog open for another attempt, with nobody logged in.
    EXPECT_FALSE(Closed(view));
    EXPECT_EQ(GetUserManager().CurrentUser(), nullptr);
}
