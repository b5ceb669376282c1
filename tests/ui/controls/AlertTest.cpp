/*
 * Tests the TAlert functions at two levels. Some tests create a TScriptedAlertService, which
 * answers from prepared lists and records the requests, to check how an answer becomes the return
 * value and the static ModalResult. The others open the real dialogs through the fixture's
 * service. Such a call blocks until its box closes, so WhenModalShownWithin is armed first with a
 * callback that works on the box and must also close it. What the callback sees goes into locals
 * that are checked once the call has returned.
 */
#include "ui/controls/FormAlert.h"
#include "ui/controls/FormConfirmDlg.h"
#include "ui/controls/FormMemStrInput.h"
#include "ui/controls/FormPromptAgain.h"
#include "ui/controls/UDialogAlertService.h"
#include "ui/controls/UDialogTitleButton.h"
#include "base/texts/UAlert.h"

#include "QxComsTestSupport.h"
#include "QxModalWatch.h"
#include "TScriptedAlertService.h"
#include "platform/rtl/TRecordingUrlOpener.h"
#include "common/TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace QxComsTest;

namespace {

// Boxes not answered by a script are the program's real dialogs.
class AlertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadEnglishTexts();
        // Both results are static and outlive a test, so they are reset before each one.
        TAlert::ModalResult = mrNone;
        TAlert::CloseResult = 0;
        // The service is registered by address, and TearDown takes it out again before the fixture
        // and its member are destroyed.
        SetAlertService(&FDialogs);
    }
    void TearDown() override { SetAlertService(nullptr); }

private:
    TDialogAlertService FDialogs;
};

// Draws the children only, without the window's own background. A new QImage holds undefined
// pixels, so the grey fill is needed and shows wherever no child paints.
QImage Snapshot(QWidget* window)
{
    QImage shot(window->size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(QColor(0xEE, 0xEE, 0xEE));
    window->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    return shot;
}

} // namespace

// ---- The class methods, answered by a script

