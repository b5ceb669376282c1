// The repeater's grid: how sizes turn into rows and columns within the
// bounds that protect the page, what it writes and reads, and what it lets
// into a cell.
#include "GroupTestWorker.h"
#include "KindTestSupport.h"

#include "model/components/kinds/lists/UVellComExtsLists.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/kinds/inputs/UVellCompositeComboBox.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/containers/UVellRepeaterGaps.h"
#include "model/components/kinds/containers/UVellRepeaterMirror.h"

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

using namespace KindTest;

namespace {

// A repeater whose seed cell holds a button and a label, cell 40 x 30.
TVellRepeater* NewRepeater(TKindPage& page)
{
    auto* repeater = page.New<TVellRepeater>("Repeater");
    const QString seed = QStringLiteral(
        "<controls><control controlID=\"G\" controlTypeID=\"__group__\" x=\"0\" y=\"0\" w=\"40\" h=\"30\" zOrder=\"0\">"
        "<groupChildrenDescriptors>"
        "<control controlID=\"B\" controlTypeID=\"Button\" x=\"0\" y=\"0\" w=\"40\" h=\"20\" zOrder=\"0\"/>"
        "<control controlID=\"L\" controlTypeID=\"Label\" x=\"0\" y=\"20\" w=\"40\" h=\"10\" zOrder=\"1\"/>"
        "</groupChildrenDescriptors></control></controls>");
    // The repeater has the size of one cell when the seed is made, so the tests start from a grid
    // of a single cell.
    repeater->SetSize(QSizeF(40, 30));
    // The height goes in before the width here, while QSizeF takes the width first.
    repeater->CreateSeed(seed, 30, 40);
    return repeater;
}

} // namespace

TEST(RepeaterGrid, SizesTurnIntoRowsAndColumnsWithinTheBounds)
{
    using L = TRepeatLayout;
    // A column counts once it starts inside the width, even if it is cut off. With cells of 20 and
    // a gap of 10, columns start every 30, so a width of 100 holds those at 0, 30, 60 and 90,
    // which is four, and a height of 70 holds three rows. At 1e7 wide, cells of 10 would give a
    // million columns; they are cut to 10000, which leaves room for one row.
    const struct {
        const char* name;
        L layout;
        QSizeF size;
        QSizeF cell;
        float gap;
        int cols, rows;
        bool capped;
    } cases[] = {
        {"tile", L::rlTile, {100, 70}, {20, 20}, 10, 4, 3, false},
        {"one row ignores the height", L::rlHori, {100, 500}, {20, 20}, 10, 4, 1, false},
        {"one column ignores the width", L::rlVert, {500, 100}, {20, 20}, 10, 1, 4, false},
        {"three and a half cells wide", L::rlTile, {3.5 * 30, 20}, {20, 20}, 10, 4, 1, false},
        {"a cell below the smallest counts as 10", L::rlTile, {100, 10}, {1, 1}, 0, 10, 1, false},
        {"a negative gap counts as none", L::rlTile, {100, 10}, {10, 10}, -5, 10, 1, false},
        {"a huge repeater stops at the cell bound", L::rlTile, {1e7, 1e7}, {10, 10}, 0, 10000, 1, true},
        {"exactly the bound", L::rlTile, {1000, 1000}, {10, 10}, 0, 100, 100, false},
        {"one more row than the bound", L::rlTile, {1000, 1010}, {10, 10}, 0, 100, 100, true},
        {"an empty size still has a cell", L::rlTile, {0, 0}, {10, 10}, 0, 1, 1, false},
    };
    for (const auto& c : cases) {
        const TRepeaterGridCount count = TRepeaterGrid::Count(c.layout, c.size, c.cell, c.gap, c.gap);
        EXPECT_EQ(count.Cols, c.cols) << c.name;
        EXPECT_EQ(count.Rows, c.rows) << c.name;
        EXPECT_EQ(count.Capped, c.capped) << c.name;
        // Widened before multiplying, so that two wrongly large counts can't overflow int and slip
        // under the bound.
        EXPECT_LE(qint64(count.Cols) * count.Rows, TRepeaterGrid::MaxCells) << c.name;
    }
    // Cells stored far apart span such grids too.
    const TRepeaterGridCount far = TRepeaterGrid::Cap(10000, 10000);
    // The columns are served first and the rows get what is left of the bound: 10000 / 10000 is 1.
    EXPECT_EQ(std::make_tuple(far.Cols, far.Rows, far.Capped), std::make_tuple(10000, 1, true));
    const TRepeaterGridCount within = TRepeaterGrid::Cap(100, 100);
    EXPECT_EQ(std::make_tuple(within.Cols, within.Rows, within.Capped), std::make_tuple(100, 100, false));
    // Row comes before column here. Column 1 starts at 2 + 1 * (40 + 10) = 52 and row 2 at 2 + 2 *
    // (30 + 5) = 72, the last argument being the inset.
    EXPECT_EQ(TRepeaterGrid::CellRect(2, 1, {40, 30}, 10, 5, 2), QRectF(52, 72, 40, 30));
    // Columns come before rows here, the reverse of CellRect. The width is 3 * 40 + 2 * 10 + 2 * 2
    // = 144 and the height 2 * 30 + 5 + 2 * 2 = 69: no gap follows the last cell, and the inset
    // counts on both sides.
    EXPECT_EQ(TRepeaterGrid::FittedSize(3, 2, {40, 30}, 10, 5, 2), QSizeF(144, 69));
}

