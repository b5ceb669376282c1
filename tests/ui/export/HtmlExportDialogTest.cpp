// The HTML export dialog and the options frame it shares with the settings
// of a publication: which rows show for which project, what the player is
// told, the start icon's file, and the questions asked before the export.
#include "base/options/UAppFolders.h"
#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/TScriptedAlertService.h"
#include "base/utils/UDialogTypes.h"

#include "ui/export/FormExportHtml.h"
#include "ui/htmloptions/FrameHtmlOptions.h"

#include "base/options/UOptionSectionsEditor.h"
#include "base/options/UOptionSectionsGeneral.h"
#include "base/options/UPlotvaneOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using UPlotvaneOptionsTypes::TShellOS;
using UPlotvaneOptionsTypes::TVellPlatform;

namespace {

// The options these tests change, put back afterwards; the icon always goes
// into the test's own folder.
class HtmlOptionsTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so saved already holds the former
    // values when they are overwritten here. Fixed start values keep the tests independent of the
    // settings on the machine.
    HtmlOptionsTest()
    {
        QxComsTest::LoadEnglishTexts();
        e.IsHtmlShowControllerPanel = true;
        e.IsHtmlShowPreviewTools = false;
        e.IsHtmlShowIOSGuide = true;
        e.IsHtmlShowQRCode = false;
        e.IsHtmlShowAllPageNode = true;
        e.IsHtmlShowInvitationInfo = true;
        // A phone shell on purpose: the list for phones contains it, the one for tablets does not,
        // so both ways of picking the first selection get tried.
        e.HtmlShellOS = QStringLiteral("Android");
        // No such file exists yet, so the first frame has to create it.
        e.HtmlBrowserIcon = dir.filePath(QStringLiteral("icon.png"));
        e.HtmlTargetDir = dir.path();
        e.IsHtmlScopeAll = true;
        e.IsHtmlAfterOpenFolder = false;
        e.IsAppScopeSelectedPromptAgain = true;
    }
    // Runs even when an ASSERT has ended the test early, so a failure does not carry changed
    // options into the next test.
    ~HtmlOptionsTest() override
    {
        e.IsHtmlShowControllerPanel = saved.IsHtmlShowControllerPanel;
        e.IsHtmlShowPreviewTools = saved.IsHtmlShowPreviewTools;
        e.IsHtmlShowIOSGuide = saved.IsHtmlShowIOSGuide;
        e.IsHtmlShowQRCode = saved.IsHtmlShowQRCode;
        e.IsHtmlShowAllPageNode = saved.IsHtmlShowAllPageNode;
        e.IsHtmlShowInvitationInfo = saved.IsHtmlShowInvitationInfo;
        e.HtmlShellOS = saved.HtmlShellOS;
        e.HtmlBrowserIcon = saved.HtmlBrowserIcon;
        e.HtmlTargetDir = saved.HtmlTargetDir;
        e.IsHtmlScopeAll = saved.IsHtmlScopeAll;
        e.IsHtmlAfterOpenFolder = saved.IsHtmlAfterOpenFolder;
        e.IsAppScopeSelectedPromptAgain = saved.IsAppScopeSelectedPromptAgain;
        // The constructor leaves this one alone, but a test below changes it.
        e.IsHtmlCompressZip = saved.IsHtmlCompressZip;
        TFrm_HtmlOptions::IconChooser() = savedIconChooser;
        TFrm_ExportHtml::FolderChooser() = savedFolderChooser;
    }

    // Filled by position in saved below. The ten flags come first, then the three strings, and two
    // flags swapped in one place would still compile but be put back crossed.
    struct TSaved {
        bool IsHtmlShowControllerPanel, IsHtmlShowPreviewTools, IsHtmlShowIOSGuide, IsHtmlShowQRCode,
            IsHtmlShowAllPageNode, IsHtmlShowInvitationInfo, IsHtmlScopeAll, IsHtmlAfterOpenFolder,
            IsAppScopeSelectedPromptAgain, IsHtmlCompressZip;
        QString HtmlShellOS, HtmlBrowserIcon, HtmlTargetDir;
    };
    // A reference to the shared options, not a copy. It has to stand before saved, which reads
    // through it, since members are initialised in the order they are declared.
    TExportData& e = *AppOption()->ExportData();
    const TSaved saved{e.IsHtmlShowControllerPanel, e.IsHtmlShowPreviewTools, e.IsHtmlShowIOSGuide,
                       e.IsHtmlShowQRCode, e.IsHtmlShowAllPageNode, e.IsHtmlShowInvitationInfo,
                       e.IsHtmlScopeAll, e.IsHtmlAfterOpenFolder, e.IsAppScopeSelectedPromptAgain,
                       e.IsHtmlCompressZip, e.HtmlShellOS, e.HtmlBrowserIcon, e.HtmlTargetDir};
    // The choosers are shared by all frames and dialogs. The tests replace them with lambdas that
    // refer to their own local variables, so the former ones must be back before another test
    // opens a chooser.
    const TFrm_HtmlOptions::TIconChooser savedIconChooser = TFrm_HtmlOptions::IconChooser();
    const TFrm_ExportHtml::TFolderChooser savedFolderChooser = TFrm_ExportHtml::FolderChooser();
    // Removed with its contents when the fixture goes, including the icon and the packages made in
    // it.
    QTemporaryDir dir;
    QxComsTest::TScriptedAlertService alerts;
};

