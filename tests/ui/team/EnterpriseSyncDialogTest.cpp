// The team sync dialog as the user meets it: the short form before a first
// upload, the conflict list with the typed word before going on, and the
// description with its placeholder.
#include "ui/team/FormEnterpriseSyncDlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/TestSupport.h"
#include "base/texts/UVellLanguage.h"

#include <gtest/gtest.h>

namespace {

// Gives two conflicting pages and one conflicting master. The conflict test relies on these
// counts: rows 0 and 1 are the pages, row 2 the master.
TSyncCheckInfo WithConflicts()
{
    TSyncCheckInfo info;
    info.PageConflictInfo.ServerMessage = {QStringLiteral("Page \"Home\""), QStringLiteral("Page \"Cart\"")};
    info.MasterConflictInfo.ServerMessage = {QStringLiteral("Master \"Header\"")};
    return info;
}

// The dialog's window height against that of a plain dialog given this client height.
bool HasClientHeight(const TFrm_EnterpriseSyncDlg& dialog, int clientHeight)
{
    // The reference gets its size through the same SetClientSize, so whatever a dialog adds around
    // its client area is in both heights and cancels out. Only the client size decides the
    // comparison.
    TFrm_Dialog reference;
    reference.SetClientSize(TFrm_EnterpriseSyncDlg::Width, clientHeight);
    return dialog.height() == reference.height() && dialog.width() == reference.width();
}

} // namespace

TEST(EnterpriseSyncDialog, PushFormIsShortAndClosesWithOkAndTheTrimmedDescription)
{
    // Loaded before the dialog is built, because the project line is looked up and compared below
    // by its English words.
    LanguageManager().LoadDefaultLanguage();
    TFrm_EnterpriseSyncDlg dialog;
    dialog.SetSyncState(TEnterpriseSyncState::ssPush);
    dialog.SetProjectName(QStringLiteral("Shop"));
    dialog.show();
    // isVisible() is true only once the dialog itself is shown, so this and the checks below have
    // to follow show().
    EXPECT_FALSE(dialog.ConflictArea()->isVisible());
    EXPECT_TRUE(HasClientHeight(dialog, TFrm_EnterpriseSyncDlg::ShortHeight));
    EXPECT_TRUE(dialog.CommentsPlaceholder()->isVisible());
    QTest::keyClicks(dialog.CommentsMemo(), QStringLiteral("  first upload  "));
    EXPECT_FALSE(dialog.CommentsPlaceholder()->isVisible());
    EXPECT_EQ(dialog.SyncComments(), QStringLiteral("first upload"));
    QTest::mouseClick(dialog.SyncButton(), Qt::LeftButton);
    // 1 is QDialog::Accepted. It is read after the click without waiting, so the dialog has to
    // finish within the click itself.
    EXPECT_EQ(dialog.result(), 1);

    // The project line is drawn in the dialog's own font: a character the
    // font lacks shows as a box.
    QLabel* project = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("Current project")))
            project = label;
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->text(), QStringLiteral("Current project: Shop"));
    const QFontMetrics metrics(project->font());
    for (const QChar c : project->text())
        EXPECT_TRUE(metrics.inFont(c)) << "U+" << std::hex << int(c.unicode());
}

TEST(EnterpriseSyncDialog, BlankDescriptionShowsThePlaceholderAgainAndReadsEmpty)
{
    TFrm_EnterpriseSyncDlg dialog;
    dialog.show();
    // Three spaces are real text in the memo, yet they count as blank for both the placeholder and
    // the trimmed description.
    QTest::keyClicks(dialog.CommentsMemo(), QStringLiteral("   "));
    EXPECT_TRUE(dialog.CommentsPlaceholder()->isVisible());
    EXPECT_TRUE(dialog.SyncComments().isEmpty());
    // The three spaces are still in the memo, so 153 characters are typed in all. The length check
    // says something only while CommentsLimit is below that.
    QTest::keyClicks(dialog.CommentsMemo(), QString(150, QLatin1Char('x')));
    EXPECT_EQ(dialog.CommentsMemo()->toPlainText().size(), TFrm_EnterpriseSyncDlg::CommentsLimit);
}

