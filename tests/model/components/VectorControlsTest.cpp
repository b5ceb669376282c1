#include "model/components/kinds/shapes/UBaseShape.h"
#include "model/components/core/UBasicControls.h"
#include "common/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage Paint(Fmx::TControl& control)
{
    QImage image(qRound(control.Width()), qRound(control.Height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    control.PaintTo(image);
    return image;
}

QRgb ColorAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y).rgba();
}

} // namespace

TEST(BaseShape, EveryBuiltInOutlineParsesAndFillsTheBounds)
{
    for (TShapeType type : {TShapeType::SbEllipse, TShapeType::SbRectangle, TShapeType::SbDiamond,
                            TShapeType::SbStar, TShapeType::SbParallelogram, TShapeType::SbTriangle})
        for (TRotationAngle rotation : {TRotationAngle::TdZero, TRotationAngle::TdNinety,
                                        TRotationAngle::TdOneHundredEighty, TRotationAngle::TdTwoHundredSeventy}) {
            TBaseShape shape;
            shape.SetSize(QSizeF(40, 20));
            shape.SetShapeType(type);
            shape.SetRotation(rotation);
            SCOPED_TRACE(int(type) * 10 + int(rotation));
            // The star pointing down has one pair separated by a blank.
            ASSERT_FALSE(shape.Data().IsEmpty());
            const QRectF painted = shape.DisplayedPath().boundingRect();
            EXPECT_NEAR(0, painted.left(), 1);
            EXPECT_NEAR(40, painted.right(), 1);
        }
}

TEST(BaseShape, RotationOnlyTurnsStarsAndTriangles)
{
    TBaseShape diamond;
    diamond.SetShapeType(TShapeType::SbDiamond);
    const QString before = TBaseShape::ShapePathText(TShapeType::SbDiamond, TRotationAngle::TdZero);
    diamond.SetRotation(TRotationAngle::TdNinety);
    EXPECT_EQ(before, TBaseShape::ShapePathText(TShapeType::SbDiamond, TRotationAngle::TdNinety));
    EXPECT_NE(TBaseShape::ShapePathText(TShapeType::SbTriangle, TRotationAngle::TdZero),
              TBaseShape::ShapePathText(TShapeType::SbTriangle, TRotationAngle::TdNinety));
}

TEST(BaseShape, UnroundedRectangleResizedStillFillsItsBounds)
{
    TBaseShape rectangle;
    rectangle.SetBorderVisible(false);
    rectangle.SetColor(0xFF0000FF);
    rectangle.SetSize(QSizeF(40, 20));
    const QImage image = Paint(rectangle);
    EXPECT_EQ(0xFF0000FFu, ColorAt(image, 0, 0));
    EXPECT_EQ(0xFF0000FFu, ColorAt(image, 39, 19));
}

TEST(BaseShape, DropDownArrowIsABlackTriangleTipDown)
{
    Fmx::TControl owner;
    TBaseShape* arrow = CreateDropDownArrowShape(owner);
    ASSERT_EQ(&owner, arrow->Parent());
    EXPECT_EQ(TShapeType::SbTriangle, arrow->ShapeType());
    EXPECT_EQ(TRotationAngle::TdOneHundredEighty, arrow->Rotation());
    EXPECT_FALSE(arrow->BorderVisible());
    arrow->SetSize(QSizeF(14, 12));
    const QImage image = Paint(*arrow);
    EXPECT_EQ(0xFF000000u, ColorAt(image, 7, 2)) << "wide at the top";
    EXPECT_EQ(0u, ColorAt(image, 1, 10)) << "narrow at the bottom";
}

TEST(BasicShape, BorderStaysInsideTheBounds)
{
    TBasicShape shape;
    shape.SetSize(QSizeF(30, 20));
    shape.SetBackgroundColor(0xFFFFFFFF);
    shape.SetBorderColor(0xFFFF0000);
    shape.SetBorderVisible(true);
    TRange thickness(4, 0, 10, 1);
    shape.SetThickness(&thickness);
    const QImage image = Paint(shape);
    EXPECT_EQ(0xFFFF0000u, ColorAt(image, 0, 10));
    EXPECT_EQ(0xFFFF0000u, ColorAt(image, 3, 10));
    EXPECT_EQ(0xFFFFFFFFu, ColorAt(image, 5, 10));
    shape.SetShapeType(TBasicShapeType::SbEllipse);
    EXPECT_EQ(0u, ColorAt(Paint(shape), 0, 0)) << "the ellipse leaves the corners empty";
}

class TGlyphSource : public IBasicIconSource {
public:
    QStringList Asked;
    QByteArray FindGlyphSvg(const QString& name) override
    {
        Asked << name;
        return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='10'/></svg>";
    }
    bool FindBitmapIcon(const QString&, QImage&, QString&) override { return false; }
};

TEST(BasicIcon, ShowsAPlaceholderAnOpaqueGlyphOrAFlippedThenTurnedBitmap)
{
    TBasicIcon icon;
    icon.SetSize(QSizeF(80, 80));
    icon.SetColor(0x80FF0000);
    EXPECT_EQ(0xFFFF0000u, icon.Color()) << "always opaque";
    QImage image = Paint(icon);
    EXPECT_EQ(0xFFFF0000u, ColorAt(image, 1, 40)) << "placeholder outline, 2 thick when wider than 64";
    EXPECT_EQ(0u, ColorAt(image, 40, 40));

    TGlyphSource source;
    SetBasicIconSource(&source);
    const TSvgAssetData glyph(QStringLiteral("Lines"), 0xE900, QStringLiteral("/missing/file.svg"));
    icon.SetSvgData(&glyph);
    image = Paint(icon);
    EXPECT_EQ(QStringList{"Lines_E900.svg"}, source.Asked) << "a missing file falls back to the library glyph";
    EXPECT_EQ(0xFFFF0000u, ColorAt(image, 40, 40));

    // A bitmap: left half red, right half transparent; flipped, then turned.
    const QString folder = TestSupport::NewTempFolder();
    QImage half(4, 2, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            half.setPixelColor(x, y, Qt::red);
    ASSERT_TRUE(half.save(folder + "/half.png"));
    TIconAssetData bitmap;
    bitmap.ParseValue(QString("half#" + folder + "/half.png"));
    icon.SetIconData(&bitmap);
    EXPECT_TRUE(icon.SvgData().IsEmpty()) << "one kind of icon at a time";
    icon.SetColor(0xFF0000FF);
    icon.SetFlipHorizontal(true);
    icon.SetRotationAngle(TRotationAngle::TdNinety);
    Paint(icon);
    const QImage& prepared = icon.DrawingBitmap();
    ASSERT_EQ(QSize(2, 4), prepared.size());
    // Flipped: the colour is on the right; turned clockwise: at the bottom.
    EXPECT_EQ(0, prepared.pixelColor(0, 0).alpha());
    EXPECT_EQ(QColor(Qt::blue).rgba(), prepared.pixelColor(0, 3).rgba());
    SetBasicIconSource(nullptr);
}
