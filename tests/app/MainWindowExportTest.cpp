// Exports and printing from the real window's menus on a busy page: the
// picture dialog, the files it writes and the message after, and a print
// of the current page into a PDF file.
#include "RealWindowFixture.h"
#include "ReviewedImage.h"

#include "ui/export/FormExportHtml.h"
#include "ui/export/FormExportImage.h"
#include "ui/export/FormPrinter.h"
#include "ui/export/UFunctionModules.h"
#include "ui/export/UHtmlExportFlow.h"
#include "model/components/core/UVellTypes.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/htmloptions/FrameHtmlOptions.h"
#include "ui/controls/QxModalWatch.h"

#include "base/options/UAppRuntimeOptions.h"
#include "base/options/UOptionSectionsGeneral.h"
#include "base/options/UPlotvaneOptions.h"
#include "platform/rtl/TRecordingUrlOpener.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

class MainWindowExportTest : public TRealWindowTest {
protected:
    MainWindowExportTest() : TRealWindowTest(QSize(1100, 700)) {}
    ~MainWindowExportTest() override { FunctionModules().SetPrintFileName(QString()); }
    // The action as the named menu of the window holds it.
    QAction* MenuAction(const char* menu, const char* name) const
    {
        auto* m = window->findChild<QMenu*>(QString::fromLatin1(menu));
        if (!m)
            return nullptr;
        for (QAction* a : m->actions())
            if (a->objectName() == QString::fromLatin1(name))
                return a;
        return nullptr;
    }
};

QImage Grab(QWidget& w)
{
    w.show();
    QTest::qWait(1);
    return w.grab().toImage();
}

} // namespace

TEST_F(MainWindowExportTest, PicturesOfTheWholeProjectFromTheExportMenu)
{
    TVellPage* page = OpenFixturePage(QStringLiteral("Designed"));
    FillMixedPage(30);
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    LoadFixturePage(*document.AddPage(document.MainModule(), QStringLiteral("Second/../page")));
    Tree()->LoadProject(true);
    Tree()->OpenPage(page);
    window->ActionListUpdate();

    const QString target = folder + QStringLiteral("/pictures");
    QDir().mkpath(target);
    QImage shot;
    QxComsTest::AnswerModal<TFrm_ExportImage>([&](TFrm_ExportImage& form) {
        QTest::mouseClick(form.RadioButton_AllProject, Qt::LeftButton);
        form.edt_FilePath->clear();
        EXPECT_FALSE(form.ButtonOK()->isEnabled()) << "no folder, no export";
        QTest::keyClicks(form.edt_FilePath, target);
        // Running numbers on, no folder window afterwards, whatever the
        // options held.
        if (!form.chk_AutoSort->isChecked())
            QTest::mouseClick(form.chk_AutoSort, Qt::LeftButton);
        if (form.chk_OpenFolder->isChecked())
            QTest::mouseClick(form.chk_OpenFolder, Qt::LeftButton);
        EXPECT_TRUE(form.chk_AutoSort->isChecked());
        // The new project's first page and the two added.
        // The count is of pages to export: nothing is exported yet.
        EXPECT_TRUE(form.Title().endsWith(QStringLiteral(" - Pages to export: 3"))) << form.Title().toStdString();
        shot = Grab(form);
        // The preview shows the page on the canvas.
        EXPECT_FALSE(form.Img_Preview->pixmap().isNull());
        QTest::mouseClick(form.ButtonOK(), Qt::LeftButton);
    });
    QAction* exportImages = MenuAction("Mu_Export", "Act_ExportImages");
    ASSERT_NE(exportImages, nullptr);
    ASSERT_TRUE(exportImages->isEnabled());
    exportImages->trigger();

    // tests/data/shell/export_images_dialog.png was rendered here and checked
    // by eye before it was kept: the folder row, scope, scale and format
    // choices, the options in one column with "iOS" and "Android" greyed out
    // beside the checked device frame, and the page in its device frame in
    // the preview on the right.
    ExpectLooksAsReviewed(shot, QStringLiteral("export_images_dialog"));
    QStringList files;
    QDirIterator it(target, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(target).relativeFilePath(it.next());
    files.sort();
    const QString project = document.MainModule()->Title();
    EXPECT_EQ(files, (QStringList{project + QStringLiteral("/01-Home.png"), project + QStringLiteral("/02-Designed.png"),
                                  project + QStringLiteral("/03-Second_.._page.png")}));
    const QImage picture(target + u'/' + project + QStringLiteral("/02-Designed.png"));
    EXPECT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 300);
    ASSERT_FALSE(alerts.Messages.isEmpty());
    EXPECT_EQ(alerts.Messages.last().Text, QStringLiteral("Image exporting is done."));
    EXPECT_FALSE(TAppRuntimeOptions::IsTrue(RuntimeOptionFreezedWorker));
    EXPECT_EQ(window->PageWorker()->CurrentPage(), page) << "the canvas is back on the page it showed";
    EXPECT_EQ(AppOption()->ExportData()->PicTargetDir, target);
}

