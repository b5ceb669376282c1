// A selection on a busy page turned into a repeater from the canvas's
// context menu in the real window: the page looks as before, the repeater
// grows through the property assignment, and each step is one undo.
#include "KindPageWindowTest.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/components/kinds/containers/UVellPopupPanels.h"
#include "model/components/kinds/shapes/UVellComExtsConnectors.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/containers/UVellRepeaterStructure.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/core/UVellTextComponent.h"
#include "common/AssistToolbarItems.h"
#include "ui/editor/UAssistToolbar.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UProjectManager.h"
#include "base/utils/UDialogTypes.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "platform/widgethost/TControlHost.h"
#include "platform/rtl/TScheduler.h"
#include "model/history/TUndoManager.h"
#include "model/history/TUndoPage.h"
#include "ui/editor/UVellGaper.h"
#include "ui/editor/UFormatPainterLayer.h"
#include "base/options/UAppFolders.h"
#include "ui/editor/FrameAutoFitImage.h"
#include "common/FindWidget.h"
#include "ui/editor/FrameAutoFitSetting.h"
#include "ui/editor/UAutoFitCategoryItem.h"
#include "ui/editor/UAutoFitCategorys.h"
#include "ui/editor/UAutoFitManager.h"
#include "app/UMainEditingTools.h"
#include "model/components/kinds/containers/UVellRepeaterPaste.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellRepeaterAids.h"
#include "ui/editor/UVellRepeaterButtons.h"
#include "ui/editor/UVellRepeaterHander.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "MainWindowProbe.h"
#include "ReviewedImage.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTabBar>
#include <QToolButton>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

class MainWindowRepeaterTest : public TKindPageWindowTest {
protected:
    MainWindowRepeaterTest() : TKindPageWindowTest(QSize(1400, 1000), QSize(900, 700)) {}
    void Select(const QList<TVellComponent*>& coms)
    {
        Root().SelNone(false);
        for (TVellComponent* com : coms)
            Root().AddComToSelItems(com);
        Root().SelCurrentItems();
        window->ActionListUpdate();
    }
    QString PageXml() const
    {
        pugi::xml_document doc;
        pugi::xml_node controls = doc.append_child("controls");
        Root().WriteChildrenXml(controls);
        std::ostringstream out;
        controls.print(out, "", pugi::format_raw);
        return QString::fromStdString(out.str());
    }
    // The canvas as the window shows it, with nothing selected.
    QImage Canvas()
    {
        Root().SelNone(true);
        QApplication::processEvents();
        QWidget* viewport = window->WorkScrollArea()->viewport();
        return viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A right click on the component, as the desktop reports it: the menu
    // the window opens runs the command the way a click on it would.
    QStringList RightClickAndChoose(TVellComponent& com, const QString& actionName)
    {
        QStringList shown;
        window->SetPopupRunner([&](QMenu& menu, const QPoint&) {
            shown << menu.objectName();
            for (QAction* action : menu.actions())
                if (action->objectName() == actionName && action->isEnabled())
                    action->trigger();
        });
        QWidget* viewport = window->WorkScrollArea()->viewport();
        const QPoint at = viewport->mapFromGlobal(com.LocalToScreen(com.LocalRect().center()).toPoint());
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &click);
        return shown;
    }

    // A 3 x 3 repeater of one button (or another kind), right of twenty
    // mixed components, selected.
    TVellRepeater* Grid(const char* kind = "Button")
    {
        FillMixedPage(20);
        TVellComponent* button = window->InsertComAtContentPoint(QString::fromLatin1(kind), QPointF(420, 20));
        EXPECT_NE(button, nullptr);
        if (!button)
            return nullptr;
        Select({button});
        RightClickAndChoose(*button, QStringLiteral("Act_TranstoRepeater"));
        auto* repeater = dynamic_cast<TVellRepeater*>(Root().GetSelOneItem());
        EXPECT_NE(repeater, nullptr);
        if (!repeater)
            return nullptr;
        const QRectF cell = repeater->BoundsRect();
        EXPECT_TRUE(Worker().AssignComPropValue({repeater}, QStringLiteral("Width"),
                                                3 * (cell.width() + repeater->HoriGap()) - repeater->HoriGap()));
        EXPECT_TRUE(Worker().AssignComPropValue({repeater}, QStringLiteral("Height"),
                                                3 * (cell.height() + repeater->VertGap()) - repeater->VertGap()));
        EXPECT_EQ(repeater->Cells().size(), 9);
        Select({repeater});
        return repeater;
    }
    // Grid() whose middle cell of the last column was detached with the
    // handle's button and given a text size of its own.
    TVellRepeater* GridWithOwnCell()
    {
        TVellRepeater* repeater = Grid();
        if (!repeater)
            return nullptr;
        TVellRepeaterItem* cell = repeater->CellAt(1, 2);
        const QPoint onCell = At(*repeater, cell->BoundsRect().center());
        MoveTo(onCell, Qt::NoButton);
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, onCell);
        EXPECT_TRUE(Aids()->Hander().DetachedButton().Visible());
        Click(Aids()->Hander().DetachedButton());
        EXPECT_TRUE(cell->IsDetached());
        EXPECT_TRUE(
            Worker().AssignComPropValue({cell->Items().first()}, QStringLiteral("TextSize"), 31, nullptr, false));
        Select({repeater});
        return repeater;
    }
    // Every cell of the grid back, the detached one with its own content.
    void ExpectWholeGrid(const QString& id)
    {
        auto* back = dynamic_cast<TVellRepeater*>(Root().GetComByID(id, true));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Cells().size(), 9);
        TVellRepeaterItem* own = back->CellAt(1, 2);
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->IsDetached());
        ASSERT_FALSE(own->Items().isEmpty());
        EXPECT_EQ(own->Items().first()->GetComponentPropValue("TextSize"), QVariant(31));
    }
    // Typed on the canvas.
    void Keys(int key, Qt::KeyboardModifiers modifiers)
    {
        Host().setFocus();
        QTest::keyClick(&Host(), Qt::Key(key), modifiers);
    }
    // A double click in the gap right of the cell opens it, as the user does.
    void OpenCell(TVellRepeater& repeater, TVellRepeaterItem& cell)
    {
        AppOption()->Worker()->IsPromptWhenRepeaterEdited = false;
        const QPoint inGap = At(repeater, cell.BoundsRect().topRight() + QPointF(repeater.HoriGap() / 2, 5));
        MoveTo(inGap, Qt::NoButton);
        QTest::mouseDClick(&Host(), Qt::LeftButton, {}, inGap);
        EXPECT_EQ(Worker().ActiveGroup(), &cell);
    }
    void SelectInCell(TVellRepeaterItem& cell, TVellComponent& com)
    {
        cell.SelNone(false);
        cell.AddComToSelItems(&com);
        cell.SelCurrentItems();
        window->ActionListUpdate();
    }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    TVellRepeaterAids* Aids() const
    {
        return Worker().SelectionFrame() ? Worker().SelectionFrame()->RepeaterAids() : nullptr;
    }
    // A local point of a control in the host's pixels.
    QPoint At(const Fmx::TControl& control, QPointF local) const
    {
        return control.LocalToScreen(local).toPoint() - Host().mapToGlobal(QPoint());
    }
    void MoveTo(QPoint p, Qt::MouseButtons buttons)
    {
        QMouseEvent move(QEvent::MouseMove, p, Host().mapToGlobal(p), Qt::NoButton, buttons, {});
        QApplication::sendEvent(&Host(), &move);
    }
    // Hover, press, drag and release, as a hand does.
    void Drag(QPoint from, QPoint to)
    {
        MoveTo(from, Qt::NoButton);
        QTest::mousePress(&Host(), Qt::LeftButton, {}, from);
        MoveTo((from + to) / 2, Qt::LeftButton);
        MoveTo(to, Qt::LeftButton);
        QTest::mouseRelease(&Host(), Qt::LeftButton, {}, to);
    }
    void Click(const Fmx::TControl& control)
    {
        const QPoint p = At(control, control.LocalRect().center());
        MoveTo(p, Qt::NoButton);
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, p);
    }
    int Steps() const { return Worker().UndoManager()->CurrentPage()->Header(); }
};

int DifferentPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                     std::abs(qBlue(p) - qBlue(q)) > 24;
        }
    return count;
}

} // namespace

TEST_F(MainWindowRepeaterTest, TheContextMenuTurnsTheSelectionIntoARepeaterAsOneStep)
{
    const QList<TVellComponent*> coms = FillMixedPage(30);
    const QImage look = Canvas();
    const QString before = PageXml();
    // A button and a label side by side in the first row.
    Select({coms[0], coms[1]});
    EXPECT_TRUE(window->Action(QStringLiteral("Act_TranstoRepeater"))->isEnabled());
    const QStringList shown = RightClickAndChoose(*coms[0], QStringLiteral("Act_TranstoRepeater"));
    EXPECT_EQ(shown, QStringList{"Pop_coms"});

    auto* repeater = dynamic_cast<TVellRepeater*>(Root().GetSelOneItem());
    ASSERT_NE(repeater, nullptr);
    EXPECT_EQ(Root().Items().size(), 29);
    ASSERT_EQ(repeater->Cells().size(), 1);
    EXPECT_EQ(repeater->Cells().first()->Items().size(), 2);
    const QString after = PageXml();
    EXPECT_LE(DifferentPixels(look, Canvas()), 40) << "the one cell shows what was there";

    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(PageXml().toStdString(), before.toStdString());
    EXPECT_LE(DifferentPixels(look, Canvas()), 40);
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    EXPECT_EQ(PageXml().toStdString(), after.toStdString());

    // A table cannot be repeated: the command is offered greyed.
    TVellComponent* table = window->InsertComAtContentPoint(QStringLiteral("Table"), QPointF(420, 520));
    ASSERT_NE(table, nullptr);
    Select({table});
    EXPECT_FALSE(window->Action(QStringLiteral("Act_TranstoRepeater"))->isEnabled());
}

TEST_F(MainWindowRepeaterTest, TheContextMenuConvertsToAPopUpPanelAndToAPictureAsOneStepEach)
{
    const QList<TVellComponent*> coms = FillMixedPage(30);
    const QString before = PageXml();
    const int steps = Steps();

    // Two components into a pop-up panel: they leave the page.
    Select({coms[0], coms[1]});
    EXPECT_TRUE(window->Action(QStringLiteral("Act_TranstoPopupPanel"))->isEnabled());
    RightClickAndChoose(*coms[0], QStringLiteral("Act_TranstoPopupPanel"));
    auto* panel = dynamic_cast<TVellPopupPanel*>(Root().GetSelOneItem());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Root().Items().size(), 29);
    EXPECT_EQ(AsVellGroup(panel->Content())->Items().size(), 2);
    EXPECT_EQ(Steps(), steps + 1);
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(PageXml().toStdString(), before.toStdString());

    // A text area without links into a picture of itself under the same ID:
    // a group holding the image, where hot spots would go.
    TVellComponent* text = coms[2];
    const QString id = text->ID();
    Select({text});
    RightClickAndChoose(*text, QStringLiteral("Act_TransToImg"));
    TVellGroup* picture = AsVellGroup(Root().GetComByID(id, false));
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(picture->Items().isEmpty());
    EXPECT_EQ(picture->Items().first()->TypeID(), "Image");
    EXPECT_EQ(Root().GetSelOneItem(), picture);
    EXPECT_EQ(Steps(), steps + 1);
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(PageXml().toStdString(), before.toStdString());
}

TEST_F(MainWindowRepeaterTest, ARepeaterGrownOnTheCanvasShowsACopyInEveryCell)
{
    // Twenty components above, the repeater below them in view.
    FillMixedPage(20);
    TVellComponent* button = window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(20, 420));
    ASSERT_NE(button, nullptr);
    Select({button});
    RightClickAndChoose(*button, QStringLiteral("Act_TranstoRepeater"));
    auto* repeater = dynamic_cast<TVellRepeater*>(Root().GetSelOneItem());
    ASSERT_NE(repeater, nullptr);
    const QRectF cell = repeater->BoundsRect();
    ASSERT_TRUE(Worker().AssignComPropValue({repeater}, QStringLiteral("Width"),
                                            3 * (cell.width() + repeater->HoriGap()) - repeater->HoriGap()));
    ASSERT_TRUE(Worker().AssignComPropValue({repeater}, QStringLiteral("Height"),
                                            3 * (cell.height() + repeater->VertGap()) - repeater->VertGap()));
    EXPECT_EQ(repeater->Cells().size(), 9);
    // Every cell shows the button: the middle of each cell is drawn alike.
    const QImage canvas = Canvas();
    QWidget* viewport = window->WorkScrollArea()->viewport();
    const auto pixelAt = [&](const TVellRepeaterItem& item) {
        const QPoint at = viewport->mapFromGlobal(repeater->LocalToScreen(item.BoundsRect().center()).toPoint());
        EXPECT_TRUE(canvas.rect().contains(at));
        return canvas.pixel(at);
    };
    const QRgb first = pixelAt(*repeater->CellAt(0, 0));
    for (TVellRepeaterItem* item : repeater->Cells())
        EXPECT_EQ(pixelAt(*item), first) << item->RowIndex() << "," << item->ColIndex();
    canvas.save(TestSupport::SandboxFolder() + QStringLiteral("/repeater_3x3.png"));

    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(repeater->Cells().size(), 3);
}

TEST_F(MainWindowRepeaterTest, TheHandleButtonsAddRowsAndColumnsAndDetachTheLastPressedCell)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    ASSERT_NE(Aids(), nullptr);
    THander& hander = Aids()->Hander();
    EXPECT_TRUE(hander.Visible());
    EXPECT_TRUE(hander.VertBtn().Visible());
    EXPECT_TRUE(hander.HorBtn().Visible());
    EXPECT_FALSE(hander.DetachedButton().Visible()) << "no cell was pressed yet";

    // A column, then a row, each one step.
    const int steps = Steps();
    Click(hander.HorBtn());
    EXPECT_EQ(repeater->Cols(), 4);
    EXPECT_EQ(Steps(), steps + 1);
    Click(hander.VertBtn());
    EXPECT_EQ(repeater->Rows(), 4);
    EXPECT_EQ(repeater->Cells().size(), 16);
    EXPECT_EQ(Steps(), steps + 2);
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(repeater->Cells().size(), 9);

    // While the mouse is held on the repeater no button shows; after the
    // release the detach button sits on the pressed cell of the last column.
    TVellRepeaterItem* pressed = repeater->CellAt(1, 2);
    ASSERT_NE(pressed, nullptr);
    const QPoint onCell = At(*repeater, pressed->BoundsRect().center());
    MoveTo(onCell, Qt::NoButton);
    QTest::mousePress(&Host(), Qt::LeftButton, {}, onCell);
    EXPECT_TRUE(pressed->IsMouseDown());
    EXPECT_FALSE(hander.VertBtn().Visible());
    EXPECT_FALSE(hander.HorBtn().Visible());
    EXPECT_FALSE(hander.DetachedButton().Visible());
    QTest::mouseRelease(&Host(), Qt::LeftButton, {}, onCell);
    TDetachedBtn& detach = hander.DetachedButton();
    ASSERT_TRUE(detach.Visible());
    EXPECT_EQ(detach.Com(), pressed);
    EXPECT_TRUE(repeater->LocalRect().contains(detach.BoundsRect())) << "it stays inside the repeater";
    EXPECT_EQ(detach.Hint(), "Separate");

    const QString attached = PageXml();
    Click(detach);
    EXPECT_TRUE(pressed->IsDetached());
    EXPECT_EQ(detach.Hint(), "Restore");
    const QString detached = PageXml();
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(PageXml().toStdString(), attached.toStdString());
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    EXPECT_EQ(PageXml().toStdString(), detached.toStdString());

    // The detached cell's own edit survives re-attaching only in the undo.
    TVellRepeaterItem* cell = repeater->CellAt(1, 2);
    ASSERT_TRUE(Worker().AssignComPropValue({cell->Items().first()}, QStringLiteral("TextSize"), 31, nullptr, false));
    const QString edited = PageXml();
    ASSERT_TRUE(detach.Visible());
    Click(detach);
    EXPECT_FALSE(cell->IsDetached());
    EXPECT_EQ(detach.Hint(), "Separate");
    EXPECT_NE(cell->Items().first()->GetComponentPropValue("TextSize"), QVariant(31));
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(PageXml().toStdString(), edited.toStdString());
    Root().SelNone(true);
    QApplication::processEvents();
    Select({repeater});
    MoveTo(onCell, Qt::NoButton);
    QTest::mouseClick(&Host(), Qt::LeftButton, {}, onCell);
    // tests/data/shell/repeater_handles.png was rendered here and checked by
    // eye before it was kept: the 3 x 3 grid of "OK" buttons right of the
    // mixed components, its frame with eight grips, the red gap guides, the
    // grey "+" tabs at its right and bottom edges, and the detached middle
    // cell of the last column with its large "OK", its blue corner and the
    // detach button at its top right.
    QWidget* viewport = window->WorkScrollArea()->viewport();
    ExpectLooksAsReviewed(viewport->grab().toImage(), "repeater_handles");
}

