// The tabs of the real window's property area follow what the selected
// component can show: a button offers its interactions and page links; a
// pop-up panel, which starts no interaction, and several components show
// their properties alone. The tab the user chose comes back with the
// next component that has it.
#include "KindPageWindowTest.h"
#include "MainWindowProbe.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/props/UPageLinkPanel.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "common/InteractionsRegistration.h"

#include <QTabBar>
#include <QTest>

namespace {

using TTab = UPlotvaneOptionsTypes::TVellComPropPanelType;

class MainWindowPropertyTabsTest : public TKindPageWindowTest {
protected:
    MainWindowPropertyTabsTest() : TKindPageWindowTest(QSize(1400, 900), QSize(900, 700))
    {
        RegisterInteractions();
        savedTab = AppOption()->Properties()->ComPropertiesShow;
        AppOption()->Properties()->ComPropertiesShow = TTab::PtProperty;
    }
    ~MainWindowPropertyTabsTest() override
    {
        window.reset();
        AppOption()->Properties()->ComPropertiesShow = savedTab;
        UnregisterInteractions();
    }
    QTabBar& Tabs() const { return *TMainWindowProbe::PropWindow(*window)->findChild<QTabBar*>(QStringLiteral("PropSwitchBar")); }
    void Click(TVellComponent& com, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* host = window->WorkScrollArea()->Host();
        QTest::mouseClick(host, Qt::LeftButton, modifiers, host->mapFrom(window.get(), InWindow(com, QPointF(8, 8))));
        QApplication::processEvents();
    }
    // "P", "I" and "L" for the tabs shown, in order; the current one in
    // brackets. A tab counts as shown when the bar gives it room of its own.
    QString Shown() const
    {
        QString out;
        for (int i = 0; i < Tabs().count(); ++i)
            if (Tabs().isTabVisible(i) && Tabs().tabRect(i).width() > 20)
                out += i == Tabs().currentIndex() ? QStringLiteral("[%1]").arg(QLatin1Char("PIL"[i])) : QString(QLatin1Char("PIL"[i]));
        return out;
    }

    TTab savedTab = TTab::PtProperty;
};

} // namespace

TEST_F(MainWindowPropertyTabsTest, TabsWithNothingToShowAreHiddenAndTheChoiceComesBack)
{
    TVellComponent* button = Drop("Button", QPointF(40, 40));
    TVellComponent* popup = Drop("PopupPanel", QPointF(300, 200));
    TVellComponent* other = Drop("Button", QPointF(40, 120));
    ASSERT_TRUE(button && popup && other);
    Click(*button);
    ASSERT_EQ(Shown(), QStringLiteral("[P]IL"));
    // The user picks the page links.
    QTest::mouseClick(&Tabs(), Qt::LeftButton, {}, Tabs().tabRect(int(TTab::PtLink)).center());
    ASSERT_EQ(Shown(), QStringLiteral("PI[L]"));
    EXPECT_TRUE(TMainWindowProbe::PropWindow(*window)->PageLinkPanel()->isVisible());

    Click(*popup);
    EXPECT_EQ(Shown(), QStringLiteral("[P]")) << "a pop-up panel starts no interaction and links to no page";
    EXPECT_TRUE(TMainWindowProbe::PropWindow(*window)->CommonPanel()->isVisible()) << "its properties show instead";
    Click(*other, Qt::ShiftModifier);
    EXPECT_EQ(Shown(), QStringLiteral("[P]")) << "several components show their properties alone";

    Click(*button);
    EXPECT_EQ(Shown(), QStringLiteral("PI[L]")) << "the chosen tab comes back";
    EXPECT_EQ(AppOption()->Properties()->ComPropertiesShow, TTab::PtLink);
    TestSupport::SaveImageForReview(TMainWindowProbe::PropWindow(*window)->grab().toImage(), QStringLiteral("property_tabs_button"));
}
