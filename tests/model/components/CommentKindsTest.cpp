/*
 * Checks the comment kinds (sticky note, call-out, braces and two pictures) for storage, geometry,
 * drawing and run mode. The round-trip, run-mode and look tests share the samples of
 * BuildComments, while the others create single components on a fresh TKindPage and read their
 * rectangles, paths or pixels. The rectangles are in the component's own coordinates. One test
 * changes the global message table and has to put it back before it ends.
 */
#include "base/texts/UMessageID.h"
#include "KindTestSupport.h"
#include "MarkKindSamples.h"

#include "model/components/kinds/shapes/UVellComExtsComments.h"

#include <gtest/gtest.h>

#include <memory>

using namespace KindTest;

TEST(CommentKinds, EveryPropertySurvivesTheElementRoundTrip)
{
    TKindPage page;
    const QList<TVellComponent*> coms = BuildComments(page);
    for (TVellComponent* com : coms) {
        SCOPED_TRACE(com->TypeID().toStdString());
        EXPECT_TRUE(com->IsCommentCom());
        ExpectSameElementAfterReadBack(page, *com);
    }
    // These checks pick samples by index, so they depend on the order in which BuildComments lists
    // them: adding a sample in the middle or reordering the list moves them to another kind.
    EXPECT_EQ("False", Child(coms[1]->XmlNode(), "isShowTabBar"));
    EXPECT_EQ("DrBottom", Child(coms[5]->XmlNode(), "direction"));
    EXPECT_EQ("DrRight", Child(coms[7]->XmlNode(), "direction"));
    EXPECT_EQ("<missing>", Child(coms[4]->XmlNode(), "direction")) << "the default is not written";

    // An unknown direction reads as the first one.
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(coms[5]->XmlNode());
    element.child("direction").text().set("DrSideways");
    auto* read = page.New<TVellHCurly>("HCurly");
    read->ComXMLToProperty(element);
    EXPECT_EQ(TVellHCurlyDir::DrTop, read->HCurlyDirection());
}

TEST(CommentKinds, StickyNoteTapeKeepsItsShare)
{
    TKindPage page;
    auto* note = page.New<TVellStickyNote>("StickyNote");
    EXPECT_EQ(QSizeF(109, 123), note->Size());
    EXPECT_EQ("StickyNote", note->Text());
    // The tape keeps its share of the width and stays centred: 33 + 43 + 33 = 109, and at double
    // the width 66 + 86 + 66 = 218. Its height stays 22 in both cases.
    const struct {
        qreal width;
        QRectF tape;
    } cases[] = {{109, QRectF(33, 0, 43, 22)}, {218, QRectF(66, 0, 86, 22)}};
    for (const auto& c : cases) {
        note->SetWidth(c.width);
        EXPECT_EQ(c.tape, note->TapeRect()) << c.width;
        // The sheet starts at half the tape's height of 22, so the upper half of the tape stands
        // out above it.
        EXPECT_EQ(11, note->SheetRect().top());
    }
    note->SetIsShowTabBar(false);
    EXPECT_TRUE(note->TapeRect().isEmpty());
    EXPECT_EQ(note->LocalRect(), note->SheetRect());
    EXPECT_EQ(10, note->TextRect().top());

    const QImage image = Draw(*note, 1);
    // With tape the sheet begins at y = 11, so a pixel at (3, 3) would lie above it. The sheet's
    // colour here shows that the sheet has grown up to the top.
    EXPECT_EQ(0xFFF1C232u, image.pixel(3, 3)) << "the whole sheet without tape";
}

TEST(CommentKinds, CallOutTurnsFromDiscToRoundedSquare)
{
    TKindPage page;
    auto* badge = page.New<TVellCallOut>("CallOut");
    EXPECT_EQ("1", badge->Text());
    EXPECT_EQ(QSizeF(28, 28), badge->Size());
    // Equal sides of 28 give a disc of radius 14. Its centre at (14, 14) is about 17 away from
    // pixel (2, 2), which therefore stays white.
    EXPECT_FALSE(badge->IsRoundedSquare());
    // A disc leaves the corner white; a rounded square of radius 12 covers
    // the point 5 in from its corner along both edges' middle.
    EXPECT_EQ(0xFFFFFFFFu, Draw(*badge, 1).pixel(2, 2));
    badge->SetSize(QSizeF(30, 28));
    EXPECT_TRUE(badge->IsRoundedSquare());
    EXPECT_EQ(0xFFFFCC00u, Draw(*badge, 1).pixel(1, 14));
    // A width that is too small is refused as a whole and not raised to the minimum: the badge
    // stays 30 wide instead of becoming 24.
    badge->SetWidth(10);
    EXPECT_EQ(QSizeF(30, 28), badge->Size()) << "below the minimum of 24";
}

