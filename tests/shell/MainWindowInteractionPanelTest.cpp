// The Interactions tab of the real window on a page of thirty mixed
// components: the link road through the settings dialog, then the user's
// clicks and keys in the tab, each one step that the window's undo takes
// back.
#include "PCommon/Consts/UPlotvaneOptions.h"
#include "components/UVellRootGroup.h"
#include "editor/UInteractiveEdits.h"
#include "editor/UVellPageWorker.h"
#include "interactions/UVellInteractionsRegistry.h"
#include "interactions/UVellInteractiveData.h"
#include "panels/props/FrameInteractivePanel.h"
#include "panels/props/UCmdParamFrame.h"
#include "panels/props/UPointPanel.h"
#include "panels/props/UVellPropPanelContainer.h"

#include "RealWindowFixture.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

class MainWindowInteractionPanelTest : public TRealWindowTest {
protected:
    MainWindowInteractionPanelTest() : TRealWindowTest(QSize(1280, 900))
    {
        RegisterInteractions();
        savedTab = AppOption()->Properties()->ComPropertiesShow;
        savedEvents = AppOption()->Worker()->InteractiveEventType;
        savedCommands = AppOption()->Worker()->InteractiveCmdName;
        AppOption()->Properties()->ComPropertiesShow = UPlotvaneOptionsTypes::TVellComPropPanelType::PtInteraction;
        AppOption()->Worker()->InteractiveCmdName.Push("_Default_", "Move");
        AppOption()->Worker()->InteractiveEventType.Push("_Default_", "atClick");
    }
    ~MainWindowInteractionPanelTest() override
    {
        window.reset();
        AppOption()->Properties()->ComPropertiesShow = savedTab;
        AppOption()->Worker()->InteractiveEventType = savedEvents;
        AppOption()->Worker()->InteractiveCmdName = savedCommands;
        UnregisterInteractions();
    }
    int Steps() const { return window->PageWorker()->UndoManager()->CurrentPage()->Header(); }
    TFrame_InteractivePanel& Panel() const { return *window->PropWindow()->InteractivePanel(); }
    TInteractiveEvent* Click(TVellComponent* com) const
    {
        return TInteractiveEdits::EntryOf(com, 0)->Data->GetEvent("atClick");
    }

    UPlotvaneOptionsTypes::TVellComPropPanelType savedTab;
    TMapEntity savedEvents;
    TMapEntity savedCommands;
};

TEST_F(MainWindowInteractionPanelTest, TheTabEditsTheClickedComponentsInteractions)
{
    window->Act_ProjectNew->trigger();
    const QList<TVellComponent*> page = FillMixedPage();
    ASSERT_EQ(page.size(), 30);
    TVellComponent* source = page.at(0);   // a button
    TVellComponent* moved = page.at(10);   // another button
    TVellComponent* label = page.at(1);
    window->PageWorker()->RootGroup()->SelNone(false);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, FormPointOfCom(*source, QPointF(8, 8)));
    QCoreApplication::processEvents();
    ASSERT_EQ(window->PageWorker()->RootGroup()->SelItems(), QList<TVellComponent*>({source}));

    // The link road: the dialog (answered OK) chooses click and Move.
    TInteractiveEntry* entry = TInteractiveEdits::EntryOf(source, 0);
    const int start = Steps();
    ASSERT_TRUE(window->CompleteInteractiveTarget(source, entry, moved->ID(), QString(), QVariant()));
    ASSERT_TRUE(window->CompleteInteractiveTarget(source, entry, label->ID(), QString(), QVariant()));
    EXPECT_EQ(Steps(), start + 2);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Panel().isVisible());
    ASSERT_EQ(Panel().TargetList()->count(), 2);
    ASSERT_NE(Panel().ParamFrame(), nullptr);
    TestSupport::SaveImageForReview(window->grab().toImage(), "interaction_tab_move");

    // Typing a number into the X box of the shown Move: one step, a number.
    Panel().TargetList()->setCurrentRow(0);
    auto* x = Panel().ParamFrame()->findChild<QDoubleSpinBox*>("Spn_X");
    ASSERT_NE(x, nullptr);
    QTest::mouseDClick(x->findChild<QLineEdit*>(), Qt::LeftButton);
    QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(x, "150");
    TInteractiveCommand* move = Click(source)->BehaviourItems.At(0)->TargetItems.At(0)->CommandItems.At(0);
    EXPECT_EQ(move->GetValue("ByX"), QVariant(150.0));
    EXPECT_EQ(Steps(), start + 3);

    // A click on the parallel button and the Delete key on the targets.
    QToolButton* parallel = Panel().Button("Btn_TargetParallel");
    const bool wasParallel = Click(source)->BehaviourItems.At(0)->ExecMode == TInteractiveExecuteMode::emParallel;
    QTest::mouseClick(parallel, Qt::LeftButton);
    EXPECT_NE(Click(source)->BehaviourItems.At(0)->ExecMode == TInteractiveExecuteMode::emParallel, wasParallel);
    EXPECT_EQ(Steps(), start + 4);
    Panel().TargetList()->setFocus();
    Panel().TargetList()->setCurrentRow(0);
    QTest::keyClick(Panel().TargetList(), Qt::Key_Delete);
    ASSERT_EQ(Panel().TargetList()->count(), 1);
    EXPECT_EQ(Steps(), start + 5);

    // The window's undo takes the steps back one by one, the tab following.
    window->Act_Undo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Panel().TargetList()->count(), 2);
    window->Act_Undo->trigger();
    window->Act_Undo->trigger();
    QCoreApplication::processEvents();
    move = Click(source)->BehaviourItems.At(0)->TargetItems.At(0)->CommandItems.At(0);
    EXPECT_NE(move->GetValue("ByX"), QVariant(150.0));

    // A Resize with its anchor picker.
    Panel().DoAddCommand("Resize");
    QCoreApplication::processEvents();
    ASSERT_NE(Panel().ParamFrame(), nullptr);
    ASSERT_NE(Panel().ParamFrame()->PointPanel(), nullptr);
    EXPECT_TRUE(Panel().ParamFrame()->PointPanel()->isVisible());
    TestSupport::SaveImageForReview(window->grab().toImage(), "interaction_tab_resize");
}

} // namespace
