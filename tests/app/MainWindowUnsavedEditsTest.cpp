// Edits on the canvas are never lost: every sequence of edits, undos, redos
// and saves, driven through the real main window, leaves in the file exactly
// what the canvas showed at the last save, and the close question comes
// exactly when something is unsaved.
#include "RealWindowFixture.h"

#include "base/utils/UGlobalTypes.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"

#include "ShellTestSupport.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QMap>

#include <algorithm>
#include <sstream>

namespace {

constexpr auto Left = Fmx::TMouseButton::Left;

pugi::xml_node FindControl(pugi::xml_node controls, const char* id)
{
    return controls.find_child_by_attribute("control", "controlID", id);
}

class MainWindowUnsavedEditsTest : public TRealWindowTest {
protected:
    MainWindowUnsavedEditsTest() : TRealWindowTest(QSize(1000, 620)) { MakeProject(); }

    // A saved project with the pages "One" and "Two", each holding the three
    // components of the fixture; then opened again, its pages' XML taken as
    // stored in the file.
    void MakeProject()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        for (const char* title : {"One", "Two"}) {
            TVellPage* page = document.AddPage(document.MainModule(), title);
            LoadFixturePage(*page);
            Ids[title] = page->ID();
        }
        Tree()->LoadProject(true);
        // Shown once each, so that the file holds them as the canvas writes them.
        Show("One");
        Show("Two");
        saveDialog.Answer = folder + "/Edits";
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        file = folder + "/Edits.vd";
        ASSERT_TRUE(window->CloseProject(false));
        Reopen();
        for (const char* title : {"One", "Two"})
            Baseline[title] = PageXml(title);
        ASSERT_TRUE(Baseline["One"].contains("controlID=\"G1\""));
        ASSERT_EQ(alerts.Messages.size(), 0);
    }

    void Reopen()
    {
        openDialog.Answer = file;
        window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
        ASSERT_NE(Tree(), nullptr);
        ASSERT_NE(window->PageWorker(), nullptr);
    }

    TVellPage* Page(const QString& title) const
    {
        return window->ProjectManager()->Document()->FindPageByID(Ids.value(title));
    }
    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellComponent* Com(const char* id) const { return Worker().RootGroup()->GetComByID(id, false); }

    void Show(const QString& title)
    {
        Tree()->OpenPage(Page(title));
        ASSERT_EQ(Worker().CurrentPage(), Page(title));
    }

    // The page's components as the project holds them.
    QString PageXml(const QString& title) const { return RawText(Page(title)->PageDocument()->ControlsData()); }

    // The baseline with one component's position changed.
    QString Moved(const QString& title, const char* id, int x, int y) const
    {
        pugi::xml_document doc;
        EXPECT_TRUE(LoadXmlText(doc, Baseline.value(title)));
        pugi::xml_node control = FindControl(doc.document_element(), id);
        control.attribute("x").set_value(x);
        control.attribute("y").set_value(y);
        return RawText(doc.document_element());
    }

    // A click that selects the component, then a press on it, a drag by
    // offset and the release, as the pointer makes them in the work area.
    void Drag(const char* id, const QPointF& offset)
    {
        Fmx::TControlHost& host = *window->WorkScrollArea()->Host();
        const QPointF from = Com(id)->AbsoluteRect().center();
        // As the host reports a real press: the button is held in the shift state.
        const Fmx::TShiftState held(Fmx::TShiftStateFlag::Left);
        host.HandleMouseDown(Left, held, from);
        host.HandleMouseUp(Left, {}, from);
        host.HandleMouseDown(Left, held, from);
        host.HandleMouseMove(held, from + offset / 2);
        host.HandleMouseMove(held, from + offset);
        host.HandleMouseUp(Left, {}, from + offset);
    }

    void Save() { window->Action(QStringLiteral("Act_ProjectSave"))->trigger(); }
    bool Unsaved() const { return window->isWindowModified(); }

    // Closes the project, answering No should the close question come;
    // true when it came.
    bool CloseAsks()
    {
        const auto questions = [this] {
            return std::count_if(alerts.Messages.begin(), alerts.Messages.end(), [](const TAlertMessageRequest& m) {
                return m.Text == MessageText(TVellMessageID::msgMainSaveProjectQuery);
            });
        };
        const auto before = questions();
        alerts.MessageAnswers = {mrNo};
        window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        alerts.MessageAnswers.clear();
        EXPECT_EQ(window->ProjectManager(), nullptr);
        return questions() > before;
    }

    QString file;
    QMap<QString, QString> Ids;
    QMap<QString, QString> Baseline;
};

} // namespace

TEST_F(MainWindowUnsavedEditsTest, DragUndoRedoSave)
{
    Show("One");
    EXPECT_FALSE(Unsaved());
    Drag("G1", QPointF(30, 20));
    EXPECT_TRUE(Unsaved());
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_FALSE(Unsaved()) << "back at the step the file holds";
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    EXPECT_TRUE(Unsaved());
    Save();
    EXPECT_FALSE(Unsaved());

    EXPECT_FALSE(CloseAsks());
    Reopen();
    EXPECT_EQ(PageXml("One").toStdString(), Moved("One", "G1", 230, 60).toStdString());
    EXPECT_EQ(PageXml("Two"), Baseline["Two"]);
}

