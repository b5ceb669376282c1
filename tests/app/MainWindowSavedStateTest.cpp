// Whatever makes an edit, the project counts as unsaved exactly while it
// holds something the file does not: each source of edits runs the same
// sequence through the real main window (edit, undo back, save, a refresh
// that changes nothing, reopen) on a page of many components.
#include "RealWindowFixture.h"

#include "base/options/UPlotvaneOptions.h"
#include "ui/editor/UPageScrollViewEditing.h"
#include "ui/editor/UPageAssist.h"
#include "ui/editor/UPageLinkBars.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "common/AssistToolbarItems.h"
#include "ui/editor/UAssistToolbar.h"
#include "ui/editor/UAutoFitManager.h"
#include "ui/editor/UEditInputer.h"
#include "ui/editor/UScrollViewController.h"
#include "ui/editor/UVellLinkDragButtonBar.h"
#include "ui/editor/UVellLinkDragManager.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellTextInputer.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "ui/panels/FrameTrashDisplay.h"
#include "ui/panels/UVellOutlineItem.h"
#include "ui/panels/UVellOutlineView.h"
#include "ui/panels/UVellTreeViewItem.h"
#include "ui/props/FramePageProperty.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "ui/controls/TQxSpinBox.h"
#include "app/FormTextSearchAndReplace.h"
#include "app/UMainEditingTools.h"

#include "MainWindowProbe.h"
#include "ShellTestSupport.h"
#include "common/InteractionsRegistration.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItemIterator>
#include <QTest>

#include <functional>
#include <sstream>

namespace {

// Drives a table of edit sources through the main window, each row giving an edit, a function that
// renders the changed part as text, and flags for what to expect of the history. The fixture's
// constructor builds a project, saves it, closes it and opens it again, so each test starts from
// what the file holds. RunSequence then compares the rendered text before and after the edit,
// undo, redo and reopening, next to the caption and tree marks. Pages and components are looked up
// by stored ID every time, because reopening replaces the objects. Further tests reuse the same
// fixture and rows to check that run mode refuses changes and that saving from inside a property
// field leaves nothing pending.
class MainWindowSavedStateTest;

// A source of edits: how it edits, and the part of the project it changes
// as text, so that the sequence can tell the edit took, went and came back.
struct TEditSource {
    const char* Name;
    std::function<void(MainWindowSavedStateTest&)> Edit;
    // Must give the same text for the same content, since the sequence compares it for equality
    // across undo, redo and reopening, and must not mark the project itself.
    std::function<QString(MainWindowSavedStateTest&)> State;
    // Undo takes it back; the others are kept out of the history.
    bool Recorded;
    // A change kept out of the history leaves the page's components as they
    // were, unless it is a value a component stores (a scroll position).
    bool KeepsComponents = true;
    // What the project holds before the sequence starts (then saved).
    std::function<void(MainWindowSavedStateTest&)> Prepare = {};
};

// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const TEditSource& source, std::ostream* out)
{
    *out << source.Name;
}

class MainWindowSavedStateTest : public TRealWindowTest, public ::testing::WithParamInterface<TEditSource> {
public:
    using TRealWindowTest::alerts;
    using TRealWindowTest::Tree;
    using TRealWindowTest::window;

    MainWindowSavedStateTest() : TRealWindowTest(QSize(1200, 800))
    {
        // The interactions and the property tab are set up before MakeProject so that the project
        // is built and opened under them. MakeProject is a separate void method because the ASSERT
        // macros return from the function they are in, which a constructor does not allow; a fatal
        // failure there makes GoogleTest skip the test body.
        RegisterInteractions();
        // The option outlives the fixture, so its old value is kept here and put back in the
        // destructor; otherwise the choice would leak into later tests.
        savedTab = AppOption()->Properties()->ComPropertiesShow;
        AppOption()->Properties()->ComPropertiesShow = UPlotvaneOptionsTypes::TVellComPropPanelType::PtProperty;
        MakeProject();
    }
    ~MainWindowSavedStateTest() override
    {
        // The base class would destroy the window only after this body, so it is released here
        // first, while the option and the registered interactions are still in place.
        window.reset();
        AppOption()->Properties()->ComPropertiesShow = savedTab;
        UnregisterInteractions();
    }

