// The feedback dialog: the submit rule on the text's length, and feedback
// that reaches the real local service with its attachment, while an
// attachment over the limit is never sent.
#include "../service/TServiceProcess.h"

#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "base/web/UUserFeedback.h"
#include "ui/controls/QxComsTestSupport.h"
#include "ui/accounts/UUserInfo.h"
#include "common/TestSupport.h"
#include "app/FormUserFeedback.h"

#include "ShellTestSupport.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Submitting goes to a service address kept for the whole process, so a test points it at its own
// local service with PointAt and the destructor puts the old one back. The dialog is never shown
// here; the tests drive its widgets directly.
class FeedbackDialogTest : public ::testing::Test {
protected:
    FeedbackDialogTest() { QxComsTest::LoadEnglishTexts(); }
    // The address outlives the fixture. Without this a later test would go on using a service that
    // ended with its test.
    ~FeedbackDialogTest() override
    {
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
    }

    // The base is set first because BuildURLs makes the addresses anew from it.
    void PointAt(const TServiceProcess& service)
    {
        SetServiceBaseURL(service.Address());
        TURLHelper::BuildURLs();
    }

    TScriptedFileDialogs files;
    TFrm_UserFeedback dialog;
    // Read while the members are initialised, before a test body can call PointAt, so it holds the
    // address to go back to.
    QString FSavedBase = ServiceBaseURL();
};

} // namespace

TEST_F(FeedbackDialogTest, SubmitNeedsElevenToNineHundredNinetyNineCharacters)
{
    // Both sides of each limit are tried: 10 and 11, 999 and 1000. Length 0 is also the one case
    // where the hint shows.
    const struct {
        int Length;
        bool Enabled;
    } cases[] = {{0, false}, {10, false}, {11, true}, {999, true}, {1000, false}};
    for (const auto& c : cases) {
        dialog.Mem_Description->setPlainText(QString(c.Length, QLatin1Char('x')));
        EXPECT_EQ(dialog.Btn_Submit->isEnabled(), c.Enabled) << c.Length;
        // isVisible would be false for each child of a dialog that is not shown; isVisibleTo asks
        // whether the hint would show with it.
        EXPECT_EQ(dialog.Lab_DescriptionHint->isVisibleTo(&dialog), c.Length == 0) << c.Length;
    }
}

TEST_F(FeedbackDialogTest, ReachesTheServiceWithTheAttachment)
{
    TServiceProcess service;
    ASSERT_TRUE(service.IsRunning());
    PointAt(service);
    TUserInfo user;
    user.NickName = QStringLiteral("Ann");
    user.SID = QStringLiteral("token-1");
    dialog.SetUserInfo(&user);
    EXPECT_TRUE(dialog.Lab_Welcom->text().contains(QLatin1String("Ann")));

    const QString attachment = TestSupport::NewTempFolder() + QStringLiteral("/steps.txt");
    TestSupport::WriteAll(attachment, "1. open the grid");
    // The scripted answer must be in place before the click that asks for a file.
    files.Open.Answer = attachment;
    dialog.Btn_FileChoice->click();
    EXPECT_EQ(dialog.Lab_FilePath->text(), attachment);
    dialog.Mem_Description->setPlainText(QStringLiteral("The grid does not show at 50%."));
    dialog.Edt_Contact->setText(QStringLiteral("+49 30 1234567"));
    dialog.Btn_Submit->click();

    // The wait keeps the event loop running, so the request can proceed. If two minutes pass
    // without success, the dialog's own result text explains the failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.result() == mrOk; }, 120000)) << dialog.Lab_Result->text().toStdString();
    const QByteArray summary = TestSupport::ReadAll(service.DataFolder() + QStringLiteral("/reports/1/report.json"));
    EXPECT_TRUE(summary.contains("The grid does not show at 50%.")) << summary.constData();
    EXPECT_TRUE(summary.contains("+49 30 1234567"));
    EXPECT_TRUE(summary.contains("steps.txt"));
    EXPECT_FALSE(service.ErrorOutput().contains(QStringLiteral("1234567"))) << "the contact never reaches a log";
}

TEST_F(FeedbackDialogTest, AnAttachmentOverTheLimitIsNotSent)
{
    TServiceProcess service;
    ASSERT_TRUE(service.IsRunning());
    PointAt(service);
    const QString big = TestSupport::NewTempFolder() + QStringLiteral("/big.bin");
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size to be refused; resize reaches it without the
    // test writing any content.
    ASSERT_TRUE(file.resize(TUserFeedback::MaxAttachmentBytes + 1));
    file.close();
    files.Open.Answer = big;
    dialog.Btn_FileChoice->click();
    // At 19 characters the text is within the submit rule, so only the attachment can hold the
    // feedback back.
    dialog.Mem_Description->setPlainText(QStringLiteral("A long enough text."));
    dialog.Btn_Submit->click();
    // Refused before any request is made, so there is nothing to wait for.
    EXPECT_EQ(dialog.result(), mrNone);
    EXPECT_TRUE(dialog.Lab_Result->text().contains(QLatin1String("larger")));
    EXPECT_FALSE(QFile::exists(service.DataFolder() + QStringLiteral("/reports/1")));
}
