// Editing a scroll view's content in the main window: a real double click
// opens the content with its scroll bars, real presses on the plus buttons
// lengthen it (each hold one step of the history), the size label and the
// marks of the run's scroll bars show over it, and values typed into the
// property area for a child of the content are not held to the page.
#include "KindPageWindowTest.h"

#include "ui/controls/TQxSpinBox.h"
#include "ui/editor/UPageScrollViewEditing.h"
#include "base/texts/UVellLanguage.h"
#include "platform/widgethost/TControlHost.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "ui/editor/UScrollViewController.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/controls/UFormUIFeeder.h"
#include "ui/controls/URootUI.h"
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/history/TUndoManager.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "model/document/UVellDocument.h"
#include "ui/panels/UVellProjectTree.h"

#include "MainWindowProbe.h"
#include "ReviewedImage.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <memory>

namespace {

using TSizeButton = TScrollViewController::TSizeButton;

class MainWindowScrollViewEditTest : public TKindPageWindowTest {
protected:
    MainWindowScrollViewEditTest() : TKindPageWindowTest(QSize(1600, 1000), QSize(1100, 800)) {}
    // The property rows come from the language.
    static void SetUpTestSuite() { LanguageManager().LoadDefaultLanguage(); }

    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    // A point of a canvas control in the host's pixels, and in the window's.
    static QPoint OnHost(const Fmx::TControl& control, QPointF local)
    {
        return control.LocalToAbsolute(local).toPoint();
    }
    QPoint OnWindow(const Fmx::TControl& control, QPointF local) const
    {
        const QPointF area = window->WorkScrollArea()->HostToArea(control.LocalToAbsolute(local));
        return window->WorkScrollArea()->mapTo(window.get(), area.toPoint());
    }
    QImage Shot() const
    {
        QApplication::processEvents();
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A hold of a button of the controller, by real mouse events on the
    // canvas, for the given time of the scheduler's clock.
    void Hold(TScrollViewController& c, TSizeButton button, qint64 ms, Qt::KeyboardModifiers keys = {})
    {
        const QPoint at = OnHost(c, c.ButtonRect(button).center());
        QTest::mousePress(&Host(), Qt::LeftButton, keys, at);
        Clock.Advance(ms);
        QTest::mouseRelease(&Host(), Qt::LeftButton, keys, at);
    }
    // A turn of the wheel over a point of the canvas (host pixels), passed
    // up the widgets until one takes it, as Qt does with the desktop's own
    // wheel events (a synthetic one would stop at the first widget).
    void Wheel(QPoint at, int delta, Qt::KeyboardModifiers keys = {})
    {
        const QPoint global = Host().mapToGlobal(at);
        for (QWidget* w = &Host(); w; w = w->parentWidget()) {
            QWheelEvent wheel(w->mapFromGlobal(global), global, QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                              Qt::NoScrollPhase, false);
            wheel.setAccepted(false);
            QApplication::sendEvent(w, &wheel);
            if (wheel.isAccepted())
                return;
        }
    }
    template <class T>
    T* Editor(const QString& propName) const
    {
        for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels())
            if (TPropLayout* row = panel->FindRow(propName); row && row->Editor())
                return dynamic_cast<T*>(row->Editor());
        return nullptr;
    }
    static void TypeInto(TQxSpinBox* box, const QString& text)
    {
        ASSERT_NE(box, nullptr);
        box->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // A real double click opens the view and goes on into its content.
    void OpenContent(TVellScrollView& view)
    {
        const QPoint middle = Host().mapFrom(window.get(), InWindow(view, view.LocalRect().center()));
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, middle);
        QTest::mouseDClick(&Host(), Qt::LeftButton, {}, middle);
        QApplication::processEvents();
    }
    // A scroll view among twenty components of other kinds.
    TVellScrollView* DesignedPage()
    {
        auto* view = dynamic_cast<TVellScrollView*>(Drop("ScrollView", {380, 120}));
        const char* const others[] = {"Label",  "Button", "TextInput",   "CheckBox", "RadioButton",
                                      "Shape",  "Circle", "Link",        "Icon",     "ProgressBar",
                                      "Search", "HRule",  "BigTitle",    "Subtitle", "Panel"};
        int i = 0;
        for (const char* kind : others) {
            Drop(kind, QPointF(20 + (i % 3) * 120, 500 + (i / 3) * 56));
            ++i;
        }
        Drop("Button", {820, 40});
        Drop("Label", {820, 100});
        Drop("Shape", {820, 160});
        Drop("TextInput", {820, 240});
        Root().SelNone(false);
        return view;
    }

