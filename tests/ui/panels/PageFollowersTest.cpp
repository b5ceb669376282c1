// The outline and the property area follow the page on a canvas by its
// events alone: no window passes anything on. A page loaded refills the
// outline; a value the canvas changes shows in the property area at once.
#include "ui/panels/PropertyPanelFixture.h"

#include "ui/panels/UVellOutlineItem.h"
#include "ui/panels/UVellOutlineView.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

using GroupTest::Ctl;

class PageFollowersTest : public PropPanelTest::PropertyPanelFixture {
protected:
    void SetUp() override
    {
        PropertyPanelFixture::SetUp();
        Outline.resize(280, 400);
        Outline.SetPageWorker(&H.W);
    }
    QStringList OutlineIds()
    {
        QCoreApplication::processEvents();
        QStringList ids;
        for (TOutlineTreeItem* row : Outline.ShownRows())
            if (const TVellComponent* com = row->ComData())
                ids << com->ID();
        ids.sort();
        return ids;
    }
    QStringList OutlineSelected()
    {
        QStringList ids;
        for (TOutlineTreeItem* row : Outline.ShownRows())
            if (row->IsSelected() && row->ComData())
                ids << row->ComData()->ID();
        ids.sort();
        return ids;
    }
    QString ShownX()
    {
        auto* box = Editor<TQxSpinBox>(QStringLiteral("X"));
        QLineEdit* line = box ? box->findChild<QLineEdit*>() : nullptr;
        return line ? line->text() : QStringLiteral("(no row)");
    }

    TOutlineTreeView Outline{nullptr};
};

TEST_F(PageFollowersTest, TheOutlineRefillsForEachPageTheCanvasLoads)
{
    H.Load(GroupTest::Controls(Ctl("Button", "P", 10, 10, 50, 20, 0) + Ctl("Label", "Q", 40, 80, 60, 20, 1)));
    EXPECT_EQ(OutlineIds(), (QStringList{"P", "Q"}));
    H.Load(GroupTest::Controls(Ctl("Image", "R", 10, 10, 50, 20, 0)));
    EXPECT_EQ(OutlineIds(), QStringList{"R"});
}

TEST_F(PageFollowersTest, AValueTheCanvasChangesShowsInThePropertyArea)
{
    Container.LoadComProperties(H.Page, Coms({"A"}));
    ASSERT_EQ(ShownX(), "10");
    TVellComponent* a = H.Com("A");
    a->SetX(77);
    H.W.NotifyPropertiesChange(a, {QStringLiteral("X")});
    EXPECT_EQ(ShownX(), "77");
}

// A selection made on the canvas shows in the property area with nobody
// passing it on; emptied, the area shows the page again, and the rows were
// announced as filled each time for what decorates them.
TEST_F(PageFollowersTest, TheSelectionShowsInThePropertyAreaByItself)
{
    int shown = 0;
    auto filled = Container.SelectionShown.Subscribe([&] { ++shown; });
    TVellGroup* root = H.W.ActiveGroup();
    root->AddToSelection(H.Com("B"));
    H.W.UpdateSelection();
    EXPECT_EQ(ShownX(), "20") << "B's position";
    root->SelNone(false);
    root->AddToSelection(H.Com("A"));
    H.W.UpdateSelection();
    EXPECT_EQ(ShownX(), "10") << "then A's";
    root->SelNone(true);
    H.W.UpdateSelection();
    EXPECT_FALSE(Shown(QStringLiteral("X"))) << "nothing selected: the page's properties";
    EXPECT_GE(shown, 3);

    Container.SetPageWorker(nullptr);
    root->AddToSelection(H.Com("B"));
    H.W.UpdateSelection();
    EXPECT_FALSE(Shown(QStringLiteral("X"))) << "a detached area follows no canvas";
}

// One selection made through the page's selection model reaches the
// property area and the outline alike, with no window between them.
TEST_F(PageFollowersTest, ASelectionOfThePageReachesTheAreaAndTheOutline)
{
    OutlineIds();
    TVellGroup* root = H.W.ActiveGroup();
    const auto select = [root](const QList<TVellComponent*>& coms) {
        root->SelNone(false);
        for (TVellComponent* com : coms)
            root->AddComToSelItems(com);
        root->SelCurrentItems();
    };
    select({H.Com("B")});
    EXPECT_EQ(ShownX(), "20") << "B's position";
    EXPECT_EQ(OutlineSelected(), QStringList{"B"});

    select({H.Com("L"), H.Com("A")});
    EXPECT_EQ(OutlineSelected(), (QStringList{"A", "L"}));
}

// A follower that goes away is never called again, and one leaving while
// the page loads does not keep the others from hearing it.
TEST_F(PageFollowersTest, FollowersComeAndGoWithoutTouchingEachOther)
{
    int heard = 0;
    TEvent<TVellPage*>::TSubscription first;
    TEvent<TVellPage*>::TSubscription second = H.W.Events().PageLoaded.Subscribe([&](TVellPage*) { ++heard; });
    first = H.W.Events().PageLoaded.Subscribe([&](TVellPage*) {
        ++heard;
        second.Reset();
    });
    {
        auto gone = H.W.Events().PageLoaded.Subscribe([&](TVellPage*) { heard += 100; });
    }
    H.Load(GroupTest::Controls(Ctl("Button", "P", 10, 10, 50, 20, 0)));
    EXPECT_EQ(heard, 2) << "both listening when it was raised; the one that went is not called";
    H.Load(GroupTest::Controls(Ctl("Button", "P", 10, 10, 50, 20, 0)));
    EXPECT_EQ(heard, 3) << "the one reset is gone";
    EXPECT_EQ(OutlineIds(), QStringList{"P"}) << "the outline still follows";
}

} // namespace