TEST(RepeaterKind, ResizingAddsAndRemovesWholeRowsAndColumns)
{
    TKindPage page;
    TVellRepeater* repeater = NewRepeater(page);
    ASSERT_EQ(repeater->Cells().size(), 1);
    EXPECT_EQ(repeater->ItemWidth(), 40);
    // Kept from the seed cell, to be compared with the copies made by the resize.
    const QString repeatID = repeater->Cells().first()->Items().first()->RepeatID();
    EXPECT_FALSE(repeater->Cells().first()->RepeatID().isEmpty());
    EXPECT_FALSE(repeatID.isEmpty());

    // 3.5 cells wide (cell 40, gap 20) and two rows high.
    repeater->SetSize(QSizeF(3.5 * 60, 80));
    // Columns start every 60 and rows every 50. A width of 210 therefore reaches the fourth
    // column, which starts at 180, and a height of 80 reaches the second row at 50.
    EXPECT_EQ(repeater->Cols(), 4);
    EXPECT_EQ(repeater->Rows(), 2);
    ASSERT_EQ(repeater->Cells().size(), 8);
    TVellRepeaterItem* last = repeater->CellAt(1, 3);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->BoundsRect(), QRectF(180, 50, 40, 30));
    // Every cell is a copy of the seed: same repeat IDs, IDs of its own.
    QSet<QString> ids;
    for (TVellRepeaterItem* cell : repeater->Cells()) {
        ASSERT_EQ(cell->Items().size(), 2);
        EXPECT_EQ(cell->Items().first()->RepeatID(), repeatID);
        // One button per cell goes into the set, so eight entries mean that no copy shares its ID
        // with another.
        ids.insert(cell->Items().first()->ID());
    }
    EXPECT_EQ(ids.size(), 8);
    // A cut-off column is made whole before another is added.
    EXPECT_EQ(repeater->WidthWithAnotherColumn(), 220);

    // A second column would start at exactly 60, which is no longer inside the width, so one cell
    // remains.
    repeater->SetSize(QSizeF(60, 30));
    EXPECT_EQ(repeater->Cells().size(), 1);

    // As tiles this makes three columns and two rows. Switching to one row then has to drop the
    // second row's cells and shrink the height from 80 to that of one cell.
    repeater->SetSize(QSizeF(160, 80));
    repeater->SetRepeatLayout(TRepeatLayout::rlHori);
    EXPECT_EQ(repeater->Rows(), 1);
    EXPECT_EQ(repeater->Height(), 30);
    for (TVellRepeaterItem* cell : repeater->Cells())
        EXPECT_EQ(cell->RowIndex(), 0);
    EXPECT_EQ(repeater->Cells().size(), 3);
}

