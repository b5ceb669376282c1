/*
 * Checks what document changes, project events and desktop alerts turn into, mostly by comparing
 * one log that the fakes write to. TDocumentNotify takes a change from the document, calls the
 * panels it gets from the host, and sends events through TProjectEventAdapter to the registered
 * listeners. The fixture wires these around a TMemoryDocument, and tests suspend the document's
 * notifications where setup should stay quiet. Message texts, project type, current user, fonts
 * and the manager factory are global, so tests that change them have to put them back.
 */
#include "base/core/Error.h"
#include "common/ModifiedMarkAccess.h"
#include "base/core/Fonts.h"
#include "base/core/TextCoding.h"
#include "ui/controls/TScriptedAlertService.h"
#include "base/utils/UGlobalTypes.h"
#include "base/utils/USysUtils.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectDesktopManagerFactory.h"
#include "model/document/UProjectDocumentNotify.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "platform/rtl/TMessageManager.h"
#include "common/TestSupport.h"
#include "model/components/core/UVellTypes.h"

#include "TMemoryDocument.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QWidget>

#include <functional>

namespace {

using TEventsDocument = TMemoryDocument;

// Everything the fakes hear goes into one log, so a case states the whole
// outcome, order included.
using TLog = QStringList;

// The dash keeps a null node apart from a node with an empty title: an event sent without a page
// reads "main.pageChange:-".
QString TitleOf(const TVellAbstractNode* node)
{
    return node ? node->Title() : QStringLiteral("-");
}

// Only the updates of a node's mark, title and lock are logged. The other overrides do nothing or
// return a neutral value, so a call to one of them does not show in an expected log.
class TEventsFakeTree : public IProjectDisplay {
public:
    explicit TEventsFakeTree(TLog& log) : FLog(log) {}
    TVellPage* OpenPageNow = nullptr;
    // Counts the questions about the open page, including those answered with null, so a test can
    // show that the tree was not asked at all.
    int OpenPageAsked = 0;

    bool CanExecuteAction(TProjectAction) override { return false; }
    QVariant ExecuteAction(TProjectAction, const QVariant&) override { return {}; }
    void DisplayThumbInZoomer(TVellAbstractNode*, const QRectF&) override {}
    void CloseZoomer() override {}
    void OpenPage(TVellPage*) override {}
    void OpenPage(const QString&) override {}
    void EnsurePageVisualArea(TVellPage*) override {}
    int GetSelectedPageCount() override { return 0; }
    int GetSelectedModuleWithoutChildCount() override { return 0; }
    void UpdatePageModified(TVellAbstractNode* node) override { FLog << "tree.modified:" + TitleOf(node); }
    void LoadProject(bool) override {}
    TVellPage* GetCurrentOpenPage() override
    {
        ++OpenPageAsked;
        return OpenPageNow;
    }
    void UpdatePageItemIndex() override {}
    void UpdatePageIndexTile() override {}
    QWidget* GetParent() override { return nullptr; }
    QWidget* GetControl() override { return nullptr; }
    TProjectStatus GetProjectStatus() override { return TProjectStatus::psNormal; }
    void SetProjectStatus(TProjectStatus) override {}
    void BeforeSave() override {}
    void AfterSave() override {}
    void BeforeImportFragment() override {}
    void AfterImportFragment(TVellAbstractNode*, const TVellNodeList&) override {}
    void RefreshSelectedPages() override {}
    TVellNodeList GetSelectedPages() override { return {}; }
    void UpdatePageItemTitle(TVellAbstractNode* node) override { FLog << "tree.title:" + TitleOf(node); }
    void UpdateItemLockInfo(TVellAbstractNode* node) override { FLog << "tree.lock:" + TitleOf(node); }
    void UpdateLastOpenPage() override {}
    void UpdatePageItem(TVellAbstractNode*, bool) override {}

private:
    TLog& FLog;
};

class TFakeMasters : public IMasterDisplay {
public:
    explicit TFakeMasters(TLog& log) : FLog(log) {}
    void RefreshMasters() override { FLog << "masters.refresh"; }
    void SetSearchFocus() override {}
    QWidget* GetParent() override { return nullptr; }

private:
    TLog& FLog;
};

// Only the refresh is logged. The saved state is null, and restoring ignores its argument.
class TFakeTrash : public ITrashDisplay {
public:
    explicit TFakeTrash(TLog& log) : FLog(log) {}
    void RefreshTrash() override { FLog << "trash.refresh"; }
    QWidget* GetParent() override { return nullptr; }
    void DisplayTrash() override {}
    void HideTrash() override {}
    bool IsDisplayTrash() override { return false; }
    void RemoveSelectItems() override {}
    void EnableDragAndRemoveSelectedItems() override {}
    void RegisterCloseCallback(std::function<void()>) override {}
    std::unique_ptr<TTrashDisplayMemento> SaveStateToMemento() override { return nullptr; }
    void RestoreStateByMemento(const TTrashDisplayMemento*) override {}

private:
    TLog& FLog;
};

// The progress call and the large-file question leave no line, so expected logs say nothing about
// them.
class TRecordingAlert : public IProjectAlert {
public:
    explicit TRecordingAlert(TLog& log) : FLog(log) {}
    bool IsOpenProjectShowPrompt(const QString&) override { return false; }
    void ShowOpenPropInfo(const QString& text) override { FLog << "alert.info:" + text; }
    void ShowOpenProgressPropInfo(const QString&, int) override {}
    void HideOpenPropInfo() override { FLog << "alert.hide"; }
    void ShowProjectConvertAlert(const QString& file) override { FLog << "alert.convert:" + file; }
    void Alert(const QString& text) override { FLog << "alert:" + text; }

private:
    TLog& FLog;
};

// The manager as the event objects see it; any panel may be switched off.
class TFakeHost : public IProjectEventHost {
public:
    // The panels take the parameter, not FLog. Members are initialised in the order they are
    // declared, and FLog comes last, so it is not bound yet when the panels are built.
    explicit TFakeHost(TLog& log) : Tree(log), MasterList(log), Trash(log), Prompt(log), FLog(log) {}

