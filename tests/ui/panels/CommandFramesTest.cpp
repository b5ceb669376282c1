// The command editors: each loads its command without writing anything,
// and each control writes its parameter with the kind the files keep.
#include "PropertyPanelFixture.h"

#include "base/texts/UMessageID.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/containers/UVellStackPanel.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveData.h"
#include "ui/props/UCmdParamFrame.h"
#include "ui/props/UPointPanel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTest>

#include <memory>

using namespace PropPanelTest;

namespace {

// Gives the command editor tests a command bound to component B and an editor for it. Command
// prepares the stored parameters, and Load creates the matching editor, hooks its notifications
// and hands it the command. Control and Pick then act on the editor's widgets as a user would, and
// the tests read the result back from the command itself. Command has to come before Load, and
// Control and Pick work on the editor loaded last.
class CommandFramesTest : public PropertyPanelFixture {
public:
    // A copy of B's own command of that name, bound to B, with the given
    // parameters set the way a file sets them.
    TInteractiveCommand& Command(const QString& name, const QList<QPair<QString, QVariant>>& params = {})
    {
        // The commands come from what B itself supports, so the copy starts with the parameters
        // and kinds that B gives it. One not in the list yet is created there first.
        auto* supported = dynamic_cast<TInteractiveCommandList*>(H.Com("B")->InteractiveCmdsSupported());
        if (!supported->FindByName(name))
            supported->doCreateCommandInit(name);
        FTarget.TargetID = "B";
        FTarget.BindTargetCom(H.Com("B"));
        auto command = std::make_unique<TInteractiveCommand>();
        command->Assign(*supported->FindByName(name));
        // A parameter the command already has is overwritten in place and others are added, so no
        // name ends up in the list twice.
        for (const auto& [param, value] : params) {
            if (TInteractiveCommandParam* stored = command->Params.Find(param))
                stored->Value = value;
            else
                command->Params.Add(std::make_unique<TInteractiveCommandParam>(param, value));
        }
        command->TargetCom = H.Com("B");
        // The target holds one command at a time. Do not use a reference from an earlier call
        // after this point.
        FTarget.CommandItems.Clear();
        return FTarget.CommandItems.Add(std::move(command));
    }
    // The editor of the command, loaded as the panel loads it.
    TCmdParamFrame& Load(TInteractiveCommand& command)
    {
        // Assigning the new editor destroys the previous one, so pointers to its controls end here
        // as well.
        FFrame = TCmdParamFrame::Create(command.CmdName);
        EXPECT_NE(FFrame, nullptr);
        // The hooks are set before the command is handed over, so an event raised during loading
        // would be counted.
        FFrame->OnCommandValueChangeBefore = [this] { ++FEvents; };
        FFrame->OnCommandValueChange = [this](const QString& param) {
            ++FEvents;
            FChanged << param;
        };
        FFrame->SetCommandValue(&FTarget, &command);
        // Changes are allowed only once the values are in. Before that, filling the controls must
        // not count as editing.
        FFrame->SetIsChangeAllow(true);
        return *FFrame;
    }
    template <class T>
    T* Control(const char* name)
    {
        // Searches the editor's children at any depth by object name and type. A control that has
        // been renamed or has changed its class is not found.
        T* control = FFrame->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Clicks the middle of the point's own rectangle, so the picker's mouse handling is tested and
    // not just its setter.
    void Pick(TPointType point)
    {
        TPointPanel* picker = FFrame->PointPanel();
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->PointRect(point).center());
    }

