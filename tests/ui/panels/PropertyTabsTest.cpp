// The tabs of the property area beside the properties: a component's
// interactions, and its page links with their drag handles, the jump to the
// target page and a new target page; and the area's captions following the
// language.
#include "PropertyPanelFixture.h"
#include "common/ModifiedMarkAccess.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellPage.h"
#include "platform/rtl/TMessageManager.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/interactions/UVellInteractiveData.h"
#include "ui/props/FrameInteractivePanel.h"
#include "ui/props/FramePageProperty.h"
#include "ui/props/ULinkListDragButton.h"
#include "ui/props/UPageLinkPanel.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QListWidget>

using namespace PropPanelTest;

namespace {

// Drives the interaction and link tabs of the property area and its captions through the
// container's own panels. A test puts interactions or links on a component, selects it, switches
// the tab and works the panel, then checks the component, the undo step count and the widgets.
// Three things outlive a test: the chosen tab in the options, the global message texts and the
// default message manager. The tab is therefore reset around each test, and the texts are put back
// by the test that changes them.
class PropertyTabsTest : public PropertyPanelFixture {
protected:
    // Replaces the fixture's SetUp instead of extending it, so clearing the modified mark and
    // attaching the page worker are repeated here. This page has an icon to carry links, and no
    // label or line.
    void SetUp() override
    {
        using GroupTest::Ctl;
        H.Load(GroupTest::Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Button", "B", 20, 40, 50, 20, 1) +
                                   Ctl("Icon", "I", 200, 200, 40, 40, 2)));
        SetModifiedMark(H.Page, false);
        Container.SetPageWorker(&H.W);
        // Set here as well as in TearDown, so the first test does not depend on what the options
        // held before.
        AppOption()->Properties()->ComPropertiesShow = TVellComPropPanelType::PtProperty;
    }
    // The chosen tab is kept in the options: later tests start on the
    // properties again.
    void TearDown() override { AppOption()->Properties()->ComPropertiesShow = TVellComPropPanelType::PtProperty; }
    // The bar is found by its object name. Its tab indexes are the numbers of
    // TVellComPropPanelType, which is how the caption test picks the link tab.
    QTabBar* Tabs() { return Container.findChild<QTabBar*>("PropSwitchBar"); }
    // The icon with three links, leading to pages 1, 2 and nowhere.
    IVellComLinks* IconWithThreeLinks(TVellPage* first, TVellPage* second)
    {
        // A test that undoes a step asks the component for its links again instead of going on
        // with this pointer.
        IVellComLinks* links = H.Com("I")->Links();
        // Only tops up to three, so links the icon already has are counted in.
        while (links->Count() < 3)
            links->AddLink(QString(), QRectF(0, 0, 10, 10));
        // The panel keeps this function after the helper has returned, so the two pages are
        // captured by value; references to the parameters would dangle.
        Container.PageLinkPanel()->PageSource = [=, this] { return QList<TVellPage*>{H.Page, first, second}; };
        // The links exist before the icon is selected, so the panel is filled with their rows.
        Select({"I"});
        Container.SwitchComPropChildPanel(TVellComPropPanelType::PtLink);
        // ChooseTarget works on the current row, so the row is chosen first each time. Row 2 is
        // left without a target. Each choice is an undo step, so a test reads Steps() only after
        // this helper.
        Container.PageLinkPanel()->SetCurrentLinkIndex(0);
        Container.PageLinkPanel()->ChooseTarget(first);
        Container.PageLinkPanel()->SetCurrentLinkIndex(1);
        Container.PageLinkPanel()->ChooseTarget(second);
        return links;
    }
};

} // namespace

