// The kinds' rules about which property rows apply reach the property panel
// of the real window: on a page of many kinds, a component picked with the
// mouse shows its rows enabled, disabled, shown or hidden as its values say,
// and a value changed in the panel switches the rows that depend on it.
#include "RealWindowFixture.h"

#include "base/options/UAppRuntimeOptions.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/components/kinds/icons/UVellComExtsIcons.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTypes.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "ui/props/UStateCalloutPanel.h"
#include "ui/props/UVellPropStateManager.h"
#include "base/web/UURLHelper.h"
#include "ui/controls/TQxSpinBox.h"
#include "model/components/core/UVellComState.h"
#include "model/history/TUndoManager.h"

#include "MainWindowProbe.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <QCoreApplication>
#include <QTest>

#include <functional>

namespace {

using UPlotvaneOptionsTypes::TVellComPropPanelType;

class MainWindowRowRulesTest : public TRealWindowTest {
protected:
    MainWindowRowRulesTest() : TRealWindowTest(QSize(1280, 860))
    {
        // As in the program: components carry their links, which decide
        // where state values may be set.
        RegisterInteractions();
        savedTab = AppOption()->Properties()->ComPropertiesShow;
        AppOption()->Properties()->ComPropertiesShow = TVellComPropPanelType::PtProperty;
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        // A page of mixed kinds, six rows of four (kept apart: a component
        // that would leave the page is pushed back over its neighbours).
        const char* kinds[] = {"Button", "Label",    "TextInput", "Icon",   "Shape",    "CheckBox",
                               "Circle", "Triangle", "TextArea",  "Button", "HSlider",  "Icon",
                               "Label",  "Button",   "Shape",     "Icon",   "BigTitle", "TextInput",
                               "Button", "Circle",   "Label",     "Icon",   "CheckBox", "Shape"};
        for (int i = 0; i < 24; ++i) {
            TVellComponent* com =
                window->InsertComAtContentPoint(kinds[i], QPointF(20 + (i % 4) * 130, 20 + (i / 4) * 80));
            EXPECT_NE(com, nullptr) << kinds[i];
            if (com)
                coms.append(com);
        }
        QCoreApplication::processEvents();
    }
    ~MainWindowRowRulesTest() override { AppOption()->Properties()->ComPropertiesShow = savedTab; }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellPropPanelContainer& Props() const { return *TMainWindowProbe::PropWindow(*window); }
    TPropLayout* Row(const QString& propName) const
    {
        for (TVellPropPanelBase* panel : Props().PropPanels())
            if (TPropLayout* row = panel->FindRow(propName))
                return row;
        return nullptr;
    }
    // A plain click just inside the component's top-left corner (later
    // components may lie over its middle), as the user picks it.
    void Pick(TVellComponent& com)
    {
        Worker().RootGroup()->SelNone(true);
        QCoreApplication::processEvents();
        const QPoint at = window->mapFromGlobal(com.LocalToScreen(com.LocalRect().topLeft() + QPointF(4, 4))).toPoint();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        ASSERT_EQ(Worker().ActiveGroup()->SelItems(), QList<TVellComponent*>{&com})
            << qPrintable(com.TypeID()) << " at " << com.BoundsRect().x() << "," << com.BoundsRect().y() << " "
            << com.BoundsRect().width() << "x" << com.BoundsRect().height() << "; picked "
            << (Worker().ActiveGroup()->SelItems().isEmpty() ? "nothing"
                                                              : qPrintable(Worker().ActiveGroup()->SelItems()[0]->TypeID()));
    }
    TVellComponent* First(const QString& kind) const
    {
        for (TVellComponent* com : coms)
            if (com->TypeID() == kind)
                return com;
        return nullptr;
    }

