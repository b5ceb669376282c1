/*
 * Checks the check box and the check box group: how they are stored, how item lines are parsed,
 * how columns are laid out and how clicks are answered. Item lines carry the state of a group's
 * entries, with square brackets for the check and enclosing dashes for disabled. Two subclasses
 * record the interactions they are asked to start, which lets the click test compare events
 * together with their order and index. The samples from BuildCheckBoxes serve both the round trip
 * and the look test.
 */
#include "KindSamples.h"
#include "KindTestSupport.h"
#include "common/ComPlacement.h"

#include "model/components/kinds/buttons/UVellComExtsCheckBox.h"

#include <gtest/gtest.h>

using namespace KindTest;

TEST(CheckBoxKinds, EveryPropertySurvivesTheElementRoundTrip)
{
    TKindPage page;
    const QList<TVellComponent*> coms = BuildCheckBoxes(page);
    for (TVellComponent* com : coms) {
        SCOPED_TRACE(com->TypeID().toStdString());
        Draw(*com, 1);
        const std::string first = XmlText(com->XmlNode());
        TVellComponent* copy = page.ReadBack(*com);
        // The copy takes the ID of the original, since differing IDs would make the two element
        // texts unequal.
        copy->_ResetID_(com->ID());
        Draw(*copy, 1);
        EXPECT_EQ(first, XmlText(copy->XmlNode()));
    }
    EXPECT_EQ("MfEnabled", Child(coms[0]->XmlNode(), "state"));
    EXPECT_EQ("9", Child(coms[0]->XmlNode(), "gap"));
    EXPECT_EQ("2", Child(coms[2]->XmlNode(), "columnCount"));
}

TEST(CheckBoxKinds, ItemLinesGiveStateAndCaption)
{
    // An x in either case means checked, and a blank or nothing means unchecked. Dashes around the
    // line add the disabled state, but only as a pair: "-[x]Done" lacks the closing one, so the
    // whole line becomes the caption of an enabled, unchecked item.
    struct {
        const char* line;
        TVellComStatus state;
        const char* caption;
    } cases[] = {
        {"[x]Done", TVellComStatus::MfSelected, "Done"},
        {"  [X] Upper", TVellComStatus::MfSelected, "Upper"},
        {"[ ]Open", TVellComStatus::MfEnabled, "Open"},
        {"[]Open", TVellComStatus::MfEnabled, "Open"},
        {"-[x]Done-", TVellComStatus::MfSelectedAndDisabled, "Done"},
        {"-[]Locked-", TVellComStatus::MfDisabled, "Locked"},
        {"-[ ]Locked-", TVellComStatus::MfDisabled, "Locked"},
        {"-[x]Done", TVellComStatus::MfEnabled, "-[x]Done"},
        {"Plain", TVellComStatus::MfEnabled, "Plain"},
    };
    for (const auto& c : cases) {
        const TCheckItemLine item = ParseCheckItemLine(QString::fromLatin1(c.line));
        EXPECT_EQ(c.state, item.State) << c.line;
        EXPECT_EQ(c.caption, item.Caption) << c.line;
    }
}

TEST(CheckBoxKinds, NewGroupAndItsLayout)
{
    TKindPage page;
    auto* group = page.New<TVellCheckBoxGroup>("CheckBoxGroup");
    ASSERT_EQ(3, group->Items().size());
    EXPECT_FALSE(group->IsItemChecked(0));
    EXPECT_TRUE(group->IsItemChecked(1));
    EXPECT_FALSE(group->IsItemChecked(2));
    // Item 1 is checked and still nothing is selected, so the checked state and the selected index
    // are separate things.
    EXPECT_EQ(-1, group->SelectedIndex());
    EXPECT_TRUE(group->SizeModes().Contains(TComSizeMode::SmHori));
    // The height cannot be sized freely because it follows from the rows, as the sum further down
    // shows.
    EXPECT_FALSE(group->SizeModes().Contains(TComSizeMode::SmVert));

    // Items fill the columns row by row: a and b, then c and d, then e. The long caption has index
    // 1 and therefore sits in the second column.
    group->SetMultiLineText("[]a\r\n[]bbbbbbbbbbbb\r\n[]c\r\n[]d\r\n[]e");
    TRange columns(2, 1, 1000, 1);
    group->SetColumnCount(&columns);
    // The range passed in allows 1000 columns, but the maximum is cut to the five items.
    EXPECT_EQ(5, group->ColumnCount()->Max()) << "no more columns than items";
    EXPECT_EQ(3, group->RowCount());
    EXPECT_EQ(3 * group->ItemHeight()->Value() + 2 * group->RowGap()->Value(), group->Height());
    // The second column is as wide as its widest item.
    const float widest = group->Size()->Value() + 5 +
                         float(std::nearbyint(Fmx::TCanvas::TextWidth(group->TextFont(), "bbbbbbbbbbbb")));
    // An item's width is its mark, a space of 5 and the caption width rounded to a whole number.
    EXPECT_EQ(widest, group->ColumnWidth(1));
    EXPECT_LT(group->ColumnWidth(0), widest);

    group->SetTextSize(40);
    // Running the layout directly means the check does not depend on a draw.
    group->LayoutItems();
    EXPECT_GT(group->ItemHeight()->Value(), 40) << "raised to the text height";
}

