/*
 * Builds a fresh TProjectManager for each test and gathers what it does to its surroundings in
 * fields the test can read. SetUp installs the test factory, clears the shared alert log and
 * creates the manager, whose panels come from TFakePanelFactory and whose events go to
 * TRecordingEvents. Answers to file dialogs have to be queued before the call that asks for them.
 * TearDown destroys the manager first and then restores the factory and project type, which are
 * set globally and would otherwise carry over into later tests.
 */
#pragma once
// A project manager with recording stand-ins for everything around it: the
// prompt object, the three panels, the main window's event listener, the save
// dialog and the message boxes. Nothing is shown and nothing blocks.
#include "ui/controls/TScriptedAlertService.h"
#include "base/utils/UFileDialogService.h"
#include "base/utils/UGlobalTypes.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UHistoryProjectManager.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UZipFileEx.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <ostream>

#include "common/QtPrinters.h"

namespace ProjectManagerTest {

// The lists and the counter record what was reported, while ShowPrompt works the other way: a test
// sets it to choose the answer of IsOpenProjectShowPrompt.
struct TAlertLog {
    QStringList Alerts;
    QStringList Infos;
    int Hides = 0;
    bool ShowPrompt = false;
};

// The factory creates the alert objects out of the test's reach, so they all write to this one
// log. It lives as long as the process, which is why SetUp resets it.
inline TAlertLog& AlertLog()
{
    static TAlertLog log;
    return log;
}

class TRecordingProjectAlert : public IProjectAlert {
public:
    bool IsOpenProjectShowPrompt(const QString&) override { return AlertLog().ShowPrompt; }
    void ShowOpenPropInfo(const QString& content) override { AlertLog().Infos << content; }
    void ShowOpenProgressPropInfo(const QString&, int) override {}
    void HideOpenPropInfo() override { ++AlertLog().Hides; }
    void ShowProjectConvertAlert(const QString&) override {}
    void Alert(const QString& content) override { AlertLog().Alerts << content; }
};

// Replaces only the prompt object; whatever else the factory creates still comes from the default
// one.
class TTestFactory : public TProjectDefaultFactory {
public:
    std::shared_ptr<IProjectAlert> CreateProjectAlert() override { return std::make_shared<TRecordingProjectAlert>(); }
};

// A passive panel: calls of interest are counted or stored, and the rest do nothing or return a
// fixed value. Each action counts as allowed, but executing one returns an invalid QVariant.
class TFakeTree : public QWidget, public IProjectDisplay {
public:
    using QWidget::QWidget;
    TProjectStatus Status = TProjectStatus::psNormal;
    int BeforeSaves = 0;
    int AfterSaves = 0;
    int LoadProjects = 0;
    int LastOpenPageUpdates = 0;
    TVellNodeList ModifiedUpdates;
    // Set by the overload of OpenPage that takes a page and returned by GetCurrentOpenPage; the
    // overload that takes a string leaves it unchanged.
    TVellPage* OpenedPage = nullptr;

