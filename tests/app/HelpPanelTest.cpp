// The help pane opens web addresses only through the URL opener: the
// documentation search with the words encoded, and the support and tutorial
// pages without the user's session in the address.
#include "RealWindowFixture.h"

#include "base/web/UURLHelper.h"
#include "ui/controls/TQxlabel.h"
#include "base/texts/UVellLanguage.h"
#include "platform/rtl/TMessageManager.h"
#include "platform/rtl/TUrlOpener.h"
#include "app/FrameHelp.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "MainWindowProbe.h"
#include "LinkLookProbe.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QWindow>
#include <QRgb>
#include <QStringList>
#include <QPushButton>
#include <QTest>

namespace {

// Installs itself as the process's URL opener for as long as it lives, so a link or search under
// test leaves its address in Opened and no browser starts. The destructor sets no opener rather
// than an earlier one, so two of these must not overlap.
class TRecordingUrlOpener : public Rtl::TUrlOpener {
public:
    TRecordingUrlOpener() { Rtl::SetUrlOpener(this); }
    ~TRecordingUrlOpener() override { Rtl::SetUrlOpener(nullptr); }
    QStringList Opened;

protected:
    bool Launch(const QUrl& url) override
    {
        // Fully encoded, so that the escapes stay visible to the tests; the default form could
        // show %C3%BC as the letter again. Returning true reports the address as opened.
        Opened << url.toString(QUrl::FullyEncoded);
        return true;
    }
};

class HelpPanelTest : public TRealWindowTest {
protected:
    // The program builds its addresses when its language loads; the fixture
    // loads none, so it builds them itself rather than rely on an earlier test.
    HelpPanelTest() : TRealWindowTest(QSize(1000, 620)) { TURLHelper::BuildURLs(); }
    TFrame_Help& Help() const { return *TMainWindowProbe::HelpFrame(*window); }
    // Mouse events sent to the native window are routed by Qt to the widget under the point, as
    // with a real pointer. A widget covering the target would therefore get them, which an event
    // sent straight to the target would not reveal.
    QWindow* Screen() const { return window->windowHandle(); }

    // Help, then Help: the menu of the menu bar, then its item.
    void OpenHelpFromTheMenu()
    {
        QMenuBar* bar = window->menuBar();
        // actionGeometry is in the menu bar's own coordinates, which is what a click sent to the
        // bar expects.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window->findChild<QMenu*>(QStringLiteral("Mu_Help"))->menuAction()).center());
        // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        ASSERT_TRUE(window->findChild<QMenu*>(QStringLiteral("Mu_Help"))->isVisible());
        QTest::mouseClick(window->findChild<QMenu*>(QStringLiteral("Mu_Help")), Qt::LeftButton, {},
                          window->findChild<QMenu*>(QStringLiteral("Mu_Help"))->actionGeometry(window->findChild<QAction*>(QStringLiteral("Act_ShowHelpPanel"))).center());
        QCoreApplication::processEvents();
        ASSERT_TRUE(window->findChild<QWidget*>(QStringLiteral("Pnl_Help"))->isVisible());
        ASSERT_FALSE(window->findChild<QWidget*>(QStringLiteral("Pnl_Right"))->isVisible());
    }
    // Checks both panels and the window's own record of the current one, since these could
    // disagree. The text names the step that failed, as one test calls this several times.
    void ExpectPropertyArea(const char* after) const
    {
        EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("Pnl_Right"))->isVisible()) << after;
        EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("Pnl_Help"))->isVisible()) << after;
        EXPECT_EQ(TMainWindowProbe::CurrentFuncPanelType(*window), TFuncPanelType::fpProject) << after;
    }
    // As a member of the derived fixture it is made after the window and removed before the window
    // is destroyed.
    TRecordingUrlOpener opener;
};

} // namespace

