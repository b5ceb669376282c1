// Properties that only store a value and repaint are declared once, some of
// them in a base class whose kinds choose to publish them: each kind must
// publish exactly the names it lists, reach the stored value through them,
// and keep it through its element.
#include "KindTestSupport.h"

#include "model/components/kinds/shapes/UVellComExtsShapes.h"
#include "platform/fmx/TControl.h"
#include "platform/rtl/TPublished.h"

#include <functional>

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

namespace {

// Counts what a control tree asks to be painted again.
class TCountingHost : public Fmx::IControlHost {
public:
    int Invalidations = 0;
    void InvalidateAbsoluteRect(const QRectF&) override { ++Invalidations; }
    QPointF AbsoluteToScreen(const QPointF& point) const override { return point; }
    QPointF ScreenToAbsolute(const QPointF& point) const override { return point; }
    void SetCaptureControl(Fmx::TControl*) override {}
    Fmx::TControl* CaptureControl() const override { return nullptr; }
    void SetFocusControl(Fmx::TControl*) override {}
    Fmx::TControl* FocusControl() const override { return nullptr; }
    void ControlCursorChanged(Fmx::TControl*) override {}
    void ControlRemoved(Fmx::TControl*) override {}
};

} // namespace

// The declared setters draw a change again because the property says so:
// a plain property, a field whose property is declared on another line, and
// a range whose kind says the traits of a property its base declares. The
// same value again draws nothing.
TEST(PaintedProperties, AChangeIsDrawnAgainWhereThePropertyRepaints)
{
    TKindPage page;
    auto* shape = dynamic_cast<TVellShape*>(page.New("Shape"));
    ASSERT_NE(shape, nullptr);
    Fmx::TControl* root = shape;
    while (root->Parent())
        root = root->Parent();
    TCountingHost host;
    root->SetHost(&host);
    TRange thicker(3, 1, 16, 1);
    const struct {
        const char* Name;
        std::function<void()> Change;
    } cases[] = {
        {"DashMode", [&] { shape->SetDashMode(TVellStrokeDash::SdDot); }},
        {"BorderMode", [&] { shape->SetBorderMode(UVellComExtsShapes::TShapeBorderSides()); }},
        {"Thickness", [&] { shape->SetThickness(&thicker); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        host.Invalidations = 0;
        c.Change();
        EXPECT_GT(host.Invalidations, 0);
    }
    host.Invalidations = 0;
    shape->SetDashMode(TVellStrokeDash::SdDot);
    EXPECT_EQ(host.Invalidations, 0);
    root->SetHost(nullptr);
}
