/*
 * Checks how TVellDrawerGroup arranges its drawers and how a single TVellDrawerItem handles its
 * content and title. The fixture holds a shown 200 x 300 group with three closed drawers, whose
 * titles are 30 pixels high. Opening and closing by title or valid index slides the drawers, so
 * tests call FinishAnimations before reading the final places with Span.
 */
#include "ui/controls/TVellDrawerGroup.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

class DrawerGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FGroup.resize(200, 300);
        FGroup.show();
        for (const char* title : {"Basic", "Forms", "Charts"})
            FGroup.AddItem(QString::fromLatin1(title), new QLabel(QString::fromLatin1(title)));
    }

    TVellDrawerItem* Item(int i) const { return FGroup.Items()[i]; }
    // The drawer's top and height inside the group, the two values that the arrangement changes.
    QPair<int, int> Span(int i) const { return {Item(i)->y(), Item(i)->height()}; }

    TVellDrawerGroup FGroup;
};

TEST_F(DrawerGroupTest, AddedDrawersStackClosedAtTheTop)
{
    EXPECT_EQ(FGroup.OpenItemIndex(), -1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Span(i), qMakePair(30 * i, 30));
        EXPECT_EQ(Item(i)->width(), 200);
    }
}

// The open drawer gets what the other titles leave: 300 - 2 * 30 = 240, of which 210 is content
// below its own title. At a group height of 400 it gets 340.
TEST_F(DrawerGroupTest, OpeningSlidesTheOthersToTheEdgesAndTheOpenOneFillsTheGap)
{
    FGroup.SetOpenItemIndex(1);
    EXPECT_TRUE(FGroup.IsAnimating());
    FGroup.FinishAnimations();
    EXPECT_FALSE(FGroup.IsAnimating());
    EXPECT_EQ(Span(0), qMakePair(0, 30));
    EXPECT_EQ(Span(1), qMakePair(30, 240));
    EXPECT_EQ(Span(2), qMakePair(270, 30));
    EXPECT_EQ(Item(1)->ContentContainer()->height(), 210);

    // The arrangement holds when the group is resized.
    FGroup.resize(200, 400);
    // Read without FinishAnimations: a resize places the drawers at once instead of sliding them.
    EXPECT_EQ(Span(1), qMakePair(30, 340));
    EXPECT_EQ(Span(2), qMakePair(370, 30));
}

TEST_F(DrawerGroupTest, AtMostOneDrawerIsOpenAndClickingTheOpenTitleClosesIt)
{
    QObject* opened = nullptr;
    FGroup.SetOnItemOpened([&](QObject* sender) { opened = sender; });

    Item(0)->Title()->Click();
    FGroup.FinishAnimations();
    EXPECT_EQ(opened, Item(0));
    EXPECT_EQ(Span(0), qMakePair(0, 240));

    Item(2)->Title()->Click();
    FGroup.FinishAnimations();
    EXPECT_FALSE(Item(0)->IsOpen());
    EXPECT_TRUE(Item(2)->IsOpen());
    EXPECT_EQ(FGroup.OpenItemIndex(), 2);
    EXPECT_EQ(Span(0), qMakePair(0, 30));
    EXPECT_EQ(Span(2), qMakePair(60, 240));

    Item(2)->Title()->Click();
    FGroup.FinishAnimations();
    EXPECT_EQ(FGroup.OpenItemIndex(), -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Span(i), qMakePair(30 * i, 30));
}

// The places are read straight after the call, so closing through an index outside the list must
// not leave a slide running.
TEST_F(DrawerGroupTest, AnIndexOutsideTheListClosesEveryDrawer)
{
    FGroup.SetOpenItemIndex(0);
    FGroup.FinishAnimations();
    for (int index : {3, -1, 99}) {
        FGroup.SetOpenItemIndex(index);
        EXPECT_EQ(FGroup.OpenItemIndex(), -1);
        EXPECT_EQ(Span(2), qMakePair(60, 30));
    }
}

// The open drawer gets 300 - 30 - 50 = 220, and the last one starts at 220 + 30 = 250.
TEST_F(DrawerGroupTest, DrawersOfDifferentTitleHeightsPileOnTheirOwnHeights)
{
    Item(2)->SetTitleHeight(50);
    FGroup.SetOpenItemIndex(0);
    FGroup.FinishAnimations();
    EXPECT_EQ(Span(0), qMakePair(0, 220));
    EXPECT_EQ(Span(1), qMakePair(220, 30));
    EXPECT_EQ(Span(2), qMakePair(250, 50));
}

TEST_F(DrawerGroupTest, ScrollBoxContentLosesItsScrollBarsOnlyWhileSliding)
{
    auto* list = new QListWidget;
    Item(1)->SetContentTargetCtrl(list);
    FGroup.SetOpenItemIndex(1);
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    FGroup.FinishAnimations();
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

// The item gives up the replaced widget without deleting it, so the test, now its only owner,
// deletes it at the end.
TEST(DrawerItemTest, ReplacedContentStaysAliveWithoutAParent)
{
    TVellDrawerItem item;
    QPointer<QLabel> first = new QLabel;
    item.SetContentTargetCtrl(first);
    EXPECT_EQ(first->parentWidget(), item.ContentContainer());

    auto* second = new QLabel;
    item.SetContentTargetCtrl(second);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_EQ(item.ContentTargetCtrl(), second);
    delete first.data();
}

TEST(DrawerItemTest, TitlePropertiesReachTheTitleBar)
{
    TVellDrawerItem item;
    EXPECT_EQ(item.height(), 20);
    EXPECT_EQ(item.TitleText(), QStringLiteral("Title"));
    EXPECT_EQ(item.TitleTextSize(), 12);
    item.SetTitleTextSize(13.7);
    // The fraction is cut off, not rounded: 13.7 becomes 13.
    EXPECT_EQ(item.TitleTextSize(), 13);
    EXPECT_EQ(item.Title()->TitleTextSize(), 13);

    item.SetTitleHeight(26);
    EXPECT_EQ(item.height(), 26);
    EXPECT_EQ(item.Title()->height(), 26);

    const QPolygonF closed = item.Title()->Arrow();
    // Closed, the triangle points to the right; open, it fills the lower right half of a 5 x 5
    // square.
    EXPECT_EQ(closed, QPolygonF({{0, 0}, {0, 5}, {2.5, 2.5}}));
    item.SetIsOpen(true);
    EXPECT_EQ(item.Title()->Arrow(), QPolygonF({{0, 5}, {5, 5}, {5, 0}}));
}

} // namespace
