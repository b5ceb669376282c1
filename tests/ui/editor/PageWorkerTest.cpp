// The page worker loads a page's components into its root group, keeps one
// undo history per page and writes the components back into the page.
#include "model/document/TMemoryDocument.h"
#include "common/TestSupport.h"

#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/TScriptedAlertService.h"
#include "base/utils/UClipboardText.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellCopyPasteIntf.h"
#include "model/components/core/UVellPageWorkerCopyHelper.h"

#include "model/document/UVellPage.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/history/TCommandBase.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include <sstream>
#include <utility>

#include <gtest/gtest.h>

namespace {

// A file that does not open is reported as a failed expectation, yet the test goes on with empty
// bytes, so later failures may only follow from this one.
QByteArray FixtureBytes()
{
    QFile file(TestSupport::FixturePath("editor/three_coms_page.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Replaces the content of the page's document directly, without the worker. A page that is open on
// the canvas keeps its old components until it is loaded again.
void SetContent(TVellPage& page, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    page.PageDocument()->LoadFromStream(buffer);
}

// The raw format adds no indentation or line breaks, so two texts can be compared as a whole and
// an expected text can be made by replacing a few attributes.
QString ControlsText(TVellPage& page)
{
    std::ostringstream out;
    page.PageDocument()->ControlsData().print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

// Gives each direct item as id@order, such as "B1@0,G1@1,B2@2". Members of a nested group are not
// listed, so the tests look at those separately.
QString Ids(const TVellGroup& group)
{
    QStringList ids;
    for (const TVellComponent* com : group.Items())
        ids << com->ID() + "@" + QString::number(com->ZOrder());
    return ids.join(',');
}

// A step that changes nothing on the page; only its place in a history counts.
class TMarkCmd : public TCommandBase {
public:
    int Count() const override { return 1; }
    void Execute() override {}
    void UnExecute() override {}
};

// The order of the members counts, because they are destroyed from last to first. The
// subscriptions go before the worker that raises the events, and the worker goes before the
// document, since its destructor still writes the open page back. Load events and errors share one
// list, which lets a test check their order as well as their number.
class PageWorkerTest : public ::testing::Test {
protected:
    // Only page A gets the fixture's components. Page B starts without any, so a test that needs
    // content there sets it first.
    PageWorkerTest() : worker(Params())
    {
        pageA = doc.AddPage(doc.MainModule(), "A");
        pageB = doc.AddPage(doc.MainModule(), "B");
        SetContent(*pageA, FixtureBytes());
        Before = worker.Events().BeforePageLoad.Subscribe([this](TVellPage* page) { Events << "before:" + Title(page); });
        After = worker.Events().PageLoaded.Subscribe([this](TVellPage* page) { Events << "after:" + Title(page); });
        worker.OnError = [this](TVellPageWorker*, const QString& text) { Events << "error:" + text; };
    }
    // Static because the constructor needs it before the fixture is complete, and because one test
    // builds a second worker from the same settings.
    static TVellProjectParams Params()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtWeb;
        params.FDefaultPageSize = QSize(800, 600);
        return params;
    }
    // The event before a load is also raised when there is no page to load, so a null page must
    // have a name here.
    static QString Title(TVellPage* page) { return page ? page->Title() : QStringLiteral("none"); }

    TMemoryDocument doc;
    TVellPage* pageA = nullptr;
    TVellPage* pageB = nullptr;
    TVellPageWorker worker;
    QStringList Events;
    TEvent<TVellPage*>::TSubscription Before;
    TEvent<TVellPage*>::TSubscription After;
};

} // namespace

TEST_F(PageWorkerTest, LoadingBuildsThePageComponentsInDocumentOrderWithFreshStackingOrders)
{
    ASSERT_TRUE(worker.Session().LoadPage(pageA, false, false));
    EXPECT_EQ(worker.CurrentPage(), pageA);
    EXPECT_EQ(worker.Status(), TPageWorkerStatus::WsNormal);
    EXPECT_EQ(Events, QStringList({"before:A", "after:A"}));
    // Stored orders 7, 7, 2 are renumbered by position, also inside groups.
    EXPECT_EQ(Ids(*worker.RootGroup()), "B1@0,G1@1,B2@2");
    // The count includes members of groups: B1, G1, its member L1 and B2 make 4, while the root
    // group itself lists three items.
    EXPECT_EQ(worker.RootGroup()->GetComCount(), 4);
    EXPECT_EQ(AsVellGroup(worker.RootGroup()->Items().at(1))->Items().at(0)->ZOrder(), 0);
    EXPECT_EQ(worker.Content()->Size(), QSizeF(400, 300));
    EXPECT_EQ(static_cast<IPageWorkerLayer&>(worker).GetPageDocument()->GetScreenOrientation(), TVellScreenOrientation::MoPortrait);
}

TEST_F(PageWorkerTest, SavingWritesTheComponentsBackAsTheyWereLoaded)
{
    ASSERT_TRUE(worker.Session().LoadPage(pageA, false, false));
    const QString loaded = ControlsText(*pageA);
    // The move changes the component alone. The page's document still holds 20, 20 until the save
    // below.
    worker.RootGroup()->Items().at(0)->SetPosition(QPointF(33, 44));
    worker.Session().SavePageComsData(true);
    // The expected text is the loaded one with just B1's x and y replaced, so a save that changes,
    // drops or reorders anything else fails the comparison.
    QString expected = loaded;
    expected.replace(R"(controlID="B1" controlTypeID="Border" x="20" y="20")",
                     R"(controlID="B1" controlTypeID="Border" x="33" y="44")");
    EXPECT_EQ(ControlsText(*pageA), expected);
    EXPECT_EQ(pageA->PageDocument()->ComponentCount(), 4);

    // Saving again without a change writes the very same text.
    worker.Session().SavePageComsData(false);
    EXPECT_EQ(ControlsText(*pageA), expected);
}

TEST_F(PageWorkerTest, EachPageKeepsItsOwnUndoHistory)
{
    ASSERT_TRUE(worker.Session().LoadPage(pageA, false, false));
    // The edit goes into the history of the page that is open now, page A. The command itself
    // changes nothing, so CanUndo is the only trace of it.
    worker.RecordEdit(std::make_unique<TMarkCmd>(), std::nullopt);
    EXPECT_TRUE(worker.UndoManager()->CanUndo());

    ASSERT_TRUE(worker.Session().LoadPage(pageB, false, true));
    // UndoManager is asked anew after every load, since the history it answers for changes with
    // the page.
    EXPECT_EQ(worker.UndoManager()->PageID(), pageB->ID());
    EXPECT_FALSE(worker.UndoManager()->CanUndo());

    ASSERT_TRUE(worker.Session().LoadPage(pageA, false, true));
    EXPECT_TRUE(worker.UndoManager()->CanUndo());
    int undone = 0;
    const auto changed = worker.Events().ContentChanged.Subscribe([&undone](TPageContentChangedType type) {
        // The comparison adds 1 for an undo notice and 0 for any other kind of change, so the
        // total is the number of undo notices.
        undone += type == TPageContentChangedType::CcUndo;
    });
    worker.UndoManager()->Undo();
    EXPECT_EQ(undone, 1);
}

TEST_F(PageWorkerTest, SwitchingPagesSavesTheOldPageOnlyWhenAsked)
{
    ASSERT_TRUE(worker.Session().LoadPage(pageA, false, false));
    worker.RootGroup()->Items().at(0)->SetPosition(QPointF(1, 2));
    // Taken after the move, yet it still shows the old position, because no save has happened.
    // Loading page B with the last argument false must leave this text alone and so drop the move.
    const QString stored = ControlsText(*pageA);
    ASSERT_TRUE(worker.Session().LoadPage(pageB, false, false));
    EXPECT_EQ(ControlsText(*pageA), stored);
    EXPECT_EQ(worker.RootGroup()->Items().size(), 0);

    // Page A is built from its document again, so B1 is back at its stored position and has to be
    // moved a second time.
    ASSERT_TRUE(worker.Session().LoadPage(pageA, false, false));
    worker.RootGroup()->Items().at(0)->SetPosition(QPointF(1, 2));
    // No page: the canvas empties, writing the old page back first.
    Events.clear();
    // False means that no page is open afterwards, not that an error occurred: the event before
    // the load is raised, but neither the one after it nor an error follows.
    EXPECT_FALSE(worker.Session().LoadPage(nullptr, false, true));
    EXPECT_EQ(Events, QStringList({"before:none"}));
    EXPECT_EQ(worker.CurrentPage(), nullptr);
    EXPECT_TRUE(ControlsText(*pageA).contains(R"(controlID="B1" controlTypeID="Border" x="1" y="2")"));
    // Without a page, clearing and saving do nothing.
    worker.Session().SavePageComsData(true);
    worker.Session().Clear(false, true);
    EXPECT_EQ(worker.Status(), TPageWorkerStatus::WsNormal);
}

TEST_F(PageWorkerTest, APageThatCannotBeBuiltFailsWithoutTouchingItsDocument)
{
    // A component without a type id cannot be built, nor stood in for (a
    // kind this program does not know can: it keeps its page open).
    QByteArray bytes = FixtureBytes();
    // Only B2, the last component, loses its type id, so B1 and G1 could be built. The checks
    // below show that no part of the page stays on the canvas.
    bytes.replace(R"(controlID="B2" controlTypeID="Border")", R"(controlID="B2" controlTypeID="")");
    SetContent(*pageB, bytes);
    ASSERT_TRUE(worker.Session().LoadPage(pageA, false, false));
    const QString before = ControlsText(*pageB);
    Events.clear();

    EXPECT_FALSE(worker.Session().LoadPage(pageB, false, false));
    // The error takes the place of the event after the load, so a listener cannot count on that
    // event following each event before a load.
    EXPECT_EQ(Events, QStringList({"before:B", "error:ErrLoadPage"}));
    // Page A was open until now and is not brought back: after a failed load no page is open and
    // the canvas is hidden and empty.
    EXPECT_EQ(worker.CurrentPage(), nullptr);
    EXPECT_FALSE(worker.Visible());
    EXPECT_EQ(worker.Status(), TPageWorkerStatus::WsNormal);
    EXPECT_EQ(worker.RootGroup()->Items().size(), 0);
    EXPECT_EQ(ControlsText(*pageB), before);

    // The next good page shows again.
    EXPECT_TRUE(worker.Session().LoadPage(pageA, false, false));
    EXPECT_TRUE(worker.Visible());
}

namespace {

// The fixture with the stacking orders given for B1, G1, its member L1 and
// B2; an empty order leaves the attribute out.
QByteArray WithOrders(const QStringList& orders)
{
    // The list must hold four entries, one for each id in the order named above. With "7", "",
    // "4", "2" the group G1 loses its zOrder attribute and the other three get the given numbers.
    QString text = QString::fromUtf8(FixtureBytes());
    const QStringList ids = {"B1", "G1", "L1", "B2"};
    for (int i = 0; i < ids.size(); ++i) {
        // The part [^>]*? cannot leave the opening tag, so the match for G1 stops at its own
        // zOrder and does not run on to that of its member L1.
        const QRegularExpression stored(QStringLiteral(R"((controlID="%1"[^>]*?) zOrder="\d+")").arg(ids[i]));
        const QString order = orders[i].isEmpty() ? QString() : QStringLiteral(R"( zOrder="%1")").arg(orders[i]);
        // The order text is either empty or begins with a space, so no digit of it can join the
        // back-reference and turn \1 into \10 or the like.
        text.replace(stored, QStringLiteral("\\1") + order);
    }
    return text.toUtf8();
}

// The stacking orders the page stores, in document order.
QString StoredOrders(TVellPage& page)
{
    // A group comes before its members in the document, so "0,1,0,2" reads as B1, G1, L1, B2: L1
    // counts from 0 again inside its group.
    QStringList orders;
    // The raw string needs the delimiter re because the pattern contains a closing bracket
    // followed by a quote, which would end a plain raw string.
    static const QRegularExpression order(QStringLiteral(R"re(zOrder="([^"]*)")re"));
    for (const QRegularExpressionMatch& m : order.globalMatch(ControlsText(page)))
        orders << m.captured(1);
    return orders.join(',');
}

} // namespace

TEST_F(PageWorkerTest, StoredStackingOrdersBecomePositionsOnlyWhenThePageBuilds)
{
    // Each row gives the orders of B1, G1, L1 and B2. The rows run from orders that are positions
    // already, through repeated and absent ones, to "01" and "-0", whose number is right but whose
    // text is not. All of them must end up as the same four plain numbers.
    struct {
        const char* Name;
        QStringList Orders;
    } cases[] = {{"positions", {"0", "1", "0", "2"}},
                 {"gaps and repeats", {"7", "7", "4", "2"}},
                 {"one left out", {"0", "", "0", "2"}},
                 {"a member's left out", {"0", "1", "", "2"}},
                 {"written differently", {"0", "01", "0", "2"}},
                 {"negative", {"0", "1", "-0", "2"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Built: the components and the page hold their positions as orders.
        SetContent(*pageB, WithOrders(c.Orders));
        // Loading rewrites the orders in the page's document too, without any save: "7,7,4,2" has
        // become "0,1,0,2" by the time it is read below.
        ASSERT_TRUE(worker.Session().LoadPage(pageB, false, false));
        EXPECT_EQ(Ids(*worker.RootGroup()), "B1@0,G1@1,B2@2");
        EXPECT_EQ(AsVellGroup(worker.RootGroup()->Items().at(1))->Items().at(0)->ZOrder(), 0);
        EXPECT_EQ(StoredOrders(*pageB), "0,1,0,2");

        // Not built (B2 has no kind): the page stays exactly as stored.
        QByteArray broken = WithOrders(c.Orders);
        broken.replace(R"(controlID="B2" controlTypeID="Border")", R"(controlID="B2" controlTypeID="")");
        SetContent(*pageB, broken);
        const QString before = ControlsText(*pageB);
        // Page B is still open from the good load above, while its document now holds the broken
        // text. Moving to page A without saving keeps the old components from being written over
        // that text.
        ASSERT_TRUE(worker.Session().LoadPage(pageA, false, false));
        EXPECT_FALSE(worker.Session().LoadPage(pageB, false, false));
        EXPECT_EQ(ControlsText(*pageB), before);
        // The failed load left no page open. Opening page A gives the next round the same start as
        // this one.
        ASSERT_TRUE(worker.Session().LoadPage(pageA, false, false));
    }
}

// The walk that checks the stored orders also counts the group levels: a
// page nesting groups beyond the limit opens nothing and stays as stored.
TEST_F(PageWorkerTest, APageNestingGroupsBeyondTheLimitIsRefusedAsStored)
{
    // The two depths lie on either side of the limit: 255 nested groups still open, 256 do not.
    // The component inside the innermost group is no level of its own.
    for (const auto& [depth, opens] : {std::pair{255, true}, std::pair{256, false}}) {
        SCOPED_TRACE(depth);
        QByteArray nest = R"(<control controlID="Leaf" controlTypeID="Border" w="10" h="10" zOrder="0"/>)";
        // The nest is built from the inside out, with the highest number wrapped first. Depth 2
        // would give N1 around N2 around Leaf, so the root group later holds the single item N1.
        for (int level = depth; level > 0; --level)
            nest = R"(<control controlID="N)" + QByteArray::number(level) +
                   R"(" controlTypeID="__group__" w="100" h="100" zOrder="0"><groupChildrenDescriptors>)" + nest +
                   "</groupChildrenDescriptors></control>";
        SetContent(*pageB, R"(<vellup version="5.0" minAllowVersion="5.0"><controls>)" + nest + "</controls></vellup>");
        ASSERT_TRUE(worker.Session().LoadPage(pageA, false, false));
        const QString before = ControlsText(*pageB);
        EXPECT_EQ(worker.Session().LoadPage(pageB, false, false), opens);
        EXPECT_EQ(worker.RootGroup()->Items().size(), opens ? 1 : 0);
        if (!opens)
            EXPECT_EQ(ControlsText(*pageB), before);
    }
}

TEST_F(PageWorkerTest, APageWhoseStoredContentIsNoXmlFailsAndLeavesTheWorkerAtRest)
{
    // The page is stored in the regular way first, and then the entry under its path is replaced
    // by text that does not parse.
    doc.SavePageDataToStore(pageB);
    doc.Store.AddResource(pageB->GetPath(), "not xml at all");
    ASSERT_TRUE(worker.Session().LoadPage(pageA, false, false));
    Events.clear();
    EXPECT_FALSE(worker.Session().LoadPage(pageB, false, false));
    EXPECT_EQ(Events, QStringList({"before:B", "error:ErrLoadPage"}));
    EXPECT_EQ(worker.CurrentPage(), nullptr);
    EXPECT_EQ(worker.Status(), TPageWorkerStatus::WsNormal);
    // A failed load must not write anything to the store either, or the user's data would be lost
    // for good.
    EXPECT_EQ(doc.Store.Items.value(pageB->GetPath()), QByteArray("not xml at all"));
}

TEST_F(PageWorkerTest, APageThatDiesWhileOpenLeavesTheCanvasEmpty)
{
    // A page of its own is used because it is gone after RemoveNode. The fixture's pages A and B
    // stay valid for the other members.
    TVellPage* doomed = doc.AddPage(doc.MainModule(), "C");
    SetContent(*doomed, FixtureBytes());
    ASSERT_TRUE(worker.Session().LoadPage(doomed, false, false));
    doc.MainModule()->RemoveNode(doomed, true);
    EXPECT_EQ(worker.CurrentPage(), nullptr);
    EXPECT_EQ(worker.RootGroup()->Items().size(), 0);
    // The last argument asks to save the old page, but that page no longer exists. The worker must
    // have let go of it when it was removed.
    EXPECT_FALSE(worker.Session().LoadPage(nullptr, false, true));
}

// The canvas's edits that the page has not heard of yet reach it when the
// canvas goes, not only when another page is loaded.
TEST_F(PageWorkerTest, DestroyingTheWorkerWritesItsPageBack)
{
    // The fixture's own worker lives until the test is over, so its end could not be checked from
    // here. This one can be destroyed in the middle of the test.
    auto own = std::make_unique<TVellPageWorker>(Params());
    ASSERT_TRUE(own->Session().LoadPage(pageA, false, false));
    own->RootGroup()->Items().at(0)->SetPosition(QPointF(33, 44));
    own.reset();
    // Read straight from the page's document, which outlives the worker. B1 is the first control
    // and so the first child.
    const pugi::xml_node first = pageA->PageDocument()->ControlsData().first_child();
    EXPECT_STREQ(first.attribute("x").value(), "33");
    EXPECT_STREQ(first.attribute("y").value(), "44");
}

namespace {

// Just enough of a canvas and its active group for a paste to count itself.
class TCountingPasteWorker : public IVellCopyPasteWorker, public IVellPasteGroup {
public:
    // The group is held by reference and must outlive this object. The page id must match the one
    // in the clipboard text for a paste to count as one onto the page it was copied from.
    TCountingPasteWorker(TVellGroup& group, const QString& pageID) : FGroup(group), FPageID(pageID) {}
    IVellGroup& Group() override { return FGroup; }
    bool IsRepeaterItem() const override { return false; }
    void SetIsStopZOrderChangedNotify(bool) override {}
    // Creates nothing, so the list of made components stays empty. The test relies on a paste
    // being counted even so.
    void CreateComItemsByXMLStr(const QString&, QList<TVellComponent*>&, const QPointF&, TCreateComFromXMLZOrderMode,
                                bool) override
    {
    }
    void NotificationComsAdd(const QList<TVellComponent*>&) override {}
    void AddComToSelItems(TVellComponent*) override {}
    void SelCurrentItems() override {}
    // One object plays both parts, the canvas and its active group, so every call of a paste ends
    // up here.
    IVellPasteGroup* ActiveGroup() override { return this; }
    QString CurrentPageID() const override { return FPageID; }
    QString ProjectID() const override { return {}; }
    TVellPlatform VellPlatform() const override { return TVellPlatform::MtWeb; }
    QSizeF ContentSize() const override { return {400, 300}; }
    bool HasScrollArea() const override { return false; }
    // The scroll view, the visible part and the area open to components all equal the 400 by 300
    // page, so none of them narrows where a paste may go.
    QRectF ScrollViewRect() const override { return {0, 0, 400, 300}; }
    QRectF VisibleContentRect() const override { return {0, 0, 400, 300}; }
    QRectF GetComsAvailablePositionArea() const override { return {0, 0, 400, 300}; }
    // The position is returned as asked, without pushing it back into the page.
    QPointF VerifyComPos(float x, float y, float, float) const override { return {x, y}; }
    void ClearInvalidInteractiveTarget(const QList<TVellComponent*>&) override {}

private:
    TVellGroup& FGroup;
    QString FPageID;
};

} // namespace

// Repeated pastes onto the page they were copied from step down and right;
// a canvas that is emptied (another page, another project) starts again.
TEST_F(PageWorkerTest, ClearingTheCanvasResetsThePasteCounter)
{
    ASSERT_TRUE(worker.Session().LoadPage(pageA, false, false));
    // The sheet names page A as its source, the same id that the paster reports. One small control
    // is enough, since only the number of pastes is checked.
    SetClipboardText(QStringLiteral("<vellupform_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801 pageID=\"%1\">"
                                    "<control controlID=\"X\" x=\"1\" y=\"1\" w=\"10\" h=\"10\"/>"
                                    "</vellupform_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801>")
                         .arg(pageA->ID()));
    TCountingPasteWorker paster(*worker.RootGroup(), pageA->ID());
    QList<TVellComponent*> made;
    // The counter belongs to the copy helper and not to the worker or the paster, so pastes made
    // earlier in the same program could still be in it.
    CopyHelper().ResetCounter();
    CopyHelper().PasteSheet(paster, CopyHelper().GetClipboartValidXML(), made, true, QPointF());
    CopyHelper().PasteSheet(paster, CopyHelper().GetClipboartValidXML(), made, true, QPointF());
    ASSERT_EQ(CopyHelper().PasteCount(), 2);

    // The worker is never told of the pastes. Loading another page empties its canvas, and that
    // alone must bring the counter from 2 back to 0.
    ASSERT_TRUE(worker.Session().LoadPage(pageB, false, true));
    EXPECT_EQ(CopyHelper().PasteCount(), 0);
    // The clipboard outlives the test, so the sheet is taken out again and cannot turn up in a
    // later one.
    SetClipboardText(QString());
}

// A state whose value cannot be read stays in the page as stored; the user
// hears of it once, however often the page is opened again.
TEST_F(PageWorkerTest, UnreadableStatesAreKeptAndTheUserIsToldOncePerPage)
{
    QxComsTest::LoadEnglishTexts();
    // Set up before the first load, because the message is raised while the page is being loaded.
    QxComsTest::TScriptedAlertService alerts;
    QByteArray bytes = FixtureBytes();
    // The border colour serves as a landmark in the text to put the state next to. The value
    // "wide" cannot be read as the number that a width needs.
    bytes.replace("<borderColor>4278222848</borderColor>",
                  "<states><state propName=\"Width\" stateType=\"state_mouseOver\" isChecked=\"True\" "
                  "value=\"wide\" varType=\"3\"/></states><borderColor>4278222848</borderColor>");
    SetContent(*pageB, bytes);

    ASSERT_TRUE(worker.Session().LoadPage(pageB, false, false));
    const QString stored = ControlsText(*pageB); // as loaded: stacking orders renumbered
    ASSERT_TRUE(stored.contains("value=\"wide\""));
    ASSERT_EQ(alerts.Messages.size(), 1);
    // The message names the page by its title in quotes, so the user can tell which page is meant.
    EXPECT_TRUE(alerts.Messages[0].Text.contains("\"B\"")) << alerts.Messages[0].Text.toStdString();
    // The save writes all components anew from the canvas. The unreadable state must come through
    // unchanged, although the component could make no use of it.
    worker.Session().SavePageComsData(true);
    EXPECT_EQ(ControlsText(*pageB).toStdString(), stored.toStdString());

    ASSERT_TRUE(worker.Session().LoadPage(pageA, false, true));
    ASSERT_TRUE(worker.Session().LoadPage(pageB, false, true));
    // Page B has been opened a second time by now, and the count is still 1. The state itself is
    // still in the page, as the next check shows, so it is the telling that is remembered and not
    // the state that is gone.
    EXPECT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(ControlsText(*pageB).toStdString(), stored.toStdString());
}

// A member of a group with an unreadable state is told of as one on the page.
TEST_F(PageWorkerTest, AnUnreadableStateInsideAGroupIsToldToo)
{
    QxComsTest::LoadEnglishTexts();
    QxComsTest::TScriptedAlertService alerts;
    QByteArray bytes = FixtureBytes();
    bytes.replace("<borderColor>4294901760</borderColor>",
                  "<states><state propName=\"Width\" stateType=\"state_mouseOver\" isChecked=\"True\" "
                  "value=\"wide\" varType=\"3\"/></states><borderColor>4294901760</borderColor>");
    SetContent(*pageB, bytes);

    ASSERT_TRUE(worker.Session().LoadPage(pageB, false, false));
    // L1 is no direct item of the root group, so the search has to go into G1. Finding it shows
    // that an unreadable state does not cost the group its member.
    ASSERT_NE(worker.RootGroup()->GetComByID(QStringLiteral("L1"), true), nullptr);
    EXPECT_EQ(alerts.Messages.size(), 1);
}