TEST_F(PropertyTabsTest, TheInteractionsTabShowsTheComponentsInteractions)
{
    // This one call gives A one event, one target and one command, which are the counts of 1
    // expected below.
    H.Com("A")->AddInteractiveCmd(0, "atClick", H.Com("B"), "Move", true);
    Select({"A"});
    Container.SwitchComPropChildPanel(TVellComPropPanelType::PtInteraction);
    TFrame_InteractivePanel* panel = Container.InteractivePanel();
    ASSERT_TRUE(panel->isVisibleTo(&Container));
    EXPECT_EQ(panel->CurrentCom(), H.Com("A"));
    // The list also holds greyed events, so its plain count would not do. The counts are asserted
    // because item(0) of an empty list is null.
    ASSERT_EQ(OfferedEvents(*panel->EventList()), 1);
    ASSERT_EQ(panel->TargetList()->count(), 1);
    EXPECT_EQ(panel->TargetList()->item(0)->text(), "B"); // an unnamed target shows its ID
    ASSERT_EQ(panel->CommandList()->count(), 1);
    EXPECT_FALSE(panel->CommandList()->item(0)->text().isEmpty());
    // The link's own editors belong to the other tab.
    EXPECT_FALSE(Container.PageLinkPanel()->LinkPropertyPanel()->isVisibleTo(&Container));

    // The chosen tab stays for the next selection; B has no interactions.
    Select({"B"});
    // The choice is held by the container and by the options, and both must survive the new
    // selection.
    EXPECT_EQ(Container.ComPropChildPanel(), TVellComPropPanelType::PtInteraction);
    EXPECT_EQ(AppOption()->Properties()->ComPropertiesShow, TVellComPropPanelType::PtInteraction);
    EXPECT_EQ(panel->CurrentCom(), H.Com("B"));
    EXPECT_EQ(OfferedEvents(*panel->EventList()), 0);
    // Several components: neither the list nor the interactions.
    Select({"A", "B"});
    EXPECT_FALSE(panel->isVisibleTo(&Container));
    EXPECT_FALSE(Container.PageLinkPanel()->isVisibleTo(&Container));
}

TEST_F(PropertyTabsTest, DroppingALinkOnAnotherRowMovesItsTargetAsOneStep)
{
    TVellPage* first = H.Doc.AddPage(H.Doc.MainModule(), "First");
    TVellPage* second = H.Doc.AddPage(H.Doc.MainModule(), "Second");
    IVellComLinks* links = IconWithThreeLinks(first, second);
    TPageLinkPanel* panel = Container.PageLinkPanel();
    ASSERT_EQ(panel->LinkCount(), 3);
    ASSERT_EQ(Container.LinkDragBtnItems().size(), 3);
    EXPECT_EQ(Container.LinkDragBtnItems().at(2)->LinkIndex(), 2);
    const QRectF areaOfFirst = links->AreaRect(0);
    // Read after the helper, whose own two choices have already added steps.
    const int steps = Steps();

    // A move, not a swap: first, second, none becomes second, none, first. The rows between close
    // up by one; a swap would have left second in row 1.
    panel->DropLinkOnRow(0, 2);
    EXPECT_EQ(links->TargetPageID(0), second->ID());
    EXPECT_EQ(links->TargetPageID(1), QString());
    EXPECT_EQ(links->TargetPageID(2), first->ID());
    EXPECT_EQ(links->AreaRect(0), areaOfFirst); // the areas stay with their rows
    // The current row follows the moved target from 0 to 2, so the button names the first page.
    EXPECT_EQ(panel->CurrentLinkIndex(), 2);
    EXPECT_EQ(panel->findChild<QPushButton*>(QStringLiteral("LinkTarget"))->text(), "First");
    EXPECT_EQ(Steps(), steps + 1);
    panel->DropLinkOnRow(1, 1); // onto itself: nothing
    EXPECT_EQ(Steps(), steps + 1);

    H.Manager().Undo();
    links = H.Com("I")->Links();
    EXPECT_EQ(links->TargetPageID(0), first->ID());
    EXPECT_EQ(links->TargetPageID(1), second->ID());
    EXPECT_EQ(links->TargetPageID(2), QString());
}

TEST_F(PropertyTabsTest, SkipAndNewPageAskTheWindow)
{
    TVellPage* first = H.Doc.AddPage(H.Doc.MainModule(), "First");
    TVellPage* second = H.Doc.AddPage(H.Doc.MainModule(), "Second");
    IconWithThreeLinks(first, second);
    TPageLinkPanel* panel = Container.PageLinkPanel();
    QStringList asked;
    // Both requests are recorded as text: a jump as component->page ID, a new page as
    // component+link index.
    panel->OnSkipToTargetPage = [&](const QString& comID, const QString& pageID) { asked << comID + "->" + pageID; };
    panel->OnCreateNewPageFromLink = [&](const QString& comID, int index) {
        asked << comID + "+" + QString::number(index);
    };
    auto* skip = panel->findChild<QPushButton*>("Btn_LinkSkip");
    auto* newPage = panel->findChild<QPushButton*>("Btn_LinkNewPage");
    ASSERT_TRUE(skip && newPage);

    panel->SetCurrentLinkIndex(1);
    skip->click();
    EXPECT_TRUE(asked.isEmpty()); // only once the click is over
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringList{"I->" + second->ID()});
    panel->SetCurrentLinkIndex(2); // leads nowhere
    skip->click();
    // The queue is run here too, so that a late jump from the row without a target would be caught
    // by the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), 1);
    // Unlike the jump, this request arrives during the click, so no events need to be processed
    // before the check.
    newPage->click();
    EXPECT_EQ(asked.last(), "I+2");
}