    Rtl::TManualClockScope Clock;
};

bool Reddish(QRgb c)
{
    return qRed(c) > 180 && qRed(c) - qGreen(c) > 50 && qRed(c) - qBlue(c) > 50;
}

TEST_F(MainWindowScrollViewEditTest, PlusButtonsLengthenTheContentOneStepPerHold)
{
    TVellScrollView* view = DesignedPage();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Root().Items().size(), 20);
    TVellScrollViewPanelContent* content = view->ContentPanel();
    ASSERT_NE(content, nullptr);

    OpenContent(*view);
    ASSERT_EQ(Worker().ActiveGroup(), view->ContentPanel());
    TScrollViewController* controller = Worker().ScrollViewEditing().ScrollViewController();
    ASSERT_TRUE(controller && controller->Visible());
    TScrollViewController& c = *controller;
    const QSizeF start = content->Size();
    // No overflow yet: no marks of the run's bars.
    EXPECT_TRUE(c.MarkCornerRect().isEmpty());

    // Held for 345 ms: once at the press, at 300 ms, then every 5 ms.
    Hold(c, TSizeButton::Bottom, TScrollViewController::FirstRepeatMs + 9 * TScrollViewController::NextRepeatMs);
    EXPECT_EQ(content->Size(), start + QSizeF(0, 11));
    EXPECT_EQ(c.HeldButton(), TSizeButton::None);
    Clock.Advance(500);
    EXPECT_EQ(content->Size(), start + QSizeF(0, 11)) << "nothing after the release";
    // With Ctrl the steps are ten.
    Hold(c, TSizeButton::Right, TScrollViewController::FirstRepeatMs, Qt::ControlModifier);
    EXPECT_EQ(content->Size(), start + QSizeF(20, 11));
    EXPECT_EQ(c.ContentSize(), content->Size());
    EXPECT_EQ(c.InfoText(), QStringLiteral("w : %1  h : %2")
                                .arg(std::lround(start.width() + 20))
                                .arg(std::lround(start.height() + 11)));

    // What the user sees: the label's dark letters above the view, and the
    // dashed red edge of the mark where the run's vertical bar will be.
    // tests/data/shell/scroll_view_controller.png was rendered here and
    // checked by eye before it was kept: "w : 320  h : 311" above the view,
    // the minus and plus buttons at its edges, both bars, the dashed red mark
    // along the right, and the two-line hint inside the empty content.
    const QImage shot = Shot();
    ExpectLooksAsReviewed(shot, "scroll_view_controller");
    const QRectF label = c.InfoRect();
    const QRect letters(OnWindow(c, label.topLeft()), OnWindow(c, label.bottomRight()));
    EXPECT_GT(TestSupport::MatchingCount(shot, letters, [](QRgb p) { return qGray(p) < 90; }), 30);
    const QRectF strip = c.VMarkRect();
    ASSERT_FALSE(strip.isEmpty());
    const QRect edge(OnWindow(c, strip.topLeft()) - QPoint(1, 0), OnWindow(c, strip.bottomLeft()) + QPoint(1, 0));
    EXPECT_GT(TestSupport::MatchingCount(shot, edge, Reddish), 20) << "the dashed edge of the mark";

    // Each hold is one step of the history.
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(content->Size(), start + QSizeF(0, 11));
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(content->Size(), start);
}

