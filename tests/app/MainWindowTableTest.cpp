// A table on a busy page edited through its overlay as the user does it:
// header presses, the context menu, separator drags, the append buttons,
// Shift-clicks and typing into a cell, each checked on the model, seen on the
// window's picture and taken back with undo.
#include "RealWindowFixture.h"
#include "base/options/UAppRuntimeOptions.h"
#include "MainWindowProbe.h"
#include "common/TestSupport.h"
#include "common/TeamPageLock.h"

#include "model/document/UVellPageDocument.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/kinds/tables/UVellComExtsGrids.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/history/TUndoManager.h"
#include "model/history/TUndoPage.h"
#include "ui/editor/UMemoInputer.h"
#include "ui/editor/UTableEditor.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/editor/UVellTextInputer.h"
#include "app/UMainEditingTools.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <functional>


namespace {

// Thirty components of mixed kinds around a table at (120, 300).
QByteArray BusyPageWithTable(const QString& tableCells = {})
{
    // Thirty fillers stand in six columns, with three rows at y 20, 100 and 180 and two at 560 and
    // 630. Item 17 ends at y 212 and item 18 starts at 560, so the band round the table, y 300 to
    // 390, stays free for its headers and append buttons. A filler placed there could take the
    // clicks meant for them.
    const char* kinds[] = {"Button", "Label", "CheckBox", "Shape", "TextInput", "RadioButton", "Circle", "HRule"};
    QByteArray controls;
    int z = 1;
    for (int i = 0; i < 30; ++i) {
        const int x = 20 + (i % 6) * 130;
        const int y = i < 18 ? 20 + (i / 6) * 80 : 560 + ((i - 18) / 6) * 70;
        // Both "%1" markers take the first arg, so the ID and the text share the number: C7 shows
        // "Item 7".
        controls += QStringLiteral("<control controlID=\"C%1\" controlTypeID=\"%2\" x=\"%3\" y=\"%4\" w=\"110\" "
                                   "h=\"32\" zOrder=\"%5\"><text>Item %1</text></control>")
                        .arg(i)
                        .arg(QLatin1String(kinds[i % 8]))
                        .arg(x)
                        .arg(y)
                        .arg(z++)
                        .toUtf8();
    }
    // The loop leaves z at 31, so the table lies above the thirty fillers. tableCells goes in with
    // the last arg, so a percent sign in it is not taken for a marker.
    controls += QStringLiteral("<control controlID=\"T1\" controlTypeID=\"Table\" x=\"120\" y=\"300\" w=\"540\" "
                               "h=\"90\" zOrder=\"%1\"><rows><row height=\"30\"/><row height=\"30\"/>"
                               "<row height=\"30\"/></rows><cols><col width=\"180\"/><col width=\"180\"/>"
                               "<col width=\"180\"/></cols>%2</control>")
                    .arg(z)
                    .arg(tableCells)
                    .toUtf8();
    // The count of 31 is the 30 fillers plus the table. OpenBusyPage checks the same number after
    // loading, so a change to the loop must change both.
    return "<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"1024\" measureH=\"768\" defaultW=\"1024\" "
           "defaultH=\"768\"><controls controlCount=\"31\">" +
           controls + "</controls></vellup>";
}

// The tests give points in the table's own coordinates. Its columns end at 180, 360 and 540 and
// its rows at 30, 60 and 90, so (300, 45) lies in row 1, column 1, counted from 0. The headers lie
// at negative coordinates. OpenBusyPage must run before anything that calls Table().
class MainWindowTableTest : public TRealWindowTest {
protected:
    MainWindowTableTest() : TRealWindowTest(QSize(1300, 1000)) {}

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    // Looked up by ID on each call, so no pointer is kept across an undo or a delete. It needs T1
    // on the current page.
    TVellTable& Table() const
    {
        return *dynamic_cast<TVellTable*>(Worker().RootGroup()->GetComByID(QStringLiteral("T1"), true));
    }
    // Null while there is no selection frame. SelectTable asserts that the overlay is there, so
    // the tests call it before they use the overlay's rectangles.
    TTableEditor* Overlay() const
    {
        return Worker().SelectionFrame() ? Worker().SelectionFrame()->TableEditor() : nullptr;
    }
    // Makes a new project, fills a page named "Orders" from the XML in memory, and only then loads
    // the project into the tree and opens the page. The name matters to the test that looks for it
    // in an alert.
    void OpenBusyPage(const QString& tableCells = {})
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellPage* page = document.AddPage(document.MainModule(), QStringLiteral("Orders"));
        QBuffer buffer;
        buffer.setData(BusyPageWithTable(tableCells));
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        Tree()->LoadProject(true);
        Tree()->OpenPage(page);
        // A failed ASSERT leaves only this helper; the calling test goes on unless it wraps the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(31, Worker().RootGroup()->Items().size());
    }
    // A point of the table (its local coordinates) in the host's pixels.
    QPoint At(QPointF local) const { return Table().LocalToScreen(local).toPoint() - Host().mapToGlobal(QPoint()); }
    void Press(QPointF local, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(&Host(), button, mods, At(local));
    }
    void Release(QPointF local, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseRelease(&Host(), button, mods, At(local));
    }
    // Sends a move with the given buttons held. The default is a drag with the left button; pass
    // Qt::NoButton to hover. The event's own button is NoButton either way, since a move changes
    // no button.
    void MoveTo(QPointF local, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        const QPoint p = At(local);
        QMouseEvent move(QEvent::MouseMove, p, Host().mapToGlobal(p), Qt::NoButton, buttons, {});
        QApplication::sendEvent(&Host(), &move);
    }
    void Click(QPointF local, Qt::KeyboardModifiers mods = {})
    {
        Press(local, Qt::LeftButton, mods);
        Release(local, Qt::LeftButton, mods);
    }
    // Clicks the middle cell, row 1 and column 1, and stops the helper if the overlay does not
    // appear.
    void SelectTable()
    {
        Click({300, 45});
        ASSERT_TRUE(Overlay() && Overlay()->Visible()) << "the overlay shows over the selected table";
    }
    // Triggering a disabled action does nothing, so the check comes first and shows an empty
    // history as a failure here rather than as a wrong table later.
    void Undo()
    {
        ASSERT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
        window->Action(QStringLiteral("Act_Undo"))->trigger();
    }
    // Reads one pixel of a fresh picture of the whole window. The point is worked out in logical
    // units and then multiplied by the picture's pixel ratio, so it also fits a high-density
    // screen. The alpha is forced to 0xFF because qRgb yields opaque colours and the tests compare
    // with those.
    QRgb WindowPixel(QPointF local) const
    {
        const QImage image = window->grab().toImage();
        const QPoint p = Table().LocalToScreen(local).toPoint() - window->mapToGlobal(QPoint());
        return image.pixel(p * image.devicePixelRatio()) | 0xFF000000;
    }
};

} // namespace

