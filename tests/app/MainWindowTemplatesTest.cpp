// The template catalogue through the real main window, against the real
// local service filled by a test helper: a new project from a phone
// template, an example opened from the start page, page templates added to
// a tablet project, and the open project uploaded as a template,
// listed once approved.
#include "RealWindowFixture.h"

#include "../service/TServiceProcess.h"

#include "AccountStore.h"
#include "app/FormNewProject.h"
#include "ui/accounts/UUserManager.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "base/web/UVellLoggers.h"
#include "base/options/UAppFolders.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UVellPage.h"
#include "ui/controls/UFullScreenAlertWindow.h"
#include "common/TemplateCatalogueFixture.h"
#include "base/utils/UXmlHelpers.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/document/UProjectFragment.h"
#include "model/document/UVellPageDocument.h"
#include "model/templates/UTemplateManager.h"
#include "ui/panels/FrameProjectPanel.h"
#include "ui/panels/UVellTreeViewItem.h"
#include "ui/templates/FormNewTemplatePage.h"
#include "ui/templates/FormProjectExamples.h"
#include "ui/templates/FormTemplateUpload.h"
#include "ui/templates/FrameTemplateZoomer.h"
#include "ui/templates/UTemplateListItem.h"
#include "ui/templates/UTemplateListMenu.h"
#include "ui/templates/UPlatformItemGroup.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QEnterEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

using TemplateFixture::TTemplateSpec;
// Upper limit in milliseconds for a single wait. The polling waits return as soon as their
// condition holds, so a passing test spends only the time the service and the window really need.
constexpr int WaitMs = 120000;

// Keeps only the first line of each item's text, so an item reading "Phone shop\n..." is compared
// as "Phone shop" whatever details follow the title.
QStringList Titles(const QListWidget* list)
{
    QStringList titles;
    for (int i = 0; i < list->count(); ++i)
        titles << list->item(i)->text().section(QLatin1Char('\n'), 0, 0);
    return titles;
}

// The pixels of the thumbnail's blue inside the area.
int BluePixels(const QImage& image, const QRect& area)
{
    // Both loops include their last row and column because QRect::bottom() and right() still lie
    // inside the rectangle. The validity check skips the parts of a row that reach beyond the
    // grabbed picture.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && image.pixelColor(x, y) == QColor(0x2E, 0x86, 0xDE))
                ++count;
    return count;
}

// The lightest grey of the darkest pixel in rows top..bottom of a tile, as
// the dialog's picture shows it: the lines and letters drawn there.
int DarkestIn(const QImage& image, const QWidget& tile, const QWidget& dialog, int top, int bottom)
{
    // The picture is a grab of the whole dialog, so the tile's corner is first turned into dialog
    // coordinates. Pixels are then read one per logical unit, which assumes an unscaled grab.
    const QPoint origin = tile.mapTo(&dialog, QPoint());
    // Starts at white, so an empty band gives 255 and one dark pixel is enough to pull the result
    // down.
    int darkest = 255;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < tile.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(origin + QPoint(x, y))));
    return darkest;
}

// Cuts one tile out of a grab of the dialog, so that two grabs can be compared for this tile
// alone, whatever changed elsewhere in the dialog.
QImage TileImage(const QImage& image, const QWidget& tile, const QWidget& dialog)
{
    return image.copy(QRect(tile.mapTo(&dialog, QPoint()), tile.size()));
}