TEST(CheckBoxKinds, EmptyCaptionShrinksToTheMark)
{
    TKindPage page(TVellPlatform::MtWeb);
    auto* box = page.New<TVellCheckBox>("CheckBox");
    box->SetText("");
    // On a web page the mark is 13 by 13, and without a caption nothing else adds to the box.
    EXPECT_EQ(QSizeF(13, 13), QSizeF(box->Width(), box->Height()));
    box->SetText("Grow to fit this caption");
    EXPECT_GT(box->Width(), 100);
}

// A check box that records the interactions it starts.
class TRecordingCheckBox : public TVellCheckBox {
public:
    using TVellCheckBox::TVellCheckBox;
    // One entry per call in the order they came, written as the event type, an @ and the entry
    // index.
    QStringList Started;
    // The base method is not called, so interactions are recorded here but not carried out.
    void StartInteraction(const QString& eventType, int entryIndex, TVellComponent*) override
    {
        Started << eventType + "@" + QString::number(entryIndex);
    }
};

// Records in the same form as the check box above; for a group the index tells which item was
// clicked.
class TRecordingGroup : public TVellCheckBoxGroup {
public:
    using TVellCheckBoxGroup::TVellCheckBoxGroup;
    QStringList Started;
    void StartInteraction(const QString& eventType, int entryIndex, TVellComponent*) override
    {
        Started << eventType + "@" + QString::number(entryIndex);
    }
};

TEST(CheckBoxKinds, ClicksToggleAndFireCheckEvents)
{
    TKindPage page;
    auto* box = TestSupport::CreateCom<TRecordingCheckBox>(page.Root.get(), "CheckBox", &page.Layer, -1);
    // A new box is checked, so the first click unchecks it and the second checks it again, which
    // gives the False event before the True one.
    ClickInRunMode(page, *box, {5, 5});
    EXPECT_EQ(TVellComStatus::MfEnabled, box->CheckBoxStatus());
    ClickInRunMode(page, *box, {5, 5});
    EXPECT_EQ(TVellComStatus::MfSelected, box->CheckBoxStatus());
    // A click may start other events as well, so only those with atChecked in their name are
    // compared.
    EXPECT_EQ(QStringList({"atCheckedChangeFalse@0", "atCheckedChangeTrue@0"}),
              box->Started.filter("atChecked"));
    box->SetCheckBoxStatus(TVellComStatus::MfSelectedAndDisabled);
    // Emptied so that events from the two earlier clicks cannot hide one that a disabled box
    // should not start.
    box->Started.clear();
    ClickInRunMode(page, *box, {5, 5});
    EXPECT_EQ(TVellComStatus::MfSelectedAndDisabled, box->CheckBoxStatus());
    EXPECT_TRUE(box->Started.filter("atChecked").isEmpty());

    TInteractiveEventList events;
    box->FillSupportedEvents(events);
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ("atCheckedChangeTrue", events[0].EventType);
    EXPECT_TRUE(events[0].IsMust);
    EXPECT_EQ("Uncheck", events[1].EventCaption);

    auto* group = TestSupport::CreateCom<TRecordingGroup>(page.Root.get(), "CheckBoxGroup", &page.Layer, -1);
    Draw(*group, 1);
    // Read after drawing, so the click points match the items as they were laid out.
    const QList<QRectF> items = group->ItemRects();
    ASSERT_EQ(3, items.size());
    ClickInRunMode(page, *group, items[0].center());
    EXPECT_TRUE(group->IsItemChecked(0));
    ClickInRunMode(page, *group, items[1].center());
    EXPECT_FALSE(group->IsItemChecked(1));
    ClickInRunMode(page, *group, items[2].center());
    EXPECT_FALSE(group->IsItemChecked(2)) << "a disabled item does not toggle";
    // The default items are unchecked, checked and disabled in that order, so item 0 reports True,
    // item 1 reports False and item 2 adds nothing.
    EXPECT_EQ(QStringList({"atCheckedChangeTrue@0", "atCheckedChangeFalse@1"}), group->Started.filter("atChecked"));
}

TEST(CheckBoxKinds, LookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered by these kinds (an unchecked check
    // box with a large mark, a faded checked one with its caption on the left,
    // and a group of five items in two columns, two of them faded).
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildCheckBoxes), QStringLiteral("checkboxes"));
}