TEST(RepeaterKind, AResizePastTheCellBoundStopsThereAndSaysSo)
{
    TKindPage page;
    TVellRepeater* repeater = NewRepeater(page);
    // A small bound shows the same stop as the real one, without making
    // ten thousand cells.
    repeater->SetMaxCells(12);
    QStringList notices;
    // Set before the cell and gap sizes change, so a notice sent by any of the steps below lands
    // in the list.
    repeater->OnNotice = [&](const QString& text) { notices << text; };
    TRange small(10, 10, 10000, 1);
    repeater->SetCellWidth(&small);
    repeater->SetCellHeight(&small);
    TRange none(0, 0, 1000, 1);
    repeater->SetColumnGap(&none);
    repeater->SetRowGap(&none);
    // With cells of 10 and no gaps this asks for 5 columns and 10 rows, 50 cells. The 5 columns
    // stay, and 12 / 5 leaves 2 whole rows, so the grid ends at 10 cells, not 12.
    repeater->SetSize(QSizeF(50, 100));
    EXPECT_TRUE(repeater->IsGridCapped());
    EXPECT_EQ(repeater->Cols(), 5);
    EXPECT_EQ(repeater->Rows(), 2);
    EXPECT_EQ(repeater->Cells().size(), 10);
    EXPECT_EQ(repeater->Size(), QSizeF(50, 20)) << "the resize stops at the grid's own size";
    // Comparing the whole list also demands that the notice comes exactly once.
    EXPECT_EQ(notices, QStringList{repeater->GridLimitText()});
    // Three by three is 9 cells, within the bound of 12, so the capped state has to go away again.
    repeater->SetSize(QSizeF(30, 30));
    EXPECT_FALSE(repeater->IsGridCapped());
    EXPECT_EQ(repeater->Cells().size(), 9);
}

TEST(RepeaterKind, WritesRoundedValuesAndReadsStoredOnesWithinTheirBounds)
{
    TKindPage page;
    TVellRepeater* repeater = NewRepeater(page);
    // Halves go to the even neighbour: 20.5 is written as 20, 21.5 as 22, and 22.5 below as 22 and
    // not 23. A value that rounds to the default is left out of the XML altogether.
    repeater->SetHoriGap(20.5f);
    repeater->SetVertGap(21.5f);
    pugi::xml_node element = repeater->XmlNode();
    EXPECT_EQ(Child(element, "horiGap"), "<missing>") << "20, the default";
    EXPECT_EQ(Child(element, "vertGap"), "22");
    repeater->SetHoriGap(22.5f);
    EXPECT_EQ(Child(repeater->XmlNode(), "horiGap"), "22");

    // Each row puts one stored text into an otherwise default repeater and saves it again. Unknown
    // names fall back to the default, known ones are read in any letter case shown here and
    // written in one spelling, and numbers are pulled to the nearest bound, such as -40 to 0 and 9
    // to 5.
    const struct {
        const char* name;
        const char* stored;
        const char* writtenBack;
    } cases[] = {
        {"layout", "rlSpiral", "<missing>"}, // rlTile, the default
        {"layout", "rlVert", "rlVert"},
        {"separatorDashMode", "sdSolid", "SdSolid"},
        {"separatorDashMode", "SdDot", "SdDot"},
        {"itemWidth", "2", "<missing>"}, // 10, the smallest cell
        {"horiGap", "-40", "0"},
        {"thickness", "9", "5"},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        pugi::xml_node copy = doc.append_copy(page.New("Repeater")->XmlNode());
        // Any element of that name goes first, so the appended one is the only one the reader can
        // find.
        copy.remove_child(c.name);
        copy.append_child(c.name).text().set(c.stored);
        // A new component for each case, so no value read earlier can stand in for one that was
        // not read.
        TVellComponent* read = page.New("Repeater");
        read->ComXMLToProperty(copy);
        EXPECT_EQ(Child(read->XmlNode(), c.name), c.writtenBack) << c.name << " " << c.stored;
    }
}