TEST_F(MainWindowUnsavedEditsTest, DragSaveUndoSave)
{
    Show("One");
    Drag("G1", QPointF(30, 20));
    Save();
    EXPECT_FALSE(Unsaved());
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_TRUE(Unsaved()) << "the undo moved the component away from what the file holds";
    Save();
    EXPECT_FALSE(Unsaved());

    EXPECT_FALSE(CloseAsks());
    Reopen();
    EXPECT_EQ(PageXml("One").toStdString(), Baseline["One"].toStdString());
}

TEST_F(MainWindowUnsavedEditsTest, DragSaveUndoRedoIsCleanAgain)
{
    Show("One");
    Drag("G1", QPointF(30, 20));
    Save();
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_TRUE(Unsaved());
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    EXPECT_FALSE(Unsaved()) << "the redo reached the saved step";

    EXPECT_FALSE(CloseAsks());
    Reopen();
    EXPECT_EQ(PageXml("One").toStdString(), Moved("One", "G1", 230, 60).toStdString());
}

// The reopened project is the file's; the steps of the closed one went with
// it and none can replay on the new content.
TEST_F(MainWindowUnsavedEditsTest, EditCloseWithoutSavingReopenReplaysNothing)
{
    Show("One");
    Drag("G1", QPointF(30, 20));
    EXPECT_TRUE(CloseAsks());

    Reopen();
    Show("One");
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
    EXPECT_FALSE(Worker().UndoManager()->CanUndo());
    EXPECT_FALSE(Worker().UndoManager()->CanRedo());
    Worker().UndoManager()->Undo();
    EXPECT_EQ(Com("G1")->Position(), QPointF(200, 40));
    EXPECT_FALSE(Unsaved());
    EXPECT_FALSE(CloseAsks());
    Reopen();
    EXPECT_EQ(PageXml("One").toStdString(), Baseline["One"].toStdString());
}

// Reloading reads the file again: the canvas's steps go too.
TEST_F(MainWindowUnsavedEditsTest, ReloadDropsTheStepsOfWhatTheCanvasHeld)
{
    Show("One");
    Drag("G1", QPointF(30, 20));
    window->findChild<QAction*>(QStringLiteral("Act_ProjectReload"))->trigger();
    ASSERT_NE(window->PageWorker(), nullptr);
    Show("One");
    EXPECT_EQ(Com("G1")->Position(), QPointF(200, 40));
    EXPECT_FALSE(Worker().UndoManager()->CanUndo());
}

TEST_F(MainWindowUnsavedEditsTest, EditTwoPagesUndoOnOneSave)
{
    Show("One");
    Drag("G1", QPointF(30, 20));
    Show("Two");
    Drag("G1", QPointF(-10, 10));
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_TRUE(Unsaved()) << "page One still holds an unsaved edit";
    EXPECT_FALSE(Page("Two")->IsModified());
    Save();
    EXPECT_FALSE(Unsaved());

    EXPECT_FALSE(CloseAsks());
    Reopen();
    EXPECT_EQ(PageXml("One").toStdString(), Moved("One", "G1", 230, 60).toStdString());
    EXPECT_EQ(PageXml("Two").toStdString(), Baseline["Two"].toStdString());
}

// Toggling the locks of a selection where one component is locked (the
// border, locked as made) and one is not (the group): undo gives each its
// own previous state back, redo its own new one.
TEST_F(MainWindowUnsavedEditsTest, LockTogglesOfAMixedSelectionWithUndoAndRedo)
{
    Show("One");
    TVellGroup& root = *Worker().RootGroup();
    ASSERT_TRUE(Com("B1")->Locked());
    ASSERT_FALSE(Com("G1")->Locked());
    root.SelNone(false);
    root.AddComToSelItems(Com("G1"));
    root.AddComToSelItems(Com("B1"));
    root.SelCurrentItems();
    root.LockComs();
    ASSERT_TRUE(Com("G1")->Locked());
    ASSERT_FALSE(Com("B1")->Locked());
    EXPECT_TRUE(Unsaved());

    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_FALSE(Com("G1")->Locked());
    EXPECT_TRUE(Com("B1")->Locked());
    EXPECT_FALSE(Unsaved());
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    EXPECT_TRUE(Com("G1")->Locked());
    EXPECT_FALSE(Com("B1")->Locked());
    EXPECT_TRUE(Unsaved());
    Save();
    EXPECT_FALSE(Unsaved());

    EXPECT_FALSE(CloseAsks());
    Reopen();
    Show("One");
    EXPECT_TRUE(Com("G1")->Locked());
    EXPECT_FALSE(Com("B1")->Locked());
    // The file holds the baseline with the two locks toggled, nothing else.
    pugi::xml_document saved;
    ASSERT_TRUE(LoadXmlText(saved, PageXml("One")));
    pugi::xml_node group = FindControl(saved.document_element(), "G1");
    pugi::xml_node border = FindControl(saved.document_element(), "B1");
    EXPECT_STREQ(group.child("locked").text().get(), "True");
    EXPECT_STREQ(border.child("locked").text().get(), "False");
    group.remove_child("locked");
    border.remove_child("locked");
    EXPECT_EQ(RawText(saved.document_element()).toStdString(), Baseline["One"].toStdString());
}
