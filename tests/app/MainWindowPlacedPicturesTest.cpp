// Pictures the program itself puts on a page reach the project file: a
// sample picture of auto-fill, a picture component taken from the user's
// library, and the pictures the upgrade of an older project makes (a help
// button, a bitmap icon). Each project is saved through the real main
// window of a signed-in user, then opened in a fresh data folder, as on
// another computer, where each picture must still be there.
#include "ProgramWindowFixture.h"
#include "MainWindowProbe.h"

#include "app/UMainLibraryButtonBar.h"
#include "app/UMainUserLibs.h"
#include "base/options/UAppFolders.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/document/UVellDocumentUpgrade.h"
#include "model/document/UVellPageUpgrade.h"
#include "model/icons/UIconManager.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/controls/TQXListBox.h"
#include "ui/editor/FrameAutoFitImage.h"
#include "common/FindWidget.h"
#include "ui/editor/FrameAutoFitSetting.h"
#include "ui/editor/UAutoFitCategoryItem.h"
#include "ui/editor/UAutoFitCategorys.h"
#include "ui/editor/UAutoFitManager.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/userlibs/FrameUserLibs.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

using namespace CloudTest;

namespace {

const QColor PlacedOrange(250, 120, 0);
const QColor PlacedTeal(0, 150, 140);

QByteArray PlacedPicturePng(QColor colour, QSize size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void WritePlacedFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(bytes);
}

bool IsNearColour(QRgb pixel, QColor colour)
{
    return qAbs(qRed(pixel) - colour.red()) < 12 && qAbs(qGreen(pixel) - colour.green()) < 12 &&
           qAbs(qBlue(pixel) - colour.blue()) < 12;
}

class MainWindowPlacedPictures : public TProgramWindowTest {
protected:
    // The "My libraries" panel of the window.
    TFrame_UserLibs* UserLibsPanel() const
    {
        auto* libs = dynamic_cast<TMainUserLibs*>(window->findChild<QObject*>(QStringLiteral("MainUserLibs")));
        return libs ? libs->Panel() : nullptr;
    }
    MainWindowPlacedPictures() : TProgramWindowTest(QSize(1200, 800)) {}
    ~MainWindowPlacedPictures() override
    {
        qputenv("XDG_DATA_HOME", SavedData);
        QDir(GetAutoFitResourceFolder()).removeRecursively();
        TAutoFitCategorys::I().Reload();
        GetUserLibManager().Clear();
    }

    void NewProject()
    {
        window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        ASSERT_NE(window->PageWorker()->CurrentPage(), nullptr);
    }

    void ClickOn(const TVellComponent& com)
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, FormPointOfCom(com, QPointF(6, 6)));
        QApplication::processEvents();
    }

    // File > Save, naming the file when the project has none yet.
    void Save(const QString& name)
    {
        saveDialog.Answer = Folder + QLatin1Char('/') + name;
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        QApplication::processEvents();
        ASSERT_FALSE(window->isWindowModified());
    }

    // Another installation: an empty data folder (no picture cache, no
    // samples, no libraries), where File > Open reads the file.
    void OpenInFreshDataFolder(const QString& file)
    {
        ASSERT_TRUE(window->CloseProject(false));
        FreshData = TestSupport::NewTempFolder();
        qputenv("XDG_DATA_HOME", FreshData.toUtf8());
        openDialog.Answer = file;
        window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
        QApplication::processEvents();
        ASSERT_NE(window->ProjectManager(), nullptr);
        ASSERT_EQ(window->ProjectManager()->FileName(), file);
        WaitForSyncEnd();
    }

    // The picture a component names, as its page stores it (a bitmap icon
    // keeps it apart from its published properties).
    static QString UrlOf(TVellComponent& com)
    {
        pugi::xml_document doc;
        pugi::xml_node element = doc.append_child("control");
        com.ComPropertyToXML(element);
        return QString::fromUtf8(element.child("URL").text().get());
    }

    QList<TVellComponent*> WithUrl() const
    {
        QList<TVellComponent*> found;
        for (TVellComponent* com : window->PageWorker()->RootGroup()->Items())
            if (!UrlOf(*com).isEmpty())
                found << com;
        return found;
    }

    // The picture of the component is a file the open took out of the
    // project into the fresh folder's picture cache, and it looks as given.
    void ExpectPictureFromTheFile(TVellComponent& com, QColor colour)
    {
        const QString url = UrlOf(com);
        EXPECT_TRUE(url.startsWith(FreshData + QLatin1Char('/'))) << "the file holds the picture: " << qPrintable(url);
        const QImage picture(url);
        ASSERT_FALSE(picture.isNull()) << qPrintable(url);
        EXPECT_TRUE(IsNearColour(picture.pixel(picture.width() / 2, picture.height() / 2), colour));
    }

    // The canvas shows the colour inside the component.
    int PixelsOnCanvas(const TVellComponent& com, QColor colour, const QString& shot) const
    {
        QWidget* viewport = window->WorkScrollArea()->viewport();
        const QImage canvas = viewport->grab().toImage();
        TestSupport::SaveImageForReview(canvas, shot);
        const QPoint topLeft = viewport->mapFromGlobal(com.LocalToScreen(QPointF(0, 0))).toPoint();
        const QRect area(topLeft, com.Size().toSize());
        return TestSupport::MatchingCount(canvas, area, [&](QRgb c) { return IsNearColour(c, colour); });
    }

    QString Folder = TestSupport::NewTempFolder();
    QString FreshData;
    QByteArray SavedData = qgetenv("XDG_DATA_HOME");
};

} // namespace