// A file that cannot be opened reads as empty bytes.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// isVisible() would be false for every row while the frame itself is not on screen. isHidden()
// tells whether the row was hidden on its own account, so the frame need not be shown.
bool Shown(const QWidget* row)
{
    return !row->isHidden();
}

} // namespace

TEST_F(HtmlOptionsTest, RowsAndShellFollowThePlatformAndWhetherItIsAPublication)
{
    struct TCase {
        TVellPlatform Platform;
        bool Online;
        TShellOS Shell;
        bool Guide, QRCode, Password;
        QStringList ShellList;
        QString Selected;
        QString ShellSent;
    };
    // The guide goes with phones and tablets, the QR code needs a publication as well, and the
    // password goes with a publication on whatever platform. Selected comes from the stored
    // "Android": a phone's list has it, a tablet's does not and falls to its first entry, iPad.
    // ShellSent follows the preview shell instead, so the first row selects Android yet sends
    // iPhone. A custom project has one entry with an empty text.
    const TCase cases[] = {
        {TVellPlatform::MtMobile, false, TShellOS::SoIOS, true, false, false,
         {QStringLiteral("iPhone"), QStringLiteral("Android")}, QStringLiteral("Android"), QStringLiteral("iPhone")},
        {TVellPlatform::MtMobile, true, TShellOS::SoAndroid, true, true, true,
         {QStringLiteral("iPhone"), QStringLiteral("Android")}, QStringLiteral("Android"), QStringLiteral("Android")},
        {TVellPlatform::MtPad, true, TShellOS::SoAndroid, true, true, true,
         {QStringLiteral("iPad"), QStringLiteral("Tablet")}, QStringLiteral("iPad"), QStringLiteral("Tablet")},
        {TVellPlatform::MtWeb, true, TShellOS::SoIOS, false, false, true, {QStringLiteral("web")},
         QStringLiteral("web"), QStringLiteral("web")},
        {TVellPlatform::MtDesktop, false, TShellOS::SoAndroid, false, false, false, {QStringLiteral("desktop")},
         QStringLiteral("desktop"), QStringLiteral("desktop")},
        {TVellPlatform::MtCustom, true, TShellOS::SoIOS, false, false, true, {QString()}, QString(), QString()},
    };
    for (const TCase& c : cases) {
        // Names the row in a failure, as all rows share the same checks.
        SCOPED_TRACE(testing::Message() << int(c.Platform) << " online " << c.Online);
        // A new frame for each row, so no row inherits the lists or hidden rows of the one before.
        TFrm_HtmlOptions frame;
        frame.SetPreviewShellOS(c.Shell);
        frame.SetProjectPlatform(c.Platform);
        frame.SetIsOnline(c.Online);
        EXPECT_EQ(Shown(frame.Lay_iOSGuide), c.Guide);
        EXPECT_EQ(Shown(frame.Lay_QRCode), c.QRCode);
        EXPECT_EQ(Shown(frame.Lay_Pwd), c.Password);
        EXPECT_FALSE(Shown(frame.Layout6)) << "the invitation is never offered";
        QStringList items;
        for (int i = 0; i < frame.Cmb_Shell->count(); ++i)
            items << frame.Cmb_Shell->itemText(i);
        EXPECT_EQ(items, c.ShellList);
        EXPECT_EQ(frame.Cmb_Shell->currentText(), c.Selected);
        EXPECT_EQ(frame.GetHtmlOptions().ShellOS, c.ShellSent);
        // The guide is ticked in the options; only a project offered it gets it.
        EXPECT_EQ(frame.GetHtmlOptions().ShowIOSGuide, c.Guide);
    }
}

