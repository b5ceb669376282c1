// Text typed into a label in place and not yet confirmed belongs to the
// project as soon as the user asks anything of the project: Ctrl+S writes
// it, and closing (Ctrl+W or the window's own close) knows there is unsaved
// work and asks. The window is the one the program builds for a signed-in
// user; the label is opened with a real double click and typed into.
#include "ProgramWindowFixture.h"

#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/components/core/UVellComTextInputer.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/UEditInputer.h"
#include "ui/editor/UPagePanning.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellTextInputer.h"
#include "platform/widgethost/TControlHost.h"
#include "app/UMainEditingTools.h"

#include "MainWindowProbe.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QTest>

namespace {

const QString TypedTextSaveQuery = QStringLiteral("Would you like to save the current project?");

enum class TTypedTextCloseBy { CtrlW, WindowClose };

class MainWindowTypedText : public TProgramWindowTest {
protected:
    MainWindowTypedText() : TProgramWindowTest(QSize(1200, 800)) {}

    // A project saved under name with one label on its page.
    void MakeSavedProject(const QString& name)
    {
        window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        Label = window->InsertComAtContentPoint(QStringLiteral("Label"), QPointF(80, 80));
        ASSERT_NE(Label, nullptr);
        saveDialog.Answer = Folder + QLatin1Char('/') + name;
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        ASSERT_EQ(window->ProjectManager()->FileName(), File(name));
        ASSERT_FALSE(window->isWindowModified());
    }

    // A double click on the label opens the editor; the text typed stays in
    // the editor, unconfirmed.
    void TypeIntoLabel(const QString& text)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QWidget& host = *window->WorkScrollArea()->Host();
        const QPoint at = host.mapFrom(window.get(), FormPointOfCom(*Label));
        QTest::mouseClick(&host, Qt::LeftButton, {}, at);
        QTest::mouseDClick(&host, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        Editor = TMainWindowProbe::EditingTools(*window)->TextInputer();
        ASSERT_TRUE(Editor && Editor->IsOpen());
        QTest::keyClicks(Editor->Edit(), text);
        ASSERT_TRUE(Editor->IsOpen());
    }

    // The label's text as the file on disk holds it.
    static QString SavedPageXml(const QString& file)
    {
        TVellDocument saved;
        saved.Open(file);
        TVellPage* page = saved.GetFirstPage();
        if (!page)
            return QString();
        QBuffer stored;
        stored.open(QIODevice::WriteOnly);
        page->PageDocument()->SaveToStream(stored);
        return QString::fromUtf8(stored.data());
    }

    QString File(const QString& name) const { return Folder + QLatin1Char('/') + name + QStringLiteral(".vd"); }

    QString Folder = TestSupport::NewTempFolder();
    TVellComponent* Label = nullptr;
    TVellTextInputer* Editor = nullptr;
};

} // namespace

// Ctrl+S pressed while the editor still has the keys saves the typed text:
// the file holds it and the project counts as saved.
TEST_F(MainWindowTypedText, CtrlSWhileTypingSavesTheTypedText)
{
    MakeSavedProject(QStringLiteral("Opening"));
    TypeIntoLabel(QStringLiteral("Weekdays"));
    QTest::keyClick(Editor->Edit(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();

    EXPECT_FALSE(Editor->IsOpen());
    EXPECT_FALSE(window->isWindowModified()) << "the save took the typed text with it";
    EXPECT_TRUE(SavedPageXml(File(QStringLiteral("Opening"))).contains(QStringLiteral("Weekdays")));
    EXPECT_EQ(Boxes.Unexpected, QStringList());
}

// Closing a saved project while text is typed asks the save question;
// Yes writes the typed text. The window's close comes last: after it the
// program is quitting.
TEST_F(MainWindowTypedText, ClosingWhileTypingAsksAndYesKeepsTheText)
{
    for (TTypedTextCloseBy how : {TTypedTextCloseBy::CtrlW, TTypedTextCloseBy::WindowClose}) {
        SCOPED_TRACE(int(how));
        const QString name = how == TTypedTextCloseBy::CtrlW ? QStringLiteral("Menu") : QStringLiteral("Prices");
        MakeSavedProject(name);
        TypeIntoLabel(QStringLiteral("Sundays"));
        Boxes.Clear();
        Boxes.Answer({TBoxAnswer::Yes});
        if (how == TTypedTextCloseBy::CtrlW)
            QTest::keyClick(Editor->Edit(), Qt::Key_W, Qt::ControlModifier);
        else
            window->close();
        QApplication::processEvents();

        EXPECT_EQ(Boxes.Texts, QStringList{TypedTextSaveQuery});
        EXPECT_EQ(Boxes.Unexpected, QStringList());
        EXPECT_EQ(window->ProjectManager(), nullptr);
        EXPECT_TRUE(SavedPageXml(File(name)).contains(QStringLiteral("Sundays")));
    }
    EXPECT_FALSE(window->isVisible());
}

namespace {

class MainWindowSpaceTyping : public MainWindowTypedText {
protected:
    // The label selected with a click, then the space bar with the pointer
    // where the test puts it.
    void SpaceWithPointerAt(const QPoint& formPoint)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QWidget& host = *window->WorkScrollArea()->Host();
        QTest::mouseClick(&host, Qt::LeftButton, {}, host.mapFrom(window.get(), FormPointOfCom(*Label)));
        QApplication::processEvents();
        ASSERT_EQ(window->PageWorker()->ActiveGroup()->SelItems(), QList<TVellComponent*>{Label});
        QCursor::setPos(window->mapToGlobal(formPoint));
        QTest::mouseMove(&host, host.mapFrom(window.get(), formPoint));
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Space);
        QApplication::processEvents();
    }
};

} // namespace

// Space over the selected label opens its text for typing, and what is
// typed lands in the label; elsewhere Space still pans the page.
TEST_F(MainWindowSpaceTyping, SpaceOverTheSelectedLabelStartsTyping)
{
    MakeSavedProject(QStringLiteral("Shop"));
    SpaceWithPointerAt(FormPointOfCom(*Label));
    TVellTextInputer* editor = TMainWindowProbe::EditingTools(*window)->TextInputer();
    ASSERT_TRUE(editor && editor->IsOpen());
    EXPECT_FALSE(window->PageWorker()->Panning().IsDragging());
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(editor->Edit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor->Edit(), QStringLiteral("Opening hours"));
    QTest::keyClick(editor->Edit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(dynamic_cast<IComTextInputer&>(*Label).GetText(), QStringLiteral("Opening hours"));
}

TEST_F(MainWindowSpaceTyping, SpaceBesideTheSelectedLabelPansThePage)
{
    MakeSavedProject(QStringLiteral("Shop"));
    SpaceWithPointerAt(FormPointOfCom(*Label) + QPoint(0, 200));
    TVellTextInputer* editor = TMainWindowProbe::EditingTools(*window)->TextInputer();
    EXPECT_FALSE(editor && editor->IsOpen());
    EXPECT_TRUE(window->PageWorker()->Panning().IsDragging());
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_FALSE(window->PageWorker()->Panning().IsDragging());
}
