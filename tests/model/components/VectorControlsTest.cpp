#include "model/components/kinds/shapes/UBaseShape.h"
#include "model/components/core/UBasicControls.h"
#include "model/components/core/UVellIconFinderIntf.h"
#include "common/TestSupport.h"

#include <QFile>
#include <QPainter>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The image is exactly as large as the control, so anything drawn beyond its bounds is cut off.
// Clearing it first is needed because new QImage pixels are undefined.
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
            // The size is deliberately not square: an outline turned by 90 degrees without being
            // fitted again would be 20 wide and miss the right edge at 40.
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
    // The outline text depends on type and angle alone, so the two angles can be compared without
    // painting. A diamond must give the same text for both, a triangle must not.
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
    // The size is set after the colour, so the outline has to follow a later resize. The first and
    // last pixels are then checked, since even slight rounding would leave those corners
    // transparent.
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
    // The triangle narrows from 14 wide at the top to a tip at (7, 12). At y 10 only about 14 * 2
    // / 12 = 2.3 of the width is left around x 7, so x 1 is far outside.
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
    // With a thickness of 4 the border covers columns 0 to 3. A line centred on the edge would
    // show only its inner half, columns 0 and 1, and this pixel would be white.
    EXPECT_EQ(0xFFFF0000u, ColorAt(image, 3, 10));
    EXPECT_EQ(0xFFFFFFFFu, ColorAt(image, 5, 10));
    shape.SetShapeType(TBasicShapeType::SbEllipse);
    EXPECT_EQ(0u, ColorAt(Paint(shape), 0, 0)) << "the ellipse leaves the corners empty";
}

// Answers every SVG request with a filled square, so the middle of the icon is coloured, and never
// offers a PNG. Asked keeps the names in the order of the requests.
class TGlyphFinder : public IVellIconFinder {
public:
    QStringList Asked;
    bool FindPngIcon(const QString&, TFoundPngIcon&, bool) override { return false; }
    bool FindSvgIcon(const QString& name, TFoundSvgIcon& found, bool) override
    {
        Asked << name;
        found.Svg = "<svg xmlns='http://www.w3.org/2000/svg'><path id='glyph' d='M0 0h10v10h-10z'/></svg>";
        return true;
    }
};

TEST(BasicIcon, ShowsAPlaceholderOrAnOpaqueGlyphFromItsFileElseFromTheLibrary)
{
    TBasicIcon icon;
    icon.SetSize(QSizeF(80, 80));
    icon.SetColor(0x80FF0000);
    EXPECT_EQ(0xFFFF0000u, icon.Color()) << "always opaque";
    QImage image = Paint(icon);
    EXPECT_EQ(0xFFFF0000u, ColorAt(image, 1, 40)) << "placeholder outline, 2 thick when wider than 64";
    EXPECT_EQ(0u, ColorAt(image, 40, 40));

    TGlyphFinder finder;
    // The finder is registered by address, so the local object has to stay alive for as long as
    // icons may ask it.
    SetVellIconFinder(&finder);
    const TSvgAssetData missing(QStringLiteral("Lines"), 0xE900, QStringLiteral("/missing/file.svg"));
    icon.SetSvgData(&missing);
    image = Paint(icon);
    // The name joins the family and the code in hexadecimal: "Lines" and 0xE900 give
    // "Lines_E900.svg".
    EXPECT_EQ(QStringList{"Lines_E900.svg"}, finder.Asked) << "a missing file falls back to the library glyph";
    EXPECT_EQ(0xFFFF0000u, ColorAt(image, 40, 40));

    // A file that can be drawn wins over the library: a bar on the left half.
    const QString file = TestSupport::NewTempFolder() + "/bar.svg";
    QFile svg(file);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    // The path is 10 by 10 units, larger than the 4 by 4 view box: a bar 5 wide plus a strip along
    // the top that stretches the bounds to 10. Scaled by its own bounds to 80, the bar ends at x
    // 40, so (20, 60) is filled and (60, 60) is empty. Scaled by the view box, both would be
    // filled.
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4' viewBox='0 0 4 4'>"
              "<path id='glyph' d='M0 0h5v10h-5zM0 0h10v1h-10z'/></svg>");
    // Closing writes out buffered data, so the icon finds the complete file when it reads it.
    svg.close();
    // Drops the earlier request, so an empty list below means that the library was not asked for
    // this file.
    finder.Asked.clear();
    const TSvgAssetData stored(QStringLiteral("Lines"), 0xE900, file);
    icon.SetSvgData(&stored);
    image = Paint(icon);
    EXPECT_TRUE(finder.Asked.isEmpty());
    EXPECT_EQ(0xFFFF0000u, ColorAt(image, 20, 60));
    EXPECT_EQ(0u, ColorAt(image, 60, 60));
    // Withdraws the finder before it goes out of scope; otherwise a pointer to a destroyed local
    // would stay registered for later tests.
    SetVellIconFinder(nullptr);
}
