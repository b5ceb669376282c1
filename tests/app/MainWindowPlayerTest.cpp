// The stand-alone player from the main window: the export command writes a
// package of the open project, and the program started from the player in
// it opens that project and hands it to run mode; a damaged payload starts
// the normal editor.
#include "RealWindowFixture.h"

#include "base/options/UAppFolders.h"
#include "model/document/UCarriedFiles.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellPreviewParam.h"
#include "model/sharing/UPlayerPayload.h"
#include "model/sharing/UPlayerTrailer.h"
#include "app/FormExportApp.h"
#include "app/UMainSharingCommands.h"
#include "base/core/FileUtils.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/panels/UVellProjectTree.h"
#include "ui/panels/UVellTreeViewItem.h"
#include "app/UPlayerAppResource.h"
#include "app/UStandalonePlayer.h"

#include "ChildSandbox.h"
#include "MainWindowProbe.h"
#include "TestPaths.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTest>
#include <QRegularExpression>
#include <QtEndian>

#include <memory>
#include <tuple>

using namespace TestSupport;

namespace {

class MainWindowPlayerTest : public TRealWindowTest {
protected:
    MainWindowPlayerTest() : TRealWindowTest(QSize(1200, 800)) {}
    ~MainWindowPlayerTest() override
    {
        ResetStandalonePlayer();
        SetPlayerRunModeEntry({});
        RegisterExportAppResource({});
    }

    // The package's player, unpacked with the system's tar.
    QString Untar(const QString& package, const QString& folder)
    {
        QProcess tar;
        tar.start(QStringLiteral("tar"), {QStringLiteral("-xf"), package, QStringLiteral("-C"), folder});
        EXPECT_TRUE(tar.waitForFinished(20000));
        EXPECT_EQ(tar.exitCode(), 0);
        QDir dir(folder);
        const QString inner = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
        const QString name = inner.chopped(int(strlen("-Linux")));
        return dir.filePath(inner + QLatin1Char('/') + name);
    }

    // A small program and an icon package to pack, in folder.
    static void FakePlayerSources(TMainSharingCommands& sharing, const QString& folder)
    {
        sharing.ExecutablePath = folder + QStringLiteral("/program");
        WriteAll(sharing.ExecutablePath, "#!/bin/sh\nexit 0\n");
        sharing.IconsFolder = folder + QStringLiteral("/icons");
        QDir().mkpath(sharing.IconsFolder);
        WriteAll(sharing.IconsFolder + QStringLiteral("/free.vki2"), "icons");
        sharing.TempFolder = folder + QStringLiteral("/temp");
    }

    // Starts the program's player mode on that executable, as the program body does.
    void StartPlayer(const QString& executable, const QString& previewRoot)
    {
        RegisterExportAppResource(
            [=] { return std::make_unique<TPlayerAppResource>(executable, previewRoot); });
        RestoreStandalonePlayer(nullptr);
    }
};

} // namespace