    TEventsFakeTree Tree;
    TFakeMasters MasterList;
    TFakeTrash Trash;
    TRecordingAlert Prompt;
    // Clearing a flag makes the matching getter return null, which is how a test runs the event
    // code without that panel.
    bool HasTree = true, HasMasters = true, HasTrash = true;
    // Doc and Adapter stay null until the fixture's constructor sets them. The host owns neither.
    TVellAbstractDocument* Doc = nullptr;
    TProjectEventAdapter* Adapter = nullptr;
    bool UseBackup = true;

    // The interface has const getters that return panels which can be changed, hence the casts.
    // They are well defined because the host object itself is not const.
    IProjectDisplay* Display() const override { return HasTree ? const_cast<TEventsFakeTree*>(&Tree) : nullptr; }
    IMasterDisplay* Masters() const override { return HasMasters ? const_cast<TFakeMasters*>(&MasterList) : nullptr; }
    ITrashDisplay* TrashDisplay() const override { return HasTrash ? const_cast<TFakeTrash*>(&Trash) : nullptr; }
    TVellAbstractDocument* Document() const override { return Doc; }
    TProjectEventAdapter* Events() const override { return Adapter; }
    void SetPageItemModifiedChange(TVellAbstractNode* node) override { FLog << "manager.modified:" + TitleOf(node); }
    bool IsUseBackup() const override { return UseBackup; }
    QString FileName() const override { return QStringLiteral("/projects/a.vd"); }
    void ForceConvertBackup(const QString& fileName) override { FLog << "backup:" + fileName; }
    // The flag is written as a number, so switching the timer off reads "timer:0".
    void SetBackupTimerEnabled(bool enabled) override { FLog << QStringLiteral("timer:%1").arg(enabled); }
    IProjectAlert* PromptAlert() const override { return const_cast<TRecordingAlert*>(&Prompt); }

private:
    TLog& FLog;
};

// A listener that writes "<name>.<event>:<argument>" and may run a step of
// the test from inside a call.
class TListener : public IProjectEvents {
public:
    TListener(TLog& log, QString name) : FLog(log), FName(std::move(name)) {}
    // The answer to DoProjectBeforeSaveAs. The call is logged whichever way it is set.
    bool AllowSaveAs = true;
    // Runs on every event this listener hears until a test replaces it, not just on the next one.
    std::function<void()> DuringCall;

