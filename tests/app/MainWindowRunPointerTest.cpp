// Run mode (F5) in the real main window, driven by the pointer as a user
// drives it: presses, moves, releases and wheel turns go to the window, the
// window hands them to the canvas. What an interaction shows or hides takes
// or gives up the clicks, the first click after a hover lands, external
// links open, scroll views scroll by wheel and drag while sliders in them
// drag, and what a command could not do is told.
#include "RealWindowFixture.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/components/kinds/mobile/UVellComExtsMobileSlider.h"
#include "model/interactions/UVellInteractiveData.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellInteractiveManager.h"
#include "model/interactions/UVellInteractiveTypes.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "platform/rtl/TRecordingUrlOpener.h"
#include "platform/rtl/TScheduler.h"
#include "ui/controls/UToast.h"
#include "ui/preview/PreviewPageXml.h"
#include "app/UMainRunMode.h"

#include "ReviewedImage.h"
#include "model/interactions/RunTimePage.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

using namespace PreviewTest;

namespace {

class MainWindowRunPointerTest : public TRealWindowTest {
protected:
    MainWindowRunPointerTest() : TRealWindowTest(QSize(1200, 900)) { RegisterInteractions(); }
    ~MainWindowRunPointerTest() override
    {
        window.reset();
        GetInteractiveManager().Reset();
    }

    Rtl::TManualClockScope clock;
    TestSupport::TRecordingUrlOpener opener;
    TVellPage* A = nullptr;
    TVellPage* B = nullptr;

    // A project of pages A and B with A on the canvas holding the controls
    // given; "{B}" in them stands for page B's ID.
    void OpenProject(TVellPlatform platform, const QString& controls)
    {
        TVellProjectParams params;
        params.VellPlatform = platform;
        params.FDefaultPageSize = platform == TVellPlatform::MtWeb ? QSize(800, 600) : QSize(320, 568);
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        A = document.GetFirstPage();
        B = document.AddPage(document.MainModule(), "B");
        Tree()->LoadProject(true);
        Tree()->OpenPage(B);
        WritePage(A, params.FDefaultPageSize, QString(controls).replace(QStringLiteral("{B}"), B->ID()) + Filler());
        Tree()->OpenPage(A);
        ASSERT_EQ(Worker().CurrentPage(), A);
        window->activateWindow();
        QApplication::processEvents();
    }
    // The source's click runs the command on the target.
    void OnClick(const char* source, const char* target, const QString& command, const RunTimeTest::TParams& params)
    {
        ASSERT_NE(Com(source), nullptr) << source;
        auto& entries = dynamic_cast<TInteractiveEntries&>(*Com(source)->InteractiveEntries());
        TInteractiveRecord record;
        entries.Entry(0)->CreateNewTarget(QStringLiteral("atClick"), QLatin1String(target), record, true);
        record.Target.get()->CommandItems.Add(RunTimeTest::MakeCommand(command, params));
    }
    void Run()
    {
        Key(Qt::Key_F5);
        Wait(TMainRunMode::StartDelayMs);
        ASSERT_TRUE(Worker().GetIsPreview());
    }
    void EndRun()
    {
        Key(Qt::Key_Escape);
        Wait(TMainRunMode::FreeDelayMs);
    }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellComponent* Com(const char* id) const { return Worker().RootGroup()->GetComByID(QLatin1String(id), true); }
    void Key(int key)
    {
        window->activateWindow();
        QTest::keyClick(window->windowHandle(), Qt::Key(key));
    }
    void Wait(int ms)
    {
        clock.Advance(ms);
        QApplication::processEvents();
    }

    // The pointer, as the window receives it.
    QWindow* Screen() const { return window->windowHandle(); }
    QPoint At(const char* id, QPointF local = QPointF(20, 20)) const
    {
        TVellComponent* com = Com(id);
        EXPECT_NE(com, nullptr) << id;
        return com ? FormPointOfCom(*com, local) : QPoint();
    }
    void MoveTo(QPoint at) { QTest::mouseMove(Screen(), at); }
    void ClickAt(QPoint at)
    {
        MoveTo(at);
        QTest::mouseClick(Screen(), Qt::LeftButton, {}, at);
    }
    void Drag(QPoint from, QPoint to)
    {
        MoveTo(from);
        QTest::mousePress(Screen(), Qt::LeftButton, {}, from);
        const int steps = 5;
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(Screen(), from + (to - from) * i / steps);
        QTest::mouseRelease(Screen(), Qt::LeftButton, {}, to);
    }
    void WheelAt(QPoint at, int delta)
    {
        MoveTo(at);
        QWheelEvent event(at, Screen()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Screen(), &event);
    }

    static QStringList ToastTexts()
    {
        QStringList texts;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* toast = dynamic_cast<TToast*>(widget); toast && toast->isVisible())
                texts << toast->Text();
        return texts;
    }
};

QString Hidden(const char* id, int x, int y, const QString& inner = {})
{
    return QString(Control(id, x, y, inner)).replace(QStringLiteral("</control>"),
                                                     QStringLiteral("<isShow>False</isShow></control>"));
}