TEST_F(MainWindowTableTest, HeadersSelectAndTheAppendButtonsAddRowsAndColumns)
{
    OpenBusyPage();
    SelectTable();
    const QString original = Table().TableContent();

    Click(Overlay()->RowItemRect(1).center());
    EXPECT_EQ(QList<int>({1}), Table().SelectedRowIndexes());
    // The sample lies 3 units in from the header's corner, clear of its border and of the label in
    // the middle.
    EXPECT_EQ(qRgb(0xB7, 0xEB, 0xF0), WindowPixel(Overlay()->RowItemRect(1).topLeft() + QPointF(3, 3)))
        << "the row header shows the selection";
    // Shift finds a row selected here and no column, so it has no column range to extend: only
    // column 2 is expected.
    Click(Overlay()->ColItemRect(2).center(), Qt::ShiftModifier);
    EXPECT_EQ(QList<int>({2}), Table().SelectedColIndexes());

    // The new row is 30 high, so the height goes from 90 to 120; the new column is 180 wide, so
    // the width goes from 540 to 720.
    Click(Overlay()->AppendRowBtnRect().center());
    EXPECT_EQ(4, Table().RowHeights().size());
    EXPECT_EQ(120, Table().Height());
    Click(Overlay()->AppendColBtnRect().center());
    EXPECT_EQ(4, Table().ColumnWidths().size());
    EXPECT_EQ(720, Table().Width());

    // The undos run backwards: the first removes the column, the second the row.
    Undo();
    EXPECT_EQ(3, Table().ColumnWidths().size());
    Undo();
    EXPECT_EQ(original, Table().TableContent()) << "each append is one step, undone exactly";
    EXPECT_EQ(QSizeF(540, 90), Table().Size());
}

