// The composite combo box: its three parts, what it stores, and run mode,
// which opens the list, chooses and types, and gives everything back when
// it ends.
#include "GroupTestWorker.h"
#include "KindTestSupport.h"

#include "model/components/kinds/buttons/UVellComExtsButton.h"
#include "model/components/kinds/texts/UVellComExtsLabels.h"
#include "model/components/kinds/lists/UVellComExtsLists.h"
#include "model/components/kinds/inputs/UVellCompositeComboBox.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace KindTest;

namespace {

// A page whose fake worker has a root of 400 by 300. The height of 300 matters: it decides whether
// a combo's list finds room below its input or has to open upwards.
struct TComboPage : TKindPage {
    TComboPage() { W.Root->SetBounds(0, 0, 400, 300); }
    GroupTest::TFakeGroupWorker W;
    // Creates the combo through the worker's root, so it has a parent group with bounds. The text
    // is split into three items and index 0 is chosen, so tests start with "Red".
    TCompositeComboBox* NewCombo(QPointF at)
    {
        auto* combo = dynamic_cast<TCompositeComboBox*>(
            W.Root->CreateNewCom(QStringLiteral("CompositeComboBox"), at, false, QString()));
        combo->DropDown()->SetText(QStringLiteral("Red\r\nGreen\r\nBlue"));
        combo->DropDown()->SetSelectedIndex(0);
        return combo;
    }
    static void Press(TCompositeComboBox& combo, QPointF at)
    {
        // As the run-mode engine reaches it: through the control.
        Fmx::TControl& control = combo;
        // Down and up at the same point make one full click. The point is in the combo's
        // coordinates, so a press below BaseHeight() reaches the open list through the combo.
        control.MouseDown(Fmx::TMouseButton::Left, {}, at.x(), at.y());
        control.MouseUp(Fmx::TMouseButton::Left, {}, at.x(), at.y());
    }
    static void Type(TCompositeComboBox& combo, int key, QChar ch = QChar())
    {
        // Only the key press is sent, no release. Keys that type nothing, such as Backspace and
        // Return, leave the character null.
        static_cast<Fmx::TControl&>(combo).KeyDown(key, ch, {});
    }
};

} // namespace

TEST(CompositeComboKind, IsCompleteWithItsThreePartsAndTakesNoOther)
{
    TComboPage page;
    TCompositeComboBox* combo = page.NewCombo({10, 10});
    ASSERT_TRUE(combo->Input() && combo->Btn() && combo->DropDown());
    EXPECT_EQ(combo->Items().size(), 3);
    // The combo is a group, yet it refuses another child: the call returns null and the number of
    // parts stays at three.
    EXPECT_FALSE(combo->CreateNewCom(QStringLiteral("Button"), {0, 0}, false, QString()));
    EXPECT_EQ(combo->Items().size(), 3);
    // At the default width of 200 the button takes the last 24, from x = 176.
    EXPECT_EQ(combo->Btn()->BoundsRect(), QRectF(200 - 24, 0, 24, combo->BaseHeight()));
    combo->SetWidth(300);
    // The input gets one unit more than the button leaves free: 300 - 24 + 1 = 277.
    EXPECT_EQ(combo->Input()->Width(), 300 - 24 + 1);
}

