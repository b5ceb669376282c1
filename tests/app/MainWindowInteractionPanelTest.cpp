// The Interactions tab of the real window on a page of thirty mixed
// components: the link road through the settings dialog, then the user's
// clicks and keys in the tab, each one step that the window's undo takes
// back.
#include "RealWindowFixture.h"

#include "common/ComponentRows.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UInteractiveEdits.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveData.h"
#include "ui/controls/UPopupPlacement.h"
#include "ui/props/FrameInteractivePanel.h"
#include "ui/props/UInteractiveComSelector.h"
#include "ui/props/UCmdParamFrame.h"
#include "ui/props/UPointPanel.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "MainWindowProbe.h"
#include "ReviewedImage.h"
#include "common/InteractionsRegistration.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWindow>

#include <cstdlib>
#include <string>
#include <utility>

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
    TFrame_InteractivePanel& Panel() const { return *TMainWindowProbe::PropWindow(*window)->InteractivePanel(); }
    TInteractiveEvent* Click(TVellComponent* com) const
    {
        return TInteractiveEdits::EntryOf(com, 0)->Data->GetEvent("atClick");
    }
    // Everything the tab shows lies inside its scrolled viewport: nothing is
    // cut off at the right edge or hidden under the vertical scroll bar.
    void ExpectTabFits() const
    {
        auto* scroll = Panel().findChild<QScrollArea*>("VertScrollBox1");
        ASSERT_NE(scroll, nullptr);
        QWidget* viewport = scroll->viewport();
        const QString where = QStringLiteral("tab %1 wide, viewport %2, content %3")
                                  .arg(Panel().width())
                                  .arg(viewport->width())
                                  .arg(scroll->widget()->width());
        EXPECT_LE(scroll->widget()->width(), viewport->width()) << where.toStdString();
        for (QWidget* child : scroll->widget()->findChildren<QWidget*>()) {
            if (!child->isVisibleTo(&Panel()) || child->width() <= 0)
                continue;
            const int right = child->mapTo(viewport, QPoint(child->width() - 1, 0)).x();
            EXPECT_LT(right, viewport->width()) << child->objectName().toStdString() << "; " << where.toStdString();
        }
    }
    // One notch of the wheel towards the user over a widget of the window.
    // Qt hands a wheel turn from the widget under the pointer to its parents
    // until one takes it, but only for turns that come from the system; a
    // turn made here is offered along the same chain by hand.
    static void TurnWheelAt(QWidget* under, QPoint at)
    {
        for (QWidget* w = under; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            QWheelEvent wheel(at, w->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
            wheel.ignore();
            if (QApplication::sendEvent(w, &wheel) && wheel.isAccepted())
                break;
            at = w->mapToParent(at);
        }
        QCoreApplication::processEvents();
    }
    // Drags a row of one of the tab's lists onto another row with the real
    // mouse, checking on the way that the line showing where the row goes
    // appears at the row under the pointer.
    void DragRow(QListWidget* list, int from, int to)
    {
        QWindow* handle = window->windowHandle();
        auto inWindow = [this, list](int row) {
            return list->viewport()->mapTo(window.get(), list->visualItemRect(list->item(row)).center());
        };
        const QPoint start = inWindow(from);
        const QPoint end = inWindow(to);
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        QTest::mouseMove(handle, start + QPoint(0, to > from ? 3 : -3));
        QTest::mouseMove(handle, (start + end) / 2);
        QTest::mouseMove(handle, end);
        auto* line = list->viewport()->findChild<QFrame*>("RowDropIndicator");
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        const QRect toRow = list->visualItemRect(list->item(to));
        EXPECT_LE(std::abs(line->geometry().center().y() - (to > from ? toRow.bottom() : toRow.top())), 2);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
        QCoreApplication::processEvents();
    }

    UPlotvaneOptionsTypes::TVellComPropPanelType savedTab;
    TMapEntity savedEvents;
    TMapEntity savedCommands;
};

