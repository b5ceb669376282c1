// With a language whose every letter differs from English, chosen in the File
// menu, no English word is left in the windows a user reaches from the main
// window: the Account menu, the login and registration dialog, the welcome
// and user-information views, the user manager's messages, the update
// notice on closing, the page maps' messages, the project panel with its
// recycle bin and masters, the page tree's messages and rename dialog, the
// confirm box, the help panel, the options and demo-package dialogs, the
// picture import and the link prompt. Each takes its text from the
// language table.
#include "RealWindowFixture.h"

#include "base/core/FileUtils.h"
#include "app/FrameHelp.h"
#include "ui/editor/UPageLinkBars.h"
#include "app/UAccountMenu.h"
#include "app/UMainSharingCommands.h"
#include "base/texts/LanguageTestSupport.h"
#include "base/texts/UVellLanguage.h"
#include "model/mindmap/UMindMapModel.h"
#include "model/mindmap/UMindMapWriteBack.h"
#include "model/mindmap/UPageTreeTextExport.h"
#include "model/mindmap/UTreePictureExport.h"
#include "ui/accounts/UUserManager.h"
#include "ui/accountviews/FormAbnormalAccount.h"
#include "ui/accountviews/FormLoginRegister.h"
#include "ui/accountviews/FormUserInfo.h"
#include "ui/accountviews/FormWelcome.h"
#include "ui/accountviews/UDesktopUserDisplay.h"
#include "ui/accountviews/UWelcomePresenter.h"
#include "ui/controls/TQxlabel.h"
#include "ui/controls/UClickLabel.h"
#include "ui/controls/QxModalWatch.h"
#include "ui/controls/UDialogAlertService.h"
#include "ui/controls/UDialogTitleButton.h"
#include "ui/controls/UPopInfo.h"
#include "ui/editor/FormImportImage.h"
#include "ui/editor/FormSetLinkPrompt.h"
#include "ui/editor/UImageImportPicker.h"
#include "ui/editor/UCropFrame.h"
#include "ui/editor/UCropToolbars.h"
#include "ui/editor/UImageCropManager.h"
#include "app/UMainEditingTools.h"
#include "ui/editor/UVellLinkDragButtonBar.h"
#include "ui/editor/UVellLinkDragManager.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/FrameMasterDisplay.h"
#include "ui/panels/FrameProjectPanel.h"
#include "ui/panels/FrameTrashDisplay.h"
#include "ui/panels/FormProjectRenameDlg.h"
#include "ui/panels/UVellTreeViewItem.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/core/UVellComponent.h"
#include "model/document/UVellMasterPage.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "base/options/UPlotvaneOptions.h"
#include "platform/widgethost/TControlHost.h"

#include "DesktopAccounts.h"
#include "MainWindowProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointF>
#include <QStandardPaths>
#include <QTimer>
#include "ui/controls/UFormUtils.h"
#include <QToolButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointF>
#include <QPushButton>
#include <QStringList>

#include <functional>

namespace {

// Runs a real main window in an invented language and compares what it shows with the English
// words. The tests call SwitchToPseudoLanguage before they read anything, then gather strings with
// ShownTexts, ActionTexts, AlertTexts or ModalTexts and hand them to ExpectNoEnglish, together
// with the data (titles, paths, file masks) that may stay as it is. The test of the fit modes
// compares whole lists instead. The fixture owns the language manager while the window holds a
// plain pointer to it, so the destructor takes the manager from the window first.
class LanguageTextsTest : private TDesktopAccounts, public TRealWindowTest {
protected:
    LanguageTextsTest() : TRealWindowTest(QSize(1000, 700)) {}
    ~LanguageTextsTest() override
    {
        if (!languages)
            return;
        // Members of this class are destroyed before those of its bases, so the manager would be
        // gone while the window still pointed to it.
        window->SetLanguageManager(nullptr);
        // The language state outlives a single test; resetting it here keeps the pseudo language
        // from reaching the next one.
        LanguageTest::ResetLanguageState();
    }

