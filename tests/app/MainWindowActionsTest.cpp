// The main window's commands as one table of actions: each command's words
// and keys, which commands can run in which situation, the shortcuts that
// step aside while text is typed, the canvas's context menus and files
// dropped on the window.
#include "RealWindowFixture.h"

#include "base/options/UAppRuntimeOptions.h"
#include "base/options/UAppStatus.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/components/kinds/shapes/UVellComExtsConnectors.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "model/history/TUndoManager.h"
#include "model/history/TUndoPage.h"
#include "ui/editor/UVellCurveAdjuster.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "platform/widgethost/TControlHost.h"

#include "MainWindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <functional>
#include <iterator>
#include <map>

namespace {

// Holds the window's commands against a hand-written table and then runs them on a real page. The
// tests open a page, select components and place the mouse, trigger actions or send Qt events, and
// read back the page, the undo history and the state of the actions. Menus go to a callback
// instead of the screen, so a test sees which menu opened and can click in it. Options,
// application status and message texts are shared by the whole process, and the selection carries
// over from step to step, so the order of steps within a test matters.
struct TActionRow {
    const char* Name;
    const char* Caption;
    const char* Keys;
};

// Every command with the words its menu shows (English) and its key,
// written out by hand from the command list of the product.
const TActionRow ActionRows[] = {
        {"Act_ProjectNew", "New project", "Ctrl+Shift+N"},
        {"Act_ProjectOpen", "Open project...", "Ctrl+O"},
        {"Act_ProjectSave", "Save", "Ctrl+S"},
        {"Act_ProjectSaveAs", "Save as...", "Ctrl+Shift+S"},
        {"Act_ProjectClose", "Close project", "Ctrl+W"},
        {"Act_ProjectHistory", "Backups...", ""},
        {"Act_ProjectTemplateUpload", "Upload project as template", ""},
        {"Act_ProjectExampleUpload", "Upload project as demo", ""},
        {"Act_CopyCom", "Copy", "Ctrl+C"},
        {"Act_CutCom", "Cut", "Ctrl+X"},
        {"Act_PasteCom", "Paste", "Ctrl+V"},
        {"Act_PasteComFromMousePoint", "Paste", ""},
        {"Act_PasteStyle", "Paste style", "Ctrl+Shift+V"},
        {"Act_CloneCom", "Clone", "Ctrl+D"},
        {"Act_DeleteCom", "Delete", "Del"},
        {"Act_SelAllCom", "Select all", "Ctrl+A"},
        {"Act_UnSelAllCom", "", "Ctrl+Shift+A"},
        {"Act_BringToFront", "Bring to front", "Ctrl+Shift+Up"},
        {"Act_SendToBack", "Send to back", "Ctrl+Shift+Down"},
        {"Act_MoveUpLayer", "Bring forward", "Ctrl+Up"},
        {"Act_MoveDownLayer", "Send backward", "Ctrl+Down"},
        {"Act_MoveComLeft", "", "Left"},
        {"Act_MoveComRight", "", "Right"},
        {"Act_MoveComUp", "", "Up"},
        {"Act_MoveComDown", "", "Down"},
        {"Act_MoveComSnapGridLeft", "", "Shift+Left"},
        {"Act_MoveComSnapGridRight", "", "Shift+Right"},
        {"Act_MoveComSnapGridUp", "", "Shift+Up"},
        {"Act_MoveComSnapGridDown", "", "Shift+Down"},
        {"Act_SizeComByOnePixelLeft", "", "Alt+Left"},
        {"Act_SizeComByOnePixelRight", "", "Alt+Right"},
        {"Act_SizeComByOnePixelUp", "", "Alt+Up"},
        {"Act_SizeComByOnePixelDown", "", "Alt+Down"},
        {"Act_SetComSizeLarge", "", "Ctrl+]"},
        {"Act_SetComSizeSmall", "", "Ctrl+["},
        {"Act_TextComBold", "", "Ctrl+B"},
        {"Act_TextComItalic", "", "Ctrl+I"},
        {"Act_TextComUnderline", "", "Ctrl+U"},
        {"Act_ComLeftAlign", "Align left", "Ctrl+Alt+L"},
        {"Act_ComHoriCenterAlign", "Align center", "Ctrl+Alt+C"},
        {"Act_ComRightAlign", "Align right", "Ctrl+Alt+R"},
        {"Act_ComTopAlign", "Align top", "Ctrl+Alt+T"},
        {"Act_ComVertCenterAlign", "Align middle", "Ctrl+Alt+M"},
        {"Act_ComBottomAlign", "Align bottom", "Ctrl+Alt+B"},
        {"Act_ComSpaceHori", "", "Ctrl+Shift+H"},
        {"Act_ComSpaceVert", "", "Ctrl+Shift+U"},
        {"Act_LockCom", "Lock", "Ctrl+K"},
        {"Act_UnLockCom", "Unlock", ""},
        {"Act_UnlockAllComs", "Unlock all components", ""},
        {"Act_LockComSizeSwitch", "Fix size", ""},
        {"Act_Remark", "Remarks", "Ctrl+M"},
        {"Act_AddComToUserlib", "Add to my libraries", ""},
        {"Act_CopyComToBitmap", "Copy image", ""},
        {"Act_SaveAsComsToImage", "Save as image...", ""},
        {"Act_TranstoPopupPanel", "Convert to popup panel", ""},
        {"Act_TransToImg", "Convert to image", ""},
        {"Act_TranstoRepeater", "Convert to repeater", ""},
        {"Act_CropImage", "Crop image", ""},
        {"Act_BreakImage", "Slice image", ""},
        {"Act_ImageComFitToWidth", "Width", ""},
        {"Act_ImageComFitToHeight", "Height", ""},
        {"Act_ImageComFitToActualSize", "Actual size", ""},
        {"Act_ImageComInsertPicture", "Import image...", ""},
        {"Act_Master", "Set as master", ""},
        {"Act_UnMaster", "Break away from master", ""},
        {"Act_ExportControlFragment", "Export component...", ""},
        {"Act_ImportControlFragment", "Import component...", ""},
        {"Act_AutoFit", "", ""},
        {"Act_FormatPainter", "", ""},
        {"Act_Group", "Group", "Ctrl+G"},
        {"Act_EditGroup", "Edit group", "Ctrl+Shift+G"},
        {"Act_Undo", "Undo", "Ctrl+Z"},
        {"Act_Redo", "Redo", "Ctrl+Y"},
        {"Act_ZoomIn", "Zoom in", "Ctrl+="},
        {"Act_ZoomOut", "Zoom out", "Ctrl+-"},
        {"Act_ZoomNone", "Actual size", "Ctrl+1"},
        {"Act_DisplayGrid", "", "Ctrl+,"},
        {"Act_AlignGrid", "", "Ctrl+Shift+,"},
        {"Act_DisplayTextinputer", "", ""},
        {"Act_ChangeScreenOrint", "", ""},
        {"Act_PrintAllPages", "", "Ctrl+Shift+P"},
        {"Act_PrintCurrentPage", "Print...", "Ctrl+P"},
        {"Act_Replace", "Replace text", ""},
        {"Act_ShowPropWindow", "", ""},
        {"Act_Preview", "Preview", "F5"},
        {"Act_Run", "", ""},
        {"Act_ShowGuideLines", "Display guidelines", "Ctrl+H"},
        {"Act_ShowRuler", "Display ruler", "Ctrl+R"},
        {"Act_RulerModePixel", "Pixel", ""},
        {"Act_RulerModePercent", "Percentage", ""},
        {"Act_DeleteGuideline", "Delete guidelines", ""},
        {"Act_DeleteAllGuidelines", "Delete all guidelines", ""},
        {"Act_LockGuideLine", "Lock guideline", ""},
        {"Act_ExportImages", "Export to images...", "Ctrl+E"},
        {"Act_ExportHtml", "Export to HTML...", ""},
        {"Act_ExportApp", "Export to demo package...", ""},
        {"Act_ExportTree", "Export project tree...", ""},
        {"Act_Exit", "Exit", ""},
        {"Act_CleanRecent", "Clear all", ""},
        {"Act_Display_ProjectPanel", "", ""},
        {"Act_Display_Setting", "Options...", ""},
        {"Act_FullScreen", "Fullscreen", "F11"},
        {"Act_RightSwitchLib", "", "Ctrl+Tab"},
        {"Act_ShowFlowChart", "", ""},
        {"Act_MindMap", "", ""},
        {"Act_UserFeedback", "User feedback", ""},
        {"Act_VellWechat", "Official WeChat account", ""},
        {"Act_Facebook", "Follow Plotvane on Facebook", ""},
        {"Act_LinkedIn", "Read Plotvane articles", ""},
        {"Act_Slack", "Join Plotvane on Slack", ""},
        {"Act_ImportSketch", "Import Sketch in Plotvane", ""},
        {"Act_Tutorial", "Tutorials", "F1"},
        {"Act_shortCuts", "Keyboard shortcuts...", "Ctrl+F1"},
        {"Act_About", "About...", ""},
        {"Act_CheckForUpdate", "Check for updates", ""},
        {"Act_Login", "Login...", ""},
        {"Act_Support", "Support", ""},
        {"Act_Blog", "Blog", ""},
        {"Act_HomePage", "Homepage", ""},
        {"Act_CloudProjectSync", "Sync...", "Ctrl+F5"},
        {"Act_CloudProjectShare", "Publish and share...", ""},
        {"Act_CloudProjectManage", "Open cloud project...", ""},
        {"Act_CloudProjectVersion", "Revision history...", ""},
        {"Act_CloudProjectHelp", "Help", ""},
        {"Act_EnterpriseNew", "New team project...", ""},
        {"Act_EnterpriseProjects", "Open team project...", ""},
        {"Act_EnterpriseSync", "Sync...", ""},
        {"Act_EnterpriseShare", "Publish and share...", ""},
        {"Act_EnterpriseRevision", "History revision...", ""},
        {"Act_EnterpriseContributors", "Manage team project members...", ""},
        {"Act_EnterpriseExportVD", "Export to VD file", ""},
        {"Act_EnterpriseUpdateToTeamFile", "Upgrade to team project...", ""},
        {"Act_EnterpriseHelp", "Help", ""},
        {"Act_EnterpriseTeam", "Team management", ""},
};

// Gives the tests a window of fixed size and short ways to its page and its actions. What must be
// put back after a test belongs in a member with a destructor, like letterKeys, because a failed
// ASSERT leaves the test body early.
class MainWindowActionsTest : public TRealWindowTest {
protected:
    MainWindowActionsTest() : TRealWindowTest(QSize(1000, 620)) {}

