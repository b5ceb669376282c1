/*
 * Takes components through copy and paste: ComSheetPacker writes them as a sheet, CopyHelper()
 * puts it on the clipboard, later shifts its positions to suit the target page, and has the active
 * group create the components. TFakeWorker supplies the page's id and geometry, and
 * TFakePasteGroup creates TTestKind components and records what it was told. The paste counter,
 * the clipboard and the paste option live outside the fixture, so SetUp resets them before each
 * test. Expected positions depend on how many pastes came before, so the order of paste calls
 * within a test matters.
 */
#include "ComTestKinds.h"

#include "base/utils/UClipboardText.h"
#include "base/utils/UXmlHelpers.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/components/core/UComSheetPacker.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellCopyPasteIntf.h"
#include "model/components/core/UVellPageWorkerCopyHelper.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ComTest;

namespace {

// The active group: creates one test component per top-level control of the
// sheet, at the sheet's place and with the sheet's id.
class TFakePasteGroup : public IVellPasteGroup {
public:
    TFakePasteGroup(TFakeGroup& group, TFakePageLayer* layer) : FGroup(group), FLayer(layer) {}

    IVellGroup& Group() override { return FGroup; }
    bool IsRepeaterItem() const override { return RepeaterItem; }
    // Kept as a list so that tests can check the pairing: true before the creation, false after
    // it.
    void SetIsStopZOrderChangedNotify(bool value) override { StopNotify << value; }
    void CreateComItemsByXMLStr(const QString& xml, QList<TVellComponent*>& result, const QPointF&,
                                TCreateComFromXMLZOrderMode mode, bool) override
    {
        // Stored before anything is created, so a test can look at the adjusted sheet even when
        // the creation throws. An empty CreatedXml means that the paste never got as far as the
        // group.
        CreatedXml = xml;
        Mode = mode;
        pugi::xml_document doc;
        ASSERT_TRUE(LoadXmlText(doc, xml));
        for (pugi::xml_node c = doc.document_element().child("control"); c; c = c.next_sibling("control")) {
            // Compared with the number made so far: -1 matches no size, and 1 lets the first
            // component through and throws at the second. Finished components are already in
            // result by then, so the caller can still see them.
            if (ThrowAfter == int(result.size()))
                throw std::runtime_error("creation failed");
            auto* com = NewCom<TTestKind>(FGroup, FLayer);
            // The id and the rectangle come from the sheet. The sheet's zOrder is not applied
            // here; tests read it from CreatedXml.
            com->_ResetID_(GetXmlAttrText(c, "controlID", ""));
            com->SetPoisition(GetXmlAttrInt(c, "x", 0), GetXmlAttrInt(c, "y", 0));
            com->SetSize(QSizeF(GetXmlAttrInt(c, "w", 0), GetXmlAttrInt(c, "h", 0)));
            result << com;
        }
    }
    void NotificationComsAdd(const QList<TVellComponent*>& coms) override { Notified << int(coms.size()); }
    void AddComToSelItems(TVellComponent* com) override { Selected << com; }
    void SelCurrentItems() override { ++SelCurrentCalls; }

    bool RepeaterItem = false;
    int ThrowAfter = -1;
    QList<bool> StopNotify;
    QString CreatedXml;
    TCreateComFromXMLZOrderMode Mode = TCreateComFromXMLZOrderMode::zmAuto;
    QList<int> Notified;
    QList<TVellComponent*> Selected;
    int SelCurrentCalls = 0;

private:
    TFakeGroup& FGroup;
    TFakePageLayer* FLayer;
};

// A page worker whose view, page and available area are plain rectangles;
// positions are corrected into the available area as the worker does.
class TFakeWorker : public IVellCopyPasteWorker {
public:
    IVellPasteGroup* ActiveGroup() override { return Group; }
    QString CurrentPageID() const override { return PageID; }
    QString ProjectID() const override { return ProjectIDText; }
    TVellPlatform VellPlatform() const override { return TVellPlatform::MtMobile; }
    QSizeF ContentSize() const override { return Content; }
    bool HasScrollArea() const override { return ScrollArea; }
    QRectF ScrollViewRect() const override { return View; }
    QRectF VisibleContentRect() const override { return View; }
    QRectF GetComsAvailablePositionArea() const override { return Available; }
    // The order of the limits decides what happens to a component larger than the area.
    // Horizontally the right limit comes last: width 1200 in 0..1000 gives x = -200. Vertically
    // the top limit comes last: height 2200 in 0..2000 gives y = 0.
    QPointF VerifyComPos(float x, float y, float w, float h) const override
    {
        x = std::max<float>(x, Available.left());
        x = std::min<float>(x, Available.right() - w);
        y = std::min<float>(y, Available.bottom() - h);
        y = std::max<float>(y, Available.top());
        return {x, y};
    }
    void ClearInvalidInteractiveTarget(const QList<TVellComponent*>& coms) override { Cleared << int(coms.size()); }

