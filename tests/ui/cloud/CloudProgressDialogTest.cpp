// The cloud sync progress dialog as the user sees it: what each decision
// offers, the comparison behind "View details", the auto-start layout, and a
// transfer that completes, fails or is cancelled.
#include "ui/cloud/FormCloudProgress.h"

#include "common/TestSupport.h"
#include "ui/controls/QxComsTestSupport.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "ui/controls/UClickLabel.h"

#include <gtest/gtest.h>

namespace {

// The dialog transfers nothing itself here: its callbacks only record into Pushed, Pulled and
// Cancelled. A transfer therefore stays running until the test calls OnProgress, Complete or
// Failed in the place of the real one.
class CloudProgressDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The checks compare literal English texts, so these must be loaded before a dialog is
        // built.
        QxComsTest::LoadEnglishTexts();
        const QString folder = TestSupport::NewTempFolder();
        Cloud.Path = folder + QStringLiteral("/Trip.vd");
        QFile file(Cloud.Path);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        file.close();
        Cloud.PageCount = 12;
        // A fixed time makes the date in the details predictable: 4 March 2026 is shown as
        // 03/04/2026, month first. The page counts differ, 12 against 14, so that a mix-up of the
        // two sides would show.
        Cloud.SetLatestVersionTime(QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
        Local.PageCount = 14;
    }

    // Everything is set before show(), because with auto-start the upload begins without a click
    // and OnPush must already be there. The callbacks hold the fixture's address, which works
    // because the tests keep each form in a local that ends before the fixture does.
    std::unique_ptr<TForm_CloudProgress> Show(TCloudCheckedState state, bool autoStart = false)
    {
        auto form = std::make_unique<TForm_CloudProgress>();
        form->SetCheckedState(state);
        form->SetCloudProjectInfo(Cloud);
        form->SetLocalProjectInfo(Local);
        form->SetAutoStart(autoStart);
        form->OnPush = [this](const QString& comment) { Pushed << comment; };
        form->OnPull = [this] { ++Pulled; };
        form->OnCancelTransfer = [this] { ++Cancelled; };
        form->show();
        // An ASSERT cannot be used in a function that returns a value, so a window that never
        // appears is reported here and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    // The names come in the order of this list, not by position on screen. isVisible() is false
    // for a child of a hidden window, so the form must be showing or the result is empty.
    static QStringList VisibleButtons(const TForm_CloudProgress& form)
    {
        QStringList names;
        for (QPushButton* button : {form.Btn_Upload, form.Btn_Download, form.Btn_Finish, form.Btn_Cancel})
            if (button->isVisible())
                names << button->text();
        return names;
    }

    // A test may change these between two calls of Show; the next dialog is then given the changed
    // values.
    TCloudProjectInfo Cloud;
    TLocalProjectInfo Local;
    QStringList Pushed;
    int Pulled = 0;
    int Cancelled = 0;
};

} // namespace

TEST_F(CloudProgressDialog, EachDecisionOffersItsButtonsAndMessage)
{
    struct TCase {
        TCloudCheckedState State;
        QStringList Buttons;
        // A '|' separates the start of the expected text from its end, leaving open what joins
        // them. Without one, split gives a single part, and the text must both start and end with
        // it.
        QString Message;
        bool Comment;
        const char* Shot;
    };
    const std::vector<TCase> cases = {
        {TCloudCheckedState::csPull, {"Download", "Cancel"},
         "Downloading new data from cloud will overwrite the local data.\r\nAre you sure you want to continue?", false, "pull"},
        {TCloudCheckedState::csPush, {"Upload", "Cancel"},
         "Uploading local data will overwrite data on the cloud.|Are you sure you want to continue?", true, "push"},
        {TCloudCheckedState::csConflict, {"Upload", "Download", "Cancel"}, "Conflict is detected.", true, "conflict"},
    };
    for (const TCase& c : cases) {
        const auto form = Show(c.State);
        EXPECT_EQ(VisibleButtons(*form), c.Buttons) << c.Shot;
        // The upload message joins two texts, with a line break outside English.
        const QStringList parts = c.Message.split(QLatin1Char('|'));
        EXPECT_TRUE(form->Txt_SyncMsg->text().startsWith(parts.first())) << c.Shot;
        EXPECT_TRUE(form->Txt_SyncMsg->text().endsWith(parts.last())) << c.Shot;
        EXPECT_EQ(form->Mmo_Comment->isVisible(), c.Comment) << c.Shot;
        EXPECT_EQ(form->Lab_Conflict->isVisible(), c.State == TCloudCheckedState::csConflict) << c.Shot;
        EXPECT_FALSE(form->Txt_CloudInfo->isVisible()) << "details start collapsed";
        // The pictures are for looking at; no check reads them.
        form->grab().save(QStringLiteral("/tmp/cloud-progress-%1.png").arg(QLatin1String(c.Shot)));
    }
}

