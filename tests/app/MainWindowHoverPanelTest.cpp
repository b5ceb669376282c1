// A hover panel aimed at by a button offers the button its hover event in
// the interaction dialog, with the panel's own command, and the button's
// interaction is kept under that event; in run mode the pointer coming onto
// the button shows the panel and leaving it hides the panel again.
#include "RunWindowFixture.h"

#include "common/ComponentRows.h"
#include "model/components/kinds/containers/UVellPopupPanelBase.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveData.h"
#include "ui/editor/UInteractiveEdits.h"
#include "ui/props/FrameInteractivePanel.h"
#include "ui/props/UInteractiveComSelector.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "ReviewedImage.h"
#include "model/interactions/RunTimePage.h"

#include <QDialog>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

namespace {

using PreviewTest::Control;
using PreviewTest::Filler;

// The same hover interaction is looked at from both ends: one test builds it through the property
// area and the dialog and reads the stored data back, the other adds the data directly and plays
// it with a moving pointer. Each opens its page first, then creates the panel and keeps its ID,
// which is what the interaction stores as its target. In the second test the pointer moves lie
// between StartRun and EndRun.
class MainWindowHoverPanelTest : public TRunWindowTest {};

TEST_F(MainWindowHoverPanelTest, AButtonAimingAtAHoverPanelIsOfferedTheHoverEvent)
{
    OpenPage(TVellPlatform::MtWeb, QSize(800, 600), QSize(800, 600), Control("Btn", 380, 420) + Filler());
    TVellComponent* panelCom = window->InsertComAtContentPoint(QStringLiteral("HoverPanel"), QPointF(500, 40));
    auto* hover = dynamic_cast<TVellPopupPanelBase*>(panelCom);
    ASSERT_TRUE(hover && hover->Content());
    // The content has a place of its own, apart from the point (500, 40) at which the panel
    // component was inserted.
    hover->Content()->SetBounds(240, 460, 200, 100);
    const QString hoverID = hover->ID();

    // The button's Interactions tab, "+" of the targets, the hover panel.
    ClickAt(*Com(QStringLiteral("Btn")), QPointF(20, 20));
    // The steps below work on the selected component, so the test stops here if the click picked
    // anything but the button.
    ASSERT_EQ(Worker().RootGroup()->SelItems(), QList<TVellComponent*>({Com(QStringLiteral("Btn"))}));
    TMainWindowProbe::PropWindow(*window)->SwitchComPropChildPanel(TVellComPropPanelType::PtInteraction);
    QApplication::processEvents();
    TFrame_InteractivePanel& panel = *TMainWindowProbe::PropWindow(*window)->InteractivePanel();
    QListWidget* events = panel.EventList();
    ASSERT_GT(events->count(), 0);
    // visualItemRect gives viewport coordinates, so the click goes to the list's viewport and not
    // to the list widget.
    QTest::mouseClick(events->viewport(), Qt::LeftButton, {}, events->visualItemRect(events->item(0)).center());
    QTest::mouseClick(panel.findChild<QToolButton*>(QStringLiteral("Btn_Add_Target")), Qt::LeftButton);
    TInteractiveComSelector* picker = panel.TargetPicker();
    ASSERT_TRUE(picker && picker->isVisible());
    QTreeWidgetItem* row = TestSupport::ComponentRow(*picker->Tree(), Com(hoverID));
    ASSERT_NE(row, nullptr);
    QStringList offered, commands;
    // The runner has to be set before the picker's row is clicked, because that click brings up
    // the dialog. It fills the two lists by reference; if no dialog came they would stay empty and
    // the comparisons below would fail.
    window->SetDialogRunner([&](QDialog& dialog) {
        auto* eventList = dialog.findChild<QListWidget*>(QStringLiteral("lst_Event"));
        auto* commandList = dialog.findChild<QListWidget*>(QStringLiteral("Lst_Command"));
        // A list widget that is not found skips its loop, so it shows up as a failed comparison
        // later and not as a crash in here.
        for (int i = 0; eventList && i < eventList->count(); ++i)
            offered << eventList->item(i)->text();
        for (int i = 0; commandList && i < commandList->count(); ++i)
            commands << commandList->item(i)->text();
        if (eventList && eventList->count())
            QTest::mouseClick(eventList->viewport(), Qt::LeftButton, {},
                              eventList->visualItemRect(eventList->item(0)).center());
        // done() stores mrOk as the dialog's result, so result() hands the same value back without
        // the dialog waiting for a user.
        dialog.done(mrOk);
        return dialog.result();
    });
    QTest::mouseClick(picker->Tree()->viewport(), Qt::LeftButton, {}, picker->Tree()->visualItemRect(row).center());
    QApplication::processEvents();
    // Comparing whole lists checks the number of entries too: a second event beside "Hover" would
    // fail.
    EXPECT_EQ(offered, QStringList({QStringLiteral("Hover")})) << "the hover event, and only that";
    EXPECT_EQ(commands, QStringList({QStringLiteral("Hover")}));
    // The event is stored under its internal name, not under the "Hover" text the dialog lists.
    const TInteractiveEvent* hovered =
            TInteractiveEdits::EntryOf(Com(QStringLiteral("Btn")), 0)->Data->GetEvent(QStringLiteral("atMouseHovered"));
    ASSERT_NE(hovered, nullptr);
    ASSERT_EQ(hovered->BehaviourItems.At(0)->TargetItems.Count(), 1);
    EXPECT_EQ(hovered->BehaviourItems.At(0)->TargetItems.At(0)->TargetID, hoverID);
}

// The run: the pointer moved onto the button opens the panel (its content
// shows where the user put it), moved off closes it, and again; a button
// without the hover interaction opens nothing.
TEST_F(MainWindowHoverPanelTest, HoveringTheButtonOpensThePanelAndLeavingItClosesIt)
{
    // "Plain" gets no interaction. It is the counter-example and also the place the pointer goes
    // to when it leaves "Btn".
    OpenPage(TVellPlatform::MtWeb, QSize(800, 600), QSize(800, 600),
             Control("Btn", 380, 420) + Control("Plain", 100, 420) + Filler());
    auto* hover = dynamic_cast<TVellPopupPanelBase*>(
            Worker().RootGroup()->CreateNewCom(QStringLiteral("HoverPanel"), QPointF(500, 40), false, QString()));
    ASSERT_TRUE(hover && hover->Content());
    hover->Content()->SetBounds(240, 300, 200, 100);
    const QString hoverID = hover->ID();
    AddInteraction(*Com(QStringLiteral("Btn")), "atMouseHovered", hoverID,
                   RunTimeTest::MakeCommand(InteractiveCommands::Hover, {{"Value", 2}}));
    StartRun();
    QWindow* screen = window->windowHandle();
    // The moves go to the native window, so Qt itself works out which widget is under the pointer.
    // The pause gives the run time to react before the caller checks.
    const auto moveTo = [&](const QString& id, QPointF local) {
        QTest::mouseMove(screen, FormPointOfCom(*Com(id), local));
        Wait(400);
    };
    // The panel's content shown over the page, where the user put it.
    const auto shown = [&] {
        // The panel is looked up by its ID on each call, so the check does not rest on the pointer
        // taken before the run started.
        auto* panel = dynamic_cast<TVellPopupPanelBase*>(Com(hoverID));
        // Being opened is not enough: the content must also be visible along with its parents, and
        // still at the (240, 300) set above.
        return panel && panel->IsOpened() && panel->Content()->IsShow() && panel->Content()->Visible() &&
               panel->Content()->ParentedVisible() && panel->Content()->Position() == QPointF(240, 300);
    };
    const QString btn = QStringLiteral("Btn"), plain = QStringLiteral("Plain");
    moveTo(plain, {20, 20});
    EXPECT_FALSE(shown()) << "a button without the interaction opens nothing";
    // The second round shows that closing the panel leaves it able to open again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        moveTo(btn, {20, 20});
        EXPECT_TRUE(shown()) << "the pointer on the button opens the panel";
        // From (20, 20) to (30, 25) the pointer stays on the button, so this move must not count
        // as leaving it.
        moveTo(btn, {30, 25});
        EXPECT_TRUE(shown()) << "moving over the button keeps it open";
        if (round == 0)
            TestSupport::SaveImageForReview(window->grab().toImage(), "run_mode_hover_panel_open");
        moveTo(plain, {20, 20});
        EXPECT_FALSE(shown()) << "leaving the button closes it";
    }
    EndRun();
}

} // namespace
