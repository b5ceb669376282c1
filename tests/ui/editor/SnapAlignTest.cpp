// What a moved or resized selection sticks to: the page's edges, margin
// lines and centre, the guide lines and the other components' edges, and
// the area components are kept inside.
#include "UndoTestHarness.h"

#include "ui/editor/UVellPageWorkerContent.h"

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

QString Text(const TSnapAlignList& list)
{
    static const char* names[] = {"L", "C", "R", "T", "M", "B"};
    QStringList parts;
    for (const TSnapAlignRec& rec : list)
        parts << QStringLiteral("%1%2%3").arg(names[int(rec.Align)]).arg(rec.Value).arg(rec.IsShowLine ? "" : "*");
    return parts.join(' ');
}

struct TMoveCase {
    const char* Name;
    QRectF Rect;
    const char* Expected;
};

class SnapAlignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An 800 x 600 web page with P and Q one above the other.
        H.Load(Controls(Ctl("Button", "P", 300, 200, 100, 50, 0) + Ctl("Button", "Q", 300, 400, 100, 50, 1)));
        H.W.Snapping().SetGuideLineList(&Guides);
    }
    QString Move(const QRectF& rect)
    {
        H.W.Snapping().FindMoveSnapCandidates(rect);
        return Text(H.W.Snapping().SnapAlignList());
    }

    QList<TGuideLineValue> Guides{{true, false, 150}, {false, false, 520}};
    TRealHarness H;
};

} // namespace

TEST_F(SnapAlignTest, MoveCandidates)
{
    const TMoveCase cases[] = {
        {"3 from the page's left edge", QRectF(3, 100, 40, 20), "L0"},
        {"7 from it: the 10 margin", QRectF(7, 100, 40, 20), "L10"},
        {"17 from it: the 20 margin", QRectF(17, 100, 40, 20), "L20"},
        {"right edge near the right margin", QRectF(747, 100, 40, 20), "R790"},
        {"2 right of P's right edge, beside it", QRectF(402, 210, 40, 20), "L400"},
        {"the same, above P: no overlap", QRectF(402, 100, 40, 20), ""},
        {"10 right of P, beside it", QRectF(409, 210, 40, 20), "L410"},
        {"left edges aligned, far below P and Q", QRectF(302, 560, 40, 20), "B580 L300 L300"},
        {"centred on P and Q (half tolerance)", QRectF(331, 100, 40, 20), "C350 C350"},
        {"centred 3 off: out of half tolerance", QRectF(333, 100, 40, 20), ""},
        {"page centre, both axes", QRectF(381, 289, 40, 20), "C400 M300"},
        {"a vertical guide: no line", QRectF(152, 100, 40, 20), "L150*"},
        {"a horizontal guide under the bottom", QRectF(600, 497, 40, 20), "B520*"},
        {"P's top and Q's bottom both in reach", QRectF(500, 203, 40, 245), "T200 B450"},
    };
    for (const TMoveCase& c : cases)
        EXPECT_EQ(Move(c.Rect), c.Expected) << c.Name;
}

TEST_F(SnapAlignTest, PagesWithoutAMeaningfulCentreOfferNone)
{
    const QRectF centred(381, 100, 40, 20);
    EXPECT_EQ(Move(centred), "C400");
    for (TVellPlatform platform : {TVellPlatform::MtBlank, TVellPlatform::MtCustom}) {
        TVellProjectParams params = TRealHarness::Params();
        params.VellPlatform = platform;
        H.W.ResetProjectParams(params);
        EXPECT_EQ(Move(centred), "");
    }
}

TEST_F(SnapAlignTest, SizeCandidates)
{
    auto size = [&](const QRectF& rect, TSnapSizing sizing, double x, double y) {
        H.W.Snapping().FindSizeSnapCandidates(rect, sizing, x, y);
        return Text(H.W.Snapping().SnapAlignList());
    };
    TSnapSizing right;
    right.Right = true;
    TSnapSizing left;
    left.Left = true;
    TSnapSizing corner;
    corner.Right = corner.Bottom = true;
    // The right edge dragged near P's (and Q's) left edge, then centre.
    EXPECT_EQ(size(QRectF(100, 210, 197, 20), right, 297, 0), "L300 L300");
    EXPECT_EQ(size(QRectF(100, 210, 251, 20), right, 351, 0), "L350 L350");
    // Only a side sized from the left reaches the line one margin past P.
    EXPECT_EQ(size(QRectF(412, 210, 40, 20), left, 412, 0), "L410");
    EXPECT_EQ(size(QRectF(380, 210, 32, 20), right, 412, 0), "");
    // The page's edges and the guides, the page's before the others'.
    EXPECT_EQ(size(QRectF(600, 480, 197, 37), corner, 797, 517), "L800 T520*");
    // A page with nothing else on it still has its edges.
    H.Load(Controls(""));
    EXPECT_EQ(size(QRectF(600, 100, 197, 20), right, 797, 0), "L800");
}

TEST_F(SnapAlignTest, PositionsAreKeptInsideTheCanvas)
{
    const QRectF area = H.W.ComsAvailableArea();
    EXPECT_EQ(area.topLeft(), -H.W.Content()->Position()) << "the whole canvas around the page";
    EXPECT_EQ(H.W.VerifyComPos(10, 20, 50, 50), QPointF(10, 20));
    EXPECT_EQ(H.W.VerifyComPos(-5000, 5000, 50, 50), QPointF(area.left(), area.bottom() - 50));
    // Larger than the area: the right edge and the top win.
    EXPECT_EQ(H.W.VerifyComPos(0, 0, 5000, 5000), QPointF(area.right() - 5000, area.top()));
}