TEST_F(MainWindowRepeaterTest, GapsAndCellSizesAreDraggedOnTheCanvasAsOneStepEach)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    const float w = repeater->ItemWidth(), h = repeater->ItemHeight(), gap = repeater->HoriGap();
    TVellSelectFrame& frame = *Worker().SelectionFrame();

    // The start of the second column: hovering shows the sizing cursor,
    // dragging 15 to the right widens the gap.
    const QPoint gapEdge = At(*repeater, {w + gap, h / 2});
    MoveTo(gapEdge, Qt::NoButton);
    EXPECT_EQ(frame.Cursor(), Fmx::TCursor::SizeWE);
    int steps = Steps();
    QString before = PageXml();
    Drag(gapEdge, gapEdge + QPoint(15, 0));
    EXPECT_EQ(repeater->HoriGap(), gap + 15);
    EXPECT_EQ(repeater->CellAt(0, 1)->Position().x(), w + gap + 15);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_FALSE(Aids()->Gaper().Visible());
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(PageXml().toStdString(), before.toStdString());

    // A press and release on the edge without moving records nothing.
    steps = Steps();
    Drag(gapEdge, gapEdge);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(repeater->HoriGap(), gap);

    // The end of the first cell dragged far to the left stops at the
    // smallest cell.
    const QPoint cellEdge = At(*repeater, {w, h / 2});
    Drag(cellEdge, cellEdge - QPoint(int(w) + 30, 0));
    EXPECT_EQ(repeater->ItemWidth(), 10);
    EXPECT_EQ(Steps(), steps + 1);
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(repeater->ItemWidth(), w);

    // The first row's end 12 lower makes the cells 12 higher.
    const QPoint rowEnd = At(*repeater, {w / 2, h});
    MoveTo(rowEnd, Qt::NoButton);
    EXPECT_EQ(frame.Cursor(), Fmx::TCursor::SizeNS);
    before = PageXml();
    Drag(rowEnd, rowEnd + QPoint(0, 12));
    EXPECT_EQ(repeater->ItemHeight(), h + 12);
    EXPECT_EQ(repeater->Cells().size(), 9);
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(PageXml().toStdString(), before.toStdString());
}

// Zoomed in to 400%, the gap's edge is taken within the same few screen
// pixels as at 100%, not within a band grown with the page, and a drag of 60
// screen pixels widens the gap by 15.
TEST_F(MainWindowRepeaterTest, AtFourHundredPercentTheGapEdgeKeepsItsSizeOnScreen)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    const float w = repeater->ItemWidth(), h = repeater->ItemHeight(), gap = repeater->HoriGap();
    window->WorkScrollArea()->SetScaleValue(4);
    QApplication::processEvents();
    Select({repeater});
    TVellSelectFrame& frame = *Worker().SelectionFrame();
    const QPoint gapEdge = At(*repeater, {w + gap, h / 2});
    ASSERT_TRUE(window->WorkScrollArea()->viewport()->rect().contains(
        Host().mapTo(window->WorkScrollArea()->viewport(), gapEdge)));
    const struct {
        int dx;
        Fmx::TCursor cursor;
    } hovers[] = {{0, Fmx::TCursor::SizeWE}, {2, Fmx::TCursor::SizeWE}, {8, Fmx::TCursor::Default},
                  {30, Fmx::TCursor::Default}};
    for (const auto& hover : hovers) {
        MoveTo(gapEdge + QPoint(hover.dx, 0), Qt::NoButton);
        EXPECT_EQ(frame.Cursor(), hover.cursor) << hover.dx << " screen pixels right of the edge";
    }
    const int steps = Steps();
    Drag(gapEdge, gapEdge + QPoint(60, 0));
    EXPECT_EQ(repeater->HoriGap(), gap + 15);
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(MainWindowRepeaterTest, ADoubleClickInAGapOpensTheCellBeforeIt)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    TVellRepeaterItem* cell = repeater->CellAt(0, 1);
    // Just right of the cell, in the gap.
    const QPoint inGap = At(*repeater, cell->BoundsRect().topRight() + QPointF(repeater->HoriGap() / 2, 5));
    MoveTo(inGap, Qt::NoButton);
    QTest::mouseDClick(&Host(), Qt::LeftButton, {}, inGap);
    EXPECT_EQ(Worker().ActiveGroup(), cell);
}

TEST_F(MainWindowRepeaterTest, DeletingTheRepeaterLeavesItsHandleWithoutIt)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    THander& hander = Aids()->Hander();
    const QPoint rowButton = At(hander.VertBtn(), hander.VertBtn().LocalRect().center());
    ASSERT_EQ(hander.Com(), repeater);
    const QString id = repeater->ID();
    window->Action(QStringLiteral("Act_DeleteCom"))->trigger();
    ASSERT_EQ(Root().GetComByID(id, true), nullptr);
    EXPECT_EQ(hander.Com(), nullptr);
    EXPECT_EQ(Aids()->Gaper().RepeaterObj(), nullptr);
    EXPECT_FALSE(hander.VertBtn().Visible());
    const QString after = PageXml();
    QTest::mouseClick(&Host(), Qt::LeftButton, {}, rowButton);
    EXPECT_EQ(PageXml().toStdString(), after.toStdString());
}

TEST_F(MainWindowRepeaterTest, AGridPastTheBoundSaysSoInTheWindow)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    repeater->SetMaxCells(10);
    alerts.Messages.clear();
    Click(Aids()->Hander().HorBtn());
    EXPECT_LE(repeater->Cells().size(), 10) << "a fourth column would make 12 cells";
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages.first().Text, "A repeater holds at most 10 cells.");
}

