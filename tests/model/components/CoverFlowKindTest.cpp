// The cover-flow wireframe: its picture sits in the art's front slot,
// scaled with the component, and a picture file that gives nothing keeps its
// reference while only the art shows.
#include "KindTestSupport.h"

#include "model/components/kinds/pictures/UVellComExtsCoverFlow.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace KindTest;

TEST(CoverFlowKind, ThePictureFillsTheArtsFrontSlotAtAnySize)
{
    TKindPage page;
    auto* flow = page.New<TVellCoverFlow>("CoverFlow");
    ASSERT_TRUE(flow);
    EXPECT_EQ(QSizeF(482, 197), QSizeF(flow->Width(), flow->Height()));
    EXPECT_EQ(QRectF(QPointF(155, 22.5), QPointF(341.5, 168.5)), flow->PictureRect(QSizeF(964, 394)));
    flow->SetSize(QSizeF(964, 394));
    EXPECT_EQ(QRectF(QPointF(310, 45), QPointF(683, 337)), flow->PictureRect(QSizeF(964, 394)));

    QTemporaryDir dir;
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(QColor(255, 140, 0));
    const QString path = dir.filePath("cover.png");
    ASSERT_TRUE(picture.save(path, "PNG"));
    flow->SetSize(QSizeF(482, 197));
    flow->SetURL(path);
    const QImage drawn = Draw(*flow, 1);
    const QColor slot = drawn.pixelColor(flow->PictureRect(QSizeF(964, 394)).center().toPoint());
    EXPECT_TRUE(slot.red() > 230 && slot.green() > 110 && slot.green() < 170 && slot.blue() < 40);
    ExpectSameElementAfterReadBack(page, *flow);

    // The scroll bar's place is a row of its own, stored with the component.
    flow->SetShowHorizontalScrollBar(true);
    ASSERT_TRUE(flow->TrySetComponentPropValue(QStringLiteral("HScrollProgress"), QStringLiteral("40")));
    EXPECT_EQ(flow->HScrollProgress().Value(), 40);
    page.Layer.Enabled.clear();
    flow->SetPropInitiaToInspector();
    EXPECT_TRUE(page.Layer.Enabled.contains(QStringLiteral("HScrollProgress=1")));
    ExpectSameElementAfterReadBack(page, *flow);

    flow->SetURL(dir.filePath("gone.png"));
    EXPECT_TRUE(flow->Picture().isNull());
    EXPECT_EQ(dir.filePath("gone.png"), flow->URL());
    EXPECT_EQ(flow->URL(), Child(flow->XmlNode(), "URL"));
}
