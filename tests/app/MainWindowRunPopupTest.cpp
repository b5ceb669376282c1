// Pop-ups on a phone page taller than the phone's screen: the run shows the
// screen, so a pop-up fixed to the screen, centred on it, or left where the
// user put it but below the screen's bottom, lands on the screen and not on
// the page below it; one shown from inside the page's scrolling clip area
// moves up with the area's scroll. Real clicks on a button show each.
#include "RunWindowFixture.h"

#include "model/components/kinds/containers/UVellPopupPanelBase.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "ui/editor/UVellPageRunMode.h"

#include <cmath>

namespace {

using PreviewTest::Control;

class MainWindowRunPopupTest : public TRunWindowTest {};

TEST_F(MainWindowRunPopupTest, APopUpOnAPageTallerThanThePhoneLandsOnThePhonesScreen)
{
    struct TCase {
        const char* What;
        TPopupPanelPositionPolicy Policy;
        TPopupPositoinScreenMode ScreenMode;
        // Where the user put the content (300 x 200).
        QPointF Put;
        // Whether the button showing it lies in the clip area, scrolled by 100.
        bool InClipArea;
        QPointF Expected;
    };
    using P = TPopupPanelPositionPolicy;
    using S = TPopupPositoinScreenMode;
    const TCase cases[] = {
            {"fixed to the screen's bottom", P::ppScreenFix, S::psBottom, {20, 100}, false, {20, 667 - 200}},
            {"centred on the screen", P::ppScreenFix, S::psCenter, {20, 100}, false,
             {std::round((375 - 300) / 2.0), std::round((667 - 200) / 2.0)}},
            {"put below the screen's bottom", P::ppFree, S::psCenter, {20, 900}, false, {20, 667 - 200}},
            {"put in the page, shown from the clip area scrolled by 100", P::ppFree, S::psCenter, {20, 300}, true,
             {20, 200}},
    };
    for (const TCase& c : cases) {
        OpenPage(TVellPlatform::MtMobile, QSize(375, 667), QSize(375, 1200), Control("Open", 10, 300));
        TVellComponent* button = Com(QStringLiteral("Open"));
        ASSERT_NE(button, nullptr);
        if (c.InClipArea) {
            auto* area = dynamic_cast<TVellScrollView*>(Worker().RootGroup()->CreateNewCom(
                    QStringLiteral("ScrollView"), QPointF(0, 60), false, TVellPageRunMode::ClipAreaAlias));
            ASSERT_TRUE(area && area->ContentPanel()) << c.What;
            area->SetBounds(0, 60, 375, 500);
            TVellGroup* inside = area->ContentPanel();
            button = inside->CreateNewCom(QStringLiteral("Shape"), QPointF(10, 150), false, QString());
            // Something low in the area, so that it can scroll.
            inside->CreateNewCom(QStringLiteral("Shape"), QPointF(10, 800), false, QString());
            ASSERT_NE(button, nullptr) << c.What;
            button->SetSize(QSizeF(100, 40));
            area->ContentPanel()->AdjustChildRect();
        }
        auto* popup = dynamic_cast<TVellPopupPanelBase*>(
                Worker().RootGroup()->CreateNewCom("PopupPanel", QPointF(), false, QString()));
        ASSERT_TRUE(popup && popup->Content()) << c.What;
        popup->Content()->SetBounds(float(c.Put.x()), float(c.Put.y()), 300, 200);
        popup->SetPositionPolicy(c.Policy);
        popup->SetPositionScreenMode(c.ScreenMode);
        popup->SetCloseByClickMode(TPopupPanelCloseByClickMode::cmNone);
        AddInteraction(*button, "atClick", popup->ID(),
                       RunTimeTest::MakeCommand(InteractiveCommands::PopupStateChange, {{"Value", 0}}));
        const QString popupID = popup->ID(), buttonID = button->ID();

        StartRun();
        button = Com(buttonID);
        ASSERT_NE(button, nullptr) << c.What;
        if (c.InClipArea) {
            auto* area = dynamic_cast<TVellScrollView*>(
                    Worker().RootGroup()->GetComByAlias(TVellPageRunMode::ClipAreaAlias));
            ASSERT_TRUE(area && area->ContentPanel()) << c.What;
            area->SetVertPosition(100);
            ASSERT_EQ(area->ContentPanel()->ScrollPosition().y(), 100) << c.What;
            QApplication::processEvents();
        }
        ClickAt(*button, QPointF(20, 20));
        Wait(1000);
        auto* shown = dynamic_cast<TVellPopupPanelBase*>(Com(popupID));
        ASSERT_NE(shown, nullptr) << c.What;
        ASSERT_TRUE(shown->IsOpened()) << c.What;
        EXPECT_EQ(shown->Content()->Position(), c.Expected) << c.What;
        if (!c.InClipArea)
            TestSupport::SaveImageForReview(window->grab().toImage(), QStringLiteral("run_mode_popup_tall_page"));
        EndRun();
    }
}

} // namespace
