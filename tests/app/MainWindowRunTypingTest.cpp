// Run mode in the real main window on a sign-up page of dozens of
// components: F5, a real click into a field and real keys (a "c" among
// them, which is no copy command while typing), a box drawn over a label
// that puts its text on the clipboard, C copying the whole page, a remark
// under the mouse, and Esc giving the page back as it was stored.
#include "KindPageWindowTest.h"
#include "MainWindowProbe.h"
#include "ReviewedImage.h"

#include "platform/widgethost/TControlHost.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/kinds/texts/UVellComExtsLabels.h"
#include "model/components/kinds/buttons/UVellComExtsButton.h"
#include "model/components/kinds/lists/UVellComExtsLists.h"
#include "model/components/kinds/inputs/UVellCompositeComboBox.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellComState.h"
#include "model/interactions/RunTimePage.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellInteractiveManager.h"
#include "ui/preview/URemarkLayer.h"
#include "ui/preview/UTextInputManager.h"
#include "ui/preview/UVellPreviewController.h"
#include "app/UMainRunMode.h"

#include <QClipboard>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

namespace {

class MainWindowRunTypingTest : public TKindPageWindowTest {
protected:
    MainWindowRunTypingTest() : TKindPageWindowTest(QSize(1200, 900), QSize(900, 700)) { RegisterInteractions(); }
    ~MainWindowRunTypingTest() override
    {
        window.reset();
        GetInteractiveManager().Reset();
    }

    Rtl::TManualClockScope clock;

    // A sign-up form among rows of buttons, labels, shapes and check boxes.
    void BuildPage()
    {
        const char* kinds[] = {"Button", "Label", "Shape", "CheckBox", "Circle", "RadioButton"};
        for (int i = 0; i < 36; ++i)
            Drop(kinds[i % 6], QPointF(20 + (i % 6) * 140, 360 + (i / 6) * 50));
        auto* title = dynamic_cast<TVellTextComponent*>(Drop("Label", QPointF(20, 20)));
        title->SetMultiLineText(QStringLiteral("Sign up"));
        title->SetRemarkText(QStringLiteral("The page's heading: one line of large text."));
        auto* name = dynamic_cast<TVellTextInput*>(Drop("TextInput", QPointF(20, 80)));
        name->SetMultiLineText(QStringLiteral("Ann"));
        Name = name->ID();
        Title = title->ID();
        Drop("Button", QPointF(20, 140));
    }
    TVellComponent* Com(const QString& id) const { return Root().GetComByID(id, true); }
    QWidget* Host() const { return window->WorkScrollArea()->Host(); }
    QPoint OnHost(const QString& id, QPointF local) const
    {
        return Host()->mapFromGlobal(Com(id)->LocalToScreen(local).toPoint());
    }
    void Key(int key, QWidget* to = nullptr)
    {
        window->activateWindow();
        QTest::keyClick(to ? to : window->WorkScrollArea()->viewport(), Qt::Key(key));
    }
    void Wait(int ms)
    {
        clock.Advance(ms);
        QApplication::processEvents();
    }
    TVellPreviewController& Controller() const { return *TMainWindowProbe::RunMode(*window)->Controller(); }
    // The window as the user sees it: the remark note is a window of its own over it.
    QImage WithNote(QImage shot) const
    {
        QWidget* note = Controller().Overlays().NoteHost();
        if (note && note->isVisible()) {
            QPainter painter(&shot);
            painter.drawPixmap(window->mapFromGlobal(note->pos()), note->grab());
        }
        return shot;
    }

    QString Name, Title;
};

} // namespace