TEST_F(AlertTest, ClosingABoxCountsAsItsDefaultAnswer)
{
    // The script answers mrCancel each time, as a closed box does. A box without a Cancel button
    // turns this into an answer it does offer: mrNo for YesNo, mrOk for Ok. With a Cancel button
    // mrCancel stays.
    struct Case {
        const char* Name;
        std::function<int()> Call;
        TDialogButtonTypes Buttons;
        int Expected;
    };
    const Case cases[] = {
        {"YesNo", [] { return TAlert::YesNo("t"); }, {TDialogButtonType::BtYes, TDialogButtonType::BtNo}, mrNo},
        {"Ok", [] { return TAlert::Ok("t"); }, {TDialogButtonType::BtOk}, mrOk},
        {"YesNoCanel", [] { return TAlert::YesNoCanel("t"); },
         {TDialogButtonType::BtYes, TDialogButtonType::BtNo, TDialogButtonType::BtCancel}, mrCancel},
        {"OkCanel", [] { return TAlert::OkCanel("t"); }, {TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
         mrCancel},
    };
    for (const Case& c : cases) {
        // A new script for each case starts with an empty record, so exactly one message is
        // expected and index 0 belongs to this call.
        TScriptedAlertService script;
        script.MessageAnswers = {mrCancel};
        EXPECT_EQ(c.Call(), c.Expected) << c.Name;
        EXPECT_EQ(TAlert::ModalResult, c.Expected) << c.Name;
        EXPECT_EQ(TAlert::CloseResult, 0) << c.Name;
        ASSERT_EQ(script.Messages.size(), 1);
        EXPECT_EQ(script.Messages[0].Buttons, c.Buttons) << c.Name;
    }
}

TEST_F(AlertTest, RealAnswersPassUnchangedAndTitlesDefaultToPrompt)
{
    TScriptedAlertService script;
    // Answers are used up in order: the first call gets mrYes, the second mrNo. The null title of
    // the first becomes "Prompt", while the size 300 by 180 is handed on as given.
    script.MessageAnswers = {mrYes, mrNo};
    EXPECT_EQ(TAlert::YesNo("Delete?", QString(), 300, 180), mrYes);
    EXPECT_EQ(TAlert::YesNo("Delete?", QStringLiteral("Mine")), mrNo);
    ASSERT_EQ(script.Messages.size(), 2);
    EXPECT_EQ(script.Messages[0].Title, "Prompt");
    EXPECT_EQ(script.Messages[0].Width, 300);
    EXPECT_EQ(script.Messages[0].Height, 180);
    EXPECT_EQ(script.Messages[1].Title, "Mine");
}

TEST_F(AlertTest, LinkBoxLeavesModalResultAlone)
{
    TScriptedAlertService script;
    // Set beforehand so that an overwrite would be noticed. This form of Ok, with link text and
    // address, is recorded under Links and not under Messages.
    TAlert::ModalResult = mrNo;
    TAlert::Ok("Update available", "Download", "https://example.com/get", QString());
    EXPECT_EQ(TAlert::ModalResult, mrNo);
    ASSERT_EQ(script.Links.size(), 1);
    EXPECT_EQ(script.Links[0].Title, "Prompt");
    EXPECT_EQ(script.Links[0].LinkURL, "https://example.com/get");
}

TEST_F(AlertTest, InputAnswersFollowTheirKind)
{
    TScriptedAlertService script;
    // One answer for each call below. The first call, with a bool in front, is a free input; the
    // other two give the word to type as third argument. The last returns "Delete" as typed, not
    // the "delete" that was asked for.
    script.InputAnswers = {{mrCancel, "typed"}, {mrCancel, "delete"}, {mrOk, "Delete"}};
    // A free input returns what was typed even when cancelled.
    EXPECT_EQ(TAlert::InputText(true, "start", "", ""), "typed");
    EXPECT_EQ(TAlert::ModalResult, mrCancel);
    // A confirm-by-typing input returns nothing unless confirmed.
    EXPECT_EQ(TAlert::InputText("", "Type delete", "delete", ""), "");
    EXPECT_EQ(TAlert::InputText("", "Type delete", "delete", ""), "Delete");
    EXPECT_EQ(script.Inputs[1].ResultText, "delete");
}

TEST_F(AlertTest, CheckInputComparesTrimmedAndWithoutCase)
{
    struct Case {
        // Trimming makes " delete\t" match and case is ignored, but "delet" is too short. The
        // right word with mrCancel still counts as no.
        TAlertInputAnswer Answer;
        bool Expected;
    };
    const Case cases[] = {
        {{mrOk, "Delete"}, true},
        {{mrOk, " delete\t"}, true},
        {{mrOk, "delet"}, false},
        {{mrCancel, "delete"}, false},
    };
    for (const Case& c : cases) {
        TScriptedAlertService script;
        script.InputAnswers = {c.Answer};
        EXPECT_EQ(TAlert::CheckInput("", "Type delete to confirm", "delete", "ignored"), c.Expected)
            << c.Answer.Text.toStdString();
        // The fourth argument does not reach the box: the caption stays empty although "ignored"
        // was passed.
        EXPECT_EQ(script.Inputs[0].Caption, "");
    }
}

TEST_F(AlertTest, PromptAgainHandsBackTheChoice)
{
    TScriptedAlertService script;
    script.PromptAgainAnswers = {{mrYes, false}};
    // Passed by reference and overwritten with the answer. It starts true, so the false below can
    // only come from the script.
    bool ask = true;
    EXPECT_EQ(TAlert::PromptAgain({TDialogButtonType::BtYes, TDialogButtonType::BtNo}, "Go?", ask, "", ""), mrYes);
    EXPECT_FALSE(ask);
    EXPECT_EQ(TAlert::ModalResult, mrYes);
    EXPECT_EQ(script.PromptAgains[0].Title, "Prompt");
}

// ---- The real boxes, driven through their keys and buttons

TEST_F(AlertTest, MessageBoxAnswersByKeysAndButtons)
{
    struct Case {
        const char* Name;
        std::function<int()> Call;
        std::function<void(QDialog*)> Act;
        int Expected;
    };
    // The three helpers each yield an action to run on the open box. Keys are sent to the window
    // and not to a chosen widget, so the dialog decides what receives them.
    auto key = [](Qt::Key k) { return [k](QDialog* d) { QTest::keyClick(d->windowHandle(), k); }; };
    // Found by object name. If the button were renamed, findChild would return null and the click
    // would crash.
    auto closeButton = [](QDialog* d) { d->findChild<TDialogTitleButton*>("BtnCloseWin")->click(); };
    auto button = [](const char* name) { return [name](QDialog* d) { Find<QPushButton>(d, name)->click(); }; };
    // Escape and the close button give the default answer of the box: mrNo, mrOk or mrCancel.
    // Return on a yes/no box gives mrOk, not mrYes, and that value is passed on unchanged.
    const Case cases[] = {
        {"YesNo Escape", [] { return TAlert::YesNo("Sure?"); }, key(Qt::Key_Escape), mrNo},
        {"YesNo close button", [] { return TAlert::YesNo("Sure?"); }, closeButton, mrNo},
        {"YesNo Return", [] { return TAlert::YesNo("Sure?"); }, key(Qt::Key_Return), mrOk},
        {"YesNo Yes", [] { return TAlert::YesNo("Sure?"); }, button("BtnYes"), mrYes},
        {"Ok Escape", [] { return TAlert::Ok("Done"); }, key(Qt::Key_Escape), mrOk},
        {"YesNoCanel close", [] { return TAlert::YesNoCanel("Save?"); }, closeButton, mrCancel},
        {"YesNoCanel No", [] { return TAlert::YesNoCanel("Save?"); }, button("BtnNo"), mrNo},
        {"OkCanel Escape", [] { return TAlert::OkCanel("Go?"); }, key(Qt::Key_Escape), mrCancel},
    };
    for (const Case& c : cases) {
        // Must come before the call, which does not return until something closes the box.
        WhenModalShownWithin(OpensAtOnceMs, c.Act);
        EXPECT_EQ(c.Call(), c.Expected) << c.Name;
        EXPECT_EQ(TAlert::ModalResult, c.Expected) << c.Name;
    }
}

TEST_F(AlertTest, MessageBoxShowsTextTitleAndSize)
{
    QString title, text;
    QSize size;
    QStringList buttons;
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* d) {
        // The cast is unchecked and relies on YesNo opening this dialog class. Capturing locals by
        // reference works because the callback runs inside the call below.
        auto* box = static_cast<TFrm_ConfirmDlg*>(d);
        title = box->TitleLabel()->text();
        text = box->Label1->text();
        size = box->size();
        // Hidden buttons are skipped, leaving just those the user can see. This must happen before
        // the click, since nothing is visible in a closed box.
        for (QPushButton* b : box->BottomRow()->findChildren<QPushButton*>())
            if (b->isVisible())
                buttons << b->text();
        TestSupport::SaveImageForReview(Snapshot(box), "message_box");
        box->ButtonYes()->click();
    });
    TAlert::YesNo("Do you want to delete the selected page and all of its child pages?");
    EXPECT_EQ(title, "Prompt");
    EXPECT_EQ(text, "Do you want to delete the selected page and all of its child pages?");
    // The size of a box for which the caller gave none.
    EXPECT_EQ(size, QSize(572, 324));
    EXPECT_EQ(buttons, (QStringList{"Yes", "No"}));

    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* d) {
        size = d->size();
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    });
    TAlert::Ok("x", "", 400, 0);
    EXPECT_EQ(size.width(), 400);
}

