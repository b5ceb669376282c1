// A page that may not be edited now (run mode holds the project, an export is
// drawing it, the page is locked) refuses every way of editing it before
// anything changes: the page's components stay as they were, its history
// gains no step and the project stays saved. What the way goes through (a
// command, the property area, the Interactions tab) shows itself off as soon
// as the refusal begins, and is offered again as soon as it ends, with no
// other event in between.
#include "RealWindowFixture.h"

#include "base/options/UAppRuntimeOptions.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "ui/editor/UInteractiveEdits.h"
#include "ui/props/FrameInteractivePanel.h"
#include "ui/props/UCmdParamFrame.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UPropLayout.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/UCanvasClipboard.h"
#include "model/document/UVellPageDocument.h"
#include "model/history/TUndoManager.h"
#include "model/history/TUndoPage.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UVellPageWorkScrollArea.h"

#include "MainWindowProbe.h"
#include "common/InteractionsRegistration.h"
#include "common/TeamPageLock.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QHash>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>
#include <ostream>

using namespace TestSupport;

namespace {

class MainWindowEditRefusalTest;

struct TEditWay {
    const char* Name;
    std::function<void(MainWindowEditRefusalTest&)> Edit;
    // Whether the command or control the way goes through is offered to the
    // user now; none for the canvas itself and for what no control shows.
    std::function<bool(MainWindowEditRefusalTest&)> Offered;
    // Run before the refusal begins, as a user would have done.
    std::function<void(MainWindowEditRefusalTest&)> Prepare;
};

struct TRefusal {
    const char* Name;
    std::function<void(MainWindowEditRefusalTest&)> Begin;
    std::function<void(MainWindowEditRefusalTest&)> End;
    // The end loads the page again, as it was before: nothing is selected.
    bool EndsUnselected = false;
    // The selection goes as the refusal begins (a team page another member
    // takes): the user selects again once it ends.
    bool DropsSelection = false;
};

struct TRefusedEdit {
    TRefusal Refusal;
    TEditWay Way;
};

void PrintTo(const TRefusedEdit& row, std::ostream* out)
{
    *out << row.Refusal.Name << "/" << row.Way.Name;
}

class MainWindowEditRefusalTest : public TRealWindowTest, public ::testing::WithParamInterface<TRefusedEdit> {
public:
    using TRealWindowTest::FormPointOfCom;
    using TRealWindowTest::window;

    MainWindowEditRefusalTest() : TRealWindowTest(QSize(1200, 800))
    {
        RegisterInteractions();
        savedTab = AppOption()->Properties()->ComPropertiesShow;
        AppOption()->Properties()->ComPropertiesShow = UPlotvaneOptionsTypes::TVellComPropPanelType::PtInteraction;
    }
    ~MainWindowEditRefusalTest() override
    {
        TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false);
        window.reset();
        AppOption()->Properties()->ComPropertiesShow = savedTab;
        UnregisterInteractions();
    }