    void DoProjectPageChangeEvent(TVellAbstractPage* page, TPageChangeMode) override { Hear("pageChange", TitleOf(page)); }
    bool DoProjectBeforeSaveAs(const QString& file) override
    {
        Hear("beforeSaveAs", file);
        return AllowSaveAs;
    }
    void DoProjectAfterSaveAs(const QString& file) override { Hear("afterSaveAs", file); }
    void DoProjectMasterMouseEvent(QObject*, TMasterMouseEvent) override { Hear("masterMouse", {}); }
    void DoProjectCreateMasterEvent(TVellMasterPage* master) override { Hear("createMaster", TitleOf(master)); }
    void DoProjectPageEvent(TVellAbstractNode* node, TVellPageEvent event) override
    {
        // The enum value is the index, so the names must stay in the enum's order, and a new value
        // needs a name here.
        static const char* names[] = {"add", "remove", "trash"};
        Hear(QStringLiteral("page.%1").arg(names[int(event)]), TitleOf(node));
    }
    void DoProjectSaveEvent(TProjectSaveEvent, TProjectSaveStorageType) override { Hear("save", {}); }
    void DoProjectBuildPageThumbEvent() override { Hear("thumb", {}); }
    void DoProjectModifiedChangeEvent() override { Hear("modifiedChange", {}); }
    void DoProjectCloseEvent() override { Hear("close", {}); }
    void DoProjectReloadEvent(TProjectReloadEvent) override { Hear("reload", {}); }
    void DoProjectClearCurrentPageEvent() override { Hear("clearPage", {}); }
    void DoProjectCreateImagePageEvent(TVellAbstractPage* page, const QString&) override { Hear("imagePage", TitleOf(page)); }
    void DoPageSelectedChange(const TVellNodeList& pages) override { Hear("selected", QString::number(pages.size())); }

private:
    // The line is written before DuringCall runs, so anything that step logs comes after it. An
    // event without an argument keeps its colon, as in "main.close:".
    void Hear(const QString& event, const QString& argument)
    {
        FLog << FName + "." + event + ":" + argument;
        if (DuringCall)
            DuringCall();
    }
    TLog& FLog;
    QString FName;
};

// Implements only the page change, so tests can tell how the adapter treats a listener that is not
// a full IProjectEvents.
class TSimpleListener : public IProjectSimpleEvents {
public:
    explicit TSimpleListener(TLog& log) : FLog(log) {}
    void DoProjectPageChangeEvent(TVellAbstractPage* page, TPageChangeMode) override { FLog << "simple.pageChange:" + TitleOf(page); }

private:
    TLog& FLog;
};

class ProjectEventsTest : public ::testing::Test {
protected:
    ProjectEventsTest()
    {
        // Taken before a test can replace a text, and written back by the destructor.
        FSavedTexts = MessageTexts;
        host.Doc = &doc;
        host.Adapter = &adapter;
        doc.RegisterDocumentNotify(&notify);
    }
    ~ProjectEventsTest() override
    {
        // Members are destroyed in reverse order, so notify goes before doc. Without this line the
        // document would keep a pointer to a destroyed object while it is being torn down.
        doc.RegisterDocumentNotify(nullptr);
        MessageTexts = FSavedTexts;
        // The type and user go back to fixed values, not to saved ones. The personal type matters
        // to other tests here: the lock case among the notifications expects no output because of
        // it.
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
        TVellNodeEnvironment::CurrentUser() = {};
    }

    // Parses the text and appends its elements to the page's controls. The parser works on its own
    // copy, so the local bytes may go. ASSERT_TRUE leaves only this helper when parsing fails, and
    // the calling test carries on with its later checks.
    static void AddControls(TVellAbstractPage* page, const QString& xml)
    {
        const QByteArray bytes = xml.toUtf8();
        ASSERT_TRUE(page->AbstractPageDocument()->ControlsData().append_buffer(bytes.constData(), size_t(bytes.size())));
    }

