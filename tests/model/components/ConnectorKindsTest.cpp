/*
 * Checks the arrow and line connectors: storage, layout, sampling of the curve, hit tests, heads,
 * label and sizing. A connector holds its start, control and end points relative to its own
 * position, and a layout may move the points and the position together. Tests therefore compare
 * differences between points, or add Position() to get page coordinates. The samples of
 * BuildConnectors feed the round-trip, run-mode and look tests, and the curve range is checked
 * against a plain loop over all samples.
 */
#include "KindTestSupport.h"
#include "MarkKindSamples.h"

#include "model/components/kinds/shapes/UVellComExtsConnectors.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <limits>
#include <random>
#include <vector>

using namespace KindTest;

TEST(ConnectorKinds, EveryPropertySurvivesTheElementRoundTrip)
{
    TKindPage page;
    for (TVellComponent* com : BuildConnectors(page)) {
        SCOPED_TRACE(com->TypeID().toStdString());
        auto* copy = static_cast<TVellArrowBase*>(ExpectSameElementAfterReadBack(page, *com));
        // Equal elements do not show that the copy was laid out, so its bounds and end point are
        // compared too.
        EXPECT_EQ(com->BoundsRect(), copy->BoundsRect());
        EXPECT_EQ(static_cast<TVellArrowBase*>(com)->EndPoint(), copy->EndPoint());
    }
}

TEST(ConnectorKinds, NewArrowHasItsPointsHeadsAndStoresThem)
{
    TKindPage page;
    auto* arrow = page.New<TVellArrowBase>("Arrow");
    // The points are compared with the start point because the first layout shifts all three by
    // the same amount; only their distances are fixed.
    EXPECT_EQ(QPointF(120, 120), arrow->EndPoint() - arrow->StartPoint());
    EXPECT_EQ(QPointF(96, 24), arrow->ControlPoint() - arrow->StartPoint());
    // The first layout moved the points into the bounds, the curve staying
    // where it was on the page.
    EXPECT_EQ(arrow->StartPoint() + arrow->Position(), QPointF(0, 0));
    EXPECT_TRUE(arrow->IsCommentCom());
    EXPECT_FALSE(page.New("Line")->IsCommentCom());
    // A new arrow runs diagonally and offers neither width nor height for sizing. Vertical and
    // horizontal lines get one of them, as StraightLinesSizeAlongTheirDirection shows.
    EXPECT_EQ(TComSizeModes{}, arrow->SizeModes());

    pugi::xml_node element = arrow->XmlNode();
    for (const char* name : {"controlPoint", "startPoint", "endPoint"})
        EXPECT_NE("<missing>", Child(element, name)) << name;
    EXPECT_EQ("1", Child(element, "showStartArrow"));
    EXPECT_EQ("1", Child(element, "showEndArrow"));
    auto* line = page.New<TVellArrowBase>("Line");
    EXPECT_EQ("<missing>", Child(line->XmlNode(), "showStartArrow")) << "a line has no heads by default";
}

TEST(ConnectorKinds, NewConnectorsAreLaidOutAsWhenLaidOutAgain)
{
    TKindPage page;
    // Kinds with and without heads in turn: each new one takes its own
    // first layout, not the last new one's.
    for (const char* kind : {"Arrow", "Line", "Arrow", "Line", "Line"}) {
        SCOPED_TRACE(kind);
        auto* com = page.New<TVellArrowBase>(kind);
        const QRectF bounds = com->BoundsRect(), curve = com->CurveRect();
        const QPointF center = com->CurveCenterPoint();
        // The start point is set to the value it already has. The curve is therefore the same, and
        // whatever the setter works out again must equal the first layout.
        com->SetStartPoint(com->StartPoint());
        EXPECT_EQ(com->BoundsRect(), bounds);
        EXPECT_EQ(com->CurveRect(), curve);
        EXPECT_EQ(com->CurveCenterPoint(), center);
    }
}

