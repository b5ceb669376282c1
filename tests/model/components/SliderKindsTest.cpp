/*
 * Checks the horizontal and vertical sliders from the stored element to the drawn thumb. A
 * TKindPage makes the sliders; the tests then write and read their XML, compare the thumb's
 * geometry, and send mouse events in run mode and in the editor. Progress is held between 0 and
 * 100 whether it comes from XML or from a drag. A new slider starts at progress 30 and is 200 long
 * and 14 thick, which many of the expected numbers rest on.
 */
#include "KindSamples.h"
#include "KindTestSupport.h"

#include "model/components/kinds/inputs/UVellComExtsSlider.h"

#include <gtest/gtest.h>

using namespace KindTest;

TEST(SliderKinds, EveryPropertySurvivesTheElementRoundTrip)
{
    TKindPage page;
    const QList<TVellComponent*> coms = BuildSliders(page);
    for (TVellComponent* com : coms) {
        SCOPED_TRACE(com->TypeID().toStdString());
        ExpectSameElementAfterReadBack(page, *com);
    }
    pugi::xml_node pointer = coms[0]->XmlNode();
    EXPECT_EQ("75", Child(pointer, "progress"));
    // Colours are stored as unsigned decimals: 0xFFD81B60 is written as 4292352864.
    EXPECT_EQ(QString::number(0xFFD81B60u), Child(pointer, "sliderColor"));
    EXPECT_EQ("<missing>", Child(pointer, "sliderShapeType"));
    pugi::xml_node square = coms[2]->XmlNode();
    // The state is written under two element names, and both must carry the same value.
    EXPECT_EQ("MsDisabled", Child(square, "state"));
    EXPECT_EQ("MsDisabled", Child(square, "status"));

    // A stored progress outside 0 to 100 is brought back onto the track.
    struct {
        const char* stored;
        float read;
    } cases[] = {{"250", 100}, {"-5", 0}, {"42.5", 42.5f}, {"abc", 0}};
    for (const auto& c : cases) {
        pugi::xml_document doc;
        // Works on a copy in its own document, so the slider's node stays as it is for the next
        // case. Text that is no number reads as 0.
        pugi::xml_node element = doc.append_copy(pointer);
        element.child("progress").text().set(c.stored);
        auto* read = page.New<TVellHSliderEx>("HSlider");
        read->ComXMLToProperty(element);
        EXPECT_EQ(c.read, read->Progress()->Value()) << c.stored;
    }
}

TEST(SliderKinds, SizesAndThumbPositions)
{
    TKindPage page;
    auto* slider = page.New<TVellHSliderEx>("HSlider");
    EXPECT_EQ(QSizeF(200, 14), slider->Size());
    EXPECT_EQ(TComSizeModes{TComSizeMode::SmHori}, slider->SizeModes());
    // 4 + 192 x 0.3 = 61.6, drawn at 62.
    EXPECT_EQ(62, slider->ThumbPolygon().first().x());

    auto* vertical = page.New<TVellVSliderEx>("VSlider");
    EXPECT_EQ(QSizeF(14, 200), vertical->Size());
    EXPECT_EQ(TComSizeModes{TComSizeMode::SmVert}, vertical->SizeModes());
    TRange top(0, 0, 100, 10);
    vertical->SetProgress(&top);
    EXPECT_EQ(0, vertical->ThumbPolygon().boundingRect().top()) << "progress 0 is at the top";
    vertical->SetSliderShapeType(TSliderShapeType::SSquare);
    // The square thumb fills the slider's thickness of 14 and at progress 0 touches the top end.
    EXPECT_EQ(QRectF(0, 0, 14, 14), vertical->ThumbPolygon().boundingRect());
}

TEST(SliderKinds, DraggingInRunMode)
{
    TKindPage page;
    auto* slider = page.New<TVellHSliderEx>("HSlider");
    // Run mode is set on the layer and on the slider itself.
    page.Layer.Preview = true;
    slider->SetIsPreview(true);
    // A press is divided by 196, while the drawn thumb starts at 4 and spans 192, so the two sums
    // cannot stand in for each other.
    slider->MouseDown(Fmx::TMouseButton::Left, {}, 98, 7);
    EXPECT_TRUE(slider->IsPressed());
    EXPECT_EQ(50, slider->Progress()->Value()); // 98 / 196
    slider->MouseMove({}, 500, 7);
    EXPECT_EQ(100, slider->Progress()->Value()) << "far right";
    slider->MouseMove({}, -50, 7);
    EXPECT_EQ(0, slider->Progress()->Value()) << "far left";
    slider->MouseUp(Fmx::TMouseButton::Left, {}, -50, 7);
    EXPECT_FALSE(slider->IsPressed());
    // A drag that was still active would give about 77 here, from 150 / 196.
    slider->MouseMove({}, 150, 7);
    EXPECT_EQ(0, slider->Progress()->Value()) << "no drag after the release";

    slider->SetStatus(TVellComStatus2::MsDisabled);
    slider->MouseDown(Fmx::TMouseButton::Left, {}, 150, 7);
    EXPECT_FALSE(slider->IsPressed());
    EXPECT_EQ(0, slider->Progress()->Value()) << "a disabled slider ignores presses";

    auto* vertical = page.New<TVellVSliderEx>("VSlider");
    vertical->SetSliderShapeType(TSliderShapeType::SCircle);
    vertical->SetIsPreview(true);
    // y = 104 leaves 96 of the 200 pixels below the pointer, half of 192, so the progress is 50.
    // By the same sum y = 5 falls just under 0 and is held there.
    vertical->MouseDown(Fmx::TMouseButton::Left, {}, 7, 104);
    EXPECT_NEAR(100 - 96.0 / 192 * 100, vertical->Progress()->Value(), 1e-3);
    vertical->MouseMove({}, 7, 5);
    EXPECT_EQ(0, vertical->Progress()->Value());
    vertical->MouseMove({}, 7, 400);
    EXPECT_EQ(100, vertical->Progress()->Value());

    // In the editor a press moves nothing.
    page.Layer.Preview = false;
    // Made after the layer has left preview and not put into preview itself, so the press leaves
    // the initial 30.
    auto* edited = page.New<TVellHSliderEx>("HSlider");
    edited->MouseDown(Fmx::TMouseButton::Left, {}, 150, 7);
    EXPECT_EQ(30, edited->Progress()->Value());
}

TEST(SliderKinds, DisabledSliderIsGrey)
{
    TKindPage page;
    auto* slider = page.New<TVellHSliderEx>("HSlider");
    slider->SetStatus(TVellComStatus2::MsDisabled);
    const QImage image = Draw(*slider, 1);
    // At progress 30 the thumb stands at x = 62, so x = 150 samples the bare track.
    EXPECT_EQ(0xFFCCCCCCu, image.pixel(150, 7)) << "track";
    EXPECT_EQ(0xFFCCCCCCu, image.pixel(62, 10)) << "thumb";
}

TEST(SliderKinds, LookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered by these kinds (pointer, round and
    // disabled square thumbs on horizontal tracks, pointer and round thumbs on
    // vertical tracks).
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildSliders), QStringLiteral("sliders"));
}
