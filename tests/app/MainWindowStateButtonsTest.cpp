// The property rows' state buttons, on a page of many kinds picked with the
// mouse by a signed-in user: a value per state (hover, press) applies to a
// component that is one link, so the buttons show only when every selected
// component is a plain component of exactly one link. A list, a menu, a tree
// or a data grid links each of its rows apart: run mode never shows a hover
// value set on the whole of it, and the panel offers none.
#include "ProgramWindowFixture.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "ui/props/UStateCalloutPanel.h"
#include "ui/props/UVellPropStateManager.h"

#include "MainWindowProbe.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

namespace {

using UPlotvaneOptionsTypes::TVellComPropPanelType;

class MainWindowStateButtonsTest : public TProgramWindowTest {
protected:
    MainWindowStateButtonsTest() : TProgramWindowTest(QSize(1400, 900))
    {
        // Components carry links only with the program's interactions.
        RegisterInteractions();
        savedTab = AppOption()->Properties()->ComPropertiesShow;
        AppOption()->Properties()->ComPropertiesShow = TVellComPropPanelType::PtProperty;
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtDesktop;
        params.FDefaultPageSize = QSize(1400, 1000);
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        // Five rows of five; a later component lies over an earlier one, never
        // over its top-left corner, where it is picked.
        const char* kinds[] = {"Button", "List",   "Label",    "Menu",     "Shape",    "Tree",    "DataGrid",
                               "Icon",   "ButtonBar", "CheckBox", "MenuBar", "TextInput", "LinkBar", "Image",
                               "Tabs",   "Circle", "Panel",    "Button",   "RadioButton", "Label", "Shape",
                               "Icon",   "Triangle", "HSlider"};
        for (int i = 0; i < 24; ++i) {
            TVellComponent* com =
                window->InsertComAtContentPoint(kinds[i], QPointF(20 + (i % 5) * 160, 20 + (i / 5) * 140));
            EXPECT_NE(com, nullptr) << kinds[i];
            if (com)
                coms.append(com);
        }
        QApplication::processEvents();
    }
    ~MainWindowStateButtonsTest() override { AppOption()->Properties()->ComPropertiesShow = savedTab; }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellComponent* First(const char* kind) const
    {
        for (TVellComponent* com : coms)
            if (com->TypeID() == QLatin1String(kind))
                return com;
        return nullptr;
    }
    QPoint Corner(const TVellComponent& com) const
    {
        return window->mapFromGlobal(com.LocalToScreen(com.LocalRect().topLeft() + QPointF(12, 10))).toPoint();
    }
    // A click on the first, shift-clicks on the others, as the user selects.
    void Pick(const QList<TVellComponent*>& picked)
    {
        Worker().RootGroup()->SelNone(true);
        QApplication::processEvents();
        for (int i = 0; i < picked.size(); ++i) {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ShiftModifier,
                              Corner(*picked[i]));
            QApplication::processEvents();
        }
        ASSERT_EQ(Worker().ActiveGroup()->SelItems().size(), picked.size());
        for (TVellComponent* com : picked)
            ASSERT_TRUE(Worker().ActiveGroup()->SelItems().contains(com)) << qPrintable(com->TypeID());
    }
    // The rows of the property tab showing a state button.
    QStringList RowsWithStateButton() const
    {
        QStringList rows;
        for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels())
            for (TPropLayout* row : panel->Rows())
                if (row->isVisibleTo(panel) && row->StateButton() && row->StateButton()->isVisibleTo(panel))
                    rows << row->PropName();
        return rows;
    }

    TVellComPropPanelType savedTab{};
    QList<TVellComponent*> coms;
};

TEST_F(MainWindowStateButtonsTest, OnlyASelectionOfOneLinkComponentsOffersStateValues)
{
    struct Case {
        QList<const char*> Kinds;
        bool Offered;
    };
    const Case cases[] = {
        {{"Button"}, true},
        {{"Shape"}, true},
        {{"Image"}, true},
        {{"Button", "Label", "Icon"}, true},
        // Every row a link of its own.
        {{"List"}, false},
        {{"Menu"}, false},
        {{"Tree"}, false},
        {{"DataGrid"}, false},
        {{"ButtonBar"}, false},
        {{"MenuBar"}, false},
        {{"LinkBar"}, false},
        {{"Tabs"}, false},
        // A composite component: its children take their own.
        {{"Panel"}, false},
        // One such component anywhere in the selection is enough.
        {{"Button", "List"}, false},
        {{"List", "Button"}, false},
        {{"Shape", "Label", "Tree"}, false},
    };
    for (const Case& k : cases) {
        QList<TVellComponent*> picked;
        QString name;
        for (const char* kind : k.Kinds) {
            picked << First(kind);
            ASSERT_NE(picked.last(), nullptr) << kind;
            name += QLatin1String(kind) + QLatin1Char(' ');
        }
        SCOPED_TRACE(name.toStdString());
        ASSERT_NO_FATAL_FAILURE(Pick(picked));
        const QStringList rows = RowsWithStateButton();
        if (k.Offered)
            EXPECT_TRUE(rows.contains(QStringLiteral("Alpha100"))) << qPrintable(rows.join(','));
        else
            EXPECT_EQ(rows, QStringList());
    }
}

// Esc with the state values pop-up open closes the pop-up and nothing else:
// the component stays selected, its rows stay, and the next Esc is the
// canvas's again.
TEST_F(MainWindowStateButtonsTest, EscapeClosesTheStatePopupAlone)
{
    TVellComponent* button = First("Button");
    ASSERT_NO_FATAL_FAILURE(Pick({button}));
    TPropLayout* row = nullptr;
    for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels())
        if (!row)
            row = panel->FindRow(QStringLiteral("Alpha100"));
    ASSERT_TRUE(row && row->StateButton() && row->StateButton()->isVisible());
    TVellPropStateManager& popup = TMainWindowProbe::PropWindow(*window)->StateManager();
    QTest::mouseClick(row->StateButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(popup.IsPopup());

    QTest::keyClick(window->WorkScrollArea()->Host(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(popup.IsPopup());
    EXPECT_FALSE(popup.MainPanel() && popup.MainPanel()->isVisible());
    EXPECT_EQ(Worker().ActiveGroup()->SelItems(), QList<TVellComponent*>{button}) << "still selected";
    EXPECT_TRUE(row->isVisible());

    QTest::keyClick(window->WorkScrollArea()->Host(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(Worker().ActiveGroup()->SelItems().isEmpty()) << "the next Esc clears the selection";
}

} // namespace
