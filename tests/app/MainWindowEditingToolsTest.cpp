// The window's editing tools over the canvas, reached as the user reaches
// them: F2 types into a label, the format painter action paints through
// the layer, and the band of a tall phone page set by its handles is
// stored in the page, comes back with the saved project and rests while the
// page runs.
#include "RealWindowFixture.h"
#include "MainWindowProbe.h"
#include "common/ModifiedMarkAccess.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "ui/controls/QxAction.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UVellComTextInputer.h"
#include "model/components/core/UVellPropConsts.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UClipScrollControlPoint.h"
#include "ui/editor/UClipScrollWorker.h"
#include "ui/editor/UEditInputer.h"
#include "ui/editor/UFormatPainterLayer.h"
#include "ui/editor/UScrollClipManager.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UMemoInputer.h"
#include "ui/editor/UVellTextInputer.h"
#include "model/history/TUndoManager.h"
#include "app/UMainEditingTools.h"
#include "app/UMainRunMode.h"
#include "platform/rtl/TScheduler.h"
#include "model/history/TUndoPage.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTextCursor>
#include <QUrl>

namespace {

class MainWindowEditingToolsTest : public TRealWindowTest {
protected:
    MainWindowEditingToolsTest() : TRealWindowTest(QSize(1200, 900)) {}

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TMainEditingTools& Tools() const { return *TMainWindowProbe::EditingTools(*window); }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    // A new phone project with a page twice the screen's height, on the
    // canvas.
    TVellPage* OpenTallPhonePage()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtMobile;
        params.FDefaultPageSize = QSize(375, 667);
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        return OpenPage("<vellup version=\"5.0\" minAllowVersion=\"5.0\" platform=\"MtMobile\" measureW=\"375\" "
                        "measureH=\"1334\" defaultW=\"375\" defaultH=\"667\"><controls/></vellup>",
                        "Tall");
    }
    TVellPage* OpenPage(const QByteArray& xml, const QString& title)
    {
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellPage* page = document.AddPage(document.MainModule(), title);
        QBuffer buffer;
        buffer.setData(xml);
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        Tree()->LoadProject(true);
        Tree()->OpenPage(page);
        return page;
    }
    TVellPage* DesignedPage()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        QFile file(TestSupport::FixturePath("shell/buttons_and_label_page.xml"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return OpenPage(file.readAll(), "Sign in");
    }
    TVellComponent* Com(const QString& id) const { return Worker().RootGroup()->GetComByID(id, true); }
    void Select(const QString& id)
    {
        TVellGroup* group = Worker().ActiveGroup();
        group->SelNone(false);
        group->AddToSelection(Com(id));
        Worker().UpdateSelection();
    }
    // The middle of a component in the window's pixels.
    QPointF InWindow(const QString& id) const
    {
        TVellComponent* com = Com(id);
        const QPointF host = com->LocalToAbsolute(QPointF(com->Width() / 2, com->Height() / 2));
        return window->WorkScrollArea()->mapTo(window.get(), window->WorkScrollArea()->HostToArea(host).toPoint());
    }
    void SendTo(QWidget& target, QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, target.mapToGlobal(at), button, buttons, {});
        QApplication::sendEvent(&target, &event);
    }
};

} // namespace

TEST_F(MainWindowEditingToolsTest, F2TypesIntoTheSelectedLabelAsOneUndoStep)
{
    DesignedPage();
    Select("LB1");
    Host().setFocus();
    QTest::keyClick(&Host(), Qt::Key_F2);
    TVellTextInputer* editor = Tools().TextInputer();
    ASSERT_TRUE(editor && editor->IsOpen());
    EXPECT_EQ(editor->parentWidget(), window.get()) << "the editor lies over the window";
    auto* remove = dynamic_cast<TAcrossAction*>(window->Action("Act_DeleteCom"));
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->IsUseShortCut()) << "Delete belongs to the text while it is typed";
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());

    QTest::keyClicks(editor->Edit(), "Hello again");
    QTest::keyClick(editor->Edit(), Qt::Key_Return);
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(dynamic_cast<IComTextInputer*>(Com("LB1"))->GetText(), "Hello again");
    EXPECT_TRUE(remove->IsUseShortCut());
    ASSERT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(dynamic_cast<IComTextInputer*>(Com("LB1"))->GetText(), "Welcome to the shop");
}

