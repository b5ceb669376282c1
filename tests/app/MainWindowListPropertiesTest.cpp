// A list's own vertical scroll bar: its row of the property area offers
// where the bar's thumb stands once the bar is shown.
#include "RealWindowFixture.h"

#include "model/components/core/UVellComponent.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "MainWindowProbe.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

namespace {

// Switches the property area to its property panel, inserts a list and reads two of the list's
// rows before and after a click on one of them. The choice of panel is an application-wide option,
// so the constructor keeps the old value and the destructor puts it back. Row finds a row by
// property name in the panels of the moment, so it has to be called again after anything that may
// rebuild them.
class MainWindowListPropertiesTest : public TRealWindowTest {
protected:
    MainWindowListPropertiesTest() : TRealWindowTest(QSize(1100, 800))
    {
        saved = AppOption()->Properties()->ComPropertiesShow;
        AppOption()->Properties()->ComPropertiesShow = UPlotvaneOptionsTypes::TVellComPropPanelType::PtProperty;
    }
    ~MainWindowListPropertiesTest() override
    {
        // The window goes before the option is restored, so it never sees the change back.
        window.reset();
        AppOption()->Properties()->ComPropertiesShow = saved;
    }
    TPropLayout* Row(const QString& propName) const
    {
        for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels())
            if (TPropLayout* row = panel->FindRow(propName))
                return row;
        return nullptr;
    }
    UPlotvaneOptionsTypes::TVellComPropPanelType saved{};
};

} // namespace

TEST_F(MainWindowListPropertiesTest, TheVerticalBarsPlaceIsOfferedOnceTheBarShows)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    FillMixedPage(10);
    TVellComponent* list = window->InsertComAtContentPoint(QStringLiteral("List"), QPointF(40, 260));
    ASSERT_NE(list, nullptr);
    QCoreApplication::processEvents();
    TPropLayout* progress = Row(QStringLiteral("VScrollProgress"));
    ASSERT_NE(progress, nullptr) << "the list offers its bar's place";
    EXPECT_FALSE(progress->Editor()->isEnabled()) << "not while the bar is hidden";
    TPropLayout* bar = Row(QStringLiteral("ShowVerticalScrollBar"));
    ASSERT_NE(bar, nullptr);
    // findChild looks only at descendants, so an editor that is itself the button is tried
    // afterwards.
    auto* box = bar->Editor()->findChild<QAbstractButton*>();
    if (!box)
        box = qobject_cast<QAbstractButton*>(bar->Editor());
    ASSERT_NE(box, nullptr);
    // Near the left edge, since a check box answers only over its indicator and label and the
    // middle of a wide one could miss.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_TRUE(list->ShowVerticalScrollBar());
    progress = Row(QStringLiteral("VScrollProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->Editor()->isEnabled()) << "offered once the bar shows";
}