// Inside a cell the user adds a component and groups the cell's content with
// the mouse and keys: every cell shows it, each step is one undo, and the
// notice on entering the repeater leaves recording on.
TEST_F(MainWindowRepeaterTest, WhatACellIsGivenAndHowItIsGroupedShowsInEveryCell)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    AppOption()->Worker()->IsPromptWhenRepeaterEdited = true;
    alerts.PromptAgainAnswers.push_back({mrOk, false});
    TVellRepeaterItem* cell = repeater->CellAt(0, 1);
    const QPoint inGap = At(*repeater, cell->BoundsRect().topRight() + QPointF(repeater->HoriGap() / 2, 5));
    MoveTo(inGap, Qt::NoButton);
    QTest::mouseDClick(&Host(), Qt::LeftButton, {}, inGap);
    ASSERT_EQ(Worker().ActiveGroup(), cell);
    ASSERT_EQ(alerts.PromptAgains.size(), 1);
    EXPECT_EQ(alerts.PromptAgains.first().Text, MessageText(TVellMessageID::msgComRepeaterEditingPrompt));
    EXPECT_FALSE(AppOption()->Worker()->IsPromptWhenRepeaterEdited) << "the box was unticked";

    const QString before = PageXml();
    const int steps = Steps();
    const QImage empty = Canvas();
    Worker().ActiveGroup()->SelNone(true);
    const QPointF inCell = Worker().Content()->AbsoluteToLocal(cell->LocalToAbsolute(QPointF(4, 4)));
    TVellComponent* shape = window->InsertComAtContentPoint(QStringLiteral("Shape"), inCell);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(Steps(), steps + 1);
    for (TVellRepeaterItem* other : repeater->Cells()) {
        ASSERT_EQ(other->Items().size(), 2) << other->RowIndex() << "," << other->ColIndex();
        EXPECT_EQ(other->Items().last()->Position(), shape->Position());
    }
    // The far corner cell, drawn by the window, shows the new shape.
    const QRect corner = QRect(At(*repeater->CellAt(2, 2), {0, 0}), repeater->CellAt(2, 2)->Size().toSize());
    const QImage added = Canvas();
    QWidget* viewport = window->WorkScrollArea()->viewport();
    const QRect inView = corner.translated(Host().mapTo(viewport, QPoint()));
    EXPECT_GT(DifferentPixels(empty.copy(inView), added.copy(inView)), 20);

    viewport->setFocus();
    QTest::keyClick(viewport, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(cell->SelItems().size(), 2);
    window->ActionListUpdate();
    QTest::keyClick(viewport, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Steps(), steps + 2);
    for (TVellRepeaterItem* other : repeater->Cells()) {
        ASSERT_EQ(other->Items().size(), 1) << other->RowIndex() << "," << other->ColIndex();
        EXPECT_EQ(AsVellGroup(other->Items().first())->Items().size(), 2);
    }

    window->Action(QStringLiteral("Act_Undo"))->trigger();
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(PageXml().toStdString(), before.toStdString());

    // Told once not to, the window no longer shows the notice.
    QTest::keyClick(viewport, Qt::Key_Escape);
    QTest::keyClick(viewport, Qt::Key_Escape);
    Select({repeater});
    MoveTo(inGap, Qt::NoButton);
    QTest::mouseDClick(&Host(), Qt::LeftButton, {}, inGap);
    EXPECT_EQ(alerts.PromptAgains.size(), 1);
}

// A component dropped into a group of a cell whose copy one other cell has
// lost cannot be repeated there: the window says so, and neither the copies
// nor the dropped component stay, nor an undo step.
TEST_F(MainWindowRepeaterTest, AnAddNotEveryCellCanTakeIsRefusedWithAMessage)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    AppOption()->Worker()->IsPromptWhenRepeaterEdited = false;
    TVellRepeaterItem* cell = repeater->CellAt(0, 1);
    Worker().EditGroup(cell, false, nullptr);
    cell->SelAll();
    cell->SelCurrentItems();
    TVellGroup* group = Worker().Group(true, QString());
    ASSERT_NE(group, nullptr);
    Worker().EditGroup(group, false, nullptr);
    ASSERT_EQ(Worker().ActiveGroup(), group);
    AsVellGroup(repeater->CellAt(2, 2)->Items().first())->SetRepeatID(QString());
    const QString before = PageXml();
    const int steps = Steps();
    alerts.Messages.clear();

    const QPointF inGroup = Worker().Content()->AbsoluteToLocal(group->LocalToAbsolute(QPointF(4, 4)));
    EXPECT_EQ(window->InsertComAtContentPoint(QStringLiteral("Shape"), inGroup), nullptr);
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages.first().Text, TRepeaterStructure::CreateFailureText());
    EXPECT_EQ(PageXml().toStdString(), before.toStdString());
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(group->Items().size(), 1);
}

// One row offers only a column more, one column only a row more; each
// click is one step.
TEST_F(MainWindowRepeaterTest, TheAppendButtonsFollowTheLayout)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    ASSERT_NE(Aids(), nullptr);
    THander& hander = Aids()->Hander();
    const struct {
        const char* name;
        TRepeatLayout layout;
        bool rowButton, columnButton;
    } cases[] = {
        {"one row", TRepeatLayout::rlHori, false, true},
        {"one column", TRepeatLayout::rlVert, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        repeater->SetRepeatLayout(c.layout);
        Root().SelNone(true);
        Select({repeater});
        QApplication::processEvents();
        EXPECT_EQ(hander.VertBtn().Visible(), c.rowButton);
        EXPECT_EQ(hander.HorBtn().Visible(), c.columnButton);
        const int steps = Steps(), cols = repeater->Cols(), rows = repeater->Rows();
        const QString before = PageXml();
        Click(c.rowButton ? hander.VertBtn() : hander.HorBtn());
        EXPECT_EQ(repeater->Cols(), cols + (c.columnButton ? 1 : 0));
        EXPECT_EQ(repeater->Rows(), rows + (c.rowButton ? 1 : 0));
        EXPECT_EQ(repeater->Cells().size(), repeater->Cols() * repeater->Rows());
        EXPECT_EQ(Steps(), steps + 1);
        window->Action(QStringLiteral("Act_Undo"))->trigger();
        EXPECT_EQ(PageXml().toStdString(), before.toStdString());
    }
}

// A 3 x 3 grid whose middle cell of the last column was detached and given
// its own text size, switched to one row from the property panel: the cells
// outside the first row go, and one Ctrl+Z brings back every cell, the
// detached one with its own content, as the page and the canvas had them.
TEST_F(MainWindowRepeaterTest, OneRowChosenInThePanelIsOneStepThatUndoBringsEveryCellBack)
{
    using UPlotvaneOptionsTypes::TVellComPropPanelType;
    AppOption()->Properties()->ComPropertiesShow = TVellComPropPanelType::PtProperty;
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    const QString id = repeater->ID();
    TVellRepeaterItem* cell = repeater->CellAt(1, 2);
    ASSERT_NE(cell, nullptr);
    const QPoint onCell = At(*repeater, cell->BoundsRect().center());
    MoveTo(onCell, Qt::NoButton);
    QTest::mouseClick(&Host(), Qt::LeftButton, {}, onCell);
    ASSERT_TRUE(Aids()->Hander().DetachedButton().Visible());
    Click(Aids()->Hander().DetachedButton());
    ASSERT_TRUE(cell->IsDetached());
    ASSERT_TRUE(Worker().AssignComPropValue({cell->Items().first()}, QStringLiteral("TextSize"), 31, nullptr, false));
    const QString before = PageXml();
    const QImage grid = Canvas();
    Select({repeater});
    QApplication::processEvents();

    TPropLayout* row = nullptr;
    for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels())
        if (!row)
            row = panel->FindRow(QStringLiteral("RepeatLayout"));
    ASSERT_NE(row, nullptr);
    auto* box = dynamic_cast<QComboBox*>(row->Editor());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->currentText(), "Tile");
    const int steps = Steps();
    // The user's choice of "Horizontal", as the list reports it.
    const int horizontal = box->findText(QStringLiteral("Horizontal"));
    ASSERT_GE(horizontal, 0);
    box->setCurrentIndex(horizontal);
    Q_EMIT box->activated(horizontal);
    QApplication::processEvents();
    ASSERT_EQ(repeater->RepeatLayout(), TRepeatLayout::rlHori);
    EXPECT_EQ(repeater->Cells().size(), 3);
    EXPECT_EQ(Steps(), steps + 1);
    const QString oneRow = PageXml();

    QWidget* viewport = window->WorkScrollArea()->viewport();
    viewport->setFocus();
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
    auto* back = dynamic_cast<TVellRepeater*>(Root().GetComByID(id, true));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->RepeatLayout(), TRepeatLayout::rlTile);
    EXPECT_EQ(back->Cells().size(), 9);
    ASSERT_NE(back->CellAt(1, 2), nullptr);
    EXPECT_TRUE(back->CellAt(1, 2)->IsDetached());
    EXPECT_EQ(back->CellAt(1, 2)->Items().first()->GetComponentPropValue("TextSize"), QVariant(31));
    EXPECT_EQ(PageXml().toStdString(), before.toStdString());
    EXPECT_LE(DifferentPixels(grid, Canvas()), 40) << "the canvas shows the grid as it was";

    window->Action(QStringLiteral("Act_Redo"))->trigger();
    EXPECT_EQ(PageXml().toStdString(), oneRow.toStdString());
}