// With "open the folder" ticked, the folder opening on the desktop says the
// export is done; a desktop that cannot open it gets the message instead, so
// the export never ends in silence.
TEST_F(MainWindowExportTest, PicturesEndWithTheFolderShownOrWithAMessage)
{
    OpenFixturePage(QStringLiteral("Designed"));
    const struct {
        const char* name;
        bool desktopOpens;
        bool message;
    } cases[] = {{"the folder opens", true, false}, {"no file manager", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TRecordingUrlOpener opener;
        opener.LaunchResult = c.desktopOpens;
        const QString target = folder + QStringLiteral("/pictures-") + QString::number(c.desktopOpens);
        QDir().mkpath(target);
        QxComsTest::AnswerModal<TFrm_ExportImage>([&](TFrm_ExportImage& form) {
            form.edt_FilePath->clear();
            QTest::keyClicks(form.edt_FilePath, target);
            if (!form.chk_OpenFolder->isChecked())
                QTest::mouseClick(form.chk_OpenFolder, Qt::LeftButton);
            QTest::mouseClick(form.ButtonOK(), Qt::LeftButton);
        });
        alerts.Messages.clear();
        MenuAction("Mu_Export", "Act_ExportImages")->trigger();
        ASSERT_EQ(opener.Opened.size(), 1);
        EXPECT_EQ(QDir(opener.Opened.first().toLocalFile()), QDir(target));
        QStringList texts;
        for (const auto& message : alerts.Messages)
            texts << message.Text;
        EXPECT_EQ(texts.contains(QStringLiteral("Image exporting is done.")), c.message) << texts.join('|').toStdString();
        EXPECT_FALSE(TAppRuntimeOptions::IsTrue(RuntimeOptionFreezedWorker));
    }
}

TEST_F(MainWindowExportTest, TheCurrentPagePrintsFromTheFileMenu)
{
    OpenFixturePage(QStringLiteral("Designed"));
    FillMixedPage(30);
    window->ActionListUpdate();
    const QString pdf = folder + QStringLiteral("/page.pdf");
    FunctionModules().SetPrintFileName(pdf);
    QImage shot;
    QxComsTest::AnswerModal<TPrintForm>([&](TPrintForm& form) {
        EXPECT_TRUE(form.Rad_Scope_Page->isChecked());
        shot = Grab(form);
        QTest::mouseClick(form.ButtonOK(), Qt::LeftButton);
    });
    QAction* print = MenuAction("Mu_File", "Act_PrintCurrentPage");
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
    // tests/data/shell/print_dialog.png was rendered here and checked by eye
    // before it was kept: printer, paper, the orientation greyed out while
    // wide pages turn by themselves, zoom, scale, scope, four margins and
    // copies with "1 page" under them, and the sheet with its dashed
    // printable area and the page centred in it, every thin frame of the
    // page's components drawn whole.
    ExpectLooksAsReviewed(shot, QStringLiteral("print_dialog"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is needed to count the sheets";
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(20000);
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))));
}