// A page that may not be edited now refuses the overlay's edits before the
// table changes: the table and the history stay as they were.
TEST_F(MainWindowTableTest, ARefusedPageKeepsTheTableAsItWasWhenTheOverlayIsUsed)
{
    OpenBusyPage();
    SelectTable();
    const QString content = Table().TableContent();
    // Counted after the table is selected, so that only the clicks on the append buttons could
    // change it.
    const int steps = Worker().UndoManager()->CurrentPage()->CommandCount();
    // Refuse(true) starts the refusal and Refuse(false) ends it; Name tells in a failure message
    // which one was active.
    struct TRefusal {
        const char* Name;
        std::function<void(bool)> Refuse;
    };
    TestSupport::TTeamPageLock team(*Worker().CurrentPage(), false);
    const TRefusal refusals[] = {
        {"PageLocked", [&team](bool on) { team.Set(on); }},
        {"Exporting", [](bool on) { TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, on); }},
    };
    for (const TRefusal& refusal : refusals) {
        SCOPED_TRACE(refusal.Name);
        // A team page another member takes keeps nothing selected.
        if (!Overlay() || !Overlay()->Visible())
            ASSERT_NO_FATAL_FAILURE(SelectTable());
        // The refusal starts only once the overlay is up, because the clicks take their points
        // from its button rectangles. It ends before the checks, so one case does not leak into
        // the next.
        refusal.Refuse(true);
        Click(Overlay()->AppendRowBtnRect().center());
        Click(Overlay()->AppendColBtnRect().center());
        refusal.Refuse(false);
        EXPECT_EQ(content, Table().TableContent());
        EXPECT_EQ(QSizeF(540, 90), Table().Size());
        EXPECT_EQ(steps, Worker().UndoManager()->CurrentPage()->CommandCount());
    }
}

TEST_F(MainWindowTableTest, RightClickMenuInsertsAboveAndDeletes)
{
    OpenBusyPage();
    SelectTable();
    // Puts a text into row 1, column 1 as a marker that shows where the row goes. The content is
    // kept after this, so one undo must bring back the table with the text in it.
    Table().SelectCell(300, 45, TTableSelectMode::tsmNormal);
    Table().SetText(QStringLiteral("second"));
    const QString before = Table().TableContent();

    const QPointF header = Overlay()->RowItemRect(1).center();
    Press(header, Qt::RightButton);
    Release(header, Qt::RightButton);
    EXPECT_EQ(QList<int>({1}), Table().SelectedRowIndexes()) << "the right-clicked row is selected";
    QMenu* menu = Overlay()->ContextMenu();
    ASSERT_TRUE(menu && menu->isVisible());
    QStringList texts;
    // Separators are left out, so the list compares the commands and their order only.
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_EQ(QStringList({"Insert row above", "Insert row below", "Insert 3 rows above", "Insert 3 rows below",
                           "Delete"}),
              texts);
    // The first action is "Insert row above", applied to row 1. The marked row moves down to row
    // 2, which is why the text is then looked for at (2, 1). The menu is hidden by hand because
    // triggering an action from code does not close it.
    menu->actions().first()->trigger();
    menu->hide();
    ASSERT_EQ(4, Table().RowHeights().size());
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
    const int steps = Worker().UndoManager()->CurrentPage()->CommandCount();

    // Row 1's separator dragged up past the minimum: the row keeps the last
    // size it was dragged to that was above 20.
    const QPointF rowSep(Overlay()->RowItemRect(0).center().x(), 30);
    Press(rowSep);
    MoveTo(rowSep + QPointF(0, -5));
    MoveTo(rowSep + QPointF(0, -25));
    Release(rowSep + QPointF(0, -25));
    // The first move gives 30 - 5 = 25, which is accepted. The second would give 30 - 25 = 5,
    // below the minimum, so 25 stays.
    EXPECT_EQ(25, Table().RowHeights()[0]) << "the last accepted size";

    // A release within one unit of the press changes nothing.
    const QPointF colSep(180, Overlay()->ColItemRect(0).center().y());
    Press(colSep);
    MoveTo(colSep + QPointF(1, 0));
    Release(colSep + QPointF(1, 0));
    EXPECT_EQ(QList<float>({180, 180, 180}), Table().ColumnWidths());
    // Only the row drag has been recorded so far; the one-unit column drag adds no step.
    EXPECT_EQ(steps + 1, Worker().UndoManager()->CurrentPage()->CommandCount());

    // A column separator cannot make the next column narrower than 20.
    Press(colSep);
    // The drag takes from column 1 what it gives to column 0: 100 makes 280 and 80, 160 makes 340
    // and 20. At 400 column 1 would be -220 wide, so the last accepted pair stays. The moves in
    // between matter, since they supply that pair.
    MoveTo(colSep + QPointF(100, 0));
    MoveTo(colSep + QPointF(160, 0));
    MoveTo(colSep + QPointF(400, 0));
    Release(colSep + QPointF(400, 0));
    EXPECT_EQ(QList<float>({340, 20, 180}), Table().ColumnWidths());
    // 340 + 20 + 180 is still 540: the drag shares out the width of two columns and leaves the
    // table's own width alone.
    EXPECT_EQ(540, Table().Width());

    // One undo for the column drag and one for the row drag. The release within one unit has no
    // step to undo.
    Undo();
    Undo();
    EXPECT_EQ(original, Table().TableContent());
}