TEST(EnterpriseSyncDialog, ChangesWithoutConflictsHideTheConflictAreaAndSyncAtOnce)
{
    TFrm_EnterpriseSyncDlg dialog;
    dialog.SetSyncState(TEnterpriseSyncState::ssSync);
    TSyncCheckInfo info;
    // One page changed on the service and no ServerMessage set: there is something to sync, but no
    // conflict.
    info.PageRemoteInfo.UpdatePages = {QStringLiteral("00000000-0000-0000-0000-000000000001")};
    dialog.SetSyncCheckInfo(info);
    bool asked = false;
    // The assignment also returns true, so a dialog that did ask would still go on and close with
    // 1. Only the flag shows that it asked.
    dialog.AskWord = [&](const QString&, const QString&) { return asked = true; };
    dialog.show();
    EXPECT_FALSE(dialog.ConflictArea()->isVisible());
    EXPECT_TRUE(HasClientHeight(dialog, TFrm_EnterpriseSyncDlg::ShortHeight));
    QTest::mouseClick(dialog.SyncButton(), Qt::LeftButton);
    EXPECT_FALSE(asked);
    EXPECT_EQ(dialog.result(), 1);
}

TEST(EnterpriseSyncDialog, ConflictsListPagesBeforeMastersAndAskForTheChosenWord)
{
    struct TCase {
        // Whether the test clicks the other radio button; otherwise the default choice stays.
        bool Theirs;
        // What AskWord returns, in place of a user who types the word or cancels.
        bool Typed;
        const char* Word;
        int Result; // 0: still open
    };
    LanguageManager().LoadDefaultLanguage();
    // The cases are the default choice confirmed, the other choice confirmed, and the default
    // choice cancelled. Each gets a new dialog, so no choice carries over.
    for (const TCase& c : {TCase{false, true, "mine", 1}, TCase{true, true, "theirs", 1}, TCase{false, false, "mine", 0}}) {
        TFrm_EnterpriseSyncDlg dialog;
        dialog.SetSyncState(TEnterpriseSyncState::ssSync);
        dialog.SetSyncCheckInfo(WithConflicts());
        QString askedWord;
        dialog.AskWord = [&](const QString&, const QString& word) {
            askedWord = word;
            return c.Typed;
        };
        dialog.show();
        ASSERT_TRUE(dialog.ConflictArea()->isVisible());
        EXPECT_TRUE(HasClientHeight(dialog, TFrm_EnterpriseSyncDlg::TallHeight));
        // Fatal on a mismatch, because item(2) is dereferenced below and would be null in a
        // shorter list.
        ASSERT_EQ(dialog.ConflictList()->count(), 3);
        // One case is enough for the picture. It is taken before the radio button is clicked, so
        // it shows the default choice.
        if (c.Theirs) {
            // For a look by eye.
            const QString shot = qEnvironmentVariable("PLV_SHOTS", TestSupport::NewTempFolder()) + QStringLiteral("/sync_dialog_conflict.png");
            dialog.grab().save(shot);
            RecordProperty("screenshot", shot.toStdString());
        }
        EXPECT_EQ(dialog.ConflictList()->item(0)->text(), QStringLiteral("Page \"Home\""));
        EXPECT_EQ(dialog.ConflictList()->item(2)->text(), QStringLiteral("Master \"Header\""));
        EXPECT_TRUE(dialog.MineRadio()->isChecked()) << "mine is the default";
        // The click goes to the left edge, on the round mark. The default point is the widget's
        // centre, which can lie beyond the text when the button is wide.
        if (c.Theirs)
            QTest::mouseClick(dialog.TheirsRadio(), Qt::LeftButton, {}, QPoint(5, dialog.TheirsRadio()->height() / 2));
        QTest::mouseClick(dialog.SyncButton(), Qt::LeftButton);
        EXPECT_EQ(askedWord, QLatin1String(c.Word));
        // 0 is also the result of a rejected dialog, so the visibility check on the next line is
        // what proves that it stayed open.
        EXPECT_EQ(dialog.result(), c.Result);
        EXPECT_EQ(dialog.isVisible(), c.Result == 0) << "a cancelled word keeps the dialog open";
        EXPECT_EQ(dialog.IsMineChecked(), !c.Theirs);
    }
}
