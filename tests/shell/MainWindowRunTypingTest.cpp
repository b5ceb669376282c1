// Run mode in the real main window on a sign-up page of dozens of
// components: F5, a real click into a field and real keys (a "c" among
// them, which is no copy command while typing), a box drawn over a label
// that puts its text on the clipboard, C copying the whole page, a remark
// under the mouse, and Esc giving the page back as it was stored.
#include "KindPageWindowTest.h"

#include "Platform/Fmx/Host/TControlHost.h"
#include "Platform/Rtl/TScheduler.h"
#include "components/UVellComExtsLabels.h"
#include "interactions/UVellInteractionsRegistry.h"
#include "interactions/UVellInteractiveManager.h"
#include "preview/URemarkLayer.h"
#include "preview/UTextInputManager.h"
#include "preview/UVellPreviewController.h"
#include "shell/UMainRunMode.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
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
    TVellPreviewController& Controller() const { return *window->RunMode()->Controller(); }

    QString Name, Title;
};

} // namespace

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
    TestSupport::SaveImageForReview(typing, "run_mode_typing_into_field");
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
    const QImage remark = window->grab().toImage();
    TestSupport::SaveImageForReview(remark, "run_mode_remark_tooltip");
    EXPECT_NE(remark, typing);

    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
    EXPECT_FALSE(Worker().GetIsPreview());
    EXPECT_EQ(dynamic_cast<TVellTextComponent*>(Com(Name))->Text(), "Ann") << "the run's typing is gone";
}