    // A saved project: the page "Home" holding the fixture's borders and
    // group and a grid of buttons, labels, icons and tabs, then the pages
    // "Two" and "Three"; opened again from the file.
    void MakeProject()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellPage* home = document.AddPage(document.MainModule(), "Home");
        ASSERT_NE(home, nullptr);
        Ids["Home"] = home->ID();
        LoadFixturePage(*home);
        for (const char* title : {"Two", "Three"})
            Ids[title] = document.AddPage(document.MainModule(), title)->ID();
        // The pages were added straight to the document, so the tree is loaded again before Show
        // looks for them there.
        Tree()->LoadProject(true);
        Show("Home");
        const char* kinds[] = {"Button", "Label", "Icon", "Button", "Label", "Tab", "Button", "Label", "Icon"};
        int index = 0;
        for (const char* kind : kinds) {
            // Three columns 130 apart and rows 90 apart: index 5, the Tab, goes to x = 20 + 2 *
            // 130 = 280 and y = 300 + 1 * 90 = 390.
            const QPointF at(20 + (index % 3) * 130, 300 + (index / 3) * 90);
            TVellComponent* com = window->InsertComAtContentPoint(QString::fromLatin1(kind), at);
            ASSERT_NE(com, nullptr) << kind;
            // The role is the kind followed by its index in the list, which gives Button0, Label1,
            // Icon2, Button3, Label4, Tab5, Button6, Label7 and Icon8. Reordering the kinds
            // renames the roles that the table of sources uses.
            Roles[QStringLiteral("%1%2").arg(QString::fromLatin1(kind)).arg(index)] = com->ID();
            ++index;
        }
        // Beside the borders, each clear of the others: a content panel
        // (its own quick-action bar) and a scroll view holding a label, its
        // content three times its height so that it can scroll.
        TVellComponent* panel = window->InsertComAtContentPoint(QStringLiteral("ContentPanel"), QPointF(360, 180));
        ASSERT_NE(panel, nullptr);
        panel->SetBounds(360, 180, 110, 100);
        Roles["ContentPanel"] = panel->ID();
        auto* view = dynamic_cast<TVellScrollView*>(window->InsertComAtContentPoint(QStringLiteral("ScrollView"), QPointF(360, 290)));
        ASSERT_NE(view, nullptr);
        view->SetBounds(360, 290, 110, 90);
        Roles["ScrollView"] = view->ID();
        // Insertion goes into the group being edited, so the view's content is entered first;
        // otherwise the label would land on the page instead of in the view.
        Worker().EditGroup(view->ContentPanel(), false, view);
        ASSERT_NE(window->InsertComAtContentPoint(QStringLiteral("Label"), QPointF(view->X() + 5, view->Y() + 5)), nullptr);
        Worker().EndEditGroup(view->ContentPanel(), false, false);
        // With the bounds set above, the content becomes 110 wide and 270 high inside a view 90
        // high, which leaves room for the thumb drag.
        view->ContentPanel()->SetSize(QSizeF(view->Width(), view->Height() * 3));
        ASSERT_GE(Worker().RootGroup()->Items().size(), 12);
        saveDialog.Answer = folder + "/Sources";
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        file = folder + "/Sources.vd";
        // Closing and reopening gives every test objects read from the file and a history without
        // the building steps; the unrecorded sources later rely on undo being disabled at the
        // start.
        ASSERT_TRUE(window->CloseProject(false));
        Reopen();
        ASSERT_TRUE(alerts.Messages.isEmpty());
    }

    // Needs file to be set already. Page and component pointers taken before this call must not be
    // used after it; look them up again with Page() and Com().
    void Reopen()
    {
        openDialog.Answer = file;
        window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
        ASSERT_NE(Tree(), nullptr);
        Show("Home");
    }

    TVellPage* Page(const QString& title) const
    {
        return window->ProjectManager()->Document()->FindPageByID(Ids.value(title));
    }
    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    Fmx::TControlHost& Host() const { return *window->WorkScrollArea()->Host(); }
    TVellComponent* Com(const QString& role) const
    {
        // A role missing from Roles is taken as the ID itself, which is how "G1" from the fixture
        // page is found while "Button3" goes through the map. The search starts at the root group
        // of the open page, so that page has to be shown first.
        return Worker().RootGroup()->GetComByID(Roles.value(role, role), true);
    }
    void Show(const QString& title)
    {
        Tree()->OpenPage(Page(title));
        ASSERT_EQ(Worker().CurrentPage(), Page(title));
    }
    void Select(const QString& role)
    {
        // Works on the active group only, so the component has to belong to the group being
        // edited. The events are processed at the end so that what follows the selection is up to
        // date before a gesture uses it.
        TVellGroup* group = Worker().ActiveGroup();
        group->SelNone(false);
        group->AddToSelection(Com(role));
        Worker().UpdateSelection();
        QCoreApplication::processEvents();
    }
    bool Unsaved() const { return window->isWindowModified(); }