    // Worker() and Root() ask the window anew at each call, so they stay right after one project
    // is closed and another opened. Neither checks for null: Root() needs a worker that has a root
    // group.
    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellRootGroup& Root() const { return *Worker().RootGroup(); }
    // Passes on whatever the window returns for the name. Apart from the table test, which checks
    // for null first, callers dereference the result at once, so a name used here must be one of
    // the table's.
    QAction* Act(const char* name) const { return window->Action(QString::fromLatin1(name)); }

    // A project whose open page holds the buttons B1, B2 and the group G1
    // between them.
    void OpenDesignedPage()
    {
        // A failing ASSERT leaves only this helper. The test is then marked as failed, but its
        // body goes on after the call.
        ASSERT_NE(OpenFixturePage("Designed"), nullptr);
    }
    void Select(const QStringList& ids)
    {
        // Clearing first makes Select replace the old selection instead of adding to it. The
        // components are then gathered one by one and SelCurrentItems is called once, so {"B1",
        // "B2"} becomes one selection of two. An ID that is not on the page would hand a null
        // component on, so the IDs must exist.
        Root().SelNone(false);
        for (const QString& id : ids)
            Root().AddComToSelItems(Root().GetComByID(id, false));
        Root().SelCurrentItems();
    }
    // The single-letter keys switched on in the options, and the mouse
    // resting over the middle of the page view, as the letter keys want it.
    void LetterKeysOnOverThePage()
    {
        letterKeys.Set(true);
        QWidget* view = window->WorkScrollArea()->viewport();
        // QCursor works in screen coordinates, hence the mapping from the viewport. This moves the
        // real mouse pointer, and it stays there until something moves it again.
        QCursor::setPos(view->mapToGlobal(view->rect().center()));
    }
    // The option as the user left it, back after the test.
    struct TLetterKeysOption {
        // Read while the fixture is being built, before a test body can call Set, and written back
        // by the destructor, which also runs when an ASSERT ends the test early. Code that changes
        // the option should go through Set on this member, so that the saved value stays the one
        // from before the test.
        bool Saved = AppOption()->IsUseSingleLetterShortcut;
        ~TLetterKeysOption() { AppOption()->IsUseSingleLetterShortcut = Saved; }
        void Set(bool value) { AppOption()->IsUseSingleLetterShortcut = value; }
    } letterKeys;

