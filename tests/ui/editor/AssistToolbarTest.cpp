// The assist toolbar beside the one selected component of a kind with quick
// actions: which items it shows and with what values, where it sits, and
// that an action reaches the component as one undo step. The content panel
// kind does not exist yet: a small group stands in for it, whose children
// are its panels (the shown one is the current panel).
#include "UndoTestHarness.h"
#include "common/AssistToolbarItems.h"
#include "common/ModifiedMarkAccess.h"
#include "common/QtPrinters.h"
#include "common/TestSupport.h"
#include "common/TeamPageLock.h"

#include "base/core/Error.h"
#include "base/texts/UMessageID.h"
#include "ui/controls/TQXSpeedButton.h"
#include "ui/controls/TQxComboColorBox.h"
#include "ui/controls/UVellHints.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UAssistToolbarComIntf.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UAssistToolbar.h"
#include "ui/editor/UCustomEditComboBox.h"
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorkerContent.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace GroupTest;
using namespace UndoTest;
using TestSupport::TTeamPageLock;
using K = TVellComAssistActionKind;

namespace {

class TFakeContentPanel : public TVellGroup, public IAssistToolbarCom {
public:
    TFakeContentPanel(IVellGroup* group, const QString& typeID, IPageWorkerLayer* layer, int z)
        : TVellGroup(group, typeID, layer, z)
    {
    }

    TVellComAssistActionKinds GetAssistActionKinds() override
    {
        return {K::asList, K::asAdd, K::asColor, K::asDelete, K::asUp, K::asDown};
    }
    void GetAssistActionValue(K kind, QVariant& value) override
    {
        TVellComponent* shown = Current();
        if (kind == K::asList)
            value = ReportedIndex ? *ReportedIndex : int(Items().indexOf(shown));
        else if (kind == K::asColor)
            value = shown ? uint(shown->Color()) : 0u;
    }
    void ExecuteAssistAction(K kind, const QVariant& value) override
    {
        ++Runs;
        Executed << kind;
        switch (kind) {
        case K::asList: Show(Items().value(value.toInt())); break;
        case K::asColor:
            if (TVellComponent* shown = Current())
                shown->SetColor(Fmx::TAlphaColor(value.toUInt()));
            break;
        case K::asAdd: {
            QList<TVellComponent*> made;
            CreateComItemsByXMLStr(Controls(Ctl("Border", "N" + QString::number(Items().size()), 0, 0, 100, 60,
                                                int(Items().size()))),
                                   made, QPointF(), TCreateComFromXMLZOrderMode::zmForceEqual, false);
            Show(made.value(0));
            break;
        }
        case K::asDelete:
            // Recorded by the group itself, as the real kinds do.
            if (TVellComponent* shown = Current())
                DeleteCom2(shown, true, false, false);
            Show(Items().value(0));
            break;
        default: break;
        }
        PageLayer()->GetPageWorker()->updateAssistToolbar();
    }

    // The panel in view: the first one shown.
    TVellComponent* Current() const
    {
        for (TVellComponent* child : Items())
            if (child->IsShow())
                return child;
        return nullptr;
    }
    void Show(TVellComponent* panel)
    {
        for (TVellComponent* child : Items())
            child->SetIsShow(child == panel);
    }