TEST_F(MainWindowTableTest, ShiftClickSelectsARangeAndADoubleClickTypesIntoTheCell)
{
    OpenBusyPage();
    SelectTable();
    const QString original = Table().TableContent();
    // From row 1, column 0 to row 2, column 2: two rows of three cells make 6, and the range
    // starts at y 30 and is 60 high.
    Click({90, 45});
    Click({450, 75}, Qt::ShiftModifier);
    EXPECT_EQ(6, Table().SelectorService().SelectedCells().size());
    EXPECT_EQ(QRectF(0, 30, 540, 60), Table().SelectedRangeRect());
    // One unit below the range's top edge and in the middle of column 1, away from the vertical
    // lines.
    const QRgb outline = WindowPixel({270, 31});
    EXPECT_LT(qRed(outline) + 60, qBlue(outline)) << "the range's outline is drawn over the cells";
    EXPECT_EQ(qRgb(255, 255, 255), WindowPixel({270, 45})) << "inside it the cells stay as they are";

    // A drag across the first row selects it.
    Press({90, 15});
    MoveTo({300, 15});
    MoveTo({450, 15});
    Release({450, 15});
    // The drag ran from column 0 to column 2, so it covers the whole row and counts as a selected
    // row, not just as three cells.
    EXPECT_EQ(QList<int>({0}), Table().SelectedRowIndexes());

    Click({270, 75});
    QTest::mouseDClick(&Host(), Qt::LeftButton, {}, At({270, 75}));
    TVellTextInputer* editor = TMainWindowProbe::EditingTools(*window)->TextInputer();
    ASSERT_TRUE(editor && editor->IsOpen());
    ASSERT_TRUE(editor->IsMemoCurrent());
    QTest::keyClicks(editor->Memo(), "Total");
    // Closing with CommitResult writes the typed text into the cell; the model is read only after
    // that.
    editor->Close(TVellTextInputer::CommitResult);
    EXPECT_EQ(QStringLiteral("Total"), Table().PropertyService().MatrixMap().GetCell(2, 1)->Text);
    window->repaint();
    Undo();
    EXPECT_EQ(original, Table().TableContent());
}

