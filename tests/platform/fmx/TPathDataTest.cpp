// Reading and building vector outlines.
#include "platform/fmx/TPathData.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>

using namespace Fmx;

namespace {

void ExpectPointNear(QPointF actual, QPointF expected, const char* what, double tolerance = 1e-3)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
}

void ExpectRectNear(const QRectF& actual, const QRectF& expected, const QString& what, double tolerance = 1e-3)
{
    EXPECT_NEAR(actual.left(), expected.left(), tolerance) << what.toStdString();
    EXPECT_NEAR(actual.top(), expected.top(), tolerance) << what.toStdString();
    EXPECT_NEAR(actual.right(), expected.right(), tolerance) << what.toStdString();
    EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance) << what.toStdString();
}

// The outline read from path-data text; empty when the text is no path data.
TPathData Parsed(const QString& text)
{
    return TPathData::Parse(text).value_or(TPathData());
}

QString NumberText(double value)
{
    return QString::number(std::abs(value) < 1e-9 ? 0.0 : value, 'g', 9);
}

QString PointText(QPointF point)
{
    return NumberText(point.x()) + QLatin1Char(',') + NumberText(point.y());
}

// The stored points as absolute path-data text, so that a case reads as one
// line: "M 0,0 L 10,0 C 1,2 3,4 5,6 Z".
QString Text(const TPathData& path)
{
    QStringList parts;
    const QList<TPathPoint>& points = path.Points();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const TPathPoint& p = points[i];
        switch (p.Kind) {
        case TPathPointKind::MoveTo: parts << QLatin1String("M ") + PointText(p.Point); break;
        case TPathPointKind::LineTo: parts << QLatin1String("L ") + PointText(p.Point); break;
        case TPathPointKind::CurveTo:
            if (i + 2 < points.size())
                parts << QLatin1String("C ") + PointText(p.Point) + QLatin1Char(' ') + PointText(points[i + 1].Point)
                             + QLatin1Char(' ') + PointText(points[i + 2].Point);
            i += 2;
            break;
        case TPathPointKind::Close: parts << QStringLiteral("Z"); break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

TEST(TPathDataText, LinesAndMovesReadToAbsoluteText)
{
    struct Case {
        const char* Input;
        const char* Expected;
    };
    const Case cases[] = {
        {"M 0,5.5 7,0 20,0 20,11,7,11 Z", "M 0,5.5 L 7,0 L 20,0 L 20,11 L 7,11 Z"},
        {"m10 10 l5 0 l0 5 z", "M 10,10 L 15,10 L 15,15 Z"},
        {"m1 1 2 2 3 3", "M 1,1 L 3,3 L 6,6"},                 // pairs after m are relative lines
        {"M1 1 2 2", "M 1,1 L 2,2"},                           // pairs after M are absolute lines
        {"M0 0 H10 V10 h-5 v-5", "M 0,0 L 10,0 L 10,10 L 5,10 L 5,5"},
        {"M0 0 H10 20 30", "M 0,0 L 10,0 L 20,0 L 30,0"},      // repeated numbers repeat the command
        {"M-.5.5L1e1,2E-1", "M -0.5,0.5 L 10,0.2"},           // numbers run into each other
        {"M+1-2l-3-4", "M 1,-2 L -2,-6"},
        {"M 1 1 L 5 1 Z M 10 10 L 20 10", "M 1,1 L 5,1 Z M 10,10 L 20,10"},
        {"M10 10 L20 10 Z l5 5", "M 10,10 L 20,10 Z M 10,10 L 15,15"}, // after z: from the figure start
        {"M10 10 L20 10 z m5 5 l1 0", "M 10,10 L 20,10 Z M 15,15 L 16,15"},
        {"  \n\tM\t1\n2  ", "M 1,2"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        TPathData path;
        EXPECT_TRUE(path.SetData(QString::fromLatin1(c.Input))) << c.Input << ": " << path.ParseError().toStdString();
        EXPECT_EQ(Text(path), QString::fromLatin1(c.Expected)) << c.Input;
        EXPECT_TRUE(path.ParseError().isEmpty());
    }
}

TEST(TPathDataText, CurvesBecomeCubics)
{
    // Quadratic (0,0) -> control (10,0) -> (10,10): cubic controls at 2/3.
    TPathData quad = Parsed(QStringLiteral("M0 0 Q10 0 10 10"));
    ASSERT_EQ(quad.Count(), 4);
    ExpectPointNear(quad.Points()[1].Point, {20.0 / 3, 0}, "quad c1");
    ExpectPointNear(quad.Points()[2].Point, {10, 10.0 / 3}, "quad c2");
    ExpectPointNear(quad.Points()[3].Point, {10, 10}, "quad end");

    // S mirrors the previous curve's second control point about the current point.
    TPathData smooth = Parsed(QStringLiteral("M0 0 C0 10 10 10 10 0 S20 -10 20 0"));
    ASSERT_EQ(smooth.Count(), 7);
    ExpectPointNear(smooth.Points()[4].Point, {10, -10}, "S reflected control");
    // After a non-curve, S takes the current point as its first control.
    TPathData lone = Parsed(QStringLiteral("M0 0 L5 5 S10 10 20 0"));
    ExpectPointNear(lone.Points()[2].Point, {5, 5}, "S after a line");

    // T mirrors the previous quadratic control: (5,10) about (10,0) is (15,-10).
    TPathData smoothQuad = Parsed(QStringLiteral("M0 0 Q5 10 10 0 T20 0"));
    const TPathData explicitQuad = Parsed(QStringLiteral("M0 0 Q5 10 10 0 Q15 -10 20 0"));
    EXPECT_EQ(smoothQuad, explicitQuad);
    // Relative forms give the same outline.
    EXPECT_EQ(Parsed(QStringLiteral("m0 0 q5 10 10 0 t10 0")), explicitQuad);
    EXPECT_EQ(Parsed(QStringLiteral("m0 0 c0 10 10 10 10 0 s10 -10 10 0")), smooth);
}

TEST(TPathDataText, ArcsFollowTheirFlags)
{
    struct Case {
        const char* Input;
        QRectF Bounds;
    };
    const Case cases[] = {
        // Half circles from (0,0) to (20,0): sweep 1 turns clockwise on screen, over the top.
        {"M0 0 A10 10 0 0 1 20 0", QRectF(0, -10, 20, 10)},
        {"M0 0 A10 10 0 0 0 20 0", QRectF(0, 0, 20, 10)},
        // A radius too small for the end points grows to fit.
        {"M0 0 A1 1 0 0 1 20 0", QRectF(0, -10, 20, 10)},
        // Quarter turn: small arc, and the large arc of the same circle.
        {"M0 0 A10 10 0 0 1 10 10", QRectF(0, 0, 10, 10)},
        {"M0 0 A10 10 0 1 0 10 10", QRectF(-10, 0, 20, 20)},
        // Flags packed without separators, relative end point.
        {"M0 0a10 10 0 0120 0", QRectF(0, -10, 20, 10)},
        // Rotated ellipse: 20 x 10 radii turned 90 degrees.
        {"M0 0 A20 10 90 0 1 0 40", QRectF(0, 0, 10, 40)},
        // A zero radius is a straight line.
        {"M0 0 A0 5 0 0 1 10 10", QRectF(0, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        TPathData path;
        ASSERT_TRUE(path.SetData(QString::fromLatin1(c.Input))) << c.Input << path.ParseError().toStdString();
        ExpectRectNear(path.GetBounds(), c.Bounds, QString::fromLatin1(c.Input), 0.05);
    }
    // The arc lies on its circle: every point of it is 10 from the centre.
    const TPathData half = Parsed(QStringLiteral("M0 0 A10 10 0 0 1 20 0"));
    for (qreal t = 0; t <= 1; t += 0.05) {
        const QPointF p = half.Path().pointAtPercent(t);
        EXPECT_NEAR(std::hypot(p.x() - 10, p.y()), 10, 0.01) << t;
    }
    ExpectPointNear(half.Path().pointAtPercent(0.5), {10, -10}, "top of the half circle", 0.05);
    // An arc to the current point draws nothing.
    EXPECT_EQ(Parsed(QStringLiteral("M5 5 A10 10 0 0 1 5 5")).Count(), 1);
}

TEST(TPathDataText, BadInputGivesAnEmptyOutlineAndAReason)
{
    const char* cases[] = {
        "L 1 2",          // no move first
        "5 5",            // no command at all
        "M 1",            // a number missing
        "M 1 2 L",        // numbers missing after a command
        "M 1 2 X 3 4",    // unknown command
        "M 1 2 Z 3 4",    // numbers after a close
        "M 1 2 #",        // stray character
        "M 1 2 A 5 5 0 2 1 3 3", // a flag must be 0 or 1
        "M 1 2 C 1 2 3",  // incomplete curve
        "M 1e 2",         // broken exponent
        "M 1..2 3",       // ".2" is a number, "3" has no partner
        "Z",
    };
    for (const char* input : cases) {
        TPathData path = Parsed(QStringLiteral("M0 0 L1 1"));
        int changes = 0;
        path.OnChanged = [&] { ++changes; };
        EXPECT_FALSE(path.SetData(QString::fromLatin1(input))) << input;
        EXPECT_TRUE(path.IsEmpty()) << input;
        EXPECT_TRUE(path.Path().isEmpty()) << input;
        EXPECT_TRUE(path.ParseError().startsWith("Invalid path data at position")) << input;
        EXPECT_EQ(changes, 1) << input;
        QString error;
        EXPECT_FALSE(TPathData::Parse(QString::fromLatin1(input), &error).has_value()) << input;
        EXPECT_FALSE(error.isEmpty());
    }
    TPathData recovered;
    recovered.SetData(QStringLiteral("M 1"));
    EXPECT_TRUE(recovered.SetData(QStringLiteral("M 1 1")));
    EXPECT_TRUE(recovered.ParseError().isEmpty());
}

TEST(TPathDataBuild, FiguresAndArcs)
{
    TPathData path;
    path.AddEllipse(QRectF(10, 20, 40, 30));
    ExpectRectNear(path.GetBounds(), QRectF(10, 20, 40, 30), "ellipse");
    EXPECT_TRUE(path.Path().contains(QPointF(30, 35)));
    EXPECT_FALSE(path.Path().contains(QPointF(12, 22)));

    // A rounded rectangle the way outlines are built: lines joined by
    // quarter arcs that sweep clockwise.
    TPathData rounded;
    const qreal l = 0, t = 0, r = 100, b = 40, radius = 10;
    rounded.MoveTo({l + radius, t});
    rounded.LineTo({r - radius, t});
    rounded.AddArc({r - radius, t + radius}, {radius, radius}, -90, 90);
    rounded.LineTo({r, b - radius});
    rounded.AddArc({r - radius, b - radius}, {radius, radius}, 0, 90);
    rounded.LineTo({l + radius, b});
    rounded.AddArc({l + radius, b - radius}, {radius, radius}, 90, 90);
    rounded.LineTo({l, t + radius});
    rounded.AddArc({l + radius, t + radius}, {radius, radius}, 180, 90);
    rounded.ClosePath();
    ExpectRectNear(rounded.GetBounds(), QRectF(0, 0, 100, 40), "rounded");
    EXPECT_FALSE(rounded.Path().contains(QPointF(1, 1)));
    EXPECT_TRUE(rounded.Path().contains(QPointF(50, 1)));
    // Arcs continue the figure: one move for the whole outline.
    EXPECT_EQ(std::count_if(rounded.Points().begin(), rounded.Points().end(),
                            [](const TPathPoint& p) { return p.Kind == TPathPointKind::MoveTo; }),
              1);

    TPathData afterClose;
    afterClose.MoveTo({5, 5});
    afterClose.LineTo({10, 5});
    afterClose.ClosePath();
    afterClose.LineTo({5, 10}); // starts a new figure at the closed one's start
    EXPECT_EQ(Text(afterClose), "M 5,5 L 10,5 Z M 5,5 L 5,10");
}

TEST(TPathDataBuild, BoundsAreTheOutlinesExtent)
{
    EXPECT_EQ(Parsed(QStringLiteral("M 0,5.5 7,0 20,0 20,11,7,11 Z")).GetBounds(), QRectF(0, 0, 20, 11));
    ExpectRectNear(Parsed(QStringLiteral("M 0 5 L 10 5")).GetBounds(), QRectF(0, 5, 10, 0), "flat");
    EXPECT_TRUE(TPathData().GetBounds().isNull());
}

TEST(TPathDataBuild, CopiesKeepTheirOwnChangeHandler)
{
    int changes = 0;
    TPathData owned;
    owned.OnChanged = [&] { ++changes; };
    const TPathData source = Parsed(QStringLiteral("M0 0 L5 5"));
    owned = source;
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(owned, source);
    const TPathData copy(owned);
    EXPECT_FALSE(copy.OnChanged);
    owned.Clear();
    EXPECT_EQ(changes, 2);
}

TEST(TPathDataText, ArbitraryTextNeverBreaksTheReader)
{
    // Random texts over the path-data alphabet: each either reads to a
    // finite outline or fails cleanly.
    const QStringList tokens = QString("M m L l H h V v C c S s Q q T t A a Z z").split(' ')
                               + QString("0 1 -3.5 .5 2e1 7 -.25 1 0 4").split(' ') + QStringList{" ", ",", " ", "\n"};
    quint32 seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int read = 0;
    for (int i = 0; i < 3000; ++i) {
        QString text = QStringLiteral("M 1 2 ");
        const int length = int(next() % 30);
        for (int j = 0; j < length; ++j)
            text += tokens[int(next() % tokens.size())] + (next() % 3 ? QStringLiteral(" ") : QString());
        TPathData path;
        if (!path.SetData(text)) {
            EXPECT_TRUE(path.IsEmpty()) << text.toStdString();
            continue;
        }
        ++read;
        EXPECT_TRUE(std::isfinite(path.GetBounds().width())) << text.toStdString();
    }
    EXPECT_GT(read, 100);
}

// Extreme numbers once made an arc's sweep NaN, which was then converted to a
// segment count. Numbers are clamped and an arc that cannot be followed is a
// line to its end.
TEST(TPathDataText, ExtremeNumbersGiveFiniteOutlines)
{
    for (const char* text : {"M0 0 A1e308 1e308 0 1 1 1e308 -1e308", "M-1e308 0 A1 1e-308 0 1 0 1e308 0",
                             "M0 0 A5 5 1e300 0 1 1e-300 1", "M1e999 0 L1 1"}) {
        SCOPED_TRACE(text);
        const auto path = TPathData::Parse(QString::fromLatin1(text));
        if (!path)
            continue;
        for (const TPathPoint& point : path->Points()) {
            EXPECT_TRUE(std::isfinite(point.Point.x()));
            EXPECT_TRUE(std::isfinite(point.Point.y()));
        }
    }
    TPathData arc;
    arc.AddArc(QPointF(0, 0), QPointF(10, 10), qInf(), 1e30f);
    arc.AddArc(QPointF(0, 0), QPointF(10, 10), 0, std::nanf(""));
    EXPECT_LE(arc.Count(), 40);
}