    // '1' for each enabled action of the table, in table order.
    std::map<QString, char> EnabledStates() const
    {
        // Keyed by command name so that readings taken in different situations can be joined
        // command by command. Act() is dereferenced for each row, so a row without an action in
        // the window would crash here; the test of the table itself reports such a row by name.
        std::map<QString, char> states;
        for (const TActionRow& row : ActionRows)
            states[QString::fromLatin1(row.Name)] = Act(row.Name)->isEnabled() ? '1' : '0';
        return states;
    }
};

// Compares in both directions. The loop sees only the rows of the table, so it is the count that
// catches a command added to the window but not to the table.
TEST_F(MainWindowActionsTest, EveryCommandIsOneActionWithItsWordsAndKeys)
{
    EXPECT_EQ(TMainWindowProbe::Actions(*window).size(), qsizetype(std::size(ActionRows)));
    for (const TActionRow& row : ActionRows) {
        // The words, keys and name of a row are checked by separate lines, and the trace adds the
        // command's name to whichever of them fails.
        SCOPED_TRACE(row.Name);
        QAction* action = Act(row.Name);
        // The lines below dereference the action, so a missing command ends the test here. The
        // other checks are EXPECTs, and one run lists the wrong words and keys of many commands.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), row.Name);
        EXPECT_EQ(action->text(), QString::fromUtf8(row.Caption));
        // The portable format reads "Ctrl+S" the same way under any system language. A row with an
        // empty string becomes an empty sequence, which equals the shortcut of an action without a
        // key.
        EXPECT_EQ(action->shortcut(), QKeySequence::fromString(QString::fromLatin1(row.Keys),
                                                               QKeySequence::PortableText));
    }
}

// Collects the keys in a map from key to owner and complains when a key is already there. It looks
// at the actions the window holds as children, not at the table, so a clash with an action outside
// the table is found too.
TEST_F(MainWindowActionsTest, NoTwoCommandsOfTheWindowShareAKey)
{
    OpenDesignedPage();
    QHash<QKeySequence, QString> owners;
    // findChildren searches the whole tree below the window, including actions owned by menus and
    // panels. An action without shortcuts gives the inner loop nothing to do.
    for (QAction* action : window->findChildren<QAction*>()) {
        for (const QKeySequence& keys : action->shortcuts()) {
            EXPECT_FALSE(owners.contains(keys)) << keys.toString().toStdString() << " belongs to "
                                                << owners.value(keys).toStdString() << " and "
                                                << action->objectName().toStdString();
            // The later owner replaces the earlier one, so with three actions on one key the
            // second report names the second and the third.
            owners.insert(keys, action->objectName());
        }
    }
    // Guards against a search that finds too little and so passes without proof. Rows with a
    // non-empty key string are counted, and the window must own at least that many different keys;
    // it may own more through actions that are not in the table.
    const auto keyed = std::count_if(std::begin(ActionRows), std::end(ActionRows),
                                     [](const TActionRow& row) { return *row.Keys != 0; });
    EXPECT_GE(owners.size(), keyed);
}

// Columns: no project, a project without a page on the canvas, a page with
// nothing selected, the middle component (a group) selected, two buttons
// selected, the two during a preview, and one selected on a page that may
// not be edited now (an export is drawing it; a team page another member
// takes keeps nothing selected). Commands not listed never run in this build
// or not on this page ("Import image": it holds no picture component).
TEST_F(MainWindowActionsTest, EachCommandIsEnabledExactlyWhereItsRuleAllows)
{
    // A pattern has one character for each column described above. "0001100" reads: off without a
    // project, off without a page, off with nothing selected, on for the group, on for the two
    // buttons, off in the preview and off on the page that may not be edited.
    const struct {
        const char* Pattern;
        std::vector<const char*> Names;
    } expected[] = {
            {"1111101",
             {"Act_ProjectNew", "Act_ProjectOpen", "Act_Exit", "Act_FullScreen", "Act_About", "Act_Login",
              "Act_Tutorial", "Act_Support", "Act_Blog", "Act_HomePage", "Act_Facebook", "Act_LinkedIn", "Act_Slack",
              "Act_ImportSketch", "Act_CloudProjectHelp", "Act_EnterpriseHelp", "Act_ProjectHistory",
              "Act_EnterpriseNew", "Act_EnterpriseProjects", "Act_EnterpriseTeam", "Act_CloudProjectManage",
              "Act_Display_Setting", "Act_UserFeedback", "Act_ShowPropWindow", "Act_shortCuts", "Act_CheckForUpdate"}},
            {"0111101",
             {"Act_ProjectSave", "Act_ProjectSaveAs", "Act_ProjectClose", "Act_ShowGuideLines", "Act_ShowRuler",
              "Act_RulerModePixel", "Act_RulerModePercent", "Act_DeleteGuideline", "Act_DeleteAllGuidelines",
              "Act_LockGuideLine", "Act_Display_ProjectPanel", "Act_RightSwitchLib", "Act_ExportImages",
              "Act_PrintAllPages", "Act_ExportTree", "Act_MindMap", "Act_ExportHtml",
              "Act_ExportApp", "Act_Run", "Act_CloudProjectSync", "Act_CloudProjectShare", "Act_CloudProjectVersion"}},
            {"0011101",
             {"Act_ZoomIn", "Act_ZoomOut", "Act_ZoomNone", "Act_DisplayGrid", "Act_AlignGrid", "Act_Replace",
              "Act_PrintCurrentPage", "Act_Preview"}},
            {"0011100",
             {"Act_PasteCom", "Act_PasteComFromMousePoint", "Act_SelAllCom", "Act_UnLockCom", "Act_UnlockAllComs"}},
            {"0001101", {"Act_CopyCom", "Act_UnSelAllCom", "Act_CopyComToBitmap", "Act_SaveAsComsToImage",
                         "Act_AddComToUserlib"}},
            {"0001100",
             {"Act_CutCom", "Act_CloneCom", "Act_DeleteCom", "Act_BringToFront", "Act_SendToBack",
              "Act_MoveUpLayer", "Act_MoveDownLayer", "Act_MoveComLeft", "Act_MoveComRight", "Act_MoveComUp",
              "Act_MoveComDown", "Act_MoveComSnapGridLeft", "Act_MoveComSnapGridRight", "Act_MoveComSnapGridUp",
              "Act_MoveComSnapGridDown", "Act_SizeComByOnePixelLeft", "Act_SizeComByOnePixelRight",
              "Act_SizeComByOnePixelUp", "Act_SizeComByOnePixelDown", "Act_LockCom", "Act_LockComSizeSwitch",
              "Act_Master", "Act_DisplayTextinputer", "Act_Group", "Act_TextComBold",
              "Act_TextComItalic", "Act_TextComUnderline", "Act_TranstoRepeater", "Act_TranstoPopupPanel"}},
            // A remark, a picture's fit and a conversion to a picture concern
            // one component.
            {"0001000",
             {"Act_Remark", "Act_ImageComFitToWidth", "Act_ImageComFitToHeight", "Act_ImageComFitToActualSize",
              "Act_TransToImg"}},
            {"0000100",
             {"Act_ComLeftAlign", "Act_ComHoriCenterAlign", "Act_ComRightAlign", "Act_ComTopAlign",
              "Act_ComVertCenterAlign", "Act_ComBottomAlign", "Act_ComSpaceHori", "Act_ComSpaceVert"}},
            {"0001000", {"Act_EditGroup", "Act_FormatPainter"}},
            // Breaking away concerns one selected master instance, which
            // this page has not.
            {"0000000", {"Act_UnMaster"}},
            {"0001101", {"Act_ExportControlFragment"}},
            {"0011100", {"Act_ImportControlFragment"}},
            {"0111101", {"Act_ShowFlowChart", "Act_ProjectTemplateUpload", "Act_ProjectExampleUpload", "Act_ChangeScreenOrint",
                         "Act_EnterpriseUpdateToTeamFile"}},
    };
    // Starting from all zeros turns the omission of a command into a statement: a command that no
    // group names must be off in all seven situations. A new row in the table therefore needs an
    // entry above as soon as its command can run somewhere.
    std::map<QString, std::string> want;
    for (const TActionRow& row : ActionRows)
        want[QString::fromLatin1(row.Name)] = "0000000";
    for (const auto& group : expected)
        for (const char* name : group.Names) {
            // A misspelt name would otherwise add an entry of its own to the map, while the
            // command that was meant kept its zeros.
            ASSERT_TRUE(want.count(QString::fromLatin1(name))) << name;
            // A name that appears in two groups would keep the pattern of the later one, so each
            // command should be listed once.
            want[QString::fromLatin1(name)] = group.Pattern;
        }

    std::map<QString, std::string> got;
    // Each call appends one character to every command's string, so the order of the record()
    // calls below is the order of the columns. Seven calls give seven characters; a new situation
    // needs a new call and a longer pattern in each group, as well as longer default zeros.
    auto record = [&] {
        for (const auto& [name, state] : EnabledStates())
            got[name] += state;
    };
    record();
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    // A new project comes with a page, so the page is taken off the canvas through the project's
    // own event. The ASSERT after it makes sure that the second column really means a project
    // without a page.
    ProjectListener(*window).DoProjectClearCurrentPageEvent();
    ASSERT_EQ(Worker().CurrentPage(), nullptr);
    record();
    // The new project is closed first, so that the columns from here on describe the designed page
    // alone.
    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    OpenDesignedPage();
    record();
    Select({"G1"});
    record();
    Select({"B1", "B2"});
    record();
    // The two buttons stay selected from the column before, so this column differs from it by the
    // preview status alone. The status is restored right after the reading, because the last
    // column must not be taken in a preview.
    AppStatusManager()->SetAppStatus(TVellAppStatus::asPreview);
    record();
    AppStatusManager()->RestoreAppStatus(TVellAppStatus::asPreview);
    // The group is selected again so that the last column can be held against the fourth, with the
    // frozen page as the one difference. "Act_CutCom" goes from 1 to 0 between them, while
    // "Act_CopyCom" stays at 1, since copying leaves the page as it is.
    Select({"G1"});
    TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, true);
    record();
    // The option belongs to the process and not to this window, so it has to be switched off again
    // before the test ends.
    TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false);

    // One EXPECT for each command, so a changed rule shows up as the full list of commands it
    // touches, each with its wanted and its actual pattern.
    for (const auto& [name, states] : want)
        EXPECT_EQ(got[name], states) << name.toStdString();
}