    // ---- What the sources change.
    QString HomeXml() const
    {
        // Components being edited live in the page worker, so they are written to the page's
        // stored data before it is read. Without this the text would miss the latest edit. Home
        // has to be the open page for that, which is why edits that visit another page return to
        // it.
        Worker().Session().SavePageComsData(false);
        return RawText(Page("Home")->PageDocument()->ControlsData());
    }
    // Lists the top level of the main module only. Moving "Three" up turns "Home,Two,Three" into
    // "Home,Three,Two", and a node still listed but flagged as deleted gets "(deleted)" after its
    // title.
    QString TreeOrder() const
    {
        QStringList titles;
        for (TVellAbstractNode* node : window->ProjectManager()->Document()->MainModule()->NodeItems())
            titles << node->Title() + (node->IsDeleted() ? QStringLiteral("(deleted)") : QString());
        return titles.join(',');
    }
    // Joins both sides, as in "Home,Three | trash: Two", so that a page lost from one side without
    // arriving on the other shows up as a difference.
    QString Trash() const
    {
        QStringList titles;
        for (TVellAbstractNode* node : window->ProjectManager()->Document()->TrashModule()->NodeItems())
            titles << node->Title();
        return TreeOrder() + " | trash: " + titles.join(',');
    }
    QString Remark() const { return Page("Home")->PageDocument()->Remark(); }
    QString GuideLines() const
    {
        const std::optional<QList<TGuideLineValue>> lines = Page("Home")->PageDocument()->GuideLineValueList();
        QStringList text;
        // A page without a list counts as having no lines. The horizontal line at 140 that the
        // GuideLine source adds reads as "1:140".
        for (const TGuideLineValue& line : lines.value_or(QList<TGuideLineValue>{}))
            text << QStringLiteral("%1:%2").arg(line.IsHori).arg(line.Value);
        return text.join(',');
    }

