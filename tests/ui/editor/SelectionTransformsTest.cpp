// A selection rebuilt as a pop-up panel, and a component replaced by a
// picture of itself, on a page of the real page worker: one step of the
// history each time, compared by the page's XML before,
// after, after undo and after redo.
#include "UndoTestHarness.h"
#include "model/interactions/RunTimePage.h"

#include "model/components/kinds/containers/UVellPopupPanels.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellImageConversion.h"
#include "ui/editor/UVellSelectionTransforms.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellLinksData.h"
#include "base/texts/UMessageID.h"

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

// Loads a page with two loose components, A and B, a bystander X, and a group G with two children.
// The tests refer to components by ID and look them up again through the harness, because a
// transformation removes the originals.
class SelectionTransformsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The numbers are x, y, width, height and stacking order. A child's position counts from
        // its group, so G2 at (0, 30) inside G at (200, 100) lies at (200, 130) on the page.
        H.Load(Controls(Ctl("Button", "A", 10, 10, 60, 20, 0) + Ctl("Label", "B", 30, 40, 60, 20, 1) +
                        Ctl("Button", "X", 400, 300, 60, 20, 2) +
                        Ctl("__group__", "G", 200, 100, 90, 60, 3,
                            Ctl("Button", "G1", 0, 0, 40, 20, 0) + Ctl("Label", "G2", 0, 30, 40, 20, 1))));
    }
    // Selects inside the active group, so the IDs must be children of whichever group is being
    // edited, or of the page when none is. The old selection is dropped first, so a previous case
    // cannot add to this one.
    void Select(const QStringList& ids)
    {
        TVellGroup* active = W.ActiveGroup();
        active->SelNone(false);
        for (const QString& id : ids)
            active->AddComToSelItems(H.Com(id));
        active->SelCurrentItems();
    }
    // The position in the current page's history. The tests compare it only with an earlier
    // reading, so its absolute value does not matter.
    int Steps() { return H.Manager().CurrentPage()->Header(); }
    // Where a component lies on the page.
    QPointF OnPage(TVellComponent& com) { return H.Root()->AbsoluteToLocal(com.LocalToAbsolute({0, 0})); }

    TRealHarness H;
    // A short name for the harness's worker. It must stay declared after H, since members are
    // initialised in the order of declaration.
    TVellPageWorker& W = H.W;
};

} // namespace

