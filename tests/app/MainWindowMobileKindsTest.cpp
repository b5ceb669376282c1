// Mobile kinds, charts and the tree as the main window shows them: dropped
// from the library onto a page beside a vector phone, grabbed from the
// window, and checked at points whose colour follows from the kinds' own
// geometry (a chart column, a pie slice, the switch's lit half), then as a
// whole against the picture a person reviewed.
#include "KindPageWindowTest.h"

#include "platform/widgethost/TControlHost.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/kinds/devices/UVellComExtsDeviceShells.h"
#include "model/components/kinds/mobile/UVellComExtsMobileSlider.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellInteractiveManager.h"
#include "app/UMainRunMode.h"
#include "base/options/UPlotvaneOptions.h"
#include "ui/controls/TQXSpeedButton.h"
#include "ui/props/UIconEnumGroup.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "MainWindowProbe.h"
#include "ReviewedImage.h"

#include <QApplication>
#include <QTest>

namespace {

class MainWindowMobileKindsTest : public TKindPageWindowTest {
protected:
    MainWindowMobileKindsTest() : TKindPageWindowTest(QSize(1400, 1000), QSize(1200, 900)) {}
};

// A phone prototype in run mode: the page's mouse events come to its
// components through the window.
class MainWindowPhoneRunTest : public TKindPageWindowTest {
protected:
    MainWindowPhoneRunTest() : TKindPageWindowTest(QSize(1200, 900), QSize(320, 568), TVellPlatform::MtMobile)
    {
        RegisterInteractions();
    }
    ~MainWindowPhoneRunTest() override
    {
        window.reset();
        GetInteractiveManager().Reset();
    }
    void Wait(int ms)
    {
        clock.Advance(ms);
        QApplication::processEvents();
    }
    void Key(int key)
    {
        window->activateWindow();
        QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key(key));
    }
    QWidget* Host() const { return window->WorkScrollArea()->Host(); }
    // A local point of a component of the page shown, on the page's widget.
    QPoint OnHost(const QString& id, QPointF local) const
    {
        TVellComponent* com = Root().GetComByID(id, true);
        EXPECT_NE(com, nullptr);
        return com ? Host()->mapFromGlobal(com->LocalToScreen(local).toPoint()) : QPoint();
    }
    TVellSlider* Slider(const QString& id) const { return dynamic_cast<TVellSlider*>(Root().GetComByID(id, true)); }

    Rtl::TManualClockScope clock;
};

// A 375 x 667 phone page with the property panel on its properties tab.
class MainWindowPhonePageTest : public TKindPageWindowTest {
protected:
    MainWindowPhonePageTest() : TKindPageWindowTest(QSize(1200, 900), QSize(375, 667), TVellPlatform::MtMobile)
    {
        AppOption()->Properties()->ComPropertiesShow = UPlotvaneOptionsTypes::TVellComPropPanelType::PtProperty;
    }
    TPropLayout* Row(const QString& propName) const
    {
        for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels())
            if (TPropLayout* row = panel->FindRow(propName))
                return row;
        return nullptr;
    }
};

bool NearColor(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
}

