// The table's editing overlay driven as the user drives it: Qt mouse events on
// the work area's host over a page of thirty components and a table. Header
// presses select, the append buttons and the context menu insert, separators
// size with their minimum of 20, Shift-clicks select ranges; each edit is one
// undo step that gives back the page's exact XML, and the overlay shows on
// the host's picture.
#include "UndoTestHarness.h"

#include "platform/widgethost/TControlHost.h"
#include "base/texts/UMessageID.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/kinds/tables/UVellComExtsGrids.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UTableEditor.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellSelectFrame.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <sstream>

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

// Only the child elements are printed, so the node's own tag and attributes take no part in a
// comparison. The raw format adds no indentation or line breaks, which lets tests compare pages as
// plain strings.
QString TableEditorChildrenText(pugi::xml_node node)
{
    std::ostringstream out;
    for (pugi::xml_node child : node.children())
        child.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

// Thirty components of mixed kinds around a 3 x 3 table at (120, 300).
QString BusyPageWithTable()
{
    const char* kinds[] = {"Button", "Label", "CheckBox", "Shape", "TextInput", "RadioButton", "Circle", "HRule"};
    QString body;
    for (int i = 0; i < 30; ++i) {
        const int x = 20 + (i % 6) * 125;
        // The first eighteen stand in three rows of six above the table, the other twelve in two
        // rows below it. Number 17 lands at (645, 180) and ends at y 212, number 18 at (20, 460);
        // the table takes up 300 to 390, so no component covers it and clicks on it reach it.
        const int y = i < 18 ? 20 + (i / 6) * 80 : 460 + ((i - 18) / 6) * 45;
        body += Ctl(QString::fromLatin1(kinds[i % 8]), QStringLiteral("C%1").arg(i), x, y, 110, 32, i);
    }
    // The column widths add up to w and the row heights to h: 3 x 180 = 540 and 3 x 30 = 90. The
    // tests' local points rest on this grid; (300, 45) is row 1, column 1, counted from 0.
    body += QStringLiteral("<control controlID=\"T1\" controlTypeID=\"Table\" x=\"120\" y=\"300\" w=\"540\" h=\"90\" "
                           "zOrder=\"30\"><rows><row height=\"30\"/><row height=\"30\"/><row height=\"30\"/></rows>"
                           "<cols><col width=\"180\"/><col width=\"180\"/><col width=\"180\"/></cols></control>");
    return Controls(body);
}

class TableEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A text that is already there is kept; only an empty entry is filled in.
        if (MessageText(TVellMessageID::msgComInteractiveTextTable).isEmpty())
            MessageTexts[MessageIndex(TVellMessageID::msgComInteractiveTextTable)] = QStringLiteral("Row %d");
        H.Load(BusyPageWithTable());
        area.resize(1000, 800);
        area.SetWorker(&H.W);
        area.show();
        // The thirty components and the table. A failure here is fatal, so the test body does not
        // run on a half-loaded page.
        ASSERT_EQ(31, H.Root()->Items().size());
    }
    // The area is given a pointer to the harness's worker, so it lets go of it before either
    // member is destroyed.
    void TearDown() override { area.SetWorker(nullptr); }

    QWidget& Host() { return *area.Host(); }
    // Looked up by ID on every call, so tests keep no pointer to the table across an undo. T1 has
    // to exist, since the result is dereferenced unchecked.
    TVellTable& Table() { return *dynamic_cast<TVellTable*>(H.Com(QStringLiteral("T1"))); }
    TTableEditor* Overlay() { return H.W.SelectionFrame()->TableEditor(); }
    // A point of the table (its local coordinates) in the host's pixels.
    QPointF At(QPointF local) { return Table().LocalToAbsolute(local); }
    // The event is delivered before sendEvent returns, so a test can check the outcome on its next
    // line. Local and global positions come from the same point and cannot disagree.
    void Send(QEvent::Type type, QPointF local, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = {})
    {
        const QPointF p = At(local);
        QMouseEvent event(type, p, Host().mapToGlobal(p), button, buttons, mods);
        QApplication::sendEvent(&Host(), &event);
    }
    // Qt's convention for the two button arguments: a press names its button as both changed and
    // held, a release has nothing held any more, and a drag's move changes no button while the
    // left one stays down.
    void Press(QPointF local, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        Send(QEvent::MouseButtonPress, local, button, button, mods);
    }
    void MoveTo(QPointF local) { Send(QEvent::MouseMove, local, Qt::NoButton, Qt::LeftButton); }
    void Release(QPointF local, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        Send(QEvent::MouseButtonRelease, local, button, Qt::NoButton, mods);
    }
    // Points are in the table's coordinates even when they lie outside it. A point at (30, 30) on
    // the page is (-90, -270) here, and At turns it back.
    void Click(QPointF local, Qt::KeyboardModifiers mods = {})
    {
        Press(local, Qt::LeftButton, mods);
        Release(local, Qt::LeftButton, mods);
    }
    void SelectTable()
    {
        Click({300, 45});
        ASSERT_TRUE(Overlay() && Overlay()->Visible()) << "the overlay shows over the selected table";
    }
    // The live components are written to the page's data first, then that data is read. Tests take
    // this text before an edit and again after the undo.
    QString SavedPage()
    {
        H.W.Session().SavePageComsData(false);
        return TableEditorChildrenText(H.Page->PageDocument()->ControlsData());
    }
    int Steps() { return H.W.UndoManager()->CurrentPage()->Header(); }
    // The grabbed picture is in device pixels, so the point is scaled: at a ratio of 2, (10, 20)
    // is read at (20, 40). Setting the alpha bits makes the result comparable with qRgb, which is
    // opaque.
    QRgb HostPixel(QPointF local)
    {
        const QImage image = Host().grab().toImage();
        return image.pixel((At(local) * image.devicePixelRatio()).toPoint()) | 0xFF000000;
    }

    TRealHarness H;
    TVellPageWorkScrollArea area;
};

} // namespace