// Two cells typed one after the other as a user does it: real double-clicks
// through the window, text, Return, and the double-click on the next cell.
// The editor covers exactly the cell it was opened on, at the canvas's zoom,
// so the second double-click reaches the next cell, and each text stays in
// the cell its editor was opened on.
TEST_F(MainWindowTableTest, EachCellsEditorCoversItsCellAndKeepsItsTextThere)
{
    OpenBusyPage();
    // A scale other than 1 shows an editor placed in unscaled units: a cell of 180 by 30 must be
    // covered by 270 by 45 pixels.
    const float zoom = 1.5f;
    window->WorkScrollArea()->SetScaleValue(zoom);
    QApplication::processEvents();
    SelectTable();
    // These clicks go to the window and not to the host widget, so Qt delivers each to whatever
    // lies under the point. An editor reaching over the next cell would catch the second
    // double-click, which a click sent straight to the host would not show.
    QWindow* handle = window->windowHandle();
    const auto inWindow = [this](QPointF local) {
        return Table().LocalToScreen(local).toPoint() - window->mapToGlobal(QPoint());
    };
    TVellTextInputer* editor = TMainWindowProbe::EditingTools(*window)->TextInputer();
    ASSERT_NE(editor, nullptr);
    // Both cells are in column 0, in rows 1 and 2, so the second lies directly below the first.
    const struct {
        QPointF at;
        const char* text;
    } typed[] = {{{90, 45}, "Alice"}, {{90, 75}, "Bob"}};
    for (const auto& cell : typed) {
        SCOPED_TRACE(cell.text);
        QTest::mouseClick(handle, Qt::LeftButton, {}, inWindow(cell.at));
        QTest::mouseDClick(handle, Qt::LeftButton, {}, inWindow(cell.at));
        ASSERT_TRUE(editor->IsOpen());
        // The editing rectangle is in table units. Its corner is mapped through the screen, which
        // takes in the zoom, but its size is not mapped and has to be multiplied by the zoom here.
        const QRectF area = Table().GetEditingRect();
        const QRect shown(inWindow(area.topLeft()), (area.size() * zoom).toSize());
        const QRect covered(editor->mapTo(window.get(), QPoint()), editor->size());
        // One pixel is allowed for rounding, once for the corner and once for width and height
        // together.
        EXPECT_LE((covered.topLeft() - shown.topLeft()).manhattanLength(), 1);
        EXPECT_LE(std::abs(covered.width() - shown.width()) + std::abs(covered.height() - shown.height()), 1);
        QTest::keyClicks(editor->Memo(), QString::fromLatin1(cell.text));
        QTest::keyClick(editor->Memo(), Qt::Key_Return);
    }
    // A press on the page beside the table ends the typing.
    QTest::mouseClick(handle, Qt::LeftButton, {}, inWindow({300, 130}));
    EXPECT_FALSE(editor->IsOpen());
    const auto text = [this](int row) { return Table().PropertyService().MatrixMap().GetCell(row, 0)->Text; };
    // Row 0 was not touched. Its empty text shows that "Alice" did not land a row too high.
    EXPECT_EQ(text(0), QString());
    EXPECT_EQ(text(1), QStringLiteral("Alice"));
    EXPECT_EQ(text(2), QStringLiteral("Bob"));
}

TEST_F(MainWindowTableTest, ARefusedTableIsToldToTheUserNamingThePage)
{
    // "seven" is not a number, so the cells cannot be read. The row and column sizes in the same
    // XML are sound, and the table still opens with its three rows.
    OpenBusyPage(QStringLiteral("<cells><cell rows=\"seven,7\" cols=\"0,0\"/></cells>"));
    EXPECT_FALSE(Table().TableLoadProblem().isEmpty());
    EXPECT_EQ(3, Table().RowHeights().size()) << "opens as the empty table";
    QStringList told;
    // Other alerts may be among the messages, so only those with this text are counted.
    for (const TAlertMessageRequest& message : alerts.Messages)
        if (message.Text.contains(QStringLiteral("could not be read")))
            told << message.Text;
    // Stops the test if the list is empty, because the next check reads its first entry.
    ASSERT_EQ(1, told.size()) << "one message, once the page is open";
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("Page \"Orders\":"))) << told.first().toStdString();
}

