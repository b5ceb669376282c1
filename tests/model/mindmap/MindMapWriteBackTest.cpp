/*
 * Checks how an edited mind map is written back into its project document, without any window. The
 * fixture builds a document, loads it into a map model and keeps a list of trashed IDs in step
 * with the model's reports. Tests edit the model, call WriteBack with the map's root, that list
 * and a node maker, and compare the document's main tree and trash with the expected result. The
 * rule behind all of them is that a write is applied whole or not at all.
 */
#include "model/mindmap/UMindMapWriteBack.h"

#include "model/mindmap/UMindMapModel.h"

#include "base/texts/UMessageID.h"
#include "model/document/TMemoryDocument.h"
#include "model/document/UVellPage.h"

#include <gtest/gtest.h>

using namespace UMindMapContent;

namespace {

// Records additions, removals and trash events as text. Changes of title, lock and modified state
// are ignored, so a list that stays empty speaks only for the structural events.
class TEventCount : public IDocumentNotify {
public:
    QStringList Events;
    void NotfiyAddNode(TVellAbstractNode* node) override { Events << "add " + node->Title(); }
    void NotifyRemoveNode(TVellAbstractNode* node, bool) override { Events << "remove " + node->Title(); }
    void NotifyMoveToTrashNode(TVellAbstractNode* node, bool) override { Events << "trash " + node->Title(); }
    void NotifyModifiedChange(TVellAbstractNode*) override {}
    void NotifyTitleChange(TVellAbstractNode*) override {}
    void NotifyNodeLockChange(TVellAbstractNode*) override {}
    void NotifyTrashChange() override { Events << "trash changed"; }
};

// Fails at the given call, after the earlier ones succeeded.
class TFailingMaker : public IMapNodeMaker {
public:
    // failAt counts from 1 over NewNode and CopyNode together, as both advance the same counter.
    TFailingMaker(TVellAbstractDocument& document, int failAt) : FReal(document), FFailAt(failAt) {}
    std::unique_ptr<TVellAbstractNode> NewNode(TNodeDataType type, const QString& title) override
    {
        // Failure comes in two forms: a null node here and an exception from CopyNode. WriteBack
        // has to turn either into a result that is not Ok.
        return ++FCalls == FFailAt ? nullptr : FReal.NewNode(type, title);
    }
    std::unique_ptr<TVellAbstractNode> CopyNode(TVellAbstractNode& source) override
    {
        if (++FCalls == FFailAt) {
            throw std::runtime_error("disk full");
        }
        return FReal.CopyNode(source);
    }

private:
    // Calls before the failing one make real nodes, so WriteBack has something to discard when it
    // gives up.
    TDocumentNodeMaker FReal;
    int FFailAt;
    int FCalls = 0;
};

class MindMapWriteBackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSavedTexts = MessageTexts;
        MessageTexts[MessageIndex(TVellMessageID::msgPage)] = QStringLiteral("Page");
        MessageTexts[MessageIndex(TVellMessageID::msgModule)] = QStringLiteral("Folder");
        MessageTexts[MessageIndex(TVellMessageID::msgMindMapWriteBackFailed)] =
            QStringLiteral("The mind map could not be written into the project (%s). The project is unchanged.");
        doc.MainModule()->SetTitle("Shop");
        home = doc.AddModule(doc.MainModule(), "Home");
        login = doc.AddPage(home, "Login");
        cart = doc.AddPage(home, "Cart");
        about = doc.AddPage(doc.MainModule(), "About");
        old = doc.AddPage(doc.MainModule(), "Old");
        old->MoveToTrash();
        // What the trash list does with the map's reports.
        model.OnRecycleNode = [this](const QStringList& ids) {
            // An ID is added once even if it is reported again.
            for (const QString& id : ids) {
                if (!trash.contains(id)) {
                    trash << id;
                }
            }
        };
        model.OnTrashNodeDrag = [this](const QString& id) { trash.removeAll(id); };
        model.BuildFromProject(doc, true);
        // Set after the model is built, so the list starts with exactly Old, whatever was reported
        // during the build.
        trash = QStringList{old->ID()};
        // Registered last, so that building the project leaves no events behind.
        doc.RegisterDocumentNotify(&events);
    }
    void TearDown() override { MessageTexts = FSavedTexts; }

    TMapNode* Find(const QString& title)
    {
        TMapNode* found = nullptr;
        model.RootNode()->ForEach([&](TMapNode& node) {
            if (!found && node.Title == title) {
                found = &node;
            }
        });
        return found;
    }
    // The main tree and the trash, with the identity of every node.
    QString Dump() const
    {
        // Writes each node as its title, the first four characters of its ID and its children in
        // brackets. Equal dumps mean the same nodes with the same titles in the same order, so a
        // replaced node shows up even under an unchanged title.
        std::function<QString(const TVellAbstractNode*)> dump = [&](const TVellAbstractNode* node) {
            QStringList parts;
            for (const TVellAbstractNode* child : node->AllNodeItems()) {
                parts << dump(child);
            }
            return node->Title() + "#" + node->ID().left(4) + (parts.isEmpty() ? "" : "(" + parts.join(",") + ")");
        };
        return dump(doc.MainModule()) + " | " + dump(doc.TrashModule());
    }
    // Leaves out the IDs, because those of newly made nodes cannot be known beforehand. Home with
    // its two pages reads "Home(Login,Cart)", and the trash follows after the bar.
    QString Titles() const
    {
        std::function<QString(const TVellAbstractNode*)> dump = [&](const TVellAbstractNode* node) {
            QStringList parts;
            for (const TVellAbstractNode* child : node->AllNodeItems()) {
                parts << dump(child);
            }
            return node->Title() + (parts.isEmpty() ? "" : "(" + parts.join(",") + ")");
        };
        return dump(doc.MainModule()) + " | " + dump(doc.TrashModule());
    }
    TWriteBackResult Write()
    {
        TDocumentNodeMaker maker(doc);
        return WriteBack(*model.RootNode(), trash, doc, maker);
    }

    TMemoryDocument doc;
    TEventCount events;
    // Each title measures 8.0 per character, so "Cart" gives 32.0, and the model needs no font to
    // work with.
    TMindMapModel model{[](const QString& title) { return 8.0 * title.size(); }};
    QStringList trash;
    TVellAbstractNode *home, *login, *cart, *about, *old;

