// The user's own component libraries through the real main window: a
// selection added to a library shows in the "My libraries" tab, goes onto
// another page as an editable copy, and the library survives the manager's
// rename, export and import and a restart of the program.
#include "ProgramWindowFixture.h"
#include "RealWindowFixture.h"
#include "model/cloud/TCloudTestSupport.h"
#include "ui/accounts/UUserManager.h"
#include "ui/accounts/UUserProfile.h"
#include "MainWindowProbe.h"

#include "app/UMainLibraryButtonBar.h"
#include "app/UMainUserLibs.h"
#include "base/options/UAppFolders.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/controls/TQXListBox.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "model/history/TUndoManager.h"
#include "ui/userlibs/FormAddComToLibDlg.h"
#include "ui/userlibs/FormAddLibDlg.h"
#include "ui/userlibs/FormUserLibManagerDlg.h"
#include "ui/userlibs/FrameUserLibItem.h"
#include "ui/userlibs/FrameUserLibs.h"
#include "ui/userlibs/UUserLibImportOverlay.h"
#include "base/texts/UMessageID.h"
#include "ui/editor/UVellPageWorker.h"
#include "platform/fmx/TControl.h"
#include <QLabel>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDrag>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QLabel>
#include <QMenu>

namespace {

// Every test starts without libraries, as a new user would. Libraries
// belong to an account: a user of a running service is signed in before the
// window is made, as the program does at its start for a remembered user.
struct TNoLibraries {
    TNoLibraries()
    {
        GetUserLibManager().Clear();
        QDir(GetUserLibsFolder()).removeRecursively();
        TProgramWindowTest::RememberUser(Cloud.Token);
        GetUserManager().AutoLoginUser();
    }
    ~TNoLibraries()
    {
        GetUserLibManager().Clear();
        FreeUserManager();
        QFile::remove(TUserProfile().GetFileName());
    }
    CloudTest::TCloudService Cloud;
};

class MainWindowUserLibsTest : private TNoLibraries, public TRealWindowTest {
protected:
    MainWindowUserLibsTest() : TRealWindowTest(QSize(1200, 760))
    {
        home = OpenFixturePage(QStringLiteral("Home"));
        window->SetDialogRunner([this](QDialog& dialog) { return Answer(dialog); });
    }

    // Each dialog is answered by the step the test set for its kind.
    int Answer(QDialog& dialog)
    {
        dialog.show();
        if (auto* add = dynamic_cast<TFrm_AddComToLibDlg*>(&dialog); add && onAdd)
            onAdd(*add);
        else if (auto* info = dynamic_cast<TFrm_AddLibDlg*>(&dialog); info && onInfo)
            onInfo(*info);
        else if (auto* manager = dynamic_cast<TFrm_UserLibManagerDlg*>(&dialog); manager && onManager)
            onManager(*manager);
        if (dialog.isVisible() || dialog.result() == 0)
            dialog.done(mrOk);
        return dialog.result();
    }

    TVellRootGroup& Root() const { return *window->PageWorker()->RootGroup(); }
    TFrame_UserLibs* Panel() const
    {
        auto* libs = dynamic_cast<TMainUserLibs*>(window->findChild<QObject*>(QStringLiteral("MainUserLibs")));
        return libs ? libs->Panel() : nullptr;
    }

    void SelectTwo()
    {
        const QList<TVellComponent*> items = Root().Items();
        ASSERT_GE(items.size(), 2);
        Root().SelOneItem(items[0]);
        Root().AddComToSelItems(items[1]);
        Root().SelCurrentItems();
        window->ActionListUpdate();
    }

    // The selection goes into a new library named as given.
    void AddSelectionToNewLibrary(const QString& libName, const QString& entryName)
    {
        SelectTwo();
        QAction* add = window->Action("Act_AddComToUserlib");
        ASSERT_TRUE(add->isEnabled()) << "available with a selection";
        onAdd = [&](TFrm_AddComToLibDlg& dialog) {
            EXPECT_TRUE(dialog.Edt_AddUserLibName->isVisibleTo(&dialog)) << "no library yet: a new one is named";
            dialog.Edt_Name->setText(entryName);
            QTest::keyClicks(dialog.Edt_AddUserLibName, libName);
            addDialogShot = dialog.grab().toImage();
        };
        add->trigger();
    }