TEST_F(TableEditorTest, HeadersSelectAndTheAppendButtonsAddOneStepEach)
{
    SelectTable();
    const QString before = SavedPage();
    const int steps = Steps();

    Click(Overlay()->RowItemRect(1).center());
    EXPECT_EQ(QList<int>({1}), Table().SelectedRowIndexes());
    EXPECT_EQ(qRgb(0xB7, 0xEB, 0xF0), HostPixel(Overlay()->RowItemRect(1).topLeft() + QPointF(3, 3)))
        << "the row header shows the selection";
    Click(Overlay()->ColItemRect(2).center(), Qt::ShiftModifier);
    EXPECT_EQ(QList<int>({2}), Table().SelectedColIndexes());
    EXPECT_EQ(steps, Steps()) << "selecting records nothing";

    // The button's place is asked for at the moment of the click, because the table's size changes
    // with each append.
    Click(Overlay()->AppendRowBtnRect().center());
    EXPECT_EQ(4, Table().RowHeights().size());
    // The new row brings its own 30 and the table grows from 90 to 120; the old rows are not
    // squeezed. The column does the same below, 540 to 720.
    EXPECT_EQ(120, Table().Height());
    Click(Overlay()->AppendColBtnRect().center());
    EXPECT_EQ(4, Table().ColumnWidths().size());
    EXPECT_EQ(720, Table().Width());
    EXPECT_EQ(steps + 2, Steps());

    // Undo runs backwards: the column goes first, and the row only with the second call.
    H.W.UndoManager()->Undo();
    EXPECT_EQ(3, Table().ColumnWidths().size());
    H.W.UndoManager()->Undo();
    EXPECT_EQ(before.toStdString(), SavedPage().toStdString()) << "undo gives back the exact page";
}

TEST_F(TableEditorTest, RightClickMenuInsertsAboveTheClickedRow)
{
    SelectTable();
    Table().SelectCell(300, 45, TTableSelectMode::tsmNormal);
    Table().SetText(QStringLiteral("second"));
    // Taken after the text was set, so the single undo at the end has to remove the inserted row
    // and still keep the word.
    const QString before = SavedPage();

    const QPointF header = Overlay()->RowItemRect(1).center();
    Press(header, Qt::RightButton);
    Release(header, Qt::RightButton);
    EXPECT_EQ(QList<int>({1}), Table().SelectedRowIndexes()) << "the right-clicked row is selected";
    QMenu* menu = Overlay()->ContextMenu();
    ASSERT_TRUE(menu);
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_EQ(QStringList({"Insert row above", "Insert row below", "Insert 3 rows above", "Insert 3 rows below",
                           "Delete"}),
              texts);
    menu->actions().first()->trigger();
    // Triggering an action from code does not close the menu as a click would, so it is hidden by
    // hand.
    menu->hide();
    ASSERT_EQ(4, Table().RowHeights().size());
    // GetCell takes the row first. The text sat in row 1, column 1, and the row inserted above
    // pushed it to row 2.
    EXPECT_EQ(QStringLiteral("second"), Table().PropertyService().MatrixMap().GetCell(2, 1)->Text);
    EXPECT_TRUE(Table().SelectedRowIndexes().isEmpty()) << "nothing selected names a moved row";

    H.W.UndoManager()->Undo();
    EXPECT_EQ(before.toStdString(), SavedPage().toStdString());
}