    // The pseudo language, chosen in File > Language as a user does.
    void SwitchToPseudoLanguage()
    {
        using namespace LanguageTest;
        // The order matters: old state is cleared first, then the list and the language file are
        // written, and the manager is made after both exist.
        ResetLanguageState();
        WriteLanguageList("<languages><language langKey=\"Pseudo\" langDisplay=\"Pseudo\"/></languages>");
        WriteLanguageFile("Pseudo", PseudoLanguageText());
        languages = std::make_unique<TLanguageManager>(std::make_shared<TLanguageFactory>());
        ASSERT_TRUE(languages->LoadDefaultLanguage());
        // Handed over before the choice, because ChooseLanguage works through the window's own
        // menu and looks there for the new entry.
        window->SetLanguageManager(languages.get());
        // A failed ASSERT leaves just the function it stands in; this wrapper makes the failure
        // end the caller as well.
        ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("Pseudo")));
        // One known message is checked here, so a switch that did nothing is reported at once and
        // not as a long list of English words later.
        ASSERT_EQ(MessageText(TVellMessageID::msgOK), PseudoText("OK"));
    }

    // The language's entry of File > Language, clicked (no project open).
    void ChooseLanguage(const QString& key)
    {
        QAction* choice = nullptr;
        // The entry is matched by the key in its data and not by its text, which is a display
        // name.
        for (QAction* item : window->findChild<QMenu*>(QStringLiteral("Mu_Language"))->actions())
            if (item->data().toString() == key)
                choice = item;
        ASSERT_NE(choice, nullptr) << key.toStdString();
        // Triggering a disabled action does nothing and reports nothing, so that case has to fail
        // here.
        ASSERT_TRUE(choice->isEnabled());
        choice->trigger();
        QCoreApplication::processEvents();
    }

    // The choices the property area's list of a picture's fit mode offers, in
    // a new project that is closed again afterwards.
    QStringList FitModeChoices()
    {
        AppOption()->Properties()->ComPropertiesShow = UPlotvaneOptionsTypes::TVellComPropPanelType::PtProperty;
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellComponent* image = window->InsertComAtContentPoint(QStringLiteral("Image"), QPointF(40, 40));
        // ASSERT cannot be used in a function that returns a value. A failed step is recorded, the
        // steps that depend on it are skipped, and the project is still closed at the end.
        EXPECT_NE(image, nullptr);
        QStringList choices;
        if (image) {
            QWidget& host = *window->WorkScrollArea()->Host();
            // The component's point is given in window coordinates, while the click goes to the
            // scroll area's host, hence the mapping.
            QTest::mouseClick(&host, Qt::LeftButton, {}, host.mapFrom(window.get(), FormPointOfCom(*image)));
            QCoreApplication::processEvents();
            TPropLayout* row = nullptr;
            // Takes the row from the first panel that has one; the later panels are then passed
            // over.
            for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels())
                if (!row)
                    row = panel->FindRow(QStringLiteral("FitMode"));
            auto* box = row ? dynamic_cast<QComboBox*>(row->Editor()) : nullptr;
            EXPECT_NE(box, nullptr) << "no list of fit modes";
            // Without a box the loop does not run, and the caller gets an empty list that fails
            // its comparison.
            for (int i = 0; box && i < box->count(); ++i)
                choices << box->itemText(i);
        }
        // Closed without saving: the close question answered No.
        alerts.MessageAnswers = {mrNo};
        window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        // An answer nobody asked for would otherwise be given to the next question in the test.
        alerts.MessageAnswers.clear();
        QCoreApplication::processEvents();
        // The language is chosen with no project open, so a project left over here would disturb
        // the caller's next switch.
        EXPECT_EQ(window->ProjectManager(), nullptr) << "the project stays open";
        return choices;
    }

    // Reads the entries from the menu's actions, so the menu need not be open. Separators normally
    // have no text and drop out; of a submenu, just the title is taken.
    static QStringList ActionTexts(const QMenu& menu)
    {
        QStringList texts;
        for (QAction* item : menu.actions())
            texts << item->text();
        texts.removeAll(QString());
        return texts;
    }

    // Runs open(), which shows a dialog modally, and reads the texts of that
    // dialog as shown (after inside() has worked on it); the dialog is then
    // cancelled.
    static QStringList ModalTexts(const std::function<void()>& open,
                                  const std::function<void(QDialog&)>& inside = {})
    {
        QStringList texts;
        bool seen = false;
        QTimer poll;
        poll.setInterval(5);
        // open() does not return while its dialog is up, so the reading is done by a timer that
        // fires inside the dialog's own event loop.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            // Set before any other work: inside() may let events run, and a further tick must not
            // handle the same dialog again.
            seen = true;
            texts = ShownTexts(*dialog);
            if (inside) {
                inside(*dialog);
                // Read a second time, so that the result holds the texts from before and after
                // inside(), for example a prompt that appears after a wrong entry.
                texts << ShownTexts(*dialog);
            }
            // Ends the modal loop; without it open() would never come back.
            dialog->reject();
        });
        poll.start();
        open();
        poll.stop();
        EXPECT_TRUE(seen) << "no dialog was shown";
        return texts;
    }

    // The texts the busy panel shows while the work runs (it is gone after).
    struct TPopInfoTexts : QObject {
        // A filter on the application sees the events of all its widgets, so the panel is caught
        // although the test never gets a pointer to it.
        TPopInfoTexts() { qApp->installEventFilter(this); }
        ~TPopInfoTexts() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The label is read at the moment of showing, so a text set after that would be
            // missed.
            if (event->type() == QEvent::Show)
                if (auto* info = dynamic_cast<TPopInfo*>(watched))
                    Texts << info->Lab1->text();
            // False lets the event go on to its receiver; the filter just listens.
            return false;
        }
        QStringList Texts;
    };

    // Null until SwitchToPseudoLanguage makes it, which is how the destructor knows whether there
    // is anything to undo.
    std::unique_ptr<TLanguageManager> languages;

    // The texts a user reads in a window as it stands: titles, hints,
    // captions, prompts and list entries of every control shown.
    static QStringList ShownTexts(QWidget& root)
    {
        QStringList texts{root.windowTitle(), root.toolTip()};
        for (QWidget* widget : root.findChildren<QWidget*>()) {
            // Visibility is judged relative to the root, so the texts of a form that has not been
            // shown itself can be read too, while controls hidden within it are left out.
            if (!widget->isVisibleTo(&root))
                continue;
            texts << widget->toolTip() << widget->windowTitle();
            if (auto* label = qobject_cast<QLabel*>(widget))
                texts << label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                texts << button->text();
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                texts << edit->placeholderText() << edit->text();
            // Every entry is read, not just the current one, since the user sees the rest on
            // opening the list.
            if (auto* combo = qobject_cast<QComboBox*>(widget))
                for (int i = 0; i < combo->count(); ++i)
                    texts << combo->itemText(i);
        }
        // With the empty strings gone, an empty result means that nothing was read at all, which
        // ExpectNoEnglish reports as a failure.
        texts.removeAll(QString());
        return texts;
    }

    // Fails for each text in which EnglishLeft still finds words. The strings in data are passed
    // along as permitted, such as a page title or a file mask. An empty list fails too, because a
    // check over nothing would otherwise pass.
    void ExpectNoEnglish(const QString& where, const QStringList& texts, const QStringList& data = {})
    {
        EXPECT_FALSE(texts.isEmpty()) << where.toStdString();
        for (const QString& text : texts)
            EXPECT_EQ(LanguageTest::EnglishLeft(text, data), QStringList()) << where.toStdString() << ": " << text.toStdString();
    }

    // Gives the text and title of the messages from index from onwards. A caller notes the count
    // before an action: with 3 messages there already, from = 3 yields just those the action
    // added.
    QStringList AlertTexts(qsizetype from = 0) const
    {
        QStringList texts;
        for (qsizetype i = from; i < alerts.Messages.size(); ++i)
            texts << alerts.Messages.at(i).Text << alerts.Messages.at(i).Title;
        texts.removeAll(QString());
        return texts;
    }
};

