// Properties that only store a value and repaint are declared once, some of
// them in a base class whose kinds choose to publish them: each kind must
// publish exactly the names it lists, reach the stored value through them,
// and keep it through its element.
#include "KindTestSupport.h"

#include "platform/rtl/TPublished.h"

#include <gtest/gtest.h>

using namespace KindTest;

TEST(PaintedProperties, PublishedWhereListedAndKeptThroughTheElement)
{
    struct Case {
        const char* Kind;
        const char* Prop;
        QVariant Given; // null: only whether the kind publishes it
        QString Read;
    };
    const Case cases[] = {
        {"Image", "ShowText", false, "false"},
        {"ImageCarousel", "IndicatorType", "SiNumber", "SiNumber"},
        {"ImageCarousel", "IndicatorColor", 0xFF123456u, QString::number(0xFF123456u)},
        {"HCurly", "HCurlyDirection", "DrBottom", "DrBottom"},
        {"VCurly", "VCurlyDirection", "DrRight", "DrRight"},
        {"IconButton", "IconBorderMode", "ISRoundRectangle", "ISRoundRectangle"},
        // Declared in the bases the kinds share.
        {"HRule", "DashMode", "SdDot", "SdDot"},
        {"VRule", "DashMode", "SdDashDot", "SdDashDot"},
        {"CheckBox", "TextDirection", "tdLeft", "tdLeft"},
        {"RadioButton", "TextDirection", "tdLeft", "tdLeft"},
        {"Shape", "BorderMode", {}, {}},
        {"Circle", "BorderMode", {}, {}},
        {"Triangle", "BorderMode", {}, {}},
    };
    TKindPage page;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.Kind) + "." + k.Prop);
        TVellComponent* com = page.New(k.Kind);
        ASSERT_NE(com, nullptr);
        const bool published = Rtl::HasPublishedProperty(*com, k.Prop);
        if (k.Given.isNull()) {
            // Only the rectangle shape lists its border sides.
            EXPECT_EQ(published, QString::fromLatin1(k.Kind) == "Shape");
            continue;
        }
        ASSERT_TRUE(published);
        const QString before = com->GetComponentPropValue(k.Prop).toString();
        ASSERT_NE(before, k.Read) << "the case must change the value";
        com->SetComponentPropValue(k.Prop, k.Given);
        EXPECT_EQ(com->GetComponentPropValue(k.Prop).toString(), k.Read);
        TVellComponent* copy = page.ReadBack(*com);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetComponentPropValue(k.Prop).toString(), k.Read);
    }
}
