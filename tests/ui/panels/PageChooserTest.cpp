// The popup that offers a link's target page: the project's tree, the
// current target marked, a click choosing the page as one undo step, and the
// page chosen last offered again for a link without a target.
#include "ProjectTreeFixture.h"
#include "common/ModifiedMarkAccess.h"
#include "PropertyPanelFixture.h"

#include "base/options/UAppRuntimeOptions.h"
#include "base/options/UPlotvaneOptions.h"
#include "ui/panels/UVellSimpleProjectTree.h"
#include "ui/panels/UVellTreeViewItem.h"
#include "ui/props/UPageLinkPanel.h"
#include "ui/props/UTargetPageSelector.h"

#include <QPushButton>
#include <QTest>

using namespace PropPanelTest;

namespace {

// The tree's items as titles, children in brackets.
QString ChooserItemOutline(const TVellTreeViewItem* item)
{
    QString text = item->DataSource() ? item->DataSource()->Title() : QStringLiteral("?");
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children << ChooserItemOutline(static_cast<const TVellTreeViewItem*>(item->child(i)));
    return children.isEmpty() ? text : text + "[" + children.join(',') + "]";
}

class PageChooserTest : public PropertyPanelFixture {
protected:
    void SetUp() override
    {
        using GroupTest::Ctl;
        H.Load(GroupTest::Controls(Ctl("Icon", "I", 200, 200, 40, 40, 0)));
        SetModifiedMark(H.Page, false);
        Container.SetPageWorker(&H.W);
        shownTab = AppOption()->Properties()->ComPropertiesShow;
        TAppRuntimeOptions::RemoveProperty(RuntimeOptionLinkPageID);
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        AppOption()->Project()->LastOpenPages.clear();
        host.resize(280, 400);
        host.show();
        manager = std::make_unique<TProjectManager>(std::make_shared<PanelsTest::TTreeOnlyPanels>());
        TVellProjectParams params;
        ASSERT_TRUE(manager->CreateNew(&host, nullptr, params));
        TVellDocument& doc = *manager->VellDocument();
        home = doc.GetFirstPage();
        shop = doc.AddModule(doc.MainModule(), "Shop");
        cart = doc.AddPage(shop, "Cart");
        pay = doc.AddPage(shop, "Pay");
        pay->SetIsShowNode(false); // hidden pages are targets too
        about = doc.AddPage(doc.MainModule(), "About");
        for (TVellAbstractNode* node : TVellNodeList{doc.MainModule(), shop})
            node->SetIsExpanded(true);
        manager->Display()->LoadProject(true);
        manager->Display()->OpenPage(about);

        IVellComLinks* links = H.Com("I")->Links();
        while (links->Count() < 2)
            links->AddLink(QString(), QRectF(0, 0, 10, 10));
        Container.SetProjectManager(manager.get());
        Select({"I"});
        Container.SwitchComPropChildPanel(TVellComPropPanelType::PtLink);
        Panel()->SetCurrentLinkIndex(0);
    }
    void TearDown() override
    {
        Container.SetProjectManager(nullptr);
        manager.reset();
        TProjectManagerFactory::FreeCurrentFactory();
        TAppRuntimeOptions::RemoveProperty(RuntimeOptionLinkPageID);
        // The chosen tab is an option: later tests expect the one they found.
        AppOption()->Properties()->ComPropertiesShow = shownTab;
    }

    TPageLinkPanel* Panel() { return Container.PageLinkPanel(); }
    TTargetPageSelector* Chooser() { return Panel()->PageChooser(); }
    QString TargetOf(int link) { return H.Com("I")->Links()->TargetPageID(link); }