    // ---- The sources' gestures.
    void Drag(const QString& role, const QPointF& offset)
    {
        const QPointF from = Com(role)->AbsoluteRect().center();
        const Fmx::TShiftState held(Fmx::TShiftStateFlag::Left);
        // A full click comes first, so the drag starts on a component that has already been
        // clicked. The second press then moves in two steps: an offset of (30, 20) passes through
        // (15, 10) before it reaches the end.
        Host().HandleMouseDown(Fmx::TMouseButton::Left, held, from);
        Host().HandleMouseUp(Fmx::TMouseButton::Left, {}, from);
        Host().HandleMouseDown(Fmx::TMouseButton::Left, held, from);
        Host().HandleMouseMove(held, from + offset / 2);
        Host().HandleMouseMove(held, from + offset);
        Host().HandleMouseUp(Fmx::TMouseButton::Left, {}, from + offset);
    }
    // Returns null both when no panel has a row of that name and when the row's editor is not a
    // spin box. The first panel with such a row decides.
    TQxSpinBox* PropertyBox(const QString& propName) const
    {
        for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels())
            if (TPropLayout* row = panel->FindRow(propName))
                return dynamic_cast<TQxSpinBox*>(row->Editor());
        return nullptr;
    }
    QWidget* PropertyEditor(const QString& propName) const
    {
        for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels())
            if (TPropLayout* row = panel->FindRow(propName))
                return row->Editor();
        return nullptr;
    }
    void TypeIntoProperty(const QString& propName, const QString& text)
    {
        TQxSpinBox* box = PropertyBox(propName);
        ASSERT_NE(box, nullptr) << qPrintable(propName);
        // Selecting the old text makes the typed text replace it; otherwise the digits would be
        // added to the number already there.
        box->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    void TypeInPlace(const QString& role, const QString& text)
    {
        Select(role);
        // The F2 key is sent to the page host, which needs the focus before it can open the text
        // editor for the selected component.
        Host().setFocus();
        QTest::keyClick(&Host(), Qt::Key_F2);
        TVellTextInputer* editor = TMainWindowProbe::EditingTools(*window)->TextInputer();
        ASSERT_TRUE(editor && editor->IsOpen());
        editor->Edit()->selectAll();
        QTest::keyClicks(editor->Edit(), text);
        QTest::keyClick(editor->Edit(), Qt::Key_Return);
    }
    void DragLinkTo(const QString& role, const QString& pageTitle)
    {
        Select(role);
        const auto& bars = Worker().LinkBars().LinkDragButtonbarList();
        ASSERT_FALSE(bars.isEmpty());
        TVellLinkDragButton& point = bars.first()->DragBtn();
        const QPointF at = point.LocalToAbsolute(point.LocalRect().center());
        // The pointer is moved onto the link point before the button goes down on it, as a real
        // mouse would arrive there.
        Host().HandleMouseMove({}, at);
        Host().HandleMouseDown(Fmx::TMouseButton::Left, {}, at);
        TVellLinkDragManager& links = *TMainWindowProbe::LinkDragManager(*window);
        ASSERT_TRUE(links.IsDragging());
        TVellTreeViewItem* item = Tree()->FindTreeViewItem(Page(pageTitle));
        // The drop point is given in window coordinates, because once the drag has begun its
        // events go to the link manager's sniffer host and no longer to the page host.
        const QPointF over(Tree()->viewport()->mapTo(window.get(), Tree()->visualItemRect(item).center()));
        links.SnifferHost()->HandleMouseMove({}, over);
        links.SnifferHost()->HandleMouseUp(Fmx::TMouseButton::Left, {}, over);
    }
    // A real click on the component, then on its quick-action bar's button.
    void ClickAssistButton(const QString& role, TVellComAssistActionKind kind)
    {
        Worker().ActiveGroup()->SelNone(false);
        // The click lands 20 pixels in from the top left corner, and the selection check below
        // confirms that it hit this component and nothing else.
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, Com(role)->AbsoluteRect().topLeft().toPoint() + QPoint(20, 20));
        QCoreApplication::processEvents();
        ASSERT_EQ(Worker().ActiveGroup()->SelItems(), QList<TVellComponent*>{Com(role)});
        TAssistToolbar* bar = window->WorkScrollArea()->AssistToolbar();
        // A missing toolbar gives a null button, so the assertion below reports it instead of the
        // click crashing.
        QWidget* button = bar ? TestSupport::AssistItem(*bar, kind) : nullptr;
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    TVellScrollView* ScrollView() const { return dynamic_cast<TVellScrollView*>(Com("ScrollView")); }
    QString ScrollPosition() const
    {
        const QPointF at = ScrollView()->ContentPanel()->ScrollPosition();
        return QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
    }
    // The view's content is entered (as the view's double click will once
    // it passes the editing on), its scroll bar's thumb dragged down with the
    // mouse, and the content left again.
    void DragScrollViewThumb(int pixels)
    {
        TVellScrollView* view = ScrollView();
        ASSERT_NE(view, nullptr);
        Worker().EditGroup(view->ContentPanel(), false, view);
        QCoreApplication::processEvents();
        // The controller is asked for only after the content has been entered, and the assertion
        // checks that it is shown and has a vertical bar before the thumb's position is used.
        TScrollViewController* controller = Worker().ScrollViewEditing().ScrollViewController();
        ASSERT_TRUE(controller && controller->Visible() && controller->HasVScrollBar());
        const QPoint from = controller->LocalToAbsolute(controller->VThumbRect().center()).toPoint();
        QTest::mousePress(&Host(), Qt::LeftButton, {}, from);
        // The drag goes in two moves, so 30 pixels pass through 15 first, and the release repeats
        // the last position so that it adds no movement.
        QTest::mouseMove(&Host(), from + QPoint(0, pixels / 2));
        QTest::mouseMove(&Host(), from + QPoint(0, pixels));
        QTest::mouseRelease(&Host(), Qt::LeftButton, {}, from + QPoint(0, pixels));
        QCoreApplication::processEvents();
        Worker().EndEditGroup(view->ContentPanel(), false, false);
        QCoreApplication::processEvents();
    }
    void SelectPageInTree(const QString& title)
    {
        TVellTreeViewItem* item = Tree()->FindTreeViewItem(Page(title));
        ASSERT_NE(item, nullptr);
        // The row is scrolled into view first, because the click uses the row's rectangle within
        // the viewport and would miss a row outside it.
        Tree()->scrollToItem(item);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(item).center());
        QCoreApplication::processEvents();
    }

    // Whether any row of the page tree shows the modified mark.
    bool TreeShowsModified() const
    {
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it)
            if (static_cast<TVellTreeViewItem*>(*it)->IsModifiedMarkShown())
                return true;
        return false;
    }
    TFrame_TrashDisplay& TrashStrip() const
    {
        return *static_cast<TFrame_TrashDisplay*>(window->ProjectManager()->TrashDisplay());
    }
    void TrashPage(const QString& title)
    {
        SelectPageInTree(title);
        // The Yes answer is cleared again after the deletion, so that it cannot answer a later
        // question that the test does not expect.
        alerts.MessageAnswers = {mrYes};
        Tree()->DeleteItem();
        alerts.MessageAnswers.clear();
        Show("Home");
    }
    // The trash strip's first row chosen, then its menu command.
    void TrashCommand(const char* name, std::function<QString()> target = {})
    {
        TFrame_TrashDisplay& trash = TrashStrip();
        trash.DisplayTrash();
        trash.RefreshTrash();
        // An empty trash stops here. Sources that use this need a Prepare step that has put a page
        // into the trash.
        ASSERT_GT(trash.Lst_Trash->count(), 0);
        trash.Lst_Trash->setCurrentRow(0);
        trash.SetTargetChooser(std::move(target));
        alerts.MessageAnswers = {mrYes};
        // The command is found by object name among the menu's actions and triggered directly,
        // without opening the menu. A name that matches none triggers nothing, and the sequence
        // then fails at its check that the edit took.
        for (QAction* action : trash.Popup_Trash->actions())
            if (action->objectName() == QLatin1String(name))
                action->trigger();
        alerts.MessageAnswers.clear();
    }
    // The run command, and Esc typed on the page area, as a user starts and
    // ends a run; each may wait for the interactions under way to stop.
    void StartRun()
    {
        window->Action("Act_Preview")->trigger();
        // IsHeld() is static, so it is asked of the class and not of a document. The wait lasts up
        // to 30 seconds; a timeout is recorded as a failure but does not stop the caller, which
        // has to check the state itself.
        EXPECT_TRUE(QTest::qWaitFor([] { return TVellAbstractDocument::IsHeld(); }, 30000));
    }
    void EndRun()
    {
        window->activateWindow();
        QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([] { return !TVellAbstractDocument::IsHeld(); }, 30000));
    }
    // Each page in the tree shows the modified mark exactly when it is
    // modified; the titles of those that do not.
    QStringList TreeDisagreements() const
    {
        QStringList wrong;
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it) {
            auto* item = static_cast<TVellTreeViewItem*>(*it);
            auto* page = dynamic_cast<TVellPage*>(item->DataSource());
            // Catches errors in both directions, a changed page without its mark and a marked page
            // without a change. Rows that stand for something other than a page are skipped.
            if (page && item->IsModified() != page->IsModified())
                wrong << page->Title();
        }
        return wrong;
    }

    // What a refresh of the window does when nothing changed.
    void RefreshWithoutChange()
    {
        Select("Button0");
        Worker().updateAssistToolbar();
        Worker().Assist().RefreshAssistToolbar();
        Worker().RefreshSelectFrame();
        Worker().ActiveGroup()->SelNone(true);
        window->ActionListUpdate();
        // Leaving the page and coming back runs the page's closing and opening, which must not
        // count as an edit.
        Show("Two");
        Show("Home");
        QCoreApplication::processEvents();
    }

    // The one sequence every source runs.
    void RunSequence(const TEditSource& source)
    {
        PrepareSaved(source);
        ASSERT_FALSE(Unsaved()) << "the reopened project is clean";
        const QString before = source.State(*this);
        // Used only for sources outside the history, to show that the components stayed as they
        // were.
        const QString homeBefore = HomeXml();
        source.Edit(*this);
        QCoreApplication::processEvents();
        const QString edited = source.State(*this);
        // Fatal on purpose: if the edit did nothing, the comparisons after it would have nothing
        // to tell apart.
        ASSERT_NE(edited, before) << "the edit took";
        EXPECT_TRUE(Unsaved()) << "an edit marks the project";
        EXPECT_EQ(TreeDisagreements(), QStringList()) << "the page tree says what changed";
        if (source.Recorded) {
            // A single undo has to restore the earlier text, so each recorded source must make
            // exactly one step in the history.
            window->Action(QStringLiteral("Act_Undo"))->trigger();
            // Comparing as std::string lets GoogleTest print both texts readably when they differ.
            EXPECT_EQ(source.State(*this).toStdString(), before.toStdString());
            EXPECT_FALSE(Unsaved()) << "undo is back at the step the file holds";
            EXPECT_FALSE(Page("Home")->IsModified());
            window->Action(QStringLiteral("Act_Redo"))->trigger();
            EXPECT_EQ(source.State(*this).toStdString(), edited.toStdString());
            EXPECT_TRUE(Unsaved());
        } else {
            // Holds only because the history is empty when the sequence starts, so anything that
            // can be undone here would have come from this edit.
            EXPECT_FALSE(window->Action(QStringLiteral("Act_Undo"))->isEnabled()) << "kept out of the history";
            if (source.KeepsComponents)
                EXPECT_EQ(HomeXml().toStdString(), homeBefore.toStdString()) << "the page's components are untouched";
        }
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        EXPECT_FALSE(Unsaved()) << "saved";
        EXPECT_FALSE(TreeShowsModified());
        RefreshWithoutChange();
        EXPECT_FALSE(Unsaved()) << "a refresh that changes nothing marks nothing";
        // Taken after the refresh and before closing, as the reference for the reopened file. The
        // check that follows shows that reading the state does not mark the project either.
        const QString saved = source.State(*this);
        const QString homeSaved = HomeXml();
        EXPECT_FALSE(Unsaved());

        // If a save question did appear, No would let the close go on without saving; the loop
        // below is what turns that question into a failure. It goes through all messages of the
        // test, so confirmations from the edit itself are allowed by comparing the text.
        alerts.MessageAnswers = {mrNo};
        window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        alerts.MessageAnswers.clear();
        for (const TAlertMessageRequest& message : alerts.Messages)
            EXPECT_NE(message.Text, MessageText(TVellMessageID::msgMainSaveProjectQuery)) << "nothing was unsaved";
        Reopen();
        EXPECT_EQ(source.State(*this).toStdString(), saved.toStdString()) << "the file holds what was saved";
        EXPECT_EQ(HomeXml().toStdString(), homeSaved.toStdString());
        EXPECT_FALSE(Unsaved());
    }

    void PrepareSaved(const TEditSource& source)
    {
        // Without a Prepare step nothing is saved here, and the source starts from the project as
        // the constructor reopened it. With one, the save makes the prepared state the one that
        // undo and the marks are measured against.
        if (!source.Prepare)
            return;
        source.Prepare(*this);
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    }

    QString file;
    // Maps a page's title to its ID, as Roles maps a role to a component's ID. IDs are kept
    // instead of pointers because they still find the objects after the project is opened again.
    QMap<QString, QString> Ids;
    QMap<QString, QString> Roles;
    UPlotvaneOptionsTypes::TVellComPropPanelType savedTab{};
};

