// Editing in the property area with the mouse and keys, as a signed-in user
// does in the program's window: a value typed and confirmed, then a click on
// another row, a colour picked, Escape, in every order, leaves the area
// showing the component and the window running; the area stays where it was
// scrolled; a typed number beyond what the page allows is taken whole, held
// to the limit at once, and the field says why.
#include "ProgramWindowFixture.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellComTextInputer.h"
#include "model/components/kinds/containers/UVellPopupPanelBase.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "base/options/UPlotvaneOptions.h"
#include "app/UMainEditingTools.h"
#include "ui/controls/TColorBlock.h"
#include "ui/controls/TColorSelector.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UPageComponentEdits.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UEditInputer.h"
#include "ui/editor/UMemoInputer.h"
#include "ui/editor/UVellTextInputer.h"
#include "base/options/UVellColorsManager.h"
#include "ui/controls/TColorBoxButton.h"
#include "ui/controls/TFavColorSelector.h"
#include "ui/controls/TQxComboColorBox.h"
#include "ui/controls/TQxSpinBox.h"
#include "model/history/TUndoManager.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "MainWindowProbe.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>

#include <cmath>
#include <functional>
#include <memory>

namespace {

class MainWindowPropertyEdits : public TProgramWindowTest {
protected:
    MainWindowPropertyEdits() : TProgramWindowTest(QSize(1200, 800))
    {
        // A phone page, as most users start: 375 wide.
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtMobile;
        params.FDefaultPageSize = QSize(375, 667);
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        window->activateWindow();
        QApplication::processEvents();
    }

    TVellPropPanelContainer& Props() const { return *TMainWindowProbe::PropWindow(*window); }
    TPropLayout* Row(const QString& propName) const
    {
        for (TVellPropPanelBase* panel : Props().PropPanels())
            if (TPropLayout* row = panel->FindRow(propName); row && row->isVisibleTo(&Props()))
                return row;
        return nullptr;
    }
    TQxSpinBox* Spin(const QString& propName) const
    {
        TPropLayout* row = Row(propName);
        return row ? dynamic_cast<TQxSpinBox*>(row->Editor()) : nullptr;
    }
    QString Shown(const QString& propName) const
    {
        TQxSpinBox* box = Spin(propName);
        return box ? box->findChild<QLineEdit*>()->text() : QStringLiteral("(no box)");
    }
    TVellComponent* Drop(const QString& kind, QPointF at = QPointF(40, 40))
    {
        TVellComponent* com = window->InsertComAtContentPoint(kind, at);
        QApplication::processEvents();
        return com;
    }
    void ClickCom(const TVellComponent& com)
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, FormPointOfCom(com, QPointF(6, 6)));
        QApplication::processEvents();
    }
    // A click in the middle of a widget, as the pointer makes it.
    void ClickOn(QWidget* widget, QPoint at = QPoint(-1, -1))
    {
        ASSERT_NE(widget, nullptr);
        const QPoint local = at.x() < 0 ? widget->rect().center() : at;
        QTest::mouseClick(widget, Qt::LeftButton, {}, local);
        QApplication::processEvents();
    }
    // Click in the field, select its text, type, Return.
    void Type(const QString& propName, const QString& text)
    {
        TQxSpinBox* box = Spin(propName);
        ASSERT_NE(box, nullptr) << qPrintable(propName);
        QLineEdit* edit = box->findChild<QLineEdit*>();
        ClickOn(edit);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
    TQxComboColorBox* ColorBox(const QString& propName) const
    {
        TPropLayout* row = Row(propName);
        return row ? dynamic_cast<TQxComboColorBox*>(row->Editor()) : nullptr;
    }
    // A click where a widget of the window shows, as the pointer makes it.
    void ClickInWindow(const QWidget& widget, QPoint at = QPoint(-1, -1))
    {
        const QPoint local = at.x() < 0 ? widget.rect().center() : at;
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget.mapTo(window.get(), local));
        QApplication::processEvents();
    }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    void DoubleClickCom(const TVellComponent& com)
    {
        const QPoint at = Host().mapFrom(window.get(), FormPointOfCom(com));
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(&Host(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // The area shows the component: its X row holds the component's X.
    void ExpectShown(const TVellComponent& com)
    {
        ASSERT_NE(Row(QStringLiteral("X")), nullptr);
        EXPECT_EQ(Shown(QStringLiteral("X")), QString::number(std::round(com.X())));
    }
    QScrollArea* PropScroll() const
    {
        for (QScrollArea* area : Props().findChildren<QScrollArea*>())
            if (area->isVisibleTo(&Props()) && area->verticalScrollBar()->maximum() > 0)
                return area;
        return nullptr;
    }
};

} // namespace

// A value typed and confirmed that the page holds back, then a press on the
// colour row where it showed: the drop-down opens, the area still shows
// the shape where it was scrolled, and leaving the field changed nothing.
TEST_F(MainWindowPropertyEdits, AHeldValueThenAClickOnTheColourRowOpensTheColours)
{
    TVellComponent* shape = Drop(QStringLiteral("Shape"));
    ASSERT_NE(shape, nullptr);
    ClickCom(*shape);
    QScrollArea* scroll = PropScroll();
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(40);
    QApplication::processEvents();
    TQxComboColorBox* color = ColorBox(QStringLiteral("Color"));
    ASSERT_NE(color, nullptr);
    const QPoint colorAt = window->mapFromGlobal(color->mapToGlobal(color->rect().center()));

    // Inside the field's limits, but the shape would stick out of the page.
    const QRectF area = window->PageWorker()->GetComsAvailablePositionArea();
    Type(QStringLiteral("X"), QString::number(int(area.right()) - 10));
    EXPECT_NEAR(shape->X() + shape->Width(), area.right(), 1);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 40) << "the area stays where the user scrolled it";
    const float heldX = shape->X();
    const TCommandBase* lastStep = window->PageWorker()->UndoManager()->LastCommand();

    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, colorAt);
    QApplication::processEvents();
    EXPECT_TRUE(color->IsDropDownVisible());
    EXPECT_EQ(shape->X(), heldX);
    EXPECT_EQ(window->PageWorker()->UndoManager()->LastCommand(), lastStep) << "leaving the field is no edit";
    EXPECT_EQ(Shown(QStringLiteral("X")), QString::number(std::round(heldX)));
    color->Close(false);
}