TEST(CompositeComboKind, StoresItsSettingsAndReadsStylesAndMissingValues)
{
    TComboPage page;
    TCompositeComboBox* combo = page.NewCombo({10, 10});
    combo->SetCanInput(true);
    combo->SetTextSize(15);
    // The whole combo, parts included, comes back as it was written.
    const std::string written = XmlText(combo->XmlNode());
    QList<TVellComponent*> made;
    // The element is wrapped in a controls element and read by the same root. The list collects
    // only what was created at the top level, so one combo is expected although its three parts
    // were read with it.
    page.W.Root->CreateComItemsByXMLStr(QStringLiteral("<controls>%1</controls>").arg(QString::fromStdString(written)),
                                        made, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmReference, false);
    ASSERT_EQ(made.size(), 1);
    auto* copy = dynamic_cast<TCompositeComboBox*>(made.first());
    ASSERT_TRUE(copy && copy->Input() && copy->Btn() && copy->DropDown());
    EXPECT_TRUE(copy->CanInput());
    // "Red" comes from the index 0 that NewCombo chose, so the list's items and its choice have
    // both survived.
    EXPECT_EQ(copy->Text(), "Red");
    // Each case changes one child of the stored element. An unknown style name is passed over and
    // leaves the text not bold, with the stored size of 15 untouched, while a missing size reads
    // as 12.
    const struct {
        const char* name;
        const char* stored; // null: missing
        int textSize;
        bool bold;
    } cases[] = {
        {"textStyles", "[fsBold]", 15, true},
        {"textStyles", "[fsSparkle]", 15, false},
        {"textSize", nullptr, 12, false},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        pugi::xml_node copy = doc.append_copy(combo->XmlNode());
        // The old child goes first, so that the element never holds two children of one name. A
        // null value stops here and leaves the child missing.
        copy.remove_child(c.name);
        if (c.stored)
            copy.append_child(c.name).text().set(c.stored);
        auto* read = dynamic_cast<TCompositeComboBox*>(page.New("CompositeComboBox"));
        read->ComXMLToProperty(copy);
        EXPECT_EQ(read->TextSize(), c.textSize) << c.name;
        EXPECT_EQ(read->TextStyles().testFlag(TFontStyle::fsBold), c.bold) << c.name;
    }
}

TEST(CompositeComboKind, RunModeOpensChoosesAndTypesAndGivesItAllBack)
{
    TComboPage page;
    TCompositeComboBox* combo = page.NewCombo({10, 10});
    combo->SetCanInput(true);
    // Taken before the run begins, as the reference for the last check of this test.
    const std::string stored = XmlText(combo->XmlNode());
    // The worker and the combo each hold a preview flag, so both are switched, the worker's first.
    // Leaving the run below follows the same order.
    page.W.Preview = true;
    combo->SetIsPreview(true);

    // The button opens the list below the input.
    const QPointF button = combo->Btn()->BoundsRect().center();
    TComboPage::Press(*combo, button);
    ASSERT_TRUE(combo->IsOpen());
    EXPECT_EQ(combo->DropDown()->Y(), combo->BaseHeight());
    const float item = combo->DropDown()->ItemHeight()->Value();
    // 2.5 item heights below the input is the middle of the third row, index 2, which is "Blue".
    TComboPage::Press(*combo, {20, combo->BaseHeight() + 2.5 * item});
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(combo->Text(), "Blue");

    // Typing into the input replaces the chosen item, without opening.
    TComboPage::Press(*combo, {20, combo->BaseHeight() / 2});
    EXPECT_FALSE(combo->IsOpen());
    ASSERT_TRUE(combo->IsInput());
    // Two backspaces turn "Blue" into "Bl", the typed letter makes "Blk", and Return ends the
    // input and keeps the text.
    TComboPage::Type(*combo, Qt::Key_Backspace);
    TComboPage::Type(*combo, Qt::Key_Backspace);
    TComboPage::Type(*combo, 'k', QChar('k'));
    TComboPage::Type(*combo, Qt::Key_Return);
    EXPECT_FALSE(combo->IsInput());
    EXPECT_EQ(combo->Text(), "Blk");
    // The typed text overwrites the item that was chosen, at index 2; it is not added as a fourth
    // item.
    EXPECT_EQ(combo->DropDown()->Items(), (QStringList{"Red", "Green", "Blk"}));

    // Ending the run has to undo the choice, the typed text and the changed item, since the stored
    // form must match the one taken before it.
    page.W.Preview = false;
    combo->SetIsPreview(false);
    EXPECT_EQ(XmlText(combo->XmlNode()), stored) << "nothing of the run stays";
}

