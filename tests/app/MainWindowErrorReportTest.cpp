// An exception that escapes an action of the main window: the action unwinds,
// the window goes on, and the user gets the error-report dialog, once at a
// time. A report the user submits reaches the service; a service that cannot
// be reached, refuses, or answers with something that is not its reply
// leaves the dialog open with the user's text.
#include "RealWindowFixture.h"

#include "../platform/net/TLocalHttpServer.h"
#include "../service/TServiceProcess.h"

#include "base/core/Error.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "base/web/UVellLoggers.h"
#include "base/texts/UMessageFormat.h"
#include "app/FormErrorFeedback.h"
#include "app/UErrorFeedbackManager.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <mutex>

namespace {

class MainWindowErrorReportTest : public TRealWindowTest {
protected:
    MainWindowErrorReportTest() : TRealWindowTest(QSize(1000, 640))
    {
        TVellErrorFeedBackManager::Install();
        window->SetDialogRunner([this](QDialog& dialog) {
            auto* report = dynamic_cast<TFrm_ErrorFeedback*>(&dialog);
            if (report && onReport) {
                onReport(*report);
                return dialog.result();
            }
            if (report) {
                shown.append(report->ErrorStr());
                caption = report->TitleLabel()->text();
                prompt = report->Lab_Prompt->text();
                // A second failure while the dialog is open shows nothing more.
                if (whileOpen)
                    whileOpen();
                QTest::keyClicks(report->Mem_ErrorScript, QString(600, QLatin1Char('x')));
                typed = report->Mem_ErrorScript->toPlainText().size();
            }
            // The report is closed unsent; any other dialog is answered OK.
            dialog.done(report ? mrCancel : mrOk);
            return dialog.result();
        });
        failing = new QAction(QStringLiteral("Fail"), window.get());
        QObject::connect(failing, &QAction::triggered, failing, [this] {
            ++runs;
            throw EPlainError(QStringLiteral("The disk went away."));
        });
        button = new QToolButton(window.get());
        button->setDefaultAction(failing);
        button->setGeometry(4, 4, 40, 24);
        button->show();
        button->raise();
    }
    ~MainWindowErrorReportTest() override
    {
        TVellErrorFeedBackManager::Uninstall();
        TVellLogger::SetURL(QString());
    }

    void Press() { QTest::mouseClick(button, Qt::LeftButton); }

    QAction* failing = nullptr;
    QToolButton* button = nullptr;
    QStringList shown;
    QString caption, prompt;
    qsizetype typed = 0;
    int runs = 0;
    std::function<void()> whileOpen;
    // Replaces the default answer (type, close unsent) when set.
    std::function<void(TFrm_ErrorFeedback&)> onReport;

