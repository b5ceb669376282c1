// Icons and avatars drawn from the real icon packages, as a page shows them.
#include "model/icons/UIconManager.h"
#include "TestPaths.h"

#include "common/TestSupport.h"
#include "model/components/kinds/mobile/UVellComExtsAvatar.h"
#include "model/components/kinds/icons/UVellComExtsIcons.h"
#include "base/texts/UMessageID.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Counts exact matches of the whole 32-bit pixel, alpha included, so blended edge pixels are left
// out and the limits in the test sit well below a glyph's full area. QRect's bottom and right are
// inclusive, hence the <= in both loops. The area must lie inside the image, since QImage::pixel
// gives no valid result for outside points.
int CountColour(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

TEST(IconKindsOnAPage, DrawGlyphsOfTheRealLibrariesAtTwoZooms)
{
    TIconManager manager(QStringLiteral(PLV_ICONS_FOLDER), TestSupport::NewTempFolder());
    manager.LoadLibrary("English");

    std::vector<std::unique_ptr<TVellComponent>> coms;
    // Moves the component into coms, which owns it to the end of the test, and hands back a plain
    // pointer. That pointer stays good when the vector grows, because only the unique_ptr moves.
    // The casts back to the derived type hold because each caller has just constructed that type.
    auto add = [&](std::unique_ptr<TVellComponent> com, qreal x, qreal y) {
        com->SetPosition(QPointF(x, y));
        coms.push_back(std::move(com));
        return coms.back().get();
    };
    const QList<std::pair<QString, int>> glyphs = {
        {"kxFontAwesome", 0xF015}, {"kxFreeIcon", 0xF0E0}, {"kxiconfontA", 0xF004}, {"kxIcoMoonFree", 0xF189}};
    // Four glyphs at a step of 60 stand at x 10, 70, 130 and 190, which leaves x at 250 for the
    // bitmap icon. The cells checked below repeat these numbers, so a change here must be made
    // there too.
    int x = 10;
    for (const auto& [font, code] : glyphs) {
        auto* icon = static_cast<TVellIcon*>(
            add(TVellComponent::Construct<TVellIcon>(nullptr, "Icon", nullptr, -1), x, 10));
        icon->SetSize(QSizeF(48, 48));
        TSvgAssetData svg;
        svg.FontName = font;
        svg.FontCode = code;
        icon->SetSvgData(&svg);
        icon->SetColor(0xFF1E6FD9);
        x += 60;
    }
    auto* bitmapIcon = static_cast<TVellIcon*>(
        add(TVellComponent::Construct<TVellIcon>(nullptr, "Icon", nullptr, -1), x, 10));
    bitmapIcon->SetSize(QSizeF(48, 48));
    TIconAssetData png;
    png.ID = "home.png";
    bitmapIcon->SetIconData(&png);
    bitmapIcon->SetColor(0xFFD9531E);

    int ax = 10;
    for (auto style : {TVellAvatarStyle::Contact, TVellAvatarStyle::Person, TVellAvatarStyle::User,
                       TVellAvatarStyle::Profile, TVellAvatarStyle::Doctor, TVellAvatarStyle::Secret}) {
        auto* avatar = static_cast<TVellAvatarEx*>(add(
            TVellComponent::Construct<TVellAvatarEx>(nullptr, "AvatarEx2", nullptr, -1),
            ax, 80));
        avatar->SetSize(QSizeF(72, 72));
        avatar->SetAvatarType(style);
        if (style == TVellAvatarStyle::Profile || style == TVellAvatarStyle::Secret)
            avatar->SetAvatarShapeStyle(TVellAvatarShapeStyle::asCircle);
        EXPECT_FALSE(avatar->Glyph().IsEmpty()) << int(style);
        ax += 82;
    }

    // The avatars' last plate spans 420 to 492 and the row ends at y 152, so a page of 510 by 170
    // holds everything at zoom 1, and one of 1020 by 340 at zoom 2.
    for (qreal zoom : {1.0, 2.0}) {
        QImage page(int(510 * zoom), int(170 * zoom), QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        for (const auto& com : coms) {
            QImage part(int(com->Width() * zoom), int(com->Height() * zoom), QImage::Format_ARGB32_Premultiplied);
            part.fill(Qt::transparent);
            com->PaintTo(part, zoom);
            QPainter p(&page);
            p.drawImage(QPointF(com->Position().x() * zoom, com->Position().y() * zoom), part);
        }
        TestSupport::SaveImageForReview(page, QStringLiteral("icon_kinds_page_%1x").arg(int(zoom)));
        // Each vector icon shows ink of its colour, and more at the larger zoom.
        for (int i = 0; i < 4; ++i) {
            // The limit grows with the area: 150 of 2304 pixels at zoom 1, 600 of 9216 at zoom 2.
            const QRect cell(int((10 + 60 * i) * zoom), int(10 * zoom), int(48 * zoom), int(48 * zoom));
            EXPECT_GT(CountColour(page, cell, 0xFF1E6FD9), int(150 * zoom * zoom)) << i << " at " << zoom;
        }
        const QRect bitmapCell(int(250 * zoom), int(10 * zoom), int(48 * zoom), int(48 * zoom));
        EXPECT_GT(CountColour(page, bitmapCell, 0xFFD9531E), int(100 * zoom * zoom)) << zoom;
        // White person glyphs on the grey plates.
        for (int i = 0; i < 6; ++i) {
            const QRect plate(int((10 + 82 * i) * zoom), int(80 * zoom), int(72 * zoom), int(72 * zoom));
            EXPECT_GT(CountColour(page, plate, 0xFFFFFFFF), int(400 * zoom * zoom)) << i << " at " << zoom;
            EXPECT_GT(CountColour(page, plate, 0xFF999999), int(400 * zoom * zoom)) << i << " at " << zoom;
        }
    }
}

} // namespace