TEST(CompositeComboKind, NearTheBottomOfThePageTheListOpensUpwards)
{
    TComboPage page;
    // At y = 270 on a page 300 high, only 30 remain from the combo's top to the page's end, too
    // little for the input and three items.
    TCompositeComboBox* combo = page.NewCombo({10, 270});
    page.W.Preview = true;
    combo->SetIsPreview(true);
    combo->SetOpen(true);
    ASSERT_TRUE(combo->IsOpen());
    // Opened upwards, the list sits at the top of the combo and the input follows below it. The
    // combo moves up by the same amount, so the input keeps its place on the page.
    EXPECT_EQ(combo->DropDown()->Y(), 0);
    EXPECT_LT(combo->Y(), 270);
    EXPECT_EQ(combo->Input()->Y(), combo->DropDown()->Height());
    combo->SetOpen(false);
    // Closing has to undo both the shift and the growth, or the combo would creep up the page each
    // time it is opened.
    EXPECT_EQ(combo->Y(), 270);
    EXPECT_EQ(combo->Height(), combo->BaseHeight());
}

// Edited, the combo keeps its list down (above it near the bottom of the
// page) so that its items are edited in place; a press on an item chooses
// it, and leaving puts everything but the choice back.
TEST(CompositeComboKind, EditedItsListStaysDownAndAPressOnAnItemChoosesIt)
{
    const struct {
        const char* name;
        QPointF at;
        bool upwards;
    } cases[] = {{"room below", {10, 10}, false}, {"near the bottom", {10, 270}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TComboPage page;
        TCompositeComboBox* combo = page.NewCombo(c.at);
        // The bounds before editing are the reference for the grown bounds below and for the
        // return to them at the end.
        const QRectF closed = combo->BoundsRect();
        TVellList& list = *combo->DropDown();
        const float listHeight = 3 * list.ItemHeight()->Value() + 2;
        ASSERT_EQ(list.Height(), listHeight) << "the list follows the items it was given";

        combo->SetIsEditing(true);
        EXPECT_TRUE(list.IsShow());
        // While editing, the list takes the mouse and the input does not, so a press lands on an
        // item directly.
        EXPECT_TRUE(list.HitTest());
        EXPECT_FALSE(combo->Input()->HitTest());
        // The combo grows by the list's height in both cases. Near the bottom its top moves up by
        // that height and the input moves down by it inside the combo, so on the page the input
        // stays at closed.y().
        EXPECT_EQ(combo->Height(), closed.height() + listHeight);
        EXPECT_EQ(combo->Y(), c.upwards ? closed.y() - listHeight : closed.y());
        EXPECT_EQ(list.Y(), c.upwards ? 0 : closed.height());
        EXPECT_EQ(combo->Input()->Y(), c.upwards ? listHeight : 0);

        // This press goes straight to the list, in the list's own coordinates. Two rows plus 3 is
        // just inside the third row, index 2, and the choice is made on the press without a
        // release.
        static_cast<Fmx::TControl&>(list).MouseDown(Fmx::TMouseButton::Left, {}, 5,
                                                     2 * list.ItemHeight()->Value() + 3);
        EXPECT_EQ(list.SelectedIndex(), 2);
        EXPECT_EQ(combo->Input()->Text(), "Blue");

        combo->SetIsEditing(false);
        EXPECT_FALSE(list.IsShow());
        // The bounds go back to the closed ones, while the chosen item, checked next, stays. This
        // is where editing differs from a run, which gives the choice back too.
        EXPECT_EQ(combo->BoundsRect(), closed);
        EXPECT_EQ(combo->Input()->Text(), "Blue");
    }
}

TEST(CompositeComboKind, ChoosingAnItemInRunModeRunsThatItemsInteraction)
{
    ComTest::TListInteractions interactions;
    TComboPage page;
    TCompositeComboBox* combo = page.NewCombo({10, 10});
    auto& entries = ComTest::TListInteractions::EntriesOf(*combo->DropDown());
    // Entries are matched to items by index, so the list is filled up until all three items have
    // one and index 1 can be given an event.
    while (entries.Count() < 3)
        entries.AddEntry({});
    entries.Items[1].Events = {QStringLiteral("atClick")};
    page.W.Preview = true;
    combo->SetIsPreview(true);

    const float item = combo->DropDown()->ItemHeight()->Value();
    // Only the middle item carries an event. Choosing index 1 records the event with its item's
    // index, and choosing index 2 must start nothing.
    const struct {
        int index;
        QStringList started;
    } cases[] = {{1, {"atClick@1"}}, {2, {}}};
    for (const auto& c : cases) {
        // Started keeps growing over presses. Without clearing it, the second case would still see
        // "atClick@1" from the first and fail.
        entries.Started.clear();
        TComboPage::Press(*combo, combo->Btn()->BoundsRect().center());
        ASSERT_TRUE(combo->IsOpen());
        // Adding half a row aims at the middle of the item: 1.5 item heights below the input for
        // index 1, 2.5 for index 2.
        TComboPage::Press(*combo, {20, combo->BaseHeight() + (c.index + 0.5) * item});
        EXPECT_EQ(combo->DropDown()->SelectedIndex(), c.index);
        EXPECT_EQ(entries.Started, c.started) << c.index;
    }
}

namespace {

// Records the rows a component shows or hides in the property panel.
class TComboRowsWorker : public GroupTest::TFakeGroupWorker {
public:
    // Holds the last visibility reported for each row name. A row that was never reported has no
    // entry, and the reader decides what that means.
    QMap<QString, bool> Shown;
    void DisplayPropertiesInInspector(const QString& name, bool visible, bool) override { Shown[name] = visible; }
};

// The same page size as TComboPage, but with the recording worker in place of the plain fake one.
struct TComboRowsPage : TKindPage {
    TComboRowsPage() { W.Root->SetBounds(0, 0, 400, 300); }
    TComboRowsWorker W;
};

} // namespace

TEST(CompositeComboKind, ItsListOffersOnlyTheRowsTheComboLeavesToIt)
{
    TComboRowsPage page;
    auto* combo = dynamic_cast<TCompositeComboBox*>(
        page.W.Root->CreateNewCom(QStringLiteral("CompositeComboBox"), {10, 10}, false, QString()));
    // A list outside a combo serves as the counterpart: each row is checked on both lists, so a
    // row hidden or disabled everywhere would fail as well.
    auto* plain = dynamic_cast<TVellList*>(page.W.Root->CreateNewCom(QStringLiteral("List"), {10, 60}, false, {}));
    ASSERT_TRUE(combo && combo->DropDown() && plain);
    EXPECT_TRUE(combo->DropDown()->IsInComboBoxChild());
    EXPECT_FALSE(plain->IsInComboBoxChild());
    const char* const hidden[] = {"Color", "IsShow", "ItemHeight", "BorderColor", "IsInterlace", "InterlaceColor",
                                  "SeparatorColor", "ShowSeparator", "BorderVisible"};
    const char* const disabled[] = {"TextFontFamily", "TextSize", "TextColor", "TextHAlignEnum", "X", "Y"};
    for (TVellList* list : {combo->DropDown(), plain}) {
        const bool restricted = list == combo->DropDown();
        SCOPED_TRACE(restricted ? "combo's list" : "list on its own");
        // Both lists report to the same worker, so the records are emptied before each one;
        // otherwise the rows hidden by the combo's list would count for the plain list.
        page.W.Shown.clear();
        page.W.Enabled.clear();
        list->SetPropInitiaToInspector();
        // The default of true counts a row that was never reported as shown, so the plain list
        // need not report its rows.
        for (const char* name : hidden)
            EXPECT_EQ(page.W.Shown.value(QString::fromLatin1(name), true), !restricted) << name;
        // The fake worker notes a disabled row as its name followed by "=0". Finding that text is
        // expected for the combo's list only.
        for (const char* name : disabled)
            EXPECT_EQ(page.W.Enabled.contains(QString::fromLatin1(name) + "=0"), restricted) << name;
        // Alternate rows on: the colour row shows only on a list of its own.
        list->SetIsInterlace(true);
        // Here a missing entry reads as hidden, so the plain list has to report the colour row as
        // shown once alternate rows are on.
        EXPECT_EQ(page.W.Shown.value(QStringLiteral("InterlaceColor")), !restricted);
    }
}