QString PageXmlState(MainWindowSavedStateTest& t)
{
    return t.HomeXml();
}

TAutoFitParams Dates()
{
    TAutoFitParams params;
    params.StringDataType = TAutoFitTextDataType::dtDates;
    params.AdditionalInfo = QStringLiteral("yyyy-MM-dd");
    params.TextLength = {10, 30};
    return params;
}

// The values are positional: name, edit, state, recorded, then optionally whether the components
// stay untouched and the step that prepares the project. An assertion failing inside an edit only
// leaves that lambda, and the sequence then stops where it checks that the text changed.
const TEditSource Sources[] = {
    {"CanvasDrag", [](MainWindowSavedStateTest& t) { t.Drag("G1", QPointF(30, 20)); }, PageXmlState, true},
    {"PropertyPanel",
     [](MainWindowSavedStateTest& t) {
         t.Select("Button3");
         // Button3 was inserted at x = 20, so 123 is a real change and not the value it already
         // had.
         t.TypeIntoProperty("X", "123");
     },
     PageXmlState, true},
    {"InPlaceText", [](MainWindowSavedStateTest& t) { t.TypeInPlace("Label1", "Edited in place"); }, PageXmlState,
     true},
    {"AssistToolbarTextSize",
     [](MainWindowSavedStateTest& t) {
         t.Select("Label4");
         t.window->Action("Act_SetComSizeLarge")->trigger();
     },
     PageXmlState, true},
    {"AutoFill",
     [](MainWindowSavedStateTest& t) {
         t.Select("Label7");
         // The manager is shared and not owned by the window, so it has to be pointed at this
         // test's page worker before it can fill the selection.
         TAutoFitManager::I().AttachPageWorker(&t.Worker());
         TAutoFitManager::I().DoAutoFitSelComs(Dates());
     },
     PageXmlState, true},
    {"LinkDrag", [](MainWindowSavedStateTest& t) { t.DragLinkTo("Button6", "Two"); }, PageXmlState, true},
    {"Outline",
     [](MainWindowSavedStateTest& t) {
         TOutlineTreeView* outline = t.window->findChild<QWidget*>(QStringLiteral("Lay_Outline"))->findChild<TOutlineTreeView*>();
         ASSERT_NE(outline, nullptr);
         QCoreApplication::processEvents();
         outline->ShownRows();
         TOutlineTreeItem* row = outline->RowOf(t.Com("Icon2"));
         ASSERT_NE(row, nullptr);
         outline->ToggleVisible(row);
     },
     PageXmlState, true},
    {"PageTreeMove",
     [](MainWindowSavedStateTest& t) {
         t.SelectPageInTree("Three");
         t.Tree()->MoveNodeUp();
     },
     [](MainWindowSavedStateTest& t) { return t.TreeOrder(); }, false},
    {"Trash",
     [](MainWindowSavedStateTest& t) {
         t.SelectPageInTree("Three");
         t.alerts.MessageAnswers = {mrYes};
         t.Tree()->DeleteItem();
         t.alerts.MessageAnswers.clear();
         t.Show("Home");
     },
     [](MainWindowSavedStateTest& t) { return t.Trash(); }, false},
    {"PageRemark",
     [](MainWindowSavedStateTest& t) {
         TFrame_PageProperty* frame = TMainWindowProbe::PropWindow(*t.window)->PagePropertyFrame();
         ASSERT_NE(frame, nullptr);
         // Clearing the selection leaves the page itself as the subject, which is when its remark
         // is edited.
         t.Worker().ActiveGroup()->SelNone(true);
         frame->RemarkEdit()->setPlainText("Checkout flow");
         // Setting the text from code does not leave the field the way a user would, so the remark
         // is committed by hand.
         frame->CommitRemark();
     },
     [](MainWindowSavedStateTest& t) { return t.Remark(); }, false},
    {"GuideLine",
     [](MainWindowSavedStateTest& t) {
         TGuideLineValue line;
         line.IsHori = true;
         line.Value = 140;
         t.window->WorkContainer()->AddGuideLine(line);
     },
     [](MainWindowSavedStateTest& t) { return t.GuideLines(); }, false},
    {"AssistButton",
     [](MainWindowSavedStateTest& t) { t.ClickAssistButton("ContentPanel", TVellComAssistActionKind::asAdd); },
     PageXmlState, true},
    {"ScrollPosition", [](MainWindowSavedStateTest& t) { t.DragScrollViewThumb(30); },
     [](MainWindowSavedStateTest& t) { return t.ScrollPosition(); }, false, false},
    {"EmptyTrash", [](MainWindowSavedStateTest& t) { t.TrashCommand("Mem_DeleteAll"); },
     [](MainWindowSavedStateTest& t) { return t.Trash(); }, false, true,
     [](MainWindowSavedStateTest& t) { t.TrashPage("Three"); }},
    {"DeleteFromTrash", [](MainWindowSavedStateTest& t) { t.TrashCommand("Mem_Delete"); },
     [](MainWindowSavedStateTest& t) { return t.Trash(); }, false, true,
     [](MainWindowSavedStateTest& t) { t.TrashPage("Three"); }},
    // Back at the top level, after the pages that stayed.
    {"RestoreFromTrash",
     [](MainWindowSavedStateTest& t) {
         // The chooser stands in for asking where the page should go. The ID is captured by value,
         // so the function does not depend on this lambda's locals.
         const QString main = t.window->ProjectManager()->Document()->MainModule()->ID();
         t.TrashCommand("Mem_MoveTo", [main] { return main; });
     },
     [](MainWindowSavedStateTest& t) { return t.Trash(); }, false, true,
     [](MainWindowSavedStateTest& t) { t.TrashPage("Two"); }},
    // The page "Home" is closed: its stored components take the new texts.
    {"ReplaceInClosedPage",
     [](MainWindowSavedStateTest& t) {
         // Opening "Two" closes "Home", so the replacement has to work on stored components
         // instead of live ones.
         t.Show("Two");
         t.window->SetDialogRunner([](QDialog& dialog) {
             // A cast to a reference throws if some other dialog is being run, so the wrong dialog
             // cannot pass unnoticed.
             auto& replace = dynamic_cast<TFrm_TextSearchAndReplace&>(dialog);
             replace.Edt_Find->setText(QStringLiteral("Label"));
             replace.Edt_Replace->setText(QStringLiteral("Tag"));
             replace.RadioButton_AllProject->setChecked(true);
             replace.Btn_Replace->click();
             return int(mrCancel);
         });
         t.window->ShowSearchReplace(true);
         // Back to "Home" before the state is read, since HomeXml first writes the components of
         // the open page.
         t.Show("Home");
     },
     PageXmlState, false, false},
};