    bool CanExecuteAction(TProjectAction) override { return true; }
    QVariant ExecuteAction(TProjectAction, const QVariant&) override { return {}; }
    void DisplayThumbInZoomer(TVellAbstractNode*, const QRectF&) override {}
    void CloseZoomer() override {}
    void OpenPage(TVellPage* page) override { OpenedPage = page; }
    void OpenPage(const QString&) override {}
    void EnsurePageVisualArea(TVellPage*) override {}
    int GetSelectedPageCount() override { return 0; }
    int GetSelectedModuleWithoutChildCount() override { return 0; }
    void UpdatePageModified(TVellAbstractNode* item) override { ModifiedUpdates << item; }
    void LoadProject(bool) override { ++LoadProjects; }
    TVellPage* GetCurrentOpenPage() override { return OpenedPage; }
    void UpdatePageItemIndex() override {}
    void UpdatePageIndexTile() override {}
    QWidget* GetParent() override { return parentWidget(); }
    QWidget* GetControl() override { return this; }
    TProjectStatus GetProjectStatus() override { return Status; }
    void SetProjectStatus(TProjectStatus status) override { Status = status; }
    void BeforeSave() override { ++BeforeSaves; }
    void AfterSave() override { ++AfterSaves; }
    void BeforeImportFragment() override {}
    void AfterImportFragment(TVellAbstractNode*, const TVellNodeList&) override {}
    void RefreshSelectedPages() override {}
    TVellNodeList GetSelectedPages() override { return {}; }
    void UpdatePageItemTitle(TVellAbstractNode*) override {}
    void UpdateItemLockInfo(TVellAbstractNode*) override {}
    void UpdateLastOpenPage() override { ++LastOpenPageUpdates; }
    void UpdatePageItem(TVellAbstractNode*, bool) override {}
};

class TFakeMasters : public QWidget, public IMasterDisplay {
public:
    using QWidget::QWidget;
    int Refreshes = 0;
    void RefreshMasters() override { ++Refreshes; }
    void SetSearchFocus() override {}
    QWidget* GetParent() override { return parentWidget(); }
};

// Carries the one piece of state TFakeTrash has, so a test can see whether visibility survives a
// save and restore.
class TFakeTrashMemento : public TTrashDisplayMemento {
public:
    explicit TFakeTrashMemento(bool shown) : Shown(shown) {}
    bool Shown;
};

class TFakeTrash : public QWidget, public ITrashDisplay {
public:
    using QWidget::QWidget;
    bool Shown = false;
    void RefreshTrash() override {}
    QWidget* GetParent() override { return parentWidget(); }
    void DisplayTrash() override { Shown = true; }
    void HideTrash() override { Shown = false; }
    bool IsDisplayTrash() override { return Shown; }
    void RemoveSelectItems() override {}
    void EnableDragAndRemoveSelectedItems() override {}
    void RegisterCloseCallback(std::function<void()>) override {}
    std::unique_ptr<TTrashDisplayMemento> SaveStateToMemento() override
    {
        return std::make_unique<TFakeTrashMemento>(Shown);
    }
    // The cast is unchecked, so the memento must be non-null and come from SaveStateToMemento. If
    // it was saved while shown, restoring after HideTrash makes Shown true again.
    void RestoreStateByMemento(const TTrashDisplayMemento* memento) override
    {
        Shown = static_cast<const TFakeTrashMemento*>(memento)->Shown;
    }
};

// Keeps track of the panel most recently created of each kind. The pointers are QPointers, so they
// turn null when a panel is deleted and do not dangle.
class TFakePanelFactory : public IProjectPanelFactory {
public:
    QPointer<TFakeTree> Tree;
    QPointer<TFakeMasters> MastersPanel;
    QPointer<TFakeTrash> Trash;

    // The Qt parent owns the new panel. If parentObject is null or not a widget the cast gives
    // null, and the panel is created without an owner. The same object fills both parts of the
    // result.
    TProjectPanel<IProjectDisplay> CreateProjectDisplay(TProjectManager&, QObject* parentObject) override
    {
        auto* parent = qobject_cast<QWidget*>(parentObject);
        Tree = new TFakeTree(parent);
        return {Tree.data(), Tree.data()};
    }
    TProjectPanel<IMasterDisplay> CreateMasterDisplay(TProjectManager&, QObject* parentObject) override
    {
        auto* parent = qobject_cast<QWidget*>(parentObject);
        MastersPanel = new TFakeMasters(parent);
        return {MastersPanel.data(), MastersPanel.data()};
    }
    TProjectPanel<ITrashDisplay> CreateTrashDisplay(TProjectManager&, QObject* parentObject) override
    {
        auto* parent = qobject_cast<QWidget*>(parentObject);
        Trash = new TFakeTrash(parent);
        return {Trash.data(), Trash.data()};
    }
};

// The main window as listener: logs every event by name.
class TRecordingEvents : public IProjectEvents {
public:
    QStringList Log;
    // Set to false to play a listener that refuses a save under a new name. The request is logged
    // before the answer is returned, so a refusal still leaves its entry.
    bool AllowSaveAs = true;
    // The log without the modified-flag events, which every save also causes.
    QStringList Saves() const
    {
        QStringList log = Log;
        // Works on a copy, so Log itself keeps the modified entries.
        log.removeAll(QStringLiteral("Modified"));
        return log;
    }
    // Holds the pages that belong to the PageChange entries, since the log has room only for the
    // mode. Clearing Log does not clear this list.
    QList<TVellAbstractPage*> PageChanges;