TEST_F(MainWindowScrollViewEditTest, TheLimitOfTheContentIsTheSameAtEveryZoom)
{
    TVellScrollView* view = DesignedPage();
    ASSERT_NE(view, nullptr);
    OpenContent(*view);
    ASSERT_EQ(Worker().ActiveGroup(), view->ContentPanel());
    TScrollViewController& c = *Worker().ScrollViewEditing().ScrollViewController();
    const QString label = c.InfoText();

    // At double size the grip dragged far down stops at 6000 units of the
    // page, and the plus button holds there.
    window->WorkScrollArea()->SetScaleValue(2);
    ASSERT_FLOAT_EQ(Worker().GetScaleValue(), 2);
    EXPECT_EQ(c.InfoText(), label) << "the label is in units of the page";
    const QPoint grip = OnHost(c, c.GripRect().center());
    QTest::mousePress(&Host(), Qt::LeftButton, {}, grip);
    QTest::mouseMove(&Host(), grip + QPoint(0, 9000));
    QTest::mouseMove(&Host(), grip + QPoint(0, 16000));
    QTest::mouseRelease(&Host(), Qt::LeftButton, {}, grip + QPoint(0, 16000));
    EXPECT_EQ(view->ContentPanel()->Height(), 6000);
    Hold(c, TSizeButton::Bottom, 0, Qt::ControlModifier);
    EXPECT_EQ(view->ContentPanel()->Height(), 6000);

    // At half size the same content grows no further.
    window->WorkScrollArea()->SetScaleValue(0.5);
    ASSERT_FLOAT_EQ(Worker().GetScaleValue(), 0.5);
    Hold(c, TSizeButton::Bottom, 0, Qt::ControlModifier);
    EXPECT_EQ(view->ContentPanel()->Height(), 6000);
    EXPECT_TRUE(c.InfoText().endsWith("h : 6000"));
}

TEST_F(MainWindowScrollViewEditTest, TypedPositionsInsideTheContentAreNotHeldToThePage)
{
    TVellScrollView* view = DesignedPage();
    ASSERT_NE(view, nullptr);
    OpenContent(*view);
    ASSERT_EQ(Worker().ActiveGroup(), view->ContentPanel());
    TVellComponent* inside = Drop("Button", view->Position() + QPointF(20, 20));
    ASSERT_NE(inside, nullptr);
    ASSERT_EQ(inside->ParentGroup(), static_cast<IVellGroup*>(view->ContentPanel()));
    Worker().ActiveGroup()->SelOneItem(inside);
    QApplication::processEvents();
    // The page is 800 high; the content may run far below it.
    TypeInto(Editor<TQxSpinBox>("Y"), "1500");
    EXPECT_EQ(inside->GetComponentPropValue("Y").toFloat(), 1500);

    // On the page itself the same value is held inside the area components
    // may take (the page and the margin around it).
    Worker().EndEditAllGroup();
    TVellComponent* onPage = Root().Items().last();
    Root().SelOneItem(onPage);
    QApplication::processEvents();
    TypeInto(Editor<TQxSpinBox>("Y"), "1500");
    const float held = onPage->GetComponentPropValue("Y").toFloat();
    EXPECT_LT(held, 1500);
    EXPECT_FLOAT_EQ(held + onPage->Height(), float(Worker().GetComsAvailablePositionArea().bottom()));
}

// A child typed far below the content stays where it was put; once the page
// is read again the content reaches down to it, so the run can scroll there.
TEST_F(MainWindowScrollViewEditTest, AReopenedPagesContentTakesInAChildTypedPastItsEdge)
{
    TVellScrollView* view = DesignedPage();
    ASSERT_NE(view, nullptr);
    const QString viewID = view->ID();
    OpenContent(*view);
    TVellComponent* inside = Drop("Button", view->Position() + QPointF(20, 20));
    ASSERT_NE(inside, nullptr);
    const QString insideID = inside->ID();
    Worker().ActiveGroup()->SelOneItem(inside);
    QApplication::processEvents();
    TypeInto(Editor<TQxSpinBox>("Y"), "1500");
    const float bottom = 1500 + inside->Height();
    ASSERT_LT(view->ContentPanel()->Height(), bottom);
    Worker().EndEditAllGroup();

    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* designed = Tree()->GetCurrentOpenPage();
    ASSERT_NE(designed, nullptr);
    TVellPage* other = document.AddPage(document.MainModule(), "Other");
    Tree()->LoadProject(true);
    Tree()->OpenPage(other);
    Tree()->OpenPage(designed);
    ASSERT_EQ(Worker().CurrentPage(), designed);

    auto* reread = dynamic_cast<TVellScrollView*>(Root().GetComByID(viewID, true));
    ASSERT_NE(reread, nullptr);
    ASSERT_NE(reread->ContentPanel(), nullptr);
    EXPECT_FLOAT_EQ(reread->ContentPanel()->Height(), bottom);
    TVellComponent* child = reread->ContentPanel()->GetComByID(insideID, false);
    ASSERT_NE(child, nullptr);
    EXPECT_FLOAT_EQ(child->Y(), 1500) << "the child keeps its place";
}