TEST_F(MainWindowInteractionPanelTest, TheTabEditsTheClickedComponentsInteractions)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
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
    ExpectTabFits();
    // tests/data/shell/interaction_tab_move.png and interaction_tab_resize.png
    // were rendered here, at 1280 x 900, and checked by eye before they were
    // kept: the tab whole from its left edge to its right with its scroll bar
    // at the right, the three lists with their buttons, and the Move editor
    // (then the Resize editor with the top of its anchor grid) running on
    // beneath them to the Outline's title and no further.
    ExpectLooksAsReviewed(window->grab().toImage(), "interaction_tab_move");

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
    QToolButton* parallel = Panel().findChild<QToolButton*>("Btn_TargetParallel");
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
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Panel().TargetList()->count(), 2);
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    QCoreApplication::processEvents();
    move = Click(source)->BehaviourItems.At(0)->TargetItems.At(0)->CommandItems.At(0);
    EXPECT_NE(move->GetValue("ByX"), QVariant(150.0));

    // A Resize with its anchor picker.
    Panel().DoAddCommand("Resize");
    QCoreApplication::processEvents();
    ASSERT_NE(Panel().ParamFrame(), nullptr);
    ASSERT_NE(Panel().ParamFrame()->PointPanel(), nullptr);
    EXPECT_TRUE(Panel().ParamFrame()->PointPanel()->isVisible());
    ExpectTabFits();
    ExpectLooksAsReviewed(window->grab().toImage(), "interaction_tab_resize");
}

TEST_F(MainWindowInteractionPanelTest, RowsAreReorderedByDraggingThemWithTheMouse)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    const QList<TVellComponent*> page = FillMixedPage();
    TVellComponent* source = page.at(0);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, FormPointOfCom(*source, QPointF(8, 8)));
    QCoreApplication::processEvents();
    TInteractiveEntry* entry = TInteractiveEdits::EntryOf(source, 0);
    // Three targets, each with Move; the first gets Resize and Rotate too.
    const QStringList targetIDs = {page.at(10)->ID(), page.at(1)->ID(), page.at(3)->ID()};
    for (const QString& id : targetIDs)
        ASSERT_TRUE(window->CompleteInteractiveTarget(source, entry, id, QString(), QVariant()));
    Panel().TargetList()->setCurrentRow(0);
    Panel().DoAddCommand("Resize");
    Panel().DoAddCommand("Rotate");
    QCoreApplication::processEvents();
    ASSERT_TRUE(Panel().isVisible());
    ASSERT_EQ(Panel().TargetList()->count(), 3);
    ASSERT_EQ(Panel().CommandList()->count(), 3);
    auto targets = [this, source] {
        QStringList ids;
        for (const auto& target : Click(source)->BehaviourItems.At(0)->TargetItems.Items)
            ids << target->TargetID;
        return ids;
    };
    auto commands = [this, source] {
        QStringList names;
        for (const auto& command : Click(source)->BehaviourItems.At(0)->TargetItems.At(0)->CommandItems.Items)
            names << command->CmdName;
        return names;
    };
    ASSERT_EQ(commands(), (QStringList{"Move", "Resize", "Rotate"}));

    auto rows = [](QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    };
    const QStringList targetRows = rows(Panel().TargetList());

    // The last target dragged onto the first: the two trade places.
    int start = Steps();
    DragRow(Panel().TargetList(), 2, 0);
    EXPECT_EQ(targets(), (QStringList{targetIDs[2], targetIDs[1], targetIDs[0]}));
    EXPECT_EQ(Steps(), start + 1);
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(targets(), targetIDs);
    EXPECT_EQ(rows(Panel().TargetList()), targetRows);

    // The first command dragged onto the last moves behind it.
    Panel().TargetList()->setCurrentRow(0);
    start = Steps();
    DragRow(Panel().CommandList(), 0, 2);
    EXPECT_EQ(commands(), (QStringList{"Resize", "Rotate", "Move"}));
    EXPECT_EQ(Steps(), start + 1);
    auto titles = [](const QStringList& names) {
        QStringList texts;
        for (const QString& name : names)
            texts << TInteractiveCommandFactory::GetCommandTitle(name);
        return texts;
    };
    EXPECT_EQ(rows(Panel().CommandList()), titles({"Resize", "Rotate", "Move"}));
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(commands(), (QStringList{"Move", "Resize", "Rotate"}));
    EXPECT_EQ(rows(Panel().CommandList()), titles({"Move", "Resize", "Rotate"}));
    EXPECT_EQ(Steps(), start);
}