TEST_F(HelpPanelTest, IsReachedInTheHelpPaneOfTheMainWindow)
{
    ASSERT_NE(TMainWindowProbe::HelpFrame(*window), nullptr);
    EXPECT_EQ(TMainWindowProbe::HelpFrame(*window)->parentWidget(), window->findChild<QWidget*>(QStringLiteral("Pnl_Help")));
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    window->ShowHelpPanel();
    EXPECT_TRUE(TMainWindowProbe::HelpFrame(*window)->isVisible());
    EXPECT_EQ(TMainWindowProbe::CurrentFuncPanelType(*window), TFuncPanelType::fpHelp);
}

// The help pane borrows the right panel: choosing a component on the page,
// the pane's own close, or a project opened again gives it back.
TEST_F(HelpPanelTest, GivesTheRightPanelBackToThePropertyArea)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    const QList<TVellComponent*> page = FillMixedPage();
    ASSERT_FALSE(page.isEmpty());
    // A text input of the second row, where no later component covers it.
    TVellComponent* chosen = page.at(5);
    // Starting with nothing selected, the selection checked below can only come from the click.
    window->PageWorker()->RootGroup()->SelNone(false);

    ASSERT_NO_FATAL_FAILURE(OpenHelpFromTheMenu());
    // The point lies 8 by 8 inside the component and is turned into window coordinates, because
    // the click goes to the window.
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, FormPointOfCom(*chosen, QPointF(8, 8)));
    QCoreApplication::processEvents();
    ASSERT_EQ(window->PageWorker()->RootGroup()->SelItems(), QList<TVellComponent*>({chosen}));
    ExpectPropertyArea("a component chosen on the page");
    EXPECT_TRUE(TMainWindowProbe::PropWindow(*window)->isVisible());

    ASSERT_NO_FATAL_FAILURE(OpenHelpFromTheMenu());
    QTest::mouseClick(Help().Btn_Close, Qt::LeftButton);
    ExpectPropertyArea("the pane's close");

    saveDialog.Answer = folder + QStringLiteral("/Help");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    // Kept before the project is closed, as it is needed to open the same file again.
    const QString file = window->ProjectManager()->FileName();
    ASSERT_NO_FATAL_FAILURE(OpenHelpFromTheMenu());
    // The help pane is still open at this point, so it is the closing and opening that must bring
    // the property area back.
    ASSERT_TRUE(window->CloseProject(false));
    window->DoOpenProjectFromFile(file, false);
    QCoreApplication::processEvents();
    ASSERT_NE(window->PageWorker(), nullptr);
    ExpectPropertyArea("the project opened again");
}

TEST_F(HelpPanelTest, SearchesTheDocumentationWithTheWordsEncoded)
{
    // Unencoded, the & would end the search value and the # would start a fragment, so "a&b=c#d"
    // would search only for "a". The letter ü becomes its two UTF-8 bytes, C3 and BC. An empty box
    // still opens the search address, with nothing after "s=".
    const struct {
        QString Typed;
        QString Query;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("grid snap"), QStringLiteral("grid%20snap")},
        {QStringLiteral("a&b=c#d"), QStringLiteral("a%26b%3Dc%23d")},
        {QStringLiteral("ü"), QStringLiteral("%C3%BC")},
    };
    for (const auto& c : cases) {
        // Emptied each round, so that the size of 1 below counts this key press alone.
        opener.Opened.clear();
        Help().Edt_Input->setText(c.Typed);
        QTest::keyClick(Help().Edt_Input, Qt::Key_Return);
        ASSERT_EQ(opener.Opened.size(), 1) << c.Typed.toStdString();
        EXPECT_EQ(opener.Opened.first(), TURLHelper::HelpURL + QStringLiteral("/?s=") + c.Query);
    }
    opener.Opened.clear();
    // The box still holds the last case's text. Only the number of opened addresses is checked
    // here, the encoding having been covered above.
    Help().Btn_Search->click();
    EXPECT_EQ(opener.Opened.size(), 1) << "the button searches as Return does";
}