    // A saved page of many kinds, one button with interactions aimed at
    // two others selected, copied and shown in the Interactions tab.
    void MakePage()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        QApplication::processEvents();
        const QList<TVellComponent*> made = FillMixedPage(20);
        ASSERT_EQ(made.size(), 20);
        Selected = made.first();
        TextCom = made.at(1);
        Other = made.at(3);
        StyleSource = made.at(10);
        for (TVellComponent** com : {&Selected, &TextCom, &Other, &StyleSource})
            ids[com] = (*com)->ID();
        TInteractiveEntry* entry = TInteractiveEdits::EntryOf(Selected, 0);
        for (TVellComponent* target : {made.at(10), made.at(1)})
            ASSERT_TRUE(window->CompleteInteractiveTarget(Selected, entry, target->ID(), QString(), QVariant()));
        saveDialog.Answer = folder + QStringLiteral("/Refusals");
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        ASSERT_FALSE(window->ProjectManager()->Document()->IsModified());
        Select(*Selected);
        ASSERT_TRUE(Worker().Clipboard().CopyComToClipboard());
        ASSERT_EQ(Panel().CurrentCom(), Selected);
        ASSERT_EQ(Panel().TargetList()->count(), 2);
        ASSERT_TRUE(Panel().findChild<QToolButton*>(QStringLiteral("Btn_TargetParallel"))->isEnabled());
    }
    // The page was built anew: the same components by their IDs.
    void FindAgain()
    {
        TVellGroup* root = Worker().RootGroup();
        for (TVellComponent** com : {&Selected, &TextCom, &Other, &StyleSource}) {
            const QString id = ids.value(com);
            *com = root->GetComByID(id, true);
            ASSERT_NE(*com, nullptr) << id.toStdString();
        }
    }
    TFrame_InteractivePanel& Panel() const { return *TMainWindowProbe::PropWindow(*window)->InteractivePanel(); }
    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    QWidget& Canvas() const { return *window->WorkScrollArea()->Host(); }
    void Select(TVellComponent& com)
    {
        TVellGroup* group = Worker().ActiveGroup();
        group->SelNone(false);
        group->AddToSelection(&com);
        Worker().UpdateSelection();
        QApplication::processEvents();
    }
    QString PageXml() const
    {
        Worker().Session().SavePageComsData(false);
        return RawText(Worker().CurrentPage()->PageDocument()->ControlsData());
    }
    int Steps() const
    {
        const TUndoPage* history = Worker().UndoManager()->CurrentPage();
        return history ? history->CommandCount() : -1;
    }

    // The X editor of the property area, found among its panels.
    QWidget* XEditor() const
    {
        for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels())
            if (TPropLayout* row = panel->FindRow(QStringLiteral("X")))
                return row->Editor();
        return nullptr;
    }
    bool ActionOffered(const char* name) const { return window->Action(QLatin1String(name))->isEnabled(); }
    // The Interactions tab as filled for an editable page: its buttons on
    // and the targets' check boxes there.
    bool TabOffered() const
    {
        QListWidget* targets = Panel().TargetList();
        return Panel().findChild<QToolButton*>(QStringLiteral("Btn_TargetParallel"))->isEnabled() &&
               Panel().findChild<QToolButton*>(QStringLiteral("Btn_Add_Target"))->isEnabled() && targets->count() > 0 &&
               (targets->item(0)->flags() & Qt::ItemIsUserCheckable);
    }

    TVellComponent* Selected = nullptr;
    TVellComponent* TextCom = nullptr;
    TVellComponent* Other = nullptr;
    TVellComponent* StyleSource = nullptr;
    QHash<TVellComponent**, QString> ids;
    UPlotvaneOptionsTypes::TVellComPropPanelType savedTab;
    std::optional<TTeamPageLock> Team;
};

TEST_P(MainWindowEditRefusalTest, ChangesNothingAndRecordsNothing)
{
    MakePage();
    const TEditWay& way = GetParam().Way;
    if (way.Prepare)
        way.Prepare(*this);
    if (way.Offered)
        ASSERT_TRUE(way.Offered(*this)) << "offered on an editable page";
    const QString before = PageXml();
    const int steps = Steps();
    GetParam().Refusal.Begin(*this);
    ASSERT_TRUE(Worker().IsEditLocked());
    if (GetParam().Refusal.DropsSelection)
        EXPECT_TRUE(Worker().ActiveGroup()->SelItems().isEmpty());
    if (way.Offered)
        EXPECT_FALSE(way.Offered(*this)) << "shown off as the refusal begins";

    way.Edit(*this);
    QApplication::processEvents();

    EXPECT_EQ(Steps(), steps) << "no step recorded";
    EXPECT_FALSE(window->ProjectManager()->Document()->IsModified());
    if (way.Offered)
        EXPECT_FALSE(way.Offered(*this)) << "still shown off after the attempt";
    GetParam().Refusal.End(*this);
    EXPECT_FALSE(Worker().IsEditLocked());
    if (GetParam().Refusal.EndsUnselected)
        EXPECT_TRUE(Worker().ActiveGroup()->SelItems().isEmpty());
    if (GetParam().Refusal.EndsUnselected || GetParam().Refusal.DropsSelection) {
        FindAgain();
        way.Prepare ? way.Prepare(*this) : Select(*Selected);
    }
    if (way.Offered)
        EXPECT_TRUE(way.Offered(*this)) << "offered again as the refusal ends";
    EXPECT_TRUE(PageXml() == before) << "the page is as it was";
    EXPECT_FALSE(window->ProjectManager()->Document()->IsModified());
}