// tests/data/shell/run_mode_typing_into_field.png and run_mode_remark_tooltip.png
// were rendered here and checked by eye before they were kept: the field
// "Ann cab" being typed into with its caret, among the rows of kinds; then
// the yellow note with the heading's remark below and right of the mouse.
TEST_F(MainWindowRunTypingTest, TypingAndCopyingTextInARun)
{
    BuildPage();
    ASSERT_GT(Root().Items().size(), 36);
    Key(Qt::Key_F5);
    Wait(TMainRunMode::StartDelayMs);
    ASSERT_TRUE(Worker().GetIsPreview());

    // A click into the field opens the editor there; the keys go into it.
    QTest::mouseClick(Host(), Qt::LeftButton, {}, OnHost(Name, QPointF(40, 10)));
    QWidget* editor = TTextInputManager::Instance().ActiveEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    QApplication::clipboard()->clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" cab"));
    EXPECT_EQ(dynamic_cast<QLineEdit*>(editor)->text(), "Ann cab");
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty()) << "c typed into a field copies nothing";
    EXPECT_TRUE(Worker().GetIsPreview()) << "the keys stayed in the field";
    const QImage typing = window->grab().toImage();
    ExpectLooksAsReviewed(typing, "run_mode_typing_into_field");
    QTest::mouseClick(Host(), Qt::LeftButton, {}, OnHost(Title, QPointF(5, 5)) + QPoint(600, 0));
    EXPECT_EQ(TTextInputManager::Instance().ActiveEditor(), nullptr);
    EXPECT_EQ(dynamic_cast<TVellTextComponent*>(Com(Name))->Text(), "Ann cab");

    // A box over the heading copies its text.
    Controller().BeginCopySelectedText();
    auto* layer = static_cast<QWidget*>(Controller().Overlays().LayerHost());
    const QPoint from = layer->mapFromGlobal(Com(Title)->LocalToScreen(QPointF(-5, -5)).toPoint());
    const QPoint to = layer->mapFromGlobal(Com(Title)->LocalToScreen(QPointF(20, 10)).toPoint());
    QTest::mousePress(layer, Qt::LeftButton, {}, from);
    QTest::mouseMove(layer, to);
    QTest::mouseRelease(layer, Qt::LeftButton, {}, to);
    EXPECT_EQ(QApplication::clipboard()->text(), "Sign up");
    EXPECT_EQ(QApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});

    // C copies every shown text of the page, the typed one included.
    Key(Qt::Key_C);
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Sign up"));
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Ann cab"));

    // Resting on the heading shows its remark.
    const QPoint over = OnHost(Title, QPointF(10, 10));
    QMouseEvent move(QEvent::MouseMove, over, Host()->mapToGlobal(over), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(Host(), &move);
    TRemarkLayer& note = Controller().Overlays().RemarkLayer();
    ASSERT_TRUE(note.Visible());
    const QImage remark = WithNote(window->grab().toImage());
    ExpectLooksAsReviewed(remark, "run_mode_remark_tooltip");
    EXPECT_NE(remark, typing);

    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
    EXPECT_FALSE(Worker().GetIsPreview());
    EXPECT_EQ(dynamic_cast<TVellTextComponent*>(Com(Name))->Text(), "Ann") << "the run's typing is gone";
}

