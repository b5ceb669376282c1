// Mobile kinds, charts and the tree as the main window shows them: dropped
// from the library onto a page beside a vector phone, grabbed from the
// window, and checked at points whose colour follows from the kinds' own
// geometry (a chart column, a pie slice, the switch's lit half), then as a
// whole against the picture a person reviewed.
#include "Platform/Fmx/Host/TControlHost.h"
#include "components/UVellRootGroup.h"
#include "editor/UVellPageWorkScrollArea.h"
#include "editor/UVellPageWorker.h"

#include "KindPageWindowTest.h"
#include "ReviewedImage.h"

#include <QApplication>

namespace {

class MainWindowMobileKindsTest : public TKindPageWindowTest {
protected:
    MainWindowMobileKindsTest() : TKindPageWindowTest(QSize(1400, 1000), QSize(1200, 900)) {}
};

bool Near(QRgb a, QRgb b)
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
    EXPECT_TRUE(Near(0xFFFC8D52, shot.pixel(InWindow(column, {27, 170})))) << "orange column";
    EXPECT_TRUE(Near(0xFFFFFFFF, shot.pixel(InWindow(column, {27, 100})))) << "above the 40 % column";
    // The pie's first slice (25 of 100, orange) starts at 12 o'clock and
    // runs clockwise; its last (40 of 100, #FFCE55) ends there.
    TVellComponent& pie = *charts[0];
    EXPECT_TRUE(Near(0xFFFC8D52, shot.pixel(InWindow(pie, {120, 40}))));
    EXPECT_TRUE(Near(0xFFFFCE55, shot.pixel(InWindow(pie, {70, 40}))));
    // A new switch is on: its right half is lit.
    TVellComponent* androidSwitch = nullptr;
    for (TVellComponent* com : Root().Items())
        if (com->TypeID() == QLatin1String("Switch"))
            androidSwitch = com;
    ASSERT_NE(androidSwitch, nullptr);
    EXPECT_TRUE(Near(0xFF41C7DB, shot.pixel(InWindow(*androidSwitch, {50, 4}))));
    EXPECT_TRUE(Near(0xFFDDDDDD, shot.pixel(InWindow(*androidSwitch, {4, 4}))));
    // The tree shows its eight default rows with an expander on the first.
    const QRect expander(InWindow(*tree, {6, 8}), InWindow(*tree, {26, 26}));
    EXPECT_GT(TestSupport::MatchingCount(shot, expander, [](QRgb c) { return Near(c, 0xFF666666); }), 8)
        << "the box and minus of the open folder";

    // tests/data/shell/mobile_kinds_page.png: this window as first rendered,
    // checked by eye against the kinds' descriptions (pie slices of 25, 5, 30
    // and 40 from 12 o'clock, columns of 40, 70, 100 and 60, eight tree rows
    // with the folded folder's plus, the lit switches) before it was kept.
    ExpectLooksAsReviewed(shot, QStringLiteral("mobile_kinds_page"));
}

} // namespace