// Reads the file whole for byte comparisons and as template content. A file that cannot be opened
// yields an empty array.
QByteArray TemplateFileBytes(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Pictures to look at by eye, kept where PLV_SCREENSHOT_DIR says (none otherwise).
void Shot(QWidget& widget, const char* name)
{
    // An unset variable reads as empty, which turns the pictures off. The folder has to exist
    // already, since saving a picture does not create it.
    const QString folder = QString::fromLocal8Bit(qgetenv("PLV_SCREENSHOT_DIR"));
    if (!folder.isEmpty())
        widget.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Tests combine three helpers: MakeProject for real project files, StartService for a filled
// catalogue and a logged-in user, and Script for the dialog that the next action opens. Where a
// project serves as template content it must be made and read before StartService, which imports
// the bytes it is given. The script must be set before the action that opens its dialog.
class MainWindowTemplatesTest : public TRealWindowTest {
protected:
    MainWindowTemplatesTest() : TRealWindowTest(QSize(1280, 800)) {}
    // Undoes what StartService changed for the whole process. The token provider captures this
    // fixture, so it must be gone before the fixture is. The URLs are built again only after the
    // old base address is back, and the template manager is dropped so that the next test does not
    // inherit its lists.
    ~MainWindowTemplatesTest() override
    {
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(FSavedBase);
        TURLHelper::BuildURLs();
        FreeTemplateManager();
    }

    // A saved project of that platform with that many pages.
    QString MakeProject(TVellPlatform platform, int pages, const QString& name)
    {
        // The new project already has one page, so the loop below starts at 1 and adds the rest:
        // for three pages it runs twice.
        TVellProjectParams params;
        params.VellPlatform = platform;
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        for (int i = 1; i < pages; ++i)
            Tree()->ExecuteAction(TProjectAction::paNewPage, {});
        // The answer has to be in place before the save is triggered, because a project without a
        // file name asks for one. The name is given without an extension, so callers use the
        // returned file name rather than this one.
        saveDialog.Answer = folder + QLatin1Char('/') + name;
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        return window->ProjectManager()->FileName();
    }
    std::string AlertTexts() const
    {
        // Joins every alert shown so far with "|", both for looking up a phrase and for explaining
        // a failed check.
        QStringList texts;
        for (const TAlertMessageRequest& message : alerts.Messages)
            texts << message.Text;
        return texts.join(u'|').toStdString();
    }
    // Needs an open project; the document is used without a check.
    int PageCount() const { return window->ProjectManager()->Document()->GetAllPageCount(); }
    // The lines of the page tree, folded or not.
    int TreeLines() const
    {
        // The iterator visits every item, the project's own line included, so the result is one
        // more than the number of pages in these projects: 2 for one page, 4 for three.
        int lines = 0;
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it)
            ++lines;
        return lines;
    }
    // A page of the project shows a picture whose file is the blue one.
    bool HasBluePicture() const
    {
        // Looks at what the pages store, not at what is drawn: each URL element is loaded as a
        // picture file and its first pixel compared with the exact colour the test painted. An
        // address that does not load as a picture counts as no match.
        bool found = false;
        for (TVellPage* page : window->ProjectManager()->Document()->GetAllPages())
            ForEachXmlElement(page->PageDocument()->ControlsData(), "URL", [&](pugi::xml_node element) {
                const QImage picture(QString::fromUtf8(element.text().get()));
                found = found || (!picture.isNull() && picture.pixelColor(0, 0) == QColor(0, 90, 200));
            });
        return found;
    }

    // Imports the catalogue, starts the service and points the program at it
    // with a logged-in user.
    void StartService(const std::vector<TTemplateSpec>& templates)
    {
        // Each call gets a new data folder, so accounts, templates and reports of another test
        // cannot show up in this one.
        const QString data = TestSupport::NewTempFolder();
        {
            // The inner block closes the account store and then the database before the importer
            // and the service are started on the same folder.
            PlvService::TSqliteDatabase database(data + QStringLiteral("/service.sqlite"));
            PlvService::TAccountStore accounts(database);
            accounts.Open();
            PlvService::TAccountRecord account;
            account.Email = QStringLiteral("maker@example.org");
            account.Name = QStringLiteral("maker");
            // The token is issued directly from the store, so no login dialog is needed. It is
            // kept in the fixture for the provider set below.
            token = accounts.IssueToken(accounts.Register(account, QStringLiteral("right-password"))->ID);
        }
        // The ids are what the templates' CategoryID refers to: a sample with CategoryID 7 is
        // shown under "Tours", a page template with 3 under "Login".
        const QJsonObject categories{
            {"template", QJsonArray{QJsonObject{{"id", 1}, {"name", "Shops"}}}},
            {"sample", QJsonArray{QJsonObject{{"id", 7}, {"name", "Tours"}}}},
            {"page", QJsonArray{QJsonObject{{"id", 3}, {"name", "Login"}}}}};
        // The import must end with exit code 0 before the service starts on the same folder. Fatal
        // assertions like this one return from the enclosing function, which is why the helper
        // returns void.
        ASSERT_EQ(TemplateFixture::ImportCatalogue(QStringLiteral(PLV_SERVICE_BIN), data, TestSupport::NewTempFolder(),
                                                   templates, categories),
                  0);
        // Started after the import, so the service finds the accounts and the catalogue from its
        // first request on.
        service = std::make_unique<TServiceProcess>(data);
        ASSERT_TRUE(service->IsRunning());
        // The address is known only once the service runs. The URLs are rebuilt right after the
        // base is set, so that requests go to this service.
        SetServiceBaseURL(service->Address());
        TURLHelper::BuildURLs();
        // The provider reads the fixture's token at each call and holds a pointer to the fixture;
        // the destructor removes it.
        SetUserTokenProvider([this] { return token; });
        // Each test starts from its own templates folder.
        FreeTemplateManager();
        // The manager is asked for only to learn its folder. It is freed once more afterwards, so
        // that the one the test uses starts on the emptied folder with nothing remembered.
        QDir(GetTemplateManager()->TemplatesFolder()).removeRecursively();
        FreeTemplateManager();
    }

    // Runs the main window's next dialog of type T without blocking: the
    // script drives it with real events and it closes by itself.
    template <class T>
    void Script(std::function<void(T&)> script)
    {
        // The runner stays in place for all later dialogs until the next Script call replaces it.
        // The script is captured by value because it runs long after this function has returned.
        window->SetDialogRunner([this, script](QDialog& dialog) {
            // A dialog of another type is answered with OK at once and is not counted, so it
            // neither blocks the test nor passes for the expected one.
            auto* typed = dynamic_cast<T*>(&dialog);
            if (!typed) {
                dialog.done(mrOk);
                return dialog.result();
            }
            dialog.show();
            // A fatal assertion inside the script leaves only the script; the wait below still
            // runs, up to its limit if the dialog stays open.
            script(*typed);
            // Events are processed while waiting, so a dialog that closes only after a reply from
            // the service can still finish.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, WaitMs));
            // Counted only after the script has run, so a test that checks the number knows its
            // dialog really opened.
            ++scripted;
            return dialog.result();
        });
    }

    // The window's cover; it has no meta-object of its own, so it is found
    // by its C++ type.
    TFullScreenAlertWindow* Veil() const
    {
        // Returns null when no cover exists, which the upload tests use as the sign that the
        // window is free again.
        for (QWidget* child : window->findChildren<QWidget*>())
            if (auto* veil = dynamic_cast<TFullScreenAlertWindow*>(child))
                return veil;
        return nullptr;
    }

    // Belongs to the fixture, so the service lives until the test is over; tests also read its log
    // and its data folder through it.
    std::unique_ptr<TServiceProcess> service;
    QString token;
    // Taken while the fixture is constructed, before StartService can change the address, and put
    // back by the destructor.
    QString FSavedBase = ServiceBaseURL();
    // How many dialogs of the expected type have been driven so far in this test. It is not reset
    // between scripts, so a second dialog brings it to 2.
    int scripted = 0;
};

} // namespace