// A wireframe's lines one pixel wide print, so the preview of the sheet
// shows each of them too, however much it shrinks the page: ten white boxes
// framed in red, at uneven distances, are twenty red streaks across the
// previewed picture.
TEST_F(MainWindowExportTest, ThePrintPreviewShowsEveryThinLine)
{
    // A wide desktop page, shrunk about five times onto the preview's sheet.
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtDesktop;
    params.FDefaultPageSize = QSize(1400, 900);
    window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
    const int xs[] = {20, 157, 293, 431, 568, 702, 841, 977, 1114, 1253};
    for (const int x : xs) {
        TVellComponent* box = window->InsertComAtContentPoint(QStringLiteral("Shape"), QPointF(x, 60));
        ASSERT_NE(box, nullptr);
        TVellPageWorker& worker = *window->PageWorker();
        const QVariant white = QVariant::fromValue(quint32(0xFFFFFFFF));
        const QVariant red = QVariant::fromValue(quint32(0xFFFF0000));
        const std::pair<const char*, QVariant> looks[] = {{"Width", 41.0}, {"Height", 500.0},  {"X", double(x)},
                                                          {"Y", 60.0},     {"Color", white},   {"BorderColor", red}};
        for (const auto& [name, value] : looks)
            ASSERT_TRUE(worker.AssignComPropValue({box}, QString::fromLatin1(name), value)) << name;
    }
    window->ActionListUpdate();
    ASSERT_TRUE(MenuAction("Mu_File", "Act_PrintCurrentPage")->isEnabled());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QImage preview;
    QxComsTest::AnswerModal<TPrintForm>([&](TPrintForm& form) {
        preview = form.FPrintPreview->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QTest::mouseClick(form.ButtonCancel(), Qt::LeftButton);
    });
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_FALSE(preview.isNull());
    TestSupport::SaveImageForReview(preview, QStringLiteral("print_preview_thin_lines"));
    const auto isRed = [](QRgb c) { return qRed(c) - std::max(qGreen(c), qBlue(c)) > 10; };
    // The wide page may be turned on the sheet: the streaks are counted
    // across the rows and across the columns.
    int most = 0;
    for (const bool turned : {false, true}) {
        const int lines = turned ? preview.width() : preview.height();
        const int length = turned ? preview.height() : preview.width();
        for (int i = 0; i < lines; ++i) {
            const auto at = [&](int j) { return preview.pixel(turned ? i : j, turned ? j : i); };
            int streaks = 0;
            for (int j = 0; j < length; ++j)
                streaks += isRed(at(j)) && (j == 0 || !isRed(at(j - 1)));
            most = std::max(most, streaks);
        }
    }
    EXPECT_EQ(most, 2 * int(std::size(xs))) << "lines lost in a preview " << preview.width() << " wide";
}

// Printing the whole project paints the pages not in view on the canvas;
// afterwards the canvas shows the page it showed before.
TEST_F(MainWindowExportTest, TheWholeProjectPrintsAndTheCanvasStaysOnItsPage)
{
    TVellPage* page = OpenFixturePage(QStringLiteral("Designed"));
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    LoadFixturePage(*document.AddPage(document.MainModule(), QStringLiteral("Last")));
    Tree()->LoadProject(true);
    Tree()->OpenPage(page);
    window->ActionListUpdate();
    const QString pdf = folder + QStringLiteral("/project.pdf");
    FunctionModules().SetPrintFileName(pdf);
    QxComsTest::AnswerModal<TPrintForm>([&](TPrintForm& form) {
        QTest::mouseClick(form.Rad_Scope_Project, Qt::LeftButton);
        EXPECT_TRUE(form.Rad_Scope_Project->isChecked());
        QTest::mouseClick(form.ButtonOK(), Qt::LeftButton);
    });
    MenuAction("Mu_File", "Act_PrintCurrentPage")->trigger();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(window->PageWorker()->CurrentPage(), page);
    EXPECT_EQ(Tree()->GetCurrentOpenPage(), page);
}