    // Through the target field, as the user opens it; waits for the tree.
    TVellSimpleProjectTree* OpenChooser()
    {
        auto* field = Panel()->findChild<QPushButton*>("LinkTarget");
        EXPECT_NE(field, nullptr);
        if (!field)
            return nullptr;
        field->click();
        EXPECT_TRUE(Chooser()->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([this] { return Chooser()->IsLoaded(); }, 30000));
        return Chooser()->Tree();
    }
    TVellAbstractNode* Marked(TVellSimpleProjectTree* tree)
    {
        return tree && tree->OpenItem() ? tree->OpenItem()->DataSource() : nullptr;
    }
    void ClickRow(TVellSimpleProjectTree* tree, TVellAbstractNode* node)
    {
        TVellTreeViewItem* item = tree->FindTreeViewItem(node);
        ASSERT_NE(item, nullptr);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    TVellComPropPanelType shownTab = TVellComPropPanelType::PtProperty;
    QWidget host;
    std::unique_ptr<TProjectManager> manager;
    TVellPage* home = nullptr;
    TVellModule* shop = nullptr;
    TVellPage* cart = nullptr;
    TVellPage* pay = nullptr;
    TVellPage* about = nullptr;
};

} // namespace

TEST_F(PageChooserTest, ListsTheProjectAsATreeAndMarksTheCurrentTarget)
{
    Panel()->ChooseTarget(pay);
    TVellSimpleProjectTree* tree = OpenChooser();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isVisibleTo(Chooser()));
    EXPECT_GE(Chooser()->width(), TTargetPageSelector::PopupWidth);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    const QString main = manager->Document()->MainModule()->Title();
    EXPECT_EQ(ChooserItemOutline(tree->RootItem(0)), main + "[" + home->Title() + ",Shop[Cart,Pay],About]");
    EXPECT_EQ(Marked(tree), pay);
    Chooser()->close();
    EXPECT_FALSE(Chooser()->isVisible());
    EXPECT_EQ(Chooser()->Tree(), nullptr); // rebuilt at the next popup
}

TEST_F(PageChooserTest, AClickOnAPageSetsTheTargetAsOneUndoStep)
{
    const int steps = Steps();
    TVellSimpleProjectTree* tree = OpenChooser();
    ASSERT_NE(tree, nullptr);
    ClickRow(tree, cart);
    EXPECT_FALSE(Chooser()->isVisible());
    EXPECT_EQ(Chooser()->SelectedPage(), cart);
    EXPECT_EQ(TargetOf(0), cart->ID());
    EXPECT_EQ(Panel()->findChild<QPushButton*>(QStringLiteral("LinkTarget"))->text(), "Cart");
    EXPECT_EQ(Steps(), steps + 1);

    // A module is no target; the chooser stays open and nothing changes.
    tree = OpenChooser();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Marked(tree), cart);
    ClickRow(tree, shop);
    EXPECT_TRUE(Chooser()->isVisible());
    // The page that already is the target: no step.
    ClickRow(tree, cart);
    EXPECT_FALSE(Chooser()->isVisible());
    EXPECT_EQ(Steps(), steps + 1);

    H.Manager().Undo();
    EXPECT_EQ(TargetOf(0), QString());
}

TEST_F(PageChooserTest, ALinkWithoutTargetOffersThePageChosenLast)
{
    // Nothing chosen yet in this run: the page open in the project.
    TVellSimpleProjectTree* tree = OpenChooser();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Marked(tree), about);
    ClickRow(tree, pay);
    EXPECT_EQ(TAppRuntimeOptions::GetProperties(RuntimeOptionLinkPageID).toString(), pay->ID());

    Panel()->SetCurrentLinkIndex(1); // no target
    tree = OpenChooser();
    EXPECT_EQ(Marked(tree), pay);
    Chooser()->close();

    // A remembered page that is gone since: the open page again.
    TAppRuntimeOptions::SetProperties(RuntimeOptionLinkPageID, QStringLiteral("no-such-page"));
    tree = OpenChooser();
    EXPECT_EQ(Marked(tree), about);
    Chooser()->close();
    EXPECT_EQ(TargetOf(1), QString()); // closing without a click chose nothing
}

TEST_F(PageChooserTest, WithoutAProjectTheChooserStaysEmpty)
{
    Container.SetProjectManager(nullptr);
    auto* field = Panel()->findChild<QPushButton*>("LinkTarget");
    ASSERT_NE(field, nullptr);
    field->click();
    EXPECT_TRUE(Chooser()->isVisible());
    EXPECT_EQ(Chooser()->Tree(), nullptr);
    EXPECT_EQ(Chooser()->SelectedPage(), nullptr);
    Chooser()->close();
}