// A plain group at (x, y) holding the controls given, hidden when asked.
QString Group(const char* id, int x, int y, const QString& children, bool shown = true)
{
    return QStringLiteral(R"(<control controlID="%1" controlTypeID="__group__" x="%2" y="%3" w="240" h="70" zOrder="90">)"
                          R"(<groupChildrenDescriptors>%4</groupChildrenDescriptors>%5</control>)")
            .arg(QLatin1String(id))
            .arg(x)
            .arg(y)
            .arg(children, shown ? QString() : QStringLiteral("<isShow>False</isShow>"));
}

} // namespace

// A cover hidden by a button lets its clicks through to what lies under it;
// a component, and a group's child, hidden at the start and shown by a
// button take their clicks from then on (the shown one follows its link).
TEST_F(MainWindowRunPointerTest, WhatAnInteractionShowsTakesClicksAndWhatItHidesLetsThemThrough)
{
    OpenProject(TVellPlatform::MtMobile,
                Control("Under", 10, 60) + Control("Cover", 10, 60).replace(QStringLiteral("zOrder=\"10\""),
                                                                            QStringLiteral("zOrder=\"95\"")) +
                        Control("HideCover", 10, 110) + Group("G", 10, 160, Control("GC", 0, 0), false) +
                        Control("ShowG", 270, 160) + Hidden("Late", 150, 60, LinkXml(QStringLiteral("{B}"))) +
                        Control("ShowLate", 150, 110) + Control("M", 200, 520));
    const RunTimeTest::TParams moveBy10{{"ByX", 10}, {"AniDuration", 100}};
    OnClick("Under", "M", InteractiveCommands::Move, moveBy10);
    OnClick("GC", "M", InteractiveCommands::Move, moveBy10);
    OnClick("HideCover", "Cover", InteractiveCommands::ChangeVisibility, {{"Value", int(TCommandVisibility::vbHide)}});
    OnClick("ShowG", "G", InteractiveCommands::ChangeVisibility, {{"Value", int(TCommandVisibility::vbShow)}});
    OnClick("ShowLate", "Late", InteractiveCommands::ChangeVisibility, {{"Value", int(TCommandVisibility::vbShow)}});
    Run();
    const auto clickAndWait = [&](const char* id) {
        ClickAt(At(id));
        Wait(500);
    };

    clickAndWait("Under");
    EXPECT_EQ(Com("M")->X(), 200) << "the cover takes the click";
    clickAndWait("HideCover");
    ASSERT_FALSE(Com("Cover")->IsShow());
    clickAndWait("Under");
    EXPECT_EQ(Com("M")->X(), 210) << "the hidden cover lets the click through";

    clickAndWait("GC");
    EXPECT_EQ(Com("M")->X(), 210) << "a hidden group's child takes no click";
    clickAndWait("ShowG");
    ASSERT_TRUE(Com("G")->IsShow());
    clickAndWait("GC");
    EXPECT_EQ(Com("M")->X(), 220) << "the child of the shown group takes the click";

    const QPoint late = At("Late");
    clickAndWait("Late");
    EXPECT_EQ(Worker().CurrentPage(), A);
    clickAndWait("ShowLate");
    ASSERT_TRUE(Com("Late")->IsShow());
    ClickAt(late);
    Wait(50);
    EXPECT_EQ(Worker().CurrentPage(), B) << "the shown component follows its link";
    EndRun();
}

// Hovering a component with one link and moving on to one that runs an
// interaction: the first click there runs it, and the first component is
// neither hovered nor pressed any more.
TEST_F(MainWindowRunPointerTest, TheFirstClickAfterAHoverLandsWhereThePointerIs)
{
    OpenProject(TVellPlatform::MtWeb,
                Control("One", 300, 10, LinkXml(QStringLiteral("{B}"))) + Control("Two", 420, 10) + Control("M", 400, 400));
    OnClick("Two", "M", InteractiveCommands::Move, {{"ByX", 10}, {"AniDuration", 100}});
    Run();
    MoveTo(At("One"));
    ASSERT_TRUE(Com("One")->IsHovered());
    ClickAt(At("Two"));
    Wait(500);
    EXPECT_EQ(Com("M")->X(), 410) << "the first click runs Two's interaction";
    EXPECT_FALSE(Com("One")->IsHovered());
    EXPECT_EQ(Worker().CurrentPage(), A);
    ClickAt(At("One"));
    Wait(50);
    EXPECT_EQ(Worker().CurrentPage(), B) << "and One still follows its link";
    EndRun();
}