// The layer commands refuse to move a single component past the end.
TEST_F(MainWindowActionsTest, LayerCommandsStopAtTheTopAndTheBottom)
{
    OpenDesignedPage();
    // Items() runs from the bottom layer to the top one. With three components the first and the
    // last are different, and each has somewhere to move.
    ASSERT_EQ(Root().Items().size(), 3);
    // The IDs are kept instead of positions, because the command triggered below changes the order
    // of the list.
    const QString top = Root().Items().last()->ID();
    const QString bottom = Root().Items().first()->ID();
    Select({top});
    EXPECT_FALSE(Act("Act_BringToFront")->isEnabled());
    EXPECT_FALSE(Act("Act_MoveUpLayer")->isEnabled());
    EXPECT_TRUE(Act("Act_SendToBack")->isEnabled());
    EXPECT_TRUE(Act("Act_MoveDownLayer")->isEnabled());
    Select({bottom});
    EXPECT_TRUE(Act("Act_BringToFront")->isEnabled());
    EXPECT_FALSE(Act("Act_SendToBack")->isEnabled());
    EXPECT_FALSE(Act("Act_MoveDownLayer")->isEnabled());
    // The bottom component is still the selected one. It moves from index 0 to index 2, and as the
    // top component it may then no longer be brought to the front, which is checked without asking
    // the window to refresh its actions.
    Act("Act_BringToFront")->trigger();
    EXPECT_EQ(Root().Items().last()->ID(), bottom) << "the command reached the page";
    EXPECT_FALSE(Act("Act_BringToFront")->isEnabled()) << "and the state followed at once";
}