// The grid takes one row from another repeater's style, by paste style and
// by the format painter: the cells outside the row go, and one Ctrl+Z brings
// back every cell, the detached one with its own content.
TEST_F(MainWindowRepeaterTest, AStyleThatMakesOneRowIsTakenBackWithEveryCell)
{
    TVellRepeater* grid = GridWithOwnCell();
    ASSERT_NE(grid, nullptr);
    const QString id = grid->ID();
    TVellComponent* button = window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(420, 420));
    ASSERT_NE(button, nullptr);
    Select({button});
    RightClickAndChoose(*button, QStringLiteral("Act_TranstoRepeater"));
    auto* row = dynamic_cast<TVellRepeater*>(Root().GetSelOneItem());
    ASSERT_NE(row, nullptr);
    row->SetRepeatLayout(TRepeatLayout::rlHori);
    // A point of the grid between its cells, where the repeater itself is hit.
    const QPointF gap = grid->CellAt(0, 0)->BoundsRect().bottomRight() + QPointF(grid->HoriGap(), grid->VertGap()) / 2;
    const QString before = PageXml();

    const struct {
        const char* name;
        bool painter;
    } cases[] = {{"paste style", false}, {"format painter", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TVellRepeater* target = dynamic_cast<TVellRepeater*>(Root().GetComByID(id, true));
        ASSERT_NE(target, nullptr);
        const int steps = Steps();
        if (c.painter) {
            Select({row});
            window->Action(QStringLiteral("Act_FormatPainter"))->trigger();
            TFormatPainterLayer* layer = TMainWindowProbe::EditingTools(*window)->FormatPainter();
            ASSERT_TRUE(layer->IsOpen());
            const QPoint at = Host().mapTo(window.get(), At(*target, gap));
            QTest::mouseClick(layer, Qt::LeftButton, {}, at);
            QTest::keyClick(layer, Qt::Key_Escape);
            ASSERT_FALSE(layer->IsOpen());
        } else {
            Select({row});
            Keys(Qt::Key_C, Qt::ControlModifier);
            Select({target});
            Keys(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        }
        target = dynamic_cast<TVellRepeater*>(Root().GetComByID(id, true));
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->RepeatLayout(), TRepeatLayout::rlHori);
        EXPECT_EQ(target->Cells().size(), 3);
        EXPECT_EQ(Steps(), steps + 1);
        const QString oneRow = PageXml();

        Keys(Qt::Key_Z, Qt::ControlModifier);
        ExpectWholeGrid(id);
        EXPECT_EQ(PageXml().toStdString(), before.toStdString());
        Keys(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(PageXml().toStdString(), oneRow.toStdString());
        Keys(Qt::Key_Z, Qt::ControlModifier);
    }
}

// The grid made smaller, with the mouse on its corner grip and with
// Ctrl+Left, loses its last column; one Ctrl+Z brings the detached cell back
// with its own content, not as a copy of the others.
TEST_F(MainWindowRepeaterTest, ShrinkingTheGridIsTakenBackWithTheDetachedCellsContent)
{
    TVellRepeater* grid = GridWithOwnCell();
    ASSERT_NE(grid, nullptr);
    const QString id = grid->ID();
    const QString before = PageXml();
    const float column = grid->ItemWidth() + grid->HoriGap();

    const struct {
        const char* name;
        bool keys;
    } cases[] = {{"corner grip", false}, {"Ctrl+Left", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TVellRepeater* target = dynamic_cast<TVellRepeater*>(Root().GetComByID(id, true));
        ASSERT_NE(target, nullptr);
        Select({target});
        QApplication::processEvents();
        const int steps = Steps();
        if (c.keys) {
            // One run of keys is one step. The keys come 1 ms apart on a clock
            // of the test's own, so a busy machine cannot split the run.
            Rtl::TManualClockScope clock;
            for (int i = 0; i < int(column); ++i) {
                Keys(Qt::Key_Left, Qt::ControlModifier);
                clock.Advance(1);
            }
            clock.Advance(2000);
        } else {
            const QPoint corner = At(*target, target->LocalRect().bottomRight() - QPointF(1, 1));
            Drag(corner, corner - QPoint(int(column), 0));
        }
        target = dynamic_cast<TVellRepeater*>(Root().GetComByID(id, true));
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->Cols(), 2);
        EXPECT_EQ(target->Cells().size(), 6);
        EXPECT_EQ(Steps(), steps + 1);

        Keys(Qt::Key_Z, Qt::ControlModifier);
        ExpectWholeGrid(id);
        EXPECT_EQ(PageXml().toStdString(), before.toStdString());
    }
}

// Inside a cell the user duplicates a shape with Ctrl+D and sends it below
// the cell's button with Ctrl+Down: every cell shows each step, and one
// Ctrl+Z takes each back from every cell.
TEST_F(MainWindowRepeaterTest, DuplicatingAndRestackingInACellReachEveryCell)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    TVellRepeaterItem* cell = repeater->CellAt(0, 1);
    OpenCell(*repeater, *cell);
    ASSERT_EQ(Worker().ActiveGroup(), cell);
    cell->SelNone(true);
    const QPointF inCell = Worker().Content()->AbsoluteToLocal(cell->LocalToAbsolute(QPointF(4, 4)));
    TVellComponent* shape = window->InsertComAtContentPoint(QStringLiteral("Shape"), inCell);
    ASSERT_NE(shape, nullptr);
    const QString withShape = PageXml();

    SelectInCell(*cell, *shape);
    int steps = Steps();
    Keys(Qt::Key_D, Qt::ControlModifier);
    for (TVellRepeaterItem* other : repeater->Cells())
        EXPECT_EQ(other->Items().size(), 3) << other->RowIndex() << "," << other->ColIndex();
    EXPECT_EQ(Steps(), steps + 1);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PageXml().toStdString(), withShape.toStdString());

    shape = cell->Items().last();
    ASSERT_EQ(shape->TypeID(), "Shape");
    SelectInCell(*cell, *shape);
    steps = Steps();
    Keys(Qt::Key_Down, Qt::ControlModifier);
    for (TVellRepeaterItem* other : repeater->Cells()) {
        ASSERT_EQ(other->Items().size(), 2);
        EXPECT_EQ(other->Items().first()->TypeID(), "Shape") << other->RowIndex() << "," << other->ColIndex();
    }
    EXPECT_EQ(Steps(), steps + 1);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PageXml().toStdString(), withShape.toStdString());
}