TEST_F(TableEditorTest, SeparatorDragsKeepTheirMinimumAndSmallReleasesRecordNothing)
{
    SelectTable();
    const QString before = SavedPage();
    const int steps = Steps();

    // Row 1's separator dragged up past the minimum: the row keeps the last
    // size above 20 that it was dragged to.
    const QPointF rowSep(Overlay()->RowItemRect(0).center().x(), 30);
    Press(rowSep);
    // Five up makes the row 30 - 5 = 25, which is accepted. Twenty-five up would make it 5, below
    // the minimum, so that move is passed over and 25 stays; the size is not pulled to 20.
    MoveTo(rowSep + QPointF(0, -5));
    MoveTo(rowSep + QPointF(0, -25));
    Release(rowSep + QPointF(0, -25));
    EXPECT_EQ(25, Table().RowHeights()[0]);
    EXPECT_EQ(steps + 1, Steps());

    // A release within one unit of the press changes nothing.
    const QPointF colSep(180, Overlay()->ColItemRect(0).center().y());
    Press(colSep);
    MoveTo(colSep + QPointF(1, 0));
    Release(colSep + QPointF(1, 0));
    EXPECT_EQ(QList<float>({180, 180, 180}), Table().ColumnWidths());
    EXPECT_EQ(steps + 1, Steps());

    // A column separator cannot make the next column narrower than 20.
    Press(colSep);
    // The two columns beside the separator share 360. At +100 they are 280 and 80, at +160 they
    // are 340 and 20, so exactly 20 is still allowed; +400 would leave the second one negative and
    // changes nothing.
    MoveTo(colSep + QPointF(100, 0));
    MoveTo(colSep + QPointF(160, 0));
    MoveTo(colSep + QPointF(400, 0));
    Release(colSep + QPointF(400, 0));
    EXPECT_EQ(QList<float>({340, 20, 180}), Table().ColumnWidths());
    // Width only passes from one neighbour to the other, so the table keeps its total.
    EXPECT_EQ(540, Table().Width());

    H.W.UndoManager()->Undo();
    H.W.UndoManager()->Undo();
    EXPECT_EQ(before.toStdString(), SavedPage().toStdString());
}

TEST_F(TableEditorTest, ShiftClicksAndDragsSelectAndTheOutlineShows)
{
    SelectTable();
    Click({90, 45});
    EXPECT_EQ(Table().PropertyService().MatrixMap().GetCell(1, 0), Table().GetEditingCell());
    Click({450, 75}, Qt::ShiftModifier);
    // The range runs from row 1, column 0 to row 2, column 2: two rows of three cells, 540 wide
    // and 60 high from y 30.
    EXPECT_EQ(6, Table().SelectorService().SelectedCells().size());
    EXPECT_EQ(QRectF(0, 30, 540, 60), Table().SelectedRangeRect());
    // One unit below the range's top edge. The check asks for clearly more blue than red, not an
    // exact colour.
    const QRgb outline = HostPixel({270, 31});
    EXPECT_LT(qRed(outline) + 60, qBlue(outline)) << "the range's outline is drawn over the cells";
    EXPECT_EQ(qRgb(255, 255, 255), HostPixel({270, 45})) << "inside it the cells stay as they are";
    EXPECT_EQ(qRgb(255, 255, 255), HostPixel({100, 70})) << "the line around the bars is not closed across cells";

    Press({90, 15});
    MoveTo({300, 15});
    // The drag passes through all three columns; with every cell of the row covered, the row
    // itself counts as selected.
    MoveTo({450, 15});
    Release({450, 15});
    EXPECT_EQ(QList<int>({0}), Table().SelectedRowIndexes()) << "a drag across the first row";

    // Selecting another component hides the overlay and clears the cells.
    Click(Table().AbsoluteToLocal(H.Com(QStringLiteral("C0"))->LocalToAbsolute({10, 10})));
    EXPECT_FALSE(Overlay()->Visible());
    EXPECT_TRUE(Table().SelectorService().SelectedCells().isEmpty());
}

TEST_F(TableEditorTest, CellPropertiesFromThePanelAreOneStepThatKeepsTheWholeTable)
{
    SelectTable();
    Click({90, 45});
    Click({450, 75}, Qt::ShiftModifier);
    const QString before = SavedPage();
    const int steps = Steps();
    // The property is assigned to the table as a whole but reaches just its selected cells, rows 1
    // and 2.
    ASSERT_TRUE(H.W.AssignComPropValue({&Table()}, QStringLiteral("TextSize"), 20));
    ASSERT_TRUE(H.W.AssignComPropValue({&Table()}, QStringLiteral("CellLineVisible"), false));
    EXPECT_EQ(20, Table().PropertyService().MatrixMap().GetCell(2, 2)->FontSize);
    EXPECT_EQ(12, Table().PropertyService().MatrixMap().GetCell(0, 0)->FontSize) << "only the selected cells";
    // Row 0 is outside the selection, yet its lower line is also the upper line of the selected
    // cell beneath, so hiding one hides both.
    EXPECT_FALSE(Table().PropertyService().MatrixMap().GetCell(0, 1)->BottomBorderLine()->IsShow)
        << "the line shared with the cell above";
    EXPECT_EQ(steps + 2, Steps());

    // Another selection by the time of the undo: the steps still give back
    // every cell as it was.
    Click({90, 15});
    H.W.UndoManager()->Undo();
    H.W.UndoManager()->Undo();
    EXPECT_EQ(before.toStdString(), SavedPage().toStdString());
}