// Esc steps back one layer at a time: the selection, then group editing.
TEST_F(MainWindowActionsTest, EscapeStepsBackOneLayerAtATime)
{
    OpenDesignedPage();
    Select({"G1"});
    // The command makes the selected group the active one. The ASSERT below proves that it did;
    // otherwise the selection would be made in the root group and the second Escape would have
    // nothing to leave.
    Act("Act_EditGroup")->trigger();
    TVellGroup* group = Worker().ActiveGroup();
    ASSERT_NE(group, static_cast<TVellGroup*>(&Root()));
    // The component is selected in the group's own list, not in the root's. Select() cannot be
    // used here, as it works on the root group.
    group->AddComToSelItems(group->Items().first());
    group->SelCurrentItems();
    ASSERT_FALSE(group->SelItems().isEmpty());
    auto escape = [&] {
        // The key press goes straight to the window, so the test does not depend on which widget
        // has the focus. sendEvent returns after the press has been handled, and the result can be
        // read at once.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &press);
    };
    escape();
    EXPECT_TRUE(group->SelItems().isEmpty());
    // The first press clears the selection and must leave the group active. The second finds
    // nothing selected and goes back to the root group.
    EXPECT_EQ(Worker().ActiveGroup(), group);
    escape();
    EXPECT_EQ(Worker().ActiveGroup(), static_cast<TVellGroup*>(&Root()));
}

// With the letter keys on, a plain letter over the canvas inserts its kind,
// selected alone, as one step; the text-style command then works on it, and
// each undoes alone.
TEST_F(MainWindowActionsTest, ALetterKeyInsertsItsKindAndTheTextStyleCommandsReachIt)
{
    OpenDesignedPage();
    LetterKeysOnOverThePage();
    const qsizetype before = Root().Items().size();
    // The key goes to the viewport of the page view, with the option on and the mouse over the
    // page. Those are the two conditions that the test of the letter keys takes away one at a
    // time.
    QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key_A);
    ASSERT_EQ(Root().Items().size(), before + 1);
    ASSERT_EQ(Root().SelItems().size(), 1);
    // A component without text gives null here and stops the test at the ASSERT, before its text
    // style is used.
    auto* label = dynamic_cast<TVellTextComponent*>(Root().SelItems().first());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->TypeID(), "Label");

    // Refreshes the enabled states by hand, so that the next line judges the bold command with the
    // new label selected.
    window->ActionListUpdate();
    ASSERT_TRUE(Act("Act_TextComBold")->isEnabled());
    // What the canvas shows of the label, with its text drawn.
    const auto shot = [&] {
        // Repaints that are still waiting run first, so the grab shows the label's present state.
        // The picture is a patch of 80 by 24 pixels around the label's middle, which keeps changes
        // elsewhere in the window out of the comparison.
        QApplication::processEvents();
        const QPoint middle = FormPointOfCom(*label);
        return window->grab(QRect(middle - QPoint(40, 12), QSize(80, 24))).toImage();
    };
    const QImage plain = shot();
    // Counted after the insertion, so the one step added below can only come from the bold
    // command.
    const int steps = Worker().UndoManager()->CurrentPage()->CommandCount();
    // Sent as a key and not triggered as an action, so the way from the shortcut to the label is
    // tested too. Without Ctrl the same letter would insert a button.
    QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(label->TextFontStyles().testFlag(TFontStyle::fsBold));
    EXPECT_EQ(Worker().UndoManager()->CurrentPage()->CommandCount(), steps + 1);
    EXPECT_NE(shot(), plain) << "the canvas shows the bold text";
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_FALSE(label->TextFontStyles().testFlag(TFontStyle::fsBold));
    EXPECT_EQ(shot(), plain) << "one undo takes it back";
    // The second undo reaches the insertion and takes the label off the page, so the label pointer
    // is not used after this line.
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(Root().Items().size(), before) << "the insertion was one step of its own";
}

