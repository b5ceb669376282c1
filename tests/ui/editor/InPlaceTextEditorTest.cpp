// The in-place text editor driven as the user drives it: a double click or
// F2 opens it over the component, typed text is kept by Enter or a press
// elsewhere as one undo step, Escape drops it, and the page's undo recording
// rests while it is open without being left off by anyone else's hold.
#include "UndoTestHarness.h"
#include "ui/editor/UPageKeyEdits.h"
#include "common/ModifiedMarkAccess.h"
#include "common/TestSupport.h"

#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UVellComTextInputer.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UEditInputer.h"
#include "ui/editor/UMemoInputer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellTextInputer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

class InPlaceTextEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        H.Load(Controls(Ctl("Label", "L", 100, 100, 160, 30, 0) + Ctl("TextArea", "M", 100, 200, 200, 100, 1) +
                        Ctl("Image", "B", 400, 100, 80, 40, 2)));
        // Kept at its size so that the clicks below land on it.
        H.Com("L")->SetComponentPropValue("IsAutoSize", false);
        Text("L")->SetText(QStringLiteral("Hello"));
        H.Com("L")->SetBounds(100, 100, 160, 30);
        Text("M")->SetText(QStringLiteral("first"));
        Form.resize(900, 700);
        Area = new TVellPageWorkScrollArea(&Form);
        Area->setGeometry(0, 0, 900, 700);
        Area->SetWorker(&H.W);
        Form.show();
        Editor = std::make_unique<TVellTextInputer>(&H.W, &Form);
        Editor->SetAbsoluteToForm([this](const QPointF& absolute) {
            return QPointF(Area->mapTo(&Form, Area->HostToArea(absolute).toPoint()));
        });
        H.W.KeyEdits().SetTextInputer(Editor.get());
    }
    void TearDown() override
    {
        H.W.KeyEdits().SetTextInputer(nullptr);
        Editor.reset();
        Area->SetWorker(nullptr);
    }

    IComTextInputer* Text(const QString& id) { return dynamic_cast<IComTextInputer*>(H.Com(id)); }
    QWidget& Host() { return *Area->Host(); }
    QPointF At(const QPointF& page) { return H.W.Content()->LocalToAbsolute(page); }
    void Send(QEvent::Type type, const QPointF& page, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPointF local = At(page);
        QMouseEvent event(type, local, Host().mapToGlobal(local), button, buttons, {});
        QApplication::sendEvent(&Host(), &event);
    }
    void Click(const QPointF& page)
    {
        Send(QEvent::MouseButtonPress, page, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, page, Qt::LeftButton, Qt::NoButton);
    }
    void DoubleClick(const QPointF& page)
    {
        Click(page);
        Send(QEvent::MouseButtonDblClick, page, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, page, Qt::LeftButton, Qt::NoButton);
    }
    void HostKey(Qt::Key key) { QTest::keyClick(&Host(), key); }
    int Steps() { return H.Manager().CurrentPage()->Header(); }

    TRealHarness H;
    QWidget Form;
    TVellPageWorkScrollArea* Area = nullptr;
    std::unique_ptr<TVellTextInputer> Editor;
};

} // namespace

TEST_F(InPlaceTextEditorTest, DoubleClickOpensOverTheTextAndEnterKeepsItAsOneStep)
{
    DoubleClick(QPointF(150, 110));
    ASSERT_TRUE(Editor->IsOpen());
    EXPECT_EQ(Editor->Master(), H.Com("L"));
    EXPECT_FALSE(Editor->IsMemoCurrent()) << "a label takes one line";
    EXPECT_TRUE(Editor->Edit()->isVisible());
    EXPECT_EQ(Editor->Edit()->selectedText(), "Hello") << "typing replaces the old text";
    const QPointF expected = Area->mapTo(&Form, Area->HostToArea(H.Com("L")->LocalToAbsolute(
                                                    Text("L")->GetInputPos()))
                                                    .toPoint());
    EXPECT_EQ(Editor->pos(), expected.toPoint());
    EXPECT_EQ(Editor->width(), 500);
    EXPECT_FALSE(H.Manager().Enable()) << "no undo under the text being typed";

    SetModifiedMark(H.Page, false);
    QTest::keyClicks(Editor->Edit(), "World");
    QTest::keyClick(Editor->Edit(), Qt::Key_Return);
    EXPECT_FALSE(Editor->IsOpen());
    EXPECT_FALSE(Editor->isVisible());
    EXPECT_EQ(Text("L")->GetText(), "World");
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(H.Manager().Enable());
    EXPECT_TRUE(H.Page->IsModified());

    H.Manager().Undo();
    EXPECT_EQ(Text("L")->GetText(), "Hello");
    H.Manager().Redo();
    EXPECT_EQ(Text("L")->GetText(), "World");
}