    int Runs = 0;
    QList<K> Executed;
    // An index reported in place of the shown panel's.
    std::optional<int> ReportedIndex;
};

// The content panel kind's id makes the stand-in while a test runs, so that
// undo re-creates it from its element.
struct TContentPanelStandIn {
    TContentPanelStandIn()
    {
        TVellFactory::RegisterKindClass("ContentPanel",
                                        [](IVellGroup* g, const QString& id, IPageWorkerLayer* l, int z) {
                                            return std::unique_ptr<TVellComponent>(
                                                TVellComponent::Construct<TFakeContentPanel>(g, id, l, z).release());
                                        });
    }
    ~TContentPanelStandIn() { TVellFactory::RegisterKindClass("ContentPanel", Original); }
    TVellComCreator Original = TVellFactory::FindKind("ContentPanel")->Create;
};

QString PanelChild(const QString& id, int z, bool shown, const QString& alias = QString())
{
    QString xml = Ctl("Border", id, 0, 0, 100, 60, z);
    QString extra;
    if (!shown)
        extra += "<isShow>False</isShow>";
    if (!alias.isEmpty())
        extra += "<alias>" + alias + "</alias>";
    return extra.isEmpty() ? xml : xml.chopped(2) + ">" + extra + "</control>";
}

class AssistToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Area.resize(600, 400);
        Area.show();
        Area.SetWorker(&H.W);
        H.Load(Controls(Ctl("ContentPanel", "CP", 100, 120, 200, 120, 0,
                            PanelChild("P1", 0, true) + PanelChild("P2", 1, false, "Second") +
                                PanelChild("P3", 2, false)) +
                        Ctl("Border", "B", 400, 60, 60, 40, 1)));
        SetModifiedMark(H.Page, false);
        Bar = Area.AssistToolbar();
        ASSERT_NE(Bar, nullptr);
    }
    void TearDown() override { Area.SetWorker(nullptr); }

    TFakeContentPanel* Panel() { return dynamic_cast<TFakeContentPanel*>(H.Com("CP")); }
    void Select(const QString& id) { H.Active()->SelOneItem(H.Com(id)); }
    QList<K> ShownKinds()
    {
        QList<K> kinds;
        for (const QPointer<QWidget>& item : Bar->ControlList())
            if (item && !item->isHidden())
                kinds << AssistItemKind(item);
        return kinds;
    }
    QWidget* Item(K kind) { return TestSupport::AssistItem(*Bar, kind); }
    TCustomEditComboBox* List() { return dynamic_cast<TCustomEditComboBox*>(Item(K::asList)); }
    int Steps() { return H.Manager().CurrentPage()->Header(); }
    // A mouse event at a page point, through the canvas's widget.
    void Mouse(QEvent::Type type, const QPointF& page, Qt::MouseButton button)
    {
        const QPointF local = H.W.Content()->LocalToAbsolute(page);
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, Area.Host()->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(Area.Host(), &event);
    }
    // The component's rectangle in the viewport's pixels.
    QRect OnView(const QString& id)
    {
        TVellComponent* com = H.Com(id);
        return com->LocalToAbsolute(com->LocalRect())
            .translated(QPointF(Area.Host()->mapTo(Area.viewport(), QPoint(0, 0))))
            .toRect();
    }

    TContentPanelStandIn Kind;
    TRealHarness H;
    TVellPageWorkScrollArea Area;
    TAssistToolbar* Bar = nullptr;
};

} // namespace

TEST_F(AssistToolbarTest, ShowsTheSelectedKindsActionsInOrderWithTheirValues)
{
    EXPECT_FALSE(Bar->isVisible());
    Panel()->Items().at(0)->SetColor(0xFF3366CC);
    Select("CP");
    ASSERT_TRUE(Bar->isVisible());
    EXPECT_EQ(ShownKinds(), QList<K>({K::asList, K::asAdd, K::asDelete, K::asColor, K::asUp, K::asDown}));
    // A child is listed by its alias, else by its caption.
    EXPECT_EQ(List()->Items(), QStringList({H.Com("P1")->Caption(), "Second", H.Com("P3")->Caption()}));
    EXPECT_EQ(List()->ItemIndex(), 0);
    EXPECT_EQ(List()->Text(), H.Com("P1")->Caption());
    EXPECT_EQ(dynamic_cast<TQxComboColorBox*>(Item(K::asColor))->Color(), 0xFF3366CCu);
    // Items sit in one row 2 px in from the edges; the bar is 22 high.
    EXPECT_EQ(Bar->height(), 22);
    EXPECT_EQ(List()->geometry(), QRect(2, 2, 160, 18));
    EXPECT_EQ(Item(K::asAdd)->geometry(), QRect(162, 2, 18, 18));
    EXPECT_EQ(Bar->width(), 162 + 5 * 18 + 2);
    EXPECT_TRUE(GetHintManager().IsRegistered(Item(K::asAdd)));
    EXPECT_EQ(GetHintManager().Find(Item(K::asAdd))->Hint, MessageText(TVellMessageID::msgAdd));

    // A kind without actions, and two selected components, show no bar.
    Select("B");
    EXPECT_FALSE(Bar->isVisible());
    Select("CP");
    H.Active()->AddToSelection(H.Com("B"));
    EXPECT_FALSE(Bar->isVisible());
}