TEST_F(HelpPanelTest, LinksOpenTheirPagesWithoutASession)
{
    // The handlers are called directly, so the pane need not be open. The recorder keeps the order
    // of the calls, which the expected list repeats.
    Help().Lab_GetSupport->OnClick();
    Help().Lab_Tutorial->OnClick();
    Help().Lab_homepage->OnClick();
    EXPECT_EQ(opener.Opened, (QStringList{TURLHelper::SupportURL, TURLHelper::HelpURL, TURLHelper::SiteURL}));
    for (const QString& url : opener.Opened)
        EXPECT_FALSE(url.contains(QLatin1String("sid"))) << url.toStdString();
}

TEST_F(HelpPanelTest, ThePromptShowsOnlyWhileTheBoxIsEmptyAndFollowsTheLanguage)
{
    // This test does not open the pane, so visibility is asked relative to the pane itself,
    // whatever its parents show.
    EXPECT_TRUE(Help().Lab->isVisibleTo(&Help()));
    Help().Edt_Input->setText(QStringLiteral("x"));
    EXPECT_FALSE(Help().Lab->isVisibleTo(&Help()));
    Help().Edt_Input->clear();
    EXPECT_TRUE(Help().Lab->isVisibleTo(&Help()));

    const QString title = Help().Label1->text();
    // Replacing the texts changes no label by itself; the prompt reads its text again when the
    // language message arrives. The help text is replaced too, so that a title which also followed
    // the language would turn to "Hilfe" and fail the last check.
    MessageTexts[MessageIndex(TVellMessageID::msgSearch)] = QStringLiteral("Suchen");
    MessageTexts[MessageIndex(TVellMessageID::msgHelp)] = QStringLiteral("Hilfe");
    Rtl::TMessageManager::DefaultManager().SendMessage(nullptr, TLanguageChangedMessage());
    EXPECT_EQ(Help().Lab->text(), QStringLiteral("Suchen"));
    EXPECT_EQ(Help().Label1->text(), title) << "the title keeps the language it was made in";
}

// The pane's links are black until the pointer rests on one: then it is
// underlined, in the link colour, with the hand; a click opens its page.
TEST_F(HelpPanelTest, ALinkLooksLikeALinkOnlyUnderThePointer)
{
    using LinkLookProbe::LookOf;
    // Both values are opaque colours in the order alpha, red, green, blue: the link colour has red
    // EB, green 68 and blue 40.
    constexpr QRgb black = 0xFF000000;
    constexpr QRgb linkColour = 0xFFEB6840;
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    ASSERT_NO_FATAL_FAILURE(OpenHelpFromTheMenu());
    QLabel& tutorial = *Help().Lab_Tutorial;
    const QPoint onLink = tutorial.mapTo(window.get(), tutorial.rect().center());
    // Ten pixels above the top edge of the search box, so the pointer rests on neither the box nor
    // a link.
    const QPoint besideLinks = Help().Edt_Input->mapTo(window.get(), QPoint(4, -10));

    // The pointer is first moved to a known place, so that the black look is not tested with it
    // resting on the link by chance.
    QTest::mouseMove(Screen(), besideLinks);
    // The look is polled for up to two seconds, because the change needs events to be handled
    // before it can be seen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return LookOf(tutorial, black).InColour; }, 2000));
    EXPECT_FALSE(LookOf(tutorial, black).Underlined);
    EXPECT_FALSE(LookOf(tutorial, linkColour).InColour);

    QTest::mouseMove(Screen(), onLink);
    ASSERT_TRUE(QTest::qWaitFor([&] { return LookOf(tutorial, linkColour).Underlined; }, 2000))
        << "underlined in the link colour under the pointer";
    EXPECT_FALSE(LookOf(tutorial, black).InColour);
    EXPECT_EQ(tutorial.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(LookOf(*Help().Lab_GetSupport, linkColour).InColour) << "only the link under the pointer";

    QTest::mouseMove(Screen(), besideLinks);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !LookOf(tutorial, linkColour).InColour; }, 2000));
    EXPECT_FALSE(LookOf(tutorial, black).Underlined);

    // The click passes through the window to the link, unlike the direct handler calls in the test
    // of the addresses, and must open exactly one page.
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, onLink);
    EXPECT_EQ(opener.Opened, QStringList{TURLHelper::HelpURL});
}
