// What the canvas shows once the user leaves a group or a master instance
// edited in place: the group's box takes its children again, so that a
// child moved past its edge can be clicked, and the other instances of an
// edited master show the new content. Real clicks and keys on the window
// the program builds.
#include "KindPageWindowTest.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellMaster.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/panels/UVellProjectTree.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

class MainWindowGroupLeave : public TKindPageWindowTest {
protected:
    MainWindowGroupLeave() : TKindPageWindowTest(QSize(1400, 1000), QSize(900, 700)) {}

    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    QPoint At(const TVellComponent& com, QPointF local) const
    {
        return com.LocalToScreen(local).toPoint() - Host().mapToGlobal(QPoint());
    }
    static QRectF PageRect(const TVellComponent& com) { return com.LocalToAbsolute(com.LocalRect()); }
    void MoveTo(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, Host().mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(&Host(), &move);
    }
    // Hovered first, as a hand does.
    void Click(QPoint p)
    {
        MoveTo(p);
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, p);
    }
    void DoubleClick(QPoint p)
    {
        MoveTo(p);
        QTest::mouseDClick(&Host(), Qt::LeftButton, {}, p);
    }
    void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        Host().setFocus();
        QTest::keyClick(&Host(), key, modifiers);
    }
    void SelectIn(TVellGroup& group, const QList<TVellComponent*>& coms)
    {
        group.SelNone(false);
        for (TVellComponent* com : coms)
            group.AddComToSelItems(com);
        group.SelCurrentItems();
        window->ActionListUpdate();
    }
};

} // namespace

// A grouped button moved past the group's right edge by arrow keys: once
// the group is left (Escape) its box holds both buttons where they were
// put, a click on the part past the old edge selects the group, one undo
// gives back the group being edited with its old box, and redo fits again.
TEST_F(MainWindowGroupLeave, LeavingAGroupFitsItToItsChildren)
{
    TVellComponent* a = Drop("Button", {100, 100});
    TVellComponent* b = Drop("Button", {260, 160});
    ASSERT_TRUE(a && b);
    SelectIn(Root(), {a, b});
    window->Action(QStringLiteral("Act_Group"))->trigger();
    TVellGroup* group = AsVellGroup(Root().GetSelOneItem());
    ASSERT_NE(group, nullptr);
    const QRectF before = PageRect(*group);
    const QRectF start = PageRect(*b);
    DoubleClick(At(*b, b->LocalRect().center()));
    ASSERT_EQ(Worker().ActiveGroup(), group);
    SelectIn(*group, {b});
    for (int i = 0; i < 40; ++i)
        Keys(Qt::Key_Right);
    const QRectF placed = PageRect(*b);
    ASSERT_EQ(placed, start.translated(40, 0));
    ASSERT_FALSE(before.contains(placed)) << "the button lies past the group's edge";
    const QRectF around = PageRect(*a).united(placed);

    Keys(Qt::Key_Escape);
    ASSERT_EQ(Worker().ActiveGroup(), static_cast<TVellGroup*>(&Root()));
    EXPECT_EQ(PageRect(*group), around);
    EXPECT_EQ(PageRect(*b), placed) << "the button stays where it was put";
    Root().SelNone(true);
    Click(At(*b, QPointF(b->Width() - 4, b->Height() / 2)));
    EXPECT_EQ(Root().SelItems(), QList<TVellComponent*>{group}) << "the part past the old edge is clicked";

    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Worker().ActiveGroup(), group);
    EXPECT_EQ(PageRect(*group), before);
    EXPECT_EQ(PageRect(*b), placed);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PageRect(*b), start);
    Keys(Qt::Key_Y, Qt::ControlModifier);
    Keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(PageRect(*group), around) << "redo fits again";
    EXPECT_EQ(PageRect(*b), placed);
}

// Two instances of one master on a page opened again: one edited in place
// (one of its buttons moved by keys) and left. The other shows the new
// content right after the leaving, and the edited instance is selected
// alone.
TEST_F(MainWindowGroupLeave, AMasterEditedInPlaceShowsInItsOtherInstances)
{
    TVellComponent* c = Drop("Button", {100, 400});
    TVellComponent* d = Drop("Button", {260, 400});
    ASSERT_TRUE(c && d);
    SelectIn(Root(), {c, d});
    window->Action(QStringLiteral("Act_Master"))->trigger();
    const QList<TVellMasterPage*> masters = window->ProjectManager()->Document()->MasterModule()->ToArray();
    ASSERT_EQ(masters.size(), 1);
    auto* first = dynamic_cast<TVellMaster*>(Root().GetSelOneItem());
    ASSERT_NE(first, nullptr);
    const QString firstID = first->ID();
    TVellComponent* placed = window->InsertMasterAt(masters.first()->ID(), QPointF(500, 200));
    ASSERT_NE(placed, nullptr);
    const QString secondID = placed->ID();
    TVellPage* page = Worker().CurrentPage();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    Tree()->OpenPage(document.AddPage(document.MainModule(), QStringLiteral("Other")));
    Tree()->OpenPage(page);
    ASSERT_EQ(Worker().CurrentPage(), page);
    const auto instance = [&](const QString& id) { return dynamic_cast<TVellMaster*>(Root().GetComByID(id, true)); };
    const auto placesIn = [](TVellGroup* group) {
        QList<QRectF> places;
        for (TVellComponent* com : group->Items())
            places << com->BoundsRect();
        return places;
    };
    first = instance(firstID);
    TVellMaster* second = instance(secondID);
    ASSERT_TRUE(first && second);
    const QList<QRectF> shown = placesIn(second);
    ASSERT_EQ(shown.size(), 2);
    ASSERT_EQ(placesIn(first), shown);

    // The instance placed last lies on top: it is the one edited.
    TVellComponent* button = second->Items().last();
    DoubleClick(At(*button, button->LocalRect().center()));
    ASSERT_EQ(Worker().ActiveGroup(), static_cast<TVellGroup*>(second));
    SelectIn(*second, {button});
    for (int i = 0; i < 30; ++i)
        Keys(Qt::Key_Down);
    ASSERT_NE(placesIn(second), shown) << "the edit changed the instance";
    Keys(Qt::Key_Escape);
    // The page is read again as soon as the key's command is over: the
    // other instance shows the master as it is now within moments, not at
    // some later repaint or read of the page.
    const auto otherShowsTheEdit = [&] {
        TVellMaster* other = instance(firstID);
        TVellMaster* changed = instance(secondID);
        return other && changed && placesIn(other) == placesIn(changed) && placesIn(other) != shown;
    };
    // Qt's QTRY macros report to Qt's own test log, which GoogleTest never
    // reads: a failed wait would only end the test early, as a pass.
    ASSERT_TRUE(QTest::qWaitFor(otherShowsTheEdit, 2000));

    first = instance(firstID);
    second = instance(secondID);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->BoundsRect().size(), second->BoundsRect().size());
    EXPECT_EQ(Root().SelItems(), QList<TVellComponent*>{second});
}