// At the window's usual size the command editor is longer than the room
// above the Outline: the tab scrolls within the property area, never under
// the Outline, and the wheel brings the Delay row into view where a real
// click and typing change it as one step.
TEST_F(MainWindowInteractionPanelTest, TheTabScrollsAboveTheOutlineToReachTheDelayRow)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    const QList<TVellComponent*> page = FillMixedPage();
    TVellComponent* source = page.at(0);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, FormPointOfCom(*source, QPointF(8, 8)));
    QCoreApplication::processEvents();
    TInteractiveEntry* entry = TInteractiveEdits::EntryOf(source, 0);
    ASSERT_TRUE(window->CompleteInteractiveTarget(source, entry, page.at(10)->ID(), QString(), QVariant()));
    QCoreApplication::processEvents();
    ASSERT_NE(Panel().ParamFrame(), nullptr);

    auto* scroll = Panel().findChild<QScrollArea*>("VertScrollBox1");
    ASSERT_NE(scroll, nullptr);
    auto inWindow = [this](const QWidget* widget) {
        return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
    };
    const int outlineTop = inWindow(window->findChild<QWidget*>(QStringLiteral("Lay_Outline"))).top();
    const QRect viewport = inWindow(scroll->viewport());
    ASSERT_TRUE(window->findChild<QWidget*>(QStringLiteral("Lay_Outline"))->isVisible());
    EXPECT_LE(viewport.bottom(), outlineTop) << "the tab ends above the Outline";
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible()) << "the tab is longer than its room";
    auto* delay = Panel().ParamFrame()->findChild<QDoubleSpinBox*>("Spn_delay");
    ASSERT_NE(delay, nullptr);
    EXPECT_GT(inWindow(delay).bottom(), viewport.bottom()) << "the Delay row starts out of view";

    // The wheel turned over the tab's Triggers heading scrolls the tab.
    const QPoint over = inWindow(Panel().EventList()).topLeft() + QPoint(40, -10);
    for (int turn = 0; turn < 30 && !viewport.contains(inWindow(delay)); ++turn) {
        QWidget* under = window->childAt(over);
        ASSERT_NE(under, nullptr);
        ASSERT_TRUE(scroll->isAncestorOf(under)) << "the heading is part of the tab";
        TurnWheelAt(under, under->mapFrom(window.get(), over));
    }
    ASSERT_TRUE(viewport.contains(inWindow(delay))) << "the wheel brought the Delay row into view";
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);

    // What the pointer finds there is the Delay box itself.
    const QPoint centre = inWindow(delay).center();
    QWidget* hit = window->childAt(centre);
    ASSERT_TRUE(hit == delay || delay->isAncestorOf(hit));
    const int start = Steps();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, centre);
    QTest::keyClick(delay, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(delay, "350");
    TInteractiveCommand* move = Click(source)->BehaviourItems.At(0)->TargetItems.At(0)->CommandItems.At(0);
    EXPECT_EQ(move->GetValue("Delay").toDouble(), 350.0);
    EXPECT_EQ(Steps(), start + 1) << "one step for the typed number";
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    QCoreApplication::processEvents();
    move = Click(source)->BehaviourItems.At(0)->TargetItems.At(0)->CommandItems.At(0);
    EXPECT_NE(move->GetValue("Delay").toDouble(), 350.0);
}