TEST_F(MainWindowPlayerTest, ExportedPlayerOpensItsProjectInRunMode)
{
    QAction* exportApp = window->Action(QStringLiteral("Act_ExportApp"));
    EXPECT_FALSE(exportApp->isEnabled());
    const QString folder = NewTempFolder();
    const QString project = folder + QStringLiteral("/Shop.vd");
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("archives/python-zipfile.vd")), project));
    window->OpenProjectFromFile(project, true);
    QApplication::processEvents();
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_TRUE(exportApp->isEnabled());

    TMainSharingCommands sharing(*window, *window, *window);
    FakePlayerSources(sharing, folder);
    QStringList alerts;
    sharing.Alert = [&](const QString& text) { alerts << text; };
    QString offeredName;
    sharing.AskOptions = [&](const QString& packageName) -> std::optional<TExportAppOptions> {
        offeredName = packageName;
        return TExportAppOptions{folder + QStringLiteral("/out"), false};
    };
    exportApp->trigger();
    EXPECT_EQ(alerts, QStringList{MessageText(TVellMessageID::msgExportAppSuccess)});
    EXPECT_EQ(QFileInfo(sharing.LastPackage()).fileName(), offeredName);
    QDir().mkpath(folder + QStringLiteral("/untarred"));
    const QString player = Untar(sharing.LastPackage(), folder + QStringLiteral("/untarred"));
    ASSERT_TRUE(QFileInfo(player).isExecutable());

    // The program as the player: its project opens where it stands in the
    // player, read-only, and goes to run mode; nothing it carries is written.
    QString ranProject;
    SetPlayerRunModeEntry([&](const QString& path) { ranProject = path; });
    StartPlayer(player, folder + QStringLiteral("/preview"));
    ASSERT_TRUE(IsStandalonePlayer());
    const TAppRestoreParams params = AppRestoreParams();
    EXPECT_EQ(params.ProjectContainer, player);
    EXPECT_EQ(ReadAll(player).mid(params.ProjectOffset, params.ProjectSize), ReadAll(project));
    // The icon packages are found where the icon libraries look for them,
    // and read from the player.
    const std::optional<TCarriedFile> icons = CarriedFileAt(GetIconsFolder() + QStringLiteral("/free.vki2"));
    ASSERT_TRUE(icons.has_value());
    EXPECT_EQ(icons->Container, player);
    EXPECT_EQ(ReadCarriedFile(*icons), QByteArray("icons"));
    const QByteArray playerBytes = ReadAll(player);
    window->ProjectManager()->CloseProject();
    window->StartUp(QString());
    EXPECT_EQ(ranProject, params.ProjectPath);
    ASSERT_NE(window->ProjectManager()->VellDocument(), nullptr);
    EXPECT_EQ(window->ProjectManager()->FileName(), params.ProjectPath);
    EXPECT_TRUE(window->ProjectManager()->IsReadOnly());
    EXPECT_FALSE(window->ProjectManager()->VellDocument()->GetAllPages().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(params.ProjectPath));
    EXPECT_EQ(QDir(params.PreviewDir).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(ReadAll(player), playerBytes);
}

// The export's two choices travel in the project's preview settings: the
// player's run shows the control panel and the toolbar as they were ticked
// (here the panel off, the toolbar on), and the project keeps them.
TEST_F(MainWindowPlayerTest, ThePlayerShowsThePanelsTheExportChose)
{
    const QString folder = NewTempFolder();
    const QString project = folder + QStringLiteral("/Shop.vd");
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("archives/python-zipfile.vd")), project));
    QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
    window->OpenProjectFromFile(project, true);
    QApplication::processEvents();
    ASSERT_NE(window->ProjectManager(), nullptr);

    TMainSharingCommands sharing(*window, *window, *window);
    FakePlayerSources(sharing, folder);
    QStringList told;
    sharing.Alert = [&](const QString& text) { told << text; };
    sharing.AskOptions = [&](const QString&) -> std::optional<TExportAppOptions> {
        return TExportAppOptions{folder + QStringLiteral("/out"), false, false, true, false};
    };
    window->Action(QStringLiteral("Act_ExportApp"))->trigger();
    ASSERT_EQ(told, QStringList{MessageText(TVellMessageID::msgExportAppSuccess)});
    const TVellPreviewParam& kept = window->ProjectManager()->Document()->PreviewParam();
    EXPECT_FALSE(kept.IsShowControllerPanel());
    EXPECT_TRUE(kept.IsShowPreviewTools());
    EXPECT_FALSE(window->ProjectManager()->Document()->IsModified()) << "saved into the file that was packed";
    QDir().mkpath(folder + QStringLiteral("/untarred"));
    const QString player = Untar(sharing.LastPackage(), folder + QStringLiteral("/untarred"));

    StartPlayer(player, folder + QStringLiteral("/preview"));
    ASSERT_TRUE(IsStandalonePlayer());
    window->ProjectManager()->CloseProject();
    window->StartUp(QString());
    QApplication::processEvents();
    ASSERT_TRUE(window->PageWorker()->GetIsPreview());
    QWidget* panel = window->findChild<QWidget*>(QStringLiteral("PreviewControllerPanel"));
    QWidget* bar = window->findChild<QWidget*>(QStringLiteral("NavigateBar"));
    ASSERT_TRUE(panel && bar);
    EXPECT_FALSE(panel->isVisible()) << "the control panel was not ticked";
    EXPECT_TRUE(bar->isVisible()) << "the toolbar was";
}