// Both halves open a catalogue file made from the same three-page project, so a page count of 3
// proves that the downloaded content was opened and not a blank project, which has one page.
TEST_F(MainWindowTemplatesTest, ANewUserStartsFromAPhoneTemplateAndOpensAnExample)
{
    const QString shop = MakeProject(TVellPlatform::MtMobile, 3, QStringLiteral("Shop"));
    // Closed before its file is read and reused as the content of all five catalogue entries.
    ASSERT_TRUE(window->CloseProject(true));
    const QByteArray bytes = TemplateFileBytes(shop);
    // One template fits the phone view; the others each differ in one respect. "2.10" also tells a
    // comparison by numbers from one by text: as text it would sort before "2.9" and be offered.
    // The two samples differ in page size, which the examples dialog filters by.
    StartService({
        {.Name = QStringLiteral("Phone shop"), .File = bytes, .Thumb = TemplateFixture::ColourPng(0xFF2E86DE, 200, 200)},
        {.Name = QStringLiteral("Tablet shop"), .Platform = QStringLiteral("MtPad"), .Width = 768, .Height = 1024, .File = bytes},
        {.Name = QStringLiteral("Future shop"), .ProjectVersion = QStringLiteral("2.10"), .File = bytes},
        {.Kind = QStringLiteral("sample"), .Name = QStringLiteral("City tour"), .CategoryID = 7, .File = bytes},
        {.Kind = QStringLiteral("sample"), .Name = QStringLiteral("Android tour"), .Width = 360, .Height = 640, .CategoryID = 7, .File = bytes},
    });

    Script<TFrm_NewProject>([](TFrm_NewProject& dialog) {
        // The first platform tile is the phone. It is chosen before the view is switched, because
        // the template list follows the platform selected then.
        dialog.PlatformGroup->SetSelectedIndex(0);
        dialog.ToggleView();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Titles(dialog.Lst_Template).contains(QStringLiteral("Phone shop")); }, WaitMs));
        // Row 0 is the blank template and is skipped; the comparison covers everything offered
        // after it.
        EXPECT_EQ(Titles(dialog.Lst_Template).mid(1), QStringList{QStringLiteral("Phone shop")})
            << "another platform and a newer version (2.10 > 2.9) are not offered";
        const QRect row = dialog.Lst_Template->visualItemRect(dialog.Lst_Template->item(1));
        // The service's thumbnail shows in the row once it has arrived.
        QWidget* viewport = dialog.Lst_Template->viewport();
        // The thumbnail is 200 x 200, or 40000 pixels. Asking for more than 150 * 150 = 22500
        // leaves room for scaling and edges, yet a small or partly drawn picture does not pass.
        // The row is grabbed anew at each poll.
        EXPECT_TRUE(QTest::qWaitFor([&] { return BluePixels(viewport->grab().toImage(), row) > 150 * 150; }, WaitMs))
            << "the blue thumbnail fills its row";
        EXPECT_LT(BluePixels(viewport->grab().toImage(), dialog.Lst_Template->visualItemRect(dialog.Lst_Template->item(0))), 10)
            << "the blank template keeps its drawn page";
        Shot(dialog, "new-project-templates");
        // A right click selects the row and offers its download; there is no preview address.
        QTest::mouseClick(dialog.windowHandle(), Qt::RightButton, {}, viewport->mapTo(&dialog, row.center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Pop_Template->isVisible(); }, WaitMs));
        EXPECT_EQ(dialog.Lst_Template->currentRow(), 1);
        EXPECT_EQ(dialog.Pop_Template->Mu_Open->text(), QStringLiteral("Download"));
        EXPECT_FALSE(dialog.Pop_Template->Mu_View->isVisible());
        // Choosing the download is what ends this dialog; the script presses no other button, and
        // the runner waits until it is hidden.
        QTest::mouseClick(dialog.Pop_Template, Qt::LeftButton, {},
                          dialog.Pop_Template->actionGeometry(dialog.Pop_Template->Mu_Open).center());
    });
    // Returns only after the scripted dialog has closed, so the results can be checked straight
    // away.
    window->ShowNewProjectDialog(TVellProjectType::ptPersonalProject);
    ASSERT_EQ(scripted, 1);
    // The checks after this use the manager and the document without testing them, so the test
    // stops here if either is missing.
    ASSERT_TRUE(window->ProjectManager() && window->ProjectManager()->Document());
    EXPECT_EQ(PageCount(), 3);
    EXPECT_TRUE(window->ProjectManager()->FileName().isEmpty()) << "a template opens as a new, unsaved project";
    ASSERT_TRUE(window->CloseProject(false));

    // The start page's "Sample project".
    Script<TFrm_ProjectExamples>([](TFrm_ProjectExamples& dialog) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return Titles(dialog.Lst_Examples).contains(QStringLiteral("City tour")); }, WaitMs));
        EXPECT_EQ(Titles(dialog.Lst_Examples), QStringList{QStringLiteral("City tour")}) << "only the 375 x 667 examples";
        // Setting the index from code does not emit activated(), which Qt sends only for a user's
        // choice, so the signal is emitted by hand. Entry 3 has to be the 360 x 640 size for
        // "Android tour" to appear.
        dialog.Cmb_PageSize->setCurrentIndex(3);
        Q_EMIT dialog.Cmb_PageSize->activated(3);
        EXPECT_EQ(Titles(dialog.Lst_Examples), QStringList{QStringLiteral("Android tour")});
        // Looks at entry 1, the first real category; entry 0 stands for all categories.
        EXPECT_EQ(dialog.Cmb_Category->itemText(1), QStringLiteral("Tours"));
        Shot(dialog, "examples");
        QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
    });
    QAction* samples = window->findChild<QAction*>(QStringLiteral("Mu_Samples"));
    ASSERT_NE(samples, nullptr);
    samples->trigger();
    ASSERT_EQ(scripted, 2);
    ASSERT_TRUE(window->ProjectManager() && window->ProjectManager()->Document());
    EXPECT_EQ(PageCount(), 3);
    EXPECT_TRUE(window->ProjectManager()->FileName().isEmpty());
    // The example's local file is looked up before the save, so that afterwards its bytes can be
    // compared with those imported.
    const TAbstractTemplate* tour = nullptr;
    for (const TAbstractTemplate& t : GetTemplateManager()->TemplateList())
        if (t.Title == QStringLiteral("Android tour"))
            tour = &t;
    ASSERT_NE(tour, nullptr);
    const QString catalogueFile = tour->LocalFilePath(GetTemplateManager()->TemplatesFolder());
    // The project has no file name yet, so the save asks for one. The ".vd" expected below is
    // added by the program.
    saveDialog.Answer = folder + QStringLiteral("/MyTour");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    EXPECT_TRUE(window->ProjectManager()->FileName().endsWith(QStringLiteral("MyTour.vd")));
    EXPECT_EQ(TemplateFileBytes(catalogueFile), bytes) << "a save never writes the catalogue's file";
}