// A panel saved as a fragment cannot go into a cell: importing it there is
// refused with the message a paste gives, and the page stays as it was. A
// label's fragment goes into every cell as one step.
TEST_F(MainWindowRepeaterTest, AFragmentImportIntoACellIsCheckedAndReachesEveryCell)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    const struct {
        const char* kind;
        bool refused;
    } cases[] = {{"Panel", true}, {"Label", false}};
    QStringList files;
    for (const auto& c : cases) {
        TVellComponent* com = window->InsertComAtContentPoint(QString::fromLatin1(c.kind), QPointF(420, 420));
        ASSERT_NE(com, nullptr);
        Select({com});
        files << TestSupport::SandboxFolder() + QStringLiteral("/%1.cx").arg(QString::fromLatin1(c.kind));
        saveDialog.Answer = files.last();
        window->Action(QStringLiteral("Act_ExportControlFragment"))->trigger();
        ASSERT_TRUE(QFile::exists(files.last()));
        Keys(Qt::Key_Delete, {});
    }
    TVellRepeaterItem* cell = repeater->CellAt(0, 1);
    Select({repeater});
    OpenCell(*repeater, *cell);
    ASSERT_EQ(Worker().ActiveGroup(), cell);
    for (int i = 0; i < 2; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.kind);
        const QString before = PageXml();
        const int steps = Steps();
        alerts.Messages.clear();
        openDialog.Answer = files.at(i);
        window->ActionListUpdate();
        window->Action(QStringLiteral("Act_ImportControlFragment"))->trigger();
        if (c.refused) {
            ASSERT_EQ(alerts.Messages.size(), 1);
            EXPECT_EQ(alerts.Messages.first().Text, TRepeaterPaste::RefusedText());
            EXPECT_EQ(PageXml().toStdString(), before.toStdString());
            EXPECT_EQ(Steps(), steps);
            continue;
        }
        EXPECT_TRUE(alerts.Messages.isEmpty());
        for (TVellRepeaterItem* other : repeater->Cells()) {
            ASSERT_EQ(other->Items().size(), 2) << other->RowIndex() << "," << other->ColIndex();
            EXPECT_EQ(other->Items().last()->TypeID(), "Label");
        }
        EXPECT_EQ(Steps(), steps + 1);
        Keys(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(PageXml().toStdString(), before.toStdString());
    }
}

// Inside a cell the user gives a picture a quarter turn and a mirror from
// the quick actions: every cell turns and mirrors its picture, and the
// cells the repeater stores say so.
TEST_F(MainWindowRepeaterTest, AQuickTurnOfAPictureInACellReachesEveryCell)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    TVellRepeaterItem* cell = repeater->CellAt(0, 1);
    OpenCell(*repeater, *cell);
    ASSERT_EQ(Worker().ActiveGroup(), cell);
    cell->SelNone(true);
    const QPointF inCell = Worker().Content()->AbsoluteToLocal(cell->LocalToAbsolute(QPointF(2, 2)));
    auto* image = dynamic_cast<TVellImage*>(window->InsertComAtContentPoint(QStringLiteral("Image"), inCell));
    ASSERT_NE(image, nullptr);
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(0xFF3060C0);
    const QString path = folder + QStringLiteral("/wide.png");
    ASSERT_TRUE(picture.save(path));
    ASSERT_TRUE(Worker().AssignComPropValue({image}, QStringLiteral("URL"), path));
    ASSERT_TRUE(Worker().AssignComPropValue({image}, QStringLiteral("Width"), 40));
    ASSERT_TRUE(Worker().AssignComPropValue({image}, QStringLiteral("Height"), 20));
    SelectInCell(*cell, *image);
    Worker().UpdateSelection();
    QApplication::processEvents();

    TAssistToolbar* bar = window->WorkScrollArea()->AssistToolbar();
    ASSERT_TRUE(bar && TestSupport::AssistItem(*bar, TVellComAssistActionKind::asRotation));
    QTest::mouseClick(TestSupport::AssistItem(*bar, TVellComAssistActionKind::asRotation), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(TestSupport::AssistItem(*bar, TVellComAssistActionKind::asHFlip));
    QTest::mouseClick(TestSupport::AssistItem(*bar, TVellComAssistActionKind::asHFlip), Qt::LeftButton);
    QApplication::processEvents();

    for (TVellRepeaterItem* each : repeater->Cells()) {
        SCOPED_TRACE(QStringLiteral("cell %1,%2").arg(each->RowIndex()).arg(each->ColIndex()).toStdString());
        TVellImage* copy = nullptr;
        for (TVellComponent* com : each->Items())
            if (auto* found = dynamic_cast<TVellImage*>(com))
                copy = found;
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->RotationAngle(), TRotationAngle::TdNinety);
        EXPECT_TRUE(copy->FlipHorizontal());
        EXPECT_EQ(copy->Size(), QSizeF(20, 40));
    }
    const QString stored = PageXml();
    EXPECT_EQ(stored.count(QStringLiteral("<rotationAngle>TdNinety</rotationAngle>")), repeater->Cells().size())
            << "every stored cell's picture is turned";
}

// Inside a cell the user moves the button past the cell's left edge with
// the arrow keys and leaves the cell with Escape: the button comes back to
// the corner of every cell, whole, and the repeater moves by as much, so
// the edited button stays where it was put on the page. One Ctrl+Z gives
// back every cell as it was before the leaving.
TEST_F(MainWindowRepeaterTest, LeavingACellBringsItsContentBackIntoEveryCell)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    TVellRepeaterItem* cell = repeater->CellAt(0, 1);
    OpenCell(*repeater, *cell);
    ASSERT_EQ(Worker().ActiveGroup(), cell);
    TVellComponent* button = cell->Items().first();
    SelectInCell(*cell, *button);
    const QPointF start = button->Position();
    const QPointF repeaterAt = repeater->Position();
    for (int i = 0; i < 12; ++i)
        Keys(Qt::Key_Left, {});
    ASSERT_EQ(button->Position(), start - QPointF(12, 0));
    for (TVellRepeaterItem* other : repeater->Cells())
        ASSERT_EQ(other->Items().first()->Position(), start - QPointF(12, 0));
    const QRectF onPage = button->LocalToAbsolute(button->LocalRect());
    const QString moved = PageXml();
    const int steps = Steps();

    Keys(Qt::Key_Escape, {});
    ASSERT_NE(Worker().ActiveGroup(), cell);
    for (TVellRepeaterItem* other : repeater->Cells())
        EXPECT_EQ(other->Items().first()->Position(), QPointF(0, 0)) << other->RowIndex() << "," << other->ColIndex();
    EXPECT_EQ(repeater->Position(), repeaterAt + start - QPointF(12, 0));
    EXPECT_EQ(button->LocalToAbsolute(button->LocalRect()), onPage) << "the button stays where it was put";
    EXPECT_EQ(Steps(), steps + 1);

    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PageXml().toStdString(), moved.toStdString());
    for (TVellRepeaterItem* other : repeater->Cells())
        EXPECT_EQ(other->Items().first()->Position(), start - QPointF(12, 0));
}