TEST_F(AssistToolbarTest, AnActionReachesTheComponentAsOneUndoStep)
{
    Select("CP");
    const QString before = H.PageXml();
    QTest::mouseClick(Item(K::asAdd), Qt::LeftButton);
    ASSERT_EQ(Panel()->Executed, QList<K>({K::asAdd}));
    EXPECT_EQ(Panel()->Items().size(), 4);
    EXPECT_TRUE(H.Page->IsModified());
    EXPECT_TRUE(Item(K::asAdd)->isEnabled()) << "the button is given back after the action";
    // The bar follows: the new panel is listed and current.
    EXPECT_EQ(List()->Items().size(), 4);
    EXPECT_EQ(List()->ItemIndex(), 3);
    const QString after = H.PageXml();
    EXPECT_EQ(Steps(), 1);

    H.Manager().Undo();
    EXPECT_EQ(H.PageXml(), before);
    EXPECT_EQ(Panel()->Items().size(), 3);
    H.Manager().Redo();
    EXPECT_EQ(H.PageXml(), after);

    // Picking a line of the list runs the list action with its index.
    Select("CP");
    List()->ChooseLine(1);
    EXPECT_EQ(Panel()->Executed.last(), K::asList);
    EXPECT_EQ(Panel()->Current(), H.Com("P2"));
    EXPECT_EQ(Steps(), 2);
    // The line shown again picks nothing.
    const int runs = Panel()->Runs;
    List()->ChooseLine(1);
    EXPECT_EQ(Panel()->Runs, runs);

    // A kind that records part of its change itself still makes one step,
    // which takes back all of it.
    const QString beforeDelete = H.PageXml();
    QTest::mouseClick(Item(K::asDelete), Qt::LeftButton);
    EXPECT_EQ(Panel()->Items().size(), 3);
    EXPECT_EQ(Steps(), 3);
    H.Manager().Undo();
    EXPECT_EQ(H.PageXml(), beforeDelete);
}

TEST_F(AssistToolbarTest, AnActionThatChangesNothingRecordsNothing)
{
    Select("CP");
    QTest::mouseClick(Item(K::asUp), Qt::LeftButton);
    EXPECT_EQ(Panel()->Executed, QList<K>({K::asUp}));
    EXPECT_EQ(Steps(), 0);
    // A page the user may not edit refuses the action.
    TTeamPageLock team(*H.Page);
    QTest::mouseClick(Item(K::asAdd), Qt::LeftButton);
    EXPECT_EQ(Panel()->Runs, 1);
    EXPECT_EQ(Panel()->Items().size(), 3);
}

TEST_F(AssistToolbarTest, SitsAboveTheComponentAndFollowsItThroughScrollAndZoom)
{
    Select("CP");
    QRect com = OnView("CP");
    EXPECT_EQ(Bar->pos(), QPoint(com.left(), com.top() - 4 - 22));

    // Hidden while the selection is dragged, back at its new place after.
    const QPointF from(200, 180);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 4; ++i)
        Mouse(QEvent::MouseMove, from + QPointF(30, 40) * i / 4, Qt::NoButton);
    EXPECT_FALSE(Bar->isVisible());
    Mouse(QEvent::MouseButtonRelease, from + QPointF(30, 40), Qt::LeftButton);
    ASSERT_TRUE(Bar->isVisible());
    EXPECT_NE(H.Com("CP")->Position(), QPointF(100, 120));
    com = OnView("CP");
    EXPECT_EQ(Bar->pos(), QPoint(com.left(), com.top() - 26));
    EXPECT_EQ(Steps(), 1);

    Area.SetScaleValue(2);
    com = OnView("CP");
    EXPECT_EQ(Bar->pos().x(), com.left());
    EXPECT_EQ(Bar->height(), 22) << "the bar keeps its size at every zoom";
}

TEST_F(AssistToolbarTest, PlacementNearTheViewsEdges)
{
    Area.SetScaleValue(2);
    Select("CP");
    QScrollBar* vert = Area.verticalScrollBar();
    QScrollBar* hori = Area.horizontalScrollBar();
    // The component's top just under the view's top: a tall component gets
    // the bar inside its top edge.
    vert->setValue(OnView("CP").top() + vert->value() - 10);
    QRect com = OnView("CP");
    ASSERT_EQ(com.top(), 10);
    EXPECT_EQ(Bar->pos().y(), com.top() + 4);
    // Starting left of the view: the bar ends where the component does.
    hori->setValue(hori->value() + OnView("CP").left() + 50);
    com = OnView("CP");
    ASSERT_LT(com.left(), 0);
    EXPECT_EQ(Bar->geometry().right(), com.right());
    // Scrolled out of view, the bar goes; scrolled back, it comes again.
    vert->setValue(vert->maximum());
    ASSERT_LT(OnView("CP").bottom(), -2);
    EXPECT_FALSE(Bar->isVisible());
    vert->setValue(0);
    EXPECT_TRUE(Bar->isVisible());
    // Not when the selection changed in between.
    vert->setValue(vert->maximum());
    H.Active()->SelNone(false);
    vert->setValue(0);
    EXPECT_FALSE(Bar->isVisible());
}