// Resting the pointer on a template of the new-project dialog (opened with
// its keys) shows a bubble with the template's category and author over its
// row; "Blank", which is no catalogue template, and leaving the list hide it.
TEST_F(MainWindowTemplatesTest, RestingOnATemplateOfTheNewProjectDialogShowsItsCategoryAndAuthor)
{
    // No project file is given, because this test only looks at the list and never opens the
    // template.
    StartService({{.Name = QStringLiteral("Phone shop"), .Thumb = TemplateFixture::ColourPng(0xFF2E86DE, 200, 200),
                   .Author = QStringLiteral("Mia Chen")}});
    Script<TFrm_NewProject>([](TFrm_NewProject& dialog) {
        // A check that stops the script early still closes the dialog.
        const auto closing = qScopeGuard([&dialog] {
            // After the normal end by Escape the dialog is already hidden and nothing happens
            // here. After an early stop, closing it spares the runner a wait of the full limit.
            if (dialog.isVisible())
                dialog.reject();
        });
        // In this dialog the button switches between the new-project view and the template view
        // and does not close it; the script ends with Escape instead.
        QTest::mouseClick(dialog.Btn_Cancel, Qt::LeftButton);
        ASSERT_TRUE(dialog.IsTemplateView()) << "\"Select template\" shows the templates";
        ASSERT_TRUE(QTest::qWaitFor([&] { return Titles(dialog.Lst_Template).contains(QStringLiteral("Phone shop")); }, WaitMs));
        QWidget* viewport = dialog.Lst_Template->viewport();
        const QRect blank = dialog.Lst_Template->visualItemRect(dialog.Lst_Template->item(0));
        const QRect shop = dialog.Lst_Template->visualItemRect(dialog.Lst_Template->item(1));
        // The thumbnail has to be there first, because the drawing check further down counts the
        // bubble's white against this blue.
        ASSERT_TRUE(QTest::qWaitFor([&] { return BluePixels(viewport->grab().toImage(), shop) > 150 * 150; }, WaitMs));
        // The bubble has no meta-object of its own: found by its name and C++ type.
        auto* bubble = dynamic_cast<TFrame_TemplateZoomer*>(dialog.findChild<QWidget*>(QStringLiteral("Frame_TemplateZoomer")));
        ASSERT_NE(bubble, nullptr) << "the dialog has a bubble for its templates";
        // The pointer moves as the window system reports it, from widget to widget.
        const auto pointTo = [&](QWidget* over, QPoint at) {
            // Moving over the window instead of sending an event to one widget lets Qt produce the
            // enter and leave events itself, which the hiding of the bubble depends on.
            QTest::mouseMove(dialog.windowHandle(), over->mapTo(&dialog, at));
            QApplication::processEvents();
        };
        pointTo(viewport, shop.center() + QPoint(0, 40));
        ASSERT_TRUE(bubble->isVisible()) << "the bubble over the template's row";
        EXPECT_EQ(bubble->Txt_Details->text(), QStringLiteral("Category: Shops"));
        EXPECT_EQ(bubble->Txt_Author->text(), QStringLiteral("Author: Mia Chen"));
        // The bubble's geometry is taken in dialog coordinates, so the list and the row are mapped
        // to the dialog as well before they are compared.
        const QRect inDialog = bubble->geometry();
        const QRect list(viewport->mapTo(&dialog, QPoint(0, 0)), viewport->size());
        const QRect row(viewport->mapTo(&dialog, shop.topLeft()), shop.size());
        EXPECT_TRUE(list.contains(inDialog)) << "it stays inside the list";
        // A tolerance of one pixel covers the rounding when the widths of bubble and row are not
        // both odd or both even.
        EXPECT_NEAR(inDialog.center().x(), row.center().x(), 1) << "centred over the row";
        EXPECT_TRUE(inDialog.intersects(row));
        // Drawn over the blue thumbnail: the bubble's white shows in the dialog's picture.
        const QImage shown = dialog.grab().toImage();
        // The inset leaves out the border and its corners. More than half of what remains must be
        // pure white; the rest is left for the letters.
        const QRect inner = inDialog.adjusted(4, 4, -4, -4);
        int white = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                white += shown.pixelColor(x, y) == QColor(Qt::white);
        EXPECT_GT(white, inner.width() * inner.height() / 2) << "the bubble is drawn on top";
        Shot(dialog, "new-project-template-bubble");

        pointTo(viewport, blank.center());
        EXPECT_FALSE(bubble->isVisible()) << "\"Blank\" has no category or author";
        // Shown again first, so that the next check proves that leaving the list hides it.
        pointTo(viewport, shop.center());
        ASSERT_TRUE(bubble->isVisible());
        pointTo(dialog.Btn_OK, dialog.Btn_OK->rect().center());
        EXPECT_FALSE(bubble->isVisible()) << "leaving the list hides it";
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // Shortcuts reach only the active window, so the test waits for activation before it sends the
    // keys.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(scripted, 1) << "Ctrl+Shift+N opened the new-project dialog";
}

// One long history on a single project: add a two-page template, undo, redo, undo and save, redo
// and edit, cancel the dialog, then add at the top level. Each stage relies on the page count the
// one before it left: 1, 3, 1, 3, 1, 3, 3, 5 and finally 3.
TEST_F(MainWindowTemplatesTest, OnlyFittingPageTemplatesAreOfferedAndAnAdditionIsOneUndoStep)
{
    // The option is shared by the whole program. Resetting it makes the dialog open on all
    // categories, as checked below, whatever was chosen earlier.
    AppOption()->Template()->PageCategoryID = -2;
    MakeProject(TVellPlatform::MtPad, 2, QStringLiteral("Pages"));
    // The template's open page holds components, a blue picture and a master.
    FillMixedPage(6);
    auto* image = dynamic_cast<TVellImage*>(window->InsertComAtContentPoint(QStringLiteral("Image"), QPointF(300, 300)));
    ASSERT_NE(image, nullptr);
    // The same colour that HasBluePicture looks for. PNG stores it without loss, so an exact
    // comparison works.
    QImage blue(80, 60, QImage::Format_ARGB32);
    blue.fill(QColor(0, 90, 200));
    ASSERT_TRUE(blue.save(folder + QStringLiteral("/blue.png")));
    image->SetURL(folder + QStringLiteral("/blue.png"));
    // The master is made from the current selection, so everything is deselected first and only
    // the page's first component is put into it.
    TVellRootGroup& root = *window->PageWorker()->RootGroup();
    root.SelNone(false);
    root.AddComToSelItems(root.Items().first());
    root.SelCurrentItems();
    // Refreshes the actions' enabled states for the new selection; triggering a disabled action
    // does nothing.
    window->ActionListUpdate();
    window->Action(QStringLiteral("Act_Master"))->trigger();
    ASSERT_EQ(window->ProjectManager()->Document()->MasterModule()->ChildCount(), 1);
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    // Taken from the project itself, so "Tablet login" fits and "Wide login", 256 wider, does not,
    // whatever the default width is.
    const int width = window->ProjectManager()->VellDocument()->ProjectParam().Params.FDefaultPageSize.width();
    const TVellNodeList nodes = window->ProjectManager()->VellDocument()->MainModule()->NodeItems();
    // Exported while the source project is still open. The bytes outlive it and serve as the
    // content of all four page templates.
    const QByteArray fragment = window->ProjectManager()->Fragment().ExportNodes(nodes, true);
    ASSERT_TRUE(window->CloseProject(true));
    MakeProject(TVellPlatform::MtPad, 1, QStringLiteral("Tablet"));
    // Only the first entry fits the open project. Each of the others fails on one point: platform,
    // width, or a page version newer than the program reads.
    StartService({
        {.Kind = QStringLiteral("page"), .Name = QStringLiteral("Tablet login"), .Platform = QStringLiteral("MtPad"),
         .Width = width, .Height = 1024, .CategoryID = 3, .File = fragment},
        {.Kind = QStringLiteral("page"), .Name = QStringLiteral("Phone login"), .CategoryID = 3, .File = fragment},
        {.Kind = QStringLiteral("page"), .Name = QStringLiteral("Wide login"), .Platform = QStringLiteral("MtPad"),
         .Width = width + 256, .CategoryID = 3, .File = fragment},
        {.Kind = QStringLiteral("page"), .Name = QStringLiteral("Newer login"), .Platform = QStringLiteral("MtPad"),
         .Width = width, .CategoryID = 3, .PageVersion = QStringLiteral("5.1"), .File = fragment},
    });
    ASSERT_EQ(PageCount(), 1);

    Script<TFrm_NewTemplatePage>([](TFrm_NewTemplatePage& dialog) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Lst_Template->count() > 0; }, WaitMs));
        EXPECT_EQ(Titles(dialog.Lst_Template), QStringList{QStringLiteral("Tablet login")})
            << "only the project's platform, page width and readable versions";
        EXPECT_EQ(dialog.Cmb_Category->itemText(1), QStringLiteral("Login"));
        EXPECT_EQ(dialog.Cmb_Category->currentIndex(), 0) << "all categories at first";
        // A key press counts as the user's choice, unlike setting the index from code. The
        // category picked here is the one found in the options after the dialog.
        QTest::keyClick(dialog.Cmb_Category, Qt::Key_Down);
        ASSERT_EQ(dialog.Cmb_Category->currentIndex(), 1);
        EXPECT_EQ(Titles(dialog.Lst_Template), QStringList{QStringLiteral("Tablet login")});
        const QRect row = dialog.Lst_Template->visualItemRect(dialog.Lst_Template->item(0));
        // The pointer over the item (offscreen windows get no moves from the cursor).
        QWidget* viewport = dialog.Lst_Template->viewport();
        // The event goes straight to the viewport, with local and global positions that match each
        // other.
        QMouseEvent move(QEvent::MouseMove, QPointF(row.center()), viewport->mapToGlobal(QPointF(row.center())),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        EXPECT_TRUE(dialog.Zoomer->isVisible()) << "the bubble over the item";
        EXPECT_EQ(dialog.Zoomer->ShownID(), static_cast<TTemplateListItem*>(dialog.Lst_Template->item(0))->Template().ID);
        // Used as a rectangle in dialog coordinates, so the viewport, the category box and the
        // search field are mapped to the dialog before comparing.
        const QRect bubble = dialog.Zoomer->geometry();
        const auto inDialog = [&dialog](QWidget* w) { return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()); };
        EXPECT_TRUE(inDialog(viewport).contains(bubble)) << "the bubble over the first row stays inside the list";
        for (QWidget* above : {static_cast<QWidget*>(dialog.Cmb_Category), static_cast<QWidget*>(dialog.Edt_Search)})
            EXPECT_FALSE(bubble.intersects(inDialog(above))) << above->objectName().toStdString() << " stays uncovered";
        Shot(dialog, "new-page-from-template");
        // OK adds the selected template, so the row is clicked first.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, row.center());
        QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
    });
    QToolButton* button = window->findChild<QToolButton*>(QStringLiteral("Btn_PageTemplate"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    // Kept as an ID and not as a page pointer, so that it can still be compared after pages have
    // been added, removed and brought back.
    const QString home = window->PageWorker()->CurrentPage()->ID();
    // "Imported under the selected page" and a size check of the importer: yes.
    alerts.MessageAnswers = {mrYes, mrYes};
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(scripted, 1);
    // One page of the project plus two of the template.
    ASSERT_EQ(PageCount(), 3) << "both pages of the template were added" << AlertTexts();
    EXPECT_EQ(AppOption()->Template()->PageCategoryID, 3) << "the category chosen goes to the options";
    const auto masters = [this] { return window->ProjectManager()->Document()->MasterModule()->ChildCount(); };
    EXPECT_EQ(masters(), 1);
    EXPECT_TRUE(HasBluePicture());
    EXPECT_NE(window->PageWorker()->CurrentPage()->ID(), home) << "the first page added opens";

    // Ctrl+Z takes the whole addition back: pages, master, tree lines.
    // The dialog is gone: the window is the active one again.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Sends Ctrl with the key, lets queued work finish and then refreshes the actions, so that the
    // next shortcut and the next look at an enabled state see the situation after this step.
    const auto key = [this](Qt::Key k) {
        QTest::keyClick(window.get(), k, Qt::ControlModifier);
        QApplication::processEvents();
        window->ActionListUpdate();
    };
    ASSERT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
    key(Qt::Key_Z);
    EXPECT_EQ(PageCount(), 1);
    EXPECT_EQ(masters(), 0);
    EXPECT_FALSE(HasBluePicture());
    EXPECT_EQ(TreeLines(), 2) << "the folder and the page";
    EXPECT_EQ(window->PageWorker()->CurrentPage()->ID(), home);
    // No step is left after one Ctrl+Z, so the two pages and the master were recorded together.
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
    // Ctrl+Y brings everything back, the picture included.
    ASSERT_TRUE(window->Action(QStringLiteral("Act_Redo"))->isEnabled());
    key(Qt::Key_Y);
    EXPECT_EQ(PageCount(), 3);
    EXPECT_EQ(masters(), 1);
    EXPECT_TRUE(HasBluePicture());
    EXPECT_EQ(TreeLines(), 4);

    // Undone again and saved: the file holds the project as before.
    key(Qt::Key_Z);
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    // Reads the file back through a separate document, so the check does not depend on what the
    // window holds in memory.
    TVellDocument saved;
    saved.Open(window->ProjectManager()->FileName());
    EXPECT_EQ(saved.GetAllPageCount(), 1);
    EXPECT_EQ(saved.MasterModule()->ChildCount(), 0);

    // Once the page is edited, the addition is no longer the newest step.
    key(Qt::Key_Y);
    ASSERT_EQ(PageCount(), 3);
    // Gives the open page a step of its own, newer than the addition. The first Ctrl+Z below has
    // that step to take back; the second must not go on to the addition.
    FillMixedPage(1);
    key(Qt::Key_Z);
    key(Qt::Key_Z);
    EXPECT_EQ(PageCount(), 3) << "undo takes the page's own step, never the older addition";

    // The dialog opens again on the category chosen last.
    Script<TFrm_NewTemplatePage>([](TFrm_NewTemplatePage& dialog) {
        // The categories arrive from the service, so the current text is checked only once there
        // is more than the entry for all of them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Cmb_Category->count() > 1; }, WaitMs));
        EXPECT_EQ(dialog.Cmb_Category->currentText(), QStringLiteral("Login"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // The pages added last are selected: one click picks the home page as the target again.
    for (QTreeWidgetItemIterator it(Tree()); *it; ++it)
        if (static_cast<TVellTreeViewItem*>(*it)->DataSource()->ID() == home)
            QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(*it).center());
    QApplication::processEvents();
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(scripted, 2);
    EXPECT_EQ(PageCount(), 3);

    // With the project's own line selected the pages go to the top level,
    // and that addition too is one step that undo takes back.
    Script<TFrm_NewTemplatePage>([](TFrm_NewTemplatePage& dialog) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Lst_Template->count() > 0; }, WaitMs));
        QWidget* viewport = dialog.Lst_Template->viewport();
        // The category remembered from before still filters the list, and the one fitting template
        // belongs to it, so row 0 is the same template as in the first addition.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, dialog.Lst_Template->visualItemRect(dialog.Lst_Template->item(0)).center());
        QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
    });
    QTreeWidgetItem* projectLine = Tree()->topLevelItem(0);
    // Makes sure that the first line of the tree stands for the project's main module, since the
    // check for top-level pages depends on it.
    ASSERT_EQ(static_cast<TVellTreeViewItem*>(projectLine)->DataSource(), window->ProjectManager()->Document()->MainModule());
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(projectLine).center());
    QApplication::processEvents();
    // Counted before the addition, so that the check below holds whatever already lies at the top
    // level: the two new pages must both be direct children.
    const int topLevel = window->ProjectManager()->Document()->MainModule()->ChildCount();
    // The answers are set again for the second import, which asks the same questions.
    alerts.MessageAnswers = {mrYes, mrYes};
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(scripted, 3);
    ASSERT_EQ(PageCount(), 5) << AlertTexts();
    EXPECT_EQ(window->ProjectManager()->Document()->MainModule()->ChildCount(), topLevel + 2);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->ActionListUpdate();
    ASSERT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled()) << "the addition is a step of the history";
    key(Qt::Key_Z);
    EXPECT_EQ(PageCount(), 3);
}