TEST_F(PropertyTabsTest, CaptionsFollowTheLanguage)
{
    struct TCaption {
        TVellMessageID Id;
        QString Translated;
    };
    // The order must match the list built by the shown lambda below, because the two are compared
    // position by position.
    const TCaption captions[] = {{TVellMessageID::msgPropPanelTabPageLinks, "Seitenlinks"},
                                 {TVellMessageID::msgPageLinkSkipToPage, "Zur Zielseite"},
                                 {TVellMessageID::msgPagePropertyApply, "Anwenden"},
                                 {TVellMessageID::msgPagePropertyFontFamily, "Schriftart"},
                                 {TVellMessageID::msgPagePropertyRestoreFont, "Schrift zur\u00fccksetzen"}};
    Container.LoadComProperties(H.Page, {});
    TFrame_PageProperty* page = Container.PagePropertyFrame();
    auto* skip = Container.PageLinkPanel()->findChild<QPushButton*>("Btn_LinkSkip");
    // Reads the widgets anew at each call, so the same lambda serves before, during and after the
    // change of texts.
    auto shown = [&] {
        return QStringList{Tabs()->tabText(int(TVellComPropPanelType::PtLink)), skip->toolTip(),
                           page->ApplyButton()->text(), page->FontFamilyCheck()->text(),
                           page->findChild<QPushButton*>("Btn_RestoreFont")->toolTip()};
    };
    QStringList english;
    for (const TCaption& caption : captions)
        english << MessageText(caption.Id);
    EXPECT_EQ(shown(), english);
    // A copy of the whole table, since the texts are global and other tests read them.
    const TVellMessageStrs before = MessageTexts;
    for (const TCaption& caption : captions)
        MessageTexts[MessageIndex(caption.Id)] = caption.Translated;
    // The widgets hold their own copies of the texts, so changing the table shows nothing until
    // the container is notified.
    Container.NotifyLanguageChanged();
    QStringList translated;
    for (const TCaption& caption : captions)
        translated << caption.Translated;
    // Not an assertion that ends the test: leaving here would skip putting the texts back.
    EXPECT_EQ(shown(), translated);
    MessageTexts = before;
    Container.NotifyLanguageChanged();
    EXPECT_EQ(shown(), english);
}

TEST_F(PropertyTabsTest, MessagesLockTheAreaAndChooseTheEntry)
{
    TVellPage* first = H.Doc.AddPage(H.Doc.MainModule(), "First");
    TVellPage* second = H.Doc.AddPage(H.Doc.MainModule(), "Second");
    IconWithThreeLinks(first, second);
    Rtl::TMessageManager& messages = Rtl::TMessageManager::DefaultManager();
    messages.SendMessage(nullptr, TVellEntryIndexChangedMessage(2));
    EXPECT_EQ(Container.PageLinkPanel()->CurrentLinkIndex(), 2);
    // The rows are 0 to 2, so 7 is ignored and the current row stays 2 instead of being cleared or
    // clamped.
    messages.SendMessage(nullptr, TVellEntryIndexChangedMessage(7)); // no such row
    EXPECT_EQ(Container.PageLinkPanel()->CurrentLinkIndex(), 2);

    // The flag reads the other way round from the message's name: false locks the area and true
    // frees it.
    messages.SendMessage(nullptr, TVellPageLockedMessage(false));
    EXPECT_TRUE(Container.IsLocked());
    // isEnabledTo leaves the container itself out, so the lock has to disable something below it.
    EXPECT_FALSE(Editor<TQxSpinBox>("X")->isEnabledTo(&Container));
    // Loading the same page again keeps the lock, and the page's own properties are locked too.
    // Loading another page, as at the end of this test, drops it.
    Container.LoadComProperties(H.Page, {});
    EXPECT_FALSE(Container.PagePropertyFrame()->isEnabledTo(&Container));
    messages.SendMessage(nullptr, TVellPageLockedMessage(true));
    EXPECT_FALSE(Container.IsLocked());
    EXPECT_TRUE(Container.PagePropertyFrame()->isEnabledTo(&Container));
    // A lock told for one page does not stay on the next page opened.
    messages.SendMessage(nullptr, TVellPageLockedMessage(false));
    Container.LoadComProperties(first, {});
    EXPECT_FALSE(Container.IsLocked());
}