// A number beyond what fits is typed whole; the field shows the number the
// canvas held it to at once, and its hint says why in the terms of that
// limit. A number that fits is taken as typed, with no hint.
TEST_F(MainWindowPropertyEdits, ATypedNumberIsTakenWholeAndHeldWithItsReason)
{
    TVellComponent* shape = Drop(QStringLiteral("Shape"));
    ASSERT_NE(shape, nullptr);
    ClickCom(*shape);
    const QRectF area = window->PageWorker()->GetComsAvailablePositionArea();
    ASSERT_GT(area.right(), 375) << "the area reaches past the page";
    const int beyond = int(area.right()) + 100;
    struct TCase {
        const char* Prop;
        QString Typed;
        std::function<double()> Expected;
        bool Held;
    };
    const std::vector<TCase> cases = {
        {"X", QString::number(beyond), [&] { return area.right() - shape->Width(); }, true},
        {"X", QStringLiteral("100"), [] { return 100.0; }, false},
        {"Height", QStringLiteral("90"), [] { return 90.0; }, false},
        {"Width", QString::number(beyond), [&] { return area.right() - shape->X(); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(qPrintable(c.Prop + QStringLiteral(" ") + c.Typed));
        const QString prop = QLatin1String(c.Prop);
        Type(prop, c.Typed);
        const double expected = std::round(c.Expected());
        EXPECT_EQ(std::round(shape->GetComponentPropValue(prop).toDouble()), expected);
        EXPECT_EQ(Shown(prop), QString::number(expected));
        const QString hint = Spin(prop)->toolTip();
        if (c.Held) {
            EXPECT_TRUE(hint.contains(c.Typed) && hint.contains(QString::number(expected))) << qPrintable(hint);
            // The limit lets the shape run onto the grey beside the 375 page:
            // the hint must not promise it stays on the page.
            EXPECT_TRUE(hint.contains(QStringLiteral("stays within the canvas around the page"))) << qPrintable(hint);
        } else {
            EXPECT_EQ(hint, QString());
        }
    }
}

// Text typed into a shape opened in place inside a pop-up's content, two
// clicks inside the editor, then a click on the colour row: the editor's
// text goes to the shape while the area fills itself for that click, and
// the area goes on showing the shape, its colour drop-down open.
TEST_F(MainWindowPropertyEdits, TextTypedInPlaceInAPopupThenAClickOnTheColourRowKeepsBoth)
{
    auto* popup = dynamic_cast<TVellPopupPanelBase*>(
            window->PageWorker()->ComEdits().PlacePopupContainer(QStringLiteral("PopupPanel")));
    ASSERT_NE(popup, nullptr);
    QApplication::processEvents();
    DoubleClickCom(*popup);
    auto* content = dynamic_cast<TVellGroup*>(popup->Content());
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(window->PageWorker()->ActiveGroup(), content) << "the pop-up's content is being edited";
    TVellRootGroup& root = *window->PageWorker()->RootGroup();
    TVellComponent* shape =
            Drop(QStringLiteral("Shape"), popup->LocalToAbsolute(QPointF(20, 20)) - root.LocalToAbsolute(QPointF(0, 0)));
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->ParentGroup(), static_cast<IVellGroup*>(content));

    DoubleClickCom(*shape);
    TVellTextInputer* editor = TMainWindowProbe::EditingTools(*window)->TextInputer();
    ASSERT_TRUE(editor && editor->IsOpen());
    QWidget* field = editor->IsMemoCurrent() ? static_cast<QWidget*>(editor->Memo()) : editor->Edit();
    QTest::keyClicks(field, QStringLiteral("Spring sale"));
    ClickInWindow(*field, QPoint(4, field->height() / 2));
    ClickInWindow(*field);
    ASSERT_TRUE(editor->IsOpen());

    TQxComboColorBox* color = ColorBox(QStringLiteral("Color"));
    ASSERT_NE(color, nullptr);
    ClickInWindow(*color, QPoint(10, 10));
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_TRUE(dynamic_cast<IComTextInputer*>(shape)->GetText().contains(QStringLiteral("Spring sale")));
    EXPECT_EQ(window->PageWorker()->ActiveGroup(), content);
    ExpectShown(*shape);
    // The area filled again after the text went in: the box clicked may be a
    // new one; whichever shows now opens with a click and closes again.
    color = ColorBox(QStringLiteral("Color"));
    ASSERT_NE(color, nullptr);
    if (!color->IsDropDownVisible())
        ClickInWindow(*color, QPoint(10, 10));
    EXPECT_TRUE(color->IsDropDownVisible());
    color->Close(false);
}

// With the Page links tab the last one chosen, a shape dropped, the
// Properties tab clicked, an X the page holds back, a colour picked in the
// drop-down and Escape: the colour and the held X stay, and the area goes
// on showing the shape.
TEST_F(MainWindowPropertyEdits, AHeldXThenAColourPickedAndEscapeKeepBoth)
{
    RegisterInteractions();
    AppOption()->Properties()->ComPropertiesShow = UPlotvaneOptionsTypes::TVellComPropPanelType::PtLink;
    TVellComponent* shape = Drop(QStringLiteral("Shape"));
    ASSERT_NE(shape, nullptr);
    ClickCom(*shape);
    auto* tabs = Props().findChild<QTabBar*>(QStringLiteral("PropSwitchBar"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->currentIndex(), 2) << "the Page links tab shows first";
    ClickInWindow(*tabs, tabs->tabRect(0).center());
    ASSERT_EQ(tabs->currentIndex(), 0);

    const QRectF area = window->PageWorker()->GetComsAvailablePositionArea();
    Type(QStringLiteral("X"), QString::number(int(area.right()) - 10));
    const float heldX = shape->X();
    EXPECT_NEAR(heldX + shape->Width(), area.right(), 1);

    TQxComboColorBox* color = ColorBox(QStringLiteral("Color"));
    ASSERT_NE(color, nullptr);
    ClickInWindow(*color, QPoint(10, 10));
    ASSERT_TRUE(color->IsDropDownVisible());
    TColorBlock* red = color->ColorGrid()->Items().at(216 + 8);
    ClickInWindow(*red);
    EXPECT_EQ(shape->GetComponentPropValue(QStringLiteral("Color")).toUInt() & 0xFFFFFF, 0xFF0000u);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
    QApplication::processEvents();

    EXPECT_FALSE(color->IsDropDownVisible()) << "Escape closes the drop-down";
    EXPECT_EQ(shape->GetComponentPropValue(QStringLiteral("Color")).toUInt() & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shape->X(), heldX);
    EXPECT_EQ(tabs->currentIndex(), 0);
    ExpectShown(*shape);
}

// Escape after a confirmed value leaves the pop-up's content being edited,
// as Escape on the canvas does, and the canvas has the keys again; Escape
// while a typed value waits unconfirmed drops it, the field shows the
// component's value, and the canvas has the keys, the content still open.
TEST_F(MainWindowPropertyEdits, EscapeInAFieldHandsTheKeysBackToTheCanvas)
{
    auto* popup = dynamic_cast<TVellPopupPanelBase*>(
            window->PageWorker()->ComEdits().PlacePopupContainer(QStringLiteral("PopupPanel")));
    ASSERT_NE(popup, nullptr);
    QApplication::processEvents();
    TVellRootGroup& root = *window->PageWorker()->RootGroup();
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "confirmed with Return" : "typed only");
        DoubleClickCom(*popup);
        auto* content = dynamic_cast<TVellGroup*>(popup->Content());
        ASSERT_EQ(window->PageWorker()->ActiveGroup(), content);
        TVellComponent* shape = Drop(QStringLiteral("Shape"),
                                     popup->LocalToAbsolute(QPointF(10, 10)) - root.LocalToAbsolute(QPointF(0, 0)));
        ASSERT_NE(shape, nullptr);
        ClickCom(*shape);
        const float x = shape->X();
        TQxSpinBox* box = Spin(QStringLiteral("X"));
        ASSERT_NE(box, nullptr);
        QLineEdit* edit = box->findChild<QLineEdit*>();
        ClickOn(edit);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::number(int(x) + 7));
        if (confirmed)
            QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();

        EXPECT_EQ(QApplication::focusWidget(), &Host()) << "the canvas has the keys";
        EXPECT_EQ(shape->X(), confirmed ? x + 7 : x);
        if (confirmed) {
            EXPECT_NE(window->PageWorker()->ActiveGroup(), content) << "the content is no longer edited";
        } else {
            EXPECT_EQ(window->PageWorker()->ActiveGroup(), content) << "the Escape only dropped the typing";
            EXPECT_EQ(Shown(QStringLiteral("X")), QString::number(std::round(x)));
        }
        // The canvas's own Escape takes it on from there, out to the page.
        for (int i = 0; i < 3 && window->PageWorker()->ActiveGroup() != &root; ++i)
            QTest::keyClick(&Host(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(shape->X(), confirmed ? x + 7 : x) << "leaving the field sent nothing";
        ASSERT_EQ(window->PageWorker()->ActiveGroup(), &root);
    }
}

// A colour picked for a shape inside a pop-up's content being edited: once
// the drop-down is closed the canvas has the keys, and Escape leaves the
// content as it does after any edit on the canvas.
TEST_F(MainWindowPropertyEdits, EscapeAfterAColourPickedInAPopUpsContentLeavesTheContent)
{
    auto* popup = dynamic_cast<TVellPopupPanelBase*>(
            window->PageWorker()->ComEdits().PlacePopupContainer(QStringLiteral("PopupPanel")));
    ASSERT_NE(popup, nullptr);
    QApplication::processEvents();
    DoubleClickCom(*popup);
    auto* content = dynamic_cast<TVellGroup*>(popup->Content());
    ASSERT_EQ(window->PageWorker()->ActiveGroup(), content);
    TVellRootGroup& root = *window->PageWorker()->RootGroup();
    TVellComponent* shape =
            Drop(QStringLiteral("Shape"), popup->LocalToAbsolute(QPointF(10, 10)) - root.LocalToAbsolute(QPointF(0, 0)));
    ASSERT_NE(shape, nullptr);
    ClickCom(*shape);

    TQxComboColorBox* color = ColorBox(QStringLiteral("Color"));
    ASSERT_NE(color, nullptr);
    ClickInWindow(*color, QPoint(10, 10));
    ASSERT_TRUE(color->IsDropDownVisible());
    ClickInWindow(*color->ColorGrid()->Items().at(216 + 8));
    ASSERT_EQ(shape->GetComponentPropValue(QStringLiteral("Color")).toUInt() & 0xFFFFFF, 0xFF0000u);
    // An open drop-down takes the first Escape for itself.
    if (color->IsDropDownVisible())
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_FALSE(color->IsDropDownVisible());
    EXPECT_EQ(QApplication::focusWidget(), &Host()) << "the canvas has the keys once the colours are put away";

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_NE(window->PageWorker()->ActiveGroup(), content) << "Escape left the content";
    EXPECT_EQ(shape->GetComponentPropValue(QStringLiteral("Color")).toUInt() & 0xFFFFFF, 0xFF0000u);
}

// The first X typed into the Table just dragged from the library onto the
// page is the Table's X.
TEST_F(MainWindowPropertyEdits, TheFirstXTypedIntoAJustDroppedTableIsTaken)
{
    QListWidget* list = nullptr;
    int row = -1;
    for (QListWidget* each : window->findChild<QWidget*>(QStringLiteral("Pnl_Coms"))->findChildren<QListWidget*>())
        for (int i = 0; row < 0 && i < each->count(); ++i)
            if (each->item(i)->data(Qt::UserRole).toString() == QLatin1String("Table"))
                list = each, row = i;
    ASSERT_NE(list, nullptr);
    std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(row, 0)}));
    QWidget* viewport = window->WorkScrollArea()->viewport();
    const QPoint at(120, 120);
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QApplication::processEvents();
    const QList<TVellComponent*> selected = window->PageWorker()->RootGroup()->SelItems();
    ASSERT_EQ(selected.size(), 1);
    TVellComponent* table = selected.first();
    ASSERT_EQ(table->TypeID(), QStringLiteral("Table"));

    Type(QStringLiteral("X"), QStringLiteral("12"));
    EXPECT_EQ(table->X(), 12);
    EXPECT_EQ(Shown(QStringLiteral("X")), QStringLiteral("12"));
    Type(QStringLiteral("Y"), QStringLiteral("30"));
    EXPECT_EQ(table->Y(), 30);
    EXPECT_EQ(table->X(), 12);
}