// The editor lies over its field, so the field hears the mouse through it:
// the field takes its hover and pressed looks (and so does the editor), a
// click inside the editor runs the field's click interaction again, and
// the mouse leaving a field with a hover look ends typing, the text kept.
TEST_F(MainWindowRunTypingTest, TheEditorPassesTheMouseToItsField)
{
    BuildPage();
    auto* name = dynamic_cast<TVellTextInput*>(Com(Name));
    const Fmx::TAlphaColor plain = name->Color();
    const Fmx::TAlphaColor over = 0xFFFFE0E0u, down = 0xFFE0E0FFu;
    for (const auto& [type, colour] : {std::pair{StateMouseOver, over}, std::pair{StateMouseDown, down}}) {
        auto state = std::make_unique<TVellComState>(QStringLiteral("Color"), type);
        state->SetValue(QVariant(quint32(colour)));
        state->SetIsChecked(true);
        name->States().Add(std::move(state));
    }
    // A field whose click moves a badge 50 to the right.
    TVellComponent* badge = Drop("Shape", QPointF(600, 80));
    auto* act = dynamic_cast<TVellTextInput*>(Drop("TextInput", QPointF(300, 80)));
    TInteractiveRecord record;
    dynamic_cast<TInteractiveEntries&>(*act->InteractiveEntries())
            .Entry(0)->CreateNewTarget(QStringLiteral("atClick"), badge->ID(), record, true);
    record.Target.get()->CommandItems.Add(
            RunTimeTest::MakeCommand(InteractiveCommands::Move, {{"ByX", 50}, {"AniDuration", 0}}));
    const QString badgeID = badge->ID(), actID = act->ID();
    Key(Qt::Key_F5);
    Wait(TMainRunMode::StartDelayMs);
    ASSERT_TRUE(Worker().GetIsPreview());
    name = dynamic_cast<TVellTextInput*>(Com(Name));
    const auto editorBase = [] {
        return TTextInputManager::Instance().Edit()->palette().color(QPalette::Base).rgba();
    };

    QTest::mouseClick(Host(), Qt::LeftButton, {}, OnHost(Name, QPointF(40, 10)));
    auto* edit = TTextInputManager::Instance().Edit();
    ASSERT_NE(TTextInputManager::Instance().ActiveEditor(), nullptr);
    // The offscreen screen moves no real pointer: the editor hears the
    // pointer come and go as the window would tell it.
    const auto pointer = [](QWidget* widget, bool enters) {
        if (enters) {
            QEnterEvent enter(QPointF(12, 6), widget->mapTo(widget->window(), QPointF(12, 6)),
                              widget->mapToGlobal(QPointF(12, 6)));
            QApplication::sendEvent(widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(widget, &leave);
        }
    };
    pointer(edit, true);
    EXPECT_EQ(name->Color(), over) << "the field looks hovered under its editor";
    EXPECT_EQ(editorBase(), over);
    QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(12, 6));
    EXPECT_EQ(name->Color(), down);
    EXPECT_EQ(editorBase(), down);
    QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(12, 6));
    EXPECT_EQ(name->Color(), over);
    EXPECT_EQ(TTextInputManager::Instance().ActiveEditor(), edit) << "a click inside keeps typing";
    QTest::keyClick(edit, Qt::Key_End); // the click put the caret where it fell
    QTest::keyClicks(edit, QStringLiteral(" Lee"));
    pointer(edit, false);
    EXPECT_EQ(TTextInputManager::Instance().ActiveEditor(), nullptr) << "leaving the hovered field ends typing";
    EXPECT_EQ(name->Text(), "Ann Lee");
    EXPECT_EQ(name->Color(), plain);

    // The click interaction runs on the first click and again from inside the editor.
    const qreal x0 = Com(badgeID)->X();
    QTest::mouseClick(Host(), Qt::LeftButton, {}, OnHost(actID, QPointF(40, 10)));
    Wait(100);
    EXPECT_EQ(Com(badgeID)->X(), x0 + 50);
    ASSERT_NE(TTextInputManager::Instance().ActiveEditor(), nullptr) << "the editor follows the interaction";
    QTest::mouseClick(TTextInputManager::Instance().Edit(), Qt::LeftButton, {}, QPoint(8, 6));
    Wait(100);
    EXPECT_EQ(Com(badgeID)->X(), x0 + 100);
    EXPECT_NE(TTextInputManager::Instance().ActiveEditor(), nullptr);

    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
    EXPECT_EQ(dynamic_cast<TVellTextInput*>(Com(Name))->Color(), plain);
    EXPECT_EQ(Com(badgeID)->X(), x0);
}

