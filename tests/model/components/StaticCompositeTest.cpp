/*
 * Checks the static border and the composites that build their own child components. The fixture
 * holds a fake page layer, a root group on it and a document for the XML a test parses. Border
 * tests go from properties to XML and back, and then to pixels. Composites get a map of types and
 * aliases and make their parts with doCreateNewComChildren() followed by doAfterNewComCreated();
 * the icon bar goes through the same two calls and adds a layout that follows its size.
 */
#include "ComTestKinds.h"
#include "common/ComPlacement.h"

#include "base/core/Error.h"
#include "platform/fmx/TCanvas.h"
#include "common/TestSupport.h"
#include "model/components/core/UVellStaticComs.h"

#include <gtest/gtest.h>

using namespace ComTest;

namespace {

class StaticCompositeTest : public ::testing::Test {
protected:
    // The returned node is only a handle into the fixture's document: a second call replaces the
    // content and leaves earlier nodes invalid. A parse error fails the test without ending it.
    pugi::xml_node Parse(const char* xml)
    {
        EXPECT_TRUE(source.load_string(xml));
        return source.document_element();
    }

    // Declared before root, which gets a pointer to it. Members are destroyed in reverse order, so
    // the layer outlives the components.
    TFakePageLayer layer;
    std::unique_ptr<TFakeGroup> root = NewRoot(&layer);
    pugi::xml_document source;
};

TEST_F(StaticCompositeTest, ANewBorderIsDecorationOnly)
{
    auto* border = NewCom<TVellBorder>(*root, &layer, "Border");
    EXPECT_EQ(border->Thickness(), 1);
    EXPECT_EQ(border->DashMode(), TVellStrokeDash::SdSolid);
    EXPECT_EQ(border->BorderColor(), 0xFF000000u);
    EXPECT_FALSE(border->BorderVisible());
    EXPECT_FALSE(border->HitTest());
    EXPECT_TRUE(border->Locked());
    EXPECT_FALSE(border->IsSupportSetAsSource());
    EXPECT_FALSE(border->IsSupportSetAsTarget());
    EXPECT_EQ(border->DisplayName(), "Border");
    EXPECT_EQ(border->GetComponentPropValue("DashMode").toString(), "SdSolid");
    // The generic property access takes and gives the dash mode by its enum name, not by number.
    border->SetComponentPropValue("DashMode", "SdDashDot");
    EXPECT_EQ(border->DashMode(), TVellStrokeDash::SdDashDot);
}

TEST_F(StaticCompositeTest, BorderStoresThicknessAsAWholeNumberAndItsDashByName)
{
    auto* border = NewCom<TVellBorder>(*root, &layer, "Border");
    // The fraction is dropped and not rounded, so 3.7 is stored as 3.
    border->SetThickness(3.7f);
    border->SetDashMode(TVellStrokeDash::SdDot);
    const pugi::xml_node node = border->XmlNode();
    EXPECT_STREQ(node.child("thickness").text().get(), "3");
    EXPECT_STREQ(node.child("dashMode").text().get(), "SdDot");

    auto* copy = NewCom<TVellBorder>(*root, &layer, "Border");
    copy->ComXMLToProperty(node);
    EXPECT_EQ(copy->Thickness(), 3);
    EXPECT_EQ(copy->DashMode(), TVellStrokeDash::SdDot);
    EXPECT_FALSE(copy->BorderVisible());

    // The kind's defaults turn the border on when the element says nothing.
    copy->ComXMLToProperty(Parse(R"(<control controlTypeID="Border" w="10" h="10"><dashMode>Dotted</dashMode></control>)"));
    // The unknown name "Dotted" falls back to solid and replaces the SdDot read before. The
    // missing thickness likewise goes back to 1 instead of keeping 3.
    EXPECT_EQ(copy->DashMode(), TVellStrokeDash::SdSolid);
    EXPECT_TRUE(copy->BorderVisible());
    EXPECT_EQ(copy->Thickness(), 1);
    EXPECT_EQ(StrToStrokeDash("SdDashDotDot"), TVellStrokeDash::SdDashDotDot);
    // Names are matched with their case, so this one counts as unknown.
    EXPECT_EQ(StrToStrokeDash("sddot"), TVellStrokeDash::SdSolid);
}

TEST_F(StaticCompositeTest, BorderDrawsItsOutlineInsideOnlyWhenVisible)
{
    auto* border = NewCom<TVellBorder>(*root, &layer, "Border");
    border->SetSize(QSizeF(40, 30));
    border->SetThickness(4);
    QImage hidden = border->MakeScreenshot();
    EXPECT_EQ(qAlpha(hidden.pixel(1, 15)), 0);

    border->SetBorderVisible(true);
    border->SetBorderColor(0xFFFF0000);
    const QImage image = border->MakeScreenshot();
    TestSupport::SaveImageForReview(image, "components_border");
    // A 4-pixel line inside a width of 40 covers columns 0 to 3 and 36 to 39. That puts x = 1 and
    // x = 38 on the line and x = 20 in the empty middle.
    EXPECT_EQ(image.pixel(1, 15), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(38, 15), 0xFFFF0000u);
    EXPECT_EQ(qAlpha(image.pixel(20, 15)), 0);
}

TEST_F(StaticCompositeTest, ChildMapNeedsPairs)
{
    auto* composite = TestSupport::CreateCom<TTestComposite>(root.get(), "Composite", &layer, -1);
    EXPECT_EQ(composite->EditMode(), TModeGroupEditMode::emCreateDeleteChildDeny);
    // With an empty map no child can be missing, so this holds; it turns false below, once "Icon"
    // is mapped but not made.
    EXPECT_TRUE(composite->HasAllMappedChildren());
    composite->SetChildComMap({"Icon", "a"});
    try {
        // Three strings leave a type without its alias. The call must throw and keep the earlier
        // map, as the single entry afterwards shows.
        composite->SetChildComMap({"Icon", "b", "Icon"});
        FAIL();
    } catch (const EPlainError& e) {
        EXPECT_EQ(e.Message(), "TVellCompositeComBase.SetChildComMap, params must be even.");
    }
    ASSERT_EQ(composite->ChildMapList().size(), 1u);
    EXPECT_FALSE(composite->HasAllMappedChildren());
    ICompositeCom* answers = composite;
    EXPECT_FALSE(answers->IsCanEditChildren());
    EXPECT_TRUE(answers->IsCanTransToPopup());
    EXPECT_TRUE(answers->IsCanTransToMaster());
}

TEST_F(StaticCompositeTest, PartsAreMadeByForceAndCannotBeTouched)
{
    auto* composite = TestSupport::CreateCom<TTestComposite>(root.get(), "Composite", &layer, -1);
    composite->SetChildComMap({"Icon", "left", "Label", "right"});
    composite->doCreateNewComChildren();
    composite->doAfterNewComCreated();
    // Each entry gives type, alias and whether the creation was forced. Force gets past the edit
    // mode that denies new children, and it must be off again afterwards, or the CreateNewCom() at
    // the end would not be refused.
    EXPECT_EQ(composite->Parts.Created, (QStringList{"Icon/left/forced", "Label/right/forced"}));
    EXPECT_FALSE(composite->IsForceCreateChild());
    EXPECT_TRUE(composite->HasAllMappedChildren());
    TVellComponent* part = composite->ChildByAlias("right");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->TypeID(), "Label");
    EXPECT_FALSE(part->HitTest());
    EXPECT_FALSE(part->CanEdited());
    EXPECT_FALSE(part->CanMove());
    EXPECT_TRUE(part->IsIgnorenalHitTestCheckInPreview());
    EXPECT_FALSE(part->IsSupportSetAsSource());
    EXPECT_FALSE(part->IsSupportSetAsTarget());
    EXPECT_EQ(composite->ChildByAlias("none"), nullptr);
    // Without force the edit mode refuses children.
    EXPECT_EQ(composite->CreateNewCom("Icon", QPointF(), "x"), nullptr);
}