private:
    TVellMessageStrs FSavedTexts;
};

} // namespace

TEST_F(MindMapWriteBackTest, RenameDeleteAndRestore)
{
    model.CommitTitle(Find("Cart"), "Basket");
    model.SetSel(Find("About"));
    model.ExecuteAction(TMindMapAction::maDelete);
    // Also takes Old's ID off the trash list through OnTrashNodeDrag. Otherwise the ID would be in
    // both places and the write would be refused.
    model.DropTrashEntry(Find("Home"), old->ID(), old->Title(), TNodeDataType::ndtPageData);
    ASSERT_TRUE(Write().Ok);
    EXPECT_EQ(Titles(), "Shop(Home(Login,Basket,Old)) | (About)");
    // The same document nodes, moved: no copies.
    EXPECT_EQ(home->ChildCount(), 3);
    EXPECT_EQ(cart->Title(), "Basket");
    EXPECT_EQ(about->ParentNode(), doc.TrashModule());
    EXPECT_EQ(old->ParentNode(), home);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(events.Events.isEmpty()) << events.Events.join(", ").toStdString(); // one change: the caller reloads its views
}

TEST_F(MindMapWriteBackTest, DeletedFolderDropsAndItsPagesGoToTheTrash)
{
    model.SetSel(Find("Home"));
    model.ExecuteAction(TMindMapAction::maDelete);
    // Copied first, because the write removes the folder from the document and home must not be
    // used after it.
    const QString homeID = home->ID();
    ASSERT_TRUE(Write().Ok);
    // Folders are not kept in the trash. Their pages are placed there one by one, behind the
    // entries it already had.
    EXPECT_EQ(Titles(), "Shop(About) | (Old,Login,Cart)");
    EXPECT_EQ(doc.FindNodeByID(homeID), nullptr);
    EXPECT_EQ(login->ParentNode(), doc.TrashModule());
}