TEST(ConnectorKinds, ReadingPointsAndNames)
{
    TKindPage page;
    auto* arrow = page.New<TVellArrowBase>("Arrow");
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(arrow->XmlNode());
    element.child("startPoint").text().set("(10,10)");
    element.child("endPoint").text().set("(110,50)");
    // A control point far off the line from (10,10) to (110,50), whose middle is (60,30). The
    // check after reading expects that middle, so the stored value must not get through.
    element.child("controlPoint").text().set("(0,200)");
    element.append_child("dashMode").text().set("SdNoSuchDash");
    element.append_child("isCurved").text().set("True");
    auto* straight = page.New<TVellArrowBase>("Arrow");
    straight->ComXMLToProperty(element);
    // A straight connector ignores its stored control point.
    EXPECT_EQ(QPointF(60, 30), straight->ControlPoint() - straight->StartPoint() + QPointF(10, 10));
    // A dash name that is not known reads as a solid line.
    EXPECT_EQ(TVellStrokeDash::SdSolid, straight->DashMode());

    // Brackets and blanks around numbers are optional, and empty parts between commas are dropped,
    // so "((5,,6))" gives (5, 6). Exactly two finite numbers must remain, otherwise the point is
    // (0, 0). A part holding only a blank still counts: "( ,1,2)" has three parts and is refused.
    // Signs are taken only once and in front, so "--1" and "1-2" are no numbers.
    const struct {
        const char* text;
        QPointF point;
    } cases[] = {{"(3,4)", {3, 4}},   {"( 7 , -2 )", {7, -2}}, {"", {0, 0}},          {"(1)", {0, 0}},
                 {"(a,b)", {0, 0}},   {"(1,2,3)", {0, 0}},     {"(inf,2)", {0, 0}},   {"3,4", {3, 4}},
                 {"((5,,6))", {5, 6}}, {"( ,1,2)", {0, 0}},     {"(1.5,2e1)", {1.5, 20}}, {",", {0, 0}},
                 {"(007,+5)", {7, 5}}, {"(-,1)", {0, 0}},       {"(1-2,3)", {0, 0}},   {"(--1,3)", {0, 0}},
                 {"(123456789012345,-123456789012345)", {123456789012345., -123456789012345.}},
                 {"(12345678901234567,1)", {12345678901234567., 1}}};
    for (const auto& c : cases)
        EXPECT_EQ(c.point, ConnectorPointFromText(c.text)) << c.text;
    // Writing rounds to whole numbers, 2.4 to 2 and -3.6 to -4, so fractions do not survive
    // storage.
    EXPECT_EQ("(2,-4)", ConnectorPointToText(QPointF(2.4, -3.6)));
}

// The extremes of a curve's samples are found without comparing every
// sample: on every kind of curve they must be the ones a full comparison
// finds, to the bit, or a connector could be laid out a pixel off.
TEST(ConnectorKinds, SampleRangeIsTheRangeOfEverySample)
{
    std::vector<std::array<QPointF, 3>> curves = {
        {QPointF(0, 0), QPointF(96, 24), QPointF(120, 120)},       // a new arrow
        {QPointF(10, 10), QPointF(60, 30), QPointF(110, 50)},      // straight
        {QPointF(7, 0), QPointF(7, 50), QPointF(7, 100)},          // vertical
        {QPointF(0, 3), QPointF(0, 3), QPointF(0, 3)},             // a point
        {QPointF(0, 0), QPointF(150, -80), QPointF(300, 0)},       // turning at its middle
        {QPointF(0, 0), QPointF(0.5, 1e-9), QPointF(1, 0)},        // nearly flat
        {QPointF(-5e6, 2e6), QPointF(3e6, -7e6), QPointF(1e6, 1)}, // far from the origin
        {QPointF(0, 0), QPointF(1, 1), QPointF(0.001, 0.002)},     // turning near an end
    };
    // Random curves of whole, half and free coordinates.
    std::mt19937 random(41);
    // The fixed seed gives the same curves on each run with one standard library. The
    // distributions are not defined to the bit across libraries, so a failing curve may not appear
    // on another platform.
    std::uniform_int_distribution<int> whole(-2000, 2000);
    std::uniform_real_distribution<qreal> free(-3000, 3000);
    for (int i = 0; i < 3000; ++i) {
        // Kind 0 gives whole coordinates, kind 1 halves between -1000 and 1000, and kind 2 free
        // ones. Whole and half values make equal and symmetric samples likely, while free ones
        // bring rounding into play.
        const auto point = [&](int kind) {
            return kind == 0 ? QPointF(whole(random), whole(random))
                 : kind == 1 ? QPointF(whole(random) / 2.0, whole(random) / 2.0)
                             : QPointF(free(random), free(random));
        };
        const QPointF start = point(i % 3), end = point(i % 3);
        // Each fifth curve is straight, with its control point in the middle. As 5 and 3 share no
        // factor, straight curves occur in all three kinds: i = 0 is whole, i = 5 free and i = 10
        // half.
        const QPointF control = i % 5 == 0 ? (start + end) / 2 : point(i % 3);
        curves.push_back({start, control, end});
    }
    constexpr int count = TVellArrowBase::SampleCount;
    for (const auto& [start, control, end] : curves) {
        SCOPED_TRACE(ConnectorPointToText(start).toStdString() + ConnectorPointToText(control).toStdString() +
                     ConnectorPointToText(end).toStdString());
        for (const Qt::Orientation axis : {Qt::Horizontal, Qt::Vertical}) {
            // Starting from plus and minus infinity lets the first sample replace both ends. The
            // second value is made from the first, so their order in the declaration matters.
            qreal least = std::numeric_limits<qreal>::infinity(), most = -least;
            for (int i = 0; i < count; ++i) {
                const QPointF p = QuadCurveSample(start, control, end, i, count);
                least = std::min(least, axis == Qt::Horizontal ? p.x() : p.y());
                most = std::max(most, axis == Qt::Horizontal ? p.x() : p.y());
            }
            const TCurveSampleRange range = QuadCurveSampleRange(start, control, end, axis, count);
            // Comparing the bits is stricter than comparing the numbers, as it also tells 0.0 from
            // -0.0. An assertion stops at the first bad curve and spares the output of some 3000
            // others.
            ASSERT_EQ(std::bit_cast<quint64>(least), std::bit_cast<quint64>(range.Min)) << axis;
            ASSERT_EQ(std::bit_cast<quint64>(most), std::bit_cast<quint64>(range.Max)) << axis;
        }
    }
}