    TVellComPropPanelType savedTab{};
    QList<TVellComponent*> coms;
};

enum class TRowState { Enabled, Disabled, Hidden, Shown };

TEST_F(MainWindowRowRulesTest, APickedComponentShowsTheRowsItsValuesAllow)
{
    const TSvgAssetData glyph(QStringLiteral("kxiconfontB"), 0xE904, QString());
    struct Case {
        const char* Name;
        const char* Kind;
        std::function<void(TVellComponent&)> Setup;
        const char* Prop;
        TRowState Expected;
        const char* PickedBefore = nullptr; // a kind that shows the row
    };
    auto set = [this](const char* prop, const QVariant& value) {
        return [this, prop, value](TVellComponent& com) { ASSERT_TRUE(Worker().AssignComPropValue({&com}, prop, value)); };
    };
    auto none = [](TVellComponent&) {};
    // Through the menu command, as the user locks a size.
    auto lockSize = [this](TVellComponent& com) {
        ASSERT_NO_FATAL_FAILURE(Pick(com));
        QAction* lock = window->findChild<QAction*>("Act_LockComSizeSwitch");
        ASSERT_NE(lock, nullptr);
        lock->trigger();
        ASSERT_TRUE(com.SizeLocked());
    };
    const Case cases[] = {
        {"automatic text colour", "Button", set("IsAutoTextColor", true), "TextColor", TRowState::Disabled},
        {"own text colour", "Button", set("IsAutoTextColor", false), "TextColor", TRowState::Enabled},
        {"auto-size: no width", "Button", set("IsAutoSize", true), "Width", TRowState::Disabled},
        {"auto-size: no height", "Button", set("IsAutoSize", true), "Height", TRowState::Disabled},
        {"fixed size", "Button", set("IsAutoSize", false), "Width", TRowState::Enabled},
        {"bitmap icon: rotation", "Icon", none, "RotationAngle", TRowState::Shown},
        {"vector icon: no rotation", "Icon",
         [&glyph](TVellComponent& com) { dynamic_cast<TVellIcon&>(com).SetSvgData(&glyph); }, "RotationAngle",
         TRowState::Hidden},
        {"rectangle: radius", "Shape", none, "Radius", TRowState::Enabled},
        {"circle: no triangle direction", "Circle", none, "TriangleDirection", TRowState::Disabled},
        // The circle publishes no radius: the shape's row must not stay behind.
        {"circle: no radius", "Circle", none, "Radius", TRowState::Hidden, "Shape"},
        // Last: the lock stays on the first button.
        {"locked size: no auto-size", "Button", lockSize, "IsAutoSize", TRowState::Disabled},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TVellComponent* com = First(k.Kind);
        ASSERT_NE(com, nullptr);
        // Something else first: the rows it leaves must not carry over.
        const char* before = k.PickedBefore ? k.PickedBefore : com->TypeID() == "Label" ? "Button" : "Label";
        ASSERT_NO_FATAL_FAILURE(Pick(*First(before)));
        k.Setup(*com);
        ASSERT_NO_FATAL_FAILURE(Pick(*com));
        TPropLayout* row = Row(k.Prop);
        ASSERT_NE(row, nullptr) << k.Prop;
        switch (k.Expected) {
        case TRowState::Enabled:
            EXPECT_TRUE(row->isEnabled());
            break;
        case TRowState::Disabled:
            EXPECT_FALSE(row->isEnabled());
            break;
        case TRowState::Hidden:
            EXPECT_TRUE(row->isHidden());
            break;
        case TRowState::Shown:
            EXPECT_FALSE(row->isHidden());
            break;
        }
    }
}

// A value ticked in the panel switches the rows that depend on it at once,
// without picking the component again.
TEST_F(MainWindowRowRulesTest, TickingAValueInThePanelSwitchesItsDependentRows)
{
    struct Case {
        const char* Kind;
        const char* Ticked;
        QStringList Dependent;
    };
    const Case cases[] = {
        {"Button", "IsAutoTextColor", {"TextColor"}},
        {"Button", "IsAutoSize", {"Width", "Height"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Ticked);
        TVellComponent* com = First(k.Kind);
        ASSERT_NO_FATAL_FAILURE(Pick(*com));
        TPropLayout* row = Row(k.Ticked);
        ASSERT_NE(row, nullptr);
        auto* box = qobject_cast<QAbstractButton*>(row->Editor());
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->isChecked());
        for (const QString& name : k.Dependent)
            EXPECT_TRUE(Row(name)->isEnabled()) << qPrintable(name) << " before";

        QTest::mouseClick(box, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(com->GetComponentPropValue(k.Ticked).toBool());
        for (const QString& name : k.Dependent)
            EXPECT_FALSE(Row(name)->isEnabled()) << qPrintable(name) << " ticked";

        QTest::mouseClick(box, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_FALSE(com->GetComponentPropValue(k.Ticked).toBool());
        for (const QString& name : k.Dependent)
            EXPECT_TRUE(Row(name)->isEnabled()) << qPrintable(name) << " unticked";
    }
}

// ---- The state values pop-up of a row, opened from the row's state button.

class MainWindowStatePopupTest : public MainWindowRowRulesTest {
protected:
    TVellPropStateManager& Popup() const { return Props().StateManager(); }
    QToolButton* StateButton(const QString& propName) const
    {
        TPropLayout* row = Row(propName);
        return row ? row->StateButton() : nullptr;
    }
    void Click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCoreApplication::processEvents();
    }
};

TEST_F(MainWindowStatePopupTest, TheSameButtonOpensAndClosesThePopupPointingAtIt)
{
    ASSERT_NO_FATAL_FAILURE(Pick(*First("Button")));
    QToolButton* button = StateButton("Alpha100");
    ASSERT_NO_FATAL_FAILURE(Click(button));
    ASSERT_TRUE(Popup().IsPopup());
    TStateCalloutPanel* panel = Popup().MainPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), window.get()) << "over the main window, not a window of its own";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Popup().MainPanel()->findChildren<QCheckBox*>(QStringLiteral("StateCheck")).size(), int(First("Button")->StatesSupported().size()));

    // Below the button, the callout at the top pointing at its middle, the
    // panel inside the window's right edge.
    const QRect b(button->mapTo(window.get(), QPoint()), button->size());
    EXPECT_FALSE(panel->IsCalloutAtBottom());
    EXPECT_EQ(panel->y(), b.bottom() + 1);
    EXPECT_NEAR(panel->x() + panel->CalloutOffset() + TStateCalloutPanel::CalloutWidth / 2.0, b.center().x(), 1.5);
    EXPECT_LE(panel->geometry().right(), window->width() - 4);
    // What the user sees: the dark panel over the property area.
    const QImage shot = window->grab().toImage();
    const QPoint inBody = panel->geometry().center();
    EXPECT_EQ(shot.pixelColor(inBody.x(), panel->geometry().bottom() - 3), QColor(0x50, 0x50, 0x50));

    ASSERT_NO_FATAL_FAILURE(Click(button));
    EXPECT_FALSE(Popup().IsPopup());
    EXPECT_FALSE(panel->isVisible());
    ASSERT_NO_FATAL_FAILURE(Click(button));
    EXPECT_TRUE(Popup().IsPopup()) << "and opens again";
}