    // Declared before FFrame on purpose: members are destroyed in reverse order, so the editor
    // goes first, while the target and command it was given pointers to still exist.
    TInteractiveTarget FTarget;
    std::unique_ptr<TCmdParamFrame> FFrame;
    // Counts the notices before and after a change together, while FChanged keeps only the
    // parameter names from the notice after it.
    int FEvents = 0;
    QStringList FChanged;
};

// One row per control: load a fixture, act on the control, check the
// stored value and its kind.
TEST_F(CommandFramesTest, EachControlWritesItsParameterWithItsKind)
{
    using Act = std::function<void(CommandFramesTest&)>;
    struct Case {
        QString Cmd;
        QList<QPair<QString, QVariant>> Fixture;
        Act Change;
        QString Param;
        QVariant Expected;
    };
    // These helpers return the action instead of performing it, since no editor exists while the
    // table is built. Capturing by copy keeps the arguments alive until then.
    auto spin = [](const char* name, double value) {
        return [=](CommandFramesTest& t) { t.Control<QDoubleSpinBox>(name)->setValue(value); };
    };
    auto click = [](const char* name) {
        return [=](CommandFramesTest& t) { t.Control<QAbstractButton>(name)->click(); };
    };
    // Qt reports a new index only when it differs from the current one, so a row must pick an
    // entry that is not already shown.
    auto combo = [](const char* name, int index) {
        return [=](CommandFramesTest& t) { t.Control<QComboBox>(name)->setCurrentIndex(index); };
    };
    auto pick = [](TPointType point) { return [=](CommandFramesTest& t) { t.Pick(point); }; };
    // Each expected value fixes the kind as well as the number: Resize keeps its direction as
    // qint8, Scale as quint8. Scale shows percent, so entering 80 stores 0.8. Where a fixture
    // gives the same parameter, it starts from a different value, as with CenterMode going from 9
    // to 7, so that the action is a real change.
    const std::vector<Case> cases = {
        // Numbers, never the spin box's text.
        {"Move", {{"MoveMode", 0}}, spin("Spn_X", 150), "ByX", 150.0},
        {"Move", {{"MoveMode", 1}}, spin("Spn_Y", -40), "ToY", -40.0},
        {"Move", {{"MoveMode", 0}, {"ByX", 30}}, combo("Cmb_MoveMode", 1), "ToX", 30.0},
        {"Move", {{"MoveMode", 0}}, combo("Cmb_MoveMode", 1), "MoveMode", qint32(1)},
        {"Move", {{"MoveMode", 3}}, click("Rad_Up"), "MovePlaceVert", QVariant::fromValue(quint8(2))},
        {"Move", {{"MoveMode", 2}, {"MovePlaceHori", QVariant::fromValue(quint8(1))}}, click("Rad_Left"),
         "MovePlaceHori", QVariant::fromValue(quint8(0))},
        {"Move", {}, combo("Cmb_Ani", 3), "AniInterpolation", QVariant::fromValue(quint32(3))},
        {"Move", {}, spin("Spn_AniDuration", 700), "AniDuration", 700.0},
        {"Move", {}, spin("Spn_delay", 300), "Delay", 300.0},
        {"Resize", {{"ValueMode", 0}}, click("Chk_ValueMode"), "ValueMode", QVariant::fromValue(qint8(1))},
        {"Resize", {{"ValueMode", 0}}, click("Chk_ValueMode"), "ToWidth", 50.0}, // B's width
        {"Resize", {{"ValueMode", 1}}, spin("Spn_H", 33), "ToHeight", 33.0},
        {"Resize", {}, pick(TPointType::ptBottom), "ResizeDirection", QVariant::fromValue(qint8(8))},
        {"Scale", {}, pick(TPointType::ptTopLeft), "ScaleDirection", QVariant::fromValue(quint8(1))},
        {"Scale", {{"ToScaleX", 1.0}}, spin("Spn_ScaleX", 80), "ToScaleX", 0.8},
        {"Rotate", {{"CenterMode", 9}}, pick(TPointType::ptTop), "CenterMode", QVariant::fromValue(quint8(7))},
        {"Rotate", {}, click("Chk_Clockwise"), "RotateDirection", QVariant::fromValue(quint8(1))},
        {"Rotate", {}, spin("Spn_Angle", 45), "ToAngle", 45.0},
        {"Change Visibility", {{"Value", QVariant::fromValue(quint8(0))}}, click("Rad_Hide"), "Value",
         QVariant::fromValue(quint8(1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.Cmd + " " + c.Param).toStdString());
        TInteractiveCommand& command = Command(c.Cmd, c.Fixture);
        // Reset for each row, because the action of the row before has raised the count.
        FEvents = 0;
        Load(command);
        EXPECT_EQ(FEvents, 0); // loading writes nothing and tells nobody
        c.Change(*this);
        const QVariant stored = command.GetValue(c.Param);
        // The type is compared separately because QVariant treats equal numbers of different types
        // as equal: qint8(8) would pass for quint8(8).
        EXPECT_EQ(stored.metaType(), c.Expected.metaType()) << stored.metaType().name();
        EXPECT_EQ(stored, c.Expected);
        // One action may write several parameters and still report once. The click on
        // Chk_ValueMode sets both ValueMode and ToWidth, as its two rows show.
        EXPECT_TRUE(FChanged.size() == 1) << FChanged.join(',').toStdString(); // one change per user action
        FChanged.clear();
    }
}

TEST_F(CommandFramesTest, LoadingShowsTheStoredValues)
{
    // A file may hold the spin box text of older versions.
    Load(Command("Move", {{"MoveMode", 0}, {"ByX", QStringLiteral("150")}}));
    // The stored text "150" must come up as the number 150, not as zero.
    EXPECT_EQ(Control<QDoubleSpinBox>("Spn_X")->value(), 150);
    Load(Command("Move", {{"MoveMode", 3}, {"MovePlaceVert", 3}}));
    // 3 stands for down here, while a click on Rad_Up stores 2.
    EXPECT_TRUE(Control<QAbstractButton>("Rad_Down")->isChecked());
    EXPECT_FALSE(Control<QAbstractButton>("Rad_Up")->isChecked());
    // The editor is never shown in this test, so isVisible would be false in any case. isVisibleTo
    // asks whether the layout would show along with its editor.
    EXPECT_FALSE(Control<QWidget>("Lay_Move")->isVisibleTo(FFrame.get()));
    // A shrinking relative resize shows a negative number and keeps its own.
    TInteractiveCommand& resize = Command("Resize", {{"ValueMode", 0}, {"ResizeType", 1}, {"ToWidth", 20.0}});
    // With ResizeType 1 the stored 20 is shown as -20. The sign belongs to the display only: if
    // loading wrote it back, the command would hold -20.
    Load(resize);
    EXPECT_EQ(Control<QDoubleSpinBox>("Spn_W")->value(), -20);
    EXPECT_EQ(resize.GetValue("ToWidth").toDouble(), 20);
    Load(Command("Scale", {{"ToScaleX", 1.5}}));
    // The factor 1.5 is shown as 150 percent.
    EXPECT_EQ(Control<QDoubleSpinBox>("Spn_ScaleX")->value(), 150);
    // "None" has no duration, also while loading.
    Load(Command("Move", {{"AniInterpolation", 0}}));
    EXPECT_FALSE(Control<QDoubleSpinBox>("Spn_AniDuration")->isEnabled());
    // The count is not reset between the loads above, so this zero covers them all.
    EXPECT_EQ(FEvents, 0);
}

TEST_F(CommandFramesTest, UnknownAnchorValuesLoadAsEachPickerSays)
{
    struct Case {
        const char* Cmd;
        const char* Param;
        int Value;
        TPointType Shown;
    };
    // The pickers differ on purpose: the unknown 42 loads as left for Resize but as centre for
    // Scale. Rotate takes 7 as the top, the same number that picking the top stores, and 9 as the
    // centre.
    for (const Case& c : {Case{"Resize", "ResizeDirection", 42, TPointType::ptLeft},
                          Case{"Resize", "ResizeDirection", 3, TPointType::ptBottomRight},
                          Case{"Scale", "ScaleDirection", 42, TPointType::ptCenter},
                          Case{"Scale", "ScaleDirection", 0, TPointType::ptCenter},
                          Case{"Rotate", "CenterMode", 9, TPointType::ptCenter},
                          Case{"Rotate", "CenterMode", 7, TPointType::ptTop}}) {
        SCOPED_TRACE(std::string(c.Cmd) + " " + std::to_string(c.Value));
        // The value is always given as quint8, although Resize itself writes qint8, so loading
        // must accept the number whatever its integer type.
        TInteractiveCommand& command = Command(c.Cmd, {{c.Param, QVariant::fromValue(quint8(c.Value))}});
        Load(command);
        EXPECT_EQ(FFrame->PointPanel()->SelPointType(), c.Shown);
        // The picker shows a stand-by choice, but loading must not turn it into data: 42 stays 42
        // in the command.
        EXPECT_EQ(command.GetValue(c.Param).toInt(), c.Value); // kept until a pick
    }
}

TEST_F(CommandFramesTest, ScaleWithTheAspectLockWritesBothAsOneChange)
{
    TInteractiveCommand& command = Command("Scale", {{"ToScaleX", 1.0}, {"ToScaleY", 1.0}});
    Load(command);
    Control<QAbstractButton>("Chk_Bind")->click();
    // Drops whatever the click on the lock reported, so that only the scale change is counted.
    FChanged.clear();
    Control<QDoubleSpinBox>("Spn_ScaleX")->setValue(80);
    EXPECT_DOUBLE_EQ(command.GetValue("ToScaleX").toDouble(), 0.8);
    EXPECT_DOUBLE_EQ(command.GetValue("ToScaleY").toDouble(), 0.8);
    // Both factors are written, yet only ToScaleX is named. A listener that needs to follow
    // ToScaleY must not rely on getting its name.
    EXPECT_EQ(FChanged, QStringList{"ToScaleX"});
}

TEST_F(CommandFramesTest, AnchorPickerShowsArrowsAwayFromThePoint)
{
    TPointPanel picker;
    picker.SetSelPointType(TPointType::ptTopLeft);
    // An arrow is the step from the chosen point to its neighbour. From the top left, the top is
    // one column right, the left one row down, and the centre one of each.
    EXPECT_EQ(picker.ArrowOf(TPointType::ptTop), QPoint(1, 0));
    EXPECT_EQ(picker.ArrowOf(TPointType::ptLeft), QPoint(0, 1));
    EXPECT_EQ(picker.ArrowOf(TPointType::ptCenter), QPoint(1, 1));
    // The right point is two columns away and so no neighbour. It gets a null point, meaning no
    // arrow.
    EXPECT_EQ(picker.ArrowOf(TPointType::ptRight), QPoint());
    int changes = 0;
    picker.OnChange = [&] { ++changes; };
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.PointRect(TPointType::ptTopLeft).center());
    // Clicking the point already chosen is not a change and must stay silent, or the command would
    // be written without need.
    EXPECT_EQ(changes, 0); // the chosen point again
    picker.SetButtonsMode(TPointButtonsMode::pbRotate);
    // In rotate mode even a direct neighbour, which had an arrow a moment ago, has none.
    EXPECT_EQ(picker.ArrowOf(TPointType::ptTop), QPoint());
}

TEST_F(CommandFramesTest, AStackSwitchOnAnotherKindCannotBeLoaded)
{
    TInteractiveCommand& command = Command("Switch Stack Panel", {{"SelecedIndex", 5}});
    // Created directly and not through Load, because here handing over the command is expected to
    // fail.
    FFrame = TCmdParamFrame::Create(command.CmdName);
    // B is not a panel that can be switched, so the editor refuses it with an exception, and the
    // index 5 must survive the failed attempt.
    EXPECT_ANY_THROW(FFrame->SetCommandValue(&FTarget, &command));
    EXPECT_EQ(command.GetValue("SelecedIndex").toInt(), 5);
}

// The switch lists the panels of the stack panels and content panels the
// user makes: the stack's panels by caption, the content panel's layers by
// name; a pick writes the index as a number.
TEST_F(CommandFramesTest, AStackSwitchListsThePanelsOfItsTarget)
{
    // The layer names follow the program's language, so the expected text is taken from the same
    // message. The stack captions are compared as fixed text.
    const QString layer = MessageText(TVellMessageID::msgLayer);
    const struct {
        const char* kind;
        QStringList names;
    } cases[] = {
        {"StackPanel", {"Panel 1", "Panel 2", "Panel 3"}},
        {"ContentPanel", {layer + " 1", layer + " 2", layer + " 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TVellComponent* panel = H.W.RootGroup()->CreateNewCom(QLatin1String(c.kind), {200, 200}, false, QString());
        ASSERT_TRUE(panel);
        // A new panel of either kind starts with one entry, and two more make the three names
        // expected.
        for (int i = 0; i < 2; ++i) {
            if (auto* stack = dynamic_cast<TVellStackPanel*>(panel))
                stack->AppendItem();
            else if (auto* content = dynamic_cast<TVellContentPanel*>(panel))
                content->AddChildPanel();
        }
        // Here the command must already be in the panel's own list. Unlike in Command, nothing
        // creates it when it is absent.
        auto* supported = dynamic_cast<TInteractiveCommandList*>(panel->InteractiveCmdsSupported());
        ASSERT_TRUE(supported && supported->FindByName("Switch Stack Panel"));
        TInteractiveTarget target;
        target.TargetID = panel->ID();
        target.BindTargetCom(panel);
        auto made = std::make_unique<TInteractiveCommand>();
        made->Assign(*supported->FindByName("Switch Stack Panel"));
        // Starts at 1 so that both checks below mean something: the editor must show the second
        // entry, and picking the third is a real change.
        made->Params.Find("SelecedIndex")->Value = 1;
        made->TargetCom = panel;
        TInteractiveCommand& command = target.CommandItems.Add(std::move(made));
        // Declared after the target, so it is destroyed before the target and command it points to
        // at the end of each pass.
        std::unique_ptr<TCmdParamFrame> frame = TCmdParamFrame::Create(command.CmdName);
        frame->SetCommandValue(&target, &command);
        frame->SetIsChangeAllow(true);
        auto* items = frame->findChild<QComboBox*>("Cmb_TargetCom");
        ASSERT_TRUE(items);
        QStringList shown;
        for (int i = 0; i < items->count(); ++i)
            shown << items->itemText(i);
        EXPECT_EQ(shown, c.names);
        EXPECT_EQ(items->currentIndex(), 1);
        items->setCurrentIndex(2);
        // Entries count from zero, so picking the third, "Panel 3" or layer 3, stores 2.
        EXPECT_EQ(command.GetValue("SelecedIndex"), QVariant(qint32(2)));
    }
}

} // namespace