TEST(ConnectorKinds, HitToleranceShrinksWithThickness)
{
    TKindPage page;
    auto* line = page.New<TVellArrowBase>("Line");
    line->SetIsCurved(true);
    // The control point lies on the line, so the curve runs flat at one height and the distance
    // above it is the true distance to the curve.
    PlaceConnector(*line, {0, 20}, {200, 20}, {100, 20});
    // The reach around the curve gets smaller as the line gets thicker: at thickness 1 a point 7
    // away still hits, at 3 a point 6 away misses, and at 8 even a point on the curve misses.
    const struct {
        float thickness;
        qreal above;
        bool hits;
    } cases[] = {{3, 4, true}, {3, 6, false}, {1, 7, true}, {1, 8, false}, {8, 0, false}};
    for (const auto& c : cases) {
        TRange thick(c.thickness, 1, 8, 1);
        line->SetThickness(&thick);
        // Worked out again for each thickness from the current start point, since the points are
        // relative to bounds that a setter may lay out anew.
        const QPointF onLine = line->StartPoint() + QPointF(100, 0);
        EXPECT_EQ(c.hits, line->ContainSelectionPoints(onLine - QPointF(0, c.above)))
            << c.thickness << " / " << c.above;
    }
}

// The samples hit tests use are taken once asked for; a curve that moved
// afterwards must be tested where it is now.
TEST(ConnectorKinds, HitTestsFollowTheCurveAfterItChanges)
{
    TKindPage page;
    auto* line = page.New<TVellArrowBase>("Line");
    line->SetIsCurved(true);
    PlaceConnector(*line, {0, 20}, {200, 20}, {100, 20});
    const QPointF oldMiddle = line->StartPoint() + QPointF(100, 0);
    // This first hit test makes the connector take its samples. Without it there would be no old
    // samples for the change below to leave behind.
    ASSERT_TRUE(line->ContainSelectionPoints(oldMiddle));
    ASSERT_EQ(300, line->CurvePoints().size());
    // Turns the horizontal line into a vertical one of length 200. The old middle is then 100 away
    // from the curve, and the new middle lies 100 below the start.
    line->SetEndPoint(line->StartPoint() + QPointF(0, 200));
    const QPointF newMiddle = line->StartPoint() + QPointF(0, 100);
    EXPECT_TRUE(line->ContainSelectionPoints(newMiddle));
    EXPECT_FALSE(line->ContainSelectionPoints(line->StartPoint() + QPointF(100, 0)));
    // ContainSelectionPoints is asked in the connector's own coordinates, IntersectsWith in page
    // coordinates, hence the added position.
    const QPointF onPage = newMiddle + line->Position();
    EXPECT_TRUE(line->IntersectsWith(QRectF(onPage - QPointF(1, 1), QSizeF(2, 2))));
    // Sample 150 of 300 is expected half way. The control point must have followed the end: left
    // where it was, 100 to the right of the start, it would pull this sample 50 to the right.
    EXPECT_EQ(line->CurvePoints().at(150), (line->StartPoint() + line->EndPoint()) / 2);
}

TEST(ConnectorKinds, HeadsTurnWithTheirEnds)
{
    TKindPage page;
    auto* line = page.New<TVellArrowBase>("Arrow");
    line->SetIsCurved(true);
    PlaceConnector(*line, {0, 0}, {100, 0}, {50, 0});
    // Pointing away from the control point: right at the end, left at the start.
    EXPECT_FLOAT_EQ(135, line->EndRotationAngle());
    // Pointing right is 135 here and pointing left is -45. The two heads of a straight line face
    // opposite ways, so their angles differ by 180.
    EXPECT_FLOAT_EQ(-45, line->StartRotationAngle());
    // The end goes to 100 left of the start, so the line now runs the other way and the two angles
    // change places.
    line->SetEndPoint(line->StartPoint() - QPointF(100, 0));
    EXPECT_FLOAT_EQ(-45, line->EndRotationAngle()) << "dragged across the start, the end head turns round";
    EXPECT_FLOAT_EQ(135, line->StartRotationAngle());
}