TEST_F(MainWindowStatePopupTest, CloseAndHelpButtonsAndAPressElsewhere)
{
    TVellComponent* com = First("Button");
    ASSERT_NO_FATAL_FAILURE(Pick(*com));
    QToolButton* button = StateButton("Alpha100");
    const QString emptyFlag = button->text();
    QStringList opened;
    Popup().OpenHelp = [&](const QString& url) { opened << url; };
    ASSERT_NO_FATAL_FAILURE(Click(button));
    TStateCalloutPanel* panel = Popup().MainPanel();
    ASSERT_NO_FATAL_FAILURE(Click(panel->HelpButton()));
    EXPECT_EQ(opened, QStringList{TURLHelper::InteractionStateHelpURL});
    EXPECT_TRUE(Popup().IsPopup()) << "a press inside leaves it open";

    // A state ticked in the pop-up shows on the row's button once it closes.
    ASSERT_FALSE(Popup().MainPanel()->findChildren<QCheckBox*>(QStringLiteral("StateCheck")).isEmpty());
    ASSERT_NO_FATAL_FAILURE(Click(Popup().MainPanel()->findChildren<QCheckBox*>(QStringLiteral("StateCheck")).first()));
    EXPECT_TRUE(com->States().ExistItem("Alpha100"));
    ASSERT_NO_FATAL_FAILURE(Click(panel->CloseButton()));
    EXPECT_FALSE(Popup().IsPopup());
    EXPECT_NE(button->text(), emptyFlag);

    // A press anywhere else on the window closes it.
    ASSERT_NO_FATAL_FAILURE(Click(button));
    ASSERT_TRUE(Popup().IsPopup());
    ASSERT_NO_FATAL_FAILURE(Click(Row("Width")));
    EXPECT_FALSE(Popup().IsPopup());
}