// Follows one upload from the dialog through the service to the catalogue. The catalogue starts
// empty, so anything listed at the end can only be this upload.
TEST_F(MainWindowTemplatesTest, TheOpenProjectIsUploadedAndListedOnceApproved)
{
    StartService({});
    MakeProject(TVellPlatform::MtMobile, 2, QStringLiteral("Upload"));
    Script<TFrm_TemplateUpload>([](TFrm_TemplateUpload& dialog) {
        EXPECT_FALSE(dialog.Btn_Upload->isEnabled());
        QTest::keyClicks(dialog.Edt_Title, QStringLiteral("   "));
        EXPECT_FALSE(dialog.Btn_Upload->isEnabled()) << "blanks are no title";
        // The field now holds "   My store  ". The catalogue is later expected to list "My store",
        // without the blanks on either side.
        QTest::keyClicks(dialog.Edt_Title, QStringLiteral("My store  "));
        QTest::mouseClick(dialog.Btn_Upload, Qt::LeftButton);
    });
    // Remembered because making the page pictures can change the page shown; the same page must be
    // open at the end.
    TVellPage* open = window->ProjectManager()->Display()->GetCurrentOpenPage();
    ASSERT_NE(open, nullptr);
    QAction* upload = window->Action(QStringLiteral("Act_ProjectTemplateUpload"));
    ASSERT_TRUE(upload->isEnabled());
    upload->trigger();
    // The trigger returns once the dialog is done while the upload is still running, which is why
    // the cover can be examined next.
    ASSERT_EQ(scripted, 1) << AlertTexts();
    // Until the service answers, the window is covered and says why.
    auto* veil = Veil();
    ASSERT_NE(veil, nullptr) << AlertTexts();
    EXPECT_TRUE(veil->isVisible());
    EXPECT_EQ(veil->InfoTitle()->text(), QStringLiteral("Exporting..."));
    // The cover is a child of the window, so its geometry is compared with the window's inner
    // rectangle, which starts at 0, 0.
    EXPECT_EQ(veil->geometry(), window->rect());
    Shot(*window, "template-upload-exporting");
    // Reads the service's own log: the upload must have been answered with status 200 and code 0,
    // which shows that the request really arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->ErrorOutput().contains(QStringLiteral("POST /v5/template/upload -> 200 code 0")); }, WaitMs))
        << service->ErrorOutput().toStdString() << AlertTexts();
    // The log line may appear before the program has handled the reply, so the end of the cover is
    // waited for separately before alerts and page are checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Veil(); }, WaitMs));
    EXPECT_THAT(AlertTexts(), ::testing::HasSubstr("listed once it has been reviewed"))
        << "the service keeps the upload for approval, and the user hears so";
    EXPECT_EQ(window->ProjectManager()->Display()->GetCurrentOpenPage(), open)
        << "the page the user had open is shown again after the pictures were taken";

    // Passed along with both list requests. It and the flag the callbacks set live until the end
    // of the test, beyond both replies.
    Rtl::TFreeNotifier owner;
    bool listed = false;
    GetTemplateManager()->GetTemplateListFromServer(&owner, [&] { listed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed; }, WaitMs));
    EXPECT_TRUE(GetTemplateManager()->TemplateList().isEmpty()) << "not before approval";

    // The service program, started with the same data folder, also does the administration: first
    // it lists what waits for approval, then it approves one entry.
    QProcess admin;
    admin.start(QStringLiteral(PLV_SERVICE_BIN), {QStringLiteral("--data"), service->DataFolder(), QStringLiteral("--list-pending-templates")});
    ASSERT_TRUE(admin.waitForFinished(30000));
    // Takes the text before the first tab, which is the ID of the first entry. One upload was
    // made, so that entry is the right one.
    const QString id = QString::fromUtf8(admin.readAllStandardOutput()).section(QLatin1Char('\t'), 0, 0);
    admin.start(QStringLiteral(PLV_SERVICE_BIN), {QStringLiteral("--data"), service->DataFolder(), QStringLiteral("--approve-template"), id});
    ASSERT_TRUE(admin.waitForFinished(30000));
    ASSERT_EQ(admin.exitCode(), 0);
    // Cleared before the second request; otherwise the wait would end at once on the first reply.
    listed = false;
    GetTemplateManager()->GetTemplateListFromServer(&owner, [&] { listed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed; }, WaitMs));
    ASSERT_EQ(GetTemplateManager()->TemplateList().size(), 1);
    const TAbstractTemplate& mine = GetTemplateManager()->TemplateList()[0];
    EXPECT_EQ(mine.Title, QStringLiteral("My store"));
    EXPECT_EQ(mine.TemplatePlatform, TVellPlatform::MtMobile);
    EXPECT_EQ(mine.PageCount, 2);
    // The catalogue's picture is the first page painted whole, at its size,
    // not the small thumbnail the project file keeps.
    const QSize pageSize = window->ProjectManager()->Document()->GetAllPages().first()->PageDocument()->PageSize();
    // Collects the size of every file that loads as a picture and skips the rest, such as the
    // project package. Comparing the whole list also proves that exactly one picture was stored.
    QStringList pictures;
    for (const QFileInfo& file : QDir(service->DataFolder() + QStringLiteral("/templates")).entryInfoList(QDir::Files)) {
        const QImage picture(file.filePath());
        if (!picture.isNull())
            pictures << QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
    }
    EXPECT_EQ(pictures, QStringList{QStringLiteral("%1x%2").arg(pageSize.width()).arg(pageSize.height())});
}

