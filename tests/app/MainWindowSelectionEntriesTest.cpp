// The Edit menu's and the component menu's entries that follow what is
// selected on a page of thirty components with a master instance among
// them: "Copy image" and "Save as picture" are left out without a
// selection; "Set as master" and "Break away from master" take one place;
// and under a modal dialog whose work changes the selection the commands
// keep their state until it closes. Selections are made with the mouse and
// the menus opened with clicks.
#include "ProgramPageWindowFixture.h"

#include "app/FormTextSearchAndReplace.h"
#include "model/components/core/UVellMaster.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <ostream>

namespace {

// How an entry looks in a menu while the menu shows.
struct TShownEntry {
    bool Shown = false;
    bool Enabled = false;
    bool operator==(const TShownEntry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TShownEntry& entry)
{
    return out << (entry.Shown ? (entry.Enabled ? "shown" : "shown greyed") : "left out");
}

constexpr TShownEntry Offered{true, true};
constexpr TShownEntry Greyed{true, false};
constexpr TShownEntry LeftOut{false, false};

class MainWindowSelectionEntriesTest : public TProgramPageWindowTest {
protected:
    MainWindowSelectionEntriesTest() : TProgramPageWindowTest(QSize(1200, 760), QSize(1000, 640))
    {
        // The component menu really shows; it is read, then closed.
        window->SetPopupRunner([this](QMenu& menu, const QPoint& at) {
            shownMenu = menu.objectName();
            menu.popup(at);
            QApplication::processEvents();
            for (const QString& name : watched)
                comMenu[name] = EntryIn(menu, name);
            menu.hide();
        });
    }

    // The page: thirty components in rows, a timer, and a shape made into
    // a master, whose instance stands where the shape stood.
    void FillPage()
    {
        FillRows(QPointF(20, 20), 30);
        button = Root().Items().at(0);
        label = Root().Items().at(1);
        timer = Drop("Timer", QPointF(700, 40));
        TVellComponent* shape = Drop("Shape", QPointF(700, 300));
        ASSERT_TRUE(timer && shape);
        Click(OnHost(*shape));
        window->Action(QStringLiteral("Act_Master"))->trigger();
        for (TVellComponent* com : Root().Items())
            if (dynamic_cast<TVellMaster*>(com))
                instance = com;
        ASSERT_NE(instance, nullptr);
        ASSERT_EQ(Root().Items().size(), 32);
    }

    // A click on an empty spot, then one on the first component and Shift
    // clicks on the others.
    void SelectWithMouse(const QList<TVellComponent*>& coms)
    {
        Click(OnHost(Root(), QPointF(900, 600)));
        ASSERT_TRUE(Root().SelItems().isEmpty());
        for (int i = 0; i < coms.size(); ++i)
            Click(OnHost(*coms[i]), i == 0 ? Qt::NoModifier : Qt::ShiftModifier);
        ASSERT_EQ(Root().SelItems().size(), coms.size());
        for (TVellComponent* com : coms)
            ASSERT_TRUE(Root().SelItems().contains(com));
    }

    static TShownEntry EntryIn(QMenu& menu, const QString& name)
    {
        for (QAction* action : menu.actions())
            if (action->objectName() == name)
                return {action->isVisible() && !menu.actionGeometry(action).isEmpty(), action->isEnabled()};
        return {};
    }

    QMenu& EditMenu() const { return *window->findChild<QMenu*>(QStringLiteral("Mu_Edit")); }

    // Opens the Edit menu from the menu bar with a click, reads the entries
    // and closes it with Escape.
    std::map<QString, TShownEntry> ReadEditMenu()
    {
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(EditMenu().menuAction()).center());
        EXPECT_TRUE(EditMenu().isVisible());
        std::map<QString, TShownEntry> entries;
        for (const QString& name : watched)
            entries[name] = EntryIn(EditMenu(), name);
        QTest::keyClick(&EditMenu(), Qt::Key_Escape);
        QApplication::processEvents();
        return entries;
    }