TEST_F(AlertTest, LinkBoxOpensItsLinkOnlyForWebAddresses)
{
    // Records the addresses instead of opening a browser.
    TestSupport::TRecordingUrlOpener opener;
    bool linkShown = false;
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* d) {
        auto* box = static_cast<TFrmAlert*>(d);
        linkShown = box->Layout2->isVisible();
        QTest::mouseClick(box->Text_Link, Qt::LeftButton);
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    });
    // An arbitrary value that shows whether the link box writes its answer here.
    TAlert::ModalResult = 42;
    TAlert::Ok("A newer version exists.", "Get it", "https://example.com/download", "");
    EXPECT_TRUE(linkShown);
    EXPECT_EQ(TAlert::ModalResult, 42);
    EXPECT_EQ(opener.Opened, (QList<QUrl>{QUrl("https://example.com/download")}));

    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* d) {
        auto* box = static_cast<TFrmAlert*>(d);
        linkShown = box->Layout2->isVisible();
        // The link row is hidden this time, so its handler is called directly. The count below
        // stays at 1 because a file address is not opened.
        box->LinkClick();
        box->ButtonOK()->click();
    });
    TAlert::Ok("No link here.", "", "file:///etc/passwd", "");
    EXPECT_FALSE(linkShown);
    EXPECT_EQ(opener.Opened.size(), 1);
}

