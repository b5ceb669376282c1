// A table on a busy page edited through its overlay as the user does it:
// header presses, the context menu, separator drags, the append buttons,
// Shift-clicks and typing into a cell, each checked on the model, seen on the
// window's picture and taken back with undo.
#include "RealWindowFixture.h"

#include "PCommon/Pages/UVellPageDocument.h"
#include "components/UVellComExtsGrids.h"
#include "components/UVellRootGroup.h"
#include "editor/TUndoManager.h"
#include "editor/TUndoPage.h"
#include "editor/UMemoInputer.h"
#include "editor/UTableEditor.h"
#include "editor/UVellPageWorkScrollArea.h"
#include "editor/UVellSelectFrame.h"
#include "editor/UVellTextInputer.h"
#include "shell/UMainEditingTools.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>


namespace {

// Thirty components of mixed kinds around a table at (120, 300).
QByteArray BusyPageWithTable()
{
    const char* kinds[] = {"Button", "Label", "CheckBox", "Shape", "TextInput", "RadioButton", "Circle", "HRule"};
    QByteArray controls;
    // Counts 1 to 30 over the loop, so the table below gets 31, the highest zOrder on the page.
    int z = 1;
    for (int i = 0; i < 30; ++i) {
        // Six columns, 130 apart. The first 18 components fill rows at y 20, 100 and 180 and end
        // at 212; the other 12 lie at 560 and 630. That leaves the band around the table (300 to
        // 390) free, so a click on the table or its headers meets no neighbour.
        const int x = 20 + (i % 6) * 130;
        const int y = i < 18 ? 20 + (i / 6) * 80 : 560 + ((i - 18) / 6) * 70;
        controls += QStringLiteral("<control controlID=\"C%1\" controlTypeID=\"%2\" x=\"%3\" y=\"%4\" w=\"110\" "
                                   "h=\"32\" zOrder=\"%5\"><text>Item %1</text></control>")
                        .arg(i)
                        .arg(QLatin1String(kinds[i % 8]))
                        .arg(x)
                        .arg(y)
                        .arg(z++)
                        .toUtf8();
    }
    // The sizes must agree with each other, as the tests count on them: three rows of 30 make the
    // height of 90, three columns of 180 the width of 540. Row edges thus lie at 30 and 60, column
    // edges at 180 and 360 in the table's own coordinates.
    controls += QStringLiteral("<control controlID=\"T1\" controlTypeID=\"Table\" x=\"120\" y=\"300\" w=\"540\" "
                               "h=\"90\" zOrder=\"%1\"><rows><row height=\"30\"/><row height=\"30\"/>"
                               "<row height=\"30\"/></rows><cols><col width=\"180\"/><col width=\"180\"/>"
                               "<col width=\"180\"/></cols></control>")
                    .arg(z)
                    .toUtf8();
    // The count covers the 30 mixed components and the table.
    return "<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"1024\" measureH=\"768\" defaultW=\"1024\" "
           "defaultH=\"768\"><controls controlCount=\"31\">" +
           controls + "</controls></vellup>";
}

class MainWindowTableTest : public TRealWindowTest {
protected:
    MainWindowTableTest() : TRealWindowTest(QSize(1300, 1000)) {}

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    TVellTable& Table() const
    {
        // Looked up by its ID on each call instead of being kept. The result is dereferenced
        // unchecked, so OpenBusyPage must have run.
        return *dynamic_cast<TVellTable*>(Worker().RootGroup()->GetComByID(QStringLiteral("T1"), true));
    }
    TTableEditor* Overlay() const
    {
        // Null while nothing is selected, as the overlay is reached through the selection frame;
        // SelectTable asserts that it is there.
        return Worker().SelectionFrame() ? Worker().SelectionFrame()->TableEditor() : nullptr;
    }
    // The page gets its content before the tree loads the project and opens it, so the worker
    // shows a filled page. The closing count of 31 proves that the XML was read in full.
    void OpenBusyPage()
    {
        window->Act_ProjectNew->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellPage* page = document.AddPage(document.MainModule(), QStringLiteral("Orders"));
        QBuffer buffer;
        buffer.setData(BusyPageWithTable());
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        Tree()->LoadProject(true);
        Tree()->OpenPage(page);
        ASSERT_EQ(31, Worker().RootGroup()->Items().size());
    }
    // A point of the table (its local coordinates) in the host's pixels.
    QPoint At(QPointF local) const { return Table().LocalToScreen(local).toPoint() - Host().mapToGlobal(QPoint()); }
    // Press and Release are apart so that MoveTo calls can come between them and form a drag.
    void Press(QPointF local, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(&Host(), button, mods, At(local));
    }
    void Release(QPointF local, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseRelease(&Host(), button, mods, At(local));
    }
    void MoveTo(QPointF local, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        const QPoint p = At(local);
        // Built by hand because QTest::mouseMove takes no held buttons. A move event is caused by
        // no button, hence NoButton first, while the buttons argument tells the host that the left
        // one is still down.
        QMouseEvent move(QEvent::MouseMove, p, Host().mapToGlobal(p), Qt::NoButton, buttons, {});
        QApplication::sendEvent(&Host(), &move);
    }
    void Click(QPointF local, Qt::KeyboardModifiers mods = {})
    {
        Press(local, Qt::LeftButton, mods);
        Release(local, Qt::LeftButton, mods);
    }
    void SelectTable()
    {
        // Lies in the middle cell: column 1 spans 180 to 360, row 1 spans 30 to 60.
        Click({300, 45});
        ASSERT_TRUE(Overlay() && Overlay()->Visible()) << "the overlay shows over the selected table";
    }
    void Undo()
    {
        ASSERT_TRUE(window->Act_Undo->isEnabled());
        window->Act_Undo->trigger();
    }
    QRgb WindowPixel(QPointF local) const
    {
        const QImage image = window->grab().toImage();
        const QPoint p = Table().LocalToScreen(local).toPoint() - window->mapToGlobal(QPoint());
        // A grab is in device pixels, so the point is scaled by the image's ratio. The alpha is
        // forced to 255 because qRgb, which the tests compare with, sets it too.
        return image.pixel(p * image.devicePixelRatio()) | 0xFF000000;
    }
};

} // namespace