TEST_F(MindMapWriteBackTest, PastedCopiesAndNewPagesBecomeNewDocumentNodes)
{
    model.SetSel(Find("Login"));
    model.ExecuteAction(TMindMapAction::maCopy);
    model.SetSel(Find("About"));
    model.ExecuteAction(TMindMapAction::maPasteChild);
    TMapNode* made = model.ExecuteAction(TMindMapAction::maNewChild);
    model.CommitTitle(made, "Checkout");
    // Taken by position, since two nodes are now titled "Login" and Find returns just the first.
    const TMapNode* copy = Find("About")->Item(0);
    const TWriteBackResult result = Write();
    ASSERT_TRUE(result.Ok);
    EXPECT_EQ(Titles(), "Shop(Home(Login,Cart),About(Login,Checkout)) | (Old)");
    TVellAbstractNode* copied = about->AllNodeItems().at(0);
    EXPECT_NE(copied, login);
    EXPECT_NE(copied->ID(), login->ID());
    // The result maps each map node to its document ID, which is how the caller can open a page
    // that had no ID before the write.
    EXPECT_EQ(result.DocumentIDs.value(copy), copied->ID());
    // A page made in the map opens by the ID it was given.
    const QString newID = result.DocumentIDs.value(made);
    ASSERT_FALSE(newID.isEmpty());
    EXPECT_EQ(doc.FindNodeByID(newID)->Title(), "Checkout");
    EXPECT_EQ(doc.FindNodeByID(newID)->NodeDataType(), TNodeDataType::ndtPageData);
}

// The edits need three new nodes, a page, a copy and a folder, so failing at call 1, 2 and 3
// covers each of them. The rename needs no maker call, yet it too must not reach the document.
TEST_F(MindMapWriteBackTest, AFailureLeavesTheDocumentAsItWas)
{
    model.CommitTitle(Find("Cart"), "Basket");
    model.SetSel(Find("About"));
    model.ExecuteAction(TMindMapAction::maNewChild);
    model.SetSel(Find("Login"));
    model.ExecuteAction(TMindMapAction::maCopy);
    model.SetSel(Find("Home"));
    model.ExecuteAction(TMindMapAction::maPasteChild);
    model.SetSel(Find("Home"));
    model.ExecuteAction(TMindMapAction::maNewChildModul);
    const QString before = Dump();
    for (int failAt : {1, 2, 3}) {
        SCOPED_TRACE(failAt);
        // A new maker for each round, so that its count starts from zero again.
        TFailingMaker maker(doc, failAt);
        const TWriteBackResult result = WriteBack(*model.RootNode(), trash, doc, maker);
        EXPECT_FALSE(result.Ok);
        EXPECT_TRUE(result.Error.contains("The project is unchanged.")) << result.Error.toStdString();
        EXPECT_EQ(Dump(), before);
        EXPECT_TRUE(events.Events.isEmpty()) << events.Events.join(", ").toStdString();
    }
    // A node bound to an ID the project no longer has: refused whole.
    Find("About")->PageID = "gone";
    TDocumentNodeMaker maker(doc);
    EXPECT_FALSE(WriteBack(*model.RootNode(), trash, doc, maker).Ok);
    // Binds the node again, so that the next refusal can come only from the doubled ID.
    Find("About")->PageID = about->ID();
    // A page both in the map and in the trash list would be placed twice.
    EXPECT_FALSE(WriteBack(*model.RootNode(), trash + QStringList{about->ID()}, doc, maker).Ok);
    EXPECT_EQ(Dump(), before);
    // The same model is written successfully after five refusals, so a failed attempt must leave
    // the map and its pending edits usable.
    EXPECT_TRUE(Write().Ok);
    EXPECT_EQ(cart->Title(), "Basket");
}
