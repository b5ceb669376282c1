// Entering and leaving groups on a page of many components, as the window
// shows it: a container opened onto its content (a scroll view, a stack
// panel, a pop-up) is left with one Esc; while a group is edited with
// nothing selected the property area stays empty rather than showing the
// page's properties; the switch for the background of an edited group is
// offered only while a group is edited.
#include "ProgramPageWindowFixture.h"

#include "model/components/core/UVellGroup.h"
#include "model/history/TUndoManager.h"
#include "model/history/TUndoPage.h"
#include "ui/props/FramePageProperty.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "MainWindowProbe.h"

#include <QAction>
#include <QToolButton>

namespace {

class MainWindowGroupChainTest : public TProgramPageWindowTest {
protected:
    MainWindowGroupChainTest() : TProgramPageWindowTest(QSize(1400, 1000), QSize(1100, 900)) {}

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        Host().setFocus();
        QTest::keyClick(&Host(), key, modifiers);
        QApplication::processEvents();
    }
    TVellGroup* Active() const { return Worker().ActiveGroup(); }
    // The edited group lies within the container (a stack panel's panel is
    // a scroll view, entered on into its content).
    bool Inside(const TVellComponent& container) const
    {
        if (Active() == &Root() || &Active()->GroupCom() == &container)
            return false;
        for (const IVellGroup* g = Active()->ParentGroup(); g; g = g->GroupCom().ParentGroup())
            if (&g->GroupCom() == &container)
                return true;
        return false;
    }
    QList<TVellComponent*> Selected() const { return Active()->SelItems(); }
    TVellPropPanelContainer& Props() const { return *TMainWindowProbe::PropWindow(*window); }
    // What the property area shows.
    bool ShowsPage() const { return Props().PagePropertyFrame()->isVisible(); }
    bool ShowsNothing() const
    {
        const QWidget* empty = Props().findChild<QWidget*>(QStringLiteral("PropEmptyArea"));
        return empty && empty->isVisible();
    }
    bool BackgroundSwitchOffered() const
    {
        return window->findChild<QToolButton*>(QStringLiteral("Btn_ShowEditGroupBackground"))->isEnabled();
    }
    int Steps() const { return Worker().UndoManager()->CurrentPage()->Header(); }
};

} // namespace

TEST_F(MainWindowGroupChainTest, OneEscLeavesAContainerOpenedOntoItsContent)
{
    FillRows({20, 440});
    const char* const kinds[] = {"ScrollView", "StackPanel", "PopupPanel"};
    qreal x = 40;
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        TVellComponent* container = Drop(kind, {x, 40});
        ASSERT_NE(container, nullptr);
        x += 340;
        Root().SelNone(true);
        EXPECT_TRUE(ShowsPage());
        EXPECT_FALSE(BackgroundSwitchOffered()) << "nothing is edited";

        DoubleClick(OnHost(*container));
        ASSERT_TRUE(Inside(*container)) << "the content is open";
        EXPECT_TRUE(Selected().isEmpty());
        EXPECT_TRUE(ShowsNothing()) << "no page properties inside a group";
        EXPECT_FALSE(ShowsPage());
        EXPECT_TRUE(BackgroundSwitchOffered());

        const int steps = Steps();
        Key(Qt::Key_Escape);
        EXPECT_EQ(Active(), &Root()) << "one Esc leaves the content and its container";
        EXPECT_EQ(Selected(), QList<TVellComponent*>{container});
        EXPECT_FALSE(BackgroundSwitchOffered());
        EXPECT_FALSE(ShowsPage()) << "the container's properties";
        EXPECT_EQ(Steps(), steps + 1) << "leaving both is one step";

        window->Action(QStringLiteral("Act_Undo"))->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(Inside(*container)) << "taken back: in the content again";
        EXPECT_TRUE(BackgroundSwitchOffered());
        Key(Qt::Key_Escape);
        EXPECT_EQ(Active(), &Root());
    }
}

TEST_F(MainWindowGroupChainTest, NothingSelectedInAnEditedGroupShowsNoProperties)
{
    FillRows({20, 300});
    TVellComponent* a = Drop("Button", {60, 60});
    TVellComponent* b = Drop("Label", {260, 120});
    ASSERT_TRUE(a && b);
    Root().SelNone(true);
    Click(OnHost(*a));
    Click(OnHost(*b), Qt::ShiftModifier);
    ASSERT_EQ(Selected().size(), 2);
    Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Selected().size(), 1);
    TVellComponent* group = Selected().first();

    DoubleClick(OnHost(*a));
    ASSERT_EQ(&Active()->GroupCom(), group);
    // Entering may select the child under the pointer; a click on an empty
    // spot of the group leaves nothing selected in it.
    Click(OnHost(*group, QPointF(group->Width() / 2, 20)));
    ASSERT_TRUE(Selected().isEmpty());
    EXPECT_TRUE(ShowsNothing());
    EXPECT_FALSE(ShowsPage());
    Click(OnHost(*b));
    ASSERT_EQ(Selected(), QList<TVellComponent*>{b});
    EXPECT_FALSE(ShowsNothing()) << "the child's properties";
    EXPECT_FALSE(ShowsPage());

    Key(Qt::Key_Escape);
    ASSERT_EQ(Active(), &Root());
    Click(OnHost(Root(), QPointF(1000, 860)));
    ASSERT_TRUE(Selected().isEmpty());
    EXPECT_TRUE(ShowsPage()) << "nothing selected on the page: the page's properties";
}