TEST_F(MainWindowTableTest, HeadersSelectAndTheAppendButtonsAddRowsAndColumns)
{
    OpenBusyPage();
    SelectTable();
    const QString original = Table().TableContent();

    // The overlay's rectangles are in the table's coordinates and can go straight to Click.
    // Indexes start at 0, so this is the second row.
    Click(Overlay()->RowItemRect(1).center());
    EXPECT_EQ(QList<int>({1}), Table().SelectedRowIndexes());
    EXPECT_EQ(qRgb(0xB7, 0xEB, 0xF0), WindowPixel(Overlay()->RowItemRect(1).topLeft() + QPointF(3, 3)))
        << "the row header shows the selection";
    Click(Overlay()->ColItemRect(2).center(), Qt::ShiftModifier);
    EXPECT_EQ(QList<int>({2}), Table().SelectedColIndexes());

    // One more row of 30 takes the height from 90 to 120; the new column of 180 below takes the
    // width from 540 to 720.
    Click(Overlay()->AppendRowBtnRect().center());
    EXPECT_EQ(4, Table().RowHeights().size());
    EXPECT_EQ(120, Table().Height());
    Click(Overlay()->AppendColBtnRect().center());
    EXPECT_EQ(4, Table().ColumnWidths().size());
    EXPECT_EQ(720, Table().Width());

    // Undo runs backwards: the column, appended last, goes first, and the row second.
    Undo();
    EXPECT_EQ(3, Table().ColumnWidths().size());
    Undo();
    EXPECT_EQ(original, Table().TableContent()) << "each append is one step, undone exactly";
    EXPECT_EQ(QSizeF(540, 90), Table().Size());
}

TEST_F(MainWindowTableTest, RightClickMenuInsertsAboveAndDeletes)
{
    OpenBusyPage();
    SelectTable();
    // The point picks row 1, column 1, so the text marks the row that the insertion has to push
    // down.
    Table().SelectCell(300, 45, TTableSelectMode::tsmNormal);
    Table().SetText(QStringLiteral("second"));
    // Read after the text is set, so that a single undo must take back the insertion and leave the
    // text.
    const QString before = Table().TableContent();

    const QPointF header = Overlay()->RowItemRect(1).center();
    Press(header, Qt::RightButton);
    Release(header, Qt::RightButton);
    EXPECT_EQ(QList<int>({1}), Table().SelectedRowIndexes()) << "the right-clicked row is selected";
    QMenu* menu = Overlay()->ContextMenu();
    ASSERT_TRUE(menu && menu->isVisible());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_EQ(QStringList({"Insert row above", "Insert row below", "Insert 3 rows above", "Insert 3 rows below",
                           "Delete"}),
              texts);
    // Triggering an action from code does not close its popup, so the menu is hidden by hand.
    menu->actions().first()->trigger();
    menu->hide();
    ASSERT_EQ(4, Table().RowHeights().size());
    // GetCell takes the row first: the marked cell moved from row 1 to row 2 and stayed in column
    // 1.
    EXPECT_EQ(QStringLiteral("second"), Table().PropertyService().MatrixMap().GetCell(2, 1)->Text);
    EXPECT_TRUE(Table().SelectedRowIndexes().isEmpty());

    Undo();
    EXPECT_EQ(before, Table().TableContent());
}

