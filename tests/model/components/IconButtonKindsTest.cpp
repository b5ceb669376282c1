// The icon-and-text composites: where the layout puts the frame, icon, label
// and badge, what the settings do to the parts and the property rows, the
// stored form on a real root group, the double click that asks for the icon
// library, and the drawing.
#include "GroupTestWorker.h"
#include "KindTestSupport.h"

#include "model/components/kinds/icons/UVellComExtsIconButton.h"
#include "model/components/kinds/icons/UVellComExtsIcons.h"
#include "model/components/kinds/texts/UVellComExtsLabels.h"
#include "model/components/kinds/shapes/UVellComExtsShapes.h"
#include "model/components/core/UVellIconFinderIntf.h"

#include <gtest/gtest.h>

using GroupTest::TFakeGroupWorker;

namespace {

using S = TVellIconButtonStyle2;
using D = TVellIconLabelDirection;

struct TLayoutCase {
    const char* name;
    S style;
    D direction;
    bool showText;
    QSizeF label;
    QSizeF size;
    QPointF frame;
    QPointF icon;
    QPointF labelPos;
};

// Worked by hand from the layout rules: a frame holds the icon's diagonal
// with a tenth to spare (24 / cos 45 / 0.9 = 37.7 -> 38), the gap is 4, and
// halves round to even (2.5 -> 2).
const TLayoutCase LayoutCases[] = {
    {"round frame, no text", S::ibsCircle, D::MiTextBottom, false, {30, 17}, {38, 38}, {0, 0}, {7, 7}, {0, 0}},
    {"text under, no frame", S::ibsNone, D::MiTextBottom, true, {30, 17}, {34, 45}, {5, 0}, {5, 0}, {2, 28}},
    {"text left, no frame", S::ibsNone, D::MiTextLeft, true, {30, 19}, {58, 24}, {34, 0}, {34, 0}, {0, 2}},
    {"text right, no frame", S::ibsNone, D::MiTextRight, true, {30, 19}, {58, 24}, {0, 0}, {0, 0}, {28, 2}},
    {"text under a square frame", S::ibsRectangle, D::MiTextBottom, true, {20, 17}, {42, 59}, {2, 0}, {9, 7}, {11, 42}},
    {"tall text right of a frame", S::ibsCircle, D::MiTextRight, true, {20, 40}, {62, 44}, {0, 3}, {7, 10}, {42, 2}},
};

TEST(IconButtonLayout, PlacesFrameIconAndLabel)
{
    for (const TLayoutCase& c : LayoutCases) {
        SCOPED_TRACE(c.name);
        const TIconButtonLayout r =
            TIconButtonLayout::Compute(c.style, c.direction, c.showText, {24, 24}, c.label, QString(), nullptr);
        EXPECT_EQ(r.Size, c.size);
        EXPECT_EQ(r.FramePos, c.frame);
        EXPECT_EQ(r.IconPos, c.icon);
        if (c.showText) {
            EXPECT_EQ(r.LabelPos, c.labelPos);
        }
    }
}

TEST(IconButtonLayout, SizesTheBadgeFromTheFrame)
{
    const struct {
        const char* name;
        S style;
        QString text;
        float textWidth;
        QSizeF badge;
        int textSize;
    } cases[] = {
        // 38 / 6 = 6.3 -> 6; 38 / 3 = 12.7 -> 13.
        {"round frame, no text", S::ibsCircle, "", 0, {6, 6}, 3},
        {"round frame, short text", S::ibsCircle, "2", 2, {13, 13}, 8},
        // A long text widens the badge: 30 + 2 * (13 - 8.19) = 39.6.
        {"round frame, long text", S::ibsCircle, "99+", 30, {39.6, 13}, 8},
        // 24 / 3 = 8 is raised to 12; 24 / 6 = 4 is raised to 6.
        {"no frame, text", S::ibsNone, "2", 2, {12, 12}, 7},
        {"no frame, no text", S::ibsNone, "", 0, {6, 6}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int askedSize = -1;
        const TIconButtonLayout r = TIconButtonLayout::Compute(
            c.style, D::MiTextBottom, false, {24, 24}, {30, 17}, c.text, [&](int size) {
                askedSize = size;
                return c.textWidth;
            });
        EXPECT_NEAR(r.BadgeSize.width(), c.badge.width(), 0.05);
        EXPECT_EQ(r.BadgeSize.height(), c.badge.height());
        EXPECT_EQ(r.BadgeTextSize, c.textSize);
        EXPECT_EQ(r.BadgePos, QPointF(r.Size.width() - r.BadgeSize.width(), 0));
        EXPECT_EQ(askedSize, c.text.isEmpty() ? -1 : c.textSize);
    }
}

// A page worker that also records the rows the kinds show and hide and the
// libraries they ask for.
class TRowsWorker : public TFakeGroupWorker {
public:
    QMap<QString, bool> Shown;
    QList<TLibType> Libraries;
    void DisplayPropertiesInInspector(const QString& name, bool visible, bool) override { Shown[name] = visible; }
    void DispatchLibraryChange(TLibType libType) override { Libraries << libType; }
};

class IconButtonKindsTest : public ::testing::Test {
protected:
    TVellIconButtonBase* Make(const char* type)
    {
        auto* com = dynamic_cast<TVellIconButtonBase*>(w.Root->CreateNewCom(type, QPointF(10, 10), false, ""));
        EXPECT_NE(com, nullptr) << type;
        return com;
    }
    static QPointF Pos(TVellComponent* com) { return com->Position(); }
    static QString PageXml(TFakeGroupWorker& worker)
    {
        pugi::xml_document doc;
        pugi::xml_node controls = doc.append_child("controls");
        worker.Root->WriteChildrenXml(controls);
        return TFakeGroupWorker::Text(controls);
    }

    TRowsWorker w;
};

TEST_F(IconButtonKindsTest, NewKindsBuildTheirPartsAndLayThemOut)
{
    TVellIconButtonBase* button = Make("IconButton2");
    ASSERT_TRUE(button->IconPart() && button->FramePart() && button->LabelPart() && button->BadgePart());
    EXPECT_EQ(button->Size(), QSizeF(38, 38));
    EXPECT_EQ(Pos(button->IconPart()), QPointF(7, 7));
    EXPECT_TRUE(button->FramePart()->Visible());
    EXPECT_EQ(button->FramePart()->ShapeType(), TShapeType::SbEllipse);
    EXPECT_FALSE(button->LabelPart()->Visible());
    EXPECT_FALSE(button->BadgePart()->Visible());
    EXPECT_EQ(button->EditMode(), TModeGroupEditMode::emReadonly);
    EXPECT_TRUE(button->SizeModes() == TComSizeModes{});

    TVellIconButtonBase* alarm = Make("AlarmIcon2");
    EXPECT_EQ(alarm->Size(), QSizeF(24, 24));
    EXPECT_FALSE(alarm->FramePart()->Visible());
    ASSERT_TRUE(alarm->BadgePart()->Visible());
    // A new badge is a red pill reading "2", in the top right corner.
    EXPECT_EQ(alarm->AlarmText(), "2");
    EXPECT_EQ(alarm->AlarmColor(), 0xFFFF0000u);
    EXPECT_EQ(alarm->BadgePart()->Height(), 12);
    EXPECT_FLOAT_EQ(alarm->BadgePart()->X() + alarm->BadgePart()->Width(), 24);
    EXPECT_TRUE(alarm->BadgePart()->RadiusIsPercent());
    EXPECT_FALSE(alarm->BadgePart()->BorderVisible());

    TVellIconButtonBase* label = Make("IconLabel2");
    EXPECT_TRUE(label->LabelPart()->Visible());
    const QSizeF text = label->LabelPart()->Size();
    EXPECT_EQ(label->Size(), QSizeF(std::max(24.0, text.width()) + 4, text.height() + 28));
    EXPECT_EQ(label->LabelPart()->TextHAlign(), THoriAlign::HaCenter);
}

TEST_F(IconButtonKindsTest, StyleSwitchesTheFrameAndItsRows)
{
    TVellIconButtonBase* button = Make("IconButton2");
    button->SetStyle(S::ibsRectangle);
    EXPECT_EQ(button->FramePart()->ShapeType(), TShapeType::SbRectangle);
    EXPECT_TRUE(button->FramePart()->Visible());
    EXPECT_TRUE(w.Shown.value("Radius"));
    EXPECT_TRUE(w.Shown.value("BorderColor"));
    EXPECT_EQ(button->Size(), QSizeF(38, 38));

    button->SetStyle(S::ibsNone);
    EXPECT_FALSE(button->FramePart()->Visible());
    EXPECT_FALSE(w.Shown.value("Radius", true));
    EXPECT_FALSE(w.Shown.value("BorderColor", true));
    EXPECT_EQ(button->Size(), QSizeF(24, 24));
    EXPECT_EQ(Pos(button->IconPart()), QPointF(0, 0));
}

TEST_F(IconButtonKindsTest, TextSettingsFollowTheLabel)
{
    TVellIconButtonBase* label = Make("IconLabel2");
    label->SetTextSize(12);
    EXPECT_TRUE(label->LabelPart()->UseDefaultTextSize());
    const float narrow = label->Width();
    label->SetTextValue("A much longer caption");
    EXPECT_GT(label->Width(), narrow);
    EXPECT_FLOAT_EQ(label->LabelPart()->X(), std::nearbyint((label->Width() - label->LabelPart()->Width()) / 2));
    label->SetTextSize(20);
    EXPECT_FALSE(label->LabelPart()->UseDefaultTextSize());
    EXPECT_EQ(label->TextSize(), 20);

    // The text rows are enabled only while the text shows.
    w.Enabled.clear();
    label->SetShowText(false);
    EXPECT_TRUE(w.Enabled.contains("Text=0"));
    EXPECT_TRUE(w.Enabled.contains("TextDirection=0"));
    EXPECT_EQ(label->Size(), QSizeF(24, 24));
    EXPECT_FALSE(label->CanInputAt(1, 30));
}

TEST_F(IconButtonKindsTest, StoredFormReadsBackWithoutSizeNotice)
{
    TVellIconButtonBase* label = Make("IconLabel2");
    label->SetTextDirection(D::MiTextRight);
    label->SetTextValue("Inbox");
    label->SetShowAlarm(true);
    label->SetAlarmText("7");
    Make("IconButton2");
    const QString page = PageXml(w);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(page.toUtf8().constData()));
    // Only what differs from the kind's defaults is written.
    const pugi::xml_node first = doc.document_element().first_child();
    EXPECT_EQ(KindTest::Child(first, "textDirection"), "MiTextRight");
    EXPECT_EQ(KindTest::Child(first, "showAlarm"), "True");
    EXPECT_EQ(KindTest::Child(first, "style"), "<missing>");

    TRowsWorker other;
    other.Load(page);
    ASSERT_EQ(other.Root->Items().size(), 2);
    auto* copy = dynamic_cast<TVellIconButtonBase*>(other.Root->Items().first());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->TextDirection(), D::MiTextRight);
    EXPECT_EQ(copy->Text(), "Inbox");
    EXPECT_EQ(copy->AlarmText(), "7");
    EXPECT_EQ(copy->Size(), label->Size());
    EXPECT_EQ(Pos(copy->LabelPart()), Pos(label->LabelPart()));
    EXPECT_FALSE(other.Notified.contains("Width"));
    EXPECT_EQ(PageXml(other), page);
}