// A text area's text longer than typing may make one, opened in place with a
// double click and left with a click elsewhere, stays whole: nothing is
// recorded and the page is not marked; a letter typed at its end is refused.
TEST_F(MainWindowEditingToolsTest, ALongTextOpenedInPlaceAndLeftStaysWholeAndRecordsNothing)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    QString text;
    for (int line = 1; text.size() < 6000; ++line)
        text += QStringLiteral("Clause %1: the parcel is left at the door when nobody answers.\r\n").arg(line);
    text.truncate(6000);
    const QByteArray xml = "<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"375\" measureH=\"667\">"
                           "<controls controlCount=\"1\"><control controlID=\"TA\" controlTypeID=\"TextArea\" "
                           "x=\"20\" y=\"20\" w=\"300\" h=\"200\" zOrder=\"0\"><text>" +
                           QUrl::toPercentEncoding(text) + "</text></control></controls></vellup>";
    TVellPage* page = OpenPage(xml, "Terms");
    auto* area = dynamic_cast<IComTextInputer*>(Com("TA"));
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->GetText(), text);
    Worker().UndoManager()->CurrentPage()->Clear();
    SetModifiedMark(page, false);
    window->ActionListUpdate();

    Select("TA");
    const QPoint middle = Host().mapFrom(window.get(), InWindow("TA").toPoint());
    QTest::mouseDClick(&Host(), Qt::LeftButton, {}, middle);
    TVellTextInputer* editor = Tools().TextInputer();
    ASSERT_TRUE(editor && editor->IsOpen());
    ASSERT_TRUE(editor->IsMemoCurrent());
    EXPECT_EQ(editor->Memo()->GetText(), text) << "the editor holds the whole text";
    editor->Memo()->moveCursor(QTextCursor::End);
    QTest::keyClick(editor->Memo(), Qt::Key_X);
    EXPECT_EQ(editor->Memo()->GetText(), text) << "typing does not make it longer";

    QTest::mouseClick(&Host(), Qt::LeftButton, {}, Host().mapFrom(window.get(), InWindow("TA").toPoint()) + QPoint(0, 200));
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(area->GetText(), text);
    EXPECT_FALSE(Worker().UndoManager()->CanUndo());
    EXPECT_FALSE(page->IsModified());
}

TEST_F(MainWindowEditingToolsTest, TheFormatPainterActionPaintsThroughItsLayerAndClosesWithEscape)
{
    TPropMap::Refill();
    DesignedPage();
    QAction* painterAction = window->Action("Act_FormatPainter");
    ASSERT_NE(painterAction, nullptr);
    EXPECT_FALSE(painterAction->isEnabled()) << "nothing selected";
    EXPECT_TRUE(window->findChild<QMenu*>(QStringLiteral("Mu_Edit"))->actions().contains(painterAction));
    Com("BT1")->SetComponentPropValue("Color", QVariant(quint32(0xFF2255AA)));
    Select("BT1");
    window->ActionListUpdate();
    ASSERT_TRUE(painterAction->isEnabled());

    int tips = 0;
    Tools().SetTipRunner([&](bool& promptAgain) {
        ++tips;
        promptAgain = false;
    });
    AppOption()->IsPromptUseFormatPainter = true;
    painterAction->trigger();
    TFormatPainterLayer* layer = Tools().FormatPainter();
    ASSERT_TRUE(layer->IsOpen());
    EXPECT_EQ(tips, 1);
    EXPECT_FALSE(AppOption()->IsPromptUseFormatPainter) << "the user asked not to be told again";
    EXPECT_FALSE(Tree()->IsFunctionEnabled()) << "the page tree holds still";
    EXPECT_EQ(layer->geometry(), window->rect());

    const QPointF target = InWindow("BT2");
    SendTo(*layer, QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton);
    SendTo(*layer, QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Com("BT2")->GetComponentPropValue("Color"), QVariant(quint32(0xFF2255AA)));
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Undo"))->isEnabled()) << "Undo rests while the painter is open";

    QTest::keyClick(layer, Qt::Key_Escape);
    EXPECT_FALSE(layer->IsOpen());
    EXPECT_TRUE(Tree()->IsFunctionEnabled());
    EXPECT_EQ(Worker().ActiveGroup()->SelItems().size(), 1) << "Escape only closed the painter";
    ASSERT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_NE(Com("BT2")->GetComponentPropValue("Color"), QVariant(quint32(0xFF2255AA)));
}