    // Lists the targets in the order the links are visited. A link without the attribute gives an
    // empty string, the same as one whose target was cleared.
    static QStringList LinkTargets(TVellAbstractPage* page)
    {
        QStringList targets;
        page->AbstractPageDocument()->TraversalAllLink(
            [&](const QString&, pugi::xml_node link) { targets << QString::fromUtf8(link.attribute("targetPageID").value()); });
        return targets;
    }

    // A page on the main module, added while nothing listens.
    TVellPage* AddQuietPage(const QString& title)
    {
        // The fixture has registered notify with this document, so an ordinary add could write
        // lines or send events before the test begins. Suspend and restart must stay paired, or
        // later changes would go unheard.
        doc.SuspendNotification();
        TVellPage* page = doc.AddPage(doc.MainModule(), title);
        doc.RestartNotification();
        return page;
    }

    // The order of these members matters. The host and the listener hold references to log, and
    // adapter and notify hold the host's address, so each must be built after what it uses and
    // destroyed before it.
    TLog log;
    TEventsDocument doc;
    TFakeHost host{log};
    TProjectEventAdapter adapter{&host};
    TDocumentNotify notify{&host};
    TListener main{log, "main"};

private:
    TVellMessageStrs FSavedTexts;
};

TEST_F(ProjectEventsTest, EveryListenerHearsEachEventAndOneThatLeavesMidCallIsNotCalledAgain)
{
    TListener second(log, "second");
    TListener third(log, "third");
    // Registering sets the first listener and AddEvents joins the others behind it. Delivery
    // follows that order, as the first expected log shows.
    adapter.RegisterEvents(&main);
    adapter.AddEvents(&second);
    adapter.AddEvents(&third);
    adapter.AddEvents(&second); // joining twice changes nothing

    adapter.DoProjectCloseEvent();
    EXPECT_EQ(log, (TLog{"main.close:", "second.close:", "third.close:"}));

    // The first listener sends the third away while the event is delivered.
    log.clear();
    // The third has not been called yet when it is removed, and must not hear this event. Walking
    // a copy of the list taken at the start, without checking it again, would still call it.
    main.DuringCall = [&] { adapter.RemoveEvents(&third); };
    adapter.DoProjectModifiedChangeEvent();
    EXPECT_EQ(log, (TLog{"main.modifiedChange:", "second.modifiedChange:"}));

    // A listener may leave from inside its own call.
    log.clear();
    // The second listener must still hear the reload. Stepping through the list by index would
    // skip it once main is gone and the rest move up. The close event then reaches only the
    // second.
    main.DuringCall = [&] { adapter.RemoveEvents(&main); };
    adapter.DoProjectReloadEvent(TProjectReloadEvent::evtAfterReload);
    adapter.DoProjectCloseEvent();
    EXPECT_EQ(log, (TLog{"main.reload:", "second.reload:", "second.close:"}));

    // Registering replaces every listener.
    log.clear();
    // The second was never removed, yet it hears nothing more. The third hears events again
    // although it was sent away earlier.
    adapter.RegisterEvents(&third);
    adapter.DoProjectCloseEvent();
    EXPECT_EQ(log, TLog{"third.close:"});
}

TEST_F(ProjectEventsTest, SaveAsProceedsOnlyWhenAFullListenerExistsAndNoneRefuses)
{
    TSimpleListener simple(log);
    // Silence is not consent: with nobody to ask, the answer is no.
    EXPECT_FALSE(adapter.DoProjectBeforeSaveAs("x.vd")) << "no listener";

    adapter.RegisterEvents(&simple);
    EXPECT_FALSE(adapter.DoProjectBeforeSaveAs("x.vd")) << "a listener of page changes only";
    adapter.DoProjectPageChangeEvent(AddQuietPage("P"), TPageChangeMode::PmOnlySave);
    EXPECT_EQ(log, TLog{"simple.pageChange:P"}) << "page changes still reach it";

    adapter.AddEvents(&main);
    // The simple listener is still registered and does not stand in the way, because only full
    // listeners are asked.
    EXPECT_TRUE(adapter.DoProjectBeforeSaveAs("x.vd"));
    TListener refusing(log, "refusing");
    // Main still agrees, so one refusal is enough to stop the save.
    refusing.AllowSaveAs = false;
    adapter.AddEvents(&refusing);
    EXPECT_FALSE(adapter.DoProjectBeforeSaveAs("x.vd"));
}

TEST_F(ProjectEventsTest, APageChangeWithoutAPageNamesTheTreesOpenPage)
{
    TVellPage* open = AddQuietPage("Open");
    TVellPage* other = AddQuietPage("Other");

    adapter.DoProjectPageChangeEvent(nullptr, TPageChangeMode::PmOnlySave);
    // The open page is looked up only when there is a listener to receive it.
    EXPECT_EQ(host.Tree.OpenPageAsked, 0) << "nobody listens: the tree is not asked";

    adapter.RegisterEvents(&main);
    host.Tree.OpenPageNow = open;
    adapter.DoProjectPageChangeEvent(nullptr, TPageChangeMode::PmOnlySave);
    // A page that is passed in wins over the tree's open page, so this gives Other although Open
    // is still the open one.
    adapter.DoProjectPageChangeEvent(other, TPageChangeMode::PmReload);
    host.Tree.OpenPageNow = nullptr;
    // With no open page, and then with no tree at all, the event is still delivered with a null
    // page, which the log shows as a dash.
    adapter.DoProjectPageChangeEvent(nullptr, TPageChangeMode::PmOnlySave);
    host.HasTree = false;
    adapter.DoProjectPageChangeEvent(nullptr, TPageChangeMode::PmOnlySave);
    EXPECT_EQ(log, (TLog{"main.pageChange:Open", "main.pageChange:Other", "main.pageChange:-", "main.pageChange:-"}));
}

TEST_F(ProjectEventsTest, EventsWithoutTheirSubjectAreNotForwarded)
{
    adapter.RegisterEvents(&main);
    TVellPage* page = AddQuietPage("P");
    const QString image = TestSupport::NewTempFolder() + "/shot.png";
    QFile file(image);
    // Opening for writing creates the file. It stays empty, which is enough: the event asks that
    // the image exists, not that it can be read as a picture.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    adapter.DoProjectCreateMasterEvent(nullptr);
    adapter.DoProjectPageEvent(nullptr, TVellPageEvent::evtAddPage);
    adapter.DoProjectCreateImagePageEvent(nullptr, image);
    // The page is valid here, so the missing file alone holds the event back.
    adapter.DoProjectCreateImagePageEvent(page, image + ".missing");
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();

    adapter.DoProjectCreateImagePageEvent(page, image);
    EXPECT_EQ(log, TLog{"main.imagePage:P"});
}

// What each document notification becomes: panel calls and project events,
// in order.
TEST_F(ProjectEventsTest, DocumentNotificationsBecomePanelUpdatesAndEvents)
{
    adapter.RegisterEvents(&main);
    TVellPage* page = AddQuietPage("P");
    doc.SuspendNotification();
    TVellMasterPage* master = doc.AddMaster("M");
    doc.RestartNotification();
    TVellAbstractNode* masters = doc.MasterModule();
    // Notifications are running again, so this may write to the log. Each case below clears the
    // log before it starts.
    masters->SetTitle("Masters");

    // One row of the table: the call to make, whether the tree is there, and the full log it must
    // leave. The steps capture the test's locals by reference, so they can run only inside this
    // test.
    struct TCase {
        const char* Name;
        std::function<void()> Notify;
        bool HasTree;
        TLog Expected;
    };
    const QList<TCase> cases = {
        {"page added", [&] { notify.NotfiyAddNode(page); }, true, {"main.page.add:P"}},
        {"page removed", [&] { notify.NotifyRemoveNode(page, true); }, true, {"main.page.remove:P"}},
        {"page to trash", [&] { notify.NotifyMoveToTrashNode(page, false); }, true, {"main.page.trash:P"}},
        {"master added", [&] { notify.NotfiyAddNode(master); }, true, {"masters.refresh", "main.page.add:M"}},
        {"master to trash", [&] { notify.NotifyMoveToTrashNode(master, false); }, true,
         {"masters.refresh", "main.page.trash:M"}},
        {"page modified", [&] { notify.NotifyModifiedChange(page); }, true, {"manager.modified:P"}},
        {"master root modified", [&] {
             // Setting the mark can send a notification of its own, so the log is cleared again
             // and only the explicit call is compared.
             SetModifiedMark(masters, true);
             log.clear();
             notify.NotifyModifiedChange(masters);
         },
         true, {"manager.modified:Masters", "masters.refresh"}},
        {"master root saved", [&] {
             // Undoes the mark from the case before, so these two must keep their order. The
             // notification is the same, but with the mark off the manager is told and the list of
             // masters is not refreshed.
             doc.SuspendNotification();
             SetModifiedMark(masters, false);
             doc.RestartNotification();
             notify.NotifyModifiedChange(masters);
         },
         true, {"manager.modified:Masters"}},
        // A page's new title is also a page change (a rename) for the main window.
        {"title", [&] { notify.NotifyTitleChange(page); }, true, {"tree.title:P", "main.pageChange:P"}},
        {"title without tree", [&] { notify.NotifyTitleChange(page); }, false, {"main.pageChange:P"}},
        {"lock in a personal project", [&] { notify.NotifyNodeLockChange(page); }, true, {}},
        {"trash", [&] { notify.NotifyTrashChange(); }, true, {"trash.refresh"}},
        {"null node", [&] {
             // None of these may write a line or fail on the null node.
             notify.NotfiyAddNode(nullptr);
             notify.NotifyRemoveNode(nullptr, true);
             notify.NotifyModifiedChange(nullptr);
             notify.NotifyTitleChange(nullptr);
         },
         true, {}},
    };
    for (const TCase& c : cases) {
        // Adds the case's name to a failure, since every row shares the same check.
        SCOPED_TRACE(c.Name);
        host.HasTree = c.HasTree;
        log.clear();
        c.Notify();
        EXPECT_EQ(log, c.Expected) << log.join(", ").toStdString();
    }

    // Without a manager every notification is dropped.
    TDocumentNotify orphan(nullptr);
    log.clear();
    orphan.NotfiyAddNode(page);
    orphan.NotifyModifiedChange(page);
    orphan.NotifyTrashChange();
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ProjectEventsTest, RemovingAPageDropsItsMasterReferencesAndTheLinksToIt)
{
    TVellMasterPage* master = doc.AddMaster("M");
    TVellPage* source = doc.AddPage(doc.MainModule(), "Source");
    TVellPage* target = doc.AddPage(doc.MainModule(), "Target");
    // Control b on the source links to the target, and control m on the target is an instance of
    // the master. The target can therefore lose both a link to it and a reference it holds.
    AddControls(source, "<control controlID='b'><links><link targetPageID='" + target->ID() + "'/></links></control>");
    AddControls(target, "<control controlID='m' masterID='" + master->ID() + "'/>");
    // The record is kept under the target and names the page and control the link comes from, so
    // it leads from the target back to the source.
    TVellComLinkSource* record = doc.LinkSources(target).CreateComLinkSource();
    record->SetSourcePageID(source->ID());
    record->SetComID("b");

    // Adding the page counts its master instances.
    notify.NotfiyAddNode(target);
    // The count is 1 for the single control m. The controls were added after AddPage, so it took
    // the explicit notification to count them.
    EXPECT_EQ(master->PageReferences().value(target->ID()), 1);

    // To the trash: the links go, the master references stay for a restore.
    notify.NotifyMoveToTrashNode(target, false);
    // The link element stays and its target reads as empty, so the list holds one empty string
    // instead of being empty.
    EXPECT_EQ(LinkTargets(source), QStringList{""});
    EXPECT_EQ(master->PageReferences().value(target->ID()), 1);

    notify.NotifyRemoveNode(target, true);
    // Removal is final, unlike the trash, so the master forgets the page here.
    EXPECT_FALSE(master->PageReferences().contains(target->ID()));
}

TEST_F(ProjectEventsTest, ALockChangeOfTheOpenTeamPageTellsTheEditorWhetherItMayEdit)
{
    // A lock change has an effect only in a team project. The user's ID below decides whose lock
    // lets the page be edited.
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    TVellNodeEnvironment::CurrentUser().ID = QStringLiteral("7");
    TVellPage* open = AddQuietPage("Open");
    TVellPage* other = AddQuietPage("Other");
    host.Tree.OpenPageNow = open;
    QList<bool> sent;
    // This manager is shared by the whole process, and the handler captures a local list. It must
    // be unsubscribed before the test ends, or a later message would write to a list that no
    // longer exists.
    auto& messages = Rtl::TMessageManager::DefaultManager();
    const auto id = messages.SubscribeToMessage<TVellPageLockedMessage>(
        [&](const TVellPageLockedMessage& m) { sent << m.IsCanEdit(); });

    notify.NotifyNodeLockChange(other);
    EXPECT_EQ(log, TLog{"tree.lock:Other"});
    EXPECT_TRUE(sent.isEmpty()) << "another page's lock says nothing to the editor";

    // Stores the lock with notifications suspended and then sends one by hand, so each call gives
    // exactly one message.
    auto lockBy = [&](int userID) {
        TEnterprisePageLockInfo lock;
        lock.UserID = userID;
        doc.SuspendNotification();
        open->SetLockEidtorInfo(lock);
        doc.RestartNotification();
        notify.NotifyNodeLockChange(open);
    };
    // The current user is 7. A lock held by 7 allows editing, one held by 9 does not, and 0 stands
    // for no lock, which does not allow it either: true, false, false.
    lockBy(7);
    lockBy(9);
    lockBy(0);
    messages.Unsubscribe(id);
    EXPECT_EQ(sent, (QList<bool>{true, false, false})) << "an unlocked team page is not editable";
}

TEST_F(ProjectEventsTest, AnUpgradeBacksUpTheFileFirstAndShowsItsProgressPrompt)
{
    // The prompt's text comes from a global table. Setting it here fixes what the log must show,
    // and the fixture restores the table.
    MessageTexts[MessageIndex(TVellMessageID::msgProjectUpdatingFileVersion)] = QStringLiteral("Upgrading");
    TDocumentUpdateNotify update(&host);

    update.PrepareUpdate(true);
    // The order is part of the check: the copy of the file is made before the user is told about
    // the conversion.
    EXPECT_EQ(log, (TLog{"backup:/projects/a.vd", "timer:0", "alert.convert:/projects/a.vd"}));

    log.clear();
    host.UseBackup = false;
    // With backups off and false passed in, the backup line and the conversion alert both
    // disappear, while the timer is still switched off.
    update.PrepareUpdate(false);
    update.StartUpdate();
    update.ProgressUpdate(TDocumentUpdateEventType::etDocumentUpgradeData, 50);
    // Ending the update does not hide the prompt, since that would add "alert.hide" to the log.
    update.EndUpdate();
    EXPECT_EQ(log, (TLog{"timer:0", "alert.info:Upgrading"}));
}

class DesktopAlertTest : public ::testing::Test {
protected:
    // The alert is never handed this service, yet its calls end up here. The service is declared
    // first, so it exists before the alert and outlives it.
    QxComsTest::TScriptedAlertService alerts;
    TProjectDesktopManagerAlert alert;
};

TEST_F(DesktopAlertTest, OnlyLargeFilesShowTheLoadingPrompt)
{
    const QString folder = TestSupport::NewTempFolder();
    // Names each file after its size, so the files do not collide. Resizing gives the length
    // without writing any data.
    auto fileOf = [&](qint64 size) {
        const QString name = folder + QStringLiteral("/%1.vd").arg(size);
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(size);
        return name;
    };
    EXPECT_FALSE(alert.IsOpenProjectShowPrompt(fileOf(204799)));
    // The limit is 200 times 1024, or 204800 bytes, and it is inclusive: one byte less shows no
    // prompt.
    EXPECT_TRUE(alert.IsOpenProjectShowPrompt(fileOf(204800)));
    // A file that is not there gives a plain no instead of an error.
    EXPECT_FALSE(alert.IsOpenProjectShowPrompt(folder + "/missing.vd"));
    EXPECT_FALSE(alert.IsOpenProjectShowPrompt(folder)) << "a folder is no project file";
}

TEST_F(DesktopAlertTest, AlertsGoThroughTheMessageBoxAndInformationThroughThePanel)
{
    alert.Alert("Failed to read file!");
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages[0].Text, "Failed to read file!");
    // The user gets a single OK button, so there is no answer to handle.
    EXPECT_EQ(alerts.Messages[0].Buttons, TDialogButtonTypes{TDialogButtonType::BtOk});