// The target picker on a window that fills its screen: it opens beside the
// targets' "+", whole on that screen, and one click on a row picks that
// component, as does Return on the row chosen with the arrow keys.
TEST_F(MainWindowInteractionPanelTest, TheTargetPickerOpensOnTheScreenAndPicksWithOneClickOrReturn)
{
    const QRect screen = PopupPlacement::ScreenArea(window.get());
    window->setGeometry(screen);
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    const QList<TVellComponent*> page = FillMixedPage(12);
    ASSERT_EQ(page.size(), 12);
    TVellComponent* source = page.at(0);
    window->PageWorker()->RootGroup()->SelNone(false);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, FormPointOfCom(*source, QPointF(8, 8)));
    QCoreApplication::processEvents();
    ASSERT_EQ(window->PageWorker()->RootGroup()->SelItems(), QList<TVellComponent*>({source}));
    QToolButton* plus = Panel().findChild<QToolButton*>(QStringLiteral("Btn_Add_Target"));
    ASSERT_TRUE(plus && plus->isVisible());

    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Return" : "click");
        QTest::mouseClick(plus, Qt::LeftButton);
        TInteractiveComSelector* picker = Panel().TargetPicker();
        ASSERT_TRUE(picker && picker->isVisible());
        const QRect placed = picker->geometry();
        const QRect opener(plus->mapToGlobal(QPoint(0, 0)), plus->size());
        const auto text = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
        };
        EXPECT_TRUE(screen.contains(placed)) << text(placed) << " on " << text(screen) << " beside " << text(opener)
                                             << " of a window at " << text(window->geometry());
        EXPECT_TRUE(placed.bottom() + 1 == opener.top() || placed.top() == opener.bottom() + 1)
                << "it touches the button";
        EXPECT_TRUE(placed.left() <= opener.right() && placed.right() >= opener.left()) << "beside the button";

        TVellComponent* target = page.at(byKey ? 4 : 2);
        TComponentTreeView* tree = picker->Tree();
        QTreeWidgetItem* row = TestSupport::ComponentRow(*tree, target);
        ASSERT_NE(row, nullptr);
        if (byKey) {
            for (int i = 0; i < 40 && tree->currentItem() != row; ++i)
                QTest::keyClick(tree, Qt::Key_Down);
            ASSERT_EQ(tree->currentItem(), row);
            QTest::keyClick(tree, Qt::Key_Return);
        } else {
            tree->scrollToItem(row);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(picker->isVisible());
        ASSERT_EQ(Panel().TargetList()->count(), byKey ? 2 : 1);
        const TInteractiveTarget* added = Click(source)->BehaviourItems.At(0)->TargetItems.At(byKey ? 1 : 0);
        EXPECT_EQ(added->TargetID, target->ID());
    }
}