TEST_F(MainWindowEditingToolsTest, TheBandOfATallPhonePageIsStoredAndComesBackWithTheProject)
{
    TVellPage* page = OpenTallPhonePage();
    ASSERT_EQ(Worker().CurrentPage(), page);
    const QString pageID = page->ID();
    TScrollClipManager* clip = Tools().ClipManager();
    ASSERT_NE(clip, nullptr);
    TClipScrollControlPoint& top = *clip->ClipScrollWorker()->TopCtrlPoint();
    ASSERT_TRUE(top.Visible());
    SetModifiedMark(page, false);

    const QPointF start = top.LocalToAbsolute(QPointF(12, 6));
    SendTo(Host(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    SendTo(Host(), QEvent::MouseMove, start + QPointF(0, 50), Qt::NoButton, Qt::LeftButton);
    SendTo(Host(), QEvent::MouseMove, start + QPointF(0, 100), Qt::NoButton, Qt::LeftButton);
    SendTo(Host(), QEvent::MouseButtonRelease, start + QPointF(0, 100), Qt::LeftButton, Qt::NoButton);
    QRectF band(QPointF(0, 100), QPointF(375, 1334));
    EXPECT_EQ(page->PageDocument()->ClipArea(), band);
    EXPECT_TRUE(page->IsModified());
    EXPECT_FALSE(Worker().UndoManager()->CanUndo()) << "the band is no undo step";

    // The band's bottom keeps its distance from the page's bottom, and
    // never lies below it.
    Worker().SetContentSize(QSizeF(375, 1434), false);
    EXPECT_DOUBLE_EQ(clip->BottomValue(), 1434);
    EXPECT_EQ(page->PageDocument()->ClipArea(), QRectF(QPointF(0, 100), QPointF(375, 1434)));
    Worker().SetContentSize(QSizeF(375, 1334), false);
    EXPECT_EQ(page->PageDocument()->ClipArea(), band);

    saveDialog.Answer = folder + "/Tall";
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    ASSERT_TRUE(QFileInfo::exists(folder + "/Tall.vd"));
    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    openDialog.Answer = folder + "/Tall.vd";
    window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
    TVellPage* reopened = window->ProjectManager()->Document()->FindPageByID(pageID);
    ASSERT_NE(reopened, nullptr);
    Tree()->OpenPage(reopened);
    ASSERT_EQ(Worker().CurrentPage(), reopened);
    EXPECT_EQ(reopened->PageDocument()->ClipArea(), band);
    ASSERT_NE(Tools().ClipManager(), nullptr);
    EXPECT_DOUBLE_EQ(Tools().ClipManager()->TopValue(), 100);
    EXPECT_DOUBLE_EQ(Tools().ClipManager()->BottomValue(), 1334);
    EXPECT_FALSE(reopened->IsModified()) << "showing the stored band changes nothing";
}

// A running page shows no band handles and a drag where one was moves no
// band; Escape gives the editor back with its handles.
TEST_F(MainWindowEditingToolsTest, TheBandsHandlesRestWhileThePageRuns)
{
    Rtl::TManualClockScope clock;
    TVellPage* page = OpenTallPhonePage();
    ASSERT_EQ(Worker().CurrentPage(), page);
    TScrollClipManager* clip = Tools().ClipManager();
    ASSERT_TRUE(clip && clip->ClipScrollWorker());
    ASSERT_TRUE(clip->ClipScrollWorker()->TopCtrlPoint()->Visible());
    const QRectF band = page->PageDocument()->ClipArea();
    const QPointF start = clip->ClipScrollWorker()->TopCtrlPoint()->LocalToAbsolute(QPointF(12, 6));
    const auto key = [&](Qt::Key k) {
        window->activateWindow();
        QTest::keyClick(window->WorkScrollArea()->viewport(), k);
    };

    window->Action(QStringLiteral("Act_Preview"))->trigger();
    clock.Advance(TMainRunMode::StartDelayMs);
    QApplication::processEvents();
    ASSERT_TRUE(Worker().GetIsPreview());
    ASSERT_NE(clip->ClipScrollWorker(), nullptr);
    EXPECT_FALSE(clip->ClipScrollWorker()->Visible()) << "no handles over the running page";
    SendTo(Host(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    SendTo(Host(), QEvent::MouseMove, start + QPointF(0, 100), Qt::NoButton, Qt::LeftButton);
    SendTo(Host(), QEvent::MouseButtonRelease, start + QPointF(0, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(page->PageDocument()->ClipArea(), band);

    key(Qt::Key_Escape);
    clock.Advance(TMainRunMode::FreeDelayMs);
    QApplication::processEvents();
    ASSERT_FALSE(Worker().GetIsPreview());
    ASSERT_NE(clip->ClipScrollWorker(), nullptr);
    EXPECT_TRUE(clip->ClipScrollWorker()->Visible());
    EXPECT_TRUE(clip->ClipScrollWorker()->TopCtrlPoint()->Visible()) << "the editor's handles are back";
    EXPECT_EQ(page->PageDocument()->ClipArea(), band);
}