TEST_F(LanguageTextsTest, NoEnglishIsLeftInTheAccountViewsAndTheMapsMessages)
{
    ASSERT_NO_FATAL_FAILURE(SwitchToPseudoLanguage());

    // The Account menu, renewed by the switch.
    TAccountMenu& menu = *TMainWindowProbe::AccountMenu(*window);
    QStringList menuTexts{menu.Menu()->title()};
    for (QAction* item : menu.Menu()->actions())
        menuTexts << item->text();
    menuTexts.removeAll(QString());
    ExpectNoEnglish("Account menu", menuTexts);

    // The login dialog on both panels, opened from the menu as a user does,
    // and the registration it opens straight onto.
    QStringList dialogTexts;
    const auto readLogin = [&](TFormLoginRegister1& login) {
        dialogTexts << ShownTexts(login);
        // Opened by Act_Login, the dialog starts on the login panel and the click leads to
        // registration. Opened by Act_Register, the login panel is hidden, so there is no click
        // and the registration panel is read twice.
        if (login.Lay_Login->isVisible())
            QTest::mouseClick(login.lbl_Register, Qt::LeftButton);
        dialogTexts << ShownTexts(login);
        QTest::mouseClick(login.BtnCloseWin(), Qt::LeftButton);
    };
    // The answer is prepared before the trigger, which returns only when the dialog has closed,
    // and it is prepared anew for the second opening.
    QxComsTest::AnswerModal<TFormLoginRegister1>(readLogin);
    menu.Act_Login->trigger();
    QxComsTest::AnswerModal<TFormLoginRegister1>(readLogin);
    menu.Act_Register->trigger();
    QxComsTest::AnswerModal<TFormWelcome1>([&](TFormWelcome1& welcome) {
        dialogTexts << ShownTexts(welcome);
        welcome.SwitchPanel(TWelcomeType::WtStartUse);
        dialogTexts << ShownTexts(welcome);
        // Nobody is logged in: closing asks first, and Cancel keeps it.
        QTest::mouseClick(welcome.BtnCloseWin(), Qt::LeftButton);
        EXPECT_TRUE(welcome.isVisible());
        // With this answer waiting, the second click on the close button gets through; the first
        // had none and left the dialog open.
        alerts.MessageAnswers = {mrOk};
        QTest::mouseClick(welcome.BtnCloseWin(), Qt::LeftButton);
    });
    {
        TWelcomePresenter welcome;
        welcome.CreateView(window.get());
        welcome.Show();
    }
    ExpectNoEnglish("account dialogs", dialogTexts);
    ExpectNoEnglish("closing the welcome", AlertTexts());

    // The test does not show this form or the next one; ShownTexts can read them all the same.
    TFormUserInfo1 info(window.get());
    ExpectNoEnglish("user information", ShownTexts(info));
    TFormAbnormalAccount1 abnormal(window.get());
    ExpectNoEnglish("abnormal account", ShownTexts(abnormal));

    QString refused;
    // The message comes through the callback and is read on the next line without events running
    // in between, so it has to arrive during the call.
    GetUserManager().RefreshUserInfo(nullptr, nullptr, [&](const QString& message) { refused = message; });
    ExpectNoEnglish("user manager", {refused});

    // The maps' messages: a write-back the project no longer fits, and
    // exports that cannot be made.
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    // Measures a title as 8 units a character, so 10 characters give 80, and the map is built
    // without depending on the fonts of the machine.
    UMindMapContent::TMindMapModel map([](const QString& title) { return 8.0 * title.size(); });
    map.BuildFromProject(document, true);
    // The first item is used further down, so the map must not be empty.
    ASSERT_GT(map.RootNode()->Items().size(), 0u);
    UMindMapContent::TDocumentNodeMaker maker(document);
    // Two write-backs are meant to fail: this one is given the ID "gone" in its list, the second
    // an empty list but a node that claims the page "gone".
    QStringList mapMessages{UMindMapContent::WriteBack(*map.RootNode(), {"gone"}, document, maker).Error};
    UPageTreeLayout::TMapNode& page = *map.RootNode()->Item(0);
    // Kept as a copy to be passed as data below, because the messages may name the page.
    const QString title = page.Title;
    page.PageID = QStringLiteral("gone");
    page.IsSourceNode = true;
    mapMessages << UMindMapContent::WriteBack(*map.RootNode(), {}, document, maker).Error;
    const QString unwritableText = folder + "/missing/tree.txt";
    const QString unwritablePicture = folder + "/missing/tree.png";
    // Draws nothing, since the exports are wanted for their messages and not for a picture.
    const auto paint = [](QPainter&, const QRect&) {};
    // Four exports that must fail: an empty text, a text file in a folder that does not exist, a
    // picture of 20001 by 20001, and a picture in the same absent folder.
    mapMessages << UPageTreeTextExport::SaveText(QString(), folder + "/nothing.txt").Message
                << UPageTreeTextExport::SaveText("x", unwritableText).Message
                << UTreePictureExport::ExportPng(folder + "/huge.png", QSizeF(20001, 20001), Qt::white, paint).Message
                << UTreePictureExport::ExportPng(unwritablePicture, QSizeF(40, 30), Qt::white, paint).Message;
    // An empty message holds no English and would slip through the next check, so each of the six
    // attempts must have given one.
    EXPECT_EQ(mapMessages.count(QString()), 0) << mapMessages.join('|').toStdString();
    ExpectNoEnglish("maps", mapMessages,
                    {title, QDir::toNativeSeparators(unwritableText), QDir::toNativeSeparators(unwritablePicture)});

    // A file handed over as an update without the release key's signature
    // is refused, in the language.
    const QString installer = folder + "/setup.run";
    TestSupport::WriteAll(installer, "#!/bin/sh\n");
    // Earlier steps have left messages of their own; the count separates them from the one
    // expected now.
    const qsizetype before = alerts.Messages.size();
    window->OnUpdateInstallNotify(installer);
    ASSERT_EQ(alerts.Messages.size(), before + 1);
    ExpectNoEnglish("update notice", AlertTexts(before), {});
}