    alert.ShowOpenPropInfo("Loading project. Please wait...");
    // Information goes to its own list and leaves the count of messages alone.
    EXPECT_EQ(alerts.PopInfos, QList<QString>{"Loading project. Please wait..."});
    EXPECT_EQ(alerts.PopInfosHidden, 0);
    alert.HideOpenPropInfo();
    EXPECT_EQ(alerts.PopInfosHidden, 1);

    // The desktop alert asks nothing about a conversion. The one message counted at the end is
    // still the one from Alert.
    alert.ShowProjectConvertAlert("a.vd");
    // Progress text is not supported by this alert and raises an error instead of being ignored.
    EXPECT_THROW(alert.ShowOpenProgressPropInfo("x", 1), EPlainError);
    EXPECT_EQ(alerts.Messages.size(), 1) << "nothing else asks the user";
}

// Supplies a fixed list of families in place of the installed fonts, so the result does not depend
// on the machine. Two of the names are icon fonts, one in upper case and one mostly in lower case.
class TListedFamilies : public TFamilyLoader {
public:
    QString GetDefaultFamily() const override { return QStringLiteral("DejaVu Sans"); }
    void GetAvailableFontFamilies(QStringList& list) const override
    {
        for (const char* name : {"Arial", "KXFREEICON", "DejaVu Sans", "kxiconfontB", "Zapf"})
            AddAvailableFamily(list, QString::fromLatin1(name));
    }
    // Leaves the list of members untouched, so these families have none.
    void GetAvailableFamilyMembers(const QString&, std::vector<TFontInfo>&) const override {}
};

