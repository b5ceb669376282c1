// A content panel on a phone page whose layers include another page, taller
// than the panel: in run mode the wheel and a drag scroll the layer shown,
// and a layer first shown during the run (its content built only then)
// scrolls to the very end of its page. In the editor, switching the layer
// shown with the quick-action bar aims the panel's own link at that layer's
// page.
#include "RunWindowFixture.h"

#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/kinds/containers/UVellScrollArea.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellLinksData.h"
#include "common/AssistToolbarItems.h"
#include "ui/editor/UAssistToolbar.h"
#include "ui/editor/UCustomEditComboBox.h"

#include "ReviewedImage.h"

#include <QListWidget>
#include <QWindow>

namespace {

using PreviewTest::Control;

class MainWindowRunScrollAreaTest : public TRunWindowTest {
protected:
    // The layer's view port shows the page (an applied include-page link).
    static void Include(TVellScrollArea& layer, const TVellPage& page)
    {
        auto& links = dynamic_cast<TVellLinks&>(*layer.ViewPort()->Links());
        TVellLink& link = links.Link(0) ? *links.Link(0) : links.AddNewLink(QString(), layer.ViewPort()->LocalRect());
        link.ChangeTargetPageID(page.ID());
        link.LinkType = TVellLinkType::ltIncludePage;
        link.IsApplyIncludePage = true;
        link.Title = page.Title();
        layer.ReloadIncludedPage();
    }
    // A 300 x 300 content panel at (20, 100) with one layer per page, the
    // first one shown.
    TVellContentPanel* Panel(const QList<const TVellPage*>& pages)
    {
        auto* panel = dynamic_cast<TVellContentPanel*>(
                Worker().RootGroup()->CreateNewCom(QStringLiteral("ContentPanel"), QPointF(20, 100), false, {}));
        EXPECT_NE(panel, nullptr);
        if (!panel)
            return nullptr;
        panel->SetBounds(20, 100, 300, 300);
        while (panel->Items().size() < pages.size())
            panel->AddChildPanel();
        for (int i = 0; i < pages.size(); ++i) {
            panel->SetSelectedIndex(i);
            auto* layer = dynamic_cast<TVellScrollArea*>(panel->SelectedItem());
            EXPECT_NE(layer, nullptr);
            if (layer)
                Include(*layer, *pages.at(i));
        }
        panel->SetSelectedIndex(0);
        return panel;
    }
    TVellScrollArea* Layer(const QString& panelID, int index) const
    {
        auto* panel = dynamic_cast<TVellContentPanel*>(Com(panelID));
        return panel && index < panel->Items().size() ? dynamic_cast<TVellScrollArea*>(panel->Items().at(index))
                                                       : nullptr;
    }

    QWindow* Screen() const { return window->windowHandle(); }
    QPoint At(const TVellComponent& com, QPointF local) const { return FormPointOfCom(com, local); }
};

TEST_F(MainWindowRunScrollAreaTest, ALayerScrollsByWheelAndDragToTheEndOfItsPageAlsoWhenShownDuringTheRun)
{
    TVellPage* first = OpenPage(TVellPlatform::MtMobile, QSize(375, 667), QSize(375, 1200), Control("Next", 20, 520),
                                Control("Top", 10, 10));
    TVellContentPanel* panel = Panel({Other, Other});
    ASSERT_NE(panel, nullptr);
    const QString panelID = panel->ID();
    AddInteraction(*Com(QStringLiteral("Next")), "atClick", panelID,
                   RunTimeTest::MakeCommand(InteractiveCommands::SwitchStackPanel, {{"SelecedIndex", 1}}));
    // The included page grows after the layers were made: its last shape
    // lies 1100 down.
    Tree()->OpenPage(Other);
    for (int y : {300, 600, 900, 1100})
        ASSERT_NE(Worker().RootGroup()->CreateNewCom(QStringLiteral("Shape"), QPointF(10, y), false, {}), nullptr);
    Tree()->OpenPage(first);

    StartRun();
    TVellScrollArea* shown = Layer(panelID, 0);
    ASSERT_TRUE(shown && shown->ViewPort());
    ASSERT_GE(shown->ViewPort()->Height(), 1100);
    const auto y = [](const TVellScrollArea* layer) { return layer->ViewPort()->Y(); };
    ASSERT_EQ(y(shown), 0);
    WheelAt(At(*shown, {150, 150}), -120);
    const float afterWheel = y(shown);
    EXPECT_LT(afterWheel, 0) << "the wheel scrolls the layer";
    Drag(At(*shown, {150, 250}), At(*shown, {150, 150}));
    EXPECT_EQ(y(shown), afterWheel - 100) << "so does a drag";

    QTest::mouseClick(Screen(), Qt::LeftButton, {}, At(*Com(QStringLiteral("Next")), {20, 20}));
    Wait(500);
    TVellScrollArea* late = Layer(panelID, 1);
    ASSERT_TRUE(late && late->ViewPort());
    ASSERT_TRUE(late->IsShow());
    ASSERT_GE(late->ViewPort()->Height(), 1100) << "its content was built when it was shown";
    for (int i = 0; i < 40; ++i)
        WheelAt(At(*late, {150, 150}), -120);
    EXPECT_EQ(y(late), 300 - late->ViewPort()->Height()) << "the wheel reaches the end of the included page";
    TestSupport::SaveImageForReview(window->grab().toImage(), "run_mode_content_panel_scrolled_to_end");
    EndRun();
}

// The quick-action bar's list switches the panel to the layer including
// "Third": the panel's link names that page, and undo gives back "Other".
TEST_F(MainWindowRunScrollAreaTest, SwitchingTheShownLayerInTheEditorAimsThePanelsLinkAtItsPage)
{
    OpenPage(TVellPlatform::MtMobile, QSize(375, 667), QSize(375, 667), Control("Top", 20, 520),
             Control("OtherTop", 10, 10));
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* third = document.AddPage(document.MainModule(), "Third");
    TVellContentPanel* panel = Panel({Other, third});
    ASSERT_NE(panel, nullptr);
    panel->Links()->SetTarget(0, Other->ID(), Other->Title());
    panel->Links()->SetLinkType(0, TVellLinkType::ltIncludePage);
    const QString panelID = panel->ID();

    ClickAt(*panel, {150, 150});
    ASSERT_EQ(Worker().RootGroup()->SelItems(), QList<TVellComponent*>{panel});
    TAssistToolbar* bar = window->WorkScrollArea()->AssistToolbar();
    auto* list = bar ? dynamic_cast<TCustomEditComboBox*>(
                           TestSupport::AssistItem(*bar, TVellComAssistActionKind::asList))
                     : nullptr;
    ASSERT_TRUE(list && list->isVisible());
    QTest::mouseClick(list->Button(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(list->IsPopup());
    QListWidget* lines = list->List();
    ASSERT_EQ(lines->count(), 2);
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(lines->item(1)).center());
    QApplication::processEvents();
    panel = dynamic_cast<TVellContentPanel*>(Com(panelID));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->SelectedIndex(), 1);
    EXPECT_EQ(panel->Links()->TargetPageID(0), third->ID());
    EXPECT_EQ(panel->Links()->LinkTitle(0), QStringLiteral("Third"));

    window->Action(QStringLiteral("Act_Undo"))->trigger();
    panel = dynamic_cast<TVellContentPanel*>(Com(panelID));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->SelectedIndex(), 0);
    EXPECT_EQ(panel->Links()->TargetPageID(0), Other->ID()) << "one step takes the layer and the link back";
}

} // namespace