TEST_F(MainWindowTableTest, ThePointerLightsHeadersAndButtonsAndTheTriangleOpensTheMenuBelowIt)
{
    OpenBusyPage();
    SelectTable();
    const QPointF corner(3, 3);
    // No button is held, so this is hovering: row 1's header darkens while row 0's keeps the plain
    // colour.
    MoveTo(Overlay()->RowItemRect(1).center(), Qt::NoButton);
    EXPECT_EQ(qRgb(0xDD, 0xDD, 0xDD), WindowPixel(Overlay()->RowItemRect(1).topLeft() + corner));
    EXPECT_EQ(qRgb(0xEE, 0xEE, 0xEE), WindowPixel(Overlay()->RowItemRect(0).topLeft() + corner));
    MoveTo(Overlay()->GlobalBtnRect().center(), Qt::NoButton);
    EXPECT_EQ(QStringLiteral("Select all"), Overlay()->Hint());
    EXPECT_EQ(qRgb(0xEE, 0xEE, 0xEE), WindowPixel(Overlay()->RowItemRect(1).topLeft() + corner))
        << "the header is plain again once the pointer left it";
    MoveTo(Overlay()->AppendColBtnRect().center(), Qt::NoButton);
    EXPECT_EQ(QStringLiteral("Add a column"), Overlay()->Hint());
    // Read while the pointer is still over the button, as the blue lasts only as long as the
    // hover.
    const QRgb plus = WindowPixel(Overlay()->AppendColBtnRect().center());
    EXPECT_GT(qBlue(plus), qRed(plus) + 80) << "the plus turns blue under the pointer";

    // No column is selected yet, so there is no triangle.
    EXPECT_TRUE(Overlay()->ColPopupBtnRect().isEmpty());
    Click(Overlay()->ColItemRect(1).center());
    // Column 1 ends at x 360, so a square 8 wide starts at 352.
    const QRectF triangle = Overlay()->ColPopupBtnRect();
    ASSERT_EQ(QRectF(352, -16, 8, 8), triangle) << "the one selected column's bottom-right corner";
    // This samples (358, -10), in the lower right half of the square, where the triangle is dark.
    // The next check samples (353, -15), in the other half, where the selected header's colour
    // still shows.
    EXPECT_LT(qRed(WindowPixel(triangle.bottomRight() - QPointF(2, 2))), 0x80) << "the triangle is drawn";
    EXPECT_EQ(qRgb(0xB7, 0xEB, 0xF0), WindowPixel(triangle.topLeft() + QPointF(1, 1)))
        << "only the lower half of its square";

    // The point is (358, -10), on the drawn half of the square.
    Click(triangle.center() + QPointF(2, 2));
    QMenu* menu = Overlay()->ContextMenu();
    ASSERT_TRUE(menu && menu->isVisible());
    EXPECT_EQ(QStringLiteral("Insert column left"), menu->actions().first()->text());
    EXPECT_NEAR(Table().LocalToScreen(triangle.bottomLeft()).y(), menu->geometry().top(), 2) << "just below it";
    // The second action inserts to the right. The check after it sees only that there are now four
    // columns, not where the new one stands.
    menu->actions()[1]->trigger();
    menu->hide();
    EXPECT_EQ(4, Table().ColumnWidths().size()) << "inserted right of column B";
    Undo();
    EXPECT_EQ(3, Table().ColumnWidths().size());

    Click(Overlay()->ColItemRect(0).center());
    // Ctrl adds column 2 to column 0, which is already selected, so the triangle has no single
    // column to belong to.
    Click(Overlay()->ColItemRect(2).center(), Qt::ControlModifier);
    EXPECT_TRUE(Overlay()->ColPopupBtnRect().isEmpty()) << "two selected columns have no triangle";
}

TEST_F(MainWindowTableTest, AHeldSeparatorShowsItsGuideAfterAMoment)
{
    OpenBusyPage();
    SelectTable();
    const int steps = Worker().UndoManager()->CurrentPage()->CommandCount();
    const QPointF rowSep(Overlay()->RowItemRect(0).center().x(), 30);
    Press(rowSep);
    // A press alone does not show the guide yet; it appears only after the button has been held
    // for a while.
    EXPECT_FALSE(Overlay()->GuideShown());
    // The delay is the timer's; a loaded machine may deliver it late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(Overlay()->GuideShown()); }, 5000));
    // Ranges instead of one exact colour, so that smoothing at the line's edge does not fail the
    // test.
    const auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90; };
    // The line lies on the edge between two rows and may be drawn in the pixel on either side of
    // it, so both are tried.
    EXPECT_TRUE(red(WindowPixel({300, 30})) || red(WindowPixel({300, 31}))) << "the guide runs across the table";
    Release(rowSep);
    EXPECT_FALSE(Overlay()->GuideShown());
    EXPECT_EQ(steps, Worker().UndoManager()->CurrentPage()->CommandCount()) << "holding still changes nothing";
}

TEST_F(MainWindowTableTest, TheOverlayHidesWhileTheTableMovesAndFollowsIt)
{
    OpenBusyPage();
    SelectTable();
    // Two units in from the table's left edge. A drag started in the middle of a cell selects
    // cells, as the drag across the first row does in another test; from here it moves the table.
    const QPointF grip(2, 15);
    // Kept before the press, as the place from which the overlay must have moved.
    const QPointF rowBar = Overlay()->Position();
    Press(grip);
    MoveTo(grip + QPointF(20, 0));
    MoveTo(grip + QPointF(40, 0));
    EXPECT_FALSE(Overlay()->Visible()) << "hidden while the table moves";
    Release(grip + QPointF(40, 0));
    // The second move is measured from the press, not from the first move, so the shift is 40 and
    // x goes from 120 to 160.
    EXPECT_EQ(QPointF(160, 300), Table().Position());
    EXPECT_TRUE(Overlay()->Visible());
    EXPECT_EQ(rowBar + QPointF(40, 0), Overlay()->Position()) << "back over the table where it now is";
}