    // Not owned, and null until a test sets it. The workers that only pack a sheet leave it null.
    IVellPasteGroup* Group = nullptr;
    QString PageID = QStringLiteral("PAGE-1");
    QString ProjectIDText = QStringLiteral("PROJECT-1");
    QSizeF Content{1000, 2000};
    bool ScrollArea = true;
    // By default the view shows the top-left part of the page, so the source positions used in
    // most tests are already visible.
    QRectF View{0, 0, 800, 600};
    QRectF Available{0, 0, 1000, 2000};
    QList<int> Cleared;
};

// The worker setting "paste components at the copied place", as the options
// dialog stores it.
void SetPasteAtSamePlace(bool value)
{
    // Changes the application's options object, not a copy, so the value outlasts the test unless
    // it is set back.
    AppOption()->Worker()->IsPasteComAtSamePlace = value;
}

// Source components live in sourceRoot and pasted ones in targetRoot, so a paste does not change
// the number of children on the source side. Both roots share one layer.
class ComSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CopyHelper().ResetCounter();
        SetPasteAtSamePlace(false);
        worker.Group = &target;
        SetClipboardText(QString());
    }
    // Puts the option back even after a failed assertion, because gtest still runs TearDown then.
    void TearDown() override { SetPasteAtSamePlace(false); }

    TTestKind* SourceCom(int x, int y, int w = 40, int h = 30)
    {
        auto* com = NewCom<TTestKind>(*sourceRoot, &layer);
        com->SetPoisition(x, y);
        com->SetSize(QSizeF(w, h));
        return com;
    }
    // Copies components of the source page ("PAGE-1").
    void CopyComs(const QList<TVellComponent*>& coms)
    {
        // A separate worker with the default page id. Tests may change worker.PageID, the page
        // pasted onto, without changing the source page written into the sheet.
        TFakeWorker source;
        const QString sheet = ComSheetPacker().PackCopyData(source, coms);
        // The rectangle is arbitrary and unrelated to the components; a test reads it back through
        // Paste_SourceSelComsRect.
        CopyHelper().Copy(sheet, QRectF(1, 2, 3, 4));
    }
    // Pastes once and returns the positions in creation order. Each call is a real paste that adds
    // children to targetRoot and can move the counter, so calling it twice is not the same as
    // calling it once.
    QList<QPointF> PasteAndPositions(bool autoPlace = true, QPointF at = QPointF())
    {
        QList<TVellComponent*> created;
        CopyHelper().PasteSheet(worker, CopyHelper().GetClipboartValidXML(), created, autoPlace, at);
        QList<QPointF> points;
        for (TVellComponent* com : created)
            points << QPointF(com->X(), com->Y());
        return points;
    }

    // The layer comes first because both roots are given its address, and target comes after
    // targetRoot because it keeps a reference to it. Destruction runs the other way round.
    TFakePageLayer layer;
    std::unique_ptr<TFakeGroup> sourceRoot = NewRoot(&layer);
    std::unique_ptr<TFakeGroup> targetRoot = NewRoot(&layer);
    TFakePasteGroup target{*targetRoot, &layer};
    TFakeWorker worker;
};

// Prints without indentation or line breaks, since the packer's output is compared character by
// character.
QString RawText(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

} // namespace

TEST_F(ComSheetTest, PackedSheetIsHeaderThenElementsBackToBack)
{
    TFakeWorker source;
    // Nothing to copy gives an empty text, not a sheet with no elements.
    EXPECT_EQ(ComSheetPacker().PackCopyData(source, {}), QString());
    TTestKind* a = SourceCom(10, 20);
    TTestKind* b = SourceCom(30, 40);
    // The sheet holds the elements exactly as XmlNode() gives them, with no separator. The one
    // line break is the CR LF after the opening tag.
    const QString expectedBody = RawText(a->XmlNode()) + RawText(b->XmlNode());
    EXPECT_EQ(ComSheetPacker().PackCopyData(source, {a, b}),
              "<" + ComsSheetElementName +
                  R"( version="5.0" minAllowVersion="5.0" platform="MtMobile" pageID="PAGE-1" projectID="PROJECT-1">)" +
                  "\r\n" + expectedBody + "</" + ComsSheetElementName + ">");
    EXPECT_TRUE(ComSheetPacker().PackLibraryData(source, {a}).startsWith(R"(<ComponentLib version="5.0")"));
    EXPECT_TRUE(ComSheetPacker().PackLibraryData(source, {a}).endsWith("</ComponentLib>"));
}