TEST_F(LanguageTextsTest, NoEnglishIsLeftInTheProjectPanelsAndThePageTreesMessages)
{
    ASSERT_NO_FATAL_FAILURE(SwitchToPseudoLanguage());

    // File > Open offers project files under the language's name for them.
    window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
    ExpectNoEnglish("open dialog", {openDialog.Filter}, {"(*.vd)"});

    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellNodeList pages;
    // The titles are plain numbers, so no page title can be taken for an English word. Page 20
    // serves below as the place to paste into, so there must be more than 20.
    for (int i = 0; i < 24; ++i)
        pages << document.AddPage(document.MainModule(), QString::number(i));
    // The pages were added straight to the document, so the tree has to be loaded again before
    // their items can be looked up.
    Tree()->LoadProject(true);
    QCoreApplication::processEvents();

    // The project panel, then the recycle bin its button opens.
    TFrame_ProjectPanel& panel = *TMainWindowProbe::ProjectPanel(*window);
    // Names of keys stay as they are in any language and are therefore passed as data.
    const QStringList keys{"(Ctrl+Enter)", "(Shift+Ctrl+Enter)"};
    ExpectNoEnglish("project panel", ShownTexts(panel), keys);
    QTest::mouseClick(panel.Btn_ShowPageTrash, Qt::LeftButton);
    auto& trash = *static_cast<TFrame_TrashDisplay*>(window->ProjectManager()->TrashDisplay());
    ASSERT_TRUE(trash.IsDisplayTrash());
    ExpectNoEnglish("project panel, recycle bin shown", ShownTexts(panel), keys);
    ExpectNoEnglish("recycle bin", ShownTexts(trash) << ActionTexts(*trash.Popup_Trash));

    // The masters: their menus, and why one in use stays.
    auto& masters = *static_cast<TFrame_MasterDisplay*>(window->ProjectManager()->Masters());
    TVellMasterPage* header = document.AddMaster("Header");
    // The reference from the first page puts the master in use, which is what makes the deletion
    // below be refused.
    header->AddPageReference(pages[0]->ID(), 1);
    masters.RefreshMasters();
    ExpectNoEnglish("masters", ShownTexts(masters) << ActionTexts(*masters.Popup_Items)
                                                   << ActionTexts(*masters.Popup_Options));
    masters.Lst_Master->setCurrentRow(0);
    qsizetype before = alerts.Messages.size();
    // Found by object name, as the entry's text is in the pseudo language. If no entry matched,
    // the message count below would not rise and the test would fail.
    for (QAction* item : masters.Popup_Items->actions())
        if (item->objectName() == "Mem_Delete")
            item->trigger();
    ASSERT_EQ(alerts.Messages.size(), before + 1);
    ExpectNoEnglish("master in use", AlertTexts(before), {"Header", pages[0]->GetTreePath("/")});

    // Cloning, copying and moving many pages say so while they run, over
    // the window the user works in.
    struct TMainFormScope {
        // The main form is set for a scope, so it is cleared again even when a failed ASSERT
        // leaves the test early.
        explicit TMainFormScope(QWidget* form) { SetMainForm(form); }
        ~TMainFormScope() { SetMainForm(nullptr); }
    } mainForm(window.get());
    window->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), window.get());
    const auto treeItem = [this](const char* name) {
        for (QAction* item : window->findChild<QMenu*>(QStringLiteral("Pop_Projects"))->actions())
            if (item->objectName() == QLatin1String(name))
                return item;
        // The cast gives both returns the same type, which a lambda without a stated return type
        // needs.
        return static_cast<QAction*>(nullptr);
    };
    const auto select = [this](const TVellNodeList& nodes) {
        Tree()->ClearSelection();
        // Multiple selection is on just while several nodes are being marked, and off again before
        // the command runs.
        Tree()->SetMultiSelectMode(nodes.size() > 1);
        for (TVellAbstractNode* node : nodes)
            Tree()->SetSelected(Tree()->FindTreeViewItem(node));
        Tree()->SetMultiSelectMode(false);
    };
    {
        TPopInfoTexts busy;
        select(pages.mid(0, 10));
        treeItem("Mu_ProjectClone")->trigger();
        // The ten pages are selected again before each command, so that it does not depend on what
        // the last one left selected.
        select(pages.mid(0, 10));
        treeItem("Mu_ProjectCopy")->trigger();
        // Page 20 lies outside the ten chosen pages, so they are never pasted into one of
        // themselves.
        select({pages[20]});
        treeItem("Mu_ProjectPaste")->trigger();
        select(pages.mid(0, 10));
        treeItem("Mu_ProjectCut")->trigger();
        select({pages[20]});
        treeItem("Mu_ProjectPaste")->trigger();
        // Five commands run, but three panels are expected: one each for the clone, the copy and
        // the move.
        EXPECT_EQ(busy.Texts.size(), 3) << busy.Texts.join('|').toStdString();
        ExpectNoEnglish("page tree busy", busy.Texts);
    }

    // A drag of too many pages is refused with a reason.
    while (pages.size() <= 101)
        pages << document.AddPage(document.MainModule(), QString::number(pages.size()));
    Tree()->LoadProject(true);
    // The list now holds 102 pages, and 101 of them are selected, one more than the 100 that the
    // message names.
    select(pages.mid(0, 101));
    Tree()->SnapshotSelection();
    before = alerts.Messages.size();
    EXPECT_FALSE(Tree()->CanStartDrag());
    ExpectNoEnglish("page tree drag", AlertTexts(before), {"100"});

    // A team project is renamed in a dialog; a page's lock mark explains
    // itself, free and held.
    const TVellProjectType type = CurrentProjectType();
    // The project type is shared state. It is saved above and put back once the lock hints are
    // read, with no ASSERT in between that could skip this.
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    select({document.MainModule()});
    const QStringList renameTexts = ModalTexts([&] { treeItem("Mu_ProjectRename")->trigger(); }, [](QDialog& dialog) {
        auto& rename = dynamic_cast<TFrm_ProjectRenameDlg&>(dialog);
        // This title brings up the prompt in the dialog. ModalTexts reads the dialog again
        // afterwards, so the prompt's text is checked as well.
        rename.SetProjectTilte("a:b");
        EXPECT_TRUE(rename.findChild<QLabel*>(QStringLiteral("Lab_Prompt"))->isVisibleTo(&rename));
    });
    ExpectNoEnglish("rename dialog", renameTexts, {document.MainModule()->Title(), "a:b"});
    QStringList lockHints;
    TItemLockType lockType{};
    QString hint;
    Tree()->FindTreeViewItem(pages[1])->LockMark(lockType, hint);
    lockHints << hint;
    // The same page is asked twice, first free and then held by another user, to get both hints.
    pages[1]->SetLockEidtorInfo({pages[1]->ID(), 4242, "Kim", "kim@example.com", QDateTime::currentDateTime()});
    Tree()->FindTreeViewItem(pages[1])->LockMark(lockType, hint);
    lockHints << hint;
    SetCurrentProjectType(type);
    ExpectNoEnglish("page locks", lockHints, {"Kim"});

    // The confirm box the program asks with, here to empty the recycle bin.
    select({pages[2]});
    alerts.MessageAnswers.push_back(mrYes);
    treeItem("Mu_ProjectDelete")->trigger();
    // The deleted page may reach the bin's list a little later, so the test waits for it; the bin
    // must hold something before it can be emptied.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(trash.Lst_Trash->count() > 0); }));
    QAction* deleteAll = nullptr;
    for (QAction* item : trash.Popup_Trash->actions())
        if (item->objectName() == "Mem_DeleteAll")
            deleteAll = item;
    ASSERT_NE(deleteAll, nullptr);
    TDialogAlertService boxes;
    // The fixture's service answers without showing a window. The real one is put in for this
    // single question and replaced before boxes goes out of scope.
    SetAlertService(&boxes);
    const QStringList confirmTexts = ModalTexts([&] { deleteAll->trigger(); });
    SetAlertService(&alerts);
    ExpectNoEnglish("confirm box", confirmTexts);
}

