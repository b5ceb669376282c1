/*
 * Sets up a project manager with a real page tree and a known document for tests that work the
 * tree by mouse or by selection. The panel factory puts the tree into the host widget,
 * BuildDocument() fills the document and then loads the tree from it, and the page changes the
 * tree asks for are collected in a list. The constructor changes texts, factory and options that
 * are shared by the whole process, so texts and factory are put back or freed at the end.
 */
#pragma once
// A project manager whose page tree is the real editing tree, inside a
// shown host widget, over a small document:
//   Project
//     Home
//     Shop (module): Cart, Pay (hidden), Extra (module): Gift
//     About: Team (a page below a page)
#include "Libs/QxComs/QxComsTestSupport.h"
#include "Libs/QxComs/TScriptedAlertService.h"
#include "PCommon/Consts/UPlotvaneOptions.h"
#include "PCommon/Language/UMessageID.h"
#include "PCommon/Pages/UProjectManager.h"
#include "PCommon/Pages/UProjectManagerFactory.h"
#include "PCommon/Pages/UVellDocument.h"
#include "PCommon/Pages/UVellModules.h"
#include "PCommon/Pages/UVellPage.h"
#include "panels/UVellProjectTree.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace PanelsTest {

// Supplies the tree as the only panel. The master and trash panels come back empty, so the manager
// has to run without them.
class TTreeOnlyPanels : public IProjectPanelFactory {
public:
    TProjectPanel<IProjectDisplay> CreateProjectDisplay(TProjectManager& manager, QObject* parentObject) override
    {
        auto* parent = qobject_cast<QWidget*>(parentObject);
        auto* tree = new TVellProjectTree(parent, &manager);
        tree->setGeometry(0, 0, 280, 400);
        // The same object fills both places of the pair. The host is its parent widget and so
        // deletes the tree if it is still there when the host goes.
        return {tree, tree};
    }
    TProjectPanel<IMasterDisplay> CreateMasterDisplay(TProjectManager&, QObject*) override { return {}; }
    TProjectPanel<ITrashDisplay> CreateTrashDisplay(TProjectManager&, QObject*) override { return {}; }
};

// Records the page changes the tree asks of the main window.
class TPageChanges : public IProjectSimpleEvents {
public:
    QList<QPair<TVellAbstractPage*, TPageChangeMode>> Changes;
    void DoProjectPageChangeEvent(TVellAbstractPage* page, TPageChangeMode mode) override { Changes << qMakePair(page, mode); }
};

// The members hold the nodes of the document by name. They are plain pointers to nodes that
// AddPage() and AddModule() returned, so they must not be used once a test has removed the node.
class ProjectTreeTest : public ::testing::Test {
protected:
    ProjectTreeTest()
    {
        QxComsTest::LoadEnglishTexts();
        // A factory left by an earlier test is dropped before the default one is registered.
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        // This list belongs to the application options and outlives a test, so pages noted by an
        // earlier one are cleared before a project is made.
        AppOption()->Project()->LastOpenPages.clear();
        host.resize(280, 400);
        host.show();
        managerOwner = std::make_unique<TProjectManager>(std::make_shared<TTreeOnlyPanels>());
        TVellProjectParams params;
        Manager().CreateNew(&host, nullptr, params);
        // From here on page changes are recorded, also any that come up while the document is
        // built. A test that counts them should clear the list first.
        Manager().Events()->RegisterEvents(&changes);
        BuildDocument();
    }
    ~ProjectTreeTest() override
    {
        // The listener is taken out while the manager still exists. The manager goes next, before
        // the host and the listener, which are still alive in this body, and the factory goes
        // last.
        Manager().Events()->RemoveEvents(&changes);
        managerOwner.reset();
        TProjectManagerFactory::FreeCurrentFactory();
    }

    void BuildDocument()
    {
        TVellDocument& doc = *Manager().VellDocument();
        doc.ProjectParam().Params.FIsShowIndexTitle = true;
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
        // Rows below a closed node have no place on the screen, and Click() needs one for every
        // node it is given.
        for (TVellAbstractNode* node : TVellNodeList{main, shop, extra, about})
            node->SetIsExpanded(true);
        // Comes last, so that the tree reads the finished document, with the hidden page and the
        // open nodes already set.
        Tree().LoadProject(true);
    }

    // The cast is unchecked and holds only because TTreeOnlyPanels creates every project display
    // as a TVellProjectTree.
    TVellProjectTree& Tree() { return *static_cast<TVellProjectTree*>(Manager().Display()); }
    TVellTreeViewItem* Item(TVellAbstractNode* node) { return Tree().FindTreeViewItem(node); }

    // Through the mouse, as the user would.
    void Click(TVellAbstractNode* node, Qt::KeyboardModifiers modifiers = {})
    {
        TVellTreeViewItem* item = Item(node);
        // Ends Click() alone, not the test that called it, which goes on with the failure
        // recorded.
        ASSERT_NE(item, nullptr);
        const QRect row = Tree().visualItemRect(item);
        // The row rectangle is in viewport coordinates, so the click has to go to the viewport and
        // not to the tree widget.
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, modifiers, row.center());
    }
    void Select(const TVellNodeList& nodes)
    {
        Tree().ClearSelection();
        // Multi-select mode has to be on while the nodes are added one after another. It is turned
        // off again afterwards, so later clicks act as in normal use. An empty list just clears
        // the selection.
        Tree().SetMultiSelectMode(nodes.size() > 1);
        for (TVellAbstractNode* node : nodes)
            Tree().SetSelected(Item(node));
        Tree().SetMultiSelectMode(false);
    }

    // Saves the message texts when the member is constructed, which is before the constructor body
    // loads the English ones, and puts them back on destruction. As the first member of the
    // fixture it is destroyed last.
    struct TEnglishTexts {
        TEnglishTexts() : Saved(MessageTexts) {}
        ~TEnglishTexts() { MessageTexts = Saved; }
        TVellMessageStrs Saved;
    } texts;
    QxComsTest::TScriptedAlertService alerts;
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