TEST_F(InPlaceTextEditorTest, EscapeOrTheSameTextLeavesTextAndHistoryAlone)
{
    Click(QPointF(150, 110));
    HostKey(Qt::Key_F2);
    ASSERT_TRUE(Editor->IsOpen()) << "F2 opens the editor on the selected component";
    QTest::keyClicks(Editor->Edit(), "Typed");
    QTest::keyClick(Editor->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(Editor->IsOpen());
    EXPECT_EQ(Text("L")->GetText(), "Hello");

    HostKey(Qt::Key_F2);
    QTest::keyClicks(Editor->Edit(), "Hello");
    QTest::keyClick(Editor->Edit(), Qt::Key_Return);
    EXPECT_EQ(Text("L")->GetText(), "Hello");
    EXPECT_EQ(Steps(), 0);
    EXPECT_TRUE(H.Manager().Enable());
}

TEST_F(InPlaceTextEditorTest, MemoTakesLineBreaksAndAPressElsewhereKeepsTheText)
{
    DoubleClick(QPointF(150, 250));
    ASSERT_TRUE(Editor->IsOpen());
    ASSERT_TRUE(Editor->IsMemoCurrent());
    EXPECT_EQ(Editor->height(), 700 / 3) << "a third of the window";
    Editor->Memo()->moveCursor(QTextCursor::End);
    QTest::keyClick(Editor->Memo(), Qt::Key_Return);
    QTest::keyClicks(Editor->Memo(), "second");
    EXPECT_TRUE(Editor->IsOpen()) << "Enter breaks the line in the memo";

    // The press lands on the canvas while the text area is selected alone.
    Click(QPointF(600, 500));
    EXPECT_FALSE(Editor->IsOpen());
    EXPECT_EQ(Text("M")->GetText(), "first\nsecond");
    EXPECT_EQ(Steps(), 1);
    H.Manager().Undo();
    EXPECT_EQ(Text("M")->GetText(), "first");
}

// Holds of undo recording nest: the editor lets go of its own only.
TEST_F(InPlaceTextEditorTest, UndoRecordingIsHeldByCountNotByAFlag)
{
    Click(QPointF(150, 110));
    struct TCase {
        const char* Name;
        int OuterHolds;   // holds taken by others before the editor opens
        int Opens;        // the editor opened this often before one close
    };
    const TCase cases[] = {{"editor alone", 0, 1}, {"opened twice", 0, 2}, {"inside another hold", 1, 1},
                           {"two other holds", 2, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (int i = 0; i < c.OuterHolds; ++i)
            H.Manager().DisableRecording();
        for (int i = 0; i < c.Opens; ++i)
            H.W.KeyEdits().ShowTextInputer();
        ASSERT_TRUE(Editor->IsOpen());
        EXPECT_FALSE(H.Manager().Enable());
        H.Manager().Undo(); // does nothing while held
        H.W.KeyEdits().HideTextInputer(TVellTextInputer::CancelResult);
        EXPECT_EQ(H.Manager().Enable(), c.OuterHolds == 0);
        for (int i = 0; i < c.OuterHolds; ++i)
            H.Manager().EnableRecording();
        EXPECT_TRUE(H.Manager().Enable());
    }
    // A page loaded afresh starts with recording on, whatever was held.
    H.Manager().DisableRecording();
    H.Manager().SetPageID(H.Page->ID());
    EXPECT_TRUE(H.Manager().Enable());
}

TEST_F(InPlaceTextEditorTest, ComponentDeletedWhileOpenClosesWithoutWriting)
{
    Click(QPointF(150, 110));
    H.W.KeyEdits().ShowTextInputer();
    QTest::keyClicks(Editor->Edit(), "Lost");
    H.Active()->DeleteSelComs(false);
    EXPECT_FALSE(Editor->IsOpen());
    EXPECT_EQ(Editor->Master(), nullptr);
    EXPECT_TRUE(H.Manager().Enable());
    EXPECT_EQ(Steps(), 0);

    // Emptying the page cancels as well.
    Click(QPointF(150, 250));
    H.W.KeyEdits().ShowTextInputer();
    H.Root()->DeleteAllComs(false, false);
    EXPECT_FALSE(Editor->IsOpen());
    EXPECT_EQ(Editor->Master(), nullptr);
    EXPECT_TRUE(H.Manager().Enable());
}

TEST_F(InPlaceTextEditorTest, PopupStaysInsideTheWindow)
{
    struct TCase {
        const char* Name;
        QSize FormSize;
        const char* Com;
        QPointF At;
        QRect Expected;
    };
    // The memo is a third of the window high; halves of Y go up.
    const TCase cases[] = {
        {"narrow window", {400, 700}, "L", {50, 10}, {0, 10, 400, -1}},
        {"beyond the bottom left", {900, 700}, "M", {-20, 900}, {0, 467, 500, 233}},
        {"beyond the right", {900, 700}, "L", {850, -5}, {400, 0, 500, -1}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form.resize(c.FormSize);
        Editor->SetMaster(H.Com(c.Com));
        Editor->Popup(float(c.At.x()), float(c.At.y()));
        QRect expected = c.Expected;
        if (expected.height() < 0)
            expected.setHeight(Editor->Edit()->sizeHint().height());
        EXPECT_EQ(Editor->geometry(), expected);
        Editor->Close(TVellTextInputer::CancelResult);
    }
}

TEST_F(InPlaceTextEditorTest, AComponentWithoutTypedTextIsRefused)
{
    try {
        Editor->SetMaster(H.Com("B"));
        FAIL() << "a picture takes no typed text";
    } catch (const EKarvexError& error) {
        EXPECT_STREQ(error.what(), "This Control must be support INeedTextInputerCom interface.");
    }
    EXPECT_EQ(Editor->Master(), nullptr);
}

TEST_F(InPlaceTextEditorTest, LooksAsReviewed)
{
    DoubleClick(QPointF(150, 110));
    ASSERT_TRUE(Editor->IsOpen());
    QTest::keyClicks(Editor->Edit(), "Typed on the canvas");
    QApplication::processEvents();
    const QImage shot = Form.grab(QRect(0, 0, 700, 360)).toImage().convertToFormat(QImage::Format_RGB32);
    TestSupport::SaveImageForReview(shot, "in_place_text_editor");
    const QImage reference(TestSupport::FixturePath("editor/in_place_text_editor.png"));
    ASSERT_FALSE(reference.isNull()) << "no reference picture; look at the one saved for review";
    EXPECT_LT(TestSupport::DifferingShare(shot, reference.convertToFormat(QImage::Format_RGB32), 24), 0.01);
}

// The memo's limit stops typing and pasting only: what goes past it is
// dropped from what was put in, never from the text around it, and a text
// given longer than the limit keeps its length as its own limit.
TEST(MemoInputerLimit, DropsOnlyTheTypedExcess)
{
    const int max = TMemoInputer::MaxLength;
    struct TCase {
        const char* Name;
        QString Given;
        int At;
        QString Put;
        QString Expected;
    };
    const QString full = QString(max - 3, 'a') + "xyz";
    const QString longer = QString(6000 - 3, 'b') + "END";
    const TCase cases[] = {
            {"room left", "abc", 3, "def", "abcdef"},
            {"paste past the limit at the end", "abc", 3, QString(max, 'p'), "abc" + QString(max - 3, 'p')},
            {"full text, paste in the middle", full, 10, "123", full},
            {"longer text given, typed inside", longer, 10, "q", longer},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoInputer memo(nullptr);
        memo.SetText(c.Given);
        ASSERT_EQ(memo.GetText(), c.Given);
        QTextCursor cursor = memo.textCursor();
        cursor.setPosition(c.At);
        memo.setTextCursor(cursor);
        memo.insertPlainText(c.Put);
        EXPECT_EQ(memo.GetText(), c.Expected);
    }
}

// A text opened with its own line breaks ("\r\n") and left alone is handed
// back as it came; once edited, the editor's text is what counts.
TEST(MemoInputerLimit, AnUntouchedTextComesBackAsGiven)
{
    TMemoInputer memo(nullptr);
    memo.SetText("one\r\ntwo\rthree");
    EXPECT_EQ(memo.GetText(), "one\r\ntwo\rthree");
    memo.moveCursor(QTextCursor::End);
    memo.insertPlainText("!");
    EXPECT_EQ(memo.GetText(), "one\ntwo\nthree!");
}