TEST_F(LanguageTextsTest, NoEnglishIsLeftInTheEditorsDialogsAndPrompts)
{
    RegisterInteractions();
    ASSERT_NO_FATAL_FAILURE(SwitchToPseudoLanguage());

    // Wide enough for the menu bar's longer words.
    window->resize(1400, 700);
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    // Help > Help opens the help panel.
    QTest::mouseClick(window->menuBar(), Qt::LeftButton, {},
                      window->menuBar()->actionGeometry(window->findChild<QMenu*>(QStringLiteral("Mu_Help"))->menuAction()).center());
    // The next click is aimed at the entry's rectangle inside the open menu, so the menu has to be
    // up first.
    ASSERT_TRUE(window->findChild<QMenu*>(QStringLiteral("Mu_Help"))->isVisible());
    QTest::mouseClick(window->findChild<QMenu*>(QStringLiteral("Mu_Help")), Qt::LeftButton, {},
                      window->findChild<QMenu*>(QStringLiteral("Mu_Help"))->actionGeometry(window->findChild<QAction*>(QStringLiteral("Act_ShowHelpPanel"))).center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(TMainWindowProbe::HelpFrame(*window)->isVisible());
    // Its title keeps the language the window was made in.
    QStringList helpTexts = ShownTexts(*TMainWindowProbe::HelpFrame(*window));
    // Takes out one occurrence only; the same words anywhere else in the panel would still be
    // reported.
    helpTexts.removeOne(TMainWindowProbe::HelpFrame(*window)->Label1->text());
    ExpectNoEnglish("help panel", helpTexts);

    QStringList dialogTexts;
    // Stands in for running a dialog modally: the dialog is shown, read, and ended with Cancel at
    // once. It stays set for the rest of the test and adds to the same list each time.
    window->SetDialogRunner([&](QDialog& dialog) {
        dialog.show();
        dialogTexts << ShownTexts(dialog);
        // This label's text is added by hand, whether or not ShownTexts has picked it up.
        if (auto* prompt = dynamic_cast<TFrmSetLinkPrompt*>(&dialog))
            dialogTexts << prompt->Lbl_LinkClick->text();
        dialog.done(mrCancel);
        return dialog.result();
    });
    window->Action("Act_Display_Setting")->trigger();
    ExpectNoEnglish("options", dialogTexts);
    // The runner keeps adding to this list, so it is emptied before the next dialog is checked.
    dialogTexts.clear();

    // The Edit menu offers the format painter in the language.
    ExpectNoEnglish("Edit menu", {window->Action("Act_FormatPainter")->text()});

    // A double click on a picture opens the import dialog; Browse offers
    // picture files.
    TVellImage* image = nullptr;
    for (TVellComponent* com : FillMixedPage(10))
        if (!image)
            image = dynamic_cast<TVellImage*>(com);
    ASSERT_NE(image, nullptr);
    // The selection is made directly in the group, and the worker is told of it by UpdateSelection
    // afterwards.
    window->PageWorker()->ActiveGroup()->SelNone(false);
    window->PageWorker()->ActiveGroup()->AddToSelection(image);
    window->PageWorker()->UpdateSelection();
    {
        QStringList importTexts;
        // Nothing below calls the picker; it is reached through the double click and must
        // therefore live until that is done.
        TImageImportPicker picker([&](QDialog& dialog) {
            auto& import = dynamic_cast<TFrm_ImportImage&>(dialog);
            dialog.show();
            importTexts << ShownTexts(dialog);
            // Browse asks the fixture's open dialog, which keeps the filter it was given; that
            // filter is checked after the import dialog has closed.
            QTest::mouseClick(import.BrowseButton(), Qt::LeftButton);
            dialog.hide();
            return int(QDialog::Rejected);
        });
        QWidget& host = *window->WorkScrollArea()->Host();
        QTest::mouseDClick(&host, Qt::LeftButton, {}, host.mapFrom(window.get(), FormPointOfCom(*image)));
        ExpectNoEnglish("picture import", importTexts);
        ExpectNoEnglish("picture files", {openDialog.Filter}, {"(*.jpg *.png *.jpeg)"});
    }

    // A link point dropped on nothing explains itself.
    TVellComponent* source = window->InsertComAtContentPoint("Button", QPointF(40, 40));
    ASSERT_NE(source, nullptr);
    TVellPageWorker& worker = *window->PageWorker();
    worker.ActiveGroup()->SelNone(false);
    worker.ActiveGroup()->AddToSelection(source);
    worker.UpdateSelection();
    QCoreApplication::processEvents();
    // Taking the first element of an empty list is not allowed, so the bars must be there before
    // the next line.
    ASSERT_FALSE(worker.LinkBars().LinkDragButtonbarList().isEmpty());
    TVellLinkDragButton& point = worker.LinkBars().LinkDragButtonbarList().first()->DragBtn();
    auto& canvas = dynamic_cast<Fmx::TControlHost&>(*worker.Host());
    const bool badLinkPrompt = AppOption()->Worker()->IsDisplayBadLinkFrm;
    // The prompt depends on this option, so it is forced on here and the user's setting is put
    // back after the drop.
    AppOption()->Worker()->IsDisplayBadLinkFrm = true;
    const QPointF at = point.LocalToAbsolute(point.LocalRect().center());
    canvas.HandleMouseMove({}, at);
    canvas.HandleMouseDown(Fmx::TMouseButton::Left, {}, at);
    // Five units in from the lower right corner, for example (1395, 695) in a window of 1400 by
    // 700, where there is nothing to link to.
    const QPointF nowhere(window->width() - 5, window->height() - 5);
    // Once the button is pressed the drag is followed by the manager's own host, so the move and
    // the release go there and not to the canvas.
    TMainWindowProbe::LinkDragManager(*window)->SnifferHost()->HandleMouseMove({}, nowhere);
    TMainWindowProbe::LinkDragManager(*window)->SnifferHost()->HandleMouseUp(Fmx::TMouseButton::Left, {}, nowhere);
    AppOption()->Worker()->IsDisplayBadLinkFrm = badLinkPrompt;
    ExpectNoEnglish("link prompt", dialogTexts);
    dialogTexts.clear();

    // The property area's interaction-state button.
    QStringList stateHints;
    // Buttons that are hidden at the moment are read too, since visibility is not asked about
    // here.
    for (QToolButton* button : TMainWindowProbe::PropWindow(*window)->findChildren<QToolButton*>())
        stateHints << button->toolTip();
    stateHints.removeAll(QString());
    ExpectNoEnglish("property area hints", stateHints);

    // Export > Demo package, for a saved project.
    saveDialog.Answer = folder + "/Demo";
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    ASSERT_FALSE(window->ProjectManager()->FileName().isEmpty());
    TMainSharingCommands sharing(*window, *window, *window); // as the program sets it up
    // This dialog runs its own modal loop and not the runner set above, so the timer in ModalTexts
    // has to read and close it.
    QStringList exportTexts = ModalTexts([&] { window->Action("Act_ExportApp")->trigger(); });
    ExpectNoEnglish("demo package", exportTexts,
                    {DocumentsFolder(), "README.txt"});
}

// A language chosen and English chosen again: the lists of the property
// area name their choices in the language shown each time.
TEST_F(LanguageTextsTest, ThePropertyAreasChoicesFollowTheLanguageThereAndBack)
{
    ASSERT_NO_FATAL_FAILURE(SwitchToPseudoLanguage());
    // The comparison covers order and number as well as the words, so a mode added to the list or
    // moved within it must be changed here too.
    const QStringList english{"Fit", "Fill", "Stretch", "Tile", "Center"};
    QStringList pseudo;
    for (const QString& choice : english)
        pseudo << LanguageTest::PseudoText(choice);
    EXPECT_EQ(FitModeChoices(), pseudo);

    // FitModeChoices has closed its project, so the language can be chosen again; the way back
    // shows that no pseudo text is kept from the first round.
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(QStringLiteral("English")));
    ASSERT_EQ(MessageText(TVellMessageID::msgOK), "OK");
    EXPECT_EQ(FitModeChoices(), english);
}