TEST_F(ComSheetTest, HeaderValuesAreEscaped)
{
    TFakeWorker source;
    // Holds a quote, an opening angle bracket and an ampersand, which would break the header if
    // written as they are. Loading the sheet and getting the same id back shows that they were
    // escaped and that the body still parses.
    source.PageID = QStringLiteral(R"(a"b<c&d)");
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXmlText(doc, ComSheetPacker().PackCopyData(source, {SourceCom(1, 2)})));
    EXPECT_EQ(GetXmlAttrText(doc.document_element(), "pageID", ""), source.PageID);
    EXPECT_EQ(doc.document_element().select_nodes("control").size(), 1u);
}

TEST_F(ComSheetTest, RepeatedPastesOntoTheSourcePageStepDownAndRight)
{
    TTestKind* source = SourceCom(100, 50);
    CopyComs({source});
    EXPECT_EQ(CopyHelper().Paste_SourceSelComsRect(), QRectF(1, 2, 3, 4));
    // On the source page the n-th paste is shifted by n times 6 in both directions: 100 + 6 = 106,
    // then 112, then 118.
    EXPECT_EQ(PasteAndPositions(), (QList<QPointF>{{106, 56}}));
    EXPECT_EQ(PasteAndPositions(), (QList<QPointF>{{112, 62}}));
    EXPECT_EQ(PasteAndPositions(), (QList<QPointF>{{118, 68}}));

    // Fresh ids, z-orders above the existing children, and what the group
    // is told around the creation.
    pugi::xml_document doc;
    // CreatedXml holds the third paste. Two pasted children were there before it, so its zOrder is
    // 2.
    ASSERT_TRUE(LoadXmlText(doc, target.CreatedXml));
    const pugi::xml_node pasted = doc.document_element().child("control");
    EXPECT_NE(GetXmlAttrText(pasted, "controlID", ""), source->ID());
    EXPECT_EQ(GetXmlAttrInt(pasted, "zOrder", -1), 2);
    EXPECT_EQ(target.Mode, TCreateComFromXMLZOrderMode::zmForceEqualEx);
    // One true and false pair for each of the three pastes. The lists below likewise show one
    // selection, one clearing of targets and one SelNone per paste.
    EXPECT_EQ(target.StopNotify, (QList<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(target.Selected.size(), 3);
    EXPECT_EQ(target.SelCurrentCalls, 3);
    EXPECT_EQ(worker.Cleared, (QList<int>{1, 1, 1}));
    EXPECT_EQ(targetRoot->Selection, (QStringList{"none", "none", "none"}));
}

TEST_F(ComSheetTest, PasteAtSamePlaceOption)
{
    CopyComs({SourceCom(100, 50)});
    SetPasteAtSamePlace(true);
    EXPECT_EQ(PasteAndPositions(), (QList<QPointF>{{100, 50}}));
    // With the option on, the source position wins even over a given point: 300, 200 is ignored.
    EXPECT_EQ(PasteAndPositions(false, QPointF(300, 200)), (QList<QPointF>{{100, 50}}));
}

TEST_F(ComSheetTest, PastesOntoAnotherPageKeepThePlaceThenStep)
{
    CopyComs({SourceCom(100, 50)});
    worker.PageID = QStringLiteral("PAGE-2");
    // On another page the first paste has nothing to step away from and keeps its place, so three
    // pastes are shifted by 0, 6 and 12. That first one takes no step, and the fourth, back on the
    // source page, is shifted by 18, not 24.
    EXPECT_EQ(PasteAndPositions(), (QList<QPointF>{{100, 50}}));
    EXPECT_EQ(PasteAndPositions(), (QList<QPointF>{{106, 56}}));
    EXPECT_EQ(PasteAndPositions(), (QList<QPointF>{{112, 62}}));
    // Back on the source page the count goes on.
    worker.PageID = QStringLiteral("PAGE-1");
    EXPECT_EQ(PasteAndPositions(), (QList<QPointF>{{118, 68}}));
}

TEST_F(ComSheetTest, PasteOntoAnotherPageScrolledAwayMovesIntoView)
{
    CopyComs({SourceCom(100, 50), SourceCom(200, 80)});
    worker.PageID = QStringLiteral("PAGE-2");
    // The content and the available area must grow too: the view starts at x 2000, beyond the
    // default width of 1000, and the positions would be corrected back.
    worker.Content = QSizeF(3000, 3000);
    worker.Available = QRectF(0, 0, 3000, 3000);
    worker.View = QRectF(2000, 1500, 800, 600);
    // The sheet's top-left corner (100, 50) moves to the view's corner (2000, 1500), a shift of
    // 1900 and 1450 for both components. The second goes from (200, 80) to (2100, 1530), so the
    // layout between them is kept.
    EXPECT_EQ(PasteAndPositions(), (QList<QPointF>{{2000, 1500}, {2100, 1530}}));
}

TEST_F(ComSheetTest, PasteAtAGivenPoint)
{
    CopyComs({SourceCom(100, 50), SourceCom(120, 90)});
    // The sheet's top-left corner (100, 50) goes to the point, so both move by (200, 150). In the
    // second paste the sheet is 60 wide (100 to 160), so its left edge stops at 1000 - 60 = 940
    // and the other component follows at 960.
    EXPECT_EQ(PasteAndPositions(false, QPointF(300, 200)), (QList<QPointF>{{300, 200}, {320, 240}}));
    // Corrected when it would stick out of the available area.
    EXPECT_EQ(PasteAndPositions(false, QPointF(990, 10)), (QList<QPointF>{{940, 10}, {960, 50}}));
}

TEST_F(ComSheetTest, SheetWiderThanTheAvailableAreaIsPlacedPerComponent)
{
    // The controls span x from -50 to 1200, which is 1250 wide and cannot fit into 1000.
    // Correcting the sheet as a whole would leave part of it outside.
    const QString sheet = "<" + ComsSheetElementName + R"( pageID="PAGE-1">)" +
                          R"(<control controlID="A" x="-50" y="10" w="900" h="30"/>)" +
                          R"(<control controlID="B" x="800" y="20" w="400" h="30"/></)" + ComsSheetElementName + ">";
    const QString placed = CopyHelper().DoAdjustComsXMLDataToWorkSpace(sheet, worker, false, QPoint(), true);
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXmlText(doc, placed));
    const pugi::xml_node a = doc.document_element().first_child();
    const pugi::xml_node b = a.next_sibling();
    // Anchored at the page's top-left, then each corrected on its own.
    EXPECT_EQ(GetXmlAttrInt(a, "x", -1), 0);
    EXPECT_EQ(GetXmlAttrInt(a, "w", -1), 900);
    // Moving the sheet's left edge from -50 to 0 puts B at 850. With a width of 400 it would end
    // at 1250, so it is corrected to 1000 - 400 = 600. Its y goes from 20 to 10, because the
    // sheet's top edge moves from 10 to 0.
    EXPECT_EQ(GetXmlAttrInt(b, "x", -1), 600);
    EXPECT_EQ(GetXmlAttrInt(b, "y", -1), 10);
    EXPECT_EQ(GetXmlAttrInt(b, "w", -1), 400);
}

TEST_F(ComSheetTest, PlacementFailsWithoutScrollAreaOrContent)
{
    const QString sheet = "<" + ComsSheetElementName + R"(><control x="1" y="1" w="10" h="10"/></)" +
                          ComsSheetElementName + ">";
    // Shows first that this sheet can be placed, so the failure at the end comes from the missing
    // scroll area alone.
    EXPECT_FALSE(CopyHelper().DoAdjustComsXMLDataToWorkSpace(sheet, worker, false, QPoint(), true).isEmpty());
    // In turn: no text, an unclosed element, a root without controls, and a control of zero width.
    // An empty result is the sign of failure.
    for (const QString& bad : {QString(), QStringLiteral("<a>"), QStringLiteral("<a/>"),
                               QStringLiteral(R"(<a><control x="1" y="1" w="0" h="10"/></a>)")})
        EXPECT_TRUE(CopyHelper().DoAdjustComsXMLDataToWorkSpace(bad, worker, false, QPoint(), true).isEmpty());
    worker.ScrollArea = false;
    EXPECT_TRUE(CopyHelper().DoAdjustComsXMLDataToWorkSpace(sheet, worker, false, QPoint(), true).isEmpty());
}

TEST_F(ComSheetTest, ClipboardTextThatIsNoSheetPastesNothing)
{
    // The first text lacks the sheet name. The others contain it but fail later: the second is not
    // XML, the third is cut off, and the fourth is well-formed but has the name as text inside a
    // different root.
    const QString texts[] = {
        QStringLiteral("hello"),
        "some text naming " + ComsSheetElementName + " in passing",
        "<" + ComsSheetElementName + R"( pageID="PAGE-1"><control x="1" y="2" w="3" h="4">)",
        "<other>" + ComsSheetElementName + R"(<control x="1" y="2" w="3" h="4"/></other>)",
    };
    for (const QString& text : texts) {
        SetClipboardText(text);
        QList<TVellComponent*> created;
        EXPECT_NO_THROW(CopyHelper().PasteSheet(worker, CopyHelper().GetClipboartValidXML(), created, true, QPointF()));
        EXPECT_TRUE(created.isEmpty());
        EXPECT_TRUE(target.CreatedXml.isEmpty());
    }
    SetClipboardText(texts[1]);
    // GetClipboartValidXML looks for the name and does not prove that the text is a sheet. Callers
    // must still expect the paste to create nothing.
    EXPECT_EQ(CopyHelper().GetClipboartValidXML(), texts[1]) << "mentioning the name counts as a sheet";
    SetClipboardText(texts[0]);
    EXPECT_EQ(CopyHelper().GetClipboartValidXML(), QString());
}

TEST_F(ComSheetTest, RepeatIdsFollowTheTargetGroup)
{
    TTestKind* com = SourceCom(100, 50);
    com->SetRepeatID(QStringLiteral("OLD-REPEAT"));
    CopyComs({com});
    PasteAndPositions();
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXmlText(doc, target.CreatedXml));
    // Outside a repeater item the old repeat id is removed, not copied along.
    EXPECT_FALSE(doc.document_element().child("control").attribute("repeatID"));

    // The same clipboard sheet pasted into a repeater item gets a new repeat id, so the copy is
    // not tied to the source's repeat group.
    target.RepeaterItem = true;
    PasteAndPositions();
    ASSERT_TRUE(LoadXmlText(doc, target.CreatedXml));
    const QString repeatID = GetXmlAttrText(doc.document_element().child("control"), "repeatID", "");
    EXPECT_FALSE(repeatID.isEmpty());
    EXPECT_NE(repeatID, QStringLiteral("OLD-REPEAT"));
}