// A saved project opened again: the user opens a cell with a double click
// and leaves it with Escape, changing nothing. The project stays saved and
// closing it asks nothing.
TEST_F(MainWindowRepeaterTest, OpeningAndLeavingACellLeavesASavedProjectSaved)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    const QString id = repeater->ID();
    const QString pageID = Worker().CurrentPage()->ID();
    saveDialog.Answer = folder + QStringLiteral("/Cells");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    ASSERT_TRUE(window->CloseProject(false));
    openDialog.Answer = folder + QStringLiteral("/Cells.vd");
    window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
    ASSERT_NE(window->ProjectManager(), nullptr);
    Tree()->OpenPage(window->ProjectManager()->Document()->FindPageByID(pageID));
    QApplication::processEvents();
    repeater = dynamic_cast<TVellRepeater*>(Root().GetComByID(id, true));
    ASSERT_NE(repeater, nullptr);
    ASSERT_FALSE(window->isWindowModified());

    Click(*repeater);
    ASSERT_EQ(Root().GetSelOneItem(), repeater);
    TVellRepeaterItem* cell = repeater->CellAt(1, 1);
    OpenCell(*repeater, *cell);
    ASSERT_EQ(Worker().ActiveGroup(), cell);
    Keys(Qt::Key_Escape, {});
    ASSERT_NE(Worker().ActiveGroup(), cell);
    EXPECT_FALSE(window->isWindowModified());

    alerts.Messages.clear();
    alerts.MessageAnswers = {mrNo};
    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    EXPECT_EQ(window->ProjectManager(), nullptr);
    EXPECT_TRUE(std::none_of(alerts.Messages.begin(), alerts.Messages.end(), [](const TAlertMessageRequest& m) {
        return m.Text == MessageText(TVellMessageID::msgMainSaveProjectQuery);
    })) << "closing asked to save";
}

// A repeater stored before its cells carried repeat IDs, on a busy page:
// on opening, a cell whose content matches the first cell's is tied to it,
// and one whose content differs keeps it as a detached cell. The button of
// the first cell moved with the arrow keys moves in the tied cell too.
TEST_F(MainWindowRepeaterTest, ARepeaterStoredWithoutRepeatIDsRepeatsAnEditInItsMatchingCells)
{
    OpenFixturePage(QStringLiteral("Cells"), QStringLiteral("editor/repeater_without_repeat_ids.xml"));
    FillMixedPage(20);
    auto* repeater = dynamic_cast<TVellRepeater*>(Root().GetComByID(QStringLiteral("R1"), false));
    ASSERT_NE(repeater, nullptr);
    ASSERT_EQ(repeater->Cells().size(), 3);
    TVellRepeaterItem* first = repeater->CellAt(0, 0);
    TVellRepeaterItem* twin = repeater->CellAt(0, 1);
    TVellRepeaterItem* odd = repeater->CellAt(0, 2);
    ASSERT_TRUE(first && twin && odd);
    EXPECT_FALSE(twin->IsDetached());
    EXPECT_TRUE(odd->IsDetached()) << "its content differs from the first cell's";

    Click(*repeater);
    ASSERT_EQ(Root().GetSelOneItem(), repeater);
    OpenCell(*repeater, *first);
    ASSERT_EQ(Worker().ActiveGroup(), first);
    TVellComponent* button = first->Items().first();
    Click(*button);
    ASSERT_EQ(first->GetSelOneItem(), button);
    const QPointF start = button->Position();
    for (int i = 0; i < 5; ++i)
        Keys(Qt::Key_Right, {});
    ASSERT_EQ(button->Position(), start + QPointF(5, 0));
    EXPECT_EQ(twin->Items().first()->Position(), start + QPointF(5, 0));
    EXPECT_EQ(odd->Items().first()->Position(), start) << "a detached cell keeps its own content";
    EXPECT_EQ(twin->Items().last()->GetComponentPropValue("Text"), QVariant(QStringLiteral("Second")));
}

// The repeater's rows that a switch makes meaningless are greyed while it is
// off: the separators' look without separators, the border's without a
// border, the row gap in one row and the column gap in one column. Each
// switch used in the panel brings its rows back at once.
TEST_F(MainWindowRepeaterTest, TheRepeatersRowsInThePanelFollowTheirSwitches)
{
    using UPlotvaneOptionsTypes::TVellComPropPanelType;
    AppOption()->Properties()->ComPropertiesShow = TVellComPropPanelType::PtProperty;
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    Root().SelNone(true);
    Click(*repeater);
    ASSERT_EQ(Root().GetSelOneItem(), repeater);
    QApplication::processEvents();
    const auto editor = [&](const char* name) -> QWidget* {
        for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels())
            if (TPropLayout* row = panel->FindRow(QLatin1String(name)))
                return row->Editor();
        return nullptr;
    };
    const struct {
        const char* name;
        std::vector<const char*> rows;
    } switches[] = {{"ShowSeparator", {"SeparatorColor", "SeparatorThickness", "SeparatorMargin", "SeparatorDashMode"}},
                    {"BorderVisible", {"BorderColor", "DashMode", "Thickness"}}};
    for (const auto& c : switches) {
        SCOPED_TRACE(c.name);
        for (const char* name : c.rows) {
            ASSERT_NE(editor(name), nullptr) << name;
            EXPECT_FALSE(editor(name)->isEnabled()) << name;
        }
        auto* box = qobject_cast<QCheckBox*>(editor(c.name));
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QApplication::processEvents();
        ASSERT_EQ(repeater->GetComponentPropValue(c.name), QVariant(true));
        for (const char* name : c.rows)
            EXPECT_TRUE(editor(name) && editor(name)->isEnabled()) << name;
    }

    const struct {
        const char* layout;
        bool rowGap;
        bool columnGap;
    } layouts[] = {{"Horizontal", false, true}, {"Vertical", true, false}, {"Tile", true, true}};
    for (const auto& c : layouts) {
        SCOPED_TRACE(c.layout);
        auto* box = qobject_cast<QComboBox*>(editor("RepeatLayout"));
        ASSERT_NE(box, nullptr);
        const int index = box->findText(QLatin1String(c.layout));
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
        QApplication::processEvents();
        ASSERT_TRUE(editor("RowGap") && editor("ColumnGap"));
        EXPECT_EQ(editor("RowGap")->isEnabled(), c.rowGap);
        EXPECT_EQ(editor("ColumnGap")->isEnabled(), c.columnGap);
    }
}

// Ungrouping a repeater with Ctrl+G leaves the content of every cell as
// plain components where the cells showed it, in one step. They can be made
// a repeater again; Ctrl+Z takes each step back.
TEST_F(MainWindowRepeaterTest, UngroupingARepeaterLeavesPlainComponentsThatCanBeRepeatedAgain)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    const QString id = repeater->ID();
    const QString before = PageXml();
    const QImage look = Canvas();
    const qsizetype count = Root().Items().size();
    Click(*repeater);
    ASSERT_EQ(Root().GetSelOneItem(), repeater);
    const int steps = Steps();

    Keys(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Root().GetComByID(id, true), nullptr);
    const QList<TVellComponent*> released = Root().SelItems();
    EXPECT_EQ(released.size(), 9);
    EXPECT_EQ(Root().Items().size(), count - 1 + 9);
    for (TVellComponent* com : released) {
        EXPECT_EQ(com->TypeID(), "Button");
        EXPECT_EQ(com->ParentGroup(), &Root());
        EXPECT_TRUE(com->RepeatID().isEmpty());
        EXPECT_FALSE(com->Locked());
    }
    EXPECT_EQ(Steps(), steps + 1);
    const QString ungrouped = PageXml();
    EXPECT_LE(DifferentPixels(look, Canvas()), 40) << "the buttons stay where the cells showed them";

    Select(released);
    ASSERT_TRUE(window->Action(QStringLiteral("Act_TranstoRepeater"))->isEnabled());
    RightClickAndChoose(*released.first(), QStringLiteral("Act_TranstoRepeater"));
    auto* again = dynamic_cast<TVellRepeater*>(Root().GetSelOneItem());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Cells().first()->Items().size(), 9);

    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PageXml().toStdString(), ungrouped.toStdString());
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PageXml().toStdString(), before.toStdString());
    EXPECT_LE(DifferentPixels(look, Canvas()), 40);
}