TEST_P(MainWindowSavedStateTest, EditUndoSaveRefreshReopen)
{
    RunSequence(GetParam());
}

INSTANTIATE_TEST_SUITE_P(EverySource, MainWindowSavedStateTest, ::testing::ValuesIn(Sources),
                         [](const ::testing::TestParamInfo<TEditSource>& info) {
                             return std::string(info.param.Name);
                         });

// While run mode holds the project, every change kept out of the history is
// refused by the document before anything changes: the run leaves the
// project as the file holds it.
class MainWindowHeldProjectTest : public MainWindowSavedStateTest {};

TEST_P(MainWindowHeldProjectTest, RunModeChangesNothing)
{
    // The preparation and its save come before the run, because a held project would refuse them
    // as well.
    PrepareSaved(GetParam());
    ASSERT_FALSE(Unsaved());
    const QString before = GetParam().State(*this);
    const QString homeBefore = HomeXml();
    StartRun();
    // StartRun only records a timeout, so this stops the test if the project is not held; an edit
    // made then would prove nothing.
    ASSERT_TRUE(TVellAbstractDocument::IsHeld());
    GetParam().Edit(*this);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Unsaved());
    EXPECT_FALSE(TreeShowsModified());
    EndRun();
    ASSERT_FALSE(TVellAbstractDocument::IsHeld());
    // The state is compared only after the run has ended, and the marks are checked both during
    // the run and after it, so a change that is merely delayed until the end is caught too.
    EXPECT_EQ(GetParam().State(*this).toStdString(), before.toStdString()) << "nothing changed";
    EXPECT_EQ(HomeXml().toStdString(), homeBefore.toStdString());
    EXPECT_FALSE(Unsaved());
}