// The program itself as the player: exported with a phone project whose
// first page is full, unpacked with the system's tar and started in a
// process of its own, it shows that page in run mode at once, and ends when
// Esc ends the run, taking its unpacked folder with it.
TEST_F(MainWindowPlayerTest, PackagedProgramRunsItsProjectAndEndsWithTheRun)
{
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtMobile;
    window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
    const QString firstPage = window->ProjectManager()->VellDocument()->GetFirstPage()->Title();
    FillMixedPage(30);
    const QString folder = NewTempFolder();
    saveDialog.Answer = folder + QStringLiteral("/Travel");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    ASSERT_FALSE(window->ProjectManager()->FileName().isEmpty());

    TMainSharingCommands sharing(*window, *window, *window);
    sharing.ExecutablePath = QStringLiteral(PLV_QUIT_CHILD);
    sharing.IconsFolder = folder + QStringLiteral("/icons");
    QDir().mkpath(sharing.IconsFolder);
    WriteAll(sharing.IconsFolder + QStringLiteral("/free.vki2"), "icons");
    sharing.TempFolder = folder + QStringLiteral("/temp");
    sharing.Alert = [](const QString&) {};
    sharing.AskOptions = [&](const QString&) -> std::optional<TExportAppOptions> {
        return TExportAppOptions{folder + QStringLiteral("/out"), false};
    };
    window->Action(QStringLiteral("Act_ExportApp"))->trigger();
    QDir().mkpath(folder + QStringLiteral("/untarred"));
    const QString player = Untar(sharing.LastPackage(), folder + QStringLiteral("/untarred"));
    ASSERT_TRUE(QFileInfo(player).isExecutable());

    const QString sandbox = folder + QStringLiteral("/home");
    QProcess child;
    child.setProcessEnvironment(SandboxEnvironment(sandbox));
    child.start(player, {});
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (!said.contains('\n') && waited.elapsed() < 60000 && child.state() != QProcess::NotRunning)
        if (child.waitForReadyRead(1000))
            said += child.readAllStandardOutput();
    const bool ended = child.waitForFinished(30000);
    if (!ended)
        child.kill();
    said += child.readAllStandardOutput();
    ASSERT_TRUE(ended) << said.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().right(3000).toStdString();
    const QRegularExpression report(QStringLiteral("running \"(.*)\" dark=(\\d+)"));
    const QRegularExpressionMatch seen = report.match(QString::fromUtf8(said));
    ASSERT_TRUE(seen.hasMatch()) << said.toStdString();
    EXPECT_EQ(seen.captured(1), firstPage);
    // Thirty components on the page leave a good many dark pixels.
    EXPECT_GT(seen.captured(2).toInt(), 2000);
    const QDir preview(sandbox + QStringLiteral("/Plotvane2/preview"));
    EXPECT_TRUE(preview.entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

// A payload whose sizes do not add up starts a normal editor and leaves no
// unpacked folder behind.
TEST_F(MainWindowPlayerTest, DamagedPayloadStartsTheEditor)
{
    const QString folder = NewTempFolder();
    QByteArray bytes = QByteArray("program") + "Shop" + "vd" + "project";
    QByteArray trailer(48, '\0');
    const qint64 fields[6] = {7, 0, 4, 2, 7 + 1, PlayerTrailerKey};
    for (int i = 0; i < 6; ++i)
        qToLittleEndian<qint64>(fields[i], trailer.data() + i * 8);
    WriteAll(folder + QStringLiteral("/player"), bytes + trailer);
    bool ran = false;
    SetPlayerRunModeEntry([&](const QString&) { ran = true; });
    StartPlayer(folder + QStringLiteral("/player"), folder + QStringLiteral("/preview"));
    EXPECT_FALSE(IsStandalonePlayer());
    EXPECT_TRUE(QDir(folder + QStringLiteral("/preview")).isEmpty());
    EnterPlayerRunMode();
    EXPECT_FALSE(ran);
}

// The export dialog as the user fills it: the pages selected in the page
// tree only (asked once more, with a box not to ask again), the controller
// panel shown; the package holds only those pages, and the next export
// offers the same choices.
TEST_F(MainWindowPlayerTest, TheExportDialogExportsTheSelectionAndRemembersTheChoices)
{
    TExportData& options = *AppOption()->ExportData();
    const auto restore = qScopeGuard([&, saved = std::make_tuple(options.AppTargetDir, options.IsAppScopeAll,
                                                                 options.IsAppScopeSelectedPromptAgain,
                                                                 options.IsAppShowControllerPanel,
                                                                 options.IsAppAfterOpenFolder)] {
        std::tie(options.AppTargetDir, options.IsAppScopeAll, options.IsAppScopeSelectedPromptAgain,
                 options.IsAppShowControllerPanel, options.IsAppAfterOpenFolder) = saved;
    });
    options.AppTargetDir.clear();
    options.IsAppScopeAll = true;
    options.IsAppScopeSelectedPromptAgain = true;
    options.IsAppShowControllerPanel = false;
    options.IsAppAfterOpenFolder = false;

    const QString folder = NewTempFolder();
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* cart = document.AddPage(document.MainModule(), QStringLiteral("Cart"));
    document.AddPage(document.MainModule(), QStringLiteral("Help"));
    Tree()->LoadProject(true);
    saveDialog.Answer = folder + QStringLiteral("/Shop");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    ASSERT_EQ(window->ProjectManager()->FileName(), folder + QStringLiteral("/Shop.vd"));
    TVellTreeViewItem* row = Tree()->FindTreeViewItem(cart);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(row).center());
    QApplication::processEvents();

    TMainSharingCommands sharing(*window, *window, *window);
    FakePlayerSources(sharing, folder);
    QStringList told;
    sharing.Alert = [&](const QString& text) { told << text; };
    alerts.PromptAgainAnswers.push_back({mrYes, false});

    // Fills the dialog when it shows, as the user does; what it offered.
    struct TOffered {
        bool Shown = false;
        QString Folder;
        bool Selection = false;
        bool ControllerPanel = false;
    };
    const auto answer = [&](bool fill) {
        auto offered = std::make_shared<TOffered>();
        auto* timer = new QTimer(window.get());
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [=] {
            auto* dialog = dynamic_cast<TFrmExportApp*>(QApplication::activeModalWidget());
            if (!dialog || offered->Shown)
                return;
            offered->Shown = true;
            timer->stop();
            offered->Folder = dialog->FolderEdit()->text();
            offered->Selection = dialog->SelectionButton()->isChecked();
            offered->ControllerPanel = dialog->ControllerPanelBox()->isChecked();
            if (!fill) {
                dialog->reject();
                return;
            }
            dialog->FolderEdit()->setText(folder + QStringLiteral("/out"));
            // On the boxes' marks.
            for (QAbstractButton* box : {static_cast<QAbstractButton*>(dialog->SelectionButton()),
                                         static_cast<QAbstractButton*>(dialog->ControllerPanelBox())})
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2));
            QTest::mouseClick(dialog->ButtonOK(), Qt::LeftButton);
        });
        timer->start();
        return offered;
    };
    auto first = answer(true);
    window->Action(QStringLiteral("Act_ExportApp"))->trigger();
    ASSERT_TRUE(first->Shown);
    EXPECT_EQ(first->Folder, DocumentsFolder()) << "a first export goes to the documents folder";
    EXPECT_FALSE(first->Selection);
    ASSERT_EQ(alerts.PromptAgains.size(), 1) << "only the selection goes: asked once more";
    EXPECT_EQ(alerts.PromptAgains[0].Text, MessageText(TVellMessageID::msgExportAppOnlySelectedAlert));
    EXPECT_EQ(told, QStringList{MessageText(TVellMessageID::msgExportAppSuccess)});
    ASSERT_TRUE(QFileInfo::exists(sharing.LastPackage()));
    // The player carries a fragment of the selected page, not the project.
    const QString packed = sharing.TempFolder + QStringLiteral("/Shop.vd");
    ASSERT_TRUE(QFileInfo::exists(packed));
    EXPECT_NE(ReadAll(packed), ReadAll(folder + QStringLiteral("/Shop.vd")));
    EXPECT_FALSE(options.IsAppScopeSelectedPromptAgain);

    auto second = answer(false);
    window->Action(QStringLiteral("Act_ExportApp"))->trigger();
    ASSERT_TRUE(second->Shown);
    EXPECT_EQ(second->Folder, folder + QStringLiteral("/out"));
    EXPECT_TRUE(second->Selection);
    EXPECT_TRUE(second->ControllerPanel);
}
