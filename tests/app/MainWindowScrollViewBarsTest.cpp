// The bars shown around a scroll view whose content is being edited, on a
// page of many components: the wheel over a bar scrolls the content, at full
// speed with Ctrl, and never zooms the page.
#include "ProgramPageWindowFixture.h"

#include "model/components/kinds/containers/UVellScrollView.h"
#include "ui/editor/UPageScrollViewEditing.h"
#include "ui/editor/UScrollViewController.h"

namespace {

class MainWindowScrollViewBarsTest : public TProgramPageWindowTest {
protected:
    MainWindowScrollViewBarsTest() : TProgramPageWindowTest(QSize(1400, 1000), QSize(1100, 900)) {}

    // A 220 x 260 view on content 600 x 1500 among thirty components, its
    // content opened with a real double click.
    TVellScrollView* OpenedView()
    {
        FillRows({20, 440});
        auto* view = dynamic_cast<TVellScrollView*>(Drop("ScrollView", {700, 60}));
        if (!view)
            return nullptr;
        view->SetSize(QSizeF(220, 260));
        view->ContentPanel()->SetSize(QSizeF(600, 1500));
        Root().SelNone(true);
        DoubleClick(OnHost(*view));
        EXPECT_EQ(Worker().ActiveGroup(), view->ContentPanel());
        return view;
    }
    TScrollViewController& Bars() const { return *Worker().ScrollViewEditing().ScrollViewController(); }
};

} // namespace

TEST_F(MainWindowScrollViewBarsTest, TheWheelOverABarScrollsItFasterWithCtrlAndNeverZooms)
{
    TVellScrollView* view = OpenedView();
    ASSERT_NE(view, nullptr);
    TScrollViewController& bars = Bars();
    ASSERT_TRUE(bars.HasVScrollBar() && bars.HasHScrollBar());
    const QPoint vbar = OnHost(bars, bars.VTrackRect().center());
    const QPoint hbar = OnHost(bars, bars.HTrackRect().center());
    const struct {
        const char* name;
        float zoom;
        QPoint at;
        int delta;
        Qt::KeyboardModifiers keys;
        QPointF moved; // of the content's scroll position, in page units
    } cases[] = {
            {"a notch down scrolls 0.3 of it", 1, vbar, -120, {}, {0, 36}},
            {"with Ctrl the whole notch", 1, vbar, -120, Qt::ControlModifier, {0, 120}},
            {"with Ctrl back up", 1, vbar, 120, Qt::ControlModifier, {0, -120}},
            {"Shift turns it sideways", 1, hbar, -120, Qt::ShiftModifier, {36, 0}},
            {"Ctrl and Shift: sideways at full speed", 1, hbar, -120, Qt::ControlModifier | Qt::ShiftModifier,
             {120, 0}},
            {"at half the zoom a notch covers twice the page", 0.5f, vbar, -120, Qt::ControlModifier, {0, 240}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        if (Worker().GetScaleValue() != k.zoom) {
            Area().SetScaleValue(k.zoom);
            QApplication::processEvents();
        }
        const QPoint at = k.zoom == 1 ? k.at : OnHost(bars, (k.at == vbar ? bars.VTrackRect() : bars.HTrackRect()).center());
        const QPointF before = view->ContentPanel()->ScrollPosition();
        Wheel(at, k.delta, k.keys);
        QApplication::processEvents();
        EXPECT_FLOAT_EQ(Worker().GetScaleValue(), k.zoom) << "the page was not zoomed";
        EXPECT_EQ(view->ContentPanel()->ScrollPosition() - before, k.moved);
        EXPECT_EQ(QPointF(bars.HScrollValue(), bars.VScrollValue()), view->ContentPanel()->ScrollPosition());
    }
    // Beside the view Ctrl and the wheel still zoom the page.
    Wheel(OnHost(Root(), QPointF(1050, 850)), 120, Qt::ControlModifier);
    EXPECT_GT(Worker().GetScaleValue(), 0.5f);
}