TEST_F(AlertTest, InputBoxReturnsTypedTextWhateverTheAnswer)
{
    QString title;
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* d) {
        auto* box = static_cast<TFrm_Input*>(d);
        title = box->TitleLabel()->text();
        // Moves the cursor behind "hello" and drops any selection, so that the typing is added to
        // the text and does not replace it.
        QTest::keyClick(box->Edit, Qt::Key_End);
        QTest::keyClicks(box->Edit, " world");
        QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
    });
    EXPECT_EQ(TAlert::InputText(false, "hello", "", ""), "hello world");
    // The box was cancelled with Escape, yet the text came back: callers of a free input must look
    // at ModalResult to tell the two apart.
    EXPECT_EQ(TAlert::ModalResult, mrCancel);
    EXPECT_EQ(title, "Please input");

    QSize size;
    bool memoShown = false;
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* d) {
        auto* box = static_cast<TFrm_Input*>(d);
        size = box->size();
        title = box->TitleLabel()->text();
        // With true as first argument the memo takes the place of the edit and has the focus from
        // the start, and the label above is shown.
        memoShown = box->Memo->isVisible() && box->Memo->hasFocus() && !box->Edit->isVisible() && box->Text1->isVisible();
        // Return makes a new line in the memo instead of answering.
        QTest::keyClicks(box->Memo, "line");
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
        QTest::keyClicks(box->Memo, "two");
        TestSupport::SaveImageForReview(Snapshot(box), "input_box");
        // The memo uses Return for itself, so the box has to be closed with its button.
        box->ButtonOK()->click();
    });
    EXPECT_EQ(TAlert::InputText(true, "", "Describe the page:", "Notes"), "line\ntwo");
    EXPECT_EQ(TAlert::ModalResult, mrOk);
    EXPECT_TRUE(memoShown);
    EXPECT_EQ(title, "Notes");
    EXPECT_EQ(size.height(), 300);
}

TEST_F(AlertTest, MemoKeepsAtMostItsLimit)
{
    TFrm_Input box;
    // The limit belongs to the memo, so multi-line is switched on before the text is set. The text
    // is ten characters too long and loses those ten.
    box.SetIsMultiLine(true);
    box.SetText(QString(TFrm_Input::MaxMemoLength + 10, QLatin1Char('x')));
    EXPECT_EQ(box.Text().size(), TFrm_Input::MaxMemoLength);
}

TEST_F(AlertTest, ConfirmByTypingEnablesOkOnlyOnTheExactWord)
{
    struct Case {
        const char* Typed;
        bool OkEnabled;
    };
    // The button ignores case but not spaces: " delete" keeps OK disabled. This is stricter than
    // the comparison CheckInput makes on the finished answer, which trims first.
    const Case cases[] = {{"Delete", true}, {"DELETE", true}, {" delete", false}, {"delete ", false}, {"del", false}};
    for (const Case& c : cases) {
        bool enabled = false;
        bool openAfterReturn = false;
        WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* d) {
            auto* box = static_cast<TFrm_Input*>(d);
            QTest::keyClicks(box->Edit, c.Typed);
            enabled = box->ButtonOK()->isEnabled();
            QTest::keyClick(d->windowHandle(), Qt::Key_Return);
            // Return closes the box only when OK is enabled. Otherwise it is still open here and
            // needs the Escape, or CheckInput would never return.
            openAfterReturn = d->isVisible();
            if (openAfterReturn)
                QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
        });
        const bool confirmed = TAlert::CheckInput("", "Type delete to confirm", "delete");
        EXPECT_EQ(enabled, c.OkEnabled) << c.Typed;
        EXPECT_EQ(confirmed, c.OkEnabled) << c.Typed;
        EXPECT_EQ(openAfterReturn, !c.OkEnabled) << c.Typed;
    }
}

