#include "KindSamples.h"
#include "KindTestSupport.h"

#include "model/components/kinds/shapes/UVellComExtsShapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace KindTest;

TEST(ShapeKinds, EveryPropertySurvivesTheElementRoundTrip)
{
    TKindPage page;
    const QList<TVellComponent*> coms = BuildShapes(page);
    for (TVellComponent* com : coms) {
        SCOPED_TRACE(com->TypeID().toStdString());
        ExpectSameElementAfterReadBack(page, *com);
    }
    pugi::xml_node rounded = coms[0]->XmlNode();
    EXPECT_EQ("[bmLeft,bmTop]", Child(rounded, "borderMode"));
    EXPECT_EQ("10", Child(rounded, "radius"));
    EXPECT_EQ("<missing>", Child(rounded, "shapeBorderType")) << "the kind default";
    EXPECT_EQ("TdNinety", Child(coms[2]->XmlNode(), "triangleType")) << "a shape's direction";
    EXPECT_EQ("SbEllipse", Child(coms[3]->XmlNode(), "shapeBorderType")) << "a circle differs from its base";
    EXPECT_EQ("ttEquilateral", Child(coms[4]->XmlNode(), "triangleType")) << "a triangle's form";
    EXPECT_EQ("TdOneHundredEighty", Child(coms[4]->XmlNode(), "triangleDirection"));

    // Unknown names read as the first value; a bad side list keeps all sides.
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(coms[1]->XmlNode());
    element.append_child("borderMode").text().set("[bmLeft,bmMiddle]");
    element.child("dashMode").text().set("SdWavy");
    auto* read = page.New<TVellShape>("Shape");
    read->ComXMLToProperty(element);
    EXPECT_EQ(TVellStrokeDash::SdSolid, read->DashMode());
    EXPECT_EQ(AllBorderSides, read->BorderMode());
    EXPECT_EQ(TShapeType::SbStar, read->ShapeType());
}

// Each set of sides is written as its names in their order and reads back
// as itself; sides the kind does not know are left out.
TEST(ShapeKinds, EverySetOfSidesIsWrittenByItsNames)
{
    const struct {
        int Bits;
        const char* Text;
    } named[] = {{0, "[]"}, {5, "[bmLeft,bmRight]"}, {15, "[bmLeft,bmTop,bmRight,bmBottom]"}, {16 | 2, "[bmTop]"}};
    for (const auto& c : named)
        EXPECT_EQ(BorderSidesToText(TShapeBorderSides::fromInt(c.Bits)), c.Text) << c.Bits;
    for (int bits = 0; bits < 16; ++bits) {
        const TShapeBorderSides sides = TShapeBorderSides::fromInt(bits);
        TShapeBorderSides read = TShapeBorderSides::fromInt(~bits);
        ASSERT_TRUE(BorderSidesFromText(BorderSidesToText(sides), read)) << bits;
        EXPECT_EQ(read, sides) << bits;
    }
}

TEST(ShapeKinds, RadiusAndDirectionRules)
{
    TKindPage page;
    auto* shape = page.New<TVellShape>("Shape");
    shape->SetSize(QSizeF(40, 100));
    TRange radius(30, 0, 100000, 4);
    shape->SetRadius(&radius);
    EXPECT_EQ(20, shape->RadiusObject().UsedRadiusValue());
    shape->SetSize(QSizeF(20, 100));
    EXPECT_EQ(10, shape->Radius()->Value()) << "resizing clamps again";

    shape->SetTriangleDirection(TRotationAngle::TdNinety);
    EXPECT_EQ(TRotationAngle::TdZero, shape->TriangleDirection()) << "only a triangle takes a direction";
    page.Layer.Enabled.clear();
    shape->SetShapeType(TShapeType::SbDiamond);
    EXPECT_FALSE(shape->IsSnapAlignInnerRect());
    EXPECT_TRUE(page.Layer.Enabled.contains("Radius=0"));
    EXPECT_TRUE(page.Layer.Enabled.contains("TriangleDirection=0"));
    EXPECT_FALSE(shape->ClipChildren());
    shape->SetShapeType(TShapeType::SbTriangle);
    shape->SetTriangleDirection(TRotationAngle::TdNinety);
    EXPECT_EQ(TRotationAngle::TdNinety, shape->TriangleDirection());
}