TEST_F(CloudProgressDialog, ViewDetailsComparesCloudAndLocalData)
{
    const auto form = Show(TCloudCheckedState::csConflict);
    // Taken before the click, as the growth can only be judged against the collapsed height.
    const int before = form->height();
    QTest::mouseClick(static_cast<QWidget*>(form->Lab_CheckDetail), Qt::LeftButton);
    EXPECT_TRUE(form->Txt_CloudInfo->isVisible());
    EXPECT_GT(form->height(), before) << "the dialog grows to show the columns";
    // Start and end are checked separately, so the time of day after the date is left open.
    EXPECT_TRUE(form->Txt_CloudInfo->text().startsWith(QStringLiteral("Cloud data\r\n\r\nModified: 03/04/2026 ")));
    EXPECT_TRUE(form->Txt_CloudInfo->text().endsWith(QStringLiteral("Number of pages : 12")));
    EXPECT_TRUE(form->Txt_LocalInfo->text().startsWith(QStringLiteral("Local data\r\n\r\nModified: ")));
    EXPECT_TRUE(form->Txt_LocalInfo->text().endsWith(QStringLiteral("Number of pages : 14")));
    form->grab().save(QStringLiteral("/tmp/cloud-progress-details.png"));

    // With no pages the column says "None", although the path and time are still set. The text is
    // there without opening the details, so no click is needed.
    Cloud.PageCount = 0;
    const auto empty = Show(TCloudCheckedState::csPull);
    EXPECT_EQ(empty->Txt_CloudInfo->text(), QStringLiteral("Cloud data\r\n\r\n\r\nNone"));
}

TEST_F(CloudProgressDialog, UploadRunsWithTheCommentThenCompletes)
{
    // Uploading over a conflict makes a revision with its comment as well.
    const auto conflict = Show(TCloudCheckedState::csConflict);
    QTest::keyClicks(conflict->Mmo_Comment, QStringLiteral("mine wins"));
    QTest::mouseClick(conflict->Btn_Upload, Qt::LeftButton);
    EXPECT_EQ(Pushed, QStringList{"mine wins"});
    // Emptied so that the next comparison sees the second upload alone.
    Pushed.clear();

    const auto form = Show(TCloudCheckedState::csPush);
    QTest::keyClicks(form->Mmo_Comment, QStringLiteral("new home page"));
    QTest::mouseClick(form->Btn_Upload, Qt::LeftButton);
    EXPECT_EQ(Pushed, QStringList{"new home page"});
    // While the transfer runs, a second click cannot start another upload.
    EXPECT_FALSE(form->Btn_Upload->isEnabled());
    EXPECT_TRUE(form->Pb_Percent->isVisible());
    form->OnProgress(40);
    EXPECT_EQ(form->Pb_Percent->value(), 40);
    form->grab().save(QStringLiteral("/tmp/cloud-progress-uploading.png"));
    // Completion does not close the dialog: it leaves Finish as the one visible button, and the
    // user closes it with that.
    form->Complete();
    EXPECT_EQ(VisibleButtons(*form), QStringList{"Finish"});
    EXPECT_EQ(form->Txt_SyncMsg->text(), QStringLiteral("Upload completed."));
    form->grab().save(QStringLiteral("/tmp/cloud-progress-complete.png"));
    QTest::mouseClick(form->Btn_Finish, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(CloudProgressDialog, AFailedTransferOffersTheChoiceAgainAndCancelStopsOne)
{
    const auto form = Show(TCloudCheckedState::csConflict);
    QTest::mouseClick(form->Btn_Download, Qt::LeftButton);
    EXPECT_EQ(Pulled, 1);
    // After a failure the dialog stays open with both directions enabled and the progress bar
    // hidden, so the same button can be used again below.
    form->Failed();
    EXPECT_TRUE(form->Btn_Upload->isEnabled());
    EXPECT_TRUE(form->Btn_Download->isEnabled());
    EXPECT_FALSE(form->Pb_Percent->isVisible());

    QTest::mouseClick(form->Btn_Download, Qt::LeftButton);
    // Without a running transfer, Cancel would have nothing to stop and the count below would mean
    // nothing, so the test ends here if none runs.
    ASSERT_TRUE(form->IsTransferring());
    QTest::mouseClick(form->Btn_Cancel, Qt::LeftButton);
    EXPECT_EQ(Cancelled, 1) << "the transfer is stopped, not left running";
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), mrCancel);
}

TEST_F(CloudProgressDialog, AutoStartShowsNoButtonsAndUploadsAtOnce)
{
    const auto form = Show(TCloudCheckedState::csPush, true);
    EXPECT_TRUE(VisibleButtons(*form).isEmpty());
    // No button was clicked: the single upload was started by the dialog itself before Show
    // returned.
    EXPECT_EQ(Pushed.size(), 1);
    EXPECT_EQ(form->TitleLabel()->text(), QStringLiteral("Uploading, please wait..."));
}
