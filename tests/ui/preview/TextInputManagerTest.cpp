// Typing into a running prototype's input boxes with real clicks and keys:
// the editor opens over the field pressed, takes the field's kind (password,
// number), writes the text back when the user clicks elsewhere, and the run
// forgets it all when it ends.
#include "RunFormFixture.h"

#include "model/components/core/UVellComState.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace RunFormTest;

namespace {

class TextInputManagerTest : public TRunForm {
protected:
    const QPoint Nowhere{760, 580};
};

} // namespace

TEST_F(TextInputManagerTest, TypedTextGoesIntoTheFieldForTheRunOnly)
{
    const QByteArray before = PageBytes(Form);
    Run();
    auto* name = Text("Name");
    // Hovering the field shows another text; leaving the hover afterwards
    // must give back what was typed, not the stored text.
    auto& hover = name->States().Add(std::make_unique<TVellComState>(QStringLiteral("Text"), StateMouseOver));
    hover.SetIsChecked(true);
    hover.SetOldValue(QStringLiteral("Ann"));

    Press(At("Name"));
    QLineEdit* edit = Input().Edit();
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(Input().ActiveEditor(), edit);
    EXPECT_EQ(Input().Com(), name);
    EXPECT_EQ(edit->text(), "Ann");
    EXPECT_EQ(edit->placeholderText(), "Your name");
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(name->IsInputingWhenPreview());
    EXPECT_TRUE(QRect(name->AbsoluteRect().toAlignedRect()).contains(edit->geometry()))
            << "the editor lies on the field";
    QTest::keyClicks(edit, QStringLiteral(" Lee"));

    // Another field: the first one keeps what was typed.
    Press(At("Secret"));
    EXPECT_EQ(name->Text(), "Ann Lee");
    EXPECT_EQ(hover.OldValue().toString(), "Ann Lee");
    EXPECT_FALSE(name->IsInputingWhenPreview());
    EXPECT_EQ(Input().Com(), Text("Secret"));
    EXPECT_EQ(Input().Edit()->echoMode(), QLineEdit::Password);

    // A number field takes digits, "." and "-" only.
    Press(At("Age"));
    Input().Edit()->clear();
    QTest::keyClicks(Input().Edit(), QStringLiteral("x-1.5a"));
    Press(Nowhere);
    EXPECT_EQ(Input().ActiveEditor(), nullptr);
    EXPECT_EQ(Text("Age")->Text(), "-1.5");
    EXPECT_FALSE(Form->IsModified() || Form->IsSpecialModified());

    Ctrl->Stop();
    EXPECT_EQ(Input().ActiveEditor(), nullptr);
    EXPECT_EQ(Text("Name")->Text(), "Ann");
    EXPECT_EQ(Text("Age")->Text(), "42");
    EXPECT_EQ(PageBytes(Form), before);
    EXPECT_FALSE(Form->IsModified() || Form->IsSpecialModified());
}

// Which press opens an editor, and when.
TEST_F(TextInputManagerTest, APressOpensTheEditorOnlyWhereTypingBelongs)
{
    Run();
    struct TCase {
        const char* Name;
        QPoint At;
        TVellTextComponent* OpensNow;
        TVellTextComponent* OpensAfter1ms;
    };
    const TCase cases[] = {
        {"a field with a page link follows the link", At("Go"), nullptr, nullptr},
        {"a field with a click interaction waits for it", At("Act"), nullptr, Text("Act")},
        {"a shape over a field hides it", At("Under", QPointF(100, 10)), nullptr, nullptr},
        {"the field below the shape is reachable beside it", At("Under", QPointF(10, 10)), Text("Under"),
         Text("Under")},
        {"a grouped field is found through its group", At("Inside"), Text("Inside"), Text("Inside")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Press(c.At);
        EXPECT_EQ(Input().ActiveEditor() ? Input().Com() : nullptr, c.OpensNow);
        Wait(1);
        EXPECT_EQ(Input().ActiveEditor() ? Input().Com() : nullptr, c.OpensAfter1ms);
        Press(Nowhere);
        ASSERT_EQ(Input().ActiveEditor(), nullptr);
    }
}

TEST_F(TextInputManagerTest, AFieldEmptiedByTheUserStaysEmpty)
{
    Run();
    // The notes area takes typing like an input box, in a memo.
    Text("Notes")->SetCanInputTextWhenPreview(true);
    Press(At("Name"));
    Input().Edit()->clear();
    Press(At("Notes"));
    EXPECT_EQ(Text("Name")->Text(), "");
    ASSERT_EQ(Input().ActiveEditor(), Input().Memo());
    EXPECT_EQ(Input().Memo()->toPlainText(), "first\nsecond");
    Input().Memo()->clear();
    Press(Nowhere);
    EXPECT_EQ(Text("Notes")->Text(), "") << "a cleared memo is not filled again";
}

TEST_F(TextInputManagerTest, APressInsideTheOpenEditorKeepsTyping)
{
    Run();
    Press(At("Name"));
    QWidget* editor = Input().ActiveEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Input().ExecMouseDown(Fmx::TMouseButton::Left, {}, QRectF(editor->geometry()).center(), &Root()))
            << "the window leaves such a press to the editor";
    EXPECT_TRUE(Input().IsFocusedInInput());
    EXPECT_EQ(Input().ActiveEditor(), editor);
    EXPECT_EQ(Input().Com(), Text("Name"));
    // A page change ends typing and writes the text back.
    QTest::keyClicks(editor, QStringLiteral("!"));
    Ctrl->SkipPage(Other);
    EXPECT_EQ(Input().ActiveEditor(), nullptr);
}