TEST(DesktopRegistrationTest, TextFontsLeaveOutTheIconFonts)
{
    // The font manager is global and this loader is a temporary that is gone after the line, so
    // the check below rests on what Load has kept.
    FontManager()->Load(TListedFamilies());
    EXPECT_EQ(GetTextFontList(), (QStringList{"Arial", "DejaVu Sans", "Zapf"}));
    // Loads again without the fake, so later tests do not see its five names.
    FontManager()->Load();
}

TEST(DesktopRegistrationTest, RegistrationMakesTheDesktopFactoryCurrent)
{
    // Drops whatever factory an earlier test left current, so the one found below comes from the
    // registration.
    TProjectManagerFactory::FreeCurrentFactory();
    RegisterDesktopClasses();
    auto prompt = TProjectManagerFactory::CurrentFactory().CreateProjectAlert();
    // The cast looks at the object's real type, which shows that the desktop factory made it and
    // not the default one.
    EXPECT_NE(dynamic_cast<TProjectDesktopManagerAlert*>(prompt.get()), nullptr);
    EXPECT_NE(NetworkServiceGroup().Callback(), nullptr);
    EXPECT_FALSE(FontManager()->AvailableFamilies().isEmpty());

    // The factory and the upgrader are global. The default factory is put back and the upgrader
    // cleared, so tests that run later do not get the desktop versions.
    TProjectManagerFactory::FreeCurrentFactory();
    TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
    TVellDocument::RegisterUpgrader(nullptr);
}

} // namespace