// The explanation is read above an empty edit, whole however long; the
// edit shows the word to type.
TEST_F(AlertTest, ConfirmByTypingShowsTheWholeExplanationAboveAnEmptyEdit)
{
    const QString explanation = QStringLiteral(
        "The cloud project and all its revisions will be deleted from the cloud and cannot be restored. "
        "The project file on this computer is kept. Type delete to confirm.");
    // Starts as "?" so that an empty value later proves the callback has read the edit.
    QString inEdit = QStringLiteral("?"), placeholder, label;
    bool wholeLabel = false;
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* d) {
        auto* box = static_cast<TFrm_Input*>(d);
        inEdit = box->Edit->text();
        placeholder = box->Edit->placeholderText();
        label = box->Text1->isVisible() ? box->Text1->text() : QString();
        // The label must be at least as tall as its wrapped text needs at its present width, and
        // end no lower than the edit begins. Both geometries are relative to the parent, so the
        // second test holds only while the two share one.
        wholeLabel = box->Text1->height() >= box->Text1->heightForWidth(box->Text1->width())
                     && box->Text1->geometry().bottom() <= box->Edit->geometry().top();
        box->ButtonCancel()->click();
    });
    EXPECT_FALSE(TAlert::CheckInput(explanation, QString(), QStringLiteral("delete")));
    EXPECT_TRUE(inEdit.isEmpty());
    EXPECT_EQ(placeholder, QStringLiteral("delete"));
    EXPECT_EQ(label, explanation);
    EXPECT_TRUE(wholeLabel) << "not cut, and above the edit";
}

TEST_F(AlertTest, ConfirmByTypingWithoutAWordNeverEnablesOk)
{
    // Starts true, so the false checked below must come from the callback.
    bool enabled = true;
    QString title;
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* d) {
        auto* box = static_cast<TFrm_Input*>(d);
        title = box->TitleLabel()->text();
        QTest::keyClicks(box->Edit, "anything");
        enabled = box->ButtonOK()->isEnabled();
        box->ButtonCancel()->click();
    });
    // The third argument, the word to type, is empty. Nothing typed can match it, so OK stays
    // disabled and Cancel is the way out.
    EXPECT_EQ(TAlert::InputText("", "label", "", ""), "");
    EXPECT_FALSE(enabled);
    EXPECT_EQ(title, "Prompt");
}

TEST_F(AlertTest, PromptAgainTicksOffTheQuestion)
{
    struct Case {
        bool Incoming;
        bool Tick;
        bool Outgoing;
    };
    // A tick turns true into false and no tick leaves true alone. An incoming false stays false
    // without a tick, although the check box starts unchecked even then.
    const Case cases[] = {{true, true, false}, {true, false, true}, {false, false, false}};
    for (const Case& c : cases) {
        bool startedUnchecked = false;
        QString title;
        WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* d) {
            auto* box = static_cast<TFrm_PromptAgain*>(d);
            // Read before the click below changes it.
            startedUnchecked = !box->CheckBox()->isChecked();
            title = box->TitleLabel()->text();
            if (c.Tick)
                box->CheckBox()->click();
            box->ButtonYes()->click();
        });
        bool ask = c.Incoming;
        EXPECT_EQ(TAlert::PromptAgain({TDialogButtonType::BtYes, TDialogButtonType::BtNo}, "Replace it?", ask, "", ""),
                  mrYes);
        EXPECT_EQ(ask, c.Outgoing);
        EXPECT_TRUE(startedUnchecked);
        EXPECT_EQ(title, "Prompt");
    }
}

TEST_F(AlertTest, PromptAgainShowsTitleAndHelpLink)
{
    TestSupport::TRecordingUrlOpener opener;
    QString title;
    bool helpShown = false;
    QSize size;
    WhenModalShownWithin(OpensAtOnceMs, [&](QDialog* d) {
        auto* box = static_cast<TFrm_PromptAgain*>(d);
        title = box->TitleLabel()->text();
        helpShown = box->Lay_Help->isVisible();
        size = box->size();
        // Following the help link does not answer the question; the box is closed by the Escape
        // afterwards.
        QTest::mouseClick(box->Lab_Help, Qt::LeftButton);
        TestSupport::SaveImageForReview(Snapshot(box), "prompt_again_box");
        QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
    });
    bool ask = true;
    EXPECT_EQ(TAlert::PromptAgain({TDialogButtonType::BtOk, TDialogButtonType::BtCancel}, "Publish now?", ask,
                                  "What is publishing?", "https://example.com/help", "Publish"),
              mrCancel);
    EXPECT_EQ(title, "Publish");
    EXPECT_TRUE(helpShown);
    EXPECT_EQ(size, QSize(592, 344));
    EXPECT_EQ(opener.Opened, (QList<QUrl>{QUrl("https://example.com/help")}));
    // The check box was never ticked, so the caller will ask again.
    EXPECT_TRUE(ask);
}