std::vector<TEditSource> UnrecordedSources()
{
    std::vector<TEditSource> rows;
    // Of the nine sources outside the history this keeps eight, leaving out ScrollPosition. The
    // name is turned into a std::string because comparing two char pointers would compare
    // addresses and not text.
    for (const TEditSource& source : Sources)
        if (!source.Recorded && std::string(source.Name) != "ScrollPosition")
            rows.push_back(source);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryUnrecordedChange, MainWindowHeldProjectTest, ::testing::ValuesIn(UnrecordedSources()),
                         [](const ::testing::TestParamInfo<TEditSource>& info) {
                             return std::string(info.param.Name);
                         });

// In run mode the page worker takes no edit: its commands show themselves
// off, and one run anyway changes, records and marks nothing.
TEST_F(MainWindowSavedStateTest, RunModeRefusesEveryEdit)
{
    // This is a TEST_F on a fixture that can also take parameters: it runs once, without a row, so
    // it must not call GetParam().
    const QString before = HomeXml();
    QAction* larger = window->Action("Act_SetComSizeLarge");
    Worker().SetRunMode(true);
    Select("Label1");
    EXPECT_FALSE(larger->isEnabled());
    // A disabled QAction ignores trigger(), so it is switched on by force to reach the command's
    // own refusal.
    larger->setEnabled(true);
    larger->trigger();
    EXPECT_FALSE(Worker().UndoManager()->CanUndo());
    EXPECT_FALSE(Page("Home")->IsModified());
    EXPECT_FALSE(Unsaved());
    EXPECT_EQ(HomeXml(), before);
    Worker().SetRunMode(false);
    // The counter-check: the same action on the same selection does edit once run mode is off, so
    // the refusals above came from run mode and not from a selection the command cannot change.
    window->ActionListUpdate();
    ASSERT_TRUE(larger->isEnabled());
    larger->trigger();
    EXPECT_TRUE(Worker().UndoManager()->CanUndo());
    EXPECT_TRUE(Unsaved());
    EXPECT_NE(HomeXml(), before);
}

} // namespace