TEST_F(MainWindowMobileKindsTest, APhonePageOfMobileKindsChartsAndATreeShowsAsDrawn)
{
    // A phone with its widgets over the screen, the four charts and the
    // older ones, a tree, bars, a keyboard and a letter strip: twenty-six
    // components of mixed kinds.
    Drop("IPhone2", {8, 8});
    const char* const phoneKinds[] = {"StatusBar(IOS)", "ScopeBar", "Tabs", "Switch", "SwitchIOS", "TextField",
                                      "Spinner", "Slider", "Control PopOver", "PointyButton", "Avatar(Mobile)"};
    qreal y = 110;
    for (const char* kind : phoneKinds) {
        TVellComponent* com = Drop(kind, {30, y});
        if (com->Width() > 280)
            com->SetWidth(280);
        y += com->Height() + 6;
    }
    TVellComponent* table = Drop("TableView", {30, y});
    table->SetSize(QSizeF(280, 610 - y));
    const char* const dataKinds[] = {"PieChartEx", "ColumnChartEx", "BarChartEx", "LineChartEx",
                                     "ColumnChart", "BarChart", "PieChart", "LineChart"};
    QList<TVellComponent*> charts;
    for (int i = 0; i < 8; ++i)
        charts << Drop(dataKinds[i], QPointF(370 + (i % 4) * 205, 8 + (i / 4) * 210));
    TVellComponent* tree = Drop("Tree", {370, 440});
    Drop("Top ActionBar", {700, 440});
    Drop("Contexual ActionBar", {700, 500});
    Drop("Keyboard", {700, 560});
    Drop("LetterNavigation", {1100, 420});
    Root().SelNone(false);
    ASSERT_EQ(Root().Items().size(), 26);
    QApplication::processEvents();
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The default column chart's first column: 40 of 100 in orange, a
    // quarter band from the left edge (190 wide: band 43, gap 11, 32 wide).
    TVellComponent& column = *charts[1];
    EXPECT_TRUE(NearColor(0xFFFC8D52, shot.pixel(InWindow(column, {27, 170})))) << "orange column";
    EXPECT_TRUE(NearColor(0xFFFFFFFF, shot.pixel(InWindow(column, {27, 100})))) << "above the 40 % column";
    // The pie's first slice (25 of 100, orange) starts at 12 o'clock and
    // runs clockwise; its last (40 of 100, #FFCE55) ends there.
    TVellComponent& pie = *charts[0];
    EXPECT_TRUE(NearColor(0xFFFC8D52, shot.pixel(InWindow(pie, {120, 40}))));
    EXPECT_TRUE(NearColor(0xFFFFCE55, shot.pixel(InWindow(pie, {70, 40}))));
    // A new switch is on: its right half is lit.
    TVellComponent* androidSwitch = nullptr;
    for (TVellComponent* com : Root().Items())
        if (com->TypeID() == QLatin1String("Switch"))
            androidSwitch = com;
    ASSERT_NE(androidSwitch, nullptr);
    EXPECT_TRUE(NearColor(0xFF41C7DB, shot.pixel(InWindow(*androidSwitch, {50, 4}))));
    EXPECT_TRUE(NearColor(0xFFDDDDDD, shot.pixel(InWindow(*androidSwitch, {4, 4}))));
    // The tree shows its eight default rows with an expander on the first.
    const QRect expander(InWindow(*tree, {6, 8}), InWindow(*tree, {26, 26}));
    EXPECT_GT(TestSupport::MatchingCount(shot, expander, [](QRgb c) { return NearColor(c, 0xFF666666); }), 8)
        << "the box and minus of the open folder";

    // tests/data/shell/mobile_kinds_page.png: this window as first rendered,
    // checked by eye against the kinds' descriptions (pie slices of 25, 5, 30
    // and 40 from 12 o'clock, columns of 40, 70, 100 and 60, eight tree rows
    // with the folded folder's plus, the lit switches) before it was kept.
    ExpectLooksAsReviewed(shot, QStringLiteral("mobile_kinds_page"));
}