// A package that cannot be made is told to the user, and reported to the
// service as the upload's failure; the window is no longer covered.
TEST_F(MainWindowTemplatesTest, AFailedUploadIsShownAndReported)
{
    // The service runs with an empty catalogue; it is needed here to receive the error report.
    StartService({});
    // As the start does once the service's address is known.
    const QString reportURLBefore = TVellLogger::ReportURL();
    TVellLogger::SetURL(TURLHelper::FeedbackErrorURL);
    MakeProject(TVellPlatform::MtMobile, 1, QStringLiteral("Blocked"));
    // A file where the package's folder should be: the package cannot be written.
    QDir(GetTempFolder()).removeRecursively();
    {
        // The block closes the file again, leaving an empty one at the folder's path for as long
        // as the upload is tried.
        QFile blocker(GetTempFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    Script<TFrm_TemplateUpload>([](TFrm_TemplateUpload& dialog) {
        QTest::keyClicks(dialog.Edt_Title, QStringLiteral("Blocked"));
        QTest::mouseClick(dialog.Btn_Upload, Qt::LeftButton);
    });
    window->Action(QStringLiteral("Act_ProjectTemplateUpload"))->trigger();
    // Removed as soon as the trigger has returned, so that the temporary folder can be created
    // again by whatever needs it next.
    QFile::remove(GetTempFolder());
    ASSERT_EQ(scripted, 1);
    // No waiting is needed: packing fails before anything is sent, so the alert is already there
    // when the trigger returns.
    EXPECT_EQ(alerts.Messages.size(), 1u) << AlertTexts();
    EXPECT_EQ(Veil(), nullptr);
    // Reports lie in subfolders, each as a report.json, so the search goes through all levels. It
    // is polled because the report travels to the service on its own.
    const auto reported = [&] {
        QDirIterator it(service->DataFolder() + QStringLiteral("/reports"), {QStringLiteral("report.json")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (TestSupport::ReadAll(it.next()).contains("UploadTemplate"))
                return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(reported, WaitMs)) << service->ErrorOutput().toStdString();
    // The log must hold no upload request at all, which separates a package that could not be made
    // from an upload the service refused.
    EXPECT_FALSE(service->ErrorOutput().contains(QStringLiteral("/template/upload")));
    TVellLogger::SetURL(reportURLBefore);
}

// Logging in or out asks the service for the lists again, so the dialogs open
// on what the service now offers without waiting for it.
TEST_F(MainWindowTemplatesTest, LoginAndLogoutRefreshTheCatalogue)
{
    const QString phone = MakeProject(TVellPlatform::MtMobile, 1, QStringLiteral("Phone"));
    ASSERT_TRUE(window->CloseProject(true));
    const QByteArray bytes = TemplateFileBytes(phone);
    StartService({
        {.Name = QStringLiteral("Phone shop"), .File = bytes},
        {.Kind = QStringLiteral("sample"), .Name = QStringLiteral("City tour"), .CategoryID = 7, .File = bytes},
    });
    // Nothing has been fetched yet, so whatever is listed later comes from the login handled
    // below.
    ASSERT_TRUE(GetTemplateManager()->TemplateList().isEmpty());
    // Counts both list requests in the service's log. The blank after each path keeps longer paths
    // with the same beginning out of the count.
    const auto asked = [this] {
        const QString log = service->ErrorOutput();
        return log.count(QStringLiteral("/v5/template/templates ")) + log.count(QStringLiteral("/v5/template/samples "));
    };
    // Sorted, because the templates and the samples come in separate replies whose order is not
    // fixed.
    const auto listed = [] {
        QStringList titles;
        for (const TAbstractTemplate& t : GetTemplateManager()->TemplateList())
            titles << t.Title;
        titles.sort();
        return titles;
    };
    // As the program connects its window to the accounts at start.
    window->ConnectUserManager();
    // The handler is called directly below, so it has to be set; calling an empty function object
    // would throw.
    ASSERT_TRUE(GetUserManager().OnLoginStateChange);
    GetUserManager().OnLoginStateChange(TLoginStatus::LsAlreadyLoggedIn);
    // The categories come in their own reply, which may land after the lists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed().size() == 2 && !GetTemplateManager()->SampleCategoryList().isEmpty(); }, WaitMs))
        << service->ErrorOutput().toStdString();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("City tour"), QStringLiteral("Phone shop")}));
    EXPECT_EQ(GetTemplateManager()->SampleCategoryList().value(0).TypeTitle, QStringLiteral("Tours"));
    // Taken once both lists have arrived, so that the requests of the login are not mistaken for
    // those of the logout.
    const int before = asked();

    GetUserManager().OnLoginStateChange(TLoginStatus::LsLogout);
    // One request for templates and one for samples bring the count to before + 2. Reaching that
    // is enough, since other requests are not counted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked() >= before + 2; }, WaitMs)) << "both lists asked for again";
}

// The template view keeps the platform it was opened with: its tiles are
// disabled and must look it, drawing and title faded and no highlight under
// the pointer, while the new-project view's tiles stay dark and answer it.
TEST_F(MainWindowTemplatesTest, TheTemplateViewsPlatformTilesLookDisabled)
{
    StartService({});
    Script<TFrm_NewProject>([](TFrm_NewProject& dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QList<TPlatformTile*>& tiles = dialog.PlatformGroup->Tiles();
        // Two tiles share the work: the tablet's is measured for how dark it is drawn, the web
        // tile's for its answer to the pointer, so that hovering never touches the measured one.
        TPlatformTile& tablet = *tiles[1];
        TPlatformTile& web = *tiles[2];
        // The enter event is sent to the tile itself, so the check depends neither on the real
        // cursor nor on where it happens to be.
        const auto hover = [](TPlatformTile& tile) {
            QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
            QApplication::sendEvent(&tile, &enter);
        };
        const auto unhover = [](TPlatformTile& tile) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&tile, &leave);
        };
        // The reference for everything that follows: the enabled look without the pointer, against
        // which the hovered tile and the restored view are compared.
        const QImage enabled = dialog.grab().toImage();
        // Rows 14 to 84 of a tile hold the device drawing and rows 88 to 120 its title, so each
        // part is judged on its own.
        const int enabledIcon = DarkestIn(enabled, tablet, dialog, 14, 84);
        const int enabledTitle = DarkestIn(enabled, tablet, dialog, 88, 120);
        hover(web);
        EXPECT_NE(TileImage(dialog.grab().toImage(), web, dialog), TileImage(enabled, web, dialog))
            << "an enabled tile lights up under the pointer";
        // Takes the highlight off again, so that the next picture shows the disabled tiles without
        // a trace of it.
        unhover(web);

        QTest::mouseClick(dialog.Btn_Cancel, Qt::LeftButton);
        ASSERT_TRUE(dialog.IsTemplateView());
        ASSERT_FALSE(tablet.isEnabled());
        const QImage disabled = dialog.grab().toImage();
        Shot(dialog, "new-project-template-view-tiles");
        const int disabledIcon = DarkestIn(disabled, tablet, dialog, 14, 84);
        const int disabledTitle = DarkestIn(disabled, tablet, dialog, 88, 120);
        // The darkest pixel decides: enabled parts must contain something below 128, while
        // disabled ones must stay above 160 throughout. The gap between the limits leaves room for
        // smoothed edges.
        EXPECT_LT(enabledIcon, 0x80);
        EXPECT_LT(enabledTitle, 0x80);
        EXPECT_GT(disabledIcon, 0xA0) << "the device drawing is greyed";
        EXPECT_GT(disabledTitle, 0xA0) << "the title is greyed";
        hover(web);
        EXPECT_EQ(TileImage(dialog.grab().toImage(), web, dialog), TileImage(disabled, web, dialog))
            << "a disabled tile does not light up under the pointer";
        unhover(web);
        EXPECT_EQ(tablet.cursor().shape(), Qt::ArrowCursor);

        QTest::mouseClick(dialog.Btn_Cancel, Qt::LeftButton);
        // Compared pixel by pixel with the first picture, so any fading left behind after the
        // tiles are enabled again would show.
        EXPECT_EQ(TileImage(dialog.grab().toImage(), tablet, dialog), TileImage(enabled, tablet, dialog))
            << "back in the new-project view the tiles look as before";
        EXPECT_EQ(tablet.cursor().shape(), Qt::PointingHandCursor);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // The script above runs inside this call, so the count can be checked as soon as it returns.
    window->ShowNewProjectDialog(TVellProjectType::ptPersonalProject);
    EXPECT_EQ(scripted, 1);
}
