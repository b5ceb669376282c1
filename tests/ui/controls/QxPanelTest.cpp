// The button bar that moves what does not fit into its drop-down.
#include "ui/controls/QxPanel.h"

#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Holds a bar with five real buttons and a journal of their clicks. The tests change the width or
// the filter and compare what stands in the row with what went into the drop-down.
class QxPanelTest : public ::testing::Test {
protected:
    QxPanelTest()
    {
        // Five buttons of 24, as the project panel's tool bar has them.
        for (const char* name : {"new", "folder", "down", "up", "search"}) {
            auto* button = new QToolButton(&bar);
            button->setObjectName(name);
            button->setFixedSize(24, 24);
            button->setProperty("TagString", QString(name) + " (Ctrl+X)");
            QObject::connect(button, &QToolButton::clicked, [this, name] { clicked << name; });
            buttons << button;
        }
        // Only "search" can be checked; ChoosingAnEntryActsLikeAClick relies on it.
        buttons[4]->setCheckable(true);
        // Called once all the buttons exist, since this is the order that the row and the
        // drop-down are later held to.
        bar.RecordDesignOrder();
        // A hidden widget gets its resize events only once shown.
        bar.show();
    }
    QStringList Names(const QList<QWidget*>& list) const
    {
        QStringList names;
        for (QWidget* w : list)
            names << w->objectName();
        return names;
    }
    // Gives the buttons in the row with their left edges, such as "new@0,folder@24". Visibility is
    // asked relative to the bar, so it does not depend on the bar itself being on screen.
    QStringList Row() const
    {
        QStringList names;
        for (QToolButton* b : buttons)
            if (b->isVisibleTo(&bar))
                names << b->objectName() + "@" + QString::number(b->x());
        return names;
    }

    TQxPanel bar;
    QList<QToolButton*> buttons;
    QStringList clicked;
};

TEST_F(QxPanelTest, WhatFitsStaysInTheRowAndTheRestGoesIntoTheDropDown)
{
    // A MoreX of -1 means that the "more" button is hidden. At 200 all five fit, as they need 5 *
    // 24 = 120. At 90 two stay and end at 48, and the "more" button stands 2 further on, at 50.
    const struct {
        int Width;
        const char* Row;
        const char* Popup;
        int MoreX;
    } cases[] = {
            {200, "new@0,folder@24,down@48,up@72,search@96", "", -1},
            {90, "new@0,folder@24", "down,up,search", 50},
            // Narrower than one button and the "more" button: all go.
            {30, "", "new,folder,down,up,search", 2},
    };
    bar.RefreshControlList();
    // The list is refreshed only once, above: each resize has to lay out the bar again by itself.
    for (const auto& c : cases) {
        bar.resize(c.Width, 24);
        EXPECT_EQ(Row().join(','), QString(c.Row)) << c.Width;
        EXPECT_EQ(Names(bar.PopupList()).join(','), QString(c.Popup)) << c.Width;
        EXPECT_EQ(bar.MoreButton()->isVisibleTo(&bar), c.MoreX >= 0) << c.Width;
        if (c.MoreX >= 0)
            EXPECT_EQ(bar.MoreButton()->x(), c.MoreX) << c.Width;
        EXPECT_EQ(bar.Popup()->actions().size(), bar.PopupList().size());
    }
    // The last case left all five in the drop-down, so its first entry is "new".
    EXPECT_EQ(bar.Popup()->actions().first()->text(), "new (Ctrl+X)") << "entries show the tag text";
}

TEST_F(QxPanelTest, RejectedButtonsAreNowhereAndOrderFollowsTheDesign)
{
    bar.resize(60, 24);
    // Shown in another order than designed.
    buttons[3]->hide();
    buttons[0]->hide();
    // The filter keeps a button by returning true. The two hidden ones come back and take their
    // designed places, while "folder" is in neither list.
    bar.RefreshControlList([this](QWidget* w) { return w != buttons[1]; });
    EXPECT_EQ(Row().join(','), "new@0");
    EXPECT_EQ(Names(bar.PopupList()).join(','), "down,up,search");
    EXPECT_FALSE(buttons[1]->isVisibleTo(&bar));
}

TEST_F(QxPanelTest, ChoosingAnEntryActsLikeAClick)
{
    bar.RefreshControlList();
    bar.resize(30, 24);
    // The number counts within the drop-down. At a width of 30 all five buttons are there, so 4 is
    // "search" and the 9 further down lies past the end.
    bar.ChoosePopupEntry(4);
    EXPECT_EQ(clicked, QStringList({"search"}));
    EXPECT_TRUE(buttons[4]->isChecked()) << "a check button flips";
    bar.ChoosePopupEntry(4);
    EXPECT_FALSE(buttons[4]->isChecked());
    bar.ChoosePopupEntry(9);
    EXPECT_EQ(clicked.size(), 2) << "a stale entry does nothing";
}

} // namespace