// A click on a component with an external address opens web and mail
// addresses through the program's opener, and nothing else.
TEST_F(MainWindowRunPointerTest, AClickOpensAnExternalWebOrMailAddressAndNothingElse)
{
    struct TRow {
        const char* Id;
        const char* Address;
        const char* Opened; // null: refused
    };
    const TRow rows[] = {
            {"Web", "https://example.com/docs?a=1", "https://example.com/docs?a=1"},
            {"Plain", "http://example.org", "http://example.org"},
            {"Mail", "mailto:team@example.com", "mailto:team@example.com"},
            {"File", "file:///etc/passwd", nullptr},
            {"Script", "javascript:alert(1)", nullptr},
    };
    QString controls;
    int y = 10;
    for (const TRow& row : rows) {
        controls += Control(row.Id, 400, y, QStringLiteral("<externalURL>%1</externalURL>").arg(QLatin1String(row.Address)));
        y += 60;
    }
    OpenProject(TVellPlatform::MtWeb, controls);
    Run();
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Id);
        opener.Opened.clear();
        ClickAt(At(row.Id));
        Wait(50);
        if (row.Opened)
            EXPECT_EQ(opener.Opened, QList<QUrl>{QUrl(QLatin1String(row.Opened))});
        else
            EXPECT_TRUE(opener.Opened.isEmpty()) << qPrintable(opener.Opened.value(0).toString());
    }
    EXPECT_EQ(Worker().CurrentPage(), A);
    EndRun();
    opener.Opened.clear();
    ClickAt(At("Web"));
    EXPECT_TRUE(opener.Opened.isEmpty()) << "the editor opens nothing";
}

// On a phone page: the wheel and a drag on a scroll view's content scroll
// it; dragging the slider inside it moves the thumb and leaves the view
// still; a slider in a plain group drags as well.
TEST_F(MainWindowRunPointerTest, ScrollViewsScrollByWheelAndDragWhileTheirSlidersDrag)
{
    OpenProject(TVellPlatform::MtMobile,
                Group("SG", 20, 440, QStringLiteral(R"(<control controlID="S2" controlTypeID="Slider" x="0" y="0" w="240" h="26" zOrder="0"/>)") +
                                             Control("SGShape", 0, 30)));
    auto* view = dynamic_cast<TVellScrollView*>(Worker().RootGroup()->CreateNewCom("ScrollView", {20, 100}, false, {}));
    ASSERT_TRUE(view && view->ContentPanel());
    view->SetSize(QSizeF(220, 300));
    view->ContentPanel()->SetSize(QSizeF(220, 900));
    auto* inner = dynamic_cast<TVellGroup*>(view->ContentPanel());
    ASSERT_NE(inner, nullptr);
    TVellComponent* slider = inner->CreateNewCom(QStringLiteral("Slider"), {10, 10}, false, QString());
    ASSERT_NE(slider, nullptr);
    slider->SetSize(QSizeF(200, 26));
    const QByteArray viewID = view->ID().toLatin1(), sliderID = slider->ID().toLatin1();
    Run();
    view = dynamic_cast<TVellScrollView*>(Com(viewID.constData()));
    auto* s1 = dynamic_cast<TVellSlider*>(Com(sliderID.constData()));
    auto* s2 = dynamic_cast<TVellSlider*>(Com("S2"));
    ASSERT_TRUE(view && s1 && s2);
    const auto contentY = [&] { return view->ContentPanel()->Y(); };
    ASSERT_EQ(contentY(), 0);

    // The thumb follows the drag, up and to the right, and the view stays.
    Drag(At(sliderID.constData(), {14, 13}), At(sliderID.constData(), {160, 5}));
    EXPECT_GT(s1->Progress()->Value(), 70);
    EXPECT_EQ(contentY(), 0) << "the view holds still while its slider is dragged";
    EXPECT_FALSE(s1->IsDragging());

    // A wheel turn down, then the content dragged up by 100.
    const char* id = viewID.constData();
    WheelAt(At(id, {110, 200}), -120);
    EXPECT_EQ(contentY(), -50);
    Drag(At(id, {110, 250}), At(id, {110, 150}));
    EXPECT_EQ(contentY(), -150);
    EXPECT_EQ(view->VertPosition(), 150);
    TestSupport::SaveImageForReview(window->grab().toImage(), "run_mode_phone_scroll_view_scrolled");

    Drag(At("S2", {14, 13}), At("S2", {200, 13}));
    EXPECT_GT(s2->Progress()->Value(), 70) << "a slider in a plain group drags";
    EndRun();
}

// "Switch Stack Panel" aimed past the last layer tells the user so.
TEST_F(MainWindowRunPointerTest, ASwitchPastTheLastLayerIsToldToTheUser)
{
    OpenProject(TVellPlatform::MtWeb, Control("Go", 300, 10));
    TVellComponent* stack = Worker().RootGroup()->CreateNewCom("StackPanel", {450, 10}, false, {});
    ASSERT_NE(stack, nullptr);
    const QByteArray stackID = stack->ID().toLatin1();
    OnClick("Go", stackID.constData(), InteractiveCommands::SwitchStackPanel, {{"SelecedIndex", 5}});
    Run();
    ASSERT_TRUE(ToastTexts().isEmpty());
    ClickAt(At("Go"));
    // The command starts a moment after the click; however busy the machine,
    // its notice shows then (and fades only a second later).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            Wait(10);
            return !ToastTexts().isEmpty();
        },
        10000));
    EXPECT_EQ(ToastTexts(), QStringList{QStringLiteral("The target layer does not exist.")});
    EndRun();
}