// The letter keys insert only with their option on and the mouse over the
// page view; either letter case counts, and a letter without a kind, or a
// letter typed into a text field, inserts nothing.
TEST_F(MainWindowActionsTest, LetterKeysInsertOnlyWhenSwitchedOnAndPointedAtThePage)
{
    OpenDesignedPage();
    QWidget* view = window->WorkScrollArea()->viewport();
    const QPoint overPage = view->mapToGlobal(view->rect().center());
    // The middle of the right-hand panel serves as a place that is inside the window but not over
    // the page view.
    const QPoint besidePage = window->findChild<QWidget*>(QStringLiteral("Lay_RightPanel"))->mapToGlobal(window->findChild<QWidget*>(QStringLiteral("Lay_RightPanel"))->rect().center());
    struct TCase {
        const char* Name;
        bool On;
        QPoint Mouse;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Inserted; // the new component's kind, or none
    };
    // The first two cases differ in the option alone, and the second and the last in the mouse
    // alone, so each condition is shown to matter by itself. The Ctrl case keeps the letter keys
    // from taking key combinations.
    const TCase cases[] = {
            {"off, over the page", false, overPage, Qt::Key_B, Qt::NoModifier, nullptr},
            {"on, over the page", true, overPage, Qt::Key_B, Qt::NoModifier, "Button"},
            {"on, capital letter", true, overPage, Qt::Key_B, Qt::ShiftModifier, "Button"},
            {"on, another letter", true, overPage, Qt::Key_X, Qt::NoModifier, "Line"},
            {"on, a letter of no kind", true, overPage, Qt::Key_Q, Qt::NoModifier, nullptr},
            {"on, with Ctrl", true, overPage, Qt::Key_T, Qt::ControlModifier, nullptr},
            {"on, mouse beside the page", true, besidePage, Qt::Key_B, Qt::NoModifier, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        letterKeys.Set(c.On);
        QCursor::setPos(c.Mouse);
        // With nothing selected beforehand, the one selected component found below must be the
        // inserted one.
        Root().SelNone(false);
        // Counted anew in each round, because the components that earlier cases inserted stay on
        // the page.
        const qsizetype before = Root().Items().size();
        QTest::keyClick(view, c.Key, c.Modifiers);
        // A case without a kind expects the page to keep its number of components, and the checks
        // of the new component are skipped.
        if (!c.Inserted) {
            EXPECT_EQ(Root().Items().size(), before);
            continue;
        }
        ASSERT_EQ(Root().Items().size(), before + 1);
        ASSERT_EQ(Root().SelItems().size(), 1);
        TVellComponent* added = Root().SelItems().first();
        EXPECT_EQ(added->TypeID(), c.Inserted);
        // The mouse position is in screen coordinates and the component's in those of the page, so
        // it is converted first. One unit of difference is allowed for rounding.
        const QPointF mouse = Root().ScreenToLocal(QPointF(c.Mouse));
        EXPECT_NEAR(added->X(), mouse.x(), 1) << "at the mouse";
        EXPECT_NEAR(added->Y(), mouse.y(), 1);
    }

    // Typed into a text field, a letter is the field's.
    letterKeys.Set(true);
    // The option is on and the mouse is over the page, so nothing but the target of the key can
    // keep the letter from inserting a button. The text in the field at the end shows that the key
    // did arrive.
    QCursor::setPos(overPage);
    // The panel becomes the field's parent, so the field is part of the window and is deleted
    // together with the panel.
    auto* edit = new QLineEdit(window->findChild<QWidget*>(QStringLiteral("Lay_RightPanel")));
    edit->show();
    edit->setFocus();
    const qsizetype before = Root().Items().size();
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_EQ(Root().Items().size(), before);
    EXPECT_EQ(edit->text(), "b");
}

// Ctrl+] and Ctrl+[ step the selected label's text size; a quick run of
// presses is taken back at once.
TEST_F(MainWindowActionsTest, TheTextSizeKeysStepTheSelectedTextAsOneStepPerRun)
{
    // With the manual clock the test itself decides how much time lies between two presses, and a
    // slow machine cannot split a run in two.
    Rtl::TManualClockScope clock;
    OpenDesignedPage();
    Select({"B1"});
    window->ActionListUpdate();
    // The selected button is not a text component, so the size keys must be off for it.
    EXPECT_FALSE(Act("Act_SetComSizeLarge")->isEnabled()) << "no text selected";
    LetterKeysOnOverThePage();
    QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key_A);
    // value(0) gives null for an empty selection, where first() needs at least one element. The
    // ASSERT below then covers both a missing component and one without text.
    auto* label = dynamic_cast<TVellTextComponent*>(Root().SelItems().value(0));
    ASSERT_NE(label, nullptr);
    const int size = label->TextSize();
    window->ActionListUpdate();
    ASSERT_TRUE(Act("Act_SetComSizeLarge")->isEnabled());
    ASSERT_TRUE(Act("Act_SetComSizeSmall")->isEnabled());
    // From size s the two presses 100 ms apart give s + 2, and the press after a pause of 5000 ms
    // gives s + 1. The first undo takes back that last press, the second both presses of the run,
    // which ends at s. Were each press a step of its own, two undos would end at s + 1.
    Act("Act_SetComSizeLarge")->trigger();
    clock.Advance(100);
    Act("Act_SetComSizeLarge")->trigger();
    EXPECT_EQ(label->TextSize(), size + 2);
    clock.Advance(5000);
    Act("Act_SetComSizeSmall")->trigger();
    EXPECT_EQ(label->TextSize(), size + 1);
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(label->TextSize(), size);
}

TEST_F(MainWindowActionsTest, CaptionsFollowTheLanguage)
{
    // Changes one entry of the shared message table in place of a whole language. The action shows
    // the new word once ApplyActionTexts has copied the texts again.
    MessageTexts[MessageIndex(TVellMessageID::msgCopy)] = QStringLiteral("Kopieren");
    window->ApplyActionTexts();
    EXPECT_EQ(Act("Act_CopyCom")->text(), "Kopieren");
}