// A component dragged from the library and let go above the top of the
// edited content: the content grows upwards over it at once, everything
// stays where the user sees it, and one Ctrl+Z takes the component and the
// growth back together.
TEST_F(MainWindowScrollViewEditTest, ADropAboveTheContentGrowsItUpwardsAsPartOfTheDropsStep)
{
    TVellScrollView* view = DesignedPage();
    ASSERT_NE(view, nullptr);
    OpenContent(*view);
    TVellScrollViewPanelContent* content = view->ContentPanel();
    ASSERT_EQ(Worker().ActiveGroup(), content);
    TVellComponent* held = Drop("Label", view->Position() + QPointF(30, 40));
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->ParentGroup(), static_cast<IVellGroup*>(content));
    const QRectF before = content->BoundsRect();
    const QPoint heldOnScreen = InWindow(*held, {0, 0});
    const int steps = Worker().UndoManager()->CurrentPage()->Header();

    // The library's Button, dragged onto the page 70 pixels above the view.
    std::unique_ptr<QMimeData> data;
    for (QListWidget* list : window->findChild<QWidget*>(QStringLiteral("Pnl_Coms"))->findChildren<QListWidget*>())
        for (int row = 0; row < list->count() && !data; ++row)
            if (list->item(row)->data(Qt::UserRole).toString() == "Button")
                data.reset(list->model()->mimeData({list->model()->index(row, 0)}));
    ASSERT_NE(data, nullptr);
    QWidget* viewport = window->WorkScrollArea()->viewport();
    const QPoint dropAt = viewport->mapFrom(window.get(), InWindow(*view, {60, -70}));
    QDragEnterEvent enter(dropAt, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(dropAt), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QApplication::processEvents();

    ASSERT_EQ(content->Items().size(), 2);
    TVellComponent* made = content->Items().last();
    ASSERT_EQ(made->TypeID(), "Button");
    // The content reaches up to the new button's top; the button shows where
    // it was let go and the label where it was.
    EXPECT_FLOAT_EQ(made->Y(), 0);
    const float grown = float(before.height()) + 70;
    EXPECT_EQ(content->BoundsRect(), QRectF(before.x(), before.y() - 70, before.width(), grown));
    EXPECT_EQ(InWindow(*made, {0, 0}), window->WorkScrollArea()->viewport()->mapTo(window.get(), dropAt));
    EXPECT_EQ(InWindow(*held, {0, 0}), heldOnScreen);
    EXPECT_FLOAT_EQ(held->Y(), 40 + 70);
    // The scroll bars over the view know the taller content, scrolled down
    // by the growth.
    TScrollViewController& c = *Worker().ScrollViewEditing().ScrollViewController();
    EXPECT_EQ(c.ContentSize(), content->Size());
    EXPECT_FLOAT_EQ(c.VScrollValue(), 70);
    EXPECT_EQ(Worker().UndoManager()->CurrentPage()->Header(), steps + 1) << "the drop is one step";

    viewport->setFocus();
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(content->Items(), QList<TVellComponent*>{held});
    EXPECT_EQ(content->BoundsRect(), before);
    EXPECT_FLOAT_EQ(held->Y(), 40);
    EXPECT_EQ(InWindow(*held, {0, 0}), heldOnScreen);
    EXPECT_EQ(c.ContentSize(), before.size());

    // Made again, the button and the growth come back together.
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    ASSERT_EQ(content->Items().size(), 2);
    EXPECT_EQ(content->BoundsRect().height(), grown);
    EXPECT_FLOAT_EQ(content->Items().last()->Y(), 0);
    EXPECT_FLOAT_EQ(held->Y(), 40 + 70);
}