TEST_F(IconButtonKindsTest, UnknownNamesReadAsTheFirstValue)
{
    TVellIconButtonBase* button = Make("IconButton2");
    pugi::xml_document doc;
    doc.append_copy(button->XmlNode());
    pugi::xml_node node = doc.first_child();
    node.append_child("style").text().set("ibsHexagon");
    node.append_child("textDirection").text().set("MiTextAbove");
    button->ComXMLToProperty(node);
    EXPECT_EQ(button->Style(), S::ibsNone);
    EXPECT_EQ(button->TextDirection(), D::MiTextBottom);
}

TEST_F(IconButtonKindsTest, DoubleClickOnTheIconAsksForTheIconLibrary)
{
    TVellIconButtonBase* label = Make("IconLabel2");
    const QPointF icon = Pos(label->IconPart()) + QPointF(12, 12);
    label->DoDoubleClickAfterSelected(float(icon.x()), float(icon.y()));
    EXPECT_EQ(w.Libraries, QList<TLibType>{TLibType::LtIcon});
    EXPECT_FALSE(label->CanInputAt(float(icon.x()), float(icon.y())));

    // In the label the text editor opens instead.
    const QPointF text = Pos(label->LabelPart()) + QPointF(2, 2);
    label->DoDoubleClickAfterSelected(float(text.x()), float(text.y()));
    EXPECT_EQ(w.Libraries.size(), 1);
    EXPECT_TRUE(label->CanInputAt(float(text.x()), float(text.y())));
    label->SetText("Typed");
    EXPECT_EQ(label->LabelPart()->Text(), "Typed");

    // Return asks too, and leaves the key to the editor.
    EXPECT_FALSE(label->DoExecuteReturnKey());
    EXPECT_EQ(w.Libraries.size(), 2);

    // The plain icon kind asks the same way.
    TVellComponent* plain = w.Root->CreateNewCom("Icon", QPointF(0, 0), false, "");
    plain->DoDoubleClickAfterSelected(3, 3);
    EXPECT_EQ(w.Libraries.size(), 3);
}