// The crop and slice tools' bars, made with the window, give their hints in
// the language chosen since.
TEST_F(LanguageTextsTest, NoEnglishIsLeftInTheCropAndSliceBars)
{
    ASSERT_NO_FATAL_FAILURE(SwitchToPseudoLanguage());
    window->resize(1400, 900);
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellImage* image = nullptr;
    for (TVellComponent* com : FillMixedPage(20))
        if (!image)
            image = dynamic_cast<TVellImage*>(com);
    ASSERT_NE(image, nullptr);
    // A small real picture on disk gives the two tools something to work on.
    QImage picture(80, 60, QImage::Format_ARGB32);
    picture.fill(0xFF3060C0);
    const QString path = folder + QStringLiteral("/picture.png");
    ASSERT_TRUE(picture.save(path));
    image->SetURL(path);
    QWidget& host = *window->WorkScrollArea()->Host();
    window->PageWorker()->ActiveGroup()->SelNone(true);
    QTest::mouseClick(&host, Qt::LeftButton, {}, host.mapFrom(window.get(), FormPointOfCom(*image)));
    QCoreApplication::processEvents();
    // Makes sure that the click hit the picture and nothing lying over it, and that it is the sole
    // selection.
    ASSERT_EQ(window->PageWorker()->ActiveGroup()->SelItems(), QList<TVellComponent*>{image});
    TImageCropManager& crop = *TMainWindowProbe::EditingTools(*window)->CropManager();
    const struct {
        const char* Action;
        QWidget* Bar;
    } tools[] = {{"Act_CropImage", crop.CropBar()}, {"Act_BreakImage", crop.BreakBar()}};
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.Action);
        // Brings the actions up to date with the selection first, because a disabled action would
        // ignore the trigger.
        window->ActionListUpdate();
        window->Action(QString::fromLatin1(tool.Action))->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(crop.IsRuning());
        ASSERT_TRUE(tool.Bar->isVisible());
        ExpectNoEnglish(QString::fromLatin1(tool.Action), ShownTexts(*tool.Bar));
        QTest::keyClick(crop.CropLayer(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        // The first tool must have ended before the second starts, or the check that a tool is
        // running would be met by the old one.
        ASSERT_FALSE(crop.IsRuning());
    }
}

} // namespace
