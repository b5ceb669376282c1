// Page links made from the main window's canvas: a new page made in the
// dialog, and following a link whose page is gone.
#include "RealWindowFixture.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellComLinkSources.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellLinksData.h"
#include "MainWindowProbe.h"
#include "app/FormNewPageWithLink.h"

#include "common/InteractionsRegistration.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the link commands of a real main window and checks what they leave in the document. The
// fixture starts a project, puts a button on its home page and keeps both for the tests. A test
// first sets the answer for the new page dialog when it expects one, then calls the command
// through the probe with component and page ids, and reads back the link target, the current page
// or the alerts. The application options are shared by the whole process, so they are saved before
// a test and put back after it.
class MainWindowLinksTest : public TRealWindowTest {
protected:
    MainWindowLinksTest() : TRealWindowTest(QSize(1100, 700))
    {
        // Components carry links only with the program's interactions.
        RegisterInteractions();
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        home = Tree()->GetCurrentOpenPage();
        button = window->InsertComAtContentPoint("Button", QPointF(20, 20));
        TAppOption& options = *AppOption();
        // The order must match the fields of the struct: Prompt, Open, Title.
        saved = {options.IsPromptShowLinkedSourcePage, options.IsCreatePageAfterOpenPage,
                 options.CreatePageWithLinkTitle};
    }
    // The window goes while the interactions are still registered, since its components carry
    // links that depend on them. Left to the base class, it would be destroyed only after they
    // were unregistered.
    ~MainWindowLinksTest() override
    {
        TAppOption& options = *AppOption();
        options.IsPromptShowLinkedSourcePage = saved.Prompt;
        options.IsCreatePageAfterOpenPage = saved.Open;
        options.CreatePageWithLinkTitle = saved.Title;
        window.reset();
        UnregisterInteractions();
    }

    QString Target(int index = 0) const
    {
        return button->Links() && button->Links()->Count() > index ? button->Links()->TargetPageID(index) : "<none>";
    }
    // The dialog gets the title and the jump choice, as the user would.
    void AnswerNewPageDialog(const QString& title, bool open)
    {
        // The dialog runs after this method has returned, so title and open are captured by value.
        // The reference cast throws if some other dialog comes up.
        window->SetDialogRunner([title, open, this](QDialog& dialog) {
            auto& ask = dynamic_cast<TFrm_CreateNewPageWithLink&>(dialog);
            EXPECT_TRUE(ask.Chk_Clone->isVisibleTo(&ask)) << "a button's new page may be a copy";
            ask.Chk_Clone->setChecked(false);
            ask.Edt_PageTitle->clear();
            // Read between clearing and filling the title, the only moment the field is known to
            // be empty.
            okWhenEmpty = ask.ButtonOK()->isEnabled();
            ask.Edt_PageTitle->setText(title);
            ask.Chk_CreateNewPageAfterSkip->setChecked(open);
            dialog.done(mrOk);
            return dialog.result();
        });
    }

    TVellPage* home = nullptr;
    // Valid only until another page opens; fetch it again after coming back.
    TVellComponent* button = nullptr;
    // Starts as true, so the check for false also proves that the dialog ran.
    bool okWhenEmpty = true;
    struct {
        bool Prompt;
        bool Open;
        QString Title;
    } saved;
};

TEST_F(MainWindowLinksTest, NewPageFromTheDialogIsLinkedAndKnowsItsSource)
{
    // Opening the new page frees the button's page: its id outlives it.
    const QString buttonID = button->ID();
    // The title shows two steps: " a/b.c " is trimmed to "a/b.c", which the option remembers, and
    // then loses the slash and the dot to become the page title "abc".
    AnswerNewPageDialog(" a/b.c ", false);
    TVellPage* made = TMainWindowProbe::LinkCommands(*window).CreatePageWithLink(buttonID, -1);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(okWhenEmpty) << "OK waits for a title";
    EXPECT_EQ(made->Title(), "abc") << "characters a file name cannot hold are dropped";
    EXPECT_EQ(Target(), made->ID());
    EXPECT_EQ(window->PageWorker()->CurrentPage(), home) << "not opened without the jump option";
    EXPECT_EQ(AppOption()->CreatePageWithLinkTitle, "a/b.c");
    TVellComLinkSources* sources = window->ProjectManager()->Document()->FindLinkSources(made);
    ASSERT_NE(sources, nullptr);
    ASSERT_EQ(sources->ComLinkSources().size(), 1u);
    EXPECT_EQ(sources->ComLinkSources().front()->SourcePageID(), home->ID());
    EXPECT_EQ(sources->ComLinkSources().front()->ComID(), buttonID);

    // From here on the button is reached by its id only; Target() would read a freed component.
    AnswerNewPageDialog("Next", true);
    TVellPage* opened = TMainWindowProbe::LinkCommands(*window).CreatePageWithLink(buttonID, 0);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(window->PageWorker()->CurrentPage(), opened) << "the jump option opens the new page";

    // Nothing is left of this title once its characters are dropped, so no page may be added.
    AnswerNewPageDialog("/.:", false);
    const int pages = window->ProjectManager()->Document()->GetAllPageCount();
    EXPECT_EQ(TMainWindowProbe::LinkCommands(*window).CreatePageWithLink(buttonID, 0), nullptr)
        << "a title of forbidden characters only";
    EXPECT_EQ(window->ProjectManager()->Document()->GetAllPageCount(), pages);
}

TEST_F(MainWindowLinksTest, FollowingALinkToADeletedPageTellsAndClearsIt)
{
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* other = document.AddPage(document.MainModule(), "Other");
    // The page was added straight to the document, so the tree is loaded again before the page is
    // opened.
    Tree()->LoadProject(true);
    TMainWindowProbe::LinkCommands(*window).SkipToLinkTargetPage(button->ID(), other->ID());
    EXPECT_EQ(window->PageWorker()->CurrentPage(), other) << "an existing page opens";
    EXPECT_TRUE(alerts.Messages.isEmpty());

    Tree()->OpenPage(home);
    // Opening the other page freed the first button. The fixture put only one component on the
    // home page, so the first item is its successor.
    button = window->PageWorker()->RootGroup()->Items().first();
    const QString goneID = "no-such-page";
    button->Links()->SetTarget(0, goneID, QStringLiteral("Gone"));
    TMainWindowProbe::LinkCommands(*window).SkipToLinkTargetPage(button->ID(), goneID);
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages.first().Text, "Target page doesn't exist. Please check if it has been deleted.");
    // Holds whether the link was emptied or removed altogether.
    for (int i = 0; i < button->Links()->Count(); ++i)
        EXPECT_NE(button->Links()->TargetPageID(i), goneID);
}

} // namespace
