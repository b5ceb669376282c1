// What the canvas shows once the user leaves a group or a master instance
// edited in place: the group's box takes its children again, so that a
// child moved past its edge can be clicked, and the other instances of an
// edited master show the new content. Real clicks, drags and keys on the
// window the program builds for a signed-in user.
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellMaster.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"

#include "ProgramWindowFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QTest>

namespace {

// A group of two borders: A at its top-left, B at its bottom-right.
const char* LeaveGroupPage = R"(<vellup version="5.0" minAllowVersion="5.0" measureW="800" measureH="600" defaultW="800" defaultH="600">
  <controls controlCount="4">
    <control controlID="G1" controlTypeID="__group__" x="200" y="150" w="180" h="100" zOrder="0">
      <groupChildrenDescriptors>
        <control controlID="A" controlTypeID="Border" x="0" y="0" w="80" h="40" zOrder="0"><thickness>3</thickness></control>
        <control controlID="B" controlTypeID="Border" x="100" y="60" w="80" h="40" zOrder="1"><thickness>3</thickness></control>
      </groupChildrenDescriptors>
    </control>
    <control controlID="C" controlTypeID="Border" x="20" y="420" w="120" h="60" zOrder="1"><thickness>3</thickness></control>
    <control controlID="D" controlTypeID="Border" x="160" y="420" w="60" h="60" zOrder="2"><thickness>3</thickness></control>
  </controls>
</vellup>)";

class MainWindowGroupLeave : public TProgramWindowTest {
protected:
    MainWindowGroupLeave() : TProgramWindowTest(QSize(1300, 900)) {}

    void OpenPage()
    {
        window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellPage* page = document.AddPage(document.MainModule(), QStringLiteral("Cart"));
        LoadFixtureXml(*page, LeaveGroupPage);
        Tree()->LoadProject(true);
        Tree()->OpenPage(page);
        ASSERT_EQ(Worker().CurrentPage(), page);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    static void LoadFixtureXml(TVellPage& page, const char* xml)
    {
        QByteArray bytes(xml);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        page.PageDocument()->LoadFromStream(buffer);
    }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellRootGroup& Root() const { return *Worker().RootGroup(); }
    TVellComponent* Com(const QString& id) const { return Root().GetComByID(id, true); }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    // A point of the page content (absolute canvas coordinates) in the host.
    QPoint At(const TVellComponent& com, QPointF local) const
    {
        return Host().mapFrom(window.get(), FormPointOfCom(com, local));
    }
    QRectF PageRect(const TVellComponent& com) const { return com.LocalToAbsolute(com.LocalRect()); }

    void DoubleClick(QPoint at)
    {
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(&Host(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), Host().mapToGlobal(QPointF(at)), button, buttons, {});
        QApplication::sendEvent(&Host(), &event);
    }
    void Drag(QPoint from, QPoint by)
    {
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            Send(QEvent::MouseMove, from + by * step / 4, Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&Host(), key, modifiers);
        QApplication::processEvents();
    }
};

} // namespace

// A child dragged past the group's edge, to the right or up and left: once
// the group is left its box holds the child where it was put, a click there
// selects the group, and one undo gives back the group being edited with
// its old box around the child as left.
TEST_F(MainWindowGroupLeave, LeavingAGroupFitsItToItsChildren)
{
    struct TCase {
        const char* Child;
        QPoint By;
        QRectF Fitted; // the group's box on the page afterwards
    };
    const TCase cases[] = {
        {"B", {200, 0}, {200, 150, 380, 100}},
        {"A", {-60, -50}, {140, 100, 240, 150}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Child);
        OpenPage();
        TVellGroup* group = AsVellGroup(Com("G1"));
        ASSERT_NE(group, nullptr);
        const QRectF before = PageRect(*group);
        TVellComponent* child = Com(c.Child);
        DoubleClick(At(*child, {40, 20}));
        ASSERT_EQ(Worker().ActiveGroup(), group);
        Drag(At(*child, {40, 20}), c.By);
        const QRectF placed = PageRect(*child);
        ASSERT_EQ(placed.topLeft() - before.topLeft(),
                  QPointF(c.Child == QLatin1String("B") ? 300 : -60, c.Child == QLatin1String("B") ? 60 : -50));
        Key(Qt::Key_Escape);

        ASSERT_EQ(Worker().ActiveGroup(), static_cast<TVellGroup*>(&Root()));
        EXPECT_EQ(PageRect(*group), c.Fitted);
        EXPECT_EQ(PageRect(*child), placed) << "the child stays where it was put";
        Root().SelNone(true);
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, At(*child, {40, 20}));
        QApplication::processEvents();
        EXPECT_EQ(Root().SelItems(), QList<TVellComponent*>{group}) << "the moved child is clicked through its group";

        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Worker().ActiveGroup(), group);
        EXPECT_EQ(PageRect(*group), before);
        EXPECT_EQ(PageRect(*child), placed);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(PageRect(*child).topLeft(), QPointF(placed.topLeft() - QPointF(c.By)));
        Key(Qt::Key_Y, Qt::ControlModifier);
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(PageRect(*group), c.Fitted) << "redo fits again";
        EXPECT_EQ(PageRect(*child), placed);
    }
}

// Two instances of one master on the page: the first edited in place (one
// of its borders moved by a key) and left. The second shows the new content
// at once, and the edited instance is selected alone.
TEST_F(MainWindowGroupLeave, AMasterEditedInPlaceShowsInItsOtherInstances)
{
    OpenPage();
    Root().SelNone(false);
    Root().AddComToSelItems(Com("C"));
    Root().AddComToSelItems(Com("D"));
    Root().SelCurrentItems();
    window->ActionListUpdate();
    window->Action(QStringLiteral("Act_Master"))->trigger();
    const QList<TVellMasterPage*> masters = window->ProjectManager()->Document()->MasterModule()->ToArray();
    ASSERT_EQ(masters.size(), 1);
    auto* first = dynamic_cast<TVellMaster*>(Root().SelItems().value(0));
    ASSERT_NE(first, nullptr);
    const QString firstID = first->ID();
    auto* second = dynamic_cast<TVellMaster*>(window->InsertMasterAt(masters.first()->ID(), QPointF(500, 420)));
    ASSERT_NE(second, nullptr);
    const QString secondID = second->ID();
    const auto placesIn = [](TVellGroup* instance) {
        QList<QRectF> places;
        for (TVellComponent* com : instance->Items())
            places << com->BoundsRect();
        return places;
    };
    const QList<QRectF> shown = placesIn(second);
    ASSERT_EQ(shown.size(), 2);
    ASSERT_EQ(placesIn(first), shown);

    TVellComponent* right = first->Items().last();
    DoubleClick(At(*right, {30, 30}));
    ASSERT_EQ(Worker().ActiveGroup(), static_cast<TVellGroup*>(first));
    QTest::mouseClick(&Host(), Qt::LeftButton, {}, At(*right, {30, 30}));
    QApplication::processEvents();
    ASSERT_EQ(first->SelItems(), QList<TVellComponent*>{right});
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Escape);

    first = dynamic_cast<TVellMaster*>(Com(firstID));
    second = dynamic_cast<TVellMaster*>(Com(secondID));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const QList<QRectF> edited = placesIn(first);
    ASSERT_NE(edited, shown) << "the edit changed the instance";
    EXPECT_EQ(placesIn(second), edited) << "the other instance shows the master as it is now";
    EXPECT_EQ(second->BoundsRect().size(), first->BoundsRect().size());
    EXPECT_EQ(Root().SelItems(), QList<TVellComponent*>{first});
}