    void DoProjectPageChangeEvent(TVellAbstractPage* page, TPageChangeMode mode) override
    {
        PageChanges << page;
        Log << QStringLiteral("PageChange:%1").arg(int(mode));
    }
    bool DoProjectBeforeSaveAs(const QString& fileName) override
    {
        // Only the file name is logged, so expected entries do not depend on the temporary folder:
        // a path ending in /a.vd gives "BeforeSaveAs:a.vd".
        Log << "BeforeSaveAs:" + QFileInfo(fileName).fileName();
        return AllowSaveAs;
    }
    void DoProjectAfterSaveAs(const QString& oldFileName) override
    {
        Log << "AfterSaveAs:" + QFileInfo(oldFileName).fileName();
    }
    void DoProjectMasterMouseEvent(QObject*, TMasterMouseEvent) override {}
    void DoProjectCreateMasterEvent(TVellMasterPage*) override {}
    void DoProjectPageEvent(TVellAbstractNode*, TVellPageEvent) override {}
    void DoProjectSaveEvent(TProjectSaveEvent saveEvent, TProjectSaveStorageType storageType) override
    {
        // Any event other than evtBeforeSave is logged as "after", followed by the storage type as
        // a number. A before-save event with storage value 1 gives "Save:before:1".
        Log << QStringLiteral("Save:%1:%2")
                   .arg(saveEvent == TProjectSaveEvent::evtBeforeSave ? "before" : "after")
                   .arg(int(storageType));
    }
    void DoProjectBuildPageThumbEvent() override {}
    void DoProjectModifiedChangeEvent() override { Log << QStringLiteral("Modified"); }
    void DoProjectCloseEvent() override { Log << QStringLiteral("Close"); }
    void DoProjectReloadEvent(TProjectReloadEvent reloadEvent) override
    {
        Log << (reloadEvent == TProjectReloadEvent::evtBeforeReload ? QStringLiteral("Reload:before")
                                                                     : QStringLiteral("Reload:after"));
    }
    void DoProjectClearCurrentPageEvent() override { Log << QStringLiteral("ClearCurrentPage"); }
    void DoProjectCreateImagePageEvent(TVellAbstractPage*, const QString&) override {}
    void DoPageSelectedChange(const TVellNodeList&) override {}
};

// Installs itself as the file dialog service for its lifetime. The destructor sets the service to
// null and does not bring back a previous one, so two instances should not overlap.
class TScriptedFileDialogs : public IFileDialogService {
public:
    TScriptedFileDialogs() { SetFileDialogService(this); }
    ~TScriptedFileDialogs() override { SetFileDialogService(nullptr); }
    // Save answers in order; none left answers as cancelled.
    std::deque<QString> Answers;
    // Names offered to the save dialog, recorded even when the answer is a cancellation.
    QStringList Proposed;
    std::deque<QString> OpenAnswers;
    QString GetOpenFileName(const QString&) override { return Next(OpenAnswers); }
    QString GetSaveFileName(const QString& proposedName, const QString&) override
    {
        Proposed << proposedName;
        return Next(Answers);
    }

private:
    // Each call uses up one answer: a queue of a and b returns a, then b, then empty strings. The
    // emptiness check must come first because front and pop_front need an element, and the answer
    // is copied before its slot is removed.
    static QString Next(std::deque<QString>& answers)
    {
        if (answers.empty())
            return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class TProjectManagerTest : public ::testing::Test {
protected:
    // Loaded once for the suite, so message texts are available when tests compare alerts with
    // Text.
    static void SetUpTestSuite() { LanguageManager().LoadDefaultLanguage(); }

    void SetUp() override
    {
        // The test class is registered before the current factory is dropped, so that the next
        // factory is made from it. Both steps come before NewManager, which may already need the
        // factory.
        TProjectManagerFactory::RegisterFactoryClass<TTestFactory>();
        TProjectManagerFactory::FreeCurrentFactory();
        AlertLog() = {};
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
        // A new folder for each test lets FolderEntries be compared with an exact list.
        Folder = TestSupport::NewTempFolder();
        Manager = NewManager();
    }

    void TearDown() override
    {
        // The manager goes while the test factory, the panels, the listener and the dialogs are
        // still in place, in case its destruction uses them.
        Manager.reset();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        TProjectManagerFactory::FreeCurrentFactory();
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    }

    // Managers made here share Panels and Events. With a second one alive, both write to the same
    // log, and Panels points to whichever panels were created last.
    std::unique_ptr<TProjectManager> NewManager()
    {
        auto manager = std::make_unique<TProjectManager>(Panels);
        manager->Events()->RegisterEvents(&Events);
        return manager;
    }

    // Usable only once a project has been created or opened, because the panel pointer is null
    // until then.
    TFakeTree& Tree() { return *Panels->Tree; }
    // Needs a manager that currently has a document; the pointer is not checked.
    TVellDocument& Doc() { return *Manager->VellDocument(); }
    QString Path(const QString& name) const { return Folder + "/" + name; }

    bool Create() { return Manager->CreateNew(&Parent, &MasterParent, TVellProjectParams{}); }
    bool Open(const QString& fileName, bool isAddHistory = true)
    {
        return Manager->OpenProject(&Parent, &MasterParent, fileName, isAddHistory);
    }

    // A saved project of the home page and one page titled pageTitle.
    QString MakeProjectFile(const QString& name, const QString& pageTitle = QStringLiteral("Second"))
    {
        // This runs on the fixture's own Manager, so the new project takes the place of whatever
        // it had open and stays open afterwards.
        EXPECT_TRUE(Create());
        Doc().AddPage(Doc().MainModule(), pageTitle);
        // Queued before SaveAs because the dialog answers at once. It joins the end of the queue,
        // so an unused earlier answer would be taken instead.
        Dialogs.Answers.push_back(Path(name));
        EXPECT_TRUE(Manager->SaveAs());
        // Leaves the test with only its own events in the log. Other records, such as
        // Dialogs.Proposed, PageChanges and the panel counters, still include the steps above.
        Events.Log.clear();
        return Path(name);
    }

    QStringList PageTitles() const
    {
        QStringList titles;
        for (TVellPage* page : Manager->VellDocument()->GetAllPages())
            titles << page->Title();
        return titles;
    }

    static QByteArray Bytes(const QString& fileName) { return TestSupport::ReadAll(fileName); }
    // Hidden files are included so that leftovers whose names begin with a dot show up too;
    // subfolders are not listed.
    QStringList FolderEntries() const { return QDir(Folder).entryList(QDir::Files | QDir::Hidden); }

    static QString Text(TVellMessageID id) { return MessageText(id); }

    // The two parent widgets own the panels created under them and, being declared first, are
    // destroyed after the other members.
    QWidget Parent;
    QWidget MasterParent;
    QString Folder;
    std::shared_ptr<TFakePanelFactory> Panels = std::make_shared<TFakePanelFactory>();
    TRecordingEvents Events;
    TScriptedFileDialogs Dialogs;
    QxComsTest::TScriptedAlertService AlertBoxes;
    // Declared last, so even without TearDown it would be destroyed before the objects it refers
    // to.
    std::unique_ptr<TProjectManager> Manager;
};

} // namespace ProjectManagerTest