TEST_F(SelectionTransformsTest, APopupPanelTakesTheSelectionInOneStep)
{
    // The cases run one after another on the same loaded page, so each must leave it as it found
    // it. In the last case the selection is the whole content of G, and G itself goes too: it is
    // missing from the stays list and the places are not compared.
    const struct {
        const char* name;
        QString edited; // the group being edited, if any
        QStringList selected;
        QStringList stays; // what must still be on the page afterwards
        bool samePlaces;   // the copies lie where the selection lay
    } cases[] = {
        {"several components of the page", "", {"A", "B"}, {"X", "G"}, true},
        {"one group", "", {"G"}, {"A", "B", "X"}, true},
        {"part of an edited group", "G", {"G2"}, {"G", "G1"}, true},
        {"every child of an edited group takes the group along", "G", {"G1", "G2"}, {"A", "B", "X"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Entering the group has to come before Select, which works on the active group.
        if (!c.edited.isEmpty())
            W.EditGroup(H.GroupOf(c.edited), false, nullptr);
        Select(c.selected);
        // Measured before the transformation, because afterwards the selected IDs can no longer be
        // looked up.
        QList<QPointF> places;
        for (const QString& id : c.selected)
            places << OnPage(*H.Com(id));
        const QString before = H.PageXml();
        const int steps = Steps();

        TVellSelectionTransforms transforms(W);
        TVellPopupPanel* panel = transforms.TransSelectionToPopupPanel();
        ASSERT_NE(panel, nullptr) << transforms.LastError().toStdString();
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(panel->ParentGroup(), static_cast<IVellGroup*>(H.Root())) << "pop-ups live on the page";
        for (const QString& id : c.selected)
            EXPECT_FALSE(H.Com(id)) << id.toStdString() << " moved";
        for (const QString& id : c.stays)
            EXPECT_TRUE(H.Com(id)) << id.toStdString();
        auto* content = AsVellGroup(panel->Content());
        ASSERT_NE(content, nullptr);
        if (c.samePlaces) {
            QList<QPointF> copies;
            // The content lies in page units wherever the panel's icon is.
            for (TVellComponent* com : content->Items())
                copies << content->Position() + com->Position();
            // With equal counts, finding each old place among the copies rules out extra ones. The
            // order of the copies is left open.
            ASSERT_EQ(copies.size(), places.size());
            for (const QPointF& place : places)
                EXPECT_TRUE(copies.contains(place)) << place.x() << "," << place.y();
        }
        const QString after = H.PageXml();

        H.Manager().Undo();
        EXPECT_EQ(H.PageXml().toStdString(), before.toStdString());
        H.Manager().Redo();
        EXPECT_EQ(H.PageXml().toStdString(), after.toStdString());
        // The redo above left the panel on the page. This undo and the end of group editing give
        // the next case the original page with no group open.
        H.Manager().Undo();
        W.EndEditAllGroup();
    }
}

namespace {

// A shape with one link that two buttons retitle, recolour and move; a
// shape with two link areas; a group.
class ImageConversionTest : public SelectionTransformsTest {
protected:
    // Links and interactions on the components.
    RunTimeTest::TRegistration registration;

    // Replaces the base page instead of adding to it; the base SetUp is not called.
    void SetUp() override
    {
        // Sizes a new component has, so that the areas of its own link and
        // entry cover it as they are written.
        H.Load(Controls(Ctl("Shape", "L", 10, 10, 60, 60, 0) + Ctl("Button", "S", 10, 80, 60, 60, 1) +
                        Ctl("Button", "T", 10, 150, 60, 60, 2) + Ctl("Shape", "M", 300, 10, 200, 100, 3) +
                        Ctl("__group__", "G", 200, 200, 90, 60, 4,
                            Ctl("Button", "G1", 0, 0, 40, 20, 0) + Ctl("Label", "G2", 0, 30, 40, 20, 1))));
        Links(*H.Com("L"))->Link(0)->ChangeTargetPageID("page-2");
        TVellLinks& areas = *Links(*H.Com("M"));
        // Drops the links the shape already has, so the two areas added next are numbers 0 and 1.
        areas.Items.Clear();
        // The first link covers the whole shape, as a shape's first link does.
        areas.AddNewLink("page-2", QRectF(0, 0, 200, 100));
        areas.AddNewLink("page-3", QRectF(100, 50, 60, 40));
        TVellComponent* label = H.Com("L");
        // L is the target of three commands from two sources: Set Text and Move from S, Set Color
        // from T. T's Move on S does not involve L and serves as the control that must survive a
        // conversion of L.
        H.Com("S")->AddInteractiveCmd(0, "atClick", label, "Set Text", true);
        H.Com("S")->AddInteractiveCmd(0, "atClick", label, "Move", true);
        H.Com("T")->AddInteractiveCmd(0, "atClick", label, "Set Color", true);
        H.Com("T")->AddInteractiveCmd(0, "atClick", H.Com("S"), "Move", true);
        // Read last, so nothing done while setting up counts towards the single step expected of a
        // conversion.
        start = Steps();
    }
    // Gives null when the component's links are of another type or absent, so a caller that is not
    // sure must check first.
    static TVellLinks* Links(TVellComponent& com) { return dynamic_cast<TVellLinks*>(com.Links()); }
    // The command names one component's click gives a target.
    QStringList CommandsOn(const QString& source, const QString& target)
    {
        auto* entries = dynamic_cast<TInteractiveEntries*>(H.Com(source)->InteractiveEntries());
        QStringList names;
        // A missing entry, a missing target and a target without commands all end as an empty
        // list, so an empty result does not tell them apart.
        TInteractiveTarget* found = entries && entries->Entry(0) ? entries->Entry(0)->FindTarget("atClick", target)
                                                                 : nullptr;
        for (int i = 0; found && i < found->CommandItems.Count(); ++i)
            names << found->CommandItems.At(i)->CmdName;
        return names;
    }
    TVellComponent* Convert(const QString& id, bool answer)
    {
        // The component is selected first, as the only one. The callback stands in for the user:
        // it counts the questions and gives the fixed answer. No error text may remain even when
        // the answer is no and the result is null.
        W.ActiveGroup()->SelOneItem(H.Com(id));
        TVellImageConversion conversion(W, [&](const QString&) {
            ++questions;
            return answer;
        });
        TVellComponent* made = conversion.Convert(*H.Com(id));
        EXPECT_TRUE(conversion.LastError().isEmpty()) << conversion.LastError().toStdString();
        return made;
    }
    // Call this right after one conversion, with the XML taken before it. It ends on a redo, so
    // the page is left converted and a test that wants the old state must undo once more.
    void ExpectOneStep(const QString& before)
    {
        const QString after = H.PageXml();
        EXPECT_EQ(Steps(), start + 1);
        H.Manager().Undo();
        EXPECT_EQ(H.PageXml().toStdString(), before.toStdString());
        H.Manager().Redo();
        EXPECT_EQ(H.PageXml().toStdString(), after.toStdString());
    }
    int questions = 0;
    int start = 0;
};

} // namespace

TEST_F(ImageConversionTest, AComponentWithOneLinkBecomesAnImageAndOtherCommandsOnItGoInTheSameStep)
{
    const QString before = H.PageXml();
    // Read now, because after the conversion the ID L belongs to the picture.
    const int z = H.Com("L")->ZOrder();
    TVellComponent* image = Convert("L", true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(image, H.Com("L")) << "the picture keeps the ID";
    EXPECT_EQ(image->TypeID(), "Image");
    EXPECT_EQ(image->BoundsRect(), QRectF(10, 10, 60, 60));
    EXPECT_EQ(image->ZOrder(), z);
    EXPECT_FALSE(image->GetComponentPropValue("URL").toString().isEmpty());
    ASSERT_TRUE(Links(*image) && Links(*image)->Link(0));
    EXPECT_EQ(Links(*image)->Link(0)->TargetPageID(), "page-2");
    // Retitling and recolouring a picture make no sense; moving it does.
    EXPECT_EQ(CommandsOn("S", "L"), QStringList{"Move"});
    EXPECT_EQ(CommandsOn("T", "L"), QStringList{});
    EXPECT_EQ(CommandsOn("T", "S"), QStringList{"Move"});
    ExpectOneStep(before);
    // Back to the unconverted page, to see that the dropped commands return in their old order and
    // not just the component.
    H.Manager().Undo();
    EXPECT_EQ(CommandsOn("S", "L"), (QStringList{"Set Text", "Move"}));
    EXPECT_EQ(CommandsOn("T", "L"), QStringList{"Set Color"});
}

TEST_F(ImageConversionTest, LinkAreasBecomeHotSpotsOverThePicture)
{
    const QString before = H.PageXml();
    TVellComponent* made = Convert("M", true);
    ASSERT_NE(made, nullptr);
    auto* group = AsVellGroup(made);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(made->ID(), "M");
    EXPECT_EQ(made->BoundsRect(), QRectF(300, 10, 200, 100));
    QStringList kinds, targets;
    QList<QRectF> spots;
    // Children are gathered in stacking order as the group lists them, picture first. Their bounds
    // count from the group, so the spot at (100, 50) lies at (400, 60) on the page.
    for (TVellComponent* child : group->Items()) {
        kinds << child->TypeID();
        if (child->TypeID() == "HotSpot") {
            spots << child->BoundsRect();
            targets << Links(*child)->Link(0)->TargetPageID();
        }
    }
    EXPECT_EQ(kinds, (QStringList{"Image", "HotSpot", "HotSpot"}));
    EXPECT_EQ(spots, (QList<QRectF>{QRectF(0, 0, 200, 100), QRectF(100, 50, 60, 40)}));
    EXPECT_EQ(targets, (QStringList{"page-2", "page-3"}));
    ExpectOneStep(before);
}

TEST_F(ImageConversionTest, AGroupIsConvertedOnlyAfterTheUserAgrees)
{
    const QString before = H.PageXml();
    EXPECT_EQ(Convert("G", false), nullptr);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(H.PageXml().toStdString(), before.toStdString());
    // The refusal left no step behind, so the agreed conversion below still has to end at start +
    // 1.
    EXPECT_EQ(Steps(), start);

    TVellComponent* made = Convert("G", true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ID(), "G");
    EXPECT_FALSE(H.Com("G1")) << "the children are now only a picture";
    ExpectOneStep(before);
}

TEST_F(ImageConversionTest, WhileRunningNothingIsConvertedAndTheRefusalIsInTheUsersLanguage)
{
    const QString before = H.PageXml();
    // A reference into the shared message table, so the assignment below changes the text for the
    // whole program. The copy in english is what puts it back; a fatal assertion between the two
    // would leave the table altered for later tests.
    QString& text = MessageTexts[MessageIndex(TVellMessageID::msgPageNotEditableNow)];
    const QString english = text;
    text = QStringLiteral("translated refusal");
    W.SetRunMode(true);
    // Built directly, because the Convert helper expects an empty error text and here a refusal is
    // wanted.
    TVellImageConversion conversion(W, [&](const QString&) { return ++questions, true; });
    EXPECT_EQ(conversion.Convert(*H.Com("L")), nullptr);
    W.SetRunMode(false);
    text = english;
    // Checked after the English text is back, so it passes only if the message was taken from the
    // table at the moment of refusal.
    EXPECT_EQ(conversion.LastError(), QStringLiteral("translated refusal"));
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(H.PageXml().toStdString(), before.toStdString());
    EXPECT_EQ(Steps(), start);
}