// Auto-fill in a cell: a sample picture chosen from the data fill panel for
// the cell's image fills the image of every cell, and one Ctrl+Z empties
// them all again.
TEST_F(MainWindowRepeaterTest, AutoFillInACellFillsEveryCellAsOneStep)
{
    const QString folder = GetAutoFitResourceFolder();
    QDir().mkpath(folder + "/image/fruit");
    QFile config(folder + "/resource.cfg");
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"version": 4, "categorys": {"ftImage": {"title": {"en": "Picture"},
                    "items": {"fruit": {"title": {"en": "Fruit"}}}}}})");
    config.close();
    QImage orange(24, 24, QImage::Format_RGB32);
    orange.fill(QColor(255, 140, 0));
    ASSERT_TRUE(orange.save(folder + "/image/fruit/orange.png"));
    TAutoFitCategorys::I().Reload();
    struct TResourcesGone {
        QString Folder;
        ~TResourcesGone()
        {
            QDir(Folder).removeRecursively();
            TAutoFitCategorys::I().Reload();
        }
    } gone{folder};

    TVellRepeater* repeater = Grid("Image");
    ASSERT_NE(repeater, nullptr);
    TVellRepeaterItem* cell = repeater->CellAt(0, 1);
    OpenCell(*repeater, *cell);
    ASSERT_EQ(Worker().ActiveGroup(), cell);
    SelectInCell(*cell, *cell->Items().first());
    const QString before = PageXml();
    const int steps = Steps();
    auto* fill = window->findChild<QToolButton*>(QStringLiteral("Btn_AutoFit"));
    ASSERT_TRUE(fill && fill->isVisibleTo(window.get()));
    QTest::mouseClick(fill, Qt::LeftButton);
    auto* panel = TestSupport::FindWidget<TFrame_AutoFitSetting>(*window);
    ASSERT_TRUE(panel && TAutoFitManager::I().IsPanelVisible());
    QTabBar* tabs = panel->TabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->count() - 1).center());
    ASSERT_EQ(panel->ImagePage()->CategoryItems().size(), 1);
    QTest::mouseClick(panel->ImagePage()->CategoryItems().first(), Qt::LeftButton, {}, QPoint(5, 5));

    for (TVellRepeaterItem* other : repeater->Cells())
        EXPECT_FALSE(other->Items().first()->GetComponentPropValue("URL").toString().isEmpty())
            << other->RowIndex() << "," << other->ColIndex();
    EXPECT_EQ(Steps(), steps + 1);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PageXml().toStdString(), before.toStdString());
}

// A connector put into a cell and its end handle dragged there: every
// cell's connector takes the same points, and one Ctrl+Z puts them back in
// every cell.
TEST_F(MainWindowRepeaterTest, ConnectorPointsDraggedInACellReachEveryCell)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    TVellRepeaterItem* cell = repeater->CellAt(0, 1);
    OpenCell(*repeater, *cell);
    ASSERT_EQ(Worker().ActiveGroup(), cell);
    cell->SelNone(true);
    const QPointF inCell = Worker().Content()->AbsoluteToLocal(cell->LocalToAbsolute(QPointF(4, 4)));
    auto* line = dynamic_cast<TVellArrowBase*>(window->InsertComAtContentPoint(QStringLiteral("Line"), inCell));
    ASSERT_NE(line, nullptr);
    SelectInCell(*cell, *line);
    QApplication::processEvents();
    const QString before = PageXml();
    const QString points = line->CoordinateContent();
    const int steps = Steps();

    const QPoint end = At(*line, line->EndPoint());
    Drag(end, end + QPoint(-20, 15));
    ASSERT_NE(line->CoordinateContent(), points) << "the handle was dragged";
    for (TVellRepeaterItem* other : repeater->Cells()) {
        auto* twin = dynamic_cast<TVellArrowBase*>(other->Items().last());
        ASSERT_NE(twin, nullptr) << other->RowIndex() << "," << other->ColIndex();
        EXPECT_EQ(twin->CoordinateContent(), line->CoordinateContent()) << other->RowIndex() << "," << other->ColIndex();
    }
    EXPECT_EQ(Steps(), steps + 1);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PageXml().toStdString(), before.toStdString());
}

// In an opened cell the button is chosen and moved with the mouse alone, as
// in any opened group: a click selects it (the repeater is no longer the
// selection) and a drag moves it in every cell.
TEST_F(MainWindowRepeaterTest, AClickInAnOpenedCellSelectsTheComponentAndADragMovesIt)
{
    TVellRepeater* repeater = Grid();
    ASSERT_NE(repeater, nullptr);
    TVellRepeaterItem* cell = repeater->CellAt(1, 1);
    OpenCell(*repeater, *cell);
    ASSERT_EQ(Worker().ActiveGroup(), cell);
    TVellComponent* button = cell->Items().first();

    Click(*button);
    EXPECT_EQ(Worker().ActiveGroup(), cell);
    EXPECT_EQ(cell->GetSelOneItem(), button);
    EXPECT_NE(Root().GetSelOneItem(), repeater);

    const QPointF start = button->Position();
    const QPoint on = At(*button, button->LocalRect().center());
    Drag(on, on + QPoint(7, 5));
    // The move snaps, so only its direction is sure.
    const QPointF moved = button->Position();
    EXPECT_GT(moved.x(), start.x());
    EXPECT_GT(moved.y(), start.y());
    for (TVellRepeaterItem* other : repeater->Cells())
        EXPECT_EQ(other->Items().first()->Position(), moved)
                << other->RowIndex() << "," << other->ColIndex();
}

// Each cell's label keeps its own text, so an auto-sized label of another
// cell is as wide as its own text; a label dragged in the opened cell moves
// the others to the same place, each keeping the size of its own text and
// aligned as its text is: by its left edge, its middle or its right edge.
TEST_F(MainWindowRepeaterTest, ALabelDraggedInACellMovesTheOtherCellsLabelsKeepingTheSizeOfTheirOwnText)
{
    TVellRepeater* repeater = Grid("Label");
    ASSERT_NE(repeater, nullptr);
    TVellComponent* own = repeater->CellAt(0, 2)->Items().first();
    ASSERT_TRUE(own->IsAutoSize());
    ASSERT_TRUE(Worker().AssignComPropValue({own}, QStringLiteral("Text"), QStringLiteral("A caption of its own"),
                                            nullptr, false));
    const QSizeF ownSize = own->Size();
    TVellRepeaterItem* cell = repeater->CellAt(1, 1);
    TVellComponent* label = cell->Items().first();
    ASSERT_GT(ownSize.width(), label->Width() + 20) << "the cells' texts differ";
    const struct {
        const char* Align;
        THoriAlign Value;
        qreal Share; // of the width difference the own label stands left of the dragged one
    } aligns[] = {{"left", THoriAlign::HaLeft, 0}, {"centre", THoriAlign::HaCenter, 0.5}, {"right", THoriAlign::HaRight, 1}};
    for (const auto& align : aligns) {
        SCOPED_TRACE(align.Align);
        for (TVellRepeaterItem* each : repeater->Cells())
            static_cast<TVellTextComponent*>(each->Items().first())->SetTextHAlign(align.Value);
        OpenCell(*repeater, *cell);
        ASSERT_EQ(Worker().ActiveGroup(), cell);
        Click(*label);
        ASSERT_EQ(cell->GetSelOneItem(), label);
        const QPoint on = At(*label, label->LocalRect().center());
        Drag(on, on + QPoint(9, 6));
        const QRectF moved = label->BoundsRect();
        EXPECT_EQ(own->Size(), ownSize) << "as wide as its own text";
        EXPECT_NEAR(own->X(), moved.x() - align.Share * (ownSize.width() - moved.width()), 1);
        EXPECT_NEAR(own->Y(), moved.y(), 1);
        Keys(Qt::Key_Escape, {});
        Select({repeater});
    }
}