TEST(RepeaterKind, AStoredRepeaterOpensWithItsStoredCellsOnlyAndSavesBackUnchanged)
{
    TKindPage page;
    TVellRepeater* repeater = NewRepeater(page);
    repeater->SetSize(QSizeF(100, 80));
    ASSERT_EQ(repeater->Cells().size(), 4);
    pugi::xml_document doc;
    pugi::xml_node controls = doc.append_child("controls");
    pugi::xml_node element = controls.append_copy(repeater->XmlNode());
    // Taken before the width and height are falsified below, as the second half of the test needs
    // the true text.
    const std::string stored = XmlText(element);
    // A file claiming a repeater a million cells large.
    element.attribute("w").set_value(100000);
    // Columns every 60 and rows every 50 would make 1667 by 2000 cells at this size. Loading must
    // take the cells from the stored elements and not grow the grid to fit.
    element.attribute("h").set_value(100000);
    std::ostringstream text;
    controls.print(text, "", pugi::format_raw);
    GroupTest::TFakeGroupWorker worker;
    QList<TVellComponent*> made;
    worker.Root->CreateComItemsByXMLStr(QString::fromStdString(text.str()), made, QPointF(0, 0),
                                        TCreateComFromXMLZOrderMode::zmForceEqual, false);
    // value(0) answers a null pointer for an empty list, so a load that made nothing fails at the
    // assertion below instead of reading past the end.
    auto* loaded = dynamic_cast<TVellRepeater*>(made.value(0));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Cells().size(), 4);
    EXPECT_EQ(loaded->Cols(), 2);
    EXPECT_EQ(loaded->Rows(), 2);

    // A worker of its own, as this text holds the same control IDs as the one loaded above.
    GroupTest::TFakeGroupWorker other;
    QList<TVellComponent*> again;
    other.Root->CreateComItemsByXMLStr(QStringLiteral("<controls>%1</controls>").arg(QString::fromStdString(stored)),
                                       again, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual, false);
    ASSERT_EQ(again.size(), 1);
    // Compares the whole text, so a value that is added, dropped or reordered by loading shows up
    // as well.
    EXPECT_EQ(XmlText(again.first()->XmlNode()), stored);
}

// A stored repeater of one row whose cells stand at (0, 0), twice, and at
// (9999, 9999): the second cell of one place is a leftover, and the grid the
// far cell spans is far beyond the bound, so switching to tiles stops at the
// bound and says so, as a resize does.
TEST(RepeaterKind, StoredCellsFarApartSwitchToTilesOnlyUpToTheCellBound)
{
    TKindPage page;
    TVellRepeater* repeater = NewRepeater(page);
    repeater->SetRepeatLayout(TRepeatLayout::rlHori);
    pugi::xml_document doc;
    pugi::xml_node controls = doc.append_child("controls");
    pugi::xml_node element = controls.append_copy(repeater->XmlNode());
    pugi::xml_node children = element.child("groupChildrenDescriptors");
    const pugi::xml_node first = children.child("control");
    ASSERT_TRUE(first);
    // With the original cell this makes three: two at (0, 0) and one at (9999, 9999). The place
    // also serves as control ID, which keeps the two copies apart from each other.
    for (const char* place : {"0", "9999"}) {
        pugi::xml_node cell = children.append_copy(first);
        cell.attribute("controlID").set_value(place);
        // The copied cell may lack either element, so an existing one is reused and a missing one
        // is added. Appending blindly could leave two of the same name.
        for (const char* name : {"row", "col"})
            (cell.child(name) ? cell.child(name) : cell.append_child(name)).text().set(place);
    }
    std::ostringstream text;
    controls.print(text, "", pugi::format_raw);
    GroupTest::TFakeGroupWorker worker;
    QList<TVellComponent*> made;
    worker.Root->CreateComItemsByXMLStr(QString::fromStdString(text.str()), made, QPointF(0, 0),
                                        TCreateComFromXMLZOrderMode::zmForceEqual, false);
    auto* loaded = dynamic_cast<TVellRepeater*>(made.value(0));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->Cells().size(), 2) << "the second cell at (0, 0) is dropped";
    for (int i = 0; i < loaded->Items().size(); ++i)
        EXPECT_EQ(loaded->Items()[i]->ZOrder(), i) << "the cells are renumbered once the leftover is gone";

    // A small bound shows the stop without making ten thousand cells.
    loaded->SetMaxCells(12);
    QStringList notices;
    loaded->OnNotice = [&](const QString& notice) { notices << notice; };
    // Holding the cell at (9999, 9999) would take 10000 rows and 10000 columns. The checks below
    // ask that the result stays within 12 cells, but not how many of them are columns.
    loaded->SetRepeatLayout(TRepeatLayout::rlTile);
    EXPECT_TRUE(loaded->IsGridCapped());
    EXPECT_LE(loaded->Cells().size(), 12);
    EXPECT_LE(qint64(loaded->Cols()) * loaded->Rows(), 12);
    EXPECT_EQ(notices, QStringList{loaded->GridLimitText()});
    EXPECT_EQ(loaded->Size(), loaded->FittedSize()) << "the repeater shows the grid it holds";
}