TEST_F(IconButtonKindsTest, IconAssignedThroughTheCompositeReachesTheIcon)
{
    TVellIconButtonBase* button = Make("IconButton2");
    TSvgAssetData glyph;
    glyph.FontName = "kxiconfontB";
    glyph.FontCode = 0xE904;
    static_cast<IComIconAsset*>(button)->SetSvgData(&glyph);
    EXPECT_EQ(button->IconPart()->SvgData().FontCode, 0xE904);
    // A vector icon cannot be turned: its row goes.
    EXPECT_FALSE(w.Shown.value("RotationAngle", true));
    button->SetColor(0x80123456);
    EXPECT_EQ(button->Color(), 0xFF123456u);
}

// The four kinds in the three skins at zoom 1 and 2. The reviewed picture
// tests/fixtures/components/kinds/icon_buttons.png was written by this test's
// first run and checked by eye: a round framed icon, an icon over its
// caption, an icon with a red "2" badge and a plain icon button, each in the
// wireframe, sketch and plain skin.
// A house: a roof over a square with a door, in the icon's 100 x 100 box.
class THouseFinder : public IVellIconFinder {
public:
    THouseFinder() { SetVellIconFinder(this); }
    ~THouseFinder() override { SetVellIconFinder(nullptr); }
    bool FindPngIcon(const QString&, TFoundPngIcon&, bool) override { return false; }
    bool FindSvgIcon(const QString&, TFoundSvgIcon& found, bool) override
    {
        found.FontName = "kxiconfontB";
        found.Code = 0xE904;
        found.Svg = R"(<svg xmlns="http://www.w3.org/2000/svg"><path id="glyph" )"
                    R"(d="M50 5L95 45H80V95H60V65H40V95H20V45H5Z"/></svg>)";
        return true;
    }
};

TEST(IconButtonKindsPicture, FourKindsInEverySkin)
{
    THouseFinder finder;
    const QImage sheet = KindTest::FamilySheet(TVellPlatform::MtWeb, [](KindTest::TKindPage& page) {
        QList<TVellComponent*> coms;
        for (const char* type : {"IconButton2", "IconLabel2", "AlarmIcon2", "IconButtonCommon"}) {
            auto* com = page.New<TVellIconButtonBase>(type);
            com->CreateDefaultChildren();
            com->doAfterNewComCreated();
            com->SetTextValue("Home");
            TSvgAssetData glyph;
            glyph.FontName = "kxiconfontB";
            glyph.FontCode = 0xE904;
            com->SetSvgData(&glyph);
            coms << com;
        }
        return coms;
    });
    KindTest::ExpectLooksLike(sheet, "icon_buttons");
}

} // namespace