TEST(ConnectorKinds, LabelOnlyForTypedText)
{
    TKindPage page;
    auto* arrow = page.New<TVellArrowBase>("Arrow");
    EXPECT_FALSE(arrow->HasLabel());
    arrow->SetMultiLineText("arrow");
    EXPECT_EQ("", arrow->Text()) << "the kind's own name is no label";
    arrow->SetMultiLineText("Go");
    // The label's box is used in the checks that follow, so the test stops here if there is no
    // label.
    ASSERT_TRUE(arrow->HasLabel());
    const QRectF box = arrow->TextBoxRect();
    EXPECT_NEAR(box.center().x(), arrow->CurveCenterPoint().x(), 1);
    // The label belongs to the area that can be hit: a point just inside its box counts like one
    // on the curve.
    EXPECT_TRUE(arrow->ContainSelectionPoints(box.topLeft() + QPointF(2, 2)));
    // The box is in the connector's coordinates and the valid bound in page coordinates, so the
    // box is moved by the position before the two are compared.
    EXPECT_TRUE(arrow->GetValidBound().contains(box.translated(arrow->Position()).center()));
}

TEST(ConnectorKinds, StraightLinesSizeAlongTheirDirection)
{
    TKindPage page;
    auto* line = page.New<TVellArrowBase>("Line");
    line->SetIsCurved(true);
    PlaceConnector(*line, {0, 0}, {0, 80}, {0, 40});
    // Called before SizeModes() is read, and again below after the end point has moved, so the
    // modes match the line's present direction.
    line->WHVisibleOnInspector();
    EXPECT_EQ(TComSizeModes{TComSizeMode::SmVert}, line->SizeModes());
    // Kept in page coordinates, because a new height may change the start point and the position
    // while their sum must stay.
    const QPointF top = line->StartPoint() + line->Position();
    line->SetHeight(120);
    EXPECT_EQ(top, line->StartPoint() + line->Position()) << "the upper end stays";
    EXPECT_EQ(120, line->EndPoint().y() - line->StartPoint().y());
    // Only the lower end moves, by 40, and the control point goes back to the middle, 60 below the
    // start, so the line stays straight.
    EXPECT_EQ(line->ControlPoint(), (line->StartPoint() + line->EndPoint()) / 2);

    line->SetEndPoint(QPointF(line->StartPoint().x() + 90, line->StartPoint().y()));
    line->WHVisibleOnInspector();
    EXPECT_EQ(TComSizeModes{TComSizeMode::SmHori}, line->SizeModes());
}

TEST(ConnectorKinds, CoordinateContentCarriesPointsAndPosition)
{
    TKindPage page;
    auto* arrow = page.New<TVellArrowBase>("Arrow");
    arrow->SetPosition(QPointF(40, 30));
    const QString before = arrow->CoordinateContent();
    // The end is kept as a page position. Comparing the relative point alone would miss a position
    // that was not restored.
    const QPointF end = arrow->EndPoint() + arrow->Position();
    arrow->SetEndPoint(arrow->EndPoint() + QPointF(50, -30));
    arrow->SetPosition(QPointF(200, 100));
    // Proves that the changes reached the content. If both texts were equal here, setting the old
    // one back would show nothing.
    ASSERT_NE(before, arrow->CoordinateContent());
    arrow->SetComponentPropValue("CoordinateContent", before);
    EXPECT_EQ(before, arrow->CoordinateContent());
    EXPECT_EQ(end, arrow->EndPoint() + arrow->Position());
}

TEST(ConnectorKinds, RunModeLeavesThemAlone)
{
    TKindPage page;
    for (TVellComponent* com : BuildConnectors(page)) {
        const std::string before = XmlText(com->XmlNode());
        // The start point lies on the curve, so the click meets the connector and not an empty
        // corner of its bounds.
        ClickInRunMode(page, *com, static_cast<TVellArrowBase*>(com)->StartPoint());
        EXPECT_EQ(before, XmlText(com->XmlNode())) << com->TypeID().toStdString();
    }
}

TEST(ConnectorKinds, LookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered by these kinds: a new curved arrow,
    // a blue labelled arc with one head, a dashed straight line of thickness
    // 3 and a vertical line with its head at the top.
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildConnectors), QStringLiteral("connectors"));
}