// A value typed into the property panel and saved with Ctrl+S, by a user
// who never leaves the field: the first save leaves nothing unsaved, a
// second one has nothing to write, and the click that finally takes the
// keys elsewhere changes nothing either.
TEST_F(MainWindowSavedStateTest, CtrlSInThePropertyFieldLeavesNothingUnsaved)
{
    struct TCase {
        const char* Role;
        const char* Prop;
        const char* Typed;
        // When false, the text is still only in the field as Ctrl+S arrives, and the save itself
        // has to take it over.
        bool WithReturn;
    };
    // The cases run in one window, each on what the last one left, so every typed value differs
    // from the one before it in the same property: 123 then 131, Pay then Paid, Go then Went. A
    // repeated value would be no edit.
    for (const TCase& c : {TCase{"Button3", "X", "123", true}, TCase{"Button3", "X", "131", false},
                           TCase{"Button3", "Caption", "Pay", true}, TCase{"Button3", "Caption", "Paid", false},
                           TCase{"Label1", "Text", "Go", true}, TCase{"Label1", "Text", "Went", false}}) {
        SCOPED_TRACE(std::string(c.Role) + "." + c.Prop + (c.WithReturn ? " typed and Return" : " typed only"));
        Select(QString::fromLatin1(c.Role));
        QWidget* editor = PropertyEditor(QString::fromLatin1(c.Prop));
        ASSERT_NE(editor, nullptr);
        // The row's editor may contain a line edit, as a spin box does, or be one itself; both
        // forms are accepted.
        auto* field = editor->findChild<QLineEdit*>() ? editor->findChild<QLineEdit*>() : qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, c.Typed);
        if (c.WithReturn)
            QTest::keyClick(field, Qt::Key_Return);
        // Return may have moved the focus, so the shortcut goes to whichever widget has the keys
        // now, as it would for a user, and to the field if none has.
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : field;
        QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
        // Read from the component and not from the field, which shows the typed text whether or
        // not it was taken over.
        const QString held = Com(QString::fromLatin1(c.Role))->GetComponentPropValue(QString::fromLatin1(c.Prop)).toString();
        EXPECT_EQ(held, QString::fromLatin1(c.Typed));
        EXPECT_FALSE(Unsaved()) << "the first save wrote everything";
        EXPECT_FALSE(TreeShowsModified());

        // The user clicks another component: the keys leave the field.
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, Com("Label1")->AbsoluteRect().center().toPoint());
        QApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), field);
        EXPECT_FALSE(Unsaved()) << "leaving the field is no edit";
        EXPECT_FALSE(TreeShowsModified());
        // The value is compared once more because losing the focus can commit a field a second
        // time.
        EXPECT_EQ(Com(QString::fromLatin1(c.Role))->GetComponentPropValue(QString::fromLatin1(c.Prop)).toString(), held);
    }
}