TEST_F(MainWindowTableTest, DeleteEmptiesTheSelectedCellsBeforeItDeletesTheTable)
{
    OpenBusyPage();
    SelectTable();
    // The text is set through the model and the selection cleared again, so the content kept below
    // has the text and the click that follows selects one cell afresh.
    Table().SelectCell(300, 45, TTableSelectMode::tsmNormal);
    Table().SetText(QStringLiteral("Total"));
    Table().ClearSelected();
    const QString before = Table().TableContent();
    window->activateWindow();
    QCoreApplication::processEvents();
    Click({300, 45});
    ASSERT_EQ(1, Table().SelectorService().SelectedCells().size());
    // With a cell selected, Delete empties that cell: its text goes and the page keeps its 31
    // components.
    QTest::keyClick(&Host(), Qt::Key_Delete);
    EXPECT_EQ(QString(), Table().PropertyService().MatrixMap().GetCell(1, 1)->Text);
    EXPECT_EQ(31, Worker().RootGroup()->Items().size()) << "the table stays";
    Undo();
    EXPECT_EQ(before, Table().TableContent()) << "one step";

    // The same key with no cell selected removes the table, so 30 remain. After this Table() has
    // nothing to find, and only the count is checked.
    Table().ClearSelected();
    QTest::keyClick(&Host(), Qt::Key_Delete);
    EXPECT_EQ(30, Worker().RootGroup()->Items().size()) << "without selected cells the table goes";
}

// The kept image tests/data/shell/table_overlay.png was rendered by this
// program and then checked by eye: the busy page's table with a blue first
// row, red dashed lines round the middle row's cells, three typed texts
// centred in their cells, the range A2:B3 selected with its outline and its
// headers lit, and the overlay's headers and append buttons round the table.
// It guards what was reviewed: a change of the drawings must be looked at
// again and the image replaced. Small differences of smoothing are tolerated.
TEST_F(MainWindowTableTest, TheTableAndItsOverlayLookAsReviewed)
{
    OpenBusyPage();
    SelectTable();
    // Selects the whole of row 0 and fills it with light blue; the colours are written as alpha,
    // red, green, blue.
    Click({90, 15});
    Click({450, 15}, Qt::ShiftModifier);
    Table().SetCellColor(0xFFD6E6FA);
    Click({90, 45});
    Click({450, 45}, Qt::ShiftModifier);
    Table().SetCellLineColor(0xFFD02020);
    Table().SetCellLineDashMode(TVellStrokeDash::SdDash);
    // The texts go into cells on the diagonal, (0, 0), (1, 1) and (2, 2), so each row and each
    // column shows one. The last is long enough to wrap.
    for (const auto& [at, text] : {std::pair{QPointF(90, 15), "Item"}, std::pair{QPointF(270, 45), "Amount due"},
                                   std::pair{QPointF(450, 75), "A longer note that wraps"}}) {
        Click(at);
        QTest::mouseDClick(&Host(), Qt::LeftButton, {}, At(at));
        TVellTextInputer* editor = TMainWindowProbe::EditingTools(*window)->TextInputer();
        ASSERT_TRUE(editor && editor->IsOpen());
        QTest::keyClicks(editor->Memo(), text);
        editor->Close(TVellTextInputer::CommitResult);
    }
    // From row 1, column 0 to row 2, column 1. This comes after the typing, because the clicks on
    // the cells change the selection.
    Click({90, 45});
    Click({270, 75}, Qt::ShiftModifier);
    window->repaint();

    const QImage image = window->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // The picture starts 40 units above and to the left of the table and is 80 larger each way, so
    // 620 by 170 units: a margin of 40 on every side for the headers and append buttons.
    const QPoint topLeft = Table().LocalToScreen({-40, -40}).toPoint() - window->mapToGlobal(QPoint());
    const QImage picture = image.copy(QRect(topLeft * ratio, QSize(540 + 80, 90 + 80) * ratio));
    // Saved before the kept image is loaded and compared, so the new picture is there to look at
    // even when the test then fails.
    TestSupport::SaveImageForReview(picture, "table_overlay");
    const QImage reviewed(TestSupport::FixturePath(QStringLiteral("../data/shell/table_overlay.png")));
    ASSERT_FALSE(reviewed.isNull()) << "the reviewed image is missing";
    EXPECT_LT(TestSupport::DifferingShare(picture, reviewed, 24), 0.002);
}