TEST_F(MainWindowExportTest, HtmlPackageFromTheExportMenuKeepsTheProjectAsItWas)
{
    OpenFixturePage(QStringLiteral("Designed"));
    FillMixedPage(30);
    window->ActionListUpdate();
    const QString target = folder + QStringLiteral("/html");
    QDir().mkpath(target);
    TExportData& options = *AppOption()->ExportData();
    TestSupport::TRecordingUrlOpener opener;
    const auto folderChooser = TFrm_ExportHtml::FolderChooser();
    int chosen = 0;
    TFrm_ExportHtml::FolderChooser() = [&](QWidget*, const QString&, const QString&) {
        ++chosen;
        return target;
    };
    struct TReset {
        TExportData& Options;
        TFrm_ExportHtml::TFolderChooser Chooser;
        bool ControlPanel, OpenFolder, ScopeAll;
        QString TargetDir, Icon;
        ~TReset()
        {
            TFrm_ExportHtml::FolderChooser() = Chooser;
            Options.IsHtmlShowControllerPanel = ControlPanel;
            Options.IsHtmlAfterOpenFolder = OpenFolder;
            Options.IsHtmlScopeAll = ScopeAll;
            Options.HtmlTargetDir = TargetDir;
            Options.HtmlBrowserIcon = Icon;
        }
    } reset{options, folderChooser, options.IsHtmlShowControllerPanel, options.IsHtmlAfterOpenFolder,
            options.IsHtmlScopeAll, options.HtmlTargetDir, options.HtmlBrowserIcon};
    options.IsHtmlShowControllerPanel = true;
    options.HtmlBrowserIcon = folder + QStringLiteral("/icon.png");
    const bool modifiedBefore = window->ProjectManager()->VellDocument()->IsModified();

    QImage shot;
    QxComsTest::AnswerModal<TFrm_ExportHtml>([&](TFrm_ExportHtml& form) {
        shot = Grab(form);
        // The guide is offered for phones and tablets; a package on disk
        // has no password or QR code.
        const UPlotvaneOptionsTypes::TVellPlatform platform = window->PageWorker()->ProjectParams().VellPlatform;
        EXPECT_EQ(form.Frame_HtmlOptions->Lay_iOSGuide->isVisible(),
                  platform == UPlotvaneOptionsTypes::TVellPlatform::MtMobile ||
                      platform == UPlotvaneOptionsTypes::TVellPlatform::MtPad);
        EXPECT_FALSE(form.Frame_HtmlOptions->Lay_QRCode->isVisible());
        EXPECT_FALSE(form.Frame_HtmlOptions->Lay_Pwd->isVisible());
        // The folder is chosen, not typed: a click on its field asks for it
        // as the button does.
        form.Edt_ExportFolder->clear();
        QTest::mouseClick(form.Edt_ExportFolder, Qt::LeftButton);
        EXPECT_EQ(chosen, 1);
        EXPECT_EQ(form.Edt_ExportFolder->text(), target);
        EXPECT_TRUE(form.Edt_ExportFolder->isReadOnly());
        QTest::mouseClick(form.Btn_OpenFloder, Qt::LeftButton);
        EXPECT_EQ(chosen, 2);
        QTest::mouseClick(form.RadioButton_AllProject, Qt::LeftButton);
        QTest::mouseClick(form.Frame_HtmlOptions->Chk_ShowControlPanel, Qt::LeftButton);
        if (!form.Chk_OpenFolderAfterExport->isChecked())
            QTest::mouseClick(form.Chk_OpenFolderAfterExport, Qt::LeftButton);
        QTest::mouseClick(form.ButtonOK(), Qt::LeftButton);
    });
    QAction* exportHtml = MenuAction("Mu_Export", "Act_ExportHtml");
    ASSERT_NE(exportHtml, nullptr);
    ASSERT_TRUE(exportHtml->isEnabled());
    exportHtml->trigger();
    // tests/data/shell/export_html_dialog.png was rendered here and checked
    // by eye before it was kept: the target folder with its "Browse..."
    // button, the scope, the folder option, the four player settings and the
    // launcher icon button on the right.
    ExpectLooksAsReviewed(shot, QStringLiteral("export_html_dialog"));

    const QStringList packages = QDir(target).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(packages.size(), 1) << packages.join(u',').toStdString();
    const QString package = target + u'/' + packages.first();
    EXPECT_TRUE(package.endsWith(QStringLiteral(".zip")));
    ASSERT_EQ(opener.Opened.size(), 1) << "the folder of the package is shown instead of a message";
    EXPECT_EQ(QDir(opener.Opened.first().toLocalFile()), QDir(target));
    for (const auto& alert : alerts.Messages)
        ADD_FAILURE() << "unexpected message: " << alert.Text.toStdString();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), package, QStringLiteral("js/config.js")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QByteArray config = unzip.readAllStandardOutput();
    EXPECT_TRUE(config.contains("\"showControlPanel\":false")) << config.toStdString();
    EXPECT_EQ(options.HtmlTargetDir, target);
    EXPECT_FALSE(options.IsHtmlShowControllerPanel) << "the choices are kept for the next export";
    EXPECT_EQ(window->ProjectManager()->VellDocument()->IsModified(), modifiedBefore);
}