TEST_F(HtmlOptionsTest, ChoicesReachThePlayerAndTheOptionsButNotTheInvitation)
{
    TPreviewData& p = *AppOption()->Preview();
    // This choice belongs to the preview options, which the fixture does not restore, so the test
    // keeps and puts back the value itself.
    const bool hintLinks = p.IsHintLinksWhenClick;
    p.IsHintLinksWhenClick = true;
    {
        TFrm_HtmlOptions frame;
        frame.SetProjectPlatform(TVellPlatform::MtMobile);
        frame.SetIsOnline(true);
        // The clicks below land in the middle of each box, so the frame is shown and laid out
        // first.
        frame.show();
        EXPECT_TRUE(frame.Chk_ShowControlPanel->isChecked());
        EXPECT_FALSE(frame.Chk_IsShowTools->isChecked());
        // Each click flips what the fixture stored: the control panel goes from on to off, the
        // tools and the QR code from off to on. Each choice thus ends up different from its start
        // value, and a click that got lost would show.
        QTest::mouseClick(frame.Chk_ShowControlPanel, Qt::LeftButton);
        QTest::mouseClick(frame.Chk_IsShowTools, Qt::LeftButton);
        QTest::mouseClick(frame.Chk_ShowQRCode, Qt::LeftButton);
        // Sixteen letters are typed and the field keeps the first twelve, a to l.
        QTest::keyClicks(frame.Edt_Pwd, QStringLiteral("abcdefghijklmnop"));
        EXPECT_EQ(frame.SharePassword(), QStringLiteral("abcdefghijkl")) << "at most 12 characters";

        const THtmlOptions options = frame.GetHtmlOptions();
        EXPECT_FALSE(options.ShowControlPanel);
        EXPECT_TRUE(options.IsShowPreviewTools);
        EXPECT_TRUE(options.ShowQRCode);
        EXPECT_TRUE(options.ShowIOSGuide);
        EXPECT_TRUE(options.IsShowAllPageNode);
        EXPECT_TRUE(options.HintLinks) << "the run mode's choices come along";
        EXPECT_FALSE(options.ShowInvitationInfo) << "never set, whatever the options hold";
        EXPECT_TRUE(options.LogoURL.isEmpty());
        // Searched without its first letter, so that a member starting with either a small or a
        // capital i would be found.
        EXPECT_FALSE(options.ToJSONString().contains(QStringLiteral("nvitation")));
        EXPECT_EQ(options.BrowserIcon, e.HtmlBrowserIcon);
        // Carries the choices into the shared options, which are read below once this frame is
        // gone.
        frame.SaveOptions();
    }
    p.IsHintLinksWhenClick = hintLinks;
    EXPECT_FALSE(e.IsHtmlShowControllerPanel);
    EXPECT_TRUE(e.IsHtmlShowPreviewTools);
    EXPECT_TRUE(e.IsHtmlShowQRCode);
    EXPECT_EQ(e.HtmlShellOS, QStringLiteral("Android"));
    // Built from the stored options alone, so it shows what a later opening of the frame would
    // start with.
    TFrm_HtmlOptions again;
    EXPECT_FALSE(again.Chk_ShowControlPanel->isChecked());
    EXPECT_TRUE(again.Chk_IsShowTools->isChecked());
    EXPECT_TRUE(again.SharePassword().isEmpty()) << "the password is never kept in the options";
}