    // Types the description, clicks Submit and waits for the outcome the
    // user is shown; returns that text.
    QString SubmitAndWait(TFrm_ErrorFeedback& report, const QString& description)
    {
        report.show();
        if (report.Mem_ErrorScript->toPlainText() != description) {
            report.Mem_ErrorScript->clear();
            QTest::keyClicks(report.Mem_ErrorScript, description);
        }
        const qsizetype before = alerts.Messages.size();
        QTest::mouseClick(report.Btn_Submit, Qt::LeftButton);
        EXPECT_FALSE(report.Btn_Submit->isEnabled()) << "one post at a time";
        if (!QTest::qWaitFor([&] { return alerts.Messages.size() > before; }, 120000))
            return QStringLiteral("(no outcome shown)");
        return alerts.Messages.last().Text;
    }
    static QString NotSentText() { return MessageFormat(TVellMessageID::msgErrorFeedbackNotSent, {TURLHelper::SupportEmail}); }
};

TEST_F(MainWindowErrorReportTest, AFailingActionShowsTheReportAndTheWindowGoesOn)
{
    whileOpen = [this] { Press(); };
    Press();
    EXPECT_EQ(runs, 2) << "the second press ran while the dialog was open";
    ASSERT_EQ(shown, QStringList{"The disk went away."}) << "only one dialog at a time";
    EXPECT_EQ(caption, "Submit error");
    EXPECT_EQ(prompt, "Sorry, an error occurred.");
    EXPECT_EQ(typed, TFrm_ErrorFeedback::MaxScriptLength);

    // The window still works, and the next failure is reported again.
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    ASSERT_NE(window->PageWorker(), nullptr);
    EXPECT_NE(window->PageWorker()->CurrentPage(), nullptr);
    whileOpen = nullptr;
    Press();
    EXPECT_EQ(shown.size(), 2);
}

// The first post finds nobody listening: the user is told where to write,
// and the dialog keeps the text. The second, to the running service, is
// stored with the user's words and the error, and closes the dialog.
TEST_F(MainWindowErrorReportTest, ASubmittedReportReachesTheServiceAfterAFailedTry)
{
    TestSupport::TLocalHttpServer gone;
    gone.Start();
    const QString goneURL = gone.Url(QStringLiteral("/feedback/error"));
    gone.Stop();
    TServiceProcess service;
    ASSERT_TRUE(service.IsRunning());
    // The program's own address of the report on that service.
    const QString savedBase = ServiceBaseURL();
    SetServiceBaseURL(service.Address());
    TURLHelper::BuildURLs();
    const QString serviceURL = TURLHelper::FeedbackErrorURL;
    SetServiceBaseURL(savedBase);
    TURLHelper::BuildURLs();

    const QString words = QStringLiteral("I pressed Fail on the tool bar.");
    QString firstOutcome, secondOutcome, keptText;
    int closedWith = mrNone;
    onReport = [&](TFrm_ErrorFeedback& report) {
        TVellLogger::SetURL(goneURL);
        firstOutcome = SubmitAndWait(report, words);
        keptText = report.Mem_ErrorScript->toPlainText();
        EXPECT_EQ(report.result(), mrNone) << "still open after the failure";
        EXPECT_TRUE(report.Btn_Submit->isEnabled());
        TVellLogger::SetURL(serviceURL);
        secondOutcome = SubmitAndWait(report, words);
        closedWith = report.result();
    };
    Press();

    EXPECT_EQ(firstOutcome, NotSentText());
    EXPECT_TRUE(firstOutcome.contains(TURLHelper::SupportEmail));
    EXPECT_EQ(keptText, words);
    EXPECT_EQ(secondOutcome, MessageText(TVellMessageID::msgErrorFeedbackSubmitted));
    EXPECT_EQ(closedWith, mrOk);

    const QString summary = service.DataFolder() + QStringLiteral("/reports/1/report.json");
    ASSERT_TRUE(QFile::exists(summary)) << "nothing stored";
    const QByteArray stored = TestSupport::ReadAll(summary);
    EXPECT_TRUE(stored.contains(words.toUtf8())) << stored.constData();
    EXPECT_TRUE(stored.contains("The disk went away.")) << "the error travels with the words";
    EXPECT_FALSE(QFile::exists(service.DataFolder() + QStringLiteral("/reports/2"))) << "stored once";
}

// Replies that do not say the service took the report: each is shown as a
// failure and the dialog stays open with the text, ready to send again.
TEST_F(MainWindowErrorReportTest, ARefusalOrAReplyNotFromTheServiceKeepsTheDialogOpen)
{
    struct TReplyCase {
        const char* Name;
        int Status;
        const char* Body;
        QString Shown;
    };
    const TReplyCase cases[] = {
        {"server error", 500, R"({"code":0,"message":"ok"})", NotSentText()},
        {"a proxy's page", 200, "<html><body>Welcome</body></html>", NotSentText()},
        {"cut off", 200, R"({"code":0,"mess)", NotSentText()},
        {"no code", 200, R"({"message":"ok"})", NotSentText()},
        {"code as text", 200, R"({"code":"0"})", NotSentText()},
        {"refused", 200, R"({"code":1001,"message":"Missing field: error"})", QStringLiteral("Missing field: error")},
        {"refused silently", 200, R"({"code":7})", NotSentText()},
    };
    std::mutex replyMutex;
    const TReplyCase* current = nullptr;
    TestSupport::TLocalHttpServer fake;
    fake.Server().Post("/feedback/error", [&](const httplib::Request&, httplib::Response& response) {
        std::lock_guard<std::mutex> lock(replyMutex);
        response.status = current->Status;
        response.set_content(current->Body, "application/json");
    });
    fake.Start();
    TVellLogger::SetURL(fake.Url(QStringLiteral("/feedback/error")));

    for (const TReplyCase& c : cases) {
        {
            std::lock_guard<std::mutex> lock(replyMutex);
            current = &c;
        }
        QString outcome, kept;
        int result = -1;
        bool canRetry = false;
        onReport = [&](TFrm_ErrorFeedback& report) {
            outcome = SubmitAndWait(report, QStringLiteral("Steps that led here"));
            kept = report.Mem_ErrorScript->toPlainText();
            result = report.result();
            canRetry = report.Btn_Submit->isEnabled();
            report.done(mrCancel);
        };
        Press();
        EXPECT_EQ(outcome, c.Shown) << c.Name;
        EXPECT_EQ(result, mrNone) << c.Name << ": the dialog stayed open";
        EXPECT_EQ(kept, QStringLiteral("Steps that led here")) << c.Name;
        EXPECT_TRUE(canRetry) << c.Name;
    }
}

} // namespace