TEST(RepeaterKind, OnlyComponentsThatFitInACellMayBeInserted)
{
    EXPECT_FALSE(TVellRepeater::ValidateInsertComType("StackPanel"));
    EXPECT_TRUE(TVellRepeater::ValidateInsertComType("Button"));
    const auto control = [](const char* type, const QString& children = QString()) {
        return QStringLiteral("<control controlTypeID=\"%1\">%2</control>").arg(QLatin1String(type), children);
    };
    // Wraps a component that is allowed by itself in 1100 elements, to go beyond the nesting
    // limit.
    QString deep = control("Button");
    for (int i = 0; i < 1100; ++i)
        deep = QStringLiteral("<g>%1</g>").arg(deep);
    // The type is checked at any depth, so a repeater hidden in a group is refused like one at the
    // top. Text that parses but holds no component is refused too, as there would be nothing to
    // insert.
    const struct {
        const char* name;
        QString xml;
        bool accepted;
    } cases[] = {
        {"plain components", "<controls>" + control("Button") + control("Label") + "</controls>", true},
        {"a repeater deep inside a group", "<controls>" +
                                               control("__group__", "<groupChildrenDescriptors>" +
                                                                        control("Repeater") +
                                                                        "</groupChildrenDescriptors>") +
                                               "</controls>",
         false},
        {"no component", "<controls/>", false},
        {"text that does not parse", "<controls><control", false},
        {"nesting beyond the limit", deep, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TVellRepeater::ValidateInsertXML(c.xml), c.accepted) << c.name;
}

TEST(RepeaterKind, DetachingKeepsOneSourceAndReattachingCopiesIt)
{
    TKindPage page;
    TVellRepeater* repeater = NewRepeater(page);
    repeater->SetSize(QSizeF(100, 30));
    ASSERT_EQ(repeater->Cells().size(), 2);
    TVellRepeaterItem* first = repeater->CellAt(0, 0);
    TVellRepeaterItem* second = repeater->CellAt(0, 1);
    second->SetIsDetached(true);
    EXPECT_TRUE(second->IsDetached());
    // Detaching this one as well would leave no attached cell to copy from, so the call has no
    // effect.
    first->SetIsDetached(true);
    EXPECT_FALSE(first->IsDetached()) << "the last attached cell stays the source";

    // Makes the detached cell differ from the source, so that reattaching has something to undo.
    second->Items().first()->SetColor(0xFF112233);
    second->SetIsDetached(false);
    EXPECT_FALSE(second->IsDetached());
    // The items are asked for again after reattaching, because the copy may have replaced the ones
    // held before.
    ASSERT_EQ(second->Items().size(), 2);
    EXPECT_EQ(second->Items().first()->Color(), first->Items().first()->Color());
}

TEST(RepeaterGaps, EdgesNearThePointerAreOfferedForDragging)
{
    TKindPage page;
    TVellRepeater* repeater = NewRepeater(page);
    // Three columns and two rows of 40 x 30 with gaps of 20.
    repeater->SetSize(QSizeF(160, 80));
    ASSERT_EQ(repeater->Cells().size(), 6);
    using M = TGaperMode;
    using D = TGaperDownMode;
    // Gaps lie at x 40 to 60 and 100 to 120, and at y 30 to 50; a point within 3 of an edge hits
    // it. The near edge of a gap sizes the cell before it, the far edge the gap itself. The rect
    // is the gap strip across the whole repeater. For a cell edge, minPos is the cell's start plus
    // the smallest size of 10: the second column starts at 60, which gives 70.
    const struct {
        const char* name;
        QPointF at;
        M mode;
        D downPos;
        QRectF rect;
        float minPos;
    } cases[] = {
        {"the end of the first cell sizes the cell", {41, 10}, M::gmHori, D::dpLeft, {40, 0, 20, 80}, 10},
        {"the start of the second cell sizes the gap", {59, 10}, M::gmHori, D::dpRight, {40, 0, 20, 80}, 10},
        {"the second column's end", {101, 70}, M::gmHori, D::dpLeft, {100, 0, 20, 80}, 70},
        {"the first row's end", {20, 31}, M::gmVert, D::dpTop, {0, 30, 160, 20}, 10},
        {"the second row's start", {150, 48}, M::gmVert, D::dpBottom, {0, 30, 160, 20}, 10},
        {"where a column and a row edge meet, the row", {41, 31}, M::gmVert, D::dpTop, {0, 30, 160, 20}, 10},
        {"inside a cell nothing", {20, 10}, M::gmNone, D::dpTop, {}, 0},
        {"the repeater's own right edge is no gap", {159, 10}, M::gmNone, D::dpTop, {}, 0},
    };
    for (const auto& c : cases) {
        const TGapHit hit = TRepeaterGaps::HitAt(*repeater, c.at, 3, repeater->Size());
        EXPECT_EQ(hit.Mode, c.mode) << c.name;
        // For a miss only the mode counts; the other columns of those rows are fillers.
        if (c.mode == M::gmNone)
            continue;
        EXPECT_EQ(hit.DownPos, c.downPos) << c.name;
        EXPECT_EQ(hit.Rect, c.rect) << c.name;
        EXPECT_EQ(hit.MinPos, c.minPos) << c.name;
        // The negative cell width or height, the same for whichever column or row was hit.
        EXPECT_EQ(hit.ReferencePoint, c.mode == M::gmHori ? -40 : -30) << c.name;
    }

    // Without a gap only the next cell's start is offered.
    TRange none(0, 0, 1000, 1);
    repeater->SetColumnGap(&none);
    // With no gap the first cell ends and the second starts at 40, so both edges are hit at once.
    // The start wins, which lets a drag open the gap again.
    const TGapHit hit = TRepeaterGaps::HitAt(*repeater, {40, 10}, 3, repeater->Size());
    EXPECT_EQ(hit.Mode, M::gmHori);
    EXPECT_EQ(hit.DownPos, D::dpRight);
    EXPECT_EQ(hit.Rect.width(), 0);

    // One column has no column edges.
    repeater->SetRepeatLayout(TRepeatLayout::rlVert);
    // The point now lies on the repeater's own right edge, which is not a gap.
    EXPECT_EQ(TRepeaterGaps::HitAt(*repeater, {40, 10}, 3, repeater->Size()).Mode, M::gmNone);
}

TEST(RepeaterGaps, ADragBecomesOneValueWithinItsBounds)
{
    TKindPage page;
    TVellRepeater* repeater = NewRepeater(page);
    using D = TGaperDownMode;
    // For a cell edge, moved is added to the current size: 40 - 25 is 15, and 40 - 35 would be 5
    // but stops at 10. For a gap, moved is the new gap itself: 25 gives 25, although the gap was
    // 20 before. It is rounded to whole units, so 7.6 gives 8.
    const struct {
        const char* name;
        bool rowGap;
        D downPos;
        float moved;
        const char* prop;
        float value;
    } cases[] = {
        {"a cell edge moved left", false, D::dpLeft, -25, "CellWidth", 15},
        {"a cell never below 10", false, D::dpLeft, -35, "CellWidth", 10},
        {"a row's end moved down", true, D::dpTop, 12, "CellHeight", 42},
        {"a column gap", false, D::dpRight, 25, "ColumnGap", 25},
        {"a row gap in whole units", true, D::dpBottom, 7.6f, "RowGap", 8},
        {"a gap never below 0", true, D::dpBottom, -3, "RowGap", 0},
    };
    for (const auto& c : cases) {
        // One repeater serves all the cases, and each result is reckoned from its 40 x 30 cell.
        const TGapEdit edit = TRepeaterGaps::EditFor(*repeater, c.rowGap, c.downPos, c.moved);
        EXPECT_EQ(edit.PropName, QString::fromLatin1(c.prop)) << c.name;
        EXPECT_EQ(edit.Value, c.value) << c.name;
    }
}

TEST(RepeaterGaps, TheDetachButtonStaysOnThePressedCell)
{
    // The button is 12 wide and keeps 2 from the corner: 40 - 12 - 2 is 26. When the column is cut
    // off, the repeater's edge counts instead: 150 - 12 - 2 is 136. A cell of 8 can't hold the
    // button, so it starts 2 before the cell's right edge, at 6. A narrower parent limits it last
    // and without the margin: 140 - 12 is 128.
    const struct {
        const char* name;
        QRectF cell;
        float repeaterWidth, parentWidth;
        QPointF at;
    } cases[] = {
        {"the cell's top right corner", {0, 0, 40, 30}, 160, 160, {26, 2}},
        {"a cut-off last column keeps it inside the repeater", {120, 50, 40, 30}, 150, 150, {136, 52}},
        {"beside a cell narrower than the button", {0, 0, 8, 30}, 160, 160, {6, 2}},
        {"inside a narrower parent", {120, 0, 40, 30}, 160, 140, {128, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRepeaterGaps::DetachButtonPos(c.cell, 12, c.repeaterWidth, c.parentWidth), c.at) << c.name;
}

TEST(RepeaterKind, LooksTheSameInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered: a 3 x 2 repeater with a visible
    // border and separators whose last cell is detached, and a composite
    // combo box with its input and arrow button.
    const auto build = [](TKindPage& page) {
        QList<TVellComponent*> coms;
        TVellRepeater* repeater = NewRepeater(page);
        repeater->SetBorderVisible(true);
        repeater->SetBorderColor(0xFF1565C0);
        repeater->SetShowSeparator(true);
        // 3 * 60 - 20 is three cells of 40 with two gaps of 20 between them, and 2 * 50 - 20 is
        // two rows of 30 with one gap; the 2 on top goes with the visible border.
        repeater->SetSize(QSizeF(3 * 60 - 20 + 2, 2 * 50 - 20 + 2));
        repeater->CellAt(1, 2)->SetIsDetached(true);
        coms << repeater;
        TVellComponent* made = page.New(QStringLiteral("CompositeComboBox"));
        // The default children are created here, before DropDown() is asked for below.
        if (TVellGroup* group = AsVellGroup(made)) {
            group->CreateDefaultChildren();
            group->doAfterNewComCreated();
        }
        auto* combo = dynamic_cast<TCompositeComboBox*>(made);
        // ASSERT_TRUE can't be used here, because it returns without a value and this lambda
        // returns a list. The condition is therefore tested again before the pointer is used.
        EXPECT_TRUE(combo && combo->DropDown());
        if (combo && combo->DropDown()) {
            combo->DropDown()->SetText(QStringLiteral("Red\r\nGreen\r\nBlue"));
            combo->DropDown()->SetSelectedIndex(0);
            coms << combo;
        }
        return coms;
    };
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, build), QStringLiteral("repeaters"));
}

// An edit reaches the counterpart where the cells' orders agree and where
// one cell's order was changed on its own.
TEST(RepeaterMirror, AnEditFindsItsCounterpartWhereverItLiesInTheCell)
{
    TKindPage page;
    TVellRepeater* repeater = NewRepeater(page);
    repeater->SetSize(QSizeF(3 * 40 + 2 * 20, 30));
    ASSERT_EQ(repeater->Cells().size(), 3);
    // Puts the label before the button in the third cell. Item 1 is now the button there, so
    // finding the counterpart by position alone would change the wrong component.
    repeater->CellAt(0, 2)->MoveItem(1, 0);
    TVellComponent* label = repeater->CellAt(0, 0)->Items().at(1);
    ASSERT_EQ(label->TypeID(), "Label");
    label->SetComponentPropValue(QStringLiteral("TextSize"), 27);
    // Announces the edit after the label has its new value, so a handler that reads the label
    // finds 27 already in place.
    label->DispatchEvent(
        std::make_unique<TVellComPropertyChangeMessage>(QStringLiteral("TextSize"), 27, nullptr, false));
    // Compares two yes-or-no answers: each label must have 27 and each button must not, so an edit
    // that reaches too much fails just like one that reaches too little.
    for (TVellRepeaterItem* cell : repeater->Cells())
        for (TVellComponent* com : cell->Items())
            EXPECT_EQ(com->GetComponentPropValue("TextSize") == QVariant(27), com->TypeID() == "Label")
                    << cell->ColIndex() << " " << com->TypeID().toStdString();
}