TEST_F(StaticCompositeTest, IconBarSpreadsItsButtons)
{
    auto* bar = TestSupport::CreateCom<TTestIconbar>(root.get(), "IconBar", &layer, -1);
    EXPECT_EQ(bar->Size(), QSizeF(300, 56));
    EXPECT_EQ(bar->ComMinSize(), QSizeF(8, 8));
    bar->doCreateNewComChildren();
    bar->doAfterNewComCreated();
    ASSERT_EQ(bar->Items().size(), 4);
    // Reads the positions anew on each call, so it also serves after a resize.
    auto xs = [&] {
        QList<qreal> list;
        for (TVellComponent* child : bar->Items())
            list << child->Position().x();
        return list;
    };
    // Four slots of 300 / 4 = 75. The numbers fit a 40-pixel button centred in each slot with the
    // fraction dropped: (75 - 40) / 2 = 17.5 gives 17, and (56 - 40) / 2 gives the top of 8.
    EXPECT_EQ(xs(), (QList<qreal>{17, 92, 167, 242}));
    EXPECT_EQ(bar->Items()[0]->Position().y(), 8);

    // A resize lays them out again: slots of 75.25.
    bar->SetWidth(301);
    // The fraction is dropped only at the end: 17.625 + 2 x 75.25 = 168.125 gives 168, whereas
    // starting from a cut 17 would give 167.
    EXPECT_EQ(xs(), (QList<qreal>{17, 92, 168, 243}));
    bar->SetHeight(57);
    // (57 - 40) / 2 = 8.5 still ends at 8.
    EXPECT_EQ(bar->Items()[0]->Position().y(), 8);
}

} // namespace
