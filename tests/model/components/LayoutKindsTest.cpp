/*
 * Tests the splitters, scroll bars and group box, each on a page made for that test. The round
 * trip, run mode and sheet tests run over the whole sample list from BuildLayouts, while the
 * others make single components by type name and check sizes, thumb, grips and caption. Where a
 * part is painted, its computed rectangle is checked first and then a pixel inside it, so geometry
 * and drawing have to agree.
 */
#include "KindTestSupport.h"
#include "MarkKindSamples.h"

#include "model/components/kinds/containers/UVellComExtsLayout.h"

#include <gtest/gtest.h>

using namespace KindTest;

TEST(LayoutKinds, EveryPropertySurvivesTheElementRoundTrip)
{
    TKindPage page;
    const QList<TVellComponent*> coms = BuildLayouts(page);
    for (TVellComponent* com : coms) {
        SCOPED_TRACE(com->TypeID().toStdString());
        EXPECT_FALSE(com->IsCommentCom());
        ExpectSameElementAfterReadBack(page, *com);
    }
    // The indexes rely on the order BuildLayouts returns: 2 is the horizontal bar set to 50, 3 the
    // vertical one set to 100. Inserting a sample before them shifts both.
    EXPECT_EQ("50", Child(coms[2]->XmlNode(), "progress"));
    EXPECT_EQ("100", Child(coms[3]->XmlNode(), "progress"));
}

TEST(LayoutKinds, SizesAndSizeModes)
{
    TKindPage page;
    const struct {
        const char* type;
        QSizeF size;
        TComSizeModes modes;
    } cases[] = {
        {"HSplitter", {180, 10}, {TComSizeMode::SmHori}},
        {"VSplitter", {10, 180}, {TComSizeMode::SmVert}},
        {"HorizontalScrollBar", {200, 14}, {TComSizeMode::SmHori}},
        {"VerticalScrollbar", {14, 200}, {TComSizeMode::SmVert}},
        {"GroupBox", {200, 170}, {TComSizeMode::SmHori, TComSizeMode::SmVert}},
    };
    for (const auto& c : cases) {
        TVellComponent* com = page.New(c.type);
        EXPECT_EQ(c.size, com->Size()) << c.type;
        EXPECT_EQ(c.modes, com->SizeModes()) << c.type;
    }
    // A height that is too small is refused, not raised to the minimum: asking for 40 leaves 200,
    // while 45 itself is accepted.
    auto* vertical = page.New("VerticalScrollbar");
    vertical->SetHeight(40);
    EXPECT_EQ(200, vertical->Height()) << "below the minimum height of 45";
    vertical->SetHeight(45);
    EXPECT_EQ(45, vertical->Height());
}

TEST(LayoutKinds, ScrollThumbFollowsProgress)
{
    TKindPage page;
    auto* bar = page.New<TVellHorizontalScrollBar>("HorizontalScrollBar");
    // The ranges differ only in their first number, the value, so the thumb may move between the
    // two readings but must keep its width.
    TRange start(0, 0, 100, 10), end(100, 0, 100, 10);
    bar->SetProgress(&start);
    const QRectF atStart = bar->ThumbRect();
    bar->SetProgress(&end);
    const QRectF atEnd = bar->ThumbRect();
    EXPECT_LT(atStart.left(), 20) << "at the left end of the track";
    EXPECT_GT(atEnd.right(), 180) << "at the right end";
    EXPECT_EQ(atStart.width(), atEnd.width());
    const QImage image = Draw(*bar, 1);
    // The bar still holds the end value when it is drawn, hence atEnd. Row 7 is half of the bar's
    // height of 14.
    EXPECT_EQ(0xFF666666u, image.pixel(int(atEnd.center().x()), 7));
}

TEST(LayoutKinds, SplitterGripsSitInTheMiddle)
{
    TKindPage page;
    auto* h = page.New<TVellHSplitter>("HSplitter");
    const QList<QRectF> grip = h->GripSquares();
    ASSERT_EQ(3, grip.size());
    // The default splitter is 180 x 10. Squares of 2 starting at 84 and 94 have their centres at
    // 85 and 95, evenly around the middle at 90; 4 + 1 = 5 is half the height.
    EXPECT_EQ(QRectF(84, 4, 2, 2), grip[0]);
    EXPECT_EQ(QRectF(94, 4, 2, 2), grip[2]);
    auto* v = page.New<TVellVSplitter>("VSplitter");
    EXPECT_EQ(QRectF(4, 84, 2, 2), v->GripSquares()[0]);
    const QImage image = Draw(*h, 1);
    EXPECT_EQ(0xFF666666u, image.pixel(85, 5));
}

TEST(LayoutKinds, GroupBoxCaptionInterruptsTheFrame)
{
    // Its default caption is its display name, from the language texts.
    UseEnglishMarkTexts();
    TKindPage page;
    auto* box = page.New<TVellGroupBox>("GroupBox");
    EXPECT_EQ("Group Box", box->Text()) << "the display name, in every language";
    const QRectF caption = box->CaptionRect();
    EXPECT_EQ(18, caption.left());
    const QPainterPath frame = box->FramePath();
    // The frame starts at x 15 and ends past the caption.
    EXPECT_EQ(15, frame.elementAt(0).x);
    EXPECT_GT(frame.elementAt(frame.elementCount() - 1).x, caption.right());

    box->SetMultiLineText("A caption far wider than the box");
    box->SetWidth(60);
    EXPECT_EQ(60, box->CaptionRect().right()) << "clipped to the box";
    const QPainterPath clipped = box->FramePath();
    // The path ends half a unit inside the width of 60, at the right side line, so nothing is
    // drawn along the top after the cut caption.
    EXPECT_EQ(59.5, clipped.elementAt(clipped.elementCount() - 1).x) << "no top edge right of the gap";
}

TEST(LayoutKinds, RunModeLeavesThemAlone)
{
    TKindPage page;
    for (TVellComponent* com : BuildLayouts(page)) {
        // Comparing the whole XML text catches a change to any stored property, not just an
        // expected one.
        const std::string before = XmlText(com->XmlNode());
        ClickInRunMode(page, *com, QPointF(com->Width() / 2, com->Height() / 2));
        EXPECT_EQ(before, XmlText(com->XmlNode())) << com->TypeID().toStdString();
    }
}

TEST(LayoutKinds, LookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered by these kinds: the two splitters,
    // the two scroll bars with their thumbs in the middle and at the end, a
    // green group box and a narrow one whose caption is cut at its edge.
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildLayouts), QStringLiteral("layouts"));
}
