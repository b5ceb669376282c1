// An exception that escapes an action of the main window: the action unwinds,
// the window goes on, and the user gets the error-report dialog, once at a
// time.
#include "Karvex/Error.h"
#include "shell/FormErrorFeedback.h"
#include "shell/UErrorFeedbackManager.h"

#include "RealWindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

class MainWindowErrorReportTest : public TRealWindowTest {
protected:
    MainWindowErrorReportTest() : TRealWindowTest(QSize(1000, 640))
    {
        TVellErrorFeedBackManager::Install();
        window->SetDialogRunner([this](QDialog& dialog) {
            auto* report = dynamic_cast<TFrm_ErrorFeedback*>(&dialog);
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
    ~MainWindowErrorReportTest() override { TVellErrorFeedBackManager::Uninstall(); }

    void Press() { QTest::mouseClick(button, Qt::LeftButton); }

    QAction* failing = nullptr;
    QToolButton* button = nullptr;
    QStringList shown;
    QString caption, prompt;
    qsizetype typed = 0;
    int runs = 0;
    std::function<void()> whileOpen;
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
    EXPECT_FALSE(TVellErrorFeedBackManager::IsShowing());

    // The window still works, and the next failure is reported again.
    window->Act_ProjectNew->trigger();
    ASSERT_NE(window->PageWorker(), nullptr);
    EXPECT_NE(window->PageWorker()->CurrentPage(), nullptr);
    whileOpen = nullptr;
    Press();
    EXPECT_EQ(shown.size(), 2);
}

} // namespace