    // The menu event the desktop sends for a right click on the component.
    void RightClick(const TVellComponent& com)
    {
        shownMenu.clear();
        comMenu.clear();
        const QPoint at = OnHost(com);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Host().mapToGlobal(at));
        QApplication::sendEvent(&Host(), &event);
        QApplication::processEvents();
    }

    TVellComponent* button = nullptr;
    TVellComponent* label = nullptr;
    TVellComponent* timer = nullptr;
    TVellComponent* instance = nullptr;
    QStringList watched;
    QString shownMenu;
    std::map<QString, TShownEntry> comMenu;
};

// Without a selection there is nothing to copy or save as a picture: both
// entries are left out of the Edit menu rather than greyed. With one, they
// are there; "Copy image" stays greyed for a timer alone, which paints
// nothing.
TEST_F(MainWindowSelectionEntriesTest, PictureEntriesAreLeftOutWithoutASelection)
{
    FillPage();
    watched = {QStringLiteral("Act_CopyComToBitmap"), QStringLiteral("Act_SaveAsComsToImage")};
    const struct {
        const char* Name;
        std::function<QList<TVellComponent*>()> Selection;
        TShownEntry Copy;
        TShownEntry Save;
    } cases[] = {{"nothing", [] { return QList<TVellComponent*>(); }, LeftOut, LeftOut},
                 {"a button", [this] { return QList<TVellComponent*>{button}; }, Offered, Offered},
                 {"a timer alone", [this] { return QList<TVellComponent*>{timer}; }, Greyed, Offered},
                 {"the master instance", [this] { return QList<TVellComponent*>{instance}; }, Offered, Offered},
                 {"a button and a label", [this] { return QList<TVellComponent*>{button, label}; }, Offered, Offered}};
    for (const auto& c : cases) {
        const QList<TVellComponent*> selection = c.Selection();
        SelectWithMouse(selection);
        auto edit = ReadEditMenu();
        EXPECT_EQ(edit["Act_CopyComToBitmap"], c.Copy) << "Edit menu, " << c.Name;
        EXPECT_EQ(edit["Act_SaveAsComsToImage"], c.Save) << "Edit menu, " << c.Name;
        if (selection.isEmpty())
            continue;
        RightClick(*selection.first());
        ASSERT_EQ(shownMenu, "Pop_coms") << c.Name;
        EXPECT_EQ(comMenu["Act_CopyComToBitmap"], c.Copy) << "component menu, " << c.Name;
        EXPECT_EQ(comMenu["Act_SaveAsComsToImage"], c.Save) << "component menu, " << c.Name;
    }
}

// One selected master instance can only be broken away from its master;
// anything else selected can only become one, and "Set as master" is greyed
// in both menus alike when a selected component cannot (a timer, an
// instance). Without a selection both entries stay in the Edit menu, greyed.
TEST_F(MainWindowSelectionEntriesTest, SetAsMasterAndBreakAwayTakeOnePlace)
{
    FillPage();
    watched = {QStringLiteral("Act_Master"), QStringLiteral("Act_UnMaster")};
    const struct {
        const char* Name;
        std::function<QList<TVellComponent*>()> Selection;
        TShownEntry Master;
        TShownEntry UnMaster;
    } cases[] = {{"nothing", [] { return QList<TVellComponent*>(); }, Greyed, Greyed},
                 {"a button", [this] { return QList<TVellComponent*>{button}; }, Offered, LeftOut},
                 {"the master instance", [this] { return QList<TVellComponent*>{instance}; }, LeftOut, Offered},
                 {"a timer alone", [this] { return QList<TVellComponent*>{timer}; }, Greyed, LeftOut},
                 {"the instance and a button", [this] { return QList<TVellComponent*>{instance, button}; }, Greyed, LeftOut},
                 {"a button and a label", [this] { return QList<TVellComponent*>{button, label}; }, Offered, LeftOut}};
    for (const auto& c : cases) {
        const QList<TVellComponent*> selection = c.Selection();
        SelectWithMouse(selection);
        auto edit = ReadEditMenu();
        EXPECT_EQ(edit["Act_Master"], c.Master) << "Edit menu, " << c.Name;
        EXPECT_EQ(edit["Act_UnMaster"], c.UnMaster) << "Edit menu, " << c.Name;
        if (selection.isEmpty())
            continue;
        RightClick(*selection.first());
        ASSERT_EQ(shownMenu, "Pop_coms") << c.Name;
        EXPECT_EQ(Root().SelItems().size(), selection.size()) << c.Name;
        EXPECT_EQ(comMenu["Act_Master"], c.Master) << "component menu, " << c.Name;
        EXPECT_EQ(comMenu["Act_UnMaster"], c.UnMaster) << "component menu, " << c.Name;
    }
    // Chosen from the component menu, "Break away" dissolves the instance.
    SelectWithMouse({instance});
    window->SetPopupRunner([](QMenu& menu, const QPoint& at) {
        menu.popup(at);
        QApplication::processEvents();
        for (QAction* action : menu.actions())
            if (action->objectName() == "Act_UnMaster")
                QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
        menu.hide();
    });
    RightClick(*instance);
    for (TVellComponent* com : Root().Items())
        EXPECT_EQ(dynamic_cast<TVellMaster*>(com), nullptr) << "no instance left";
}