TEST_F(MainWindowTableTest, SeparatorDragsStopAtTheMinimumAndSmallReleasesRecordNothing)
{
    OpenBusyPage();
    SelectTable();
    const QString original = Table().TableContent();
    // A baseline, since only the difference counts: the row drag must add one command and the tiny
    // column move none.
    const int steps = Worker().UndoManager()->CurrentPage()->CommandCount();

    // Row 1's separator dragged up past the minimum: the row keeps the last
    // size it was dragged to that was above 20.
    const QPointF rowSep(Overlay()->RowItemRect(0).center().x(), 30);
    // Row 0 ends at y 30. Five up gives a height of 25, which is taken; twenty-five up would give
    // 5, which is refused, so 25 stays.
    Press(rowSep);
    MoveTo(rowSep + QPointF(0, -5));
    MoveTo(rowSep + QPointF(0, -25));
    Release(rowSep + QPointF(0, -25));
    EXPECT_EQ(25, Table().RowHeights()[0]) << "the last accepted size";

    // A release within one unit of the press changes nothing.
    const QPointF colSep(180, Overlay()->ColItemRect(0).center().y());
    Press(colSep);
    MoveTo(colSep + QPointF(1, 0));
    Release(colSep + QPointF(1, 0));
    EXPECT_EQ(QList<float>({180, 180, 180}), Table().ColumnWidths());
    EXPECT_EQ(steps + 1, Worker().UndoManager()->CurrentPage()->CommandCount());

    // A column separator cannot make the next column narrower than 20.
    Press(colSep);
    // Offsets count from the press and move width between the two neighbours: 100 gives 280 and
    // 80, 160 gives 340 and exactly 20, still allowed. 400 would leave the second column at -220
    // and is refused. The total stays 540.
    MoveTo(colSep + QPointF(100, 0));
    MoveTo(colSep + QPointF(160, 0));
    MoveTo(colSep + QPointF(400, 0));
    Release(colSep + QPointF(400, 0));
    EXPECT_EQ(QList<float>({340, 20, 180}), Table().ColumnWidths());
    EXPECT_EQ(540, Table().Width());

    // One undo for the column drag, however many moves it had, and one for the row drag.
    Undo();
    Undo();
    EXPECT_EQ(original, Table().TableContent());
}

TEST_F(MainWindowTableTest, ShiftClickSelectsARangeAndADoubleClickTypesIntoTheCell)
{
    OpenBusyPage();
    SelectTable();
    const QString original = Table().TableContent();
    // From row 1, column 0 to row 2, column 2: two rows of three cells make six, and the range
    // starts at y 30 and is 60 high.
    Click({90, 45});
    Click({450, 75}, Qt::ShiftModifier);
    EXPECT_EQ(6, Table().SelectorService().SelectedCells().size());
    EXPECT_EQ(QRectF(0, 30, 540, 60), Table().SelectedRangeRect());
    // One unit below the range's top edge, in the middle of column 1. The test asks for clearly
    // more blue than red, not for an exact colour, which smoothing could change.
    const QRgb outline = WindowPixel({270, 31});
    EXPECT_LT(qRed(outline) + 60, qBlue(outline)) << "the range's outline is drawn over the cells";
    EXPECT_EQ(qRgb(255, 255, 255), WindowPixel({270, 45})) << "inside it the cells stay as they are";

    // A drag across the first row selects it.
    Press({90, 15});
    // The drag passes through all three columns of row 0, and a row covered from end to end counts
    // as a selected row.
    MoveTo({300, 15});
    MoveTo({450, 15});
    Release({450, 15});
    EXPECT_EQ(QList<int>({0}), Table().SelectedRowIndexes());

    Click({270, 75});
    QTest::mouseDClick(&Host(), Qt::LeftButton, {}, At({270, 75}));
    TVellTextInputer* editor = window->EditingTools()->TextInputer();
    ASSERT_TRUE(editor && editor->IsOpen());
    ASSERT_TRUE(editor->IsMemoCurrent());
    QTest::keyClicks(editor->Memo(), "Total");
    // CommitResult is what writes the typed text to the model; the cell is read only after it.
    editor->Close(TVellTextInputer::CommitResult);
    EXPECT_EQ(QStringLiteral("Total"), Table().PropertyService().MatrixMap().GetCell(2, 1)->Text);
    // Draws at once instead of waiting for the event loop, so the table is painted with the new
    // text before the undo.
    window->repaint();
    // A single undo removes the whole word: the edit is one step, not one for each key.
    Undo();
    EXPECT_EQ(original, Table().TableContent());
}