    void ShowLibrariesTab()
    {
        QTest::mouseClick(TMainWindowProbe::LibsButtonBar(*window)->LibButton(TLibType::LtUserLibs), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    TVellPage* home = nullptr;
    std::function<void(TFrm_AddComToLibDlg&)> onAdd;
    std::function<void(TFrm_AddLibDlg&)> onInfo;
    std::function<void(TFrm_UserLibManagerDlg&)> onManager;
    QImage addDialogShot;
};

TEST_F(MainWindowUserLibsTest, ASelectionAddedToALibraryIsDraggedOntoAnotherPageAsACopy)
{
    // B1 (blue) and G1 (a red border in a group) are the two selected.
    EXPECT_TRUE(window->findChild<QMenu*>(QStringLiteral("Pop_coms"))->actions().contains(window->Action("Act_AddComToUserlib")))
        << "the selection's context menu offers it";
    Root().SelNone(false);
    window->ActionListUpdate();
    EXPECT_FALSE(window->Action("Act_AddComToUserlib")->isEnabled()) << "nothing selected";

    AddSelectionToNewLibrary(QStringLiteral("Widgets"), QStringLiteral("Two borders"));
    ShowLibrariesTab();
    TFrame_UserLibs* panel = Panel();
    ASSERT_TRUE(panel->isVisible());
    ASSERT_EQ(panel->Lists().size(), 1u);
    TQXListBox* list = panel->CurrentListBox();
    ASSERT_NE(list, nullptr) << "the library just added to is open";
    ASSERT_EQ(list->count(), 1);
    QListWidgetItem* cell = list->item(0);
    EXPECT_EQ(cell->text(), QStringLiteral("Two borders"));
    TVellUserLibComAsset* asset = TFrame_UserLibs::ItemAsset(GetUserLibManager(), cell);
    ASSERT_NE(asset, nullptr);
    // The saved thumbnail is a picture of the two borders: it holds their colours.
    const QImage thumb(asset->ThumbFile());
    ASSERT_FALSE(thumb.isNull());
    EXPECT_GT(TestSupport::MatchingCount(thumb, thumb.rect(), [](QRgb c) { return qAlpha(c) > 200 && qBlue(c) > 200 && qRed(c) < 60; }), 10);
    EXPECT_GT(TestSupport::MatchingCount(thumb, thumb.rect(), [](QRgb c) { return qAlpha(c) > 200 && qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }), 10);
    TestSupport::SaveImageForReview(thumb, QStringLiteral("userlibs_item_thumbnail"));
    const QImage panelShot = panel->grab().toImage();
    TestSupport::SaveImageForReview(panelShot, QStringLiteral("userlibs_panel_one_item"));
    // The cell shows that thumbnail: the blue border is drawn inside it.
    const QRect cellArea(list->viewport()->mapTo(panel, list->visualItemRect(cell).topLeft()), list->visualItemRect(cell).size());
    EXPECT_GT(TestSupport::MatchingCount(panelShot, cellArea, [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 120 && qGreen(c) < 120; }), 5);

    // Onto another page, where the pointer lets go.
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* other = document.AddPage(document.MainModule(), QStringLiteral("Other"));
    Tree()->LoadProject(true);
    Tree()->OpenPage(other);
    ASSERT_EQ(window->PageWorker()->CurrentPage(), other);
    const int before = int(Root().Items().size());
    QWidget* viewport = window->WorkScrollArea()->viewport();
    // Near the page's top left, so that the pair fits on the page there.
    const QPoint dropAt = viewport->mapFromGlobal(Root().LocalToScreen(QPointF(30, 30))).toPoint();
    list->SetDragRunner([&](QDrag& drag) {
        QDragEnterEvent enter(dropAt, Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        ASSERT_TRUE(enter.isAccepted()) << "the page takes library components";
        QDropEvent drop(QPointF(dropAt), Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
    });
    const QPoint press = list->visualItemRect(cell).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, press);
    QTest::mouseMove(list->viewport(), press + QPoint(12, 12));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, press + QPoint(12, 12));

    ASSERT_EQ(int(Root().Items().size()), before + 2);
    const QList<TVellComponent*> made = Root().SelItems();
    ASSERT_EQ(made.size(), 2);
    for (TVellComponent* com : made) {
        EXPECT_NE(com->ID(), QStringLiteral("B1")) << "a copy gets ids of its own";
        EXPECT_NE(com->ID(), QStringLiteral("B2"));
        EXPECT_NE(com->ID(), QStringLiteral("G1"));
    }
    QPointF topLeft(1e9, 1e9);
    for (TVellComponent* com : made) {
        const QPointF corner = com->LocalToScreen(QPointF(0, 0));
        topLeft = QPointF(qMin(topLeft.x(), corner.x()), qMin(topLeft.y(), corner.y()));
    }
    EXPECT_LE((topLeft - QPointF(viewport->mapToGlobal(dropAt))).manhattanLength(), 2)
        << "the copy's top left corner is where the drag was let go";
    ASSERT_TRUE(window->PageWorker()->UndoManager()->CanUndo());
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(int(Root().Items().size()), before) << "one undo takes both back";
}

// After a drag onto the page the dragged cell shows as selected, and nothing
// else of the list changes: the drag loop swallows the release, and the
// pointer moving on must not draw a selection band across the list.
TEST_F(MainWindowUserLibsTest, AfterADragOntoThePageOnlyTheDraggedCellIsHighlighted)
{
    AddSelectionToNewLibrary(QStringLiteral("Widgets"), QStringLiteral("Pair"));
    ShowLibrariesTab();
    TQXListBox* list = Panel()->CurrentListBox();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    QWidget* cells = list->viewport();
    const QRect cell = list->visualItemRect(list->item(0));
    ASSERT_GT(cells->width(), cell.right() + 40) << "room beside the cell";
    const QPoint press = cell.center();
    QTest::mousePress(cells, Qt::LeftButton, {}, press);
    QCoreApplication::processEvents();
    const QImage pressed = cells->grab().toImage();

    QWidget* page = window->WorkScrollArea()->viewport();
    const QPoint dropAt = page->mapFromGlobal(Root().LocalToScreen(QPointF(30, 30))).toPoint();
    const int before = int(Root().Items().size());
    list->SetDragRunner([&](QDrag& drag) {
        QDragEnterEvent enter(dropAt, Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &enter);
        QDropEvent drop(QPointF(dropAt), Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &drop);
    });
    QTest::mouseMove(cells, press + QPoint(12, 12));
    ASSERT_EQ(int(Root().Items().size()), before + 2) << "the pair was dropped";
    // No release reaches the list; the pointer passes over it to the right.
    for (int x : {cell.right() + 10, cells->width() - 2})
        QTest::mouseMove(cells, QPoint(x, cell.bottom() + 30));
    QCoreApplication::processEvents();
    const QImage after = cells->grab().toImage();
    TestSupport::SaveImageForReview(after, QStringLiteral("userlibs_after_drag"));

    ASSERT_EQ(after.size(), pressed.size());
    int changedOutside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            changedOutside += !cell.contains(x, y) && after.pixel(x, y) != pressed.pixel(x, y);
    EXPECT_EQ(changedOutside, 0) << "the list beside and below the cell is as it was";
    const auto highlight = [](QRgb c) { return qAbs(qRed(c) - 0x41) < 40 && qAbs(qGreen(c) - 0xC7) < 40 && qAbs(qBlue(c) - 0xD6) < 40; };
    EXPECT_GT(TestSupport::MatchingCount(after, cell, highlight), 20) << "the dragged cell stays selected";
    EXPECT_TRUE(list->item(0)->isSelected());
    QTest::mouseRelease(cells, Qt::LeftButton, {}, QPoint(cells->width() - 2, cell.bottom() + 30));
}

TEST_F(MainWindowUserLibsTest, TheManagerRenamesExportsAndImportsAndARestartFindsItAll)
{
    AddSelectionToNewLibrary(QStringLiteral("Widgets"), QStringLiteral("Pair"));
    ShowLibrariesTab();
    const QString file = QDir(folder).filePath(QStringLiteral("exported.VKL"));
    saveDialog.Answer = file;
    openDialog.Answer = file;
    QImage managerShot;
    onInfo = [](TFrm_AddLibDlg& dialog) {
        dialog.Edt_Name->selectAll();
        QTest::keyClicks(dialog.Edt_Name, QStringLiteral("Forms & cards"));
    };
    onManager = [&](TFrm_UserLibManagerDlg& dialog) {
        ASSERT_EQ(dialog.Rows().size(), 1u);
        QTest::mouseClick(dialog.Rows()[0]->Btn_Edit, Qt::LeftButton);
        EXPECT_EQ(dialog.Rows()[0]->Lab_Name->text(), QStringLiteral("Forms & cards"));
        QTest::mouseClick(dialog.Rows()[0]->Btn_Export, Qt::LeftButton);
        EXPECT_TRUE(QFileInfo(file).isFile());
        QTest::mouseClick(dialog.Btn_Import, Qt::LeftButton);
        ASSERT_EQ(dialog.Rows().size(), 2u) << "the imported library is listed";
        EXPECT_EQ(dialog.Rows()[1]->Lab_Name->text(), QStringLiteral("Forms & cards"));
        dialog.resize(550, 605);
        QCoreApplication::processEvents();
        managerShot = dialog.grab().toImage();
        // Both rows show on their grey panels.
        for (TFrame_UserLibItem* row : dialog.Rows()) {
            ASSERT_TRUE(row->isVisible());
            const QRect area(row->mapTo(&dialog, QPoint(0, 0)), row->size());
            EXPECT_GT(TestSupport::MatchingCount(managerShot, area, [](QRgb c) { return c == qRgb(0xF0, 0xF0, 0xF0); }),
                      area.width() * area.height() / 3);
        }
        dialog.done(mrCancel);
    };
    QTest::mouseClick(Panel()->Btn_Manager, Qt::LeftButton);
    ASSERT_EQ(Panel()->Titles().size(), 2u) << "the panel shows both after the manager closed";
    for (QToolButton* title : Panel()->Titles())
        EXPECT_EQ(title->text(), QStringLiteral("Forms & cards"));
    TestSupport::SaveImageForReview(managerShot, QStringLiteral("userlibs_manager_dialog"));
    TestSupport::SaveImageForReview(addDialogShot, QStringLiteral("userlibs_add_dialog"));

    // A search over both libraries finds the item twice.
    QTest::keyClicks(Panel()->Edt_SearchComs, QStringLiteral("pai"));
    EXPECT_EQ(Panel()->SearchResults()->count(), 2);
    TestSupport::SaveImageForReview(Panel()->grab().toImage(), QStringLiteral("userlibs_panel_search"));
    Panel()->Edt_SearchComs->clear();

    // The program starts again on the same data folder.
    window.reset();
    GetUserLibManager().Clear();
    window = std::make_unique<TFrm_Main>(std::make_shared<TMainPanelFactory>());
    AnswerDialogsWithOk(*window);
    window->show();
    ShowLibrariesTab();
    ASSERT_EQ(Panel()->Titles().size(), 2u);
    for (TQXListBox* list : Panel()->Lists()) {
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Pair"));
    }
}

// Opens a menu of the panel without blocking and clicks one of its entries.
void ClickMenuEntry(QMenu& menu, const char* name)
{
    menu.popup(QPoint(0, 0));
    QAction* action = menu.findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
    QCoreApplication::processEvents();
}

QString PictureFile(const QString& folder, const QString& name, QColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QDir(folder).filePath(name);
    image.save(path);
    return path;
}

TEST_F(MainWindowUserLibsTest, PicturesChosenByTheUserBecomeComponentsOfTheOpenLibrary)
{
    const auto Veil = [this] { return window->findChild<QWidget*>(QStringLiteral("UserLibImportOverlay")); };
    AddSelectionToNewLibrary(QStringLiteral("Pictures"), QStringLiteral("Pair"));
    ShowLibrariesTab();
    TFrame_UserLibs* panel = Panel();
    ASSERT_EQ(panel->CurrentListBox()->count(), 1);

    // More than a hundred at once: told so, nothing taken.
    for (int i = 0; i < 101; ++i)
        openDialog.Answers << QDir(folder).filePath(QStringLiteral("p%1.png").arg(i));
    ClickMenuEntry(*panel->Pop_UserLib, "MenuItem_ImportImages");
    ASSERT_FALSE(alerts.Messages.isEmpty());
    EXPECT_EQ(alerts.Messages.last().Text, MessageText(TVellMessageID::msgUserLibImportMaxPicturesHint));
    EXPECT_EQ(panel->CurrentListBox()->count(), 1);

    openDialog.Answers = {PictureFile(folder, QStringLiteral("Sunset.png"), QColor(250, 120, 0)),
                          PictureFile(folder, QStringLiteral("Sea.png"), QColor(0, 90, 250))};
    // The veil tells which picture is being taken while the import runs.
    QString veilTitle;
    QImage veilShot;
    QTimer::singleShot(0, window.get(), [&] {
        if (auto* veil = dynamic_cast<TUserLibImportOverlay*>(Veil())) {
            veilTitle = veil->Title()->text() + QLatin1Char('|') + veil->Detail()->text();
            veilShot = window->grab().toImage();
        }
    });
    const int alertsBefore = int(alerts.Messages.size());
    ClickMenuEntry(*panel->Pop_UserLib, "MenuItem_ImportImages");
    EXPECT_EQ(int(alerts.Messages.size()), alertsBefore) << "no message for an import that went well";
    EXPECT_EQ(veilTitle, QStringLiteral("2 image(s)|Importing the 1th image..."));
    EXPECT_EQ(Veil(), nullptr) << "the veil is gone afterwards";
    TestSupport::SaveImageForReview(veilShot, QStringLiteral("userlibs_picture_import_veil"));

    TQXListBox* list = Panel()->CurrentListBox();
    ASSERT_NE(list, nullptr) << "the library is shown open again";
    ASSERT_EQ(list->count(), 3);
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    EXPECT_TRUE(names.contains(QStringLiteral("Sunset")) && names.contains(QStringLiteral("Sea"))) << names.join(',').toStdString();
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() != QStringLiteral("Sea"))
            continue;
        TVellUserLibComAsset* sea = TFrame_UserLibs::ItemAsset(GetUserLibManager(), list->item(i));
        ASSERT_NE(sea, nullptr);
        const QImage seaThumb(sea->ThumbFile());
        EXPECT_GT(TestSupport::MatchingCount(seaThumb, seaThumb.rect(),
                                             [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 40; }), 100)
            << "its thumbnail is the picture";
        // On the page it is a picture component again, from the library's copy.
        auto* libs = dynamic_cast<TMainUserLibs*>(window->findChild<QObject*>(QStringLiteral("MainUserLibs")));
        ASSERT_NE(libs, nullptr);
        const QList<TVellComponent*> made = libs->InsertAsset(*sea, std::nullopt);
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(made[0]->TypeID(), QStringLiteral("Image"));
    }
    EXPECT_TRUE(TestSupport::ReadAll(QDir(folder).filePath(QStringLiteral("Sea.png"))).size() > 0) << "the chosen file stays";
}

TEST_F(MainWindowUserLibsTest, ACellIsRenamedInPlaceAndAPressReadiesTheCanvasForADrop)
{
    AddSelectionToNewLibrary(QStringLiteral("Widgets"), QStringLiteral("Pair"));
    ShowLibrariesTab();
    TQXListBox* list = Panel()->CurrentListBox();
    ASSERT_NE(list, nullptr);
    QListWidgetItem* cell = list->item(0);
    const QString oldId = TFrame_UserLibs::ItemAsset(GetUserLibManager(), cell)->Info.ID;
    const QPoint at = list->visualItemRect(cell).center();

    // A press shows the canvas's top layer; a release on the spot hides it.
    Fmx::TControl* layer = window->PageWorker()->TopLayer();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(layer->Visible()) << "ready for a drop";
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at + QPoint(2, 2));
    EXPECT_FALSE(layer->Visible());
    // A drag let go outside the page hides it too, though the drag loop
    // swallows the release.
    bool dragged = false;
    list->SetDragRunner([&](QDrag&) { dragged = true; EXPECT_TRUE(layer->Visible()); });
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseMove(list->viewport(), at + QPoint(20, 20));
    EXPECT_TRUE(dragged);
    EXPECT_FALSE(layer->Visible());