// A status bar put down over a phone's own bar lands under it, across the
// screen; one put down elsewhere stays where it was put; with the phone
// full screen the screen's top is free and the bar takes it.
TEST_F(MainWindowMobileKindsTest, AStatusBarDroppedOnAPhonesOwnBarLandsUnderIt)
{
    auto* phone = dynamic_cast<TVellVectorPhoneBase*>(Drop("IPhone2", {8, 8}));
    ASSERT_NE(phone, nullptr);
    const char* const others[] = {"Label", "Button", "Switch", "TextField", "Shape", "Slider",
                                  "Tabs",  "Circle", "Link",   "CheckBox",  "Icon",  "ScopeBar"};
    int i = 0;
    for (const char* kind : others)
        Drop(kind, QPointF(500 + (i % 3) * 200, 40 + (i / 3) * 80)), ++i;
    QApplication::processEvents();
    const QRectF screen = phone->CalcContentRect().translated(phone->Position());
    ASSERT_GT(screen.top(), phone->Position().y() + 40) << "under the frame and the shell's bar";

    // Where each bar is put down: from the top left of the screen's
    // content, or from the phone's corner.
    struct TCase {
        const char* Name;
        QPointF Offset;
        bool FromScreen;
        bool FullScreen;
        bool Lands;
    };
    const TCase cases[] = {
        {"over the shell's bar", {30, -12}, true, false, true},
        {"over the frame above the screen", {60, 20}, false, false, true},
        {"inside the screen", {0, 120}, true, false, false},
        {"beside the phone", {490, 380}, false, false, false},
        {"on a full-screen phone's top", {30, -12}, true, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        phone->SetIsFullScreen(c.FullScreen);
        QApplication::processEvents();
        const QRectF content = phone->CalcContentRect().translated(phone->Position());
        const QPointF at = (c.FromScreen ? content.topLeft() : phone->Position()) + c.Offset;
        const std::size_t before = Root().Items().size();
        TVellComponent* bar = Drop("StatusBar(IOS)", at);
        ASSERT_NE(bar, nullptr);
        QApplication::processEvents();
        const QPointF placed = bar->BoundsRect().topLeft();
        const QPointF expected = c.Lands ? content.topLeft() : at;
        // A drop rounds to whole units; a landing bar takes the screen's edge.
        EXPECT_NEAR(placed.x(), expected.x(), c.Lands ? 0.01 : 0.5);
        EXPECT_NEAR(placed.y(), expected.y(), c.Lands ? 0.01 : 0.5);
        if (c.Lands)
            EXPECT_NEAR(bar->Width(), content.width(), 0.01);
        if (&c == &cases[0]) {
            // The shell's bar stays in sight above the new one: its white
            // carrier name and clock on black.
            const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QPointF shellBar = content.topLeft() - phone->Position() - QPointF(0, 15);
            const QRect band(InWindow(*phone, shellBar), InWindow(*phone, shellBar + QPointF(content.width(), 10)));
            EXPECT_GT(TestSupport::MatchingCount(shot, band, [](QRgb c) { return qGray(c) > 200; }), 20);
        }
        // Putting it down is one step.
        window->Action(QStringLiteral("Act_Undo"))->trigger();
        QApplication::processEvents();
        EXPECT_EQ(std::size_t(Root().Items().size()), before);
    }
}

// A slider on a phone page in run mode follows a real drag of its thumb
// through the window, and leaving run mode gives its stored value back.
TEST_F(MainWindowPhoneRunTest, ASliderFollowsARealDragInRunMode)
{
    auto* slider = dynamic_cast<TVellSlider*>(Drop("Slider", {20, 20}));
    ASSERT_NE(slider, nullptr);
    slider->SetWidth(230);
    const QString id = slider->ID();
    const float stored = slider->Progress()->Value();
    const char* const others[] = {"Label", "Button", "Switch", "TextField", "Shape", "Circle", "Link", "CheckBox"};
    for (int i = 0; i < 24; ++i)
        Drop(others[i % 8], QPointF(10 + (i % 3) * 100, 80 + (i / 3) * 58));
    ASSERT_GE(Root().Items().size(), 25);
    Root().SelNone(false);
    Key(Qt::Key_F5);
    Wait(TMainRunMode::StartDelayMs);
    ASSERT_TRUE(Worker().GetIsPreview());
    ASSERT_NE(Slider(id), nullptr);

    const qreal thumb = Slider(id)->ThumbCentre();
    QTest::mousePress(Host(), Qt::LeftButton, {}, OnHost(id, {thumb, 13}));
    // The value follows the mouse along the thumb's travel, and so does the thumb.
    const qreal travel = Slider(id)->Width() - Slider(id)->Height();
    float last = Slider(id)->Progress()->Value();
    qreal thumbBefore = Slider(id)->ThumbCentre();
    for (const qreal x : {120.0, 160.0, 181.0}) {
        QTest::mouseMove(Host(), OnHost(id, {x, 13}));
        QApplication::processEvents();
        EXPECT_NEAR(Slider(id)->Progress()->Value(), x / travel * 100, 0.5) << x;
        EXPECT_GT(Slider(id)->ThumbCentre(), thumbBefore) << x;
        last = Slider(id)->Progress()->Value();
        thumbBefore = Slider(id)->ThumbCentre();
    }
    // A hand that drifts off the track, above or below, still drags the thumb.
    for (const qreal y : {-40.0, 60.0}) {
        const qreal x = y < 0 ? 150.0 : 181.0;
        QTest::mouseMove(Host(), OnHost(id, {x, y}));
        QApplication::processEvents();
        EXPECT_NEAR(Slider(id)->Progress()->Value(), x / travel * 100, 0.5) << "off the track at " << y;
    }
    last = Slider(id)->Progress()->Value();
    QTest::mouseRelease(Host(), Qt::LeftButton, {}, OnHost(id, {181, 13}));
    QTest::mouseMove(Host(), OnHost(id, {20, 13}));
    EXPECT_EQ(Slider(id)->Progress()->Value(), last) << "no drag once released";

    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
    ASSERT_FALSE(Worker().GetIsPreview());
    ASSERT_NE(Slider(id), nullptr);
    EXPECT_EQ(Slider(id)->Progress()->Value(), stored);
}

} // namespace