TEST_F(HtmlOptionsTest, TheStartIconIsWrittenSquaredToItsOwnFile)
{
    const QString iconPath = e.HtmlBrowserIcon;
    {
        // No icon yet: the template's own one is written.
        TFrm_HtmlOptions frame;
        // Nothing was shown, clicked or saved so far: creating the frame and asking for the path
        // is enough for the file to be there.
        EXPECT_EQ(frame.IconPath(), iconPath);
        const QImage first(iconPath);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first.size(), QSize(256, 256));
    }
    // A wide picture of the user's: squared into the icon file, the user's
    // file untouched.
    const QString chosen = dir.filePath(QStringLiteral("wide.png"));
    // Twice as wide as high: fitted into 256 x 256 it becomes 256 x 128, with a band of 64 rows
    // left above and below. The centre at (128, 128) is then red, while (128, 10) lies in the
    // upper band and stays transparent. A picture cropped or stretched to the square would be red
    // there too.
    QImage wide(400, 200, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(chosen));
    const QByteArray chosenBytes = ReadBytes(chosen);
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    {
        // The block closes the file, so its text is on disk before the frame tries to read it as a
        // picture. The name ends in .png, so it is the content that has to be refused.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // One answer for each of the three clicks below, in order; the empty one stands for a
    // cancelled chooser. A further click would find the list empty.
    QStringList answers{chosen, broken, QString()};
    TFrm_HtmlOptions::IconChooser() = [&](QWidget*, const QString&, const QString& filter) {
        EXPECT_TRUE(filter.startsWith(QStringLiteral("Icon file"))) << filter.toStdString();
        return answers.takeFirst();
    };
    TFrm_HtmlOptions frame;
    frame.show();
    QTest::mouseClick(frame.FIconControl, Qt::LeftButton);
    // Read from the disk rather than from the frame: the click itself has to write the file,
    // without a call to SaveOptions.
    QImage icon(iconPath);
    ASSERT_EQ(icon.size(), QSize(256, 256));
    EXPECT_EQ(icon.pixelColor(128, 128), QColor(Qt::red));
    EXPECT_EQ(icon.pixelColor(128, 10).alpha(), 0) << "centred on a transparent square";
    EXPECT_EQ(ReadBytes(chosen), chosenBytes);
    // A file that is no picture, then a cancel: the icon stays.
    QTest::mouseClick(frame.FIconControl, Qt::LeftButton);
    QTest::mouseClick(frame.FIconControl, Qt::LeftButton);
    EXPECT_EQ(QImage(iconPath).pixelColor(128, 128), QColor(Qt::red));
    EXPECT_EQ(frame.GetHtmlOptions().BrowserIcon, iconPath);
}

// With no icon of the user's, the options show and export the built-in one
// from one file among the settings: nothing is left in the temporary folder
// each time they show, and the file outlives a restart that empties it.
TEST_F(HtmlOptionsTest, TheBuiltInIconIsKeptInOneFileAmongTheSettings)
{
    // An empty path means that the user has no icon of their own.
    e.HtmlBrowserIcon.clear();
    // Qt finds the temporary folder through this variable on Unix. Pointing it at a new, empty
    // folder makes a file left behind there easy to see.
    const QByteArray savedTemp = qgetenv("TMPDIR");
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    qputenv("TMPDIR", temp.toUtf8());
    QString first;
    // The first round stores the path through SaveOptions and the second starts from it. The
    // comparison matters in the second round, where a newly named file would differ.
    for (int shown = 0; shown < 2; ++shown) {
        TFrm_HtmlOptions frame;
        frame.SaveOptions();
        if (shown == 0)
            first = frame.GetHtmlOptions().BrowserIcon;
        EXPECT_EQ(frame.GetHtmlOptions().BrowserIcon, first) << "one file, however often the options show";
    }
    // Put back before the checks, so a failing one cannot leave the rest of the run with the
    // test's folder.
    qputenv("TMPDIR", savedTemp);
    EXPECT_TRUE(QDir(temp).isEmpty()) << QDir(temp).entryList().join(QLatin1Char(' ')).toStdString();
    // The slash keeps a neighbouring folder whose name merely begins the same way from matching.
    EXPECT_TRUE(first.startsWith(GetDataFolder() + QLatin1Char('/'))) << first.toStdString();
    EXPECT_EQ(e.HtmlBrowserIcon, first);
    EXPECT_EQ(QImage(first).size(), QSize(256, 256));
}

