// The free drawing: its points as stored text, pieces that do not read,
// coordinates that are no numbers or lie far away, and what it draws.
#include "KindTestSupport.h"

#include "model/components/kinds/pictures/UVellComExtsGraffiti.h"
#include "base/texts/UMessageID.h"

#include <gtest/gtest.h>

#include <limits>

using namespace KindTest;

// Pieces are parted by "|", and each is (x,y,type): type 1 begins a stroke and type 2 continues
// it, so the strokes are counted by their points of type 1. A piece that lacks its brackets or its
// type is dropped alone and its neighbours stay. Text that is no number reads as 0, while "nan"
// and "inf" drop the whole piece.
TEST(GraffitiKind, PointListTextReadsWhatItCanAndWritesItBackCleaned)
{
    const struct {
        const char* what;
        QString text;
        QString kept;
        int strokes;
    } cases[] = {
        {"one stroke of two segments", "(10,20,1)|(30,40,2)|(50,20,2)", "(10,20,1)|(30,40,2)|(50,20,2)", 1},
        {"two dots", "(10,20,1)|(30,40,1)", "(10,20,1)|(30,40,1)", 2},
        {"a piece of garbage", "(10,20,1)|garbage|(30,40,2)", "(10,20,1)|(30,40,2)", 1},
        {"no brackets", "10,20,1|(30,40,1)", "(30,40,1)", 1},
        {"no type", "(10,20)|(30,40,1)", "(30,40,1)", 1},
        {"not a number", "(nan,20,1)|(30,inf,2)|(5,6,1)", "(5,6,1)", 1},
        {"unreadable coordinate reads as 0", "(x,20,1)", "(0,20,1)", 1},
        {"fractions", "(12.5,40.25,1)", "(12.5,40.25,1)", 1},
        {"empty", "", "", 0},
    };
    TKindPage page;
    for (const auto& c : cases) {
        auto* graffiti = page.New<TVellGraffiti>("Graffiti");
        ASSERT_TRUE(graffiti);
        graffiti->SetPointListContent(c.text);
        EXPECT_EQ(c.kept, graffiti->PointListContent()) << c.what;
        int strokes = 0;
        // The comparison adds 1 for each point that begins a stroke and 0 for the others.
        for (const TGraffitiPoint& point : graffiti->PointList())
            strokes += point.Type == 1;
        EXPECT_EQ(c.strokes, strokes) << c.what;
    }
}

TEST(GraffitiKind, AFarPointAndAnOddThicknessCostNothing)
{
    TKindPage page;
    auto* graffiti = page.New<TVellGraffiti>("Graffiti");
    graffiti->SetSize(QSizeF(100, 80));
    // The far point continues the first stroke, so a line towards it really has to be drawn. The
    // second stroke lies apart from it and shows that drawing goes on afterwards.
    graffiti->SetPointListContent("(10,10,1)|(1e15,1e15,2)|(20,20,1)|(40,20,2)");
    EXPECT_EQ(4, graffiti->PointList().size()) << "kept, drawn cut at the edge";
    const QImage drawn = Draw(*graffiti, 1);
    EXPECT_EQ(QSize(100, 80), graffiti->StrokesBitmap().size()) << "the bitmap is the component's size";
    // Halfway along the second stroke, which runs from (20,20) to (40,20).
    const QColor stroke = drawn.pixelColor(30, 20);
    EXPECT_TRUE(stroke.red() > 200 && stroke.green() < 80 && stroke.blue() < 80);

    // The element is copied into a document of its own, so that the thickness can be edited
    // without touching the first drawing.
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_copy(graffiti->XmlNode());
    // The default thickness is not written; the stored value is added.
    ASSERT_FALSE(node.child("strokeThickness"));
    node.append_child("strokeThickness").text().set("5000");
    auto* read = page.New<TVellGraffiti>("Graffiti");
    read->ComXMLToProperty(node);
    // The stored thickness is brought into the range 1 to 20 on reading: 5000 gives 20, and -3
    // below gives 1.
    EXPECT_EQ(20.f, read->StrokeThickness()->Value());
    node.child("strokeThickness").text().set("-3");
    read->ComXMLToProperty(node);
    EXPECT_EQ(1.f, read->StrokeThickness()->Value());
    // The second component has read the element twice by now; equal text shows that reading
    // replaces the points and does not add to them.
    EXPECT_EQ(graffiti->PointListContent(), read->PointListContent());
}