// An edit the page worker refuses (here: an export is drawing the page) leaves
// the pop-up showing what the component holds, not what was typed or ticked.
// (A team page another member takes closes the pop-up with the selection.)
TEST_F(MainWindowStatePopupTest, ARefusedEditShowsTheHeldValueAtOnce)
{
    TVellComponent* com = First("Button");
    ASSERT_NO_FATAL_FAILURE(Pick(*com));
    ASSERT_NO_FATAL_FAILURE(Click(StateButton("Alpha100")));
    const QList<QCheckBox*> checks = Popup().MainPanel()->findChildren<QCheckBox*>(QStringLiteral("StateCheck"));
    ASSERT_GE(checks.size(), 2);
    // The row beside the check box on its line (the row class has no meta
    // object of its own to be found by).
    auto boxOf = [](QCheckBox* check) -> TQxSpinBox* {
        for (QObject* child : check->parentWidget()->children())
            if (auto* row = dynamic_cast<TPropLayout*>(child))
                return dynamic_cast<TQxSpinBox*>(row->Editor());
        return nullptr;
    };
    auto typeInto = [](TQxSpinBox* box, const QString& text) {
        box->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    // The state the row stands for: the one the component holds once ticked.
    auto held = [com]() -> const TVellComState* {
        for (const TVellComStateReco& reco : com->StatesSupported())
            if (const TVellComState* state = com->States().FindItem(QStringLiteral("Alpha100"), reco.StateType))
                return state;
        return nullptr;
    };

    ASSERT_NO_FATAL_FAILURE(Click(checks[0]));
    TQxSpinBox* box = boxOf(checks[0]);
    ASSERT_NE(box, nullptr);
    typeInto(box, QStringLiteral("40"));
    ASSERT_NE(held(), nullptr);
    ASSERT_EQ(held()->Value().toDouble(), 40);
    ASSERT_TRUE(Popup().IsPopup());
    const TCommandBase* lastStep = Worker().UndoManager()->LastCommand();

    TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, true);
    typeInto(box, QStringLiteral("70"));
    EXPECT_EQ(held()->Value().toDouble(), 40);
    EXPECT_EQ(box->Value(), 40) << "the box shows the held value, not the refused one";
    EXPECT_EQ(box->findChild<QLineEdit*>()->text(), QStringLiteral("40"));
    // A refused tick: the state stays off, and so does its row.
    ASSERT_NO_FATAL_FAILURE(Click(checks[1]));
    EXPECT_FALSE(checks[1]->isChecked());
    EXPECT_FALSE(boxOf(checks[1])->isEnabled());
    EXPECT_EQ(Worker().UndoManager()->LastCommand(), lastStep) << "nothing recorded";
    TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false);

    // Unlocked, the same row takes the value, and a reopened pop-up agrees.
    typeInto(box, QStringLiteral("70"));
    EXPECT_EQ(held()->Value().toDouble(), 70);
    ASSERT_NO_FATAL_FAILURE(Click(Popup().MainPanel()->CloseButton()));
    ASSERT_NO_FATAL_FAILURE(Click(StateButton("Alpha100")));
    EXPECT_EQ(boxOf(Popup().MainPanel()->findChildren<QCheckBox*>(QStringLiteral("StateCheck"))[0])->Value(), 70);
    EXPECT_FALSE(Popup().MainPanel()->findChildren<QCheckBox*>(QStringLiteral("StateCheck"))[1]->isChecked());
}

// Where the panel goes for a button near the window's edges.
TEST(StateCalloutPanel, StaysInsideTheWindowAndPointsAtTheButton)
{
    QWidget window;
    window.resize(800, 600);
    struct Case {
        const char* Name;
        QPoint Anchor; // the button's bottom-left corner
        QPoint At;
        bool AtBottom;
    };
    const QSize button(18, 22);
    const Case cases[] = {
        // The callout sits 12 in from the panel's left edge.
        {"room below", {300, 200}, {288, 200}, false},
        {"near the bottom: above the button", {300, 560}, {288, 560 - 98 - 22}, true},
        {"near the right edge: 4 inside", {700, 200}, {800 - 280 - 4, 200}, false},
        {"callout at the very corner moves the panel left", {0, 200}, {-12, 200}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TStateCalloutPanel panel(&window);
        panel.PlaceAt(k.Anchor, button);
        EXPECT_EQ(panel.pos(), k.At);
        EXPECT_EQ(panel.IsCalloutAtBottom(), k.AtBottom);
        // The callout's middle over the button's middle.
        EXPECT_EQ(panel.x() + panel.CalloutOffset() + TStateCalloutPanel::CalloutWidth / 2,
                  k.Anchor.x() + button.width() / 2);
    }
}

} // namespace
