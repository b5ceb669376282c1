/*
 * Gives the project tree tests a real manager, document and editing tree, and replaces what would
 * need a user or a main window. The manager asks the panel factory for its widgets, the page tree
 * calls back through the registered event recorder, and file dialogs take their replies from a
 * queue. Each test starts with the sample document built and loaded, and keeps raw pointers to its
 * nodes for comparing against items, selections and recorded changes. Saved state is checked by
 * reading a copy of the file with a second manager and comparing both documents as text. Lifetimes
 * matter throughout: message texts, options, the project factory and the dialog service are shared
 * by the process, and the manager has to go before the host widget and after its events are
 * unregistered.
 */
#pragma once
// A project manager whose page tree is the real editing tree, inside a
// shown host widget, over a small document:
//   Project
//     Home
//     Shop (module): Cart, Pay (hidden), Extra (module): Gift
//     About: Team (a page below a page)
#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/TScriptedAlertService.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectManager.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "base/utils/UFileDialogService.h"
#include "common/TestSupport.h"
#include "ui/panels/FrameTrashDisplay.h"
#include "ui/panels/UVellProjectTree.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <deque>

#include "common/QtPrinters.h"

namespace PanelsTest {

class TTreeOnlyPanels : public IProjectPanelFactory {
public:
    TProjectPanel<IProjectDisplay> CreateProjectDisplay(TProjectManager& manager, QObject* parentObject) override
    {
        // A parent that is no widget gives null here, and the tree would then be created without a
        // parent.
        auto* parent = qobject_cast<QWidget*>(parentObject);
        auto* tree = new TVellProjectTree(parent, &manager);
        tree->setGeometry(0, 0, 280, 400);
        // One object fills both members of the result, as the tree is the widget and the display
        // interface in one.
        return {tree, tree};
    }
    TProjectPanel<IMasterDisplay> CreateMasterDisplay(TProjectManager&, QObject*) override { return {}; }
    TProjectPanel<ITrashDisplay> CreateTrashDisplay(TProjectManager& manager, QObject* parentObject) override
    {
        auto* trash = new TFrame_TrashDisplay(qobject_cast<QWidget*>(parentObject), &manager);
        return {trash, trash};
    }
};

// Save dialogs answer with the names given, in order.
class TAnsweringFileDialogs : public IFileDialogService {
public:
    // The service is process-wide, so the newest instance answers for any code that asks for a
    // file name. The destructor resets it to null and does not bring back a service set earlier,
    // so two instances should not overlap.
    TAnsweringFileDialogs() { SetFileDialogService(this); }
    ~TAnsweringFileDialogs() override { SetFileDialogService(nullptr); }
    std::deque<QString> Answers;
    QString GetOpenFileName(const QString&) override { return {}; }
    QString GetSaveFileName(const QString&, const QString&) override
    {
        // An exhausted queue answers with an empty name, the same reply the open dialog gives.
        if (Answers.empty())
            return {};
        QString answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

// A document's page tree as text: titles with IDs, children in brackets.
inline QString NodeOutline(const TVellAbstractNode* node, bool withIDs)
{
    QStringList parts;
    for (TVellAbstractNode* child : node->NodeItems()) {
        QString part = child->Title() + (withIDs ? "#" + child->ID() : QString());
        if (!child->NodeItems().isEmpty())
            part += "[" + NodeOutline(child, withIDs) + "]";
        parts << part;
    }
    return parts.join(',');
}

// Records the page changes the tree asks of the main window, and lets a
// Save As go ahead as the main window does.
class TPageChanges : public IProjectEvents {
public:
    // Kept in order of arrival, including what loading reports, so a test clears the list just
    // before the step it wants to observe.
    QList<QPair<TVellAbstractPage*, TPageChangeMode>> Changes;
    QList<TVellMasterPage*> PlacedMasters;
    void DoProjectPageChangeEvent(TVellAbstractPage* page, TPageChangeMode mode) override { Changes << qMakePair(page, mode); }
    // SavedOutline depends on this answer, since its SaveAs has to go through.
    bool DoProjectBeforeSaveAs(const QString&) override { return true; }
    void DoProjectAfterSaveAs(const QString&) override {}
    void DoProjectMasterMouseEvent(QObject*, TMasterMouseEvent) override {}
    void DoProjectCreateMasterEvent(TVellMasterPage* master) override { PlacedMasters << master; }
    void DoProjectPageEvent(TVellAbstractNode*, TVellPageEvent) override {}
    void DoProjectSaveEvent(TProjectSaveEvent, TProjectSaveStorageType) override {}
    void DoProjectBuildPageThumbEvent() override {}
    void DoProjectModifiedChangeEvent() override {}
    void DoProjectCloseEvent() override {}
    void DoProjectReloadEvent(TProjectReloadEvent) override {}
    void DoProjectClearCurrentPageEvent() override {}
    void DoProjectCreateImagePageEvent(TVellAbstractPage*, const QString&) override {}
    void DoPageSelectedChange(const TVellNodeList&) override {}
};

class ProjectTreeTest : public ::testing::Test {
protected:
    ProjectTreeTest()
    {
        QxComsTest::LoadEnglishTexts();
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        // The last open pages live in the application options, which outlast a test. Clearing them
        // lets the first load fall back to the first page.
        AppOption()->Project()->LastOpenPages.clear();
        host.resize(280, 400);
        host.show();
        managerOwner = std::make_unique<TProjectManager>(std::make_shared<TTreeOnlyPanels>());
        TVellProjectParams params;
        Manager().CreateNew(&host, nullptr, params);
        // Registered after the project exists but before the sample document is loaded, so
        // anything that load reports is already in the list when a test begins.
        Manager().Events()->RegisterEvents(&changes);
        BuildDocument();
    }
    ~ProjectTreeTest() override
    {
        // The recorder is declared after the manager and would be destroyed first. Unregistering
        // it and then resetting the manager here keeps the manager from holding a pointer to a
        // dead recorder.
        Manager().Events()->RemoveEvents(&changes);
        managerOwner.reset();
        TProjectManagerFactory::FreeCurrentFactory();
    }

    void BuildDocument()
    {
        TVellDocument& doc = *Manager().VellDocument();
        doc.ProjectParam().Params.FIsShowIndexTitle = true;
        // Home is not created here but taken from the document, so a first page must exist before
        // this runs. A new project brings one; ResetDocument adds its own.
        home = doc.GetFirstPage();
        TVellAbstractNode* main = doc.MainModule();
        shop = doc.AddModule(main, "Shop");
        cart = doc.AddPage(shop, "Cart");
        pay = doc.AddPage(shop, "Pay");
        pay->SetIsShowNode(false);
        extra = doc.AddModule(shop, "Extra");
        gift = doc.AddPage(extra, "Gift");
        about = doc.AddPage(main, "About");
        team = doc.AddPage(about, "Team");
        // Expansion is set on the nodes before loading, because the load takes each item's state
        // from its node. Rows below a collapsed parent could not be clicked.
        for (TVellAbstractNode* node : TVellNodeList{main, shop, extra, about})
            node->SetIsExpanded(true);
        Tree().LoadProject(true);
    }

    // The sample document again, for the next case of a table.
    void ResetDocument()
    {
        Tree().ClearClipboard();
        // Items are found by their node, so the tree lets go of them before the nodes are removed
        // from the document. The fixture's node pointers are assigned anew by BuildDocument;
        // copies a test made earlier no longer name sample nodes.
        Tree().ClearItems();
        TVellDocument& doc = *Manager().VellDocument();
        doc.MainModule()->RemoveAllNode(true);
        doc.TrashModule()->RemoveAllNode(true);
        doc.AddPage(doc.MainModule(), "Home");
        BuildDocument();
    }

    // The cast holds because the panel factory above creates exactly this class. The reference
    // ends with the manager.
    TVellProjectTree& Tree() { return *static_cast<TVellProjectTree*>(Manager().Display()); }
    TFrame_TrashDisplay& Trash() { return *static_cast<TFrame_TrashDisplay*>(Manager().TrashDisplay()); }
    QString Outline(bool withIDs = false) { return NodeOutline(Manager().Document()->MainModule(), withIDs); }

    // Saves the project, opens a copy of the file in a second manager and
    // gives that document's outline (with IDs), as a later session sees it.
    QString SavedOutline()
    {
        const QString folder = TestSupport::NewTempFolder();
        // SaveAs takes the front of the queue, so an unused answer from earlier in the test would
        // be used in place of this path.
        dialogs.Answers.push_back(folder + "/saved.vd");
        // EXPECT is used because ASSERT needs a function returning void.
        EXPECT_TRUE(Manager().SaveAs());
        EXPECT_TRUE(QFile::copy(folder + "/saved.vd", folder + "/copy.vd"));
        QWidget readerHost; // outlives the manager, which lets go of its panels first
        TProjectManager reader(std::make_shared<TTreeOnlyPanels>());
        // The marker can match no outline, so a failed open also fails the caller's comparison.
        if (!reader.OpenProject(&readerHost, nullptr, folder + "/copy.vd", false))
            return QStringLiteral("<not opened>");
        QString outline = NodeOutline(reader.Document()->MainModule(), true);
        if (reader.Document()->TrashModule())
            outline += " | trash: " + NodeOutline(reader.Document()->TrashModule(), true);
        return outline;
    }
    QString CurrentOutlineWithTrash()
    {
        return Outline(true) + " | trash: " + NodeOutline(Manager().Document()->TrashModule(), true);
    }
    // Every operation must survive a save and a reopen unchanged.
    void ExpectSavedAsShown()
    {
        // Brings the order and expanded state shown in the tree into the document before it is
        // written.
        Tree().UpdatePageItemIndex();
        EXPECT_EQ(SavedOutline(), CurrentOutlineWithTrash());
    }
    TVellTreeViewItem* Item(TVellAbstractNode* node) { return Tree().FindTreeViewItem(node); }

    // Through the mouse, as the user would.
    void Click(TVellAbstractNode* node, Qt::KeyboardModifiers modifiers = {})
    {
        // The item must be visible with its parents expanded, or it has no row to hit. A missing
        // item ends this helper but not the calling test.
        TVellTreeViewItem* item = Item(node);
        ASSERT_NE(item, nullptr);
        const QRect row = Tree().visualItemRect(item);
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, modifiers, row.center());
    }
    void Select(const TVellNodeList& nodes)
    {
        Tree().ClearSelection();
        // Multi-select mode is on just while several items are added, so each one joins the group
        // instead of replacing it. The order of the list becomes the order of selection, which
        // cloning depends on.
        Tree().SetMultiSelectMode(nodes.size() > 1);
        for (TVellAbstractNode* node : nodes)
            Tree().SetSelected(Item(node));
        Tree().SetMultiSelectMode(false);
    }

    // Declared as the first member, it copies the texts before the constructor body loads the
    // English ones, and puts them back after the other members are gone.
    struct TEnglishTexts {
        TEnglishTexts() : Saved(MessageTexts) {}
        ~TEnglishTexts() { MessageTexts = Saved; }
        TVellMessageStrs Saved;
    } texts;
    QxComsTest::TScriptedAlertService alerts;
    TAnsweringFileDialogs dialogs;
    // Declared before the manager, so it is destroyed after it and the panels never lose their
    // parent while the manager still uses them.
    QWidget host;
    std::unique_ptr<TProjectManager> managerOwner;
    TProjectManager& Manager() { return *managerOwner; }
    TPageChanges changes;
    TVellPage* home = nullptr;
    TVellModule* shop = nullptr;
    TVellPage* cart = nullptr;
    TVellPage* pay = nullptr;
    TVellModule* extra = nullptr;
    TVellPage* gift = nullptr;
    TVellPage* about = nullptr;
    TVellPage* team = nullptr;
};

} // namespace PanelsTest