TEST_F(MainWindowScrollViewEditTest, TheWheelOverTheEditedViewScrollsItsContentNotThePage)
{
    TVellScrollView* view = DesignedPage();
    ASSERT_NE(view, nullptr);
    // A 200 x 300 view on content 500 x 900.
    view->SetSize(QSizeF(200, 300));
    view->ContentPanel()->SetSize(QSizeF(500, 900));
    OpenContent(*view);
    ASSERT_EQ(Worker().ActiveGroup(), view->ContentPanel());
    TScrollViewController& c = *Worker().ScrollViewEditing().ScrollViewController();
    QScrollBar* pageBar = window->WorkScrollArea()->verticalScrollBar();
    const int pageAt = pageBar->value();

    const struct {
        const char* name;
        int delta;
        Qt::KeyboardModifiers keys;
        int repeat;
        QPointF content; // where the content lies in the view afterwards
    } cases[] = {
        {"down by half the wheel's turn", -120, {}, 1, {0, -60}},
        {"down past the end stops at the content's bottom", -120, {}, 12, {0, -600}},
        {"up past the top stops at the content's top", 120, {}, 12, {0, 0}},
        {"Shift turns it sideways", -120, Qt::ShiftModifier, 2, {-120, 0}},
        {"sideways it stops at the content's right edge", -120, Qt::ShiftModifier, 5, {-300, 0}},
    };
    const QPoint inside = Host().mapFrom(window.get(), InWindow(*view, {100, 150}));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (int i = 0; i < k.repeat; ++i)
            Wheel(inside, k.delta, k.keys);
        QApplication::processEvents();
        EXPECT_EQ(view->ContentPanel()->Position(), k.content);
        // The bars follow; the page stays where it was.
        EXPECT_EQ(QPointF(c.HScrollValue(), c.VScrollValue()), -k.content);
        EXPECT_EQ(pageBar->value(), pageAt);
    }
    // Below the view the wheel leaves its content alone.
    const QPoint outside = Host().mapFrom(window.get(), InWindow(*view, {100, 420}));
    Wheel(outside, -120);
    EXPECT_EQ(view->ContentPanel()->Position(), QPointF(-300, 0));
}

TEST_F(MainWindowScrollViewEditTest, InRunModeTheWheelScrollsTheViewUnderThePointerAndItsBarShows)
{
    TVellScrollView* view = DesignedPage();
    ASSERT_NE(view, nullptr);
    view->SetSize(QSizeF(200, 300));
    view->ContentPanel()->SetSize(QSizeF(200, 900));
    Worker().RunModeState().SetIsPreview(true);
    QApplication::processEvents();
    // The desktop's events as the window's tap hands them to the
    // program-wide fan-out, before any control sees them.
    QWindow* screen = window->windowHandle();
    ASSERT_NE(screen, nullptr);
    const auto send = [&](QEvent& event) { TFormUIFeeder::Feed(GetRootUI().Manager(), &event); };
    const QPoint at = InWindow(*view, {100, 150});
    QMouseEvent move(QEvent::MouseMove, at, screen->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    send(move);
    QWheelEvent wheel(at, screen->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    send(wheel);
    EXPECT_EQ(view->ContentPanel()->Y(), -50);
    EXPECT_EQ(view->VertPosition(), 50);

    // The bar along the view's right edge: a grey thumb at its top part.
    const QImage shot = Shot();
    const QRect bar(InWindow(*view, {190, 10}), InWindow(*view, {198, 140}));
    EXPECT_GT(TestSupport::MatchingCount(shot, bar, [](QRgb c) { return qGray(c) < 200 && qGray(c) > 100; }), 50);

    Worker().RunModeState().SetIsPreview(false);
    EXPECT_EQ(view->ContentPanel()->Y(), 0) << "the run leaves the content where it was";
    EXPECT_EQ(view->OfferedScrollLayer(), nullptr);
}

} // namespace