// F5 starts run mode and Esc ends it, typed on the page area as a user does.
void TypeOnPageArea(MainWindowEditRefusalTest& t, Qt::Key key)
{
    t.window->activateWindow();
    QTest::keyClick(t.window->WorkScrollArea()->viewport(), key);
    QApplication::processEvents();
}

const TRefusal runMode{"RunMode", [](MainWindowEditRefusalTest& t) { TypeOnPageArea(t, Qt::Key_F5); },
                       [](MainWindowEditRefusalTest& t) { TypeOnPageArea(t, Qt::Key_Escape); }, true};
const TRefusal exporting{
    "ExportRunning",
    [](MainWindowEditRefusalTest&) { TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, true); },
    [](MainWindowEditRefusalTest&) { TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false); }};
// Another member of the team takes the page, and gives it back.
const TRefusal locked{"PageLocked", [](MainWindowEditRefusalTest& t) { t.Team.emplace(*t.Worker().CurrentPage()); },
                      [](MainWindowEditRefusalTest& t) { t.Team.reset(); }, false, true};

const TEditWay arrowKey{"ArrowKey", [](MainWindowEditRefusalTest& t) { QTest::keyClick(&t.Canvas(), Qt::Key_Right); }};
const TEditWay deleteCommand{"Delete",
                             [](MainWindowEditRefusalTest& t) {
                                 t.window->Action(QStringLiteral("Act_DeleteCom"))->trigger();
                             },
                             [](MainWindowEditRefusalTest& t) { return t.ActionOffered("Act_DeleteCom"); }};
const TEditWay propertyValue{"PropertyX",
                             [](MainWindowEditRefusalTest& t) {
                                 t.Worker().AssignComPropValue({t.Selected}, QStringLiteral("X"), 333.0, nullptr, true);
                             },
                             [](MainWindowEditRefusalTest& t) { return t.XEditor() && t.XEditor()->isEnabled(); }};
const TEditWay paste{"Paste",
                     [](MainWindowEditRefusalTest& t) { t.window->Action(QStringLiteral("Act_PasteCom"))->trigger(); },
                     [](MainWindowEditRefusalTest& t) { return t.ActionOffered("Act_PasteCom"); }};
// The bold key on a selected text component.
const TEditWay boldKey{"BoldKey",
                       [](MainWindowEditRefusalTest& t) { QTest::keyClick(&t.Canvas(), Qt::Key_B, Qt::ControlModifier); },
                       [](MainWindowEditRefusalTest& t) { return t.ActionOffered("Act_TextComBold"); },
                       [](MainWindowEditRefusalTest& t) { t.Select(*t.TextCom); }};
// A command handed to the page's gate, as a panel or tool does.
const TEditWay handedCommand{"HandedCommand", [](MainWindowEditRefusalTest& t) {
                                 auto command = std::make_unique<TPropertyCmd>();
                                 command->AddPropValue(t.Selected, QStringLiteral("X"), float(t.Selected->X()), 333.0f,
                                                       false, true);
                                 t.Worker().ApplyEdit(std::move(command), TPageContentChangedType::CcContentPropChanged);
                             }};
const TEditWay mouseDrag{"MouseDrag", [](MainWindowEditRefusalTest& t) {
                             const QPoint from = t.Canvas().mapFrom(t.window.get(), t.FormPointOfCom(*t.Selected));
                             QTest::mousePress(&t.Canvas(), Qt::LeftButton, {}, from);
                             QTest::mouseMove(&t.Canvas(), from + QPoint(40, 30));
                             QTest::mouseRelease(&t.Canvas(), Qt::LeftButton, {}, from + QPoint(40, 30));
                         }};