// A keyboard on a phone page turned with the direction pictures of the
// property panel spans the page's width either way, never running past it.
TEST_F(MainWindowPhonePageTest, AKeyboardTurnedInThePanelKeepsThePagesWidth)
{
    TVellComponent* keyboard = Drop("Keyboard", {0, 300});
    ASSERT_NE(keyboard, nullptr);
    QApplication::processEvents();
    const QRectF page(QPointF(0, 0), QSizeF(375, 667));
    EXPECT_EQ(keyboard->Width(), 375);
    TPropLayout* row = Row(QStringLiteral("KeyBoardDirection"));
    ASSERT_NE(row, nullptr);
    auto* group = dynamic_cast<TIconEnumGroup*>(row->Editor());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Items().size(), 2u);
    const struct {
        const char* name;
        TQXSpeedButton* picture;
        qreal height;
    } turns[] = {{"to landscape", group->Items().front(), 178}, {"back to portrait", group->Items().back(), 240}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.name);
        QTest::mouseClick(turn.picture, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(QSizeF(keyboard->Width(), keyboard->Height()), QSizeF(375, turn.height));
        EXPECT_TRUE(page.contains(keyboard->BoundsRect())) << "it stays on the page";
    }
}

// Kinds dropped from the library onto a 375 wide phone page stay on it: a
// kind wider than the page takes its width, one dropped near the right side
// moves left to end at the page's edge, and one that would start left of the
// page moves onto it.
TEST_F(MainWindowPhonePageTest, WideKindsDroppedOnAPhonePageFitItsWidth)
{
    const struct {
        const char* kind;
        QPointF at;
        qreal width; // 0: any width up to the page's
    } cases[] = {
        {"Table", {20, 10}, 0},
        {"DataGrid", {300, 120}, 375},
        {"TextArea", {250, 240}, 0},
        {"ImageCarousel", {0, 300}, 375},
        {"ScrollView", {340, 420}, 0},
        {"ButtonBar", {10, 600}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TVellComponent* com = Drop(c.kind, c.at);
        ASSERT_NE(com, nullptr);
        QApplication::processEvents();
        if (c.width > 0)
            EXPECT_EQ(com->Width(), c.width);
        EXPECT_LE(com->Width(), 375);
        EXPECT_GE(com->X(), 0);
        EXPECT_LE(com->X() + com->Width(), 375) << "it ends at the page's right edge";
    }
}