// While a text field has the focus its keys are its own: the selection's and
// the page's shortcuts go off and come back with the canvas's focus.
TEST_F(MainWindowActionsTest, ShortcutsStepAsideWhileTextIsTyped)
{
    OpenDesignedPage();
    // Focus changes reach a widget only in the active window. The ASSERT stops the test where the
    // desktop did not activate the window, since the shortcut checks would then say nothing about
    // the rule.
    window->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), window.get());
    auto* edit = new QLineEdit(window->findChild<QWidget*>(QStringLiteral("Lay_RightPanel")));
    edit->show();
    edit->setFocus();
    // Lets events that are still waiting run, so that the shortcuts are read after the window has
    // dealt with the change of focus.
    QCoreApplication::processEvents();
    for (const char* name : {"Act_CopyCom", "Act_DeleteCom", "Act_MoveComLeft", "Act_SelAllCom", "Act_PasteCom"})
        EXPECT_TRUE(Act(name)->shortcut().isEmpty()) << name;
    // Saving is no editing key of a text field, so the shortcut can stay.
    EXPECT_EQ(window->Action(QStringLiteral("Act_ProjectSave"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S))
            << "window commands keep their keys";

    window->WorkScrollArea()->viewport()->setFocus();
    QCoreApplication::processEvents();
    // The keys must come back as the table gives them, not merely be there again.
    EXPECT_EQ(Act("Act_CopyCom")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(Act("Act_DeleteCom")->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(Act("Act_SelAllCom")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
}

TEST_F(MainWindowActionsTest, TheCanvasOffersTheSelectionsMenuOrThePagesMenu)
{
    OpenDesignedPage();
    QStringList shown;
    // The callback takes the place of showing the menu, which would wait for a click. It notes the
    // menu's name and returns at once.
    window->SetPopupRunner([&](QMenu& menu, const QPoint&) { shown << menu.objectName(); });
    QWidget* viewport = window->WorkScrollArea()->viewport();
    // The same event at the same point is sent twice, so the selection is the one thing that can
    // make the two menus differ.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(viewport, &click);
    Select({"B1"});
    QCoreApplication::sendEvent(viewport, &click);
    EXPECT_EQ(shown, QStringList({"Pop_WorkPageContent", "Pop_coms"}));
    EXPECT_FALSE(Act("Act_UnLockCom")->isVisible()) << "nothing locked under the point";
    // The menu must hold the window's own action object and not a copy, so that words, key and
    // enabled state have one source.
    EXPECT_TRUE(window->findChild<QMenu*>(QStringLiteral("Pop_coms"))->actions().contains(window->Action(QStringLiteral("Act_CopyCom"))));
}

// The selection's menu offers "Set as master" only when every selected
// component may become one: a timer may not, whatever lies beside it.
TEST_F(MainWindowActionsTest, TheSelectionsMenuOffersSetAsMasterOnlyForWhatMayBecomeOne)
{
    OpenDesignedPage();
    TVellComponent* timer = static_cast<TVellGroup&>(Root()).CreateNewCom("Timer", QPointF(10, 10), false, QString());
    ASSERT_NE(timer, nullptr);
    const QString timerID = timer->ID();
    QList<bool> offered;
    window->SetPopupRunner([&](QMenu& menu, const QPoint&) {
        ASSERT_EQ(menu.objectName(), "Pop_coms");
        // The state is read while the menu is opening, since that is the moment at which the user
        // would see it.
        offered << Act("Act_Master")->isEnabled();
    });
    QWidget* viewport = window->WorkScrollArea()->viewport();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
    // The last case is the one that matters most: the button alone may become a master, but beside
    // the timer it may not.
    const struct {
        const char* Name;
        QStringList Selection;
        bool Offered;
    } cases[] = {{"a button", {"B1"}, true},
                 {"a group", {"G1"}, true},
                 {"two buttons", {"B1", "B2"}, true},
                 {"a timer", {timerID}, false},
                 {"a button and a timer", {"B1", timerID}, false}};
    for (const auto& c : cases) {
        Select(c.Selection);
        QCoreApplication::sendEvent(viewport, &click);
    }
    // One menu must have opened for each case. A case whose menu was missing or was the wrong one
    // adds no answer, because the ASSERT in the callback leaves only the callback. The count
    // therefore comes before the loop, which pairs answers and cases by index.
    ASSERT_EQ(offered.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(offered[qsizetype(i)], cases[i].Offered)
                << "\"Set as master\" enabled for " << cases[i].Name;
}

// While a connector is selected its curve adjuster lies over the page and
// takes the right press: on the connector or on one of its handles the
// selection's menu opens, beside it the page's; one press opens one menu,
// and a handle pressed with the right button is not dragged afterwards.
// The menus the adjuster holds are the window's: each command is one undo
// step.
TEST_F(MainWindowActionsTest, TheCurveAdjusterOpensTheCanvasMenusWhoseCommandsAreOneStepEach)
{
    OpenDesignedPage();
    auto* line = static_cast<TVellArrowBase*>(
            static_cast<TVellGroup&>(Root()).CreateNewCom("Line", QPointF(0, 0), false, QString()));
    ASSERT_NE(line, nullptr);
    // Along the page's free bottom edge, under the three components.
    // Points are the connector's own: it moves itself around them.
    line->SetPosition(QPointF(0, 0));
    // The points are relative to the connector's position, and setting one may move the connector.
    // The position is therefore read again for each point, and end() adds it back to get page
    // coordinates.
    line->SetStartPoint(QPointF(30, 285) - line->Position());
    line->SetEndPoint(QPointF(370, 285) - line->Position());
    // Kept because the connector is deleted further down and is then looked up by its ID, not
    // through the pointer.
    const QString lineID = line->ID();
    const auto end = [&] { return line->Position() + line->EndPoint(); };
    ASSERT_EQ(end(), QPointF(370, 285));
    Select({lineID});
    TCurvedLineAdujster& adjuster = *Worker().CurveAdjuster();
    ASSERT_TRUE(adjuster.Visible());
    QStringList shown;
    // The command the user then clicks in the menu that opened, if any, and
    // whether the menu offered "bring to front" at that moment.
    QString choose;
    bool frontOffered = true;
    // Searches a menu and its submenus in depth for the action named in choose, and returns null
    // if there is none. It is a std::function because the lambda has to call itself.
    const std::function<QAction*(QMenu&)> find = [&](QMenu& menu) -> QAction* {
        for (QAction* action : menu.actions()) {
            if (action->objectName() == choose)
                return action;
            if (QAction* inner = action->menu() ? find(*action->menu()) : nullptr)
                return inner;
        }
        return nullptr;
    };
    window->SetPopupRunner([&](QMenu& menu, const QPoint&) {
        shown << menu.objectName();
        // Read before the chosen command runs, because a command such as "send to back" changes
        // the answer.
        frontOffered = window->Action(QStringLiteral("Act_BringToFront"))->isEnabled();
        // With an empty name the callback only takes notes. A disabled action is left alone, as a
        // user could not click it either.
        if (QAction* chosen = choose.isEmpty() ? nullptr : find(menu); chosen && chosen->isEnabled())
            chosen->trigger();
    });
    QWidget& host = *window->WorkScrollArea()->Host();
    // Takes a point of the page and converts it to the host widget's coordinates, so the test can
    // speak in the same numbers as the connector's points.
    const auto send = [&](QEvent::Type type, QPointF page, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF at = Worker().Content()->LocalToAbsolute(page);
        QMouseEvent event(type, at, host.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&host, &event);
    };
    // As the desktop reports a right click: the press, its context-menu
    // event, the release.
    const auto rightClick = [&](QPointF page) {
        send(QEvent::MouseButtonPress, page, Qt::RightButton, Qt::RightButton);
        const QPoint at = Worker().Content()->LocalToAbsolute(page).toPoint();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, host.mapToGlobal(at));
        QApplication::sendEvent(&host, &menu);
        send(QEvent::MouseButtonRelease, page, Qt::RightButton, Qt::NoButton);
    };
    // The connector runs from x = 30 to x = 370 at y = 285, so x = 200 is its middle, far from the
    // handles. The next click, at 370, falls on the handle of its end point.
    rightClick({200, 285});
    EXPECT_EQ(shown, QStringList({"Pop_coms"}));
    rightClick({370, 285});
    EXPECT_EQ(shown, QStringList({"Pop_coms", "Pop_coms"})) << "a handle is part of the connector";
    // Moves the mouse with no button held. Had the right press taken hold of the handle, the end
    // point would follow from (370, 285) to (330, 250).
    send(QEvent::MouseMove, {330, 250}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(end(), QPointF(370, 285)) << "the handle was not taken by the right press";
    EXPECT_EQ(adjuster.DragType(), TDragType::DgNone);
    rightClick({380, 150});
    EXPECT_EQ(shown, QStringList({"Pop_coms", "Pop_coms", "Pop_WorkPageContent"}));

    Select({lineID});
    ASSERT_TRUE(adjuster.Visible());
    // Read after the earlier clicks, so the counts below cover just the two commands chosen from
    // the menu.
    const int steps = Worker().UndoManager()->CurrentPage()->Header();
    choose = QStringLiteral("Act_SendToBack");
    rightClick({200, 285});
    EXPECT_FALSE(frontOffered) << "the connector is on top already";
    // The connector goes from the top, index 3 of four components, to index 0.
    EXPECT_EQ(Root().Items().first(), line) << "the layer submenu's command ran";
    EXPECT_EQ(Worker().UndoManager()->CurrentPage()->Header(), steps + 1);
    Select({lineID});
    choose = QStringLiteral("Act_DeleteCom");
    rightClick({200, 285});
    EXPECT_EQ(Root().GetComByID(lineID, false), nullptr);
    EXPECT_EQ(Worker().UndoManager()->CurrentPage()->Header(), steps + 2);
    // The first undo brings the deleted connector back at the bottom, the second puts it on top
    // again. Had either command taken two steps, two undos could not lead back to four components
    // with the line last.
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    ASSERT_EQ(Root().Items().size(), 4);
    EXPECT_EQ(Root().Items().last()->TypeID(), "Line") << "each command was one step";
}

// A project file dropped on the window opens; any other file is refused by
// name and left as it was.
TEST_F(MainWindowActionsTest, ADroppedProjectOpensAndAForeignFileIsRefused)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    // The answer for the save dialog has no extension; the file that must exist afterwards is
    // "Dropped.vd".
    saveDialog.Answer = folder + "/Dropped";
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    const QString project = folder + "/Dropped.vd";
    ASSERT_TRUE(QFileInfo::exists(project));
    // The drops start with no project open, so a project manager found later can only come from
    // the drop.
    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    ASSERT_EQ(window->ProjectManager(), nullptr);

    auto drop = [&](const QString& file) {
        // The events hold a pointer to the data and do not own it, so it has to live until both
        // have been sent.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        // The window takes the drag as the desktop offers it, then the drop.
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &event);
        EXPECT_TRUE(event.isAccepted());
    };
    const QString notes = folder + "/notes.txt";
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("keep me");
    // Closing writes the text out to the file before the window gets to see it.
    text.close();
    drop(notes);
    // An ASSERT, because the next line reads the first message. Exactly one is wanted, and it must
    // name the refused file.
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_TRUE(alerts.Messages.first().Text.contains("notes.txt"));
    EXPECT_EQ(window->ProjectManager(), nullptr);
    QFile kept(notes);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");

    drop(project);
    ASSERT_NE(window->ProjectManager(), nullptr);
    // Compared as file infos, so that two spellings of the path to the same file count as equal.
    EXPECT_EQ(QFileInfo(window->ProjectManager()->FileName()), QFileInfo(project));
    // Still the one message from the refused file, so opening the project raised no alert.
    EXPECT_EQ(alerts.Messages.size(), 1) << "nothing else to say";
}

} // namespace