TEST_F(AssistToolbarTest, AStaleListIndexShowsNoLine)
{
    // Three panels: an index at or past the count, or below -1, is one the
    // component no longer has.
    for (const int stale : {3, 7, -5}) {
        SCOPED_TRACE(stale);
        Panel()->ReportedIndex = stale;
        H.Active()->SelNone(false);
        ASSERT_NO_THROW(Select("CP"));
        ASSERT_TRUE(Bar->isVisible());
        EXPECT_EQ(List()->ItemIndex(), -1);
        EXPECT_EQ(List()->Text(), "");
    }
}

TEST_F(AssistToolbarTest, NeverShowsInRunMode)
{
    Select("CP");
    ASSERT_TRUE(Bar->isVisible());
    H.W.RunModeState().SetIsPreview(true);
    EXPECT_FALSE(Bar->isVisible());
    // Neither a zoom nor a component asking for a refresh brings it back.
    Area.SetScaleValue(2);
    EXPECT_FALSE(Bar->isVisible());
    H.Active()->SelOneItem(H.Com("CP"));
    H.W.updateAssistToolbar();
    EXPECT_FALSE(Bar->isVisible());
    H.W.RunModeState().SetIsPreview(false);
    Select("CP");
    EXPECT_TRUE(Bar->isVisible());
}

// The reference picture was rendered here offscreen and looked at by eye:
// the bar 4 px above the selected panel, flush with its left edge, holding
// the list (showing the first panel's name), add, delete, the colour box in
// the panel's blue, bring forward and send backward; below it the selection
// frame with its grips.
TEST_F(AssistToolbarTest, ScreenshotOverASelectedComponent)
{
    Panel()->Items().at(0)->SetColor(0xFF6FA8DC);
    Select("CP");
    QApplication::processEvents();
    const QRect around = Bar->geometry().united(OnView("CP")).adjusted(-16, -16, 16, 16);
    const QImage shot = Area.viewport()->grab(around).toImage().convertToFormat(QImage::Format_RGB32);
    TestSupport::SaveImageForReview(shot, "assist_toolbar_content_panel");
    const QImage reference(TestSupport::FixturePath("editor/assist_toolbar_content_panel.png"));
    ASSERT_FALSE(reference.isNull()) << "no reference picture; look at the one saved for review";
    EXPECT_LT(TestSupport::DifferingShare(shot, reference.convertToFormat(QImage::Format_RGB32), 24), 0.005);
}

// ---- The combo edit of the bar's list.

TEST(CustomEditComboBoxTest, IndexTextAndEditing)
{
    TCustomEditComboBox combo;
    combo.resize(160, 18);
    combo.SetItems({"one", "two", "three"});
    EXPECT_EQ(combo.Text(), "");
    combo.SetItemIndex(2);
    EXPECT_EQ(combo.Text(), "three");
    combo.SetItemIndex(3);
    EXPECT_EQ(combo.Text(), "") << "the count itself is taken and shows nothing";
    EXPECT_THROW(combo.SetItemIndex(4), EPlainError);

    // Opening with a text not in the list picks the last line.
    combo.SetItems({"a", "b", "c", "d", "e", "f", "g"});
    combo.SetItemIndex(-1);
    combo.OpenPopup();
    EXPECT_TRUE(combo.IsPopup());
    EXPECT_EQ(combo.List()->currentRow(), 6);
    EXPECT_EQ(combo.Text(), "g");
    EXPECT_EQ(combo.List()->window()->height(), 24 * 5 + 1);
    int changes = 0;
    combo.OnChange = [&changes](TCustomEditComboBox*) { ++changes; };
    combo.ChooseLine(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_FALSE(combo.IsPopup());

    // Renaming the current line when the edit is left.
    combo.SetCanEdit(true);
    QString renamed;
    combo.OnTextChange = [&renamed](TCustomEditComboBox* sender) { renamed = sender->Text(); };
    combo.show();
    QTest::mouseClick(combo.Edit(), Qt::LeftButton);
    EXPECT_FALSE(combo.Edit()->isReadOnly());
    combo.Edit()->setText("C2");
    combo.Edit()->clearFocus();
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(combo.Edit(), &out);
    EXPECT_EQ(renamed, "C2");
    EXPECT_EQ(combo.Items().at(2), "C2");
    EXPECT_TRUE(combo.Edit()->isReadOnly());
}
