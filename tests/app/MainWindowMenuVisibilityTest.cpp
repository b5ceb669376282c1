// Which of the selection's commands the menus draw at all: "Import image"
// for a picture component, Crop and Slice for an image showing a picture of
// its own (not one shared by a repeater's cells), "Fit picture" for a
// picture that can be fitted (greyed while it shows none), "Convert to
// repeater" where the selection can be repeated, "Add to my library" for any
// selection; and File > Export's "Export to VD file" only in a team project.
// Selections are made with the mouse, menus opened as the desktop opens them.
#include "ProgramPageWindowFixture.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "base/utils/UGlobalTypes.h"
#include "model/components/core/UVellTypes.h"
#include "model/document/UProjectManager.h"
#include "ui/editor/UPageSelection.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTest>

#include <string>

namespace MenuVisibilityTests {

const QStringList SelectionEntries = {"Act_ImageComInsertPicture", "Act_AddComToUserlib", "Act_CropImage",
                                      "Act_BreakImage",            "Mu_Sp_ImageComFit",   "Act_TranstoRepeater"};

// The entries a shown menu draws, in order: a separator as "-", a submenu
// by its menu's name, a greyed entry with a leading "~". Qt gives an entry
// it does not draw an empty rectangle.
QStringList Drawn(QMenu& menu)
{
    QStringList drawn;
    for (QAction* action : menu.actions()) {
        if (menu.actionGeometry(action).isEmpty())
            continue;
        const QString name = action->isSeparator() ? QStringLiteral("-")
                             : action->menu()      ? action->menu()->objectName()
                                                   : action->objectName();
        drawn << (action->isSeparator() || action->isEnabled() ? name : QLatin1Char('~') + name);
    }
    return drawn;
}

// Those of `names` among the drawn entries, sorted, in one line.
std::string Among(const QStringList& drawn, const QStringList& names)
{
    QStringList found;
    for (const QString& entry : drawn)
        if (names.contains(entry.startsWith(QLatin1Char('~')) ? entry.mid(1) : entry))
            found << entry;
    found.sort();
    return found.join(QLatin1Char(' ')).toStdString();
}

// A separator that would stand first, last or next to another one.
bool HasStraySeparator(const QStringList& drawn)
{
    for (int i = 0; i < drawn.size(); ++i)
        if (drawn[i] == "-" && (i == 0 || i == drawn.size() - 1 || drawn[i - 1] == "-"))
            return true;
    return false;
}

class MainWindowMenuVisibilityTest : public TProgramPageWindowTest {
protected:
    MainWindowMenuVisibilityTest() : TProgramPageWindowTest(QSize(1200, 760), QSize(1000, 640))
    {
        // The component menu shows as the desktop shows it and is read there.
        window->SetPopupRunner([this](QMenu& menu, const QPoint& at) {
            menu.popup(at);
            QApplication::processEvents();
            shown[menu.objectName()] = Drawn(menu);
            menu.hide();
            QApplication::processEvents();
        });
    }

    void RightClick(const TVellComponent& com)
    {
        const QPoint at = OnHost(com);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Host().mapToGlobal(at));
        QApplication::sendEvent(&Host(), &event);
        QApplication::processEvents();
    }
    // A menu of the menu bar opened with a click and read while it shows.
    QStringList OpenFromMenuBar(const char* name, const char* submenu = nullptr)
    {
        QMenuBar* bar = window->menuBar();
        auto* menu = window->findChild<QMenu*>(QString::fromLatin1(name));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        EXPECT_TRUE(menu->isVisible()) << name;
        QMenu* read = menu;
        if (submenu) {
            read = window->findChild<QMenu*>(QString::fromLatin1(submenu));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(read->menuAction()).center());
            EXPECT_TRUE(QTest::qWaitFor([&] { return read->isVisible(); }, 2000)) << submenu;
        }
        const QStringList drawn = Drawn(*read);
        for (QMenu* open : {read, menu})
            if (open->isVisible())
                QTest::keyClick(open, Qt::Key_Escape);
        QApplication::processEvents();
        return drawn;
    }
    // An image showing a picture of its own, saved in the test's folder.
    TVellImage* PictureImage(QPointF at)
    {
        auto* image = dynamic_cast<TVellImage*>(Drop("Image", at));
        QImage picture(80, 60, QImage::Format_ARGB32);
        picture.fill(0xFF3366CC);
        const QString path = folder + QStringLiteral("/blue.png");
        picture.save(path);
        image->SetURL(path);
        image->SetBounds(at.x(), at.y(), 160, 120);
        return image;
    }

    QMap<QString, QStringList> shown;
};