// The Interactions tab, used as the user does.
const TEditWay tabButton{"TabParallelButton",
                         [](MainWindowEditRefusalTest& t) {
                             QTest::mouseClick(t.Panel().template findChild<QToolButton*>(QStringLiteral("Btn_TargetParallel")), Qt::LeftButton);
                         },
                         [](MainWindowEditRefusalTest& t) { return t.TabOffered(); }};
const TEditWay tabDeleteKey{"TabDeleteKey",
                            [](MainWindowEditRefusalTest& t) {
                                QListWidget* targets = t.Panel().TargetList();
                                targets->setFocus();
                                QTest::keyClick(targets, Qt::Key_Delete);
                            },
                            [](MainWindowEditRefusalTest& t) { return t.TabOffered(); }};
// What the view does when a row's check box is clicked.
const TEditWay tabCheckBox{"TabCheckBox",
                           [](MainWindowEditRefusalTest& t) {
                               if (t.Panel().TargetList()->count() > 0)
                                   t.Panel().TargetList()->item(0)->setCheckState(Qt::Unchecked);
                           },
                           [](MainWindowEditRefusalTest& t) { return t.TabOffered(); }};
// The tab's operations as its menus, row drags and add-command menu reach
// them.
const TEditWay tabOperations{"TabOperations", [](MainWindowEditRefusalTest& t) {
                                 TFrame_InteractivePanel& panel = t.Panel();
                                 panel.DropTarget(0, 1);
                                 panel.ToggleTargetParallel();
                                 panel.ToggleCommandParallel();
                                 panel.ToggleAutoRecovery();
                                 panel.DoAddCommand(QStringLiteral("Resize"));
                                 panel.DeleteSelectedCommand();
                                 panel.DeleteAllTargets();
                             },
                             [](MainWindowEditRefusalTest& t) { return t.TabOffered(); }};
const TEditWay tabTypedValue{"TabTypedValue", [](MainWindowEditRefusalTest& t) {
                                 TCmdParamFrame* frame = t.Panel().ParamFrame();
                                 auto* x = frame ? frame->findChild<QDoubleSpinBox*>(QStringLiteral("Spn_X")) : nullptr;
                                 if (!x)
                                     return;
                                 x->setFocus();
                                 QTest::keyClick(x, Qt::Key_Up);
                             },
                             [](MainWindowEditRefusalTest& t) { return t.TabOffered(); }};
const TEditWay newTarget{"InteractionTarget", [](MainWindowEditRefusalTest& t) {
                             TInteractiveEntry* entry = TInteractiveEdits::EntryOf(t.Selected, 0);
                             EXPECT_FALSE(t.window->CompleteInteractiveTarget(t.Selected, entry, t.Other->ID(),
                                                                              QString(), QVariant()));
                         },
                         [](MainWindowEditRefusalTest& t) { return t.TabOffered(); }};

// The style copy the format painter and "Paste style" make.
const TEditWay formatPainter{"FormatPainter",
                             [](MainWindowEditRefusalTest& t) {
                                 t.Worker().Clipboard().CopyComStyle(t.StyleSource, {t.Selected}, true);
                             },
                             [](MainWindowEditRefusalTest& t) { return t.ActionOffered("Act_FormatPainter"); }};

std::vector<TRefusedEdit> Rows()
{
    std::vector<TRefusedEdit> rows;
    for (const TRefusal& refusal : {runMode, exporting, locked})
        for (const TEditWay& way : {arrowKey, deleteCommand, propertyValue, paste, mouseDrag, handedCommand, tabButton,
                                    tabDeleteKey, tabCheckBox, tabOperations, tabTypedValue, newTarget,
                                    formatPainter, boldKey})
            rows.push_back({refusal, way});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryWay, MainWindowEditRefusalTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<TRefusedEdit>& info) {
                             return std::string(info.param.Refusal.Name) + "_" + info.param.Way.Name;
                         });

} // namespace