// A drawing larger than a bitmap may be, at a zoom: its bitmap stays within
// the bound and is drawn scaled over the component, strokes where they stand.
TEST(GraffitiKind, ALargeDrawingAtAZoomIsDrawnFromABitmapWithinTheBound)
{
    TKindPage page;
    auto* graffiti = page.New<TVellGraffiti>("Graffiti");
    EXPECT_EQ(MaxCanvasBitmapSide, graffiti->MaxBitmapSide());
    // A small bound shows the stop without a bitmap of a gigabyte.
    graffiti->SetMaxBitmapSide(150);
    // At zoom 2 the drawing would need 600 x 400 pixels. The longer side is held to 150 and the
    // other follows in proportion, 150 * 200 / 300 = 100.
    graffiti->SetSize(QSizeF(300, 200));
    graffiti->SetPointListContent("(250,150,1)|(290,190,2)");
    const QImage drawn = Draw(*graffiti, 2);
    EXPECT_EQ(QSize(150, 100), graffiti->StrokesBitmap().size());
    // The middle of the stroke is (270,170) in the component, times 2 for the zoom. The bitmap is
    // smaller than the component, so the stroke is found here only if it is scaled up by the right
    // factor.
    const QColor stroke = drawn.pixelColor(2 * 270, 2 * 170);
    EXPECT_TRUE(stroke.red() > 200 && stroke.green() < 80 && stroke.blue() < 80) << "drawn where it stands";
    EXPECT_EQ(QColor(Qt::white), drawn.pixelColor(2 * 100, 2 * 100));
}

TEST(GraffitiKind, AtMostAHundredThousandPointsAreKept)
{
    QStringList pieces;
    // Ten points more than are kept. All have type 2, so points count towards the limit even when
    // no stroke was begun.
    for (int i = 0; i < TVellGraffiti::MaxPoints + 10; ++i)
        pieces << QStringLiteral("(%1,1,2)").arg(i % 300);
    TKindPage page;
    auto* graffiti = page.New<TVellGraffiti>("Graffiti");
    graffiti->SetPointListContent(pieces.join('|'));
    EXPECT_EQ(TVellGraffiti::MaxPoints, graffiti->PointList().size());
}

TEST(GraffitiKind, AnEmptyDrawingAsksForADoubleClickOnlyWhileEditing)
{
    TKindPage page;
    auto* graffiti = page.New<TVellGraffiti>("Graffiti");
    graffiti->SetSize(QSizeF(200, 100));
    // Counts the pixels that are not white, which tells whether something was written without
    // depending on the font.
    const auto inked = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) != Qt::white;
        return count;
    };
    const QImage english = Draw(*graffiti, 1);
    EXPECT_GT(inked(english), 50);
    // The request is written in the user's language.
    QString& text = MessageTexts[MessageIndex(TVellMessageID::msgComDefaultTextDoubleToEdit)];
    // The text is a reference into the table all tests share. It is put back right after the
    // second drawing, before the checks, so later tests find the old message.
    const QString before = text;
    text = QStringLiteral("Zweimal klicken");
    const QImage german = Draw(*graffiti, 1);
    text = before;
    EXPECT_GT(inked(german), 50);
    EXPECT_NE(english, german);
    // In run mode not one pixel may be drawn, so the count is exactly 0.
    page.Layer.Preview = true;
    graffiti->SetIsPreview(true);
    EXPECT_EQ(0, inked(Draw(*graffiti, 1)));
}