TEST_F(ComSheetTest, RepeaterRejectingTheSheetStopsThePaste)
{
    CopyComs({SourceCom(100, 50)});
    targetRoot->SetRepeatID(QStringLiteral("R"));
    // The validator is kept by the shared helper, not by the fixture. It must be taken out again
    // below, or it would still be set when later tests paste.
    CopyHelper().SetRepeaterInsertValidator([](const QString&) { return false; });
    EXPECT_TRUE(PasteAndPositions().isEmpty());
    CopyHelper().SetRepeaterInsertValidator(nullptr);
    EXPECT_EQ(PasteAndPositions().size(), 1);
}

TEST_F(ComSheetTest, FailedCreationStillFinishesWhatWasMade)
{
    CopyComs({SourceCom(100, 50), SourceCom(200, 50)});
    target.ThrowAfter = 1;
    QList<TVellComponent*> created;
    // The exception reaches the caller, but the one component made before it is still selected,
    // its interactive targets are cleared and the z-order notifications are switched on again.
    // Without that last step the group would stay silent after a failed paste.
    EXPECT_THROW(CopyHelper().PasteSheet(worker, CopyHelper().GetClipboartValidXML(), created, true, QPointF()), std::runtime_error);
    EXPECT_EQ(created.size(), 1);
    EXPECT_EQ(target.Selected.size(), 1);
    EXPECT_EQ(target.StopNotify, (QList<bool>{true, false}));
    EXPECT_EQ(worker.Cleared, (QList<int>{1}));
}

TEST_F(ComSheetTest, CopyResetsTheCounter)
{
    CopyComs({SourceCom(100, 50)});
    PasteAndPositions();
    PasteAndPositions();
    CopyComs({SourceCom(100, 50)});
    EXPECT_EQ(CopyHelper().PasteCount(), 0);
    // Without the reset this third paste would land at (118, 68); after a new copy it is a first
    // paste again.
    EXPECT_EQ(PasteAndPositions(), (QList<QPointF>{{106, 56}}));
}