TEST_F(MainWindowMenuVisibilityTest, TheMenusDrawOnlyTheEntriesTheSelectionCanUse)
{
    FillRows(QPointF(20, 20), 10);
    TVellImage* picture = PictureImage(QPointF(40, 220));
    TVellComponent* empty = Drop("Image", QPointF(240, 220));
    TVellImage* repeated = PictureImage(QPointF(440, 220));
    TVellComponent* cover = Drop("CoverFlow", QPointF(660, 220));
    TVellComponent* shape = Drop("Shape", QPointF(40, 460));
    TVellComponent* label = Drop("Label", QPointF(240, 460));
    ASSERT_TRUE(picture && empty && repeated && cover && shape && label);
    ASSERT_TRUE(picture->IsLoadImage());
    ASSERT_FALSE(dynamic_cast<TVellImage*>(empty)->IsLoadImage());
    // The second picture becomes a repeater's cell content.
    Click(OnHost(Root(), QPointF(900, 600)));
    Click(OnHost(*repeated));
    ASSERT_EQ(Root().SelItems(), QList<TVellComponent*>{repeated});
    window->Action(QStringLiteral("Act_TranstoRepeater"))->trigger();
    auto* repeater = dynamic_cast<TVellRepeater*>(Root().GetSelOneItem());
    ASSERT_NE(repeater, nullptr);
    ASSERT_FALSE(repeater->Cells().isEmpty());
    auto* inCell = dynamic_cast<TVellImage*>(repeater->Cells().first()->Items().value(0));
    ASSERT_NE(inCell, nullptr);
    ASSERT_TRUE(inCell->IsLoadImage());
    ASSERT_FALSE(inCell->RepeatID().isEmpty());

    const struct {
        const char* Name;
        QList<TVellComponent*> Clicked; // the first clicked, the others added with Shift
        const char* Drawn;              // of SelectionEntries, sorted, "~" when greyed
    } cases[] = {
            {"an image showing a picture", {picture},
             "Act_AddComToUserlib Act_BreakImage Act_CropImage Act_ImageComInsertPicture Act_TranstoRepeater "
             "Mu_Sp_ImageComFit"},
            {"an image without a picture", {empty},
             "Act_AddComToUserlib Act_ImageComInsertPicture Act_TranstoRepeater ~Mu_Sp_ImageComFit"},
            {"a picture in a repeater's cell", {inCell},
             "Act_AddComToUserlib Act_ImageComInsertPicture Mu_Sp_ImageComFit"},
            {"a cover flow", {cover}, "Act_AddComToUserlib Act_ImageComInsertPicture Act_TranstoRepeater"},
            {"a shape", {shape}, "Act_AddComToUserlib Act_TranstoRepeater"},
            {"a label", {label}, "Act_AddComToUserlib Act_TranstoRepeater"},
            {"a picture, a shape and a label", {picture, shape, label}, "Act_AddComToUserlib Act_TranstoRepeater"},
    };
    for (const auto& c : cases) {
        while (Worker().Selection().LeaveInnermost()) {
        }
        Click(OnHost(Root(), QPointF(900, 600)));
        ASSERT_TRUE(Root().SelItems().isEmpty()) << c.Name;
        if (c.Clicked.first() == inCell) {
            SelectInside(*inCell);
        } else {
            for (int i = 0; i < c.Clicked.size(); ++i)
                Click(OnHost(*c.Clicked[i]), i == 0 ? Qt::NoModifier : Qt::ShiftModifier);
        }
        ASSERT_EQ(Worker().ActiveGroup()->SelItems().size(), c.Clicked.size()) << c.Name;

        shown.clear();
        RightClick(*c.Clicked.first());
        ASSERT_TRUE(shown.contains("Pop_coms")) << c.Name;
        const QStringList drawn = shown.value("Pop_coms");
        EXPECT_EQ(Among(drawn, SelectionEntries), c.Drawn) << c.Name << ": " << drawn.join(' ').toStdString();
        EXPECT_FALSE(HasStraySeparator(drawn)) << c.Name << ": " << drawn.join(' ').toStdString();

        const QStringList edit = OpenFromMenuBar("Mu_Edit");
        const bool repeatable = QString::fromLatin1(c.Drawn).contains(QStringLiteral("Act_TranstoRepeater"));
        EXPECT_EQ(Among(edit, {"Act_TranstoRepeater"}), repeatable ? "Act_TranstoRepeater" : "")
                << c.Name << ": " << edit.join(' ').toStdString();
        EXPECT_FALSE(HasStraySeparator(edit)) << c.Name;
    }
    // Nothing selected: the Edit menu has nothing to convert.
    while (Worker().Selection().LeaveInnermost()) {
    }
    Click(OnHost(Root(), QPointF(900, 600)));
    ASSERT_TRUE(Root().SelItems().isEmpty());
    const QStringList edit = OpenFromMenuBar("Mu_Edit");
    EXPECT_EQ(Among(edit, SelectionEntries), "") << edit.join(' ').toStdString();
}

// A personal project has no team copy to export; a team project offers it.
TEST_F(MainWindowMenuVisibilityTest, ExportToVDFileIsDrawnOnlyInATeamProject)
{
    const QStringList personal = OpenFromMenuBar("Mu_File", "Mu_Export");
    EXPECT_TRUE(personal.contains("Act_ExportHtml")) << personal.join(' ').toStdString();
    EXPECT_FALSE(personal.join(' ').contains("Act_EnterpriseExportVD")) << personal.join(' ').toStdString();
    EXPECT_FALSE(HasStraySeparator(personal));

    const TVellProjectType type = CurrentProjectType();
    const auto restore = qScopeGuard([type] { SetCurrentProjectType(type); });
    TVellProjectParams params;
    params.FProjectTitle = QStringLiteral("Shop");
    window->DoCreateNewProject(params, false, TVellProjectType::ptTeamProject);
    ASSERT_TRUE(window->ProjectManager() && window->ProjectManager()->IsTeamProject());
    QApplication::processEvents();
    const QStringList team = OpenFromMenuBar("Mu_File", "Mu_Export");
    EXPECT_TRUE(team.contains("Act_EnterpriseExportVD")) << team.join(' ').toStdString();
    EXPECT_FALSE(HasStraySeparator(team));
}

} // namespace MenuVisibilityTests