// A sample picture of an auto-fill category, given to a picture component
// from the data fill panel.
TEST_F(MainWindowPlacedPictures, AnAutoFilledPictureIsInTheSavedFile)
{
    WritePlacedFile(GetAutoFitResourceFolder() + "/resource.cfg",
               R"({"version": 4, "categorys": {"ftImage": {"title": {"en": "Picture"},
                   "items": {"fruit": {"title": {"en": "Fruit"}}}}}})");
    WritePlacedFile(GetAutoFitResourceFolder() + "/image/fruit/orange.png", PlacedPicturePng(PlacedOrange));
    TAutoFitCategorys::I().Reload();
    NewProject();
    TVellComponent* image = window->InsertComAtContentPoint(QStringLiteral("Image"), QPointF(60, 60));
    ASSERT_NE(image, nullptr);
    ClickOn(*image);
    window->ActionListUpdate();
    auto* fill = window->findChild<QToolButton*>(QStringLiteral("Btn_AutoFit"));
    ASSERT_TRUE(fill && fill->isVisibleTo(window.get()));
    QTest::mouseClick(fill, Qt::LeftButton);
    auto* panel = TestSupport::FindWidget<TFrame_AutoFitSetting>(*window);
    ASSERT_TRUE(panel && TAutoFitManager::I().IsPanelVisible());
    QTabBar* tabs = panel->TabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->count() - 1).center());
    ASSERT_EQ(panel->ImagePage()->CategoryItems().size(), 1);
    QTest::mouseClick(panel->ImagePage()->CategoryItems().first(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_FALSE(UrlOf(*image).isEmpty()) << "the sample was placed";
    Save(QStringLiteral("Fruit"));

    QDir(GetAutoFitResourceFolder()).removeRecursively();
    OpenInFreshDataFolder(Folder + QStringLiteral("/Fruit.vd"));
    const QList<TVellComponent*> pictures = WithUrl();
    ASSERT_EQ(pictures.size(), 1);
    ExpectPictureFromTheFile(*pictures[0], PlacedOrange);
    EXPECT_GT(PixelsOnCanvas(*pictures[0], PlacedOrange, QStringLiteral("placed_picture_autofill_reopened")), 500);
}

// A picture the user keeps in a library, put on the page by a double click
// on its cell in the "My libraries" panel.
TEST_F(MainWindowPlacedPictures, ALibraryPicturePlacedOnThePageIsInTheSavedFile)
{
    NewProject();
    TVellUserLibManager& manager = GetUserLibManager();
    TVellUserLib* lib = manager.Group().CreateLib(QStringLiteral("Pictures"), QString());
    ASSERT_NE(lib, nullptr);
    manager.BuildLibrary(true, lib->Info.ID);
    QTest::mouseClick(TMainWindowProbe::LibsButtonBar(*window)->LibButton(TLibType::LtUserLibs), Qt::LeftButton);
    QApplication::processEvents();
    auto* panel = UserLibsPanel();
    ASSERT_NE(panel, nullptr);
    const QString chosen = Folder + QStringLiteral("/Lagoon.png");
    WritePlacedFile(chosen, PlacedPicturePng(PlacedTeal));
    openDialog.Answers = {chosen};
    panel->Pop_UserLib->popup(QPoint(0, 0));
    QAction* import = panel->Pop_UserLib->findChild<QAction*>(QStringLiteral("MenuItem_ImportImages"));
    ASSERT_TRUE(import && import->isEnabled());
    QTest::mouseClick(panel->Pop_UserLib, Qt::LeftButton, {}, panel->Pop_UserLib->actionGeometry(import).center());
    QApplication::processEvents();
    TQXListBox* list = panel->CurrentListBox();
    ASSERT_TRUE(list && list->count() == 1) << "the picture is in the library";

    const QPoint cell = list->visualItemRect(list->item(0)).center();
    // A real double click: a click, then the second press that the
    // system reports as a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
    QApplication::processEvents();
    ASSERT_EQ(WithUrl().size(), 1) << "placed on the page";
    Save(QStringLiteral("Lagoon"));

    OpenInFreshDataFolder(Folder + QStringLiteral("/Lagoon.vd"));
    const QList<TVellComponent*> pictures = WithUrl();
    ASSERT_EQ(pictures.size(), 1);
    ExpectPictureFromTheFile(*pictures[0], PlacedTeal);
    EXPECT_GT(PixelsOnCanvas(*pictures[0], PlacedTeal, QStringLiteral("placed_picture_library_reopened")), 500);
}

// An older project whose page holds a help button and a bitmap icon: the
// open turns both into pictures, and the next save stores them.
TEST_F(MainWindowPlacedPictures, PicturesMadeByTheUpgradeOfAnOldProjectAreInTheSavedFile)
{
    // The program's upgrader, as at its start.
    RegisterDocumentUpgrader();
    // The icon library's bitmap of the old icon (the libraries installed
    // with the program are not part of the test build).
    GetIconManager(); // made once, when it installs the library's own
    const TComDataUpdateManager::TIconAssetProvider icons = TComDataUpdateManager::IconAssetProvider();
    struct TRestore {
        TComDataUpdateManager::TIconAssetProvider Icons;
        ~TRestore()
        {
            TVellDocument::RegisterUpgrader(nullptr);
            TComDataUpdateManager::SetIconAssetProvider(Icons);
        }
    } restore{icons};
    TComDataUpdateManager::SetIconAssetProvider([](const QString& id) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(PlacedOrange);
        return id == QLatin1String("bitmap-star") ? image : QImage();
    });
    const auto fixture = [](const char* name) { return TestSupport::ReadAll(TestSupport::FixturePath(QStringLiteral("upgrade/") + QLatin1String(name))); };
    QByteArray home = fixture("page-2.0.vbx");
    home.replace("</controls>",
                 R"(<control controlID="H1" controlTypeID="HelpButton" x="150" y="20" w="32" h="32" isShow="True" locked="False" sizeLocked="False">
                      <controlProperties/></control>
                    <control controlID="I1" controlTypeID="Icon" x="200" y="20" w="32" h="32" isShow="True" locked="False" sizeLocked="False">
                      <controlProperties><icon><ID>bitmap-star</ID><iconCode>-1</iconCode><iconFontName/></icon></controlProperties></control>
                  </controls>)");
    const QString file = Folder + QStringLiteral("/Shop.vd");
    WriteProject(file, {{QStringLiteral("Main.vdk"), fixture("index-1.0.vdk")},
                        {QStringLiteral("VBX/11111111-1111-1111-1111-111111111111.vbx"), home},
                        {QStringLiteral("VBX/22222222-2222-2222-2222-222222222222.vbx"), fixture("page-4.5.vbx")},
                        {QStringLiteral("Master/44444444-4444-4444-4444-444444444444.vbx"), fixture("master-3.3.vbx")}});
    openDialog.Answer = file;
    window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
    QApplication::processEvents();
    ASSERT_NE(window->ProjectManager(), nullptr);
    WaitForSyncEnd();
    Tree()->OpenPage(window->ProjectManager()->VellDocument()->FindPageByID(QStringLiteral("11111111-1111-1111-1111-111111111111")));
    ASSERT_EQ(WithUrl().size(), 2) << "the help button and the icon became pictures";
    // Moving the button gives the save something to write.
    TVellComponent* button = window->PageWorker()->RootGroup()->Items().value(0);
    ASSERT_NE(button, nullptr);
    ClickOn(*button);
    QTest::keyClick(window.get(), Qt::Key_Right);
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    QApplication::processEvents();

    OpenInFreshDataFolder(file);
    Tree()->OpenPage(window->ProjectManager()->VellDocument()->FindPageByID(QStringLiteral("11111111-1111-1111-1111-111111111111")));
    const QList<TVellComponent*> pictures = WithUrl();
    ASSERT_EQ(pictures.size(), 2);
    for (TVellComponent* com : pictures) {
        SCOPED_TRACE(com->ID().toStdString());
        const QString url = UrlOf(*com);
        EXPECT_TRUE(url.startsWith(FreshData + QLatin1Char('/'))) << "the file holds the picture: " << qPrintable(url);
        EXPECT_FALSE(QImage(url).isNull());
    }
    ExpectPictureFromTheFile(*pictures[1], PlacedOrange);
    TestSupport::SaveImageForReview(window->WorkScrollArea()->viewport()->grab().toImage(),
                                    QStringLiteral("placed_picture_upgrade_reopened"));
}