TEST(ShapeKinds, RectangleBorderFollowsItsSides)
{
    // Left and top with radius 10: the left side from (L, T + 10) down to
    // (L, B), then the top side from (Rt, T) to (L + 10, T) with the arc
    // down to (L, T + 10).
    const QPainterPath path = ShapeBorderPath(QRectF(0, 0, 100, 60), TShapeBorderSide::bmLeft | TShapeBorderSide::bmTop, 10);
    const QList<QPolygonF> figures = path.toSubpathPolygons();
    ASSERT_EQ(2, figures.size());
    EXPECT_EQ(QPointF(0, 10), figures[0].first());
    EXPECT_EQ(QPointF(0, 60), figures[0].last());
    EXPECT_EQ(QPointF(100, 0), figures[1].first());
    EXPECT_NEAR(0, figures[1].last().x(), 1e-6);
    EXPECT_NEAR(10, figures[1].last().y(), 1e-6);
    // All four sides make one closed figure.
    EXPECT_EQ(1, ShapeBorderPath(QRectF(0, 0, 100, 60), AllBorderSides, 10).toSubpathPolygons().size());
    EXPECT_TRUE(ShapeBorderPath(QRectF(0, 0, 100, 60), {}, 10).isEmpty());
}

TEST(ShapeKinds, RoundedFillIsCappedAtHalfTheShortSide)
{
    TKindPage page;
    auto* shape = page.New<TVellShape>("Shape");
    shape->SetSize(QSizeF(40, 100));
    shape->SetBorderVisible(false);
    shape->SetColor(0xFF000000);
    TRange radius(30, 0, 100000, 4);
    shape->SetRadius(&radius);
    const QImage image = Draw(*shape, 1);
    // Radius 20 on a 40 wide shape: the top corner pixel is empty, the middle
    // of the top edge is filled.
    EXPECT_EQ(0xFFFFFFFFu, image.pixel(0, 0));
    EXPECT_EQ(0xFF000000u, image.pixel(20, 1));
    EXPECT_EQ(0xFF000000u, image.pixel(0, 50));
}

TEST(ShapeKinds, BorderRedrawnAfterEachChangeMatchesAFreshShape)
{
    // A shape keeps its border between paints; each change that moves the
    // border must show as it does on a shape built with the final settings.
    struct TStep {
        const char* Name;
        std::function<void(TVellShape&)> Change;
    };
    TRange radius(12, 0, 100000, 4);
    TRange thickness(3, 1, 16, 1);
    const std::vector<TStep> steps = {
        {"resized", [](TVellShape& s) { s.SetSize(QSizeF(90, 50)); }},
        {"sides", [](TVellShape& s) { s.SetBorderMode(TShapeBorderSide::bmLeft | TShapeBorderSide::bmBottom); }},
        {"radius", [&radius](TVellShape& s) { s.SetRadius(&radius); }},
        {"thickness", [&thickness](TVellShape& s) { s.SetThickness(&thickness); }},
    };
    TKindPage page;
    auto* kept = page.New<TVellShape>("Shape");
    kept->SetSize(QSizeF(60, 40));
    kept->SetBorderColor(0xFF000000);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].Name);
        Draw(*kept, 1);
        steps[i].Change(*kept);
        auto* fresh = page.New<TVellShape>("Shape");
        fresh->SetSize(QSizeF(60, 40));
        fresh->SetBorderColor(0xFF000000);
        for (size_t j = 0; j <= i; ++j)
            steps[j].Change(*fresh);
        EXPECT_EQ(Draw(*fresh, 1), Draw(*kept, 1));
    }
}

TEST(ShapeKinds, TriangleSizingAndRepaintMargin)
{
    TKindPage page;
    auto* triangle = page.New<TVellTriangle>("Triangle");
    EXPECT_EQ(QSizeF(40, 40), triangle->Size());
    EXPECT_EQ(TTriangleType::ttRightAngle, triangle->TriangleType());
    triangle->SetSize(QSizeF(100, 50));
    triangle->SetTriangleType(TTriangleType::ttEquilateral);
    EXPECT_EQ(QSizeF(100, 87), triangle->Size());
    EXPECT_TRUE(triangle->IsProportionAlways());
    EXPECT_TRUE(page.Layer.Notified.contains("Height"));
    triangle->SetTriangleDirection(TRotationAngle::TdNinety);
    EXPECT_EQ(QSizeF(75, 87), triangle->Size()) << "pointing sideways keeps the height";
    triangle->SetTriangleType(TTriangleType::ttNormal);
    EXPECT_FALSE(triangle->IsProportionAlways());

    TRange thickness(4, 1, 16, 1);
    triangle->SetThickness(&thickness);
    triangle->SetPosition(QPointF(100, 100));
    // 4.5 times the thickness around the bounds.
    EXPECT_TRUE(triangle->UpdateRect().contains(QRectF(100 - 18, 100 - 18, 75 + 36, 87 + 36)));
    triangle->SetBorderVisible(false);
    EXPECT_FALSE(triangle->UpdateRect().contains(QRectF(100 - 18, 100 - 18, 75 + 36, 87 + 36)));
}

TEST(ShapeKinds, LookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered by these kinds (a rectangle with two
    // borders and a scroll bar, a dashed star, a triangle shape pointing left,
    // a circle, an equilateral and a dotted right-angled triangle).
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildShapes), QStringLiteral("shapes"));
}