TEST_F(HtmlOptionsTest, TheDialogAsksBeforeReplacingAPackageOnceAndKeepsItsChoices)
{
    // A project without a manager is named after the fallback.
    const QString target = dir.filePath(QStringLiteral("out"));
    // The package already there is an empty file, as its existence under the expected name is what
    // brings up the question.
    QDir().mkpath(target);
    QFile existing(target + QStringLiteral("/Prototype.zip"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    e.HtmlTargetDir.clear();
    e.IsHtmlCompressZip = true;

    TFrm_ExportHtml dialog(nullptr, nullptr, TVellPlatform::MtMobile);
    EXPECT_FALSE(dialog.Edt_ExportFolder->text().isEmpty()) << "the Documents folder when none is kept";
    // Emptied by hand, which both shows that OK needs a folder and gives the refused choice below
    // a recognisable old value to fall back to.
    dialog.Edt_ExportFolder->clear();
    EXPECT_FALSE(dialog.ButtonOK()->isEnabled());

    // Browsing to the folder with a package: No keeps the old folder, Yes
    // takes it and is not asked again at OK.
    TFrm_ExportHtml::FolderChooser() = [&](QWidget*, const QString&, const QString&) { return target; };
    // The question is asked during the click, so its answer has to be waiting beforehand.
    alerts.MessageAnswers = {mrNo};
    QTest::mouseClick(dialog.Btn_OpenFloder, Qt::LeftButton);
    EXPECT_TRUE(dialog.Edt_ExportFolder->text().isEmpty());
    alerts.MessageAnswers = {mrYes};
    QTest::mouseClick(dialog.Btn_OpenFloder, Qt::LeftButton);
    EXPECT_EQ(dialog.Edt_ExportFolder->text(), target);
    // Both browsings asked, the refused one and the accepted one. This count of two is compared
    // again after OK.
    ASSERT_EQ(alerts.Messages.size(), 2);
    EXPECT_EQ(alerts.Messages.last().Text, QStringLiteral("A file named \"Prototype.zip\" already exists."));
    EXPECT_TRUE(dialog.ButtonOK()->isEnabled());

    // Only the selection: the question with its "don't ask again" box; a
    // No leaves the dialog open.
    dialog.RadioButton_Selected->setChecked(true);
    dialog.Chk_OpenFolderAfterExport->setChecked(true);
    // Two answers, because OK is tried twice. The first refuses the export, and since the question
    // comes again at the second OK, that refusal settles nothing for later. The second accepts,
    // and its false is what IsAppScopeSelectedPromptAgain holds afterwards.
    alerts.PromptAgainAnswers = {{mrNo, true}, {mrYes, false}};
    // Called directly with the result the OK button stands for. When a question is answered with
    // No, the dialog does not finish and result() stays at its initial 0.
    dialog.done(mrOk);
    EXPECT_EQ(dialog.result(), 0);
    dialog.done(mrOk);
    EXPECT_EQ(dialog.result(), mrOk);
    EXPECT_EQ(alerts.PromptAgains.size(), 2);
    EXPECT_EQ(alerts.Messages.size(), 2) << "no second question about the package";

    // The accepted OK has written the dialog's choices into the shared options, so the next dialog
    // would start from them.
    EXPECT_EQ(e.HtmlTargetDir, target);
    EXPECT_FALSE(e.IsHtmlScopeAll);
    EXPECT_TRUE(e.IsHtmlAfterOpenFolder);
    EXPECT_FALSE(e.IsAppScopeSelectedPromptAgain);
    // The export's options can still be asked for after the dialog has closed, as the object
    // itself lives on. They repeat the folder and scope just stored.
    const TExportHtmlOptions options = dialog.GetExportHtmlOptions();
    EXPECT_EQ(options.TargetFloder, target);
    EXPECT_TRUE(options.IsOnlyExportSelected);
    EXPECT_TRUE(options.IsCompressZip);
    EXPECT_TRUE(options.IsOpenFloder);
    // The stored shell is Android, yet iPhone is sent: as in the first row of the platform table,
    // the preview shell decides and not the list.
    EXPECT_EQ(options.RunCfg.ShellOS, QStringLiteral("iPhone"));
}

TEST_F(HtmlOptionsTest, OkAsksAboutAnExistingPackageNotChosenByBrowsing)
{
    const QString target = dir.filePath(QStringLiteral("kept"));
    QDir().mkpath(target);
    QFile existing(target + QStringLiteral("/Prototype.zip"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // The folder comes from the settings, so nobody has agreed to replace the package in it yet,
    // and the question falls to OK.
    e.HtmlTargetDir = target;
    TFrm_ExportHtml dialog(nullptr, nullptr, TVellPlatform::MtWeb);
    EXPECT_TRUE(dialog.RadioButton_AllProject->isChecked());
    // A No is not remembered: the second OK asks again and gets the Yes, which makes two messages
    // in all. The whole project is chosen because the fixture stored that scope.
    alerts.MessageAnswers = {mrNo, mrYes};
    dialog.done(mrOk);
    EXPECT_EQ(dialog.result(), 0) << "No leaves the dialog open";
    dialog.done(mrOk);
    EXPECT_EQ(dialog.result(), mrOk);
    EXPECT_EQ(alerts.Messages.size(), 2);
    EXPECT_TRUE(alerts.PromptAgains.isEmpty()) << "the whole project asks nothing about the scope";
}