// Two Buttons of one name on the page: the picker's rows and the target
// rows tell them apart by where they sit. Cancel in the "Select" dialog,
// after another command was chosen there, leaves the interactions, the
// history and the remembered choice as they were.
TEST_F(MainWindowInteractionPanelTest, SameNamedTargetsAreToldApartAndCancelChangesNothing)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellComponent* source = window->InsertComAtContentPoint(QStringLiteral("Shape"), QPointF(20, 20));
    TVellComponent* first = window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(40, 200));
    TVellComponent* second = window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(200, 320));
    ASSERT_TRUE(source && first && second);
    ASSERT_EQ(first->Caption(), second->Caption());
    window->PageWorker()->RootGroup()->SelNone(false);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, FormPointOfCom(*source, QPointF(8, 8)));
    QCoreApplication::processEvents();
    ASSERT_EQ(window->PageWorker()->RootGroup()->SelItems(), QList<TVellComponent*>({source}));
    QToolButton* plus = Panel().findChild<QToolButton*>(QStringLiteral("Btn_Add_Target"));
    ASSERT_TRUE(plus && plus->isVisible());
    auto pick = [&](TVellComponent* target) -> std::pair<QString, QString> {
        QTest::mouseClick(plus, Qt::LeftButton);
        TInteractiveComSelector* picker = Panel().TargetPicker();
        EXPECT_TRUE(picker && picker->isVisible());
        if (!picker)
            return {};
        TComponentTreeView* tree = picker->Tree();
        const std::pair<QString, QString> texts = {TestSupport::ComponentRow(*tree, first)->text(0), TestSupport::ComponentRow(*tree, second)->text(0)};
        QTreeWidgetItem* row = TestSupport::ComponentRow(*tree, target);
        tree->scrollToItem(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
        QCoreApplication::processEvents();
        return texts;
    };

    // The dialog answered as the user does: another command, then Cancel.
    bool cancelled = false;
    window->SetDialogRunner([&](QDialog& dialog) {
        dialog.show();
        auto* commands = dialog.findChild<QListWidget*>(QStringLiteral("Lst_Command"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QPushButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        EXPECT_TRUE(cancel && cancel->isVisible());
        if (!cancel || !commands || commands->count() < 2) {
            dialog.reject();
            return dialog.result();
        }
        const int other = commands->currentRow() == 1 ? 0 : 1;
        QTest::mouseClick(commands->viewport(), Qt::LeftButton, {},
                          commands->visualItemRect(commands->item(other)).center());
        EXPECT_EQ(commands->currentRow(), other);
        QTest::mouseClick(cancel, Qt::LeftButton);
        cancelled = dialog.result() == QDialog::Rejected && dialog.isHidden();
        return dialog.result();
    });
    const int steps = Steps();
    const auto [firstRow, secondRow] = pick(first);
    EXPECT_TRUE(cancelled);
    EXPECT_NE(firstRow, secondRow);
    EXPECT_TRUE(firstRow.startsWith(first->Caption()) && secondRow.startsWith(first->Caption()))
            << firstRow.toStdString() << " | " << secondRow.toStdString();
    EXPECT_EQ(Panel().TargetList()->count(), 0);
    EXPECT_EQ(Steps(), steps) << "nothing recorded";
    EXPECT_EQ(TInteractiveEdits::EntryOf(source, 0)->Data->GetEvent("atClick"), nullptr);
    EXPECT_EQ(AppOption()->Worker()->InteractiveCmdName.Get("_Default_"), QStringLiteral("Move"));

    // Both picked with OK: their target rows differ as well.
    AnswerDialogsWithOk(*window);
    pick(first);
    pick(second);
    QListWidget* targets = Panel().TargetList();
    ASSERT_EQ(targets->count(), 2);
    EXPECT_NE(targets->item(0)->text(), targets->item(1)->text());
    EXPECT_EQ(targets->item(0)->text(), firstRow);
    EXPECT_EQ(targets->item(1)->text(), secondRow);
}

// After a target is picked and the "Select" dialog is answered with its OK
// button, the keyboard focus is back where the pick began, on the panel's
// "+", not on the window's first control (the account button).
TEST_F(MainWindowInteractionPanelTest, TheFocusReturnsWhereThePickBeganAfterTheSelectDialog)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    const QList<TVellComponent*> page = FillMixedPage(8);
    TVellComponent* source = page.at(0);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->PageWorker()->RootGroup()->SelNone(false);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, FormPointOfCom(*source, QPointF(8, 8)));
    QCoreApplication::processEvents();
    ASSERT_EQ(window->PageWorker()->RootGroup()->SelItems(), QList<TVellComponent*>({source}));

    // The dialog shows as a window of its own and is closed with a click on OK.
    window->SetDialogRunner([&](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        EXPECT_NE(ok, nullptr);
        if (ok)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            dialog.reject();
        return dialog.result();
    });
    QToolButton* plus = Panel().findChild<QToolButton*>(QStringLiteral("Btn_Add_Target"));
    ASSERT_TRUE(plus && plus->isVisible());
    QTest::mouseClick(plus, Qt::LeftButton);
    TInteractiveComSelector* picker = Panel().TargetPicker();
    ASSERT_TRUE(picker && picker->isVisible());
    TComponentTreeView* tree = picker->Tree();
    QTreeWidgetItem* row = TestSupport::ComponentRow(*tree, page.at(3));
    ASSERT_NE(row, nullptr);
    tree->scrollToItem(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QCoreApplication::processEvents();
    ASSERT_EQ(Panel().TargetList()->count(), 1) << "the target was added";
    QWidget* after = QApplication::focusWidget();
    EXPECT_EQ(after, plus) << (after ? after->objectName().toStdString() + " " + after->metaObject()->className()
                                     : std::string("nothing"));
}

// A component chosen on the canvas while the Page links tab shows, then the
// Interactions tab: the tab edits that component, not the one it showed
// before, and a target added there goes to the chosen component.
TEST_F(MainWindowInteractionPanelTest, TheTabFollowsASelectionMadeWhileAnotherTabShowed)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellComponent* button = window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(40, 40));
    TVellComponent* image = window->InsertComAtContentPoint(QStringLiteral("Image"), QPointF(300, 40));
    TVellComponent* panel = window->InsertComAtContentPoint(QStringLiteral("Panel"), QPointF(40, 300));
    ASSERT_TRUE(button && image && panel);
    auto* tabs = TMainWindowProbe::PropWindow(*window)->findChild<QTabBar*>(QStringLiteral("PropSwitchBar"));
    ASSERT_NE(tabs, nullptr);
    auto clickCom = [this](TVellComponent* com) {
        window->PageWorker()->RootGroup()->SelNone(false);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, FormPointOfCom(*com, QPointF(8, 8)));
        QCoreApplication::processEvents();
        ASSERT_EQ(window->PageWorker()->RootGroup()->SelItems(), QList<TVellComponent*>({com}));
    };
    auto clickTab = [tabs](UPlotvaneOptionsTypes::TVellComPropPanelType tab) {
        const int index = int(tab);
        ASSERT_TRUE(tabs->isTabVisible(index));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(tabs->currentIndex(), index);
    };

    clickCom(button);
    ASSERT_EQ(Panel().CurrentCom(), button);
    clickTab(UPlotvaneOptionsTypes::TVellComPropPanelType::PtLink);
    clickCom(image);
    clickTab(UPlotvaneOptionsTypes::TVellComPropPanelType::PtInteraction);
    EXPECT_EQ(Panel().CurrentCom(), image);

    AnswerDialogsWithOk(*window);
    QToolButton* plus = Panel().findChild<QToolButton*>(QStringLiteral("Btn_Add_Target"));
    ASSERT_TRUE(plus && plus->isVisible());
    QTest::mouseClick(plus, Qt::LeftButton);
    TInteractiveComSelector* picker = Panel().TargetPicker();
    ASSERT_TRUE(picker && picker->isVisible());
    TComponentTreeView* tree = picker->Tree();
    QTreeWidgetItem* row = TestSupport::ComponentRow(*tree, panel);
    ASSERT_NE(row, nullptr);
    tree->scrollToItem(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
    QCoreApplication::processEvents();

    ASSERT_NE(Click(image), nullptr) << "the click of the chosen image got the target";
    EXPECT_EQ(Click(image)->BehaviourItems.At(0)->TargetItems.At(0)->TargetID, panel->ID());
    EXPECT_EQ(Click(button), nullptr) << "the button shown before is left alone";
    EXPECT_EQ(Panel().CurrentCom(), image);
    EXPECT_EQ(Panel().TargetList()->count(), 1);
}

} // namespace