// The project's favourite colours show in the colour drop-down of the
// property area; the colour added there is the project's (the project then
// has a change to save) and every other colour row offers it too.
TEST_F(MainWindowPropertyEdits, AColourAddedToTheProjectFavouritesIsThePagesToEveryPicker)
{
    TVellColorsManager& store = *GetColorsManager();
    const TQxColorBoxExpandModes modes = store.ExpandModes();
    const auto restore = qScopeGuard([&] { store.SetExpandModes(modes); });
    store.SetExpandModes(TQxColorBoxExpandModes{TQxColorBoxExpandMode::emFavorite});
    TVellComponent* shape = Drop(QStringLiteral("Shape"));
    ASSERT_NE(shape, nullptr);
    saveDialog.Answer = folder + QStringLiteral("/Shop");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    ASSERT_FALSE(window->ProjectManager()->Document()->IsModified());
    ClickCom(*shape);
    TQxComboColorBox* color = ColorBox(QStringLiteral("Color"));
    ASSERT_NE(color, nullptr);
    ClickInWindow(*color);
    ASSERT_TRUE(color->IsDropDownVisible());
    TFavColorSelector* project = color->ProjectFavColorSelector();
    ASSERT_TRUE(project->isVisible());
    ASSERT_TRUE(project->AddButton()->isVisible()) << "the project's favourites can be added to";

    ClickOn(project->AddButton());
    const TColorValueList& favourites = window->ProjectManager()->Document()->ColorParams().FavoriteColors();
    ASSERT_EQ(favourites.size(), 1u);
    EXPECT_EQ(favourites.front()->Color, color->Color());
    EXPECT_TRUE(window->ProjectManager()->Document()->IsModified()) << "the project has a change to save";
    color->Close(false);

    TQxComboColorBox* border = ColorBox(QStringLiteral("BorderColor"));
    ASSERT_NE(border, nullptr);
    ASSERT_NE(border, color);
    ASSERT_NE(border->ProjectFavColorSelector()->Colors(), nullptr);
    EXPECT_EQ(border->ProjectFavColorSelector()->Colors()->size(), 1u);
}