    // F2 opens the name under the thumbnail for typing; Enter keeps it.
    list->setCurrentItem(cell);
    cell->setSelected(true);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "an editor over the cell";
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("Pair"));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Login pair"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    TQXListBox* after = Panel()->CurrentListBox();
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->count(), 1);
    EXPECT_EQ(after->item(0)->text(), QStringLiteral("Login pair"));
    TVellUserLibComAsset* renamed = TFrame_UserLibs::ItemAsset(GetUserLibManager(), after->item(0));
    ASSERT_NE(renamed, nullptr);
    EXPECT_NE(renamed->Info.ID, oldId) << "a rename is a new identity";
    // Put on the page, its first component carries the new name (the page
    // reads a caption from its own child element, not from an attribute).
    auto* libs = dynamic_cast<TMainUserLibs*>(window->findChild<QObject*>(QStringLiteral("MainUserLibs")));
    ASSERT_NE(libs, nullptr);
    const QList<TVellComponent*> made = libs->InsertAsset(*renamed, std::nullopt);
    ASSERT_FALSE(made.isEmpty());
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), [](TVellComponent* com) { return com->Caption() == QStringLiteral("Login pair"); }))
        << made[0]->Caption().toStdString();
}

} // namespace

// The libraries go by name until the user moves one with the manager's
// arrows; from then on the order chosen stays: through a rename, a new
// library (which goes at the end), the panel and a restart of the program.
TEST_F(MainWindowUserLibsTest, TheOrderChosenWithTheManagersArrowsStays)
{
    ShowLibrariesTab();
    ASSERT_NE(Panel(), nullptr);
    QString nextName;
    onInfo = [&nextName](TFrm_AddLibDlg& dialog) {
        dialog.Edt_Name->selectAll();
        QTest::keyClicks(dialog.Edt_Name, nextName);
    };
    const auto rowNames = [](const TFrm_UserLibManagerDlg& dialog) {
        QStringList names;
        for (const TFrame_UserLibItem* row : dialog.Rows())
            names << row->Lab_Name->text();
        return names;
    };
    const QStringList chosen{"Gamma", "Zeta", "Beta", "Delta"};
    onManager = [&](TFrm_UserLibManagerDlg& dialog) {
        for (const char* name : {"Gamma", "Alpha", "Beta"}) {
            nextName = QString::fromLatin1(name);
            QTest::mouseClick(dialog.Btn_New, Qt::LeftButton);
        }
        ASSERT_EQ(rowNames(dialog), (QStringList{"Alpha", "Beta", "Gamma"})) << "by name before any move";
        // The arrow pressed is still inside its click while the rows are
        // built again: freeing it there crashed the program now and then.
        const QPointer<QToolButton> pressed = dialog.Rows()[2]->Btn_MoveUp;
        QTest::mouseClick(pressed, Qt::LeftButton);
        EXPECT_TRUE(pressed) << "the arrow pressed was freed inside its own click";
        QTest::mouseClick(dialog.Rows()[1]->Btn_MoveUp, Qt::LeftButton);
        ASSERT_EQ(rowNames(dialog), (QStringList{"Gamma", "Alpha", "Beta"}));
        nextName = QStringLiteral("Zeta");
        QTest::mouseClick(dialog.Rows()[1]->Btn_Edit, Qt::LeftButton);
        EXPECT_EQ(rowNames(dialog), (QStringList{"Gamma", "Zeta", "Beta"})) << "a rename keeps the place";
        nextName = QStringLiteral("Delta");
        QTest::mouseClick(dialog.Btn_New, Qt::LeftButton);
        EXPECT_EQ(rowNames(dialog), chosen) << "a new library goes at the end";
        dialog.done(mrCancel);
    };
    QTest::mouseClick(Panel()->Btn_Manager, Qt::LeftButton);
    const auto panelNames = [this] {
        QStringList names;
        for (QToolButton* title : Panel()->Titles())
            names << title->text();
        return names;
    };
    EXPECT_EQ(panelNames(), chosen);

    // The program starts again on the same data folder.
    window.reset();
    GetUserLibManager().Clear();
    window = std::make_unique<TFrm_Main>(std::make_shared<TMainPanelFactory>());
    AnswerDialogsWithOk(*window);
    window->SetDialogRunner([this](QDialog& dialog) { return Answer(dialog); });
    window->show();
    ShowLibrariesTab();
    EXPECT_EQ(panelNames(), chosen) << "after a restart";
    onManager = [&](TFrm_UserLibManagerDlg& dialog) {
        EXPECT_EQ(rowNames(dialog), chosen) << "in the manager after a restart";
        dialog.done(mrCancel);
    };
    QTest::mouseClick(Panel()->Btn_Manager, Qt::LeftButton);
}