// Replacing text on the page drops the selection while the dialog is still
// open. The commands behind it keep the state they had when it opened
// (Copy and Delete can be chosen, "Copy image" is there) until it closes;
// then they follow the empty selection at once, before any menu opens.
TEST_F(MainWindowSelectionEntriesTest, CommandsBehindAModalDialogWaitForItToClose)
{
    FillPage();
    SelectWithMouse({button});
    QAction* copy = window->Action(QStringLiteral("Act_CopyCom"));
    QAction* remove = window->Action(QStringLiteral("Act_DeleteCom"));
    QAction* copyImage = window->Action(QStringLiteral("Act_CopyComToBitmap"));
    ASSERT_TRUE(copy->isEnabled() && remove->isEnabled() && copyImage->isVisible());

    // The dialog runs modally, as the program runs it.
    window->SetDialogRunner([](QDialog& dialog) { return dialog.exec(); });
    bool ran = false;
    bool selectionDropped = false;
    bool heldCopy = false, heldDelete = false, heldCopyImage = false;
    std::function<void()> work = [&] {
        auto* dialog = dynamic_cast<TFrm_TextSearchAndReplace*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            QTimer::singleShot(10, work);
            return;
        }
        ran = true;
        QTest::keyClicks(dialog->Edt_Find, QStringLiteral("Button"));
        QTest::keyClicks(dialog->Edt_Replace, QStringLiteral("Go"));
        QTest::mouseClick(dialog->Btn_Replace, Qt::LeftButton);
        QApplication::processEvents();
        selectionDropped = Root().SelItems().isEmpty();
        heldCopy = copy->isEnabled();
        heldDelete = remove->isEnabled();
        heldCopyImage = copyImage->isVisible();
        QTest::mouseClick(dialog->Btn_Cancel, Qt::LeftButton);
    };
    QTimer::singleShot(0, work);
    QMenuBar* bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(EditMenu().menuAction()).center());
    QAction* replace = window->Action(QStringLiteral("Act_Replace"));
    ASSERT_TRUE(EditMenu().isVisible());
    QTest::mouseClick(&EditMenu(), Qt::LeftButton, {}, EditMenu().actionGeometry(replace).center());

    ASSERT_TRUE(ran) << "the dialog showed";
    ASSERT_TRUE(selectionDropped) << "the replacement drops the selection";
    EXPECT_TRUE(heldCopy) << "Copy under the dialog";
    EXPECT_TRUE(heldDelete) << "Delete under the dialog";
    EXPECT_TRUE(heldCopyImage) << "Copy image under the dialog";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(copy->isEnabled()) << "Copy once the dialog closed";
    EXPECT_FALSE(remove->isEnabled()) << "Delete once the dialog closed";
    EXPECT_FALSE(copyImage->isVisible()) << "Copy image once the dialog closed";
}

} // namespace