// A search box among the form takes what is typed in a run, in the space
// right of its magnifier, and gives the page back empty after the run.
TEST_F(MainWindowRunTypingTest, TheSearchBoxTakesTypedTextBesideItsMagnifier)
{
    BuildPage();
    auto* search = dynamic_cast<TVellTextComponent*>(Drop("Search", QPointF(400, 80)));
    ASSERT_NE(search, nullptr);
    const QString id = search->ID();
    ASSERT_TRUE(search->Text().isEmpty());
    Key(Qt::Key_F5);
    Wait(TMainRunMode::StartDelayMs);
    ASSERT_TRUE(Worker().GetIsPreview());

    QTest::mouseClick(Host(), Qt::LeftButton, {}, OnHost(id, Com(id)->LocalRect().center()));
    QWidget* editor = TTextInputManager::Instance().ActiveEditor();
    ASSERT_NE(editor, nullptr);
    const QPoint editorLeft = editor->mapToGlobal(QPoint(0, 0));
    const QPointF magnifierRight = Com(id)->LocalToScreen(QPointF(24, 0));
    EXPECT_GE(editorLeft.x(), int(magnifierRight.x()) - 1) << "the magnifier stays uncovered";
    EXPECT_LE(editorLeft.x() + editor->width(), int(Com(id)->LocalToScreen(QPointF(Com(id)->Width(), 0)).x()) + 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("shoes"));
    EXPECT_EQ(dynamic_cast<QLineEdit*>(editor)->text(), "shoes");
    QTest::mouseClick(Host(), Qt::LeftButton, {}, OnHost(Title, QPointF(5, 5)) + QPoint(600, 0));
    EXPECT_EQ(TTextInputManager::Instance().ActiveEditor(), nullptr);
    EXPECT_EQ(dynamic_cast<TVellTextComponent*>(Com(id))->Text(), "shoes");

    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
    EXPECT_FALSE(Worker().GetIsPreview());
    EXPECT_TRUE(dynamic_cast<TVellTextComponent*>(Com(id))->Text().isEmpty()) << "the run's typing is gone";
}

// A combo box beside the form: in a run a click on its arrow opens the list
// below it over the rows of kinds, a click on an item chooses it and closes
// the list, and the page comes back after the run as it was stored.
// tests/data/shell/run_mode_open_combo_box.png was rendered here and checked
// by eye before it was kept: the combo above the rows of kinds showing
// "Red" with its arrow, and under it the open list of "Red", "Green" and
// "Blue", "Red" marked, drawn over the top of the first shape below.
TEST_F(MainWindowRunTypingTest, AComboBoxOpensAndChoosesInARunAndIsGivenBack)
{
    BuildPage();
    auto* combo = dynamic_cast<TCompositeComboBox*>(Drop("CompositeComboBox", QPointF(300, 320)));
    ASSERT_NE(combo, nullptr);
    combo->DropDown()->SetText(QStringLiteral("Red\r\nGreen\r\nBlue"));
    combo->DropDown()->SetSelectedIndex(0);
    const QString id = combo->ID();
    const QString stored = TVellGroup::ElementText(combo);
    Key(Qt::Key_F5);
    Wait(TMainRunMode::StartDelayMs);
    ASSERT_TRUE(Worker().GetIsPreview());
    auto* run = dynamic_cast<TCompositeComboBox*>(Com(id));
    ASSERT_NE(run, nullptr);
    ASSERT_FALSE(run->IsOpen());

    QTest::mouseClick(Host(), Qt::LeftButton, {}, OnHost(id, run->Btn()->BoundsRect().center()));
    ASSERT_TRUE(run->IsOpen());
    const QImage open = window->grab().toImage();
    ExpectLooksAsReviewed(open, "run_mode_open_combo_box");
    // The items' dark letters show where the list lies over the page.
    const QRectF list = run->DropDown()->BoundsRect();
    const QRect onWindow(InWindow(*run, list.topLeft()), InWindow(*run, list.bottomRight()));
    EXPECT_GT(TestSupport::MatchingCount(open, onWindow, [](QRgb p) { return qGray(p) < 90; }), 40);

    const float item = run->DropDown()->ItemHeight()->Value();
    QTest::mouseClick(Host(), Qt::LeftButton, {}, OnHost(id, QPointF(20, run->BaseHeight() + 2.5 * item)));
    EXPECT_FALSE(run->IsOpen());
    EXPECT_EQ(run->Text(), "Blue");

    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
    EXPECT_FALSE(Worker().GetIsPreview());
    EXPECT_EQ(TVellGroup::ElementText(Com(id)).toStdString(), stored.toStdString()) << "nothing of the run stays";
}