TEST(CommentKinds, BracesPointAwayFromTheirText)
{
    // A new brace says what its message says, whatever ran before.
    QString& caption = MessageTexts[MessageIndex(TVellMessageID::msgComDefaultTextHcurly)];
    const QString before = caption;
    caption = QStringLiteral("Content");
    // A shared_ptr calls its deleter even when it holds a null pointer, so the old text comes back
    // however the test leaves this scope. The old text is captured by value and the table entry by
    // reference.
    const std::shared_ptr<void> restore(nullptr, [&caption, before](void*) { caption = before; });
    TKindPage page;
    auto* brace = page.New<TVellHCurly>("HCurly");
    EXPECT_EQ("Content", brace->Text());
    EXPECT_EQ(180, brace->Width());
    const qreal W = brace->Width(), H = brace->Height();
    const QRectF top = brace->BracePath().boundingRect();
    // The brace is drawn in a band 15 deep along its edge, and the text starts at 18, which leaves
    // 3 between them.
    EXPECT_LE(top.bottom(), 15) << "along the top edge";
    EXPECT_EQ(18, brace->TextRect().top());

    brace->SetHCurlyDirection(TVellHCurlyDir::DrBottom);
    // The path is kept because one of its elements is looked up by index below. Building the brace
    // in another order of moves and curves would shift that index without changing the picture.
    const QPainterPath bottom = brace->BracePath();
    EXPECT_GE(bottom.boundingRect().top(), H - 15);
    // The tip points up, towards the text above it.
    EXPECT_EQ(QPointF(W / 2, H - 15 + 0.5), QPointF(bottom.elementAt(5)));
    EXPECT_EQ(H - 18, brace->TextRect().bottom());

    brace->SetHeight(12);
    // A height of 12 is less than the band of 15, so the brace shrinks to the height it has. The
    // path is inset by 0.5 on each side, hence 12 - 1 = 11.
    EXPECT_EQ(QRectF(0.5, 0.5, W - 1, 11), brace->BracePath().boundingRect()) << "a low brace fills its height";

    auto* vertical = page.New<TVellVCurly>("VCurly");
    EXPECT_EQ(QSizeF(100, 180), vertical->Size());
    EXPECT_LE(vertical->BracePath().boundingRect().right(), 15);
    vertical->SetVCurlyDirection(TVellVCurlyDir::DrRight);
    // The same band and text distances apply sideways: on a width of 100 the right-hand brace
    // starts at 85 or later and the text ends at 82.
    EXPECT_GE(vertical->BracePath().boundingRect().left(), 100 - 15);
    EXPECT_EQ(100 - 18, vertical->TextRect().right());
}

TEST(CommentKinds, PicturesTakeNoText)
{
    TKindPage page;
    for (const char* type : {"RedX", "ScratchOut"}) {
        TVellComponent* com = page.New(type);
        EXPECT_EQ(nullptr, dynamic_cast<TVellTextComponent*>(com)) << type;
        EXPECT_FALSE(com->GetComponentPropValue("Text").isValid()) << type;
        const QImage image = Draw(*com, 1);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixel(x, y) != 0xFFFFFFFFu;
        // The count of pixels that are not white tells a drawn picture from one that failed to
        // load and left the area blank.
        EXPECT_GT(inked, 200) << type << " draws its picture";
    }
    EXPECT_EQ(QSizeF(120, 120), page.New("RedX")->Size());
    EXPECT_EQ(QSizeF(265, 132), page.New("ScratchOut")->Size());
}

TEST(CommentKinds, RunModeLeavesThemAlone)
{
    TKindPage page;
    for (TVellComponent* com : BuildComments(page)) {
        const std::string before = XmlText(com->XmlNode());
        ClickInRunMode(page, *com, QPointF(5, 5));
        EXPECT_EQ(before, XmlText(com->XmlNode())) << com->TypeID().toStdString();
    }
}

TEST(CommentKinds, LookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered by these kinds: a sticky note with
    // tape and one without, a disc and a square call-out, braces at the top,
    // bottom, left and right with their texts, the red cross and the
    // scratch-out.
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildComments), QStringLiteral("comments"));
}
